#include "TransferPaths.h"

#include <QFile>
#include <QFileInfo>

namespace TransferPaths {
QString PlainFileName(const QString& name) {
  const qsizetype cut = qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  QString plain;
  for (const QChar c : QStringView(name).mid(cut + 1))
    if (c.category() != QChar::Other_Control) plain.append(c);
  plain = plain.trimmed();
  if (plain == QLatin1String(".") || plain == QLatin1String("..")) return {};
  return plain;
}

std::optional<QString> ListedChildName(const QString& folder, const QString& entry) {
  if (!folder.endsWith(u'/') || !entry.startsWith(folder)) return std::nullopt;
  QString name = entry.mid(folder.size());
  if (name.endsWith(u'/')) name.chop(1);
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return std::nullopt;
  if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0))) return std::nullopt;
  return name;
}

QString LocalFileProblem(const QString& filePath) {
  const QFileInfo info(filePath);
  const QString name = info.fileName();
  if (!info.exists()) return QStringLiteral("The file \"%1\" does not exist.").arg(name);
  if (!info.isFile()) return QStringLiteral("\"%1\" is not a file.").arg(name);
  if (info.size() == 0) return QStringLiteral("The file \"%1\" is empty.").arg(name);
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly) || file.read(1).size() != 1)
    return QStringLiteral("The file \"%1\" cannot be read.").arg(name);
  return {};
}

bool IsSkippedInShowTransfer(const QString& name) {
  return name.startsWith(QLatin1String("._"), Qt::CaseInsensitive) ||
         name.startsWith(QLatin1String(".DS_"), Qt::CaseInsensitive);
}

bool IsSkippedInFileUpload(const QString& name) { return name.startsWith(u'.'); }
}  // namespace TransferPaths
