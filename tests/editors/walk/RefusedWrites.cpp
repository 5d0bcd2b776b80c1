#include "RefusedWrites.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace {
QMutex& RefusedWritesLock() {
  static QMutex lock;
  return lock;
}
QSet<QString>& RefusedWritesPaths() {
  static QSet<QString> paths;
  return paths;
}

// The folder an open folder descriptor stands for, as the system names it.
QString RefusedWritesFolder(int folder) {
  if (folder == AT_FDCWD) return QDir::currentPath();
  char target[4096];
  const ssize_t length = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(folder)).constData(), target,
                                    sizeof target - 1);
  return length > 0 ? QString::fromLocal8Bit(target, int(length)) : QString();
}

bool RefusedWritesRefuses(int folder, const char* path) {
  const QMutexLocker locked(&RefusedWritesLock());
  if (RefusedWritesPaths().isEmpty() || !path) return false;
  const QString name = QString::fromLocal8Bit(path);
  const QString whole = name.startsWith(u'/') ? name : RefusedWritesFolder(folder) + u'/' + name;
  return RefusedWritesPaths().contains(QDir::cleanPath(whole));
}
}  // namespace

namespace RefusedWrites {
void Refuse(const QString& path) {
  const QMutexLocker locked(&RefusedWritesLock());
  RefusedWritesPaths().insert(QDir::cleanPath(path));
}
void Allow(const QString& path) {
  const QMutexLocker locked(&RefusedWritesLock());
  RefusedWritesPaths().remove(QDir::cleanPath(path));
}
void AllowAll() {
  const QMutexLocker locked(&RefusedWritesLock());
  RefusedWritesPaths().clear();
}
}  // namespace RefusedWrites

// These stand in front of the C library's for the whole test executable, and call it.
extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  static const auto real = reinterpret_cast<int (*)(int, const char*, int, const char*)>(::dlsym(RTLD_NEXT, "renameat"));
  if (RefusedWritesRefuses(toFolder, to)) {
    errno = EACCES;
    return -1;
  }
  return real ? real(fromFolder, from, toFolder, to) : -1;
}

extern "C" int rename(const char* from, const char* to) {
  static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
  if (RefusedWritesRefuses(AT_FDCWD, to)) {
    errno = EACCES;
    return -1;
  }
  return real ? real(from, to) : -1;
}
