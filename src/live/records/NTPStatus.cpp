#include "NTPStatus.h"

namespace {
const QString kNTPEllipsis = QString(QChar(0x2026));

QString NTPTypeName(const QString& letter) {
  static const QList<QPair<QString, QString>> names = {
      {"a", "Manycast"},  {"b", "Broadcast"}, {"l", "Local"},   {"m", "Multicast"},
      {"s", "Symmetric"}, {"u", "Unicast"},   {"-", "Netaddr"},
  };
  for (const auto& [code, name] : names)
    if (letter.compare(code, Qt::CaseInsensitive) == 0) return name;
  return letter;
}
}  // namespace

NTPStatus NTPStatus::Read(const QByteArray& bytes, bool synchronized) {
  NTPStatus status;
  const QString text = QString::fromUtf8(bytes);
  // The lines the rows can come from (two heading lines before a peer table's rows); past them the
  // text is not split at all.
  QList<QStringView> lines;
  for (qsizetype from = 0; lines.size() < kMaximumRows + 2;) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
    lines.append(QStringView(text).sliced(from, (end < 0 ? text.size() : end) - from));
    if (end < 0) break;
    from = end + 1;
  }
  if (lines.size() < 3 || text.contains(QLatin1String("NTP service: inactive"), Qt::CaseInsensitive)) {
    status.form = lines.size() < 3 ? Form::NoNTP : Form::Off;
    status.rows.append({QStringLiteral(" "), QStringLiteral("NTP Disabled")});
    status.status = QStringLiteral("Disabled");
    return status;
  }
  if (text.contains(QLatin1String("System clock synchronized"), Qt::CaseInsensitive)) {
    status.form = Form::ClockStatus;
    for (qsizetype i = 0; i < lines.size() && i < kMaximumRows; ++i) status.rows.append({lines[i].trimmed().toString()});
    status.status = synchronized ? QStringLiteral("Synchronized") : QStringLiteral("Establishing") + kNTPEllipsis;
    return status;
  }
  status.form = Form::PeerTable;
  int best = 0;
  for (qsizetype i = 2; i < lines.size(); ++i) {
    QStringList pieces = lines[i].toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.size() < 10) continue;
    const QChar first = pieces[0][0];
    if (first.isDigit() && first.unicode() < 128) {
      pieces.prepend(QStringLiteral(" "));
    } else {
      pieces[0] = pieces[0].mid(1);
      pieces.prepend(QString(first));
    }
    pieces[4] = NTPTypeName(pieces[4]);
    status.rows.append(pieces);
    if (pieces[0] == QLatin1String("*")) {
      best = 2;
    } else if (pieces[0] != QLatin1String(" ") && best == 0) {
      best = 1;
    }
  }
  if (best == 2) {
    status.status = synchronized ? QStringLiteral("Synchronized") : QStringLiteral("Working") + kNTPEllipsis;
  } else if (best == 1) {
    status.status = QStringLiteral("Establishing") + kNTPEllipsis;
  } else {
    status.status = QStringLiteral("Initializing") + kNTPEllipsis;
  }
  return status;
}

std::optional<QColor> NTPStatus::TallyColor(const QString& cell) {
  const auto is = [&cell](const char* code) { return cell.compare(QLatin1String(code), Qt::CaseInsensitive) == 0; };
  if (is("*") || is("o")) return QColor(0x00BB00);
  if (is("+")) return QColor(0x00BBBB);
  if (is("x") || is("-")) return QColor(0xBB8800);
  if (is(" ")) return QColor(0xBB0000);
  return std::nullopt;
}
