#include "NTPStatus.h"

#include "CutText.h"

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

// Whether the text holds an ASCII phrase, letter case ignored, looked for in its bytes as they came.
bool NTPContains(QByteArrayView text, QLatin1StringView phrase) {
  return QLatin1StringView(text.data(), text.size()).contains(phrase, Qt::CaseInsensitive);
}
}  // namespace

NTPStatus NTPStatus::Read(const QByteArray& text, bool synchronized) {
  NTPStatus status;
  // The lines the rows can come from (two heading lines before a peer table's rows), each cut to
  // its bound; past them the text is not split or converted at all.
  QList<QString> lines;
  for (qsizetype from = 0; lines.size() < kMaximumRows + 2;) {
    const qsizetype end = text.indexOf('\n', from);
    lines.append(
        CutText::FromUtf8(QByteArrayView(text).sliced(from, (end < 0 ? text.size() : end) - from), kMaximumLineLength));
    if (end < 0) break;
    from = end + 1;
  }
  if (lines.size() < 3 || NTPContains(text, QLatin1StringView("NTP service: inactive"))) {
    status.form = lines.size() < 3 ? Form::NoNTP : Form::Off;
    status.rows.append({QStringLiteral(" "), QStringLiteral("NTP Disabled")});
    status.status = QStringLiteral("Disabled");
    return status;
  }
  if (NTPContains(text, QLatin1StringView("System clock synchronized"))) {
    status.form = Form::ClockStatus;
    for (qsizetype i = 0; i < lines.size() && i < kMaximumRows; ++i) status.rows.append({lines[i].trimmed()});
    status.status = synchronized ? QStringLiteral("Synchronized") : QStringLiteral("Establishing") + kNTPEllipsis;
    return status;
  }
  status.form = Form::PeerTable;
  int best = 0;
  for (qsizetype i = 2; i < lines.size(); ++i) {
    QStringList pieces = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.size() < 10) continue;
    const QChar first = pieces[0][0];
    if (first.isDigit() && first.unicode() < 128) {
      pieces.prepend(QStringLiteral(" "));
    } else {
      pieces[0] = pieces[0].mid(1);
      pieces.prepend(QString(first));
    }
    pieces[4] = NTPTypeName(pieces[4]);
    // Fields after the tenth stay, up to the row's bound.
    if (pieces.size() > kMaximumCells) pieces.resize(kMaximumCells);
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
