#include "ProjectBounds.h"

#include <QByteArray>

QString ProjectBounds::RefusedPath(const QString& relativePath) {
  // The archive names it "./" + the path, in the system's file-name encoding.
  const QByteArray name = QByteArrayLiteral("./") + relativePath.toUtf8();
  if (name.size() > kMaxNameBytes)
    return QStringLiteral("has a name longer than %1 bytes").arg(kMaxNameBytes - 2);
  qsizetype folders = -1;
  for (const QByteArray& part : name.split('/'))
    if (!part.isEmpty() && part != ".") ++folders;
  if (folders > kMaxDepth) return QStringLiteral("lies more than %1 folders deep").arg(kMaxDepth);
  return QString();
}
