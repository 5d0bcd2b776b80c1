#pragma once
// What a test of a page only looked at compares: every file below a served folder, by its path
// there, and the requests of Apache's access log that change a file.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

namespace ShowFilesSnapshot {

inline QMap<QString, QByteArray> Files(const QString& root) {
  QMap<QString, QByteArray> files;
  QDirIterator walk(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (walk.hasNext()) {
    const QString path = walk.next();
    QFile file(path);
    files.insert(QDir(root).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
  }
  return files;
}

// The lines of the log ("port keepalives method path") whose method writes, moves or deletes.
inline QList<QByteArray> Writes(const QList<QByteArray>& log) {
  QList<QByteArray> writes;
  for (const QByteArray& line : log)
    // MKCOL is left out: an editor that lists a folder the show lacks (macros/, fixtures/) makes it
    // empty, which changes no file; the files themselves are compared byte for byte.
    for (const char* method : {" PUT ", " DELETE ", " MOVE ", " COPY ", " PROPPATCH "})
      if (line.contains(method)) writes << line;
  return writes;
}

}  // namespace ShowFilesSnapshot
