#include "VestroProjectArchiver.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DebugExtensions.h"
#include "FolderHandle.h"
#include "ProjectBounds.h"
#include "RuntimeException.h"
#include "StringHelpers.h"
#include "TimeTexts.h"

namespace {
constexpr char kPrefix[] = "Vestro 2";
constexpr qsizetype kPrefixLength = 8;
constexpr size_t kBufferSize = size_t(1) << 20;
// The block a disk that does not say its own is taken to have.
constexpr qint64 kRoomBlockBytes = 4096;
// What the tar reader is handed at once: well below what one entry's headers may take, so that
// a block read ahead never counts a legitimate header past its bound.
constexpr size_t kStreamBlockBytes = 64 * 1024;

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
// A refusal of what the archive or folder holds, in words for the person who chose it.
[[noreturn]] void Refuse(const QString& text) { throw ArchiveFailure(text, ArchiveFailure::Kind::Refused); }
[[noreturn]] void FailBound(const QString& text, ArchiveFailure::Kind kind, const QByteArray& entry = QByteArray()) {
  throw ArchiveFailure(text, kind, entry);
}

// `what` + " failed: " and the system's reason; a disk that filled meanwhile is told as no room.
[[noreturn]] void FailMaking(const QString& what, int error);

// A name from the archive or the disk as a message quotes it, on one line: whole while it is no
// longer than a project's names may be, since its start alone may not tell which entry it is
// (every path of a show begins alike); a longer one, refused for its length, shortened in its
// middle, its last component kept.
QString Quoted(const QByteArray& name) {
  const QString text = QString::fromUtf8(name);
  return u'"' +
         (name.size() <= ProjectBounds::kMaxNameBytes ? StringExtensions::ShownText(text, std::numeric_limits<qsizetype>::max())
                                                      : StringExtensions::ShownPath(text)) +
         u'"';
}

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void FailMaking(const QString& what, int error) {
  throw ArchiveFailure(what + QStringLiteral(" failed: ") + SystemError(error),
                       error == ENOSPC || error == EDQUOT ? ArchiveFailure::Kind::NoRoom : ArchiveFailure::Kind::Other);
}

QString Megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

// A reason ("entry "a" lies …") as a sentence of its own.
QString Sentence(const QString& reason) {
  if (reason.isEmpty()) return reason;
  return reason.at(0).toUpper() + reason.mid(1) + (reason.endsWith(u'.') ? QString() : QStringLiteral("."));
}

// What a tally says of a show past one of the bounds on all its entries together.
QString TooManyEntriesReason() {
  return QStringLiteral("the show holds more than the %1 files and folders a project file may hold")
      .arg(ProjectBounds::kMaxEntries);
}
QString LongNamesReason() {
  return QStringLiteral(
             "the show's files and folders have longer names together than a project file may hold: their "
             "headers would take more than %1 MB")
      .arg(Megabytes(ProjectBounds::kMaxHeaderTotalBytes));
}
QString TooLargeReason() {
  return QStringLiteral("the show's files are larger than the %1 MB a project file may hold")
      .arg(Megabytes(ProjectBounds::kMaxTotalBytes));
}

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

// A symbolic link at `depth` folders below the destination may lead up at most that far, and only
// at its start: "../../a/b". Folders are never replaced by links, so every ".." climbs a real
// folder, and a link made only of downward steps after that cannot reach out even through other
// such links; ".." after a name could climb out of where another link led.
bool LinkStaysInside(const QByteArray& target, size_t depth) {
  if (target.isEmpty() || target.startsWith('/')) return false;
  size_t ups = 0;
  bool descended = false;
  // Looked at in place: a target of hundreds of names costs no list of them.
  const char* const bytes = target.constData();
  const qsizetype size = target.size();
  for (qsizetype at = 0; at < size;) {
    const void* slash = std::memchr(bytes + at, '/', size_t(size - at));
    const qsizetype next = slash ? static_cast<const char*>(slash) - bytes : size;
    const qsizetype length = next - at;
    const bool dots = (length == 1 && bytes[at] == '.') || (length == 2 && bytes[at] == '.' && bytes[at + 1] == '.');
    at = next + 1;
    if (length == 0 || (dots && length == 1)) continue;
    if (dots) {
      if (descended || ++ups > depth) return false;
    } else {
      descended = true;
    }
  }
  return true;
}

// Why a project cannot hold a symbolic link at `depth` folders leading to `target`; empty when it
// can. Packing and unpacking ask the same.
QString RefusedLink(const QByteArray& target, size_t depth) {
  if (target.size() > ProjectBounds::kMaxNameBytes)
    return QStringLiteral("leads to a name longer than %1 bytes").arg(ProjectBounds::kMaxNameBytes);
  if (!LinkStaysInside(target, depth))
    return QStringLiteral("leads out of the project (to ") + Quoted(target) + QLatin1Char(')');
  return QString();
}

QString SpecialFileReason() { return QStringLiteral("is a device, FIFO or socket, which a project cannot hold"); }

// What a pack writes for an entry's headers in GNU tar form: its header and, before it, each name
// longer than the header's 100 bytes (its path, a folder's with its "/", a link's target) as an
// entry of its own, the name and its NUL in whole blocks. What the tar reader of an unpack
// consumes for them.
qint64 GnuTarHeaderBytes(qsizetype nameBytes, qsizetype linkBytes) {
  const auto longName = [](qsizetype bytes) -> qint64 { return bytes <= 100 ? 0 : 512 + (bytes + 1 + 511) / 512 * 512; };
  return 512 + longName(nameBytes) + longName(linkBytes);
}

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

// A tally's refusal raised where the pack meets it; nothing when there is none.
void RaiseRefusal(const std::optional<VestroProjectArchiver::ProjectTally::Refusal>& refusal) {
  if (refusal) throw ArchiveFailure(refusal->sentence, refusal->kind);
}

// Writes the entries below one folder, each folder's own entry followed at once by its contents,
// so that every tar restores folder times (GNU tar sets a folder's times when its entries end).
// Without a writer it only surveys them: each is described from what the file system says of it
// and held to the tally, and nothing is opened. Entries named in `leftOut` (their paths) are
// passed over with what they hold. With `progress`, its cancel is looked at before each entry and
// block, and the bytes of files written are counted into it; without, `cancelled` (when given) is.
class Packer {
 public:
  Packer(archive* disk, archive* writer, VestroProjectArchiver::ProjectTally& tally,
         const QSet<QByteArray>& leftOut = {}, VestroProjectArchiver::PackProgress* progress = nullptr,
         const std::atomic<bool>* cancelled = nullptr)
      : mDisk(disk),
        mWriter(writer),
        mBuffer(writer ? std::make_unique_for_overwrite<char[]>(kBufferSize) : nullptr),
        mTally(tally),
        mLeftOut(leftOut),
        mProgress(progress),
        mCancelled(progress ? &progress->cancelled : cancelled) {}

  // `path` is the folder on disk, `name` its entry name ("." for the source folder), `depth` the
  // folders above its entries. Answers how many entries it added.
  qint64 AddFolder(const QByteArray& path, const QByteArray& name, size_t depth) {
    const FileDescriptor folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
      Fail(QStringLiteral("reader.Open failed = ") + QFile::decodeName(path) + QStringLiteral(": ") +
           SystemError(errno));
    std::vector<QByteArray> children;
    if (!ReadFolderNames(folder.get(), children))
      Fail(QStringLiteral("reader.NextHeader failed = ") + QFile::decodeName(path) + QStringLiteral(": ") +
           SystemError(errno));
    qint64 added = 0;
    for (const QByteArray& leaf : children)
      added += AddEntry(path + '/' + leaf, name + '/' + leaf, depth, leaf.startsWith('.'));
    return added;
  }

  // The entry at `path`, named `name` ("./" and its path) at `depth` folders below the show, and
  // what it holds.
  qint64 AddEntryAt(const QByteArray& path, const QByteArray& name, size_t depth) {
    return AddEntry(path, name, depth, name.mid(name.lastIndexOf('/') + 1).startsWith('.'));
  }

 private:
  qint64 AddEntry(const QByteArray& path, const QByteArray& name, size_t depth, bool hidden) {
    CheckCancelled();
    if (!mLeftOut.isEmpty() && mLeftOut.contains(name.mid(2))) return 0;
    if (hidden) {
      // A hidden entry is left out, what a hidden folder holds is not. A hidden file is not even
      // looked at: it may be a temporary one that comes and goes while the folder is packed.
      struct stat seen {};
      if (::lstat(path.constData(), &seen) != 0 || !S_ISDIR(seen.st_mode)) return 0;
      const qint64 inside = AddFolder(path, name, depth + 1);
      if (inside == 0) return 0;
      RaiseRefusal(mTally.AdmitEntry());  // the unpack makes the folder for what it holds
      return inside + 1;
    }
    if (!mWriter) return SurveyEntry(path, name, depth);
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
    const char* target = archive_entry_symlink(entry.get());
    const mode_t type = archive_entry_filetype(entry.get());
    RaiseRefusal(mTally.Admit(name, type, archive_entry_size(entry.get()), QByteArray(target ? target : ""), depth));
    Check(archive_write_header(mWriter, entry.get()), "writer.WriteHeader", mWriter);
    if (file.valid()) CopyFile(path, file.get(), described);
    Check(archive_write_finish_entry(mWriter), "writer.FinishEntry", mWriter);
    return 1 + (type == AE_IFDIR ? AddFolder(path, name, depth + 1) : 0);
  }

  qint64 SurveyEntry(const QByteArray& path, const QByteArray& name, size_t depth) {
    struct stat seen {};
    if (::lstat(path.constData(), &seen) != 0)
      Fail(QStringLiteral("reader.NextHeader failed = ") + QFile::decodeName(path) + QStringLiteral(": ") +
           SystemError(errno));
    QByteArray target;
    if (S_ISLNK(seen.st_mode)) {
      // One byte more than a project's link may hold tells that it holds more.
      target.resize(ProjectBounds::kMaxNameBytes + 1);
      const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
      if (length < 0)
        Fail(QStringLiteral("reader.NextHeader failed = ") + QFile::decodeName(path) + QStringLiteral(": ") +
             SystemError(errno));
      target.truncate(length);
    }
    RaiseRefusal(mTally.Admit(name, seen.st_mode & S_IFMT, qint64(seen.st_size), target, depth));
    return 1 + (S_ISDIR(seen.st_mode) ? AddFolder(path, name, depth + 1) : 0);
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
      if (mProgress) mProgress->done += n;
      CheckCancelled();
    }
    struct stat after {};
    struct stat now {};
    if (::fstat(file, &after) != 0 || after.st_size != described.st_size ||
        !SameMoment(after.st_mtim, described.st_mtim) || !SameMoment(after.st_ctim, described.st_ctim) ||
        ::lstat(path.constData(), &now) != 0 || now.st_dev != described.st_dev || now.st_ino != described.st_ino)
      FailChanged(path);
  }

  void CheckCancelled() const {
    if (mCancelled && mCancelled->load(std::memory_order_relaxed))
      throw ArchiveFailure(QStringLiteral("the pack was cancelled"), ArchiveFailure::Kind::Cancelled);
  }

  archive* mDisk;
  archive* mWriter;
  std::unique_ptr<char[]> mBuffer;
  VestroProjectArchiver::ProjectTally& mTally;
  const QSet<QByteArray>& mLeftOut;
  VestroProjectArchiver::PackProgress* mProgress;
  const std::atomic<bool>* mCancelled;
};

void Pack(const QString& sourceFolder, const QString& destinationPath, VestroProjectArchiver::PackProgress& progress) {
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

  // What no project file could hold is refused before anything is written; the pack itself holds
  // every entry to the same bounds again, as it finds the folder then.
  VestroProjectArchiver::ProjectTally survey;
  Packer(nullptr, nullptr, survey, {}, &progress).AddFolder(QFile::encodeName(source), ".", 0);
  progress.total = survey.bytes();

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

  VestroProjectArchiver::ProjectTally tally;
  Packer(disk.get(), writer.get(), tally, {}, &progress).AddFolder(QFile::encodeName(source), ".", 0);
  Check(archive_write_close(writer.get()), "writer.Close", writer.get());
  // A stop heard until now leaves the destination as it was; from here on the file replaces it.
  if (!progress.BeginReplacing())
    throw ArchiveFailure(QStringLiteral("the pack was cancelled"), ArchiveFailure::Kind::Cancelled);
  if (!output.commit())
    Fail(QStringLiteral("writer.Commit failed = ") + destinationPath + QStringLiteral(": ") + output.errorString());
}

// ---------------------------------------------------------------------------------------------
// Unpacking

// The file, read block by block with its own offset so that nothing is shared: first its header
// line, up to and including the NUL, then the archive after it (the archive's first bytes are
// those the header line's block held beyond the NUL), which a plain archive's survey reads from
// its start once more. Every read is counted, and none is made once the cancel flag is raised.
class InputFile {
 public:
  InputFile(int fd, const std::atomic<bool>* cancelled, VestroProjectArchiver::UnpackWork& work)
      : mFd(fd),
        mCancelled(cancelled),
        mWork(work),
        mBuffer(std::make_unique_for_overwrite<char[]>(kStreamBlockBytes)),
        mAfterRead(VestroProjectArchiver::AfterReadBlockForTests()) {}

  // Reads up to where the archive starts: after the first NUL from byte 8 on in a file starting
  // "Vestro 2", else the file's start for such a file without NUL and for a bzip2 file. False for
  // anything else. The NUL is looked for a block at a time, however long the line.
  bool FindArchiveStart() {
    la_ssize_t n = Fill();
    if (n < 0) throw Failure();
    if (n >= kPrefixLength && std::memcmp(mBuffer.get(), kPrefix, kPrefixLength) == 0) {
      for (la_ssize_t from = kPrefixLength; n > 0; from = 0, n = Fill()) {
        if (const void* nul = std::memchr(mBuffer.get() + from, 0, size_t(n - from))) {
          const la_ssize_t after = static_cast<const char*>(nul) - mBuffer.get() + 1;
          Hold(after, n - after);
          mArchiveStart = mOffset - off_t(n - after);
          return true;
        }
      }
      if (n < 0) throw Failure();
      mOffset = 0;  // no NUL: the archive is the whole file
      return true;
    }
    if (n >= 2 && std::memcmp(mBuffer.get(), "BZ", 2) == 0) {
      Hold(0, n);
      return true;
    }
    return false;
  }

  // Goes back to where the archive starts, for a second reading of it.
  void Rewind() {
    Hold(0, 0);
    mOffset = mArchiveStart;
  }

  // The next block: its size, 0 at the file's end, -1 when reading failed (Failure() says why).
  la_ssize_t Next(const void** block) {
    if (mHeldSize == 0 && Fill() < 0) return -1;
    *block = mBuffer.get() + mHeldAt;
    return std::exchange(mHeldSize, 0);
  }

  // Goes on `count` bytes without reading them; past the file's end the next read finds its end.
  void Skip(qint64 count) {
    const qint64 held = std::min<qint64>(count, mHeldSize);
    mHeldAt += held;
    mHeldSize -= held;
    mOffset += off_t(count - held);
  }

  // The same as a read callback of the archive library.
  static la_ssize_t Read(archive* a, void* context, const void** block) {
    auto* input = static_cast<InputFile*>(context);
    const la_ssize_t n = input->Next(block);
    if (n < 0) archive_set_error(a, input->mError, "%s", std::strerror(input->mError));
    return n;
  }

  // Whether the next bytes are `start`, read from the block held where it holds them.
  bool NextStartsWith(QByteArrayView start) {
    if (mHeldSize < start.size()) {
      const qint64 held = mHeldSize;
      std::memmove(mBuffer.get(), mBuffer.get() + mHeldAt, size_t(held));
      const ssize_t n = Read(mBuffer.get() + held, size_t(start.size() - held));
      Hold(0, held + std::max<ssize_t>(n, 0));
    }
    return QByteArrayView(mBuffer.get() + mHeldAt, mHeldSize).startsWith(start);
  }

  // Why reading stopped: the file could not be read, or the cancel flag was raised.
  ArchiveFailure Failure() const {
    if (mError == ECANCELED)
      return ArchiveFailure(QStringLiteral("the unpack was cancelled"), ArchiveFailure::Kind::Cancelled);
    return ArchiveFailure(QStringLiteral("reading the file failed: ") + SystemError(mError));
  }
  // Whether reading failed, or was cancelled.
  bool failed() const { return mError != 0; }

 private:
  // The next block read into the buffer and held: its size, 0 at the file's end, -1 when reading
  // failed or was cancelled.
  la_ssize_t Fill() {
    const ssize_t n = Read(mBuffer.get(), kStreamBlockBytes);
    Hold(0, std::max<ssize_t>(n, 0));
    return n;
  }

  ssize_t Read(char* into, size_t count) {
    if (mCancelled && mCancelled->load(std::memory_order_relaxed)) {
      mError = ECANCELED;
      return -1;
    }
    ssize_t n;
    do n = ::pread(mFd, into, count, mOffset);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      mError = errno;
      return -1;
    }
    mOffset += n;
    mWork.readBytes += n;
    if (mAfterRead) mAfterRead(mWork.readBytes);
    return n;
  }

  void Hold(qint64 at, qint64 size) {
    mHeldAt = at;
    mHeldSize = size;
  }

  int mFd;
  const std::atomic<bool>* mCancelled;
  VestroProjectArchiver::UnpackWork& mWork;
  off_t mOffset = 0;
  off_t mArchiveStart = 0;
  std::unique_ptr<char[]> mBuffer;
  qint64 mHeldAt = 0;    // the buffer's bytes not yet handed on: from here
  qint64 mHeldSize = 0;  // this many
  int mError = 0;
  const std::function<void(qint64)> mAfterRead;
};

// What of a compressed archive is kept as it is decompressed, so that the survey can count and
// check its entries before any is made without a second decompression: one past the entries bound
// of entries of one header block each (the least an entry takes) is 51 MB. Past it, the entries
// are checked as they are made, and what was made before a refusal is removed.
constexpr qint64 kLookAheadBytes = qint64(64) << 20;

// The tar archive of a bzip2 file, decompressed once by a reader of its own for both readings of
// it: what the survey takes in is kept, up to kLookAheadBytes, in a temporary file of no name
// (gone with its descriptor, however the program ends), and handed again to the unpack, which then
// goes on where the decompressor stopped. A temporary folder that cannot take it ends the survey
// where it stands.
class Decompressed {
  using Kind = ArchiveFailure::Kind;

 public:
  // `input` is read on from where the archive starts.
  Decompressed(InputFile& input, VestroProjectArchiver::UnpackWork& work) : mInput(input), mWork(work) {}

  // Starts the decompressor; false when the archive is compressed in any other way than once with
  // bzip2. Only bzip2 is known: other filters are code no file of ours needs, and some run
  // programs from PATH; a bzip2 reader that would be one is refused too.
  bool Open() {
    mDecompressor.reset(archive_read_new());
    if (!mDecompressor) throw std::bad_alloc();
    archive* decompressor = mDecompressor.get();
    Check(archive_read_support_filter_bzip2(decompressor), "reader.SupportFilter", decompressor);
    Check(archive_read_support_format_raw(decompressor), "reader.SupportFormat", decompressor);
    archive_entry* whole = nullptr;
    if (archive_read_open(decompressor, &mInput, nullptr, InputFile::Read, nullptr) != ARCHIVE_OK ||
        archive_read_next_header(decompressor, &whole) != ARCHIVE_OK)
      throw Failure();
    // The library stacks one decompressor on another for as long as each one's output looks
    // compressed; bzip2 over the file is two filters.
    if (archive_filter_code(decompressor, 0) != ARCHIVE_FILTER_BZIP2)
      Refuse(QStringLiteral("the archive is damaged: its compressed data is corrupt"));
    return archive_filter_count(decompressor) == 2;
  }

  // The next block, kept when `keep` (the survey's): its size, 0 at the end, -1 when decompressing
  // failed (Failure() says why). Without `keep` (the unpack's), what was kept comes first.
  la_ssize_t Next(const void** block, bool keep) {
    if (!keep && mReplayed < mKeptBytes) return Replay(block);
    if (!keep && !mUnkept.isEmpty()) {
      mReplayBuffer = std::exchange(mUnkept, QByteArray());
      *block = mReplayBuffer.constData();
      return la_ssize_t(mReplayBuffer.size());
    }
    if (!keep && mSpill.valid()) mSpill = FileDescriptor();  // all handed again: its room goes
    size_t size = 0;
    la_int64_t offset = 0;
    const int status = archive_read_data_block(mDecompressor.get(), block, &size, &offset);
    if (status == ARCHIVE_EOF) return 0;
    if (status != ARCHIVE_OK) return -1;
    mWork.decompressedBytes += qint64(size);
    if (keep) Keep(*block, size);
    return la_ssize_t(size);
  }

  // Whether no more is kept: the survey stops there.
  bool full() const { return mStopped || mKeptBytes > kLookAheadBytes; }

  // Why the decompressor failed: the file could not be read (or reading it was cancelled), or
  // what it holds is no whole bzip2 data. The library's words tell a stream cut short from
  // damaged data.
  ArchiveFailure Failure() const {
    if (mReplayError)
      return ArchiveFailure(QStringLiteral("reading the decompressed archive back failed: ") +
                            SystemError(mReplayError));
    if (mInput.failed()) return mInput.Failure();
    const char* text = archive_error_string(mDecompressor.get());
    if (text && std::strstr(text, "truncated"))
      return ArchiveFailure(QStringLiteral("the archive is damaged: the compressed data ends early"), Kind::Refused);
    return ArchiveFailure(QStringLiteral("the archive is damaged: its compressed data is corrupt"), Kind::Refused);
  }

 private:
  // Keeps the block the survey is handed; one the temporary file does not take is kept as it is,
  // and the survey stops after it.
  void Keep(const void* block, size_t size) {
    if (!mSpill.valid() && !mStopped) mSpill = OpenSpill();
    const char* bytes = static_cast<const char*>(block);
    size_t done = 0;
    while (mSpill.valid() && done < size) {
      const ssize_t n = ::pwrite(mSpill.get(), bytes + done, size - done, off_t(mKeptBytes + qint64(done)));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += size_t(n);
    }
    mKeptBytes += qint64(done);
    if (done < size) {
      mUnkept = QByteArray(bytes + done, qsizetype(size - done));
      mStopped = true;
    }
  }

  // The next block of what was kept.
  la_ssize_t Replay(const void** block) {
    if (mReplayBuffer.size() != qsizetype(kStreamBlockBytes)) mReplayBuffer.resize(qsizetype(kStreamBlockBytes));
    const size_t wanted = size_t(std::min<qint64>(qint64(kStreamBlockBytes), mKeptBytes - mReplayed));
    ssize_t n;
    do n = ::pread(mSpill.get(), mReplayBuffer.data(), wanted, off_t(mReplayed));
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
      mReplayError = n < 0 ? errno : EIO;
      return -1;
    }
    mReplayed += n;
    mWork.replayedBytes += n;
    *block = mReplayBuffer.constData();
    return la_ssize_t(n);
  }

  // A file of no name in the temporary folder, the user's alone; none where it cannot be made.
  static FileDescriptor OpenSpill() {
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    FileDescriptor file(::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (file.valid()) return file;
    // A file system without files of no name: one named, and its name gone at once.
    QByteArray name = folder + "/vestro-unpack-XXXXXX";
    file = FileDescriptor(::mkostemp(name.data(), O_CLOEXEC));
    if (file.valid()) ::unlink(name.constData());
    return file;
  }

  InputFile& mInput;
  VestroProjectArchiver::UnpackWork& mWork;
  ReadArchive mDecompressor;
  FileDescriptor mSpill;
  qint64 mKeptBytes = 0;  // in the temporary file
  QByteArray mUnkept;     // the end of the last block kept, which the file did not take
  bool mStopped = false;  // the temporary file took no more
  qint64 mReplayed = 0;
  QByteArray mReplayBuffer;
  int mReplayError = 0;
};

// Where a survey of a compressed archive stops: at the end of what is kept of it.
struct LookAheadFull {};

// The tar archive as the tar reader takes it in: read from the file, or decompressed from its
// bzip2 form. Every byte is counted where it is handed over, against what the archive may
// decompress to and, while the tar reader takes in one entry's headers, against what those may
// take (ProjectBounds::kMaxHeaderBytes); past either the stream fails, and the tar reader with it.
// The library takes in a long name, an extended header, a sparse file's map and whatever else
// comes before an entry's data inside one call, which no check after the call could bound: this
// one stops it within a block of the bound. What the headers of every entry take together is
// counted after each call, from what the reader consumed, so that data read ahead never counts as
// a header. A plain archive's data that is only passed over is not read at all. The archive is
// read twice, by a survey and by the unpack, each with a stream of its own; UnpackWork counts what
// either got furthest in.
class TarStream {
  using Kind = ArchiveFailure::Kind;

 public:
  // `decompressed` is none for a plain archive, read from `input` where it stands. `survey`: the
  // first reading, which keeps what it decompresses for the second and stops where that is full.
  TarStream(InputFile& input, Decompressed* decompressed, bool survey,
            const VestroProjectArchiver::UnpackBounds& bounds, const std::atomic<bool>* cancelled,
            VestroProjectArchiver::UnpackWork& work)
      : mInput(input),
        mDecompressed(decompressed),
        mSurvey(survey),
        mBounds(bounds),
        mCancelled(cancelled),
        mWork(work) {}

  // As the tar reader's read callback.
  static la_ssize_t Read(archive* a, void* context, const void** block) {
    auto* stream = static_cast<TarStream*>(context);
    const la_ssize_t n = stream->Take(block);
    if (n >= 0) return n;
    archive_set_error(a, EIO, "%s", stream->mStop->Message().toUtf8().constData());
    return ARCHIVE_FATAL;
  }

  // As its skip callback: a plain archive goes on without reading; a compressed one cannot, and the
  // library reads what it passes over (counted as any other block).
  static la_int64_t Skip(archive*, void* context, la_int64_t request) {
    auto* stream = static_cast<TarStream*>(context);
    if (stream->mDecompressed || stream->mStop || request <= 0) return 0;
    stream->mInput.Skip(request);
    return request;
  }

  // Between these the tar reader takes in one entry's headers, or finds out the archive's format.
  void BeginHeaders() {
    mHeadersStart = mHanded;
    mInHeaders = true;
  }
  void EndHeaders() { mInHeaders = false; }

  // One entry's headers took `bytes` of the archive, as the tar reader consumed them.
  void CountHeaders(qint64 bytes) {
    mHeaderBytes += bytes;
    mWork.headerBytes = std::max(mWork.headerBytes, mHeaderBytes);
    if (mHeaderBytes > mBounds.headerBytes)
      Refuse(QStringLiteral("the headers of the archive's entries take more than %1 MB together")
                 .arg(Megabytes(mBounds.headerBytes)));
  }

  // Raises what stopped the stream, if anything did; LookAheadFull where a survey reached the end
  // of what is kept.
  void RaiseStop() const {
    if (mLookAheadFull) throw LookAheadFull();
    if (mStop) throw *mStop;
  }
  // The stream was read to its end.
  bool ended() const { return mEnded; }

 private:
  la_ssize_t Take(const void** block) {
    if (mStop) return -1;
    if (mCancelled && mCancelled->load(std::memory_order_relaxed)) {
      mStop.emplace(QStringLiteral("the unpack was cancelled"), Kind::Cancelled);
      return -1;
    }
    const la_ssize_t n = Next(block);
    if (n <= 0) {
      mEnded = n == 0;
      return n;
    }
    mHanded += n;
    if (!mDecompressed) mWork.decompressedBytes = std::max(mWork.decompressedBytes, mHanded);
    if (mHanded > mBounds.decompressedBytes())
      mStop.emplace(
          QStringLiteral("the archive unpacks to more than %1 MB").arg(Megabytes(mBounds.decompressedBytes())),
          Kind::Refused);
    else if (mInHeaders && mHanded - mHeadersStart > ProjectBounds::kMaxHeaderBytes)
      mStop.emplace(
          QStringLiteral("the headers of one entry take more than %1 KB").arg(ProjectBounds::kMaxHeaderBytes / 1024),
          Kind::Refused);
    return mStop ? -1 : n;
  }

  // The next block of the tar archive: its size, 0 at its end, -1 when it failed (mStop says why).
  la_ssize_t Next(const void** block) {
    if (!mDecompressed) {
      const la_ssize_t n = mInput.Next(block);
      if (n < 0) mStop.emplace(mInput.Failure());
      return n;
    }
    if (mSurvey && mDecompressed->full()) {
      mLookAheadFull = true;
      mStop.emplace(QStringLiteral("the survey reached the end of what was kept"), Kind::Other);
      return -1;
    }
    const la_ssize_t n = mDecompressed->Next(block, mSurvey);
    if (n < 0) mStop.emplace(mDecompressed->Failure());
    return n;
  }

  InputFile& mInput;
  Decompressed* mDecompressed;
  const bool mSurvey;
  const VestroProjectArchiver::UnpackBounds& mBounds;
  const std::atomic<bool>* mCancelled;
  VestroProjectArchiver::UnpackWork& mWork;
  qint64 mHanded = 0;
  qint64 mHeadersStart = 0;
  qint64 mHeaderBytes = 0;
  bool mInHeaders = false;
  bool mEnded = false;
  bool mLookAheadFull = false;
  std::optional<ArchiveFailure> mStop;
};

// Why a file holds no archive that is unpacked.
QString NotTar(const QString& shownName) {
  return shownName + QStringLiteral(" is not a tar archive, plain or compressed with bzip2");
}

// A tar reader of the stream, opened (which reads the archive's start); refused as `shownName`
// " is not a tar archive, …" when it holds none.
ReadArchive OpenTar(TarStream& stream, const QString& shownName) {
  ReadArchive reader(archive_read_new());
  if (!reader) throw std::bad_alloc();
  // Only what project files and plugin packages are made in: tar, its decompression done before.
  Check(archive_read_support_format_tar(reader.get()), "reader.SupportFormat", reader.get());
  stream.BeginHeaders();
  const int opened = archive_read_open2(reader.get(), &stream, nullptr, TarStream::Read, TarStream::Skip, nullptr);
  stream.EndHeaders();
  if (opened != ARCHIVE_OK) {
    // Opening reads the start and finds the format: a stream that failed meanwhile says why.
    stream.RaiseStop();
    Refuse(NotTar(shownName));
  }
  return reader;
}

// The components of an entry name inside the destination, as views of the name (which must stay
// as it is while they are used); "" and "." components are dropped, so an empty list is the
// destination itself. The name is bounded before it is split: making, walking and removing its
// folders then costs no more than kMaxDepth steps.
using ArchiveEntryPath = std::vector<QByteArrayView>;
ArchiveEntryPath EntryComponents(const QByteArray& name, const QString& kind) {
  if (const QString reason = ProjectBounds::RefusedEntryName(name); !reason.isEmpty())
    Refuse(kind + QLatin1Char(' ') + Quoted(name) + QLatin1Char(' ') + reason);
  if (name.startsWith('/')) Refuse(kind + QLatin1Char(' ') + Quoted(name) + QStringLiteral(" has an absolute path"));
  ArchiveEntryPath components;
  for (qsizetype at = 0; at < name.size();) {
    qsizetype next = name.indexOf('/', at);
    if (next < 0) next = name.size();
    const QByteArrayView part(name.constData() + at, next - at);
    at = next + 1;
    const bool dots = part.size() <= 2 && part.count('.') == part.size();
    if (part.isEmpty() || (dots && part.size() == 1)) continue;
    if (dots)
      Refuse(kind + QLatin1Char(' ') + Quoted(name) + QStringLiteral(" leads outside the destination folder"));
    components.push_back(part);
  }
  return components;
}

[[noreturn]] void RefuseSparse(const QByteArray& name) {
  Refuse(QStringLiteral("entry ") + Quoted(name) + QStringLiteral(" is a sparse file, which no project or plugin has"));
}

// An entry as its header describes it, held to every rule that needs no look at the disk.
struct CheckedEntry {
  QByteArray name;
  ArchiveEntryPath components;  // of the name, below the destination; none for the destination itself
  mode_t type = 0;
  QByteArray hardLinkName;
  ArchiveEntryPath hardLinkTarget;  // the components of a hard link's target; none otherwise
  QByteArray symlinkTarget;
  qint64 declared = 0;  // a file's size as its header says it

  bool isHardLink() const { return !hardLinkTarget.empty(); }
  bool isDestination() const { return components.empty(); }
  bool isPlainFile() const { return type == AE_IFREG && !isHardLink(); }
  // The folders above it inside the destination.
  size_t depth() const { return components.size() - 1; }
};

// The first `count` components of `path` as names of their own.
std::vector<QByteArray> ArchivePathNames(const ArchiveEntryPath& path, size_t count) {
  std::vector<QByteArray> copies;
  copies.reserve(count);
  for (size_t i = 0; i < count; ++i) copies.push_back(path[i].toByteArray());
  return copies;
}

// Whether `folder` names the folder of the first `count` components of `path`.
bool ArchivePathIs(const std::vector<QByteArray>& folder, const ArchiveEntryPath& path, size_t count) {
  return folder.size() == count && std::equal(folder.begin(), folder.end(), path.begin(),
                                              [](const QByteArray& a, QByteArrayView b) { return a == b; });
}

// The free room of the file system the folder lies on, or none when it does not say.
std::optional<VestroProjectArchiver::DiskFreeRoom> UnpackRoomOf(int folder) {
  if (const auto& probe = VestroProjectArchiver::FreeRoomForTests()) return probe(folder);
  struct statvfs room {};
  if (::fstatvfs(folder, &room) != 0 || room.f_frsize == 0) return std::nullopt;
  VestroProjectArchiver::DiskFreeRoom result;
  result.block = qint64(room.f_frsize);
  const fsblkcnt_t most = fsblkcnt_t(std::numeric_limits<qint64>::max() / result.block);
  result.bytes = qint64(std::min(room.f_bavail, most)) * result.block;
  if (room.f_files > 0) result.files = qint64(std::min<fsfilcnt_t>(room.f_favail, fsfilcnt_t(1) << 62));
  return result;
}

// The room left on the disk holding an unpack, as the unpack takes it: what the disk said when
// last asked, less what was made since. The disk is asked again whenever what comes next does not
// fit what is counted, and after every 16 MB, since another program may take or free room
// meanwhile, and a folder or link counted at a block may take none. Only what the disk itself
// says refuses an entry, in the words of the room it lacks; files first, since an entry surely
// takes one, while the block a folder or link is counted at may be none of the disk's bytes.
class DiskRoom {
  using Kind = ArchiveFailure::Kind;

 public:
  explicit DiskRoom(int folder) : mFolder(folder), mRoom(UnpackRoomOf(folder)) {}

  // The disk's block, the room a folder or link is counted at.
  qint64 block() const { return mRoom ? mRoom->block : kRoomBlockBytes; }

  // `bytes` of the disk and `files` of its files are about to be taken; refused when the disk has
  // less room.
  void Take(qint64 bytes, qint64 files) {
    if (!mRoom) return;  // a file system that does not say is written until it is full
    mUnchecked += bytes;
    if (bytes > mRoom->bytes || (mRoom->files >= 0 && files > mRoom->files) || mUnchecked >= kLookBytes) {
      mUnchecked = 0;
      mRoom = UnpackRoomOf(mFolder);
      if (!mRoom) return;
      if (mRoom->files >= 0 && files > mRoom->files)
        FailBound(QStringLiteral("there is not enough room on the disk (%1): the archive makes at least %2 files and "
                                 "folders, and the disk has room for %3")
                      .arg(SystemError(ENOSPC))
                      .arg(mTakenFiles + files)
                      .arg(mRoom->files + mTakenFiles),
                  Kind::NoRoom);
      if (bytes > mRoom->bytes)
        FailBound(QStringLiteral("there is not enough room on the disk (%1): the archive's files need at least %2 MB, "
                                 "and the disk has %3 MB free for them")
                      .arg(SystemError(ENOSPC), Megabytes(mTakenBytes + bytes),
                           QString::number((mRoom->bytes + mTakenBytes) >> 20)),
                  Kind::NoRoom);
    }
    mRoom->bytes -= bytes;
    if (mRoom->files >= 0) mRoom->files -= files;
    mTakenBytes += bytes;
    mTakenFiles += files;
  }

 private:
  static constexpr qint64 kLookBytes = 16 << 20;

  int mFolder;
  std::optional<VestroProjectArchiver::DiskFreeRoom> mRoom;  // none when the disk does not say
  qint64 mUnchecked = 0;            // taken since the disk was last asked
  qint64 mTakenBytes = 0;
  qint64 mTakenFiles = 0;
};

// Reads an archive's entries one header at a time, each counted and held to every rule that needs
// no look at the disk: of names, links, kinds and sizes, and the bounds of entries, sizes and
// headers. The survey and the unpack read alike.
class EntryReader {
 protected:
  EntryReader(qsizetype rootPathBytes, const VestroProjectArchiver::UnpackBounds& bounds, TarStream& stream,
              const std::atomic<bool>* cancelled)
      : mRootPathBytes(rootPathBytes), mBounds(bounds), mStream(stream), mCancelled(cancelled) {}

  // The next entry, counted and held to the rules that need no disk (CheckEntry); none at the
  // archive's end.
  std::optional<CheckedEntry> NextEntry(archive* reader, archive_entry** entry) {
    CheckCancelled();
    if (!NextHeader(reader, entry)) return std::nullopt;
    CountEntry();
    return CheckEntry(*entry);
  }

  // The next entry's header, its headers counted; false at the archive's end.
  bool NextHeader(archive* reader, archive_entry** entry) {
    mStream.BeginHeaders();
    const int status = archive_read_next_header(reader, entry);
    mStream.EndHeaders();
    if (status == ARCHIVE_EOF) return false;
    CheckRead(status, reader);
    mStream.CountHeaders(qint64(archive_filter_bytes(reader, -1) - archive_read_header_position(reader)));
    return true;
  }

  // The library's status of a read: anything but success stops the unpack, saying why.
  void CheckRead(int status, archive* reader) const {
    if (status == ARCHIVE_OK) return;
    mStream.RaiseStop();
    if (mStream.ended()) Refuse(QStringLiteral("the archive is damaged: it ends early"));
    const char* text = archive_error_string(reader);
    Refuse(QStringLiteral("the archive is damaged (") + QString::fromLocal8Bit(text ? text : "unknown failure") +
           QLatin1Char(')'));
  }

  // The entry's next block of data; false at its end.
  bool NextBlock(archive* reader, const void** buffer, size_t* size, la_int64_t* offset) const {
    const int status = archive_read_data_block(reader, buffer, size, offset);
    if (status == ARCHIVE_EOF) return false;
    CheckRead(status, reader);
    CheckCancelled();
    return true;
  }

  // What anything but a file carries is refused at its first block rather than passed over, which
  // would decompress it all.
  void RefuseCarriedData(archive* reader, const CheckedEntry& entry) const {
    const void* buffer = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    if (NextBlock(reader, &buffer, &size, &offset) && size > 0)
      Refuse(QStringLiteral("entry ") + Quoted(entry.name) + QStringLiteral(" carries data, which only a file may"));
  }

  void CheckCancelled() const {
    if (mCancelled && mCancelled->load(std::memory_order_relaxed))
      FailBound(QStringLiteral("the unpack was cancelled"), ArchiveFailure::Kind::Cancelled);
  }

  // One more entry, or a folder made for one.
  void CountEntry() {
    if (++mEntries > mBounds.entries)
      FailBound(QStringLiteral("the archive holds more than %1 files and folders").arg(mBounds.entries),
                ArchiveFailure::Kind::TooManyEntries);
  }

  // Before anything of the entry's `entryBytes` is written.
  void CheckSize(qint64 entryBytes, const QByteArray& name) const {
    if (entryBytes > mBounds.entryBytes)
      FailBound(QStringLiteral("entry ") + Quoted(name) +
                    QStringLiteral(" is larger than the %1 MB a file may have").arg(Megabytes(mBounds.entryBytes)),
                ArchiveFailure::Kind::EntryTooLarge, name);
    if (mTotalBytes + entryBytes > mBounds.totalBytes)
      FailBound(QStringLiteral("the archive's files are larger than the %1 MB they may have together")
                    .arg(Megabytes(mBounds.totalBytes)),
                ArchiveFailure::Kind::TotalTooLarge);
  }

  // The entry's header held to the rules of names, links, kinds and sizes.
  CheckedEntry CheckEntry(archive_entry* entry) const {
    CheckedEntry checked;
    const char* rawName = archive_entry_pathname(entry);
    if (!rawName) Refuse(QStringLiteral("an entry has no name"));
    checked.name = QByteArray(rawName);
    const QByteArray& name = checked.name;
    checked.components = EntryComponents(name, QStringLiteral("entry"));
    // Also once the unpacked folder has taken the destination's place, which is shorter.
    if (mRootPathBytes + 1 + name.size() >= PATH_MAX)
      Refuse(QStringLiteral("entry ") + Quoted(name) +
             QStringLiteral(" would have a path longer than the %1 bytes the system allows").arg(PATH_MAX - 1));
    // The library reads a sparse file's map inside the header, where only the headers' bound holds
    // it; the entry itself is refused here.
    if (archive_entry_sparse_count(entry) > 0) RefuseSparse(name);
    const char* hardlink = archive_entry_hardlink(entry);
    checked.type = archive_entry_filetype(entry);
    if (checked.isDestination()) {
      if (checked.type == AE_IFDIR && !hardlink) return checked;  // "./", the destination itself
      Refuse(QStringLiteral("entry ") + Quoted(name) + QStringLiteral(" names the destination folder itself"));
    }
    if (hardlink) {
      checked.hardLinkName = QByteArray(hardlink);
      checked.hardLinkTarget = EntryComponents(checked.hardLinkName, QStringLiteral("hard link target"));
      if (!checked.isHardLink()) Refuse(QStringLiteral("hard link ") + Quoted(name) + QStringLiteral(" has no target"));
      return checked;
    }
    switch (checked.type) {
      case AE_IFREG:
        checked.declared = archive_entry_size_is_set(entry) ? qint64(archive_entry_size(entry)) : 0;
        CheckSize(checked.declared, name);
        return checked;
      case AE_IFDIR:
        return checked;
      case AE_IFLNK: {
        const char* rawTarget = archive_entry_symlink(entry);
        checked.symlinkTarget = QByteArray(rawTarget ? rawTarget : "");
        if (const QString reason = RefusedLink(checked.symlinkTarget, checked.depth()); !reason.isEmpty())
          Refuse(QStringLiteral("symbolic link ") + Quoted(name) + QLatin1Char(' ') + reason);
        return checked;
      }
      default:
        Refuse(QStringLiteral("entry ") + Quoted(name) + QLatin1Char(' ') + SpecialFileReason());
    }
  }

  const qsizetype mRootPathBytes;
  const VestroProjectArchiver::UnpackBounds& mBounds;
  TarStream& mStream;
  const std::atomic<bool>* mCancelled;
  qint64 mEntries = 0;
  qint64 mTotalBytes = 0;  // of the files, as far as they were read
};

// Reads every entry's header before anything is made, holding each, and each folder the unpack
// would make for one, to the rules and bounds the unpack holds them to: what passes one is refused
// having made nothing. A plain archive is walked by its headers, its files' data passed over; a
// compressed one is decompressed once, and the survey stops where what it kept of it ends.
class Survey : EntryReader {
 public:
  Survey(qsizetype rootPathBytes, const VestroProjectArchiver::UnpackBounds& bounds, TarStream& stream,
         const std::atomic<bool>* cancelled)
      : EntryReader(rootPathBytes, bounds, stream, cancelled) {}

  void Walk(archive* reader) {
    archive_entry* entry = nullptr;
    while (const std::optional<CheckedEntry> next = NextEntry(reader, &entry)) {
      CountFolders(*next);
      if (!next->isPlainFile()) {
        RefuseCarriedData(reader, *next);
        continue;
      }
      mTotalBytes += next->declared;
      // Passed over before the next header is read, so that it never counts as a header: a plain
      // archive's without reading it.
      CheckRead(archive_read_data_skip(reader), reader);
    }
    mStream.RaiseStop();
  }

 private:
  // The folders the unpack makes for the entry, each counted as an entry, as it makes them: those
  // above it that neither an entry before nor a folder made for one made. Folders are known by a
  // hash of their path: two that share one only count one less, which the unpack counts again.
  void CountFolders(const CheckedEntry& entry) {
    if (entry.isDestination()) return;
    QByteArray path;
    std::vector<qsizetype> ends;
    for (const QByteArrayView component : entry.components) {
      if (!path.isEmpty()) path += '/';
      path += component;
      ends.push_back(path.size());
    }
    const auto hashOf = [this, &path](qsizetype size) { return qHash(QByteArrayView(path.constData(), size), mSeed); };
    size_t known = entry.depth();
    while (known > 0 && !mFolders.contains(hashOf(ends[known - 1]))) --known;
    for (size_t i = known; i < entry.depth(); ++i) {
      CountEntry();
      mFolders.insert(hashOf(ends[i]));
    }
    if (entry.type == AE_IFDIR && !entry.isHardLink()) mFolders.insert(hashOf(path.size()));
  }

  const size_t mSeed = QHashSeed::globalSeed();
  QSet<size_t> mFolders;
};

// Extracts an archive into the folder `root` as the tar reader reads it: each entry, and each
// folder made for one, is counted and held to every bound, rule and the disk's room before
// anything of it is made, and a file's bytes as they are written, whatever the survey found. So
// nothing past a bound is ever made, whatever the file holds or is changed to while it is read;
// what was made before a refusal is left for the caller to remove.
class Unpacker : EntryReader {
 public:
  // `rootPathBytes`: the length of the path of `root`, below which every entry must fit a path.
  Unpacker(int root, qsizetype rootPathBytes, const VestroProjectArchiver::UnpackBounds& bounds, TarStream& stream,
           const std::atomic<bool>* cancelled, VestroProjectArchiver::UnpackWork& work)
      : EntryReader(rootPathBytes, bounds, stream, cancelled), mRoot(root), mRoom(root), mWork(work) {}

  void Extract(archive* reader) {
    const std::function<void()> afterEntry = VestroProjectArchiver::AfterUnpackedEntryForTests();
    archive_entry* entry = nullptr;
    while (const std::optional<CheckedEntry> next = NextEntry(reader, &entry)) {
      const CheckedEntry& checked = *next;
      ExtractEntry(reader, entry, checked);
      // A file's data has been read to its end; what anything else carries is refused.
      if (!checked.isPlainFile()) RefuseCarriedData(reader, checked);
      if (afterEntry) afterEntry();
    }
    mStream.RaiseStop();
    mParent = FileDescriptor();
    // Folder times last: making their contents changed them.
    if (!mFolderTimes.empty()) SetFolderTimes(mRoot, 0);
  }

 private:
  // Something was made on the disk.
  void Made() { ++mWork.made; }

  // The folder the first `count` components name below the destination, never reached through a
  // link, made where missing; each folder made counts as an entry. The folder found last stays
  // open, and the kernel walks the path to another in one step where it can: an entry costs a
  // few calls however deep it lies, and only a folder made (counted) costs one more.
  int ParentFolder(const ArchiveEntryPath& components, size_t count, const QByteArray& name) {
    if (count == 0) return mRoot;
    if (mParent.valid() && ArchivePathIs(mParentPath, components, count)) return mParent.get();
    mParent = FileDescriptor();
    mParentPath.clear();
    // The deepest of its folders there is already.
    size_t found = count;
    for (; found > 0 && mWalkInOneStep; --found) {
      mParent = OpenBeneath(components, found);
      if (mParent.valid()) break;
      if (errno == ENOSYS || errno == EPERM) {
        mWalkInOneStep = false;  // an older kernel, or a filter that forbids the call
      } else if (errno == ELOOP) {
        RefuseThroughLink(name);
      } else if (errno != ENOENT) {
        FailFolder(name, errno);
      }
    }
    if (!mWalkInOneStep) found = 0;
    for (size_t i = found; i < count; ++i) {
      const int above = i == 0 ? mRoot : mParent.get();
      const QByteArray partName = components[i].toByteArray();
      const char* part = partName.constData();
      FileDescriptor next(::openat(above, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!next.valid() && errno == ENOENT) {
        CountEntry();
        mRoom.Take(mRoom.block(), 1);
        if (::mkdirat(above, part, 0777) != 0 && errno != EEXIST)
          FailMaking(QStringLiteral("making a folder for ") + Quoted(name), errno);
        Made();
        next = FileDescriptor(::openat(above, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      }
      if (!next.valid()) {
        const int error = errno;
        struct stat st {};
        if (::fstatat(above, part, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) RefuseThroughLink(name);
        FailFolder(name, error);
      }
      mParent = std::move(next);
    }
    mParentPath = ArchivePathNames(components, count);
    return mParent.get();
  }

  // The folder of the first `count` components, opened in one call that follows no link; invalid
  // with errno set when it cannot be.
  FileDescriptor OpenBeneath(const ArchiveEntryPath& components, size_t count) const {
    QByteArray path = components[0].toByteArray();
    for (size_t i = 1; i < count; ++i) path.append('/').append(components[i]);
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return FileDescriptor(int(::syscall(SYS_openat2, mRoot, path.constData(), &how, sizeof how)));
  }

  [[noreturn]] static void RefuseThroughLink(const QByteArray& name) {
    Refuse(QStringLiteral("entry ") + Quoted(name) + QStringLiteral(" leads through a symbolic link"));
  }

  [[noreturn]] static void FailFolder(const QByteArray& name, int error) {
    Fail(QStringLiteral("entry ") + Quoted(name) + QStringLiteral(" needs a folder that cannot be opened: ") +
         SystemError(error));
  }

  // Opens the first `count` components as folders below the destination, never through a link,
  // making none: the folder of the target of the hard link `name`.
  FileDescriptor ExistingFolder(const ArchiveEntryPath& components, size_t count, const QByteArray& name) {
    if (count > 0 && mWalkInOneStep) {
      FileDescriptor folder = OpenBeneath(components, count);
      if (folder.valid()) return folder;
      if (errno == ELOOP) RefuseThroughLink(name);
      if (errno != ENOSYS && errno != EPERM) RefuseNoTarget(name);
      mWalkInOneStep = false;
    }
    FolderWalk walk = WalkFolders(mRoot, ArchivePathNames(components, count), count, false);
    if (walk.failure == FolderWalk::Failure::None) return std::move(walk.folder);
    if (walk.failure == FolderWalk::Failure::Link) RefuseThroughLink(name);
    RefuseNoTarget(name);
  }

  [[noreturn]] static void RefuseNoTarget(const QByteArray& name) {
    Refuse(QStringLiteral("hard link ") + Quoted(name) + QStringLiteral(" does not lead to a file unpacked before it"));
  }

  // Removes what a new entry replaces; a folder is never replaced.
  void RemoveExisting(int folder, const QByteArray& leaf, const QByteArray& name) {
    struct stat st {};
    if (::fstatat(folder, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISDIR(st.st_mode))
      Refuse(QStringLiteral("entry ") + Quoted(name) + QStringLiteral(" would replace a folder"));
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

  void ExtractEntry(archive* reader, archive_entry* entry, const CheckedEntry& checked) {
    if (checked.isDestination()) return;
    const QByteArray& name = checked.name;
    const QByteArray leaf = checked.components.back().toByteArray();
    const int parent = ParentFolder(checked.components, checked.depth(), name);

    if (checked.isHardLink()) {
      const ArchiveEntryPath& target = checked.hardLinkTarget;
      FileDescriptor targetParent = ExistingFolder(target, target.size() - 1, name);
      struct stat st {};
      const QByteArray targetLeaf = target.back().toByteArray();
      if (::fstatat(targetParent.get(), targetLeaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(st.st_mode))
        RefuseNoTarget(name);
      RemoveExisting(parent, leaf, name);
      // Another name of a file made before: no room of its own.
      if (::linkat(targetParent.get(), targetLeaf.constData(), parent, leaf.constData(), 0) != 0)
        FailMaking(QStringLiteral("hard link ") + Quoted(name), errno);
      Made();
      return;
    }

    const mode_t permissions = archive_entry_perm(entry) & 0777;
    timespec times[2];
    const bool hasTimes = EntryTimes(entry, times);
    switch (checked.type) {
      case AE_IFREG:
        ExtractFile(reader, parent, leaf, checked, permissions | 0600, hasTimes ? times : nullptr);
        return;
      case AE_IFDIR: {
        mRoom.Take(mRoom.block(), 1);
        if (::mkdirat(parent, leaf.constData(), permissions | 0700) != 0) {
          struct stat st {};
          if (errno != EEXIST || ::fstatat(parent, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
              !S_ISDIR(st.st_mode)) {
            RemoveExisting(parent, leaf, name);
            if (::mkdirat(parent, leaf.constData(), permissions | 0700) != 0)
              FailMaking(QStringLiteral("making folder ") + Quoted(name), errno);
          }
        }
        Made();
        struct stat made {};
        if (hasTimes && ::fstatat(parent, leaf.constData(), &made, AT_SYMLINK_NOFOLLOW) == 0)
          mFolderTimes.insert_or_assign(made.st_ino, std::array<timespec, 2>{times[0], times[1]});
        return;
      }
      case AE_IFLNK:
        RemoveExisting(parent, leaf, name);
        mRoom.Take(mRoom.block(), 1);
        if (::symlinkat(checked.symlinkTarget.constData(), parent, leaf.constData()) != 0)
          FailMaking(QStringLiteral("making symbolic link ") + Quoted(name), errno);
        Made();
        return;
      default:
        // CheckEntry has refused every other kind.
        Q_UNREACHABLE();
    }
  }

  void ExtractFile(archive* reader, int parent, const QByteArray& leaf, const CheckedEntry& checked, mode_t mode,
                   const timespec* times) {
    const QByteArray& name = checked.name;
    const qint64 declared = checked.declared;
    const qint64 block = mRoom.block();
    mRoom.Take((declared + block - 1) / block * block, 1);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    FileDescriptor file(::openat(parent, leaf.constData(), flags, mode));
    if (!file.valid() && errno == EEXIST) {
      RemoveExisting(parent, leaf, name);
      file = FileDescriptor(::openat(parent, leaf.constData(), flags, mode));
    }
    if (!file.valid()) FailMaking(QStringLiteral("creating ") + Quoted(name), errno);
    Made();

    qint64 end = 0;
    const void* buffer = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    while (NextBlock(reader, &buffer, &size, &offset)) {
      if (qint64(offset) != end) RefuseSparse(name);  // a hole the header's map did not show
      end += qint64(size);
      // Data past the declared size (a sparse entry without a map declares less than it carries)
      // would pass the room taken for the file and the bounds it was held to: none is written.
      if (end > declared) RefuseSparse(name);
      for (size_t done = 0; done < size;) {
        const ssize_t n =
            ::pwrite(file.get(), static_cast<const char*>(buffer) + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) FailMaking(QStringLiteral("writing ") + Quoted(name), n < 0 ? errno : ENOSPC);
        done += size_t(n);
        mWork.writtenBytes += n;
      }
    }
    if (end != declared) RefuseSparse(name);  // a hole at its end
    mTotalBytes += end;
    if (times && ::futimens(file.get(), times) != 0)
      Fail(QStringLiteral("setting the times of ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
    if (file.Close() != 0) FailMaking(QStringLiteral("writing ") + Quoted(name), errno);
  }

  // Gives every folder below `folder` (at `depth` below the destination) the times its entry
  // named, found by its inode: no folder's name is kept meanwhile.
  void SetFolderTimes(int folder, size_t depth) {
    std::vector<QByteArray> names;
    if (!ReadFolderNames(folder, names))
      Fail(QStringLiteral("setting the times of a folder failed: ") + SystemError(errno));
    for (const QByteArray& leaf : names) {
      CheckCancelled();
      struct stat st {};
      if (::fstatat(folder, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
      const FileDescriptor child(::openat(folder, leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!child.valid()) Fail(QStringLiteral("setting the times of a folder failed: ") + SystemError(errno));
      if (depth < size_t(ProjectBounds::kMaxDepth)) SetFolderTimes(child.get(), depth + 1);
      const auto times = mFolderTimes.find(st.st_ino);
      if (times != mFolderTimes.end() && ::futimens(child.get(), times->second.data()) != 0)
        Fail(QStringLiteral("setting the times of a folder failed: ") + SystemError(errno));
    }
  }

  int mRoot;
  std::vector<QByteArray> mParentPath;  // the folder ParentFolder found last
  FileDescriptor mParent;               // and open
  bool mWalkInOneStep = true;           // until the kernel says it cannot
  std::unordered_map<ino_t, std::array<timespec, 2>> mFolderTimes;
  DiskRoom mRoom;
  VestroProjectArchiver::UnpackWork& mWork;
};

// Extracts into the private folder `root` (at `staging`, beside the destination) and puts it in
// the destination's place once complete. The archive is surveyed first, so that one past a bound
// costs what reading up to the bound costs, with nothing made; then unpacked, held to every bound
// again. A compressed archive is decompressed once for both, and a change to the file between
// them cannot pass a bound; a refused archive leaves what was made of it in the private folder,
// which the caller removes.
void Unpack(const QString& filePath, const QString& destination, int root, const QByteArray& staging,
            const VestroProjectArchiver::UnpackBounds& bounds, const std::atomic<bool>* cancelled,
            VestroProjectArchiver::UnpackWork& work) {
  const QString shownName = Quoted(QFile::encodeName(QFileInfo(filePath).fileName()));
  FileDescriptor file(::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat fileStat {};
  if (!file.valid() || ::fstat(file.get(), &fileStat) != 0)
    Fail(shownName + QStringLiteral(" cannot be read: ") + SystemError(errno));
  if (!S_ISREG(fileStat.st_mode)) Fail(shownName + QStringLiteral(" is no file but a folder or a device"));

  InputFile input(file.get(), cancelled, work);
  if (!input.FindArchiveStart())
    FailBound(QStringLiteral("File format not understood = ") + filePath, ArchiveFailure::Kind::NotRecognised);
  std::optional<Decompressed> decompressed;
  if (input.NextStartsWith("BZh")) {
    decompressed.emplace(input, work);
    if (!decompressed->Open()) Refuse(NotTar(shownName));
  }
  Decompressed* const compressed = decompressed ? &*decompressed : nullptr;
  {
    TarStream stream(input, compressed, true, bounds, cancelled, work);
    try {
      const ReadArchive reader = OpenTar(stream, shownName);
      Survey(staging.size(), bounds, stream, cancelled).Walk(reader.get());
    } catch (const LookAheadFull&) {
      // What comes after is held to the bounds as it is unpacked.
    }
  }
  if (!compressed) input.Rewind();
  TarStream stream(input, compressed, false, bounds, cancelled, work);
  const ReadArchive reader = OpenTar(stream, shownName);
  Unpacker(root, staging.size(), bounds, stream, cancelled, work).Extract(reader.get());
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

QString VestroProjectArchiver::FailureSentence(const UnpackFailure& failure) {
  if (failure.kind == UnpackFailure::Kind::NotRecognised)
    return QStringLiteral("The format of this Vestro file is not recognized.  It cannot be opened.");
  return Sentence(failure.reason);
}

std::function<void()>& VestroProjectArchiver::AfterUnpackedEntryForTests() {
  static std::function<void()> hook;
  return hook;
}

std::function<void(qint64)>& VestroProjectArchiver::AfterReadBlockForTests() {
  static std::function<void(qint64)> hook;
  return hook;
}

std::function<std::optional<VestroProjectArchiver::DiskFreeRoom>(int)>& VestroProjectArchiver::FreeRoomForTests() {
  static std::function<std::optional<DiskFreeRoom>(int)> probe;
  return probe;
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::Admit(
    const QByteArray& name, mode_t type, qint64 size, const QByteArray& linkTarget, size_t depth) {
  if (const std::optional<Refusal> refused = AdmitEntry()) return refused;
  // Quoted only when refused: a pack of 100,000 entries quotes none of them.
  const auto shownName = [&name] { return Quoted(name.mid(2)); };
  const auto refuse = [this](UnpackFailure::Kind kind, const QString& reason) {
    mRefusal = Refusal{kind, Sentence(reason)};
    return mRefusal;
  };
  // As ProjectBounds::RefusedPath says it of the path.
  if (const QString reason = ProjectBounds::RefusedEntryName(name); !reason.isEmpty())
    return refuse(UnpackFailure::Kind::Refused,
                  shownName() + QLatin1Char(' ') + reason + QStringLiteral(", more than a project file can hold"));
  // Each name and link within its own bound: the sum of 100,000 headers cannot overflow.
  mHeaderBytes += GnuTarHeaderBytes(name.size() + (type == AE_IFDIR ? 1 : 0), linkTarget.size());
  if (mHeaderBytes > ProjectBounds::kMaxHeaderTotalBytes)
    return refuse(UnpackFailure::Kind::Refused, LongNamesReason());
  switch (type) {
    case AE_IFREG:
      if (size > ProjectBounds::kMaxEntryBytes)
        return refuse(UnpackFailure::Kind::EntryTooLarge,
                      shownName() + QStringLiteral(" is larger than the %1 MB a project's file may have")
                                  .arg(Megabytes(ProjectBounds::kMaxEntryBytes)));
      // Each size within its own bound: the sum of 100,000 of them cannot overflow.
      mBytes += size;
      if (mBytes > ProjectBounds::kMaxTotalBytes) return refuse(UnpackFailure::Kind::TotalTooLarge, TooLargeReason());
      return std::nullopt;
    case AE_IFDIR:
      return std::nullopt;
    case AE_IFLNK:
      if (const QString reason = RefusedLink(linkTarget, depth); !reason.isEmpty())
        return refuse(UnpackFailure::Kind::Refused, shownName() + QStringLiteral(" is a symbolic link that ") + reason);
      return std::nullopt;
    default:
      return refuse(UnpackFailure::Kind::Refused, shownName() + QLatin1Char(' ') + SpecialFileReason());
  }
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::AdmitEntry() {
  if (mRefusal) return mRefusal;
  if (++mEntries > ProjectBounds::kMaxEntries)
    mRefusal = Refusal{UnpackFailure::Kind::TooManyEntries, Sentence(TooManyEntriesReason())};
  return mRefusal;
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::Add(
    const ProjectTally& part) {
  if (mRefusal) return mRefusal;
  if (part.mRefusal) return mRefusal = part.mRefusal;
  // Each sum within its bound: adding a few thousand of them cannot overflow.
  mEntries += part.mEntries;
  mBytes += part.mBytes;
  mHeaderBytes += part.mHeaderBytes;
  if (mEntries > ProjectBounds::kMaxEntries)
    mRefusal = Refusal{UnpackFailure::Kind::TooManyEntries, Sentence(TooManyEntriesReason())};
  else if (mHeaderBytes > ProjectBounds::kMaxHeaderTotalBytes)
    mRefusal = Refusal{UnpackFailure::Kind::Refused, Sentence(LongNamesReason())};
  else if (mBytes > ProjectBounds::kMaxTotalBytes)
    mRefusal = Refusal{UnpackFailure::Kind::TotalTooLarge, Sentence(TooLargeReason())};
  return mRefusal;
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::Add(
    const QString& relativePath, bool isFolder, qint64 size) {
  const QByteArray name = "./" + relativePath.toUtf8();
  return Admit(name, isFolder ? AE_IFDIR : AE_IFREG, isFolder ? 0 : size, QByteArray(), size_t(name.count('/') - 1));
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::AddFolderContents(
    const QString& folder, const QSet<QString>& leftOut, const std::atomic<bool>* cancelled) {
  return AddBelow(folder, QString(), leftOut, cancelled);
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::AddEntry(
    const QString& folder, const QString& relativePath, const std::atomic<bool>* cancelled) {
  return AddBelow(folder, relativePath, {}, cancelled);
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::AddBelow(
    const QString& folder, const QString& entry, const QSet<QString>& leftOut, const std::atomic<bool>* cancelled) {
  if (mRefusal) return mRefusal;
  QSet<QByteArray> names;
  for (const QString& path : leftOut) names.insert(QFile::encodeName(path));
  const QString source = folder.size() > 1 ? StringExtensions::PathStripTrailingSlash(folder) : folder;
  try {
    Packer packer(nullptr, nullptr, *this, names, nullptr, cancelled);
    if (entry.isEmpty()) {
      packer.AddFolder(QFile::encodeName(source), ".", 0);
    } else {
      const QByteArray name = QFile::encodeName(entry);
      packer.AddEntryAt(QFile::encodeName(source) + '/' + name, "./" + name, size_t(name.count('/')));
    }
    return std::nullopt;
  } catch (const ArchiveFailure& e) {
    if (e.kind != ArchiveFailure::Kind::Other) return mRefusal;
    DebugExtensions::Log(QStringLiteral("ProjectTally: ") + e.Message());
  } catch (const std::exception& e) {
    DebugExtensions::Log(QStringLiteral("ProjectTally: ") + QString::fromLocal8Bit(e.what()));
  }
  mRefusal = Refusal{UnpackFailure::Kind::Other,
                     QStringLiteral("The folder ") + StringExtensions::PathInQuotes(source) +
                         QStringLiteral(" could not be read.")};
  return mRefusal;
}

bool VestroProjectArchiver::PackProgress::Stop() {
  cancelled = true;
  Stage writing = Stage::Writing;
  return mStage.compare_exchange_strong(writing, Stage::Stopped) || writing == Stage::Stopped;
}

bool VestroProjectArchiver::PackProgress::BeginReplacing() {
  Stage writing = Stage::Writing;
  if (cancelled) {
    (void)mStage.compare_exchange_strong(writing, Stage::Stopped);
    return false;
  }
  return mStage.compare_exchange_strong(writing, Stage::Replacing);
}

bool VestroProjectArchiver::PackProject(const QString& sourceFolder, const QString& destinationPath, QString* refusal) {
  PackProgress progress;
  return PackProjectWithProgress(sourceFolder, destinationPath, progress, refusal);
}

bool VestroProjectArchiver::PackProjectWithProgress(const QString& sourceFolder, const QString& destinationPath,
                                                    PackProgress& progress, QString* refusal) {
  if (refusal) refusal->clear();
  try {
    Pack(sourceFolder, destinationPath, progress);
    return true;
  } catch (const ArchiveFailure& e) {
    DebugExtensions::Log(QStringLiteral("PackProject: ") + e.Message());
    // A refusal of what the folder holds (a tally's), not a failure of the system nor a cancel.
    if (refusal && e.kind != ArchiveFailure::Kind::Other && e.kind != ArchiveFailure::Kind::Cancelled)
      *refusal = Sentence(e.Message());
  } catch (const RuntimeException& e) {
    DebugExtensions::Log(QStringLiteral("PackProject: ") + e.Message());
  } catch (const std::exception& e) {
    DebugExtensions::Log(QStringLiteral("PackProject: ") + QString::fromLocal8Bit(e.what()));
  }
  return false;
}

bool VestroProjectArchiver::UnpackProject(const QString& filePath, const QFileInfo& destinationFolder,
                                          const UnpackBounds& bounds, UnpackFailure* failure,
                                          const std::atomic<bool>* cancelled, UnpackWork* work) {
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
  const bool staged = ::mkdtemp(staging.data()) != nullptr;
  FileDescriptor root;
  if (staged) root = FileDescriptor(::open(staging.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  try {
    if (!root.valid())
      Fail(QStringLiteral("making a folder beside ") + destination + QStringLiteral(" failed: ") + SystemError(errno));
    UnpackWork counted;
    Unpack(filePath, destination, root.get(), staging, bounds, cancelled, work ? *work : counted);
    return true;
  } catch (const ArchiveFailure& e) {
    failed(e.Message(), e.kind, e.entry);
  } catch (const RuntimeException& e) {
    failed(e.Message());
  } catch (const std::exception& e) {
    failed(QString::fromLocal8Bit(e.what()));
  }
  // What was made before the refusal goes, also the hidden folder that could not be opened (it is
  // empty); what cannot is logged, since the hidden folder would otherwise keep its room on the
  // disk unseen.
  if (staged) {
    const std::optional<RemovalFailure> left = root.valid() ? RemoveContents(root.get()) : std::nullopt;
    root = FileDescriptor();
    if (left || ::rmdir(staging.constData()) != 0)
      DebugExtensions::Log(QStringLiteral("The unpack folder %1 could not all be removed: %2")
                               .arg(QFile::decodeName(staging), SystemError(left ? left->error : errno)));
  }
  destinationDir.rmdir(destination);  // empty: it was checked above and nothing went into it
  return false;
}
