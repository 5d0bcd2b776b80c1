#include "HelpExtensions.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "DebugExtensions.h"
#include "FileHelpers.h"
#include "RuntimeException.h"

namespace {
QHash<QString, QString>& Database() {
  static QHash<QString, QString> database;
  return database;
}

// A cell written in quotes loses them, and each doubled quote inside stands for one.
QString Unquote(const QString& cell) {
  if (!cell.startsWith(QLatin1Char('"'))) return cell;
  QString inner = cell.size() >= 2 ? cell.mid(1, cell.size() - 2) : QString();
  return inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// The table's texts are HTML fragments (they may hold <code> or <b>), so markup passes
// through; every character beyond ASCII becomes a numeric reference, which displays the same
// whatever encoding the page is later read in.
QString EncodeToHTML(const QString& text) {
  QString html;
  html.reserve(text.size());
  for (const char32_t c : text.toUcs4()) {
    if (c < 0x80)
      html.append(QChar(char16_t(c)));
    else
      html.append(QStringLiteral("&#") + QString::number(quint32(c)) + QLatin1Char(';'));
  }
  return html;
}

QString LinkItem(const QString& cell) {
  const QStringList parts = cell.split(QLatin1Char(':'));
  const QString address = parts.at(0);
  const QString label = parts.size() > 1 ? parts.at(1) : QString();
  return QStringLiteral("<li><a href=https://") + address + QStringLiteral(" target=_blank>") + label +
         QStringLiteral("</a></li>");
}

void ReadRow(const QString& line, QHash<QString, QString>& database) {
  const QStringList cells = line.split(QLatin1Char('\t'));
  if (cells.size() < 2) {
    DebugExtensions::Log(QStringLiteral("Error in reading Help Text file"));
    return;
  }
  QString fragment = EncodeToHTML(Unquote(cells.at(1))) + QLatin1Char(' ');
  QString links;
  for (qsizetype i = 2; i < cells.size(); ++i) {
    const QString link = Unquote(cells.at(i));
    if (link.isEmpty()) break;
    links += LinkItem(EncodeToHTML(link));
  }
  if (!links.isEmpty()) fragment += QStringLiteral("<ul>") + links + QStringLiteral("</ul>");
  database.insert(cells.at(0), fragment);
}
}  // namespace

const QHash<QString, QString>& HelpExtensions::HelpTextDatabase() { return Database(); }

void HelpExtensions::HelpTextDatabaseInit() { HelpTextDatabaseInit(FileExtensions::GetResourcesFolder().filePath()); }

void HelpExtensions::HelpTextDatabaseInit(const QString& resourcesFolder) {
  Database() = QHash<QString, QString>();
  if (resourcesFolder.isEmpty()) return;
  QFile file(resourcesFolder + QStringLiteral("/Help Text.tsv"));
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly))
    throw RuntimeException(QStringLiteral("Could not open ") + file.fileName() + QStringLiteral(": ") +
                           file.errorString());
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw RuntimeException(QStringLiteral("Could not read ") + file.fileName() + QStringLiteral(": ") +
                           file.errorString());

  // Any line-end form; a line end at the very end of the file starts no further line.
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = QString::fromUtf8(bytes).split(lineEnd);
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  // The header is dropped; one line after it is always read, even when the file ends there.
  lines.removeFirst();
  if (lines.isEmpty()) lines.append(QString());

  QHash<QString, QString> database;
  for (const QString& line : std::as_const(lines)) ReadRow(line, database);
  Database() = std::move(database);
}
