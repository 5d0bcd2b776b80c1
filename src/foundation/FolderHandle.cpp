#include "FolderHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {
using Reason = FolderHandle::Error::Reason;

constexpr qsizetype kCopyBufferBytes = 256 * 1024;

[[noreturn]] void Raise(Reason reason, const QString& what, const QByteArray& name, int error = 0) {
  QString message = what + QStringLiteral(" \"") + QFile::decodeName(name) + QLatin1Char('"');
  if (error) message += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
  throw FolderHandle::Error(reason, message, error);
}

// The components of a relative path; a ".." component is refused.
std::vector<QByteArray> Components(const QString& path) {
  std::vector<QByteArray> components;
  for (const QString& part : path.split(QLatin1Char('/'))) {
    if (part.isEmpty() || part == QLatin1String(".")) continue;
    if (part == QLatin1String("..") || part.contains(QChar(0))) {
      Raise(Reason::Refused, QStringLiteral("A path leading out of its folder"), QFile::encodeName(path));
    }
    components.push_back(QFile::encodeName(part));
  }
  return components;
}

FolderHandle::Kind KindOf(const struct stat& st) {
  // A file with a second name may be a hard link to a file outside: refused like a link.
  if (S_ISREG(st.st_mode)) return st.st_nlink == 1 ? FolderHandle::Kind::File : FolderHandle::Kind::Other;
  if (S_ISDIR(st.st_mode)) return FolderHandle::Kind::Folder;
  return FolderHandle::Kind::Other;
}

FolderHandle::Entry EntryOf(const QByteArray& name, const struct stat& st) {
  FolderHandle::Entry entry;
  entry.name = QFile::decodeName(name);
  entry.kind = KindOf(st);
  entry.size = qint64(st.st_size);
  entry.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
  entry.identity = {quint64(st.st_dev), quint64(st.st_ino)};
  return entry;
}

// The item `leaf` of the folder, not following a link; false when there is none.
bool StatAt(int folder, const QByteArray& leaf, struct stat& st) {
  if (::fstatat(folder, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (errno == ENOENT) return false;
  Raise(Reason::Failed, QStringLiteral("Cannot look at"), leaf, errno);
}

// Opens the regular file `leaf` of the folder for reading: never through a link, never a special
// file (opened without waiting, and checked to be the file looked at).
FileDescriptor OpenRegular(int folder, const QByteArray& leaf) {
  struct stat before {};
  if (!StatAt(folder, leaf, before)) Raise(Reason::Missing, QStringLiteral("No file"), leaf);
  if (KindOf(before) != FolderHandle::Kind::File) Raise(Reason::Refused, QStringLiteral("Not a regular file"), leaf);
  FileDescriptor file(::openat(folder, leaf.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.valid()) {
    Raise(errno == ELOOP    ? Reason::Refused
          : errno == ENOENT ? Reason::Missing
                            : Reason::Failed,
          QStringLiteral("Cannot open"), leaf, errno);
  }
  struct stat after {};
  if (::fstat(file.get(), &after) != 0 || KindOf(after) != FolderHandle::Kind::File || after.st_dev != before.st_dev ||
      after.st_ino != before.st_ino) {
    Raise(Reason::Refused, QStringLiteral("Not a regular file"), leaf);
  }
  return file;
}

// Writes the whole buffer at `offset`; false on failure (errno set).
bool WriteAllAt(int fd, const char* data, qint64 size, qint64 offset) {
  for (qint64 done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += n;
  }
  return true;
}

// Reads up to `size` bytes at `offset`; the count read, or -1 (errno set).
qint64 ReadAt(int fd, char* data, qint64 size, qint64 offset) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data + done, size_t(size - done), off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Writes the file `leaf` of the folder whole from `read`: into a new file beside it, renamed over
// it once complete and on disk, so a failure leaves the old file.
void WriteWhole(int folder, const QByteArray& leaf, const std::function<qint64(char*, qint64)>& read) {
  struct stat old {};
  const bool existed = StatAt(folder, leaf, old);
  if (existed && KindOf(old) == FolderHandle::Kind::Other) Raise(Reason::Refused, QStringLiteral("Not a file"), leaf);
  QByteArray temporary;
  FileDescriptor file;
  for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
    temporary = '.' + leaf.left(100) + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    file = FileDescriptor(
        ::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.valid() && errno != EEXIST) break;
  }
  if (!file.valid()) Raise(Reason::Failed, QStringLiteral("Cannot write beside"), leaf, errno);
  int error = 0;
  if (existed && S_ISREG(old.st_mode) && ::fchmod(file.get(), old.st_mode & 07777) != 0) error = errno;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBufferBytes);
  for (qint64 offset = 0; error == 0;) {
    const qint64 count = read(buffer.get(), kCopyBufferBytes);
    if (count < 0) error = EIO;
    if (count <= 0) break;
    if (!WriteAllAt(file.get(), buffer.get(), count, offset)) error = errno;
    offset += count;
  }
  if (error == 0 && ::fdatasync(file.get()) != 0) error = errno;
  if (file.Close() != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(folder, temporary.constData(), folder, leaf.constData()) != 0) error = errno;
  if (error != 0) {
    ::unlinkat(folder, temporary.constData(), 0);
    Raise(Reason::Failed, QStringLiteral("Cannot write"), leaf, error);
  }
}

// Removes the item `leaf` of the folder, a folder with everything in it, never following a link.
void RemoveAt(int folder, const QByteArray& leaf) {
  struct stat st {};
  if (!StatAt(folder, leaf, st)) return;
  if (const std::optional<RemovalFailure> failure = RemoveEntry(folder, leaf))
    Raise(Reason::Failed, QStringLiteral("Cannot remove"), failure->path, failure->error);
}

// Opens the folder `leaf` of the folder, never through a link.
FileDescriptor OpenChildFolder(int folder, const QByteArray& leaf) {
  FileDescriptor child(::openat(folder, leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!child.valid()) Raise(Reason::Failed, QStringLiteral("Cannot open the folder"), leaf, errno);
  return child;
}

// What FolderHandle::NamesRead answers.
std::atomic<quint64>& NamesReadCount() {
  static std::atomic<quint64> count{0};
  return count;
}

// The names in the open folder.
std::vector<QByteArray> Names(int folder) {
  std::vector<QByteArray> names;
  if (!ReadFolderNames(folder, names)) Raise(Reason::Failed, QStringLiteral("Cannot read the folder"), ".", errno);
  return names;
}

bool StartsWith(const std::vector<QByteArray>& path, const std::vector<QByteArray>& prefix) {
  return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}
}  // namespace

int FileDescriptor::Close() {
  const int result = mFd >= 0 ? ::close(mFd) : 0;
  mFd = -1;
  return result;
}

FolderWalk WalkFolders(int root, const std::vector<QByteArray>& components, size_t count, bool create) {
  FolderWalk walk;
  walk.folder = FileDescriptor(::dup(root));
  if (!walk.folder.valid()) {
    walk.failure = FolderWalk::Failure::Open;
    walk.error = errno;
    return walk;
  }
  for (size_t i = 0; i < count; ++i) {
    const char* part = components[i].constData();
    walk.failedAt = i;
    if (create && ::mkdirat(walk.folder.get(), part, 0777) != 0 && errno != EEXIST) {
      walk.failure = FolderWalk::Failure::Make;
      walk.error = errno;
      walk.folder = FileDescriptor();
      return walk;
    }
    FileDescriptor next(::openat(walk.folder.get(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.valid()) {
      walk.error = errno;
      struct stat st {};
      const bool link = ::fstatat(walk.folder.get(), part, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      walk.failure = link ? FolderWalk::Failure::Link : FolderWalk::Failure::Open;
      walk.folder = FileDescriptor();
      return walk;
    }
    walk.folder = std::move(next);
  }
  return walk;
}

bool ReadFolderNames(int folder, std::vector<QByteArray>& names) {
  return ReadFolderNames(folder, [&names](const QByteArray& name) { names.push_back(name); });
}

bool ReadFolderNames(int folder, const std::function<void(const QByteArray&)>& each) {
  const int fd = ::dup(folder);
  // Closed however the reading ends, `each` raising too.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(fd >= 0 ? ::fdopendir(fd) : nullptr, ::closedir);
  if (!dir) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    errno = error;
    return false;
  }
  // The duplicate shares the folder's read position.
  ::rewinddir(dir.get());
  errno = 0;
  while (const dirent* child = ::readdir(dir.get())) {
    const QByteArray name(child->d_name);
    if (name == "." || name == "..") continue;
    each(name);
    errno = 0;
  }
  const int error = errno;
  dir.reset();
  errno = error;
  return error == 0;
}

namespace {
// The folders a removal holds open at once, one per level: more than a project nests (32 folders),
// and a small part of what a process may open.
constexpr size_t kRemovalHeldFolders = 48;
// Names tried for a folder moved up before the removal gives up on it.
constexpr int kRemovalMoveAttempts = 1000;

// One folder being emptied: its descriptor, its name in the folder above, and the folders in it
// still to remove.
struct RemovalFrame {
  FileDescriptor folder;
  QByteArray name;
  std::vector<QByteArray> folders;
};

// A walk down from one folder that removes what it meets: files as the folder holding them is
// read, folders depth first once emptied. No call recurses, and no more than
// kRemovalHeldFolders + 1 folders are open at once.
class Removal {
 public:
  explicit Removal(const RemovalWatch& watch) : mWatch(watch) {}

  std::optional<RemovalFailure> Contents(int folder, const QByteArray& keep) {
    FileDescriptor root(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!root.valid()) return RemovalFailure{QByteArray(), errno};
    mFrames.push_back(RemovalFrame{std::move(root), QByteArray(), {}});
    Empty(mFrames.back(), keep);
    while (!mFrames.empty()) {
      if (mFrames.back().folders.empty()) {
        const QByteArray name = std::move(mFrames.back().name);
        mFrames.pop_back();
        // Emptied, or what could not go is noted already.
        if (!mFrames.empty() && ::unlinkat(mFrames.back().folder.get(), name.constData(), AT_REMOVEDIR) != 0 &&
            errno != ENOENT)
          Failed(name, errno);
        continue;
      }
      const QByteArray name = std::move(mFrames.back().folders.back());
      mFrames.back().folders.pop_back();
      Descend(name);
    }
    return mFailure;
  }

 private:
  // Opens the folder `name` of the deepest frame and empties it as a frame of its own, or moves it
  // up where frames would pass their bound.
  void Descend(const QByteArray& name) {
    const int above = mFrames.back().folder.get();
    Watch(name);
    FileDescriptor child(
        ::openat(above, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!child.valid()) {
      // A folder no more: put in its place since it was read (a link among them), removed as itself.
      if (errno == ENOTDIR || errno == ELOOP) {
        if (::unlinkat(above, name.constData(), 0) != 0 && errno != ENOENT) Failed(name, errno);
      } else if (errno != ENOENT) {
        Failed(name, errno);
      }
      return;
    }
    if (mFrames.size() > kRemovalHeldFolders) {
      child.Close();
      MoveUp(above, name);
      return;
    }
    mFrames.push_back(RemovalFrame{std::move(child), name, {}});
    Empty(mFrames.back(), QByteArray());
  }

  // Reads the frame's folder whole, then removes what is no folder and keeps the folders for the
  // walk; `keep` stays.
  void Empty(RemovalFrame& frame, const QByteArray& keep) {
    std::vector<QByteArray> others;
    const int fd = ::fcntl(frame.folder.get(), F_DUPFD_CLOEXEC, 0);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(fd >= 0 ? ::fdopendir(fd) : nullptr, ::closedir);
    if (!dir) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      Failed(QByteArray(), error);
      return;
    }
    ::rewinddir(dir.get());
    errno = 0;
    while (const dirent* child = ::readdir(dir.get())) {
      const QByteArray name(child->d_name);
      if (name == "." || name == ".." || (!keep.isEmpty() && name == keep)) {
        errno = 0;
        continue;
      }
      bool folder = child->d_type == DT_DIR;
      if (child->d_type == DT_UNKNOWN) {
        struct stat st {};
        folder = ::fstatat(frame.folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
      }
      (folder ? frame.folders : others).push_back(name);
      errno = 0;
    }
    if (errno != 0) Failed(QByteArray(), errno);
    dir.reset();
    for (const QByteArray& name : others) {
      Watch(name);
      if (::unlinkat(frame.folder.get(), name.constData(), 0) == 0 || errno == ENOENT) continue;
      // Made a folder since it was read: removed as one.
      if (errno == EISDIR)
        frame.folders.push_back(name);
      else
        Failed(name, errno);
    }
  }

  // Moves the folder `name` of the folder `above` into the walk's first folder under a name of its
  // own, whence it is removed with bounded frames again.
  void MoveUp(int above, const QByteArray& name) {
    const int root = mFrames.front().folder.get();
    for (int attempt = 0; attempt < kRemovalMoveAttempts; ++attempt) {
      const QByteArray moved = ".removing-" + QByteArray::number(++mMoved);
      if (::renameat2(above, name.constData(), root, moved.constData(), RENAME_NOREPLACE) == 0) {
        mFrames.front().folders.push_back(moved);
        return;
      }
      if (errno != EEXIST) break;
    }
    Failed(name, errno);
  }

  // The path of the entry `name` of the deepest frame, below the walk's first folder.
  QByteArray PathOf(const QByteArray& name) const {
    QByteArray path;
    for (size_t i = 1; i < mFrames.size(); ++i) path += mFrames[i].name + '/';
    if (name.isEmpty() && !path.isEmpty()) path.chop(1);
    return path + name;
  }

  void Watch(const QByteArray& name) const {
    if (mWatch) mWatch(PathOf(name));
  }

  void Failed(const QByteArray& name, int error) {
    if (!mFailure) mFailure = RemovalFailure{PathOf(name), error};
  }

  const RemovalWatch& mWatch;
  std::vector<RemovalFrame> mFrames;
  std::optional<RemovalFailure> mFailure;
  quint64 mMoved = 0;
};
}  // namespace

std::optional<RemovalFailure> RemoveContents(int folder, const QByteArray& keep, const RemovalWatch& watch) {
  return Removal(watch).Contents(folder, keep);
}

std::optional<RemovalFailure> RemoveEntry(int folder, const QByteArray& name, const RemovalWatch& watch) {
  if (watch) watch(name);
  const FileDescriptor child(
      ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!child.valid()) {
    if (errno == ENOENT) return std::nullopt;
    if ((errno == ENOTDIR || errno == ELOOP) && (::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT))
      return std::nullopt;
    return RemovalFailure{name, errno};
  }
  const RemovalWatch inside =
      watch ? RemovalWatch([&](const QByteArray& path) { watch(name + '/' + path); }) : RemovalWatch();
  std::optional<RemovalFailure> failure = RemoveContents(child.get(), QByteArray(), inside);
  if (failure) {
    failure->path = failure->path.isEmpty() ? name : name + '/' + failure->path;
    return failure;
  }
  if (::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT) return std::nullopt;
  return RemovalFailure{name, errno};
}

// ---------------------------------------------------------------------------------------------

std::optional<FolderHandle> FolderHandle::Open(const QString& path) {
  FileDescriptor root(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.valid()) return std::nullopt;
  return FolderHandle(std::move(root));
}

std::pair<FileDescriptor, QByteArray> FolderHandle::Parent(const QString& path, bool create) const {
  const std::vector<QByteArray> components = Components(path);
  if (components.empty()) Raise(Reason::Refused, QStringLiteral("Not a path below the folder"), QByteArray());
  FolderWalk walk = WalkFolders(mRoot.get(), components, components.size() - 1, create);
  const QByteArray& failed = components[walk.failedAt];
  switch (walk.failure) {
    case FolderWalk::Failure::None:
      return {std::move(walk.folder), components.back()};
    case FolderWalk::Failure::Link:
      Raise(Reason::Refused, QStringLiteral("A link on the way at"), failed);
    case FolderWalk::Failure::Make:
      Raise(Reason::Failed, QStringLiteral("Cannot make the folder"), failed, walk.error);
    case FolderWalk::Failure::Open:
      break;
  }
  // A missing folder, or a file where one should be, is nothing at the path; when folders are
  // made, a failure to open one is the file system's.
  const bool missing = !create && (walk.error == ENOENT || walk.error == ENOTDIR);
  Raise(missing ? Reason::Missing : Reason::Failed, QStringLiteral("Cannot open the folder"), failed, walk.error);
}

FolderHandle::Entry FolderHandle::Stat(const QString& path) const {
  struct stat st {};
  if (Components(path).empty()) {
    if (::fstat(mRoot.get(), &st) != 0) Raise(Reason::Failed, QStringLiteral("Cannot look at"), ".", errno);
    return EntryOf(QByteArray(), st);
  }
  try {
    const auto [folder, leaf] = Parent(path, false);
    if (StatAt(folder.get(), leaf, st)) return EntryOf(leaf, st);
    Entry missing;
    missing.name = QFile::decodeName(leaf);
    return missing;
  } catch (const Error& e) {
    if (e.reason != Reason::Missing) throw;
    return Entry();
  }
}

QList<FolderHandle::Entry> FolderHandle::List(const QString& path) const {
  QList<Entry> entries;
  Visit(path, [&entries](const Entry& entry) { entries.append(entry); });
  return entries;
}

void FolderHandle::Visit(const QString& path, const std::function<void(const Entry&)>& visit) const {
  const std::vector<QByteArray> components = Components(path);
  const FolderWalk walk = WalkFolders(mRoot.get(), components, components.size(), false);
  if (!walk.folder.valid()) {
    const QByteArray name = components.empty() ? QByteArray(".") : components[walk.failedAt];
    if (walk.failure == FolderWalk::Failure::Link) Raise(Reason::Refused, QStringLiteral("A link at"), name);
    Raise(walk.error == ENOENT || walk.error == ENOTDIR ? Reason::Missing : Reason::Failed,
          QStringLiteral("Cannot open the folder"), name, walk.error);
  }
  const int folder = walk.folder.get();
  const bool read = ReadFolderNames(folder, [folder, &visit](const QByteArray& name) {
    NamesReadCount().fetch_add(1, std::memory_order_relaxed);
    struct stat st {};
    if (StatAt(folder, name, st) && KindOf(st) != Kind::Other) visit(EntryOf(name, st));
  });
  if (!read) Raise(Reason::Failed, QStringLiteral("Cannot read the folder"), ".", errno);
}

quint64 FolderHandle::NamesRead() { return NamesReadCount().load(std::memory_order_relaxed); }

QByteArray FolderHandle::Read(const QString& path, qint64 start, qint64 length) const {
  const auto [folder, leaf] = Parent(path, false);
  const FileDescriptor file = OpenRegular(folder.get(), leaf);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) Raise(Reason::Failed, QStringLiteral("Cannot read"), leaf, errno);
  const qint64 size = qint64(st.st_size);
  const qint64 from = qBound<qint64>(0, start, size);
  const qint64 count = length < 0 ? size - from : qMin(length, size - from);
  QByteArray bytes(count, Qt::Uninitialized);
  const qint64 read = ReadAt(file.get(), bytes.data(), count, from);
  if (read < 0) Raise(Reason::Failed, QStringLiteral("Cannot read"), leaf, errno);
  bytes.truncate(read);
  return bytes;
}

void FolderHandle::Write(const QString& path, const QByteArray& data, std::optional<qint64> start) const {
  if (!start) {
    qint64 offset = 0;
    WriteFrom(path, [&](char* buffer, qint64 room) {
      const qint64 count = qMin(room, data.size() - offset);
      std::memcpy(buffer, data.constData() + offset, size_t(count));
      offset += count;
      return count;
    });
    return;
  }
  const auto [folder, leaf] = Parent(path, true);
  struct stat st {};
  if (StatAt(folder.get(), leaf, st) && KindOf(st) == Kind::Other)
    Raise(Reason::Refused, QStringLiteral("Not a file"), leaf);
  FileDescriptor file(::openat(folder.get(), leaf.constData(),
                               O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (!file.valid())
    Raise(errno == ELOOP ? Reason::Refused : Reason::Failed, QStringLiteral("Cannot open"), leaf, errno);
  if (::fstat(file.get(), &st) != 0 || KindOf(st) != Kind::File)
    Raise(Reason::Refused, QStringLiteral("Not a file"), leaf);
  if (!WriteAllAt(file.get(), data.constData(), data.size(), qMax<qint64>(0, *start)) || file.Close() != 0) {
    Raise(Reason::Failed, QStringLiteral("Cannot write"), leaf, errno);
  }
}

void FolderHandle::WriteFrom(const QString& path, const std::function<qint64(char*, qint64)>& read) const {
  const auto [folder, leaf] = Parent(path, true);
  WriteWhole(folder.get(), leaf, read);
}

void FolderHandle::Remove(const QString& path) const {
  try {
    const auto [folder, leaf] = Parent(path, false);
    RemoveAt(folder.get(), leaf);
  } catch (const Error& e) {
    if (e.reason != Reason::Missing) throw;
  }
}

FolderHandle::Transfer FolderHandle::PrepareTransfer(const QString& from, const QString& to) const {
  if (StartsWith(Components(to), Components(from))) {
    Raise(Reason::Refused, QStringLiteral("A transfer into itself of"), QFile::encodeName(from));
  }
  auto [fromFolder, fromLeaf] = Parent(from, false);
  auto [toFolder, toLeaf] = Parent(to, false);
  struct stat source {};
  if (!StatAt(fromFolder.get(), fromLeaf, source)) Raise(Reason::Missing, QStringLiteral("Nothing at"), fromLeaf);
  struct stat target {};
  // A file replaces a file in one step; anything else in the way goes first.
  if (StatAt(toFolder.get(), toLeaf, target) && !(S_ISREG(source.st_mode) && S_ISREG(target.st_mode))) {
    RemoveAt(toFolder.get(), toLeaf);
  }
  return {std::move(fromFolder), fromLeaf, std::move(toFolder), toLeaf, KindOf(source)};
}

void FolderHandle::Move(const QString& from, const QString& to, bool replace) const {
  if (!replace) {
    MoveWithoutReplacing(from, to);
    return;
  }
  const Transfer t = PrepareTransfer(from, to);
  if (::renameat(t.fromFolder.get(), t.fromLeaf.constData(), t.toFolder.get(), t.toLeaf.constData()) != 0) {
    Raise(Reason::Failed, QStringLiteral("Cannot move"), t.fromLeaf, errno);
  }
}

void FolderHandle::MoveWithoutReplacing(const QString& from, const QString& to) const {
  if (StartsWith(Components(to), Components(from))) {
    Raise(Reason::Refused, QStringLiteral("A transfer into itself of"), QFile::encodeName(from));
  }
  const auto [fromFolder, fromLeaf] = Parent(from, false);
  const auto [toFolder, toLeaf] = Parent(to, false);
  struct stat source {};
  if (!StatAt(fromFolder.get(), fromLeaf, source)) Raise(Reason::Missing, QStringLiteral("Nothing at"), fromLeaf);
  if (::renameat2(fromFolder.get(), fromLeaf.constData(), toFolder.get(), toLeaf.constData(), RENAME_NOREPLACE) == 0)
    return;
  if (errno == EEXIST) Raise(Reason::Exists, QStringLiteral("Already there:"), toLeaf, EEXIST);
  // A file system that cannot rename without replacing: a file takes its new name as a second
  // link, which fails where a name is there, and loses the old one; a folder is looked for first.
  if (errno != EINVAL && errno != ENOSYS) Raise(Reason::Failed, QStringLiteral("Cannot move"), fromLeaf, errno);
  if (S_ISREG(source.st_mode)) {
    if (::linkat(fromFolder.get(), fromLeaf.constData(), toFolder.get(), toLeaf.constData(), 0) != 0) {
      if (errno == EEXIST) Raise(Reason::Exists, QStringLiteral("Already there:"), toLeaf, EEXIST);
      Raise(Reason::Failed, QStringLiteral("Cannot move"), fromLeaf, errno);
    }
    if (::unlinkat(fromFolder.get(), fromLeaf.constData(), 0) != 0)
      Raise(Reason::Failed, QStringLiteral("Cannot remove the old name of"), fromLeaf, errno);
    return;
  }
  struct stat target {};
  if (StatAt(toFolder.get(), toLeaf, target)) Raise(Reason::Exists, QStringLiteral("Already there:"), toLeaf, EEXIST);
  if (::renameat(fromFolder.get(), fromLeaf.constData(), toFolder.get(), toLeaf.constData()) != 0) {
    Raise(Reason::Failed, QStringLiteral("Cannot move"), fromLeaf, errno);
  }
}

void FolderHandle::Copy(const QString& from, const QString& to) const {
  const Transfer t = PrepareTransfer(from, to);
  if (t.kind == Kind::Folder) {
    CopyFolder(t.fromFolder.get(), t.fromLeaf, t.toFolder.get(), t.toLeaf);
  } else {
    CopyFile(t.fromFolder.get(), t.fromLeaf, t.toFolder.get(), t.toLeaf);
  }
}

void FolderHandle::CopyFile(int fromFolder, const QByteArray& fromLeaf, int toFolder, const QByteArray& toLeaf) const {
  const FileDescriptor source = OpenRegular(fromFolder, fromLeaf);
  qint64 offset = 0;
  WriteWhole(toFolder, toLeaf, [&](char* buffer, qint64 room) {
    const qint64 count = ReadAt(source.get(), buffer, room, offset);
    if (count > 0) offset += count;
    return count;
  });
}

void FolderHandle::CopyFolder(int fromFolder, const QByteArray& fromLeaf, int toFolder,
                              const QByteArray& toLeaf) const {
  if (::mkdirat(toFolder, toLeaf.constData(), 0777) != 0 && errno != EEXIST) {
    Raise(Reason::Failed, QStringLiteral("Cannot make the folder"), toLeaf, errno);
  }
  const FileDescriptor source = OpenChildFolder(fromFolder, fromLeaf);
  const FileDescriptor target = OpenChildFolder(toFolder, toLeaf);
  for (const QByteArray& name : Names(source.get())) {
    struct stat st {};
    if (!StatAt(source.get(), name, st)) continue;
    if (S_ISDIR(st.st_mode)) {
      CopyFolder(source.get(), name, target.get(), name);
    } else if (KindOf(st) == Kind::File) {
      CopyFile(source.get(), name, target.get(), name);
    }
  }
}

void FolderHandle::MakeFolders(const QString& path) const {
  const std::vector<QByteArray> components = Components(path);
  const FolderWalk walk = WalkFolders(mRoot.get(), components, components.size(), true);
  if (walk.folder.valid()) return;
  Raise(walk.failure == FolderWalk::Failure::Link ? Reason::Refused : Reason::Failed,
        QStringLiteral("Cannot make the folder"), components[walk.failedAt], walk.error);
}
