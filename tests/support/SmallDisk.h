#pragma once
// A small disk of a test's own: a tmpfs of 2 MB mounted at a folder, to be filled or made
// read-only, unmounted at the end. Mounting needs root (CI runs as root); `errorText` says why it
// could not be, for the test to skip with.
#include <sys/mount.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

class SmallDisk {
 public:
  explicit SmallDisk(const QString& where) : mPath(QFile::encodeName(where)) {
    mMounted = ::mount("tmpfs", mPath.constData(), "tmpfs", 0, "size=2m,mode=0700") == 0;
    if (!mMounted) mErrorText = QString::fromLocal8Bit(std::strerror(errno));
  }
  ~SmallDisk() {
    if (mMounted) ::umount2(mPath.constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mMounted; }
  const QString& errorText() const { return mErrorText; }
  QString path() const { return QFile::decodeName(mPath); }

  // Writes a file until no block is left.
  bool Fill() {
    QFile file(path() + QStringLiteral("/filler"));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray block(4096, 'x');
    while (file.write(block) == block.size() && file.flush()) {
    }
    return true;
  }
  bool MakeReadOnly() {
    return ::mount("tmpfs", mPath.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=2m,mode=0700") == 0;
  }

 private:
  QByteArray mPath;
  bool mMounted = false;
  QString mErrorText;
};
