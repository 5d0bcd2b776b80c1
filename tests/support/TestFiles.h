#pragma once
// Files and folders a test lays out and looks at.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace TestFiles {
// Writes content to path, making its folders; false when that failed.
// The bytes are written only once they have left the file's buffer: a full disk refuses a small
// file at its flush, not at the write. A failure says why (a disk shared with builds may fill).
inline bool Write(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush()) return true;
  qWarning("the test's file %s could not be written: %s", qPrintable(path), qPrintable(file.errorString()));
  return false;
}

// The file's bytes, or "<unreadable>".
inline QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every entry beneath `root`, links not followed, as sorted relative paths; folders end in "/".
inline QStringList Tree(const QString& root) {
  QStringList entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    const QString relative = QDir(root).relativeFilePath(info.filePath());
    entries << (info.isDir() && !info.isSymLink() ? relative + u'/' : relative);
  }
  entries.sort();
  return entries;
}
}  // namespace TestFiles
