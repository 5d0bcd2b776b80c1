#pragma once
// Files and folders below one folder, reached from its open handle one path component at a time
// and never through a symbolic link: a link swapped in after a check cannot lead a read or a write
// anywhere else. Only regular files and folders are read or written; a FIFO or a device file,
// which could make a read wait for ever, is refused like a link, and so is a file with more than
// one name (a hard link may lead to a file outside).
//
// Paths are relative and "/"-separated ("cues/1/1.cue"); empty and "." components are skipped, a
// ".." component is refused, so an empty path is the folder itself.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "RuntimeException.h"

// An owned file descriptor, closed when the object goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : mFd(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : mFd(std::exchange(other.mFd, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Close();
      mFd = std::exchange(other.mFd, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return mFd; }
  bool valid() const { return mFd >= 0; }
  // Closes now and answers close()'s result, which tells whether written data reached the file.
  int Close();

 private:
  int mFd;
};

// Where a walk down folders stopped, if it did.
struct FolderWalk {
  enum class Failure { None, Make, Link, Open };
  FileDescriptor folder;  // the folder reached; invalid on failure
  Failure failure = Failure::None;
  int error = 0;        // the failing step's errno
  size_t failedAt = 0;  // the component it failed on
};

// Opens the first `count` components below the folder `root` as folders, never through a link;
// missing ones are made when `create`.
FolderWalk WalkFolders(int root, const std::vector<QByteArray>& components, size_t count, bool create);

// The names in the open folder, without "." and ".."; the descriptor is left as it was. False,
// with errno set, when the folder cannot be read.
bool ReadFolderNames(int folder, std::vector<QByteArray>& names);
// The same, each name handed to `each` as it is read; what `each` raises ends the reading there.
bool ReadFolderNames(int folder, const std::function<void(const QByteArray&)>& each);

// What a removal could not remove: the entry's path below the folder the removal began in
// ("cues/1"), and the system's reason (its errno).
struct RemovalFailure {
  QByteArray path;
  int error = 0;
};
// Hears each entry's path below that folder before the entry goes; tests change the folder there.
using RemovalWatch = std::function<void(const QByteArray& path)>;

// Removes everything in the open folder `folder` but its entry `keep`, never following a link: each
// folder is opened from its parent's descriptor and emptied through its own, so that whatever is put
// in place of an entry meanwhile leads nowhere outside, and each entry costs a lookup of its own
// name only. However deep folders nest, the walk holds a bounded number of descriptors and frames: a
// folder deeper than that is moved up into `folder` under a new name and removed from there. Goes on
// past what it cannot remove; nothing when everything went, else the first failure.
std::optional<RemovalFailure> RemoveContents(int folder, const QByteArray& keep = QByteArray(),
                                             const RemovalWatch& watch = RemovalWatch());
// Removes the entry `name` of the open folder `folder`, a folder with everything in it, the same
// way; nothing there is nothing to remove.
std::optional<RemovalFailure> RemoveEntry(int folder, const QByteArray& name,
                                          const RemovalWatch& watch = RemovalWatch());

class FolderHandle {
 public:
  // Why an operation failed: a path the folder does not allow (a ".." component, a link or a
  // special file on the way or at its end), nothing at the path, or the file system's refusal.
  class Error : public RuntimeException {
   public:
    // Exists: a move that may not replace found its destination there.
    enum class Reason { Refused, Missing, Failed, Exists };
    Error(Reason reason, const QString& message, int systemError = 0)
        : RuntimeException(message), reason(reason), systemError(systemError) {}
    Reason reason;
    // What the file system said (its errno) when it failed; 0 when the folder's own rules refused.
    int systemError;
  };

  // Other: a link, FIFO, device or socket, or a file with more than one name.
  enum class Kind { Missing, File, Folder, Other };
  struct Entry {
    QString name;
    Kind kind = Kind::Missing;
    qint64 size = 0;
    QDateTime modified;
    // Equal for two names of one file.
    std::pair<quint64, quint64> identity{0, 0};
  };

  // The folder at `path`, which the program chose (a link naming it is followed); none when it is
  // no folder that can be opened.
  static std::optional<FolderHandle> Open(const QString& path);

  // What is at the path, looked at without following a link; Missing also when a folder on the
  // way is missing. Raises Error(Refused) for a path the folder does not allow.
  Entry Stat(const QString& path) const;
  // The files and folders in the folder at the path, in no particular order; links and special
  // files are left out. Raises Error.
  QList<Entry> List(const QString& path) const;
  // The same entries handed to `visit` as the folder is read; what `visit` raises ends the reading
  // there, so a walk that stops early costs what it looked at. Raises Error.
  void Visit(const QString& path, const std::function<void(const Entry&)>& visit) const;
  // How many names listings and visits have read from folders since the program started,
  // counted so that tests can tell how a walk grows with the folders it meets.
  static quint64 NamesRead();
  // The file's bytes, only `length` of them from `start` when length is not negative (fewer when
  // the file ends first). Raises Error; Refused for anything but a regular file.
  QByteArray Read(const QString& path, qint64 start = 0, qint64 length = -1) const;
  // Writes the file, making missing folders. Without `start` the file holds exactly `data`
  // afterwards: it is written beside the old one and renamed over it, so a failure leaves the old
  // file. With `start`, data replaces the bytes from there and the rest stays. Raises Error;
  // Refused when a link or special file stands at the path.
  void Write(const QString& path, const QByteArray& data, std::optional<qint64> start = std::nullopt) const;
  // As Write without start, the bytes coming from `read(buffer, room)`: how many it stored, 0 at
  // the end, negative on failure (then Error(Failed) is raised).
  void WriteFrom(const QString& path, const std::function<qint64(char*, qint64)>& read) const;
  // Removes a file, link or folder with everything in it; nothing happens when nothing is there.
  void Remove(const QString& path) const;
  // Moves (renames) or copies, replacing what is at `to`. A folder copy holds the source's files
  // and folders; links and special files inside are left out. Refused when `to` is `from` or
  // lies inside it. A move without `replace` leaves anything at `to` as it is and raises
  // Error(Exists), decided by the file system in the rename itself, so nothing made there in
  // between is replaced either.
  void Move(const QString& from, const QString& to, bool replace = true) const;
  void Copy(const QString& from, const QString& to) const;
  // Makes every missing folder of the path.
  void MakeFolders(const QString& path) const;

 private:
  explicit FolderHandle(FileDescriptor root) : mRoot(std::move(root)) {}

  // The folder holding the path's last component, and that component; the path must have one.
  std::pair<FileDescriptor, QByteArray> Parent(const QString& path, bool create) const;
  // A move's or copy's source and destination, the way cleared: what stood at the destination
  // has gone, unless a file is to replace a file.
  struct Transfer {
    FileDescriptor fromFolder;
    QByteArray fromLeaf;
    FileDescriptor toFolder;
    QByteArray toLeaf;
    Kind kind;  // the source's
  };
  Transfer PrepareTransfer(const QString& from, const QString& to) const;
  void MoveWithoutReplacing(const QString& from, const QString& to) const;
  void CopyFile(int fromFolder, const QByteArray& fromLeaf, int toFolder, const QByteArray& toLeaf) const;
  void CopyFolder(int fromFolder, const QByteArray& fromLeaf, int toFolder, const QByteArray& toLeaf) const;

  FileDescriptor mRoot;
};
