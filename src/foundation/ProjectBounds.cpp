#include "ProjectBounds.h"

#include <QFile>

QString ProjectBounds::RefusedEntryName(const QByteArray& name) {
  // The path: without "./" before it and "/" after it. Its length is looked at before it is split,
  // so a name of megabytes costs no more than one of a kilobyte.
  qsizetype start = 0;
  while (start + 1 < name.size() && name.at(start) == '.' && name.at(start + 1) == '/') start += 2;
  qsizetype end = name.size();
  while (end > start && name.at(end - 1) == '/') --end;
  if (end - start > kMaxNameBytes) return QStringLiteral("has a name longer than %1 bytes").arg(kMaxNameBytes);
  // Names between "/", without empty ones and ".": counted, not split, so a long name costs no
  // list of its parts.
  qsizetype folders = -1;
  for (qsizetype at = start; at < end;) {
    qsizetype next = name.indexOf('/', at);
    if (next < 0 || next > end) next = end;
    if (next > at && !(next - at == 1 && name.at(at) == '.')) ++folders;
    at = next + 1;
  }
  if (folders > kMaxDepth) return QStringLiteral("lies more than %1 folders deep").arg(kMaxDepth);
  return QString();
}

QString ProjectBounds::RefusedPath(const QString& relativePath) {
  // The archive names it "./" + the path, in the system's file-name encoding.
  return RefusedEntryName(QByteArrayLiteral("./") + QFile::encodeName(relativePath));
}
