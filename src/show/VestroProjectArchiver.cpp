#include "VestroProjectArchiver.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "FolderHandle.h"
#include "ProjectBounds.h"
#include "RuntimeException.h"
#include "StringHelpers.h"
#include "TimeTexts.h"

namespace {
constexpr char kPrefix[] = "Vestro 2";
constexpr qsizetype kPrefixLength = 8;
constexpr size_t kBufferSize = size_t(1) << 20;

// A failure inside one operation; the public functions turn it into a log line and false.
class ArchiveFailure : public RuntimeException {
 public:
  using Kind = VestroProjectArchiver::UnpackFailure::Kind;
  explicit ArchiveFailure(const QString& text, Kind kind = Kind::Other, QByteArray entry = QByteArray())
      : RuntimeException(text), kind(kind), entry(std::move(entry)) {}
  Kind kind;
  QByteArray entry;
};

[[noreturn]] void Fail(const QString& text) { throw ArchiveFailure(text); }
// A refusal whose text is meant for the person who chose the file.
[[noreturn]] void Refuse(const QString& text) { throw ArchiveFailure(text, ArchiveFailure::Kind::Refused); }
[[noreturn]] void FailBound(const QString& text, ArchiveFailure::Kind kind, const QByteArray& entry = QByteArray()) {
  throw ArchiveFailure(text, kind, entry);
}

QString Quoted(const QByteArray& name) { return QLatin1Char('"') + QString::fromUtf8(name) + QLatin1Char('"'); }

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// `what` + " failed with \"status:library text\"", the form of every library status failure.
void Check(int status, const char* what, archive* a) {
  if (status == ARCHIVE_OK) return;
  const char* text = archive_error_string(a);
  Fail(QString::fromLatin1(what) + QStringLiteral(" failed with \"") + QString::number(status) + QLatin1Char(':') +
       QString::fromLocal8Bit(text ? text : "") + QLatin1Char('"'));
}

struct ReadArchiveDeleter {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteArchiveDeleter {
  void operator()(archive* a) const { archive_write_free(a); }
};
using ReadArchive = std::unique_ptr<archive, ReadArchiveDeleter>;
using WriteArchive = std::unique_ptr<archive, WriteArchiveDeleter>;

// ---------------------------------------------------------------------------------------------
// Packing

la_ssize_t WriteToSaveFile(archive* a, void* context, const void* buffer, size_t length) {
  auto* file = static_cast<QSaveFile*>(context);
  if (file->write(static_cast<const char*>(buffer), qint64(length)) != qint64(length)) {
    archive_set_error(a, EIO, "%s", file->errorString().toLocal8Bit().constData());
    return -1;
  }
  return la_ssize_t(length);
}

void WriteAll(archive* writer, const void* data, size_t size) {
  const la_ssize_t written = archive_write_data(writer, data, size);
  if (written < 0) Check(int(written), "writer.WriteData", writer);
  if (size_t(written) != size) Fail(QStringLiteral("writer.WriteData failed: the archive took less than was given"));
}

// Writes the entries below one folder, each folder's own entry followed at once by its contents,
// so that every tar restores folder times (GNU tar sets a folder's times when its entries end).
class Packer {
 public:
  Packer(archive* disk, archive* writer)
      : mDisk(disk), mWriter(writer), mBuffer(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

  // `path` is the folder on disk, `name` its entry name ("." for the source folder).
  void AddFolder(const QByteArray& path, const QByteArray& name) {
    const FileDescriptor folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
      Fail(QStringLiteral("reader.Open failed = ") + QFile::decodeName(path) + QStringLiteral(": ") +
           SystemError(errno));
    std::vector<QByteArray> children;
    if (!ReadFolderNames(folder.get(), children))
      Fail(QStringLiteral("reader.NextHeader failed = ") + QFile::decodeName(path) + QStringLiteral(": ") +
           SystemError(errno));
    for (const QByteArray& leaf : children) AddEntry(path + '/' + leaf, name + '/' + leaf, leaf.startsWith('.'));
  }

 private:
  void AddEntry(const QByteArray& path, const QByteArray& name, bool hidden) {
    if (hidden) {
      // A hidden entry is left out, what a hidden folder holds is not. A hidden file is not even
      // looked at: it may be a temporary one that comes and goes while the folder is packed.
      struct stat seen {};
      if (::lstat(path.constData(), &seen) == 0 && S_ISDIR(seen.st_mode)) AddFolder(path, name);
      return;
    }
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
    if (!entry) throw std::bad_alloc();
    archive_entry_copy_sourcepath(entry.get(), path.constData());
    archive_entry_copy_pathname(entry.get(), name.constData());
    // A file's header and its bytes come from one opening of it: the size written is the size read.
    struct stat described {};
    const FileDescriptor file = OpenRegularFile(path, described);
    Check(archive_read_disk_entry_from_file(mDisk, entry.get(), file.valid() ? file.get() : -1,
                                            file.valid() ? &described : nullptr),
          "reader.NextHeader", mDisk);
    Check(archive_write_header(mWriter, entry.get()), "writer.WriteHeader", mWriter);
    if (file.valid()) CopyFile(path, file.get(), described);
    Check(archive_write_finish_entry(mWriter), "writer.FinishEntry", mWriter);
    if (archive_entry_filetype(entry.get()) == AE_IFDIR) AddFolder(path, name);
  }

  // The regular file at `path` opened for reading, with what it is now in `described`; nothing for
  // anything else (a folder, a link, a special file), which is described by its path alone.
  static FileDescriptor OpenRegularFile(const QByteArray& path, struct stat& described) {
    struct stat seen {};
    if (::lstat(path.constData(), &seen) != 0 || !S_ISREG(seen.st_mode)) return FileDescriptor();
    FileDescriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid())
      Fail(QStringLiteral("reader.ReadData failed = ") + QFile::decodeName(path) + QStringLiteral(": ") +
           SystemError(errno));
    if (::fstat(file.get(), &described) != 0 || described.st_dev != seen.st_dev || described.st_ino != seen.st_ino)
      FailChanged(path);
    return file;
  }

  [[noreturn]] static void FailChanged(const QByteArray& path) {
    Fail(QStringLiteral("reader.ReadData failed = ") + QFile::decodeName(path) +
         QStringLiteral(": the file changed while it was packed"));
  }

  static bool SameMoment(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  }

  // Streams the file's bytes, as many as `described` (its header) announced. A file replaced,
  // cut, grown or written meanwhile (its identity, size or times are no longer those described)
  // fails the pack rather than going into the archive torn.
  void CopyFile(const QByteArray& path, int file, const struct stat& described) {
    for (off_t done = 0; done < described.st_size;) {
      const ssize_t n =
          ::read(file, mBuffer.get(), size_t(std::min<off_t>(off_t(kBufferSize), described.st_size - done)));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0)
        Fail(QStringLiteral("reader.ReadData failed = ") + QFile::decodeName(path) + QStringLiteral(": ") +
             SystemError(errno));
      if (n == 0) FailChanged(path);
      WriteAll(mWriter, mBuffer.get(), size_t(n));
      done += n;
    }
    struct stat after {};
    struct stat now {};
    if (::fstat(file, &after) != 0 || after.st_size != described.st_size ||
        !SameMoment(after.st_mtim, described.st_mtim) || !SameMoment(after.st_ctim, described.st_ctim) ||
        ::lstat(path.constData(), &now) != 0 || now.st_dev != described.st_dev || now.st_ino != described.st_ino)
      FailChanged(path);
  }

  archive* mDisk;
  archive* mWriter;
  std::unique_ptr<char[]> mBuffer;
};

void Pack(const QString& sourceFolder, const QString& destinationPath) {
  const QString source =
      sourceFolder.size() > 1 ? StringExtensions::PathStripTrailingSlash(sourceFolder) : sourceFolder;
  const QFileInfo sourceInfo(source);
  if (!sourceInfo.isDir()) Fail(QStringLiteral("reader.Open failed = ") + source);

  // The temporary file is written beside the destination; inside the source it would pack itself.
  const QFileInfo destinationInfo(destinationPath);
  const QString sourceCanonical = sourceInfo.canonicalFilePath();
  const QString destinationCanonical =
      QFileInfo(destinationInfo.absolutePath()).canonicalFilePath() + QLatin1Char('/') + destinationInfo.fileName();
  if (destinationCanonical.startsWith(StringExtensions::PathForceTrailingSlash(sourceCanonical)))
    Fail(QStringLiteral("destination lies inside the source folder = ") + destinationPath);

  // The disk reader only describes entries (links as links, owner names looked up); no access
  // lists, extended attributes or file flags, which a GNU tar archive cannot hold.
  ReadArchive disk(archive_read_disk_new());
  if (!disk) throw std::bad_alloc();
  archive_read_disk_set_symlink_physical(disk.get());
  archive_read_disk_set_standard_lookup(disk.get());
  archive_read_disk_set_behavior(disk.get(), ARCHIVE_READDISK_NO_XATTR | ARCHIVE_READDISK_NO_ACL |
                                                 ARCHIVE_READDISK_NO_FFLAGS | ARCHIVE_READDISK_NO_SPARSE);

  QSaveFile output(destinationPath);
  if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    Fail(QStringLiteral("writer.CreateFile failed = ") + destinationPath + QStringLiteral(": ") + output.errorString());
  const QByteArray header = VestroProjectArchiver::HeaderLine() + '\0';
  if (output.write(header) != header.size())
    Fail(QStringLiteral("writer.CreateFile failed = ") + destinationPath + QStringLiteral(": ") + output.errorString());

  WriteArchive writer(archive_write_new());
  if (!writer) throw std::bad_alloc();
  Check(archive_write_set_format_gnutar(writer.get()), "writer.SetFormat", writer.get());
  // As the library writes a regular file: the end is not padded to a whole block, so larger
  // blocks (fewer writes) change nothing in the file.
  archive_write_set_bytes_per_block(writer.get(), 256 * 1024);
  archive_write_set_bytes_in_last_block(writer.get(), 1);
  Check(archive_write_open(writer.get(), &output, nullptr, WriteToSaveFile, nullptr), "writer.Open", writer.get());

  Packer(disk.get(), writer.get()).AddFolder(QFile::encodeName(source), ".");
  Check(archive_write_close(writer.get()), "writer.Close", writer.get());
  if (!output.commit())
    Fail(QStringLiteral("writer.Commit failed = ") + destinationPath + QStringLiteral(": ") + output.errorString());
}

// ---------------------------------------------------------------------------------------------
// Unpacking

// The archive part of the input file, read with its own offset so that nothing is shared.
struct Input {
  int fd = -1;
  off_t offset = 0;
  bool failed = false;  // a read of the file failed, which is no fault of its contents
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
};

la_ssize_t ReadInput(archive* a, void* context, const void** block) {
  auto* input = static_cast<Input*>(context);
  ssize_t n;
  do n = ::pread(input->fd, input->buffer.get(), kBufferSize, input->offset);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    input->failed = true;
    archive_set_error(a, errno, "%s", std::strerror(errno));
    return -1;
  }
  input->offset += n;
  *block = input->buffer.get();
  return n;
}

// Where the archive starts: after the first NUL from byte 8 on in a file starting "Vestro 2", else
// the file's start for such a file without NUL and for a bzip2 file; nothing for anything else.
std::optional<off_t> ArchiveStart(int fd) {
  char head[kPrefixLength] = {};
  const ssize_t got = ::pread(fd, head, sizeof head, 0);
  const QByteArray start(head, got > 0 ? got : 0);
  if (start == QByteArray(kPrefix)) {
    constexpr size_t kChunk = 64 * 1024;
    const std::unique_ptr<char[]> chunk = std::make_unique_for_overwrite<char[]>(kChunk);
    for (off_t offset = kPrefixLength;;) {
      const ssize_t n = ::pread(fd, chunk.get(), kChunk, offset);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return 0;
      if (const void* nul = std::memchr(chunk.get(), 0, size_t(n)))
        return offset + (static_cast<const char*>(nul) - chunk.get()) + 1;
      offset += n;
    }
  }
  if (start.startsWith("BZ")) return 0;
  return std::nullopt;
}

// The components of an entry name inside the destination; "" and "." components are dropped, so
// an empty list is the destination itself. The name is bounded before it is split: making,
// walking and removing its folders then costs no more than kMaxDepth steps.
std::vector<QByteArray> EntryComponents(const QByteArray& name, const QString& kind) {
  if (name.size() > ProjectBounds::kMaxNameBytes)
    Refuse(kind + QLatin1Char(' ') + Quoted(name.left(64) + "...") +
           QStringLiteral(" has a name longer than %1 bytes").arg(ProjectBounds::kMaxNameBytes));
  if (name.startsWith('/')) Fail(kind + QLatin1Char(' ') + Quoted(name) + QStringLiteral(" has an absolute path"));
  std::vector<QByteArray> components;
  for (const QByteArray& part : name.split('/')) {
    if (part.isEmpty() || part == ".") continue;
    if (part == "..")
      Fail(kind + QLatin1Char(' ') + Quoted(name) + QStringLiteral(" leads outside the destination folder"));
    if (qsizetype(components.size()) > ProjectBounds::kMaxDepth)
      Refuse(kind + QLatin1Char(' ') + Quoted(name.left(64) + "...") +
             QStringLiteral(" lies more than %1 folders deep").arg(ProjectBounds::kMaxDepth));
    components.push_back(part);
  }
  return components;
}

// A symbolic link at `depth` folders below the destination may lead up at most that far, and only
// at its start: "../../a/b". Folders are never replaced by links, so every ".." climbs a real
// folder, and a link made only of downward steps after that cannot reach out even through other
// such links; ".." after a name could climb out of where another link led.
bool LinkStaysInside(const QByteArray& target, size_t depth) {
  if (target.isEmpty() || target.startsWith('/')) return false;
  size_t ups = 0;
  bool descended = false;
  for (const QByteArray& part : target.split('/')) {
    if (part.isEmpty() || part == ".") continue;
    if (part == "..") {
      if (descended || ++ups > depth) return false;
    } else {
      descended = true;
    }
  }
  return true;
}

struct FolderTimes {
  std::vector<QByteArray> components;
  timespec times[2];
};

class Unpacker {
 public:
  // `rootPathBytes`: the length of the path of `root`, below which every entry must fit a path.
  Unpacker(int root, qsizetype rootPathBytes, const VestroProjectArchiver::UnpackBounds& bounds,
           const std::atomic<bool>* cancelled)
      : mRoot(root), mRootPathBytes(rootPathBytes), mBounds(bounds), mCancelled(cancelled) {}

  void Extract(archive* reader) {
    for (;;) {
      archive_entry* entry = nullptr;
      const int status = archive_read_next_header(reader, &entry);
      if (status == ARCHIVE_EOF) break;
      Check(status, "reader.NextHeader", reader);
      CheckProgress(reader);
      if (++mEntries > mBounds.entries)
        FailBound(QStringLiteral("the archive holds more than %1 entries").arg(mBounds.entries),
                  ArchiveFailure::Kind::TooManyEntries);
      ExtractEntry(reader, entry);
      // What a folder, link or special entry carries is read here rather than skipped by the
      // next header, which would decompress it all at once, unbounded.
      const void* buffer = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      while (NextBlock(reader, &buffer, &size, &offset)) {
      }
    }
    // Folder times last: making their contents changed them.
    for (const FolderTimes& folder : mFolderTimes) {
      FileDescriptor fd = OpenFolder(folder.components, folder.components.size(), false, QByteArray());
      if (::futimens(fd.get(), folder.times) != 0)
        Fail(QStringLiteral("setting the times of a folder failed: ") + SystemError(errno));
    }
  }

 private:
  // Opens the first `count` components as folders below the destination, never through a link;
  // missing ones are made when `create`.
  FileDescriptor OpenFolder(const std::vector<QByteArray>& components, size_t count, bool create,
                            const QByteArray& name) {
    FolderWalk walk = WalkFolders(mRoot, components, count, create);
    switch (walk.failure) {
      case FolderWalk::Failure::None:
        return std::move(walk.folder);
      case FolderWalk::Failure::Make:
        Fail(QStringLiteral("making a folder for ") + Quoted(name) + QStringLiteral(" failed: ") +
             SystemError(walk.error));
      case FolderWalk::Failure::Link:
        Fail(QStringLiteral("entry ") + Quoted(name) + QStringLiteral(" leads through a symbolic link"));
      case FolderWalk::Failure::Open:
        break;
    }
    Fail(QStringLiteral("entry ") + Quoted(name) + QStringLiteral(" needs a folder that cannot be opened: ") +
         SystemError(walk.error));
  }

  // Removes what a new entry replaces; a folder is never replaced.
  void RemoveExisting(int folder, const QByteArray& leaf, const QByteArray& name) {
    struct stat st {};
    if (::fstatat(folder, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISDIR(st.st_mode)) Fail(QStringLiteral("entry ") + Quoted(name) + QStringLiteral(" would replace a folder"));
    if (::unlinkat(folder, leaf.constData(), 0) != 0)
      Fail(QStringLiteral("replacing ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
  }

  static bool EntryTimes(archive_entry* entry, timespec times[2]) {
    const bool atime = archive_entry_atime_is_set(entry);
    const bool mtime = archive_entry_mtime_is_set(entry);
    times[0] = atime ? timespec{archive_entry_atime(entry), archive_entry_atime_nsec(entry)} : timespec{0, UTIME_OMIT};
    times[1] = mtime ? timespec{archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)} : timespec{0, UTIME_OMIT};
    return atime || mtime;
  }

  void ExtractEntry(archive* reader, archive_entry* entry) {
    const char* rawName = archive_entry_pathname(entry);
    if (!rawName) Fail(QStringLiteral("an entry has no name"));
    const QByteArray name(rawName);
    const std::vector<QByteArray> components = EntryComponents(name, QStringLiteral("entry"));
    // Also once the unpacked folder has taken the destination's place, which is shorter.
    if (mRootPathBytes + 1 + name.size() >= PATH_MAX)
      Refuse(QStringLiteral("entry ") + Quoted(name.left(64) + "...") +
             QStringLiteral(" would have a path longer than the %1 bytes the system allows").arg(PATH_MAX - 1));
    const char* hardlink = archive_entry_hardlink(entry);
    const mode_t type = archive_entry_filetype(entry);
    if (components.empty()) {
      if (type == AE_IFDIR && !hardlink) return;  // "./", the destination itself
      Fail(QStringLiteral("entry ") + Quoted(name) + QStringLiteral(" names the destination folder itself"));
    }
    const size_t depth = components.size() - 1;
    const QByteArray& leaf = components.back();
    FileDescriptor parent = OpenFolder(components, depth, true, name);

    if (hardlink) {
      const QByteArray targetName(hardlink);
      const std::vector<QByteArray> target = EntryComponents(targetName, QStringLiteral("hard link target"));
      if (target.empty()) Fail(QStringLiteral("hard link ") + Quoted(name) + QStringLiteral(" has no target"));
      FileDescriptor targetParent = OpenFolder(target, target.size() - 1, false, targetName);
      struct stat st {};
      if (::fstatat(targetParent.get(), target.back().constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(st.st_mode))
        Fail(QStringLiteral("hard link ") + Quoted(name) +
             QStringLiteral(" does not lead to a file unpacked before it"));
      RemoveExisting(parent.get(), leaf, name);
      if (::linkat(targetParent.get(), target.back().constData(), parent.get(), leaf.constData(), 0) != 0)
        Fail(QStringLiteral("hard link ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
      return;
    }

    const mode_t permissions = archive_entry_perm(entry) & 0777;
    timespec times[2];
    const bool hasTimes = EntryTimes(entry, times);
    switch (type) {
      case AE_IFREG:
        ExtractFile(reader, entry, parent.get(), leaf, name, permissions | 0600, hasTimes ? times : nullptr);
        return;
      case AE_IFDIR: {
        if (::mkdirat(parent.get(), leaf.constData(), permissions | 0700) != 0) {
          struct stat st {};
          if (errno != EEXIST || ::fstatat(parent.get(), leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
              !S_ISDIR(st.st_mode)) {
            RemoveExisting(parent.get(), leaf, name);
            if (::mkdirat(parent.get(), leaf.constData(), permissions | 0700) != 0)
              Fail(QStringLiteral("making folder ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
          }
        }
        if (hasTimes) mFolderTimes.push_back({components, {times[0], times[1]}});
        return;
      }
      case AE_IFLNK: {
        const char* rawTarget = archive_entry_symlink(entry);
        const QByteArray target(rawTarget ? rawTarget : "");
        if (target.size() > ProjectBounds::kMaxNameBytes)
          Refuse(QStringLiteral("symbolic link ") + Quoted(name) +
                 QStringLiteral(" leads to a name longer than %1 bytes").arg(ProjectBounds::kMaxNameBytes));
        if (!LinkStaysInside(target, depth))
          Fail(QStringLiteral("symbolic link ") + Quoted(name) +
               QStringLiteral(" leads outside the destination folder (to ") + Quoted(target) + QLatin1Char(')'));
        RemoveExisting(parent.get(), leaf, name);
        if (::symlinkat(target.constData(), parent.get(), leaf.constData()) != 0)
          Fail(QStringLiteral("making symbolic link ") + Quoted(name) + QStringLiteral(" failed: ") +
               SystemError(errno));
        return;
      }
      default:
        Fail(QStringLiteral("entry ") + Quoted(name) +
             QStringLiteral(" is a device, FIFO or socket, which a project cannot hold"));
    }
  }

  // Stops a cancelled unpack and one decompressing beyond its bounds, whatever it wrote.
  void CheckProgress(archive* reader) const {
    if (mCancelled && mCancelled->load(std::memory_order_relaxed))
      FailBound(QStringLiteral("the unpack was cancelled"), ArchiveFailure::Kind::Cancelled);
    if (archive_filter_bytes(reader, 0) > mBounds.decompressedBytes())
      Refuse(QStringLiteral("the archive unpacks to more than %1 MB")
                 .arg((mBounds.decompressedBytes() + (1 << 20) - 1) >> 20));
  }

  // The entry's next block of data; false at its end.
  bool NextBlock(archive* reader, const void** buffer, size_t* size, la_int64_t* offset) const {
    const int status = archive_read_data_block(reader, buffer, size, offset);
    if (status == ARCHIVE_EOF) return false;
    Check(status, "reader.ReadData", reader);
    CheckProgress(reader);
    return true;
  }

  // Before anything of the entry's `entryBytes` is written.
  void CheckSize(qint64 entryBytes, const QByteArray& name) {
    if (entryBytes > mBounds.entryBytes)
      FailBound(QStringLiteral("entry ") + Quoted(name) +
                    QStringLiteral(" is larger than the limit of %1 bytes").arg(mBounds.entryBytes),
                ArchiveFailure::Kind::EntryTooLarge, name);
    if (mTotalBytes + entryBytes > mBounds.totalBytes)
      FailBound(QStringLiteral("the archive unpacks to more than the limit of %1 bytes").arg(mBounds.totalBytes),
                ArchiveFailure::Kind::TotalTooLarge);
  }

  void ExtractFile(archive* reader, archive_entry* entry, int parent, const QByteArray& leaf, const QByteArray& name,
                   mode_t mode, const timespec* times) {
    const qint64 declared = archive_entry_size_is_set(entry) ? qint64(archive_entry_size(entry)) : 0;
    CheckSize(declared, name);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    FileDescriptor file(::openat(parent, leaf.constData(), flags, mode));
    if (!file.valid() && errno == EEXIST) {
      RemoveExisting(parent, leaf, name);
      file = FileDescriptor(::openat(parent, leaf.constData(), flags, mode));
    }
    if (!file.valid())
      Fail(QStringLiteral("creating ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));

    qint64 end = 0;
    const void* buffer = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    while (NextBlock(reader, &buffer, &size, &offset)) {
      end = std::max(end, qint64(offset) + qint64(size));
      CheckSize(std::max(end, declared), name);
      for (size_t done = 0; done < size;) {
        const ssize_t n =
            ::pwrite(file.get(), static_cast<const char*>(buffer) + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
          Fail(QStringLiteral("writing ") + Quoted(name) + QStringLiteral(" failed: ") +
               SystemError(n < 0 ? errno : ENOSPC));
        done += size_t(n);
      }
    }
    // A sparse file may end in a hole.
    if (declared > end && ::ftruncate(file.get(), off_t(declared)) != 0)
      Fail(QStringLiteral("writing ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
    mTotalBytes += std::max(end, declared);
    if (times && ::futimens(file.get(), times) != 0)
      Fail(QStringLiteral("setting the times of ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
    if (file.Close() != 0)
      Fail(QStringLiteral("writing ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
  }

  int mRoot;
  qsizetype mRootPathBytes;
  const VestroProjectArchiver::UnpackBounds& mBounds;
  const std::atomic<bool>* mCancelled;
  std::vector<FolderTimes> mFolderTimes;
  qint64 mTotalBytes = 0;
  qint64 mEntries = 0;
};

// Shown on the interface thread: an unpack on a worker posts it there, ahead of the worker's own
// outcome, so it still comes before whatever its caller says of the failure.
void ShowUnrecognisedFormat() {
  // Asked about the application: the message belongs to no window, and nothing follows it here.
  const auto show = [] {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("The format of this Vestro file is not recognized.  It cannot be opened.");
    DialogPresenter::AskAbout(QCoreApplication::instance(), dialog);
  };
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread())
    show();
  else
    QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
}

// Extracts into the private folder `root` (at `staging`, beside the destination) and puts it in
// the destination's place once complete.
void Unpack(const QString& filePath, const QString& destination, int root, const QByteArray& staging,
            const VestroProjectArchiver::UnpackBounds& bounds, const std::atomic<bool>* cancelled) {
  FileDescriptor input(::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat inputStat {};
  if (!input.valid() || ::fstat(input.get(), &inputStat) != 0)
    Fail(QStringLiteral("reader.OpenData failed = ") + filePath + QStringLiteral(": ") + SystemError(errno));
  if (!S_ISREG(inputStat.st_mode)) Fail(QStringLiteral("not a regular file = ") + filePath);

  const std::optional<off_t> start = ArchiveStart(input.get());
  if (!start) {
    ShowUnrecognisedFormat();
    Fail(QStringLiteral("File format not understood = ") + filePath);
  }

  ReadArchive reader(archive_read_new());
  if (!reader) throw std::bad_alloc();
  // Only what project files and plugin packages are made in: tar, plain or bzip2-compressed. Other
  // formats and filters are code no file of ours needs, and some filters run programs from PATH;
  // a bzip2 reader that would be one is refused too.
  Check(archive_read_support_format_tar(reader.get()), "reader.SupportFormat", reader.get());
  Check(archive_read_support_filter_bzip2(reader.get()), "reader.SupportFilter", reader.get());
  Input source;
  source.fd = input.get();
  source.offset = *start;
  if (archive_read_open(reader.get(), &source, nullptr, ReadInput, nullptr) != ARCHIVE_OK) {
    // Opening reads the start and finds the compression and format; what else can fail is reading.
    if (!source.failed)
      Refuse(Quoted(QFile::encodeName(QFileInfo(filePath).fileName())) +
             QStringLiteral(" is not a tar archive, plain or compressed with bzip2"));
    Fail(QStringLiteral("reader.OpenData failed = ") + filePath + QStringLiteral(": ") +
         QString::fromLocal8Bit(archive_error_string(reader.get()) ? archive_error_string(reader.get()) : ""));
  }

  Unpacker(root, staging.size(), bounds, cancelled).Extract(reader.get());
  Check(archive_read_close(reader.get()), "reader.Close", reader.get());

  struct stat destinationStat {};
  if (::lstat(QFile::encodeName(destination).constData(), &destinationStat) != 0 ||
      ::fchmod(root, destinationStat.st_mode & 07777) != 0)
    Fail(QStringLiteral("reading the destination folder failed: ") + SystemError(errno));
  // Renaming over an empty folder replaces it in one step.
  if (::rename(staging.constData(), QFile::encodeName(destination).constData()) != 0)
    Fail(QStringLiteral("moving the unpacked files into ") + destination + QStringLiteral(" failed: ") +
         SystemError(errno));
}
}  // namespace

QByteArray VestroProjectArchiver::HeaderLine() {
  return (QStringLiteral("Vestro 2 Data File v1.1, Created by Vestro Studio v") +
          QCoreApplication::applicationVersion() + QStringLiteral(" on ") +
          StringConversions::MediumDateTime(QLocale(), QDateTime::currentDateTime()))
      .toUtf8();
}

bool VestroProjectArchiver::PackProject(const QString& sourceFolder, const QString& destinationPath) {
  try {
    Pack(sourceFolder, destinationPath);
    return true;
  } catch (const RuntimeException& e) {
    DebugExtensions::Log(QStringLiteral("PackProject: ") + e.Message());
  } catch (const std::exception& e) {
    DebugExtensions::Log(QStringLiteral("PackProject: ") + QString::fromLocal8Bit(e.what()));
  }
  return false;
}

bool VestroProjectArchiver::UnpackProject(const QString& filePath, const QFileInfo& destinationFolder,
                                          const UnpackBounds& bounds, UnpackFailure* failure,
                                          const std::atomic<bool>* cancelled) {
  const auto failed = [failure](const QString& reason, UnpackFailure::Kind kind = UnpackFailure::Kind::Other,
                                const QByteArray& entry = QByteArray()) {
    DebugExtensions::Log(QStringLiteral("UnpackProject: ") + reason);
    if (failure) *failure = UnpackFailure{kind, entry, reason};
  };
  if (destinationFolder.filePath().isEmpty()) {
    failed(QStringLiteral("no destination folder"));
    return false;
  }
  // Without a final "/": the private folder goes beside the destination, not into it.
  const QFileInfo folder(QDir::cleanPath(destinationFolder.absoluteFilePath()));
  const QString destination = folder.filePath();
  QDir destinationDir(destination);
  if (!folder.isDir() || folder.isSymLink() ||
      !destinationDir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    // Not a folder made empty for this unpack: someone else's files stay untouched.
    failed(QStringLiteral("destination folder is missing or not empty = ") + destination);
    return false;
  }
  QByteArray staging = QFile::encodeName(folder.absolutePath() + QStringLiteral("/.") + folder.fileName() +
                                         QStringLiteral(".unpacking-XXXXXX"));
  FileDescriptor root;
  if (::mkdtemp(staging.data()))
    root = FileDescriptor(::open(staging.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  try {
    if (!root.valid())
      Fail(QStringLiteral("making a folder beside ") + destination + QStringLiteral(" failed: ") + SystemError(errno));
    Unpack(filePath, destination, root.get(), staging, bounds, cancelled);
    return true;
  } catch (const ArchiveFailure& e) {
    failed(e.Message(), e.kind, e.entry);
  } catch (const RuntimeException& e) {
    failed(e.Message());
  } catch (const std::exception& e) {
    failed(QString::fromLocal8Bit(e.what()));
  }
  if (root.valid()) {
    RemoveBelow(root.get(), QByteArray());
    ::rmdir(staging.constData());
  }
  destinationDir.rmdir(destination);  // empty: it was checked above and nothing went into it
  return false;
}
