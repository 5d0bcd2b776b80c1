#include "VestroProjectArchiver.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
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

// A name from the archive or the disk as a message quotes it: on one line, long ones cut.
QString Quoted(const QByteArray& name) { return StringExtensions::InQuotes(QString::fromUtf8(name)); }

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString Megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

// A reason ("entry "a" lies …") as a sentence of its own.
QString Sentence(const QString& reason) {
  if (reason.isEmpty()) return reason;
  return reason.at(0).toUpper() + reason.mid(1) + (reason.endsWith(u'.') ? QString() : QStringLiteral("."));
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
// passed over with what they hold.
class Packer {
 public:
  Packer(archive* disk, archive* writer, VestroProjectArchiver::ProjectTally& tally,
         const QSet<QByteArray>& leftOut = {})
      : mDisk(disk),
        mWriter(writer),
        mBuffer(writer ? std::make_unique_for_overwrite<char[]>(kBufferSize) : nullptr),
        mTally(tally),
        mLeftOut(leftOut) {}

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

 private:
  qint64 AddEntry(const QByteArray& path, const QByteArray& name, size_t depth, bool hidden) {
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
  VestroProjectArchiver::ProjectTally& mTally;
  const QSet<QByteArray>& mLeftOut;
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

  // What no project file could hold is refused before anything is written; the pack itself holds
  // every entry to the same bounds again, as it finds the folder then.
  VestroProjectArchiver::ProjectTally survey;
  Packer(nullptr, nullptr, survey).AddFolder(QFile::encodeName(source), ".", 0);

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
  Packer(disk.get(), writer.get(), tally).AddFolder(QFile::encodeName(source), ".", 0);
  Check(archive_write_close(writer.get()), "writer.Close", writer.get());
  if (!output.commit())
    Fail(QStringLiteral("writer.Commit failed = ") + destinationPath + QStringLiteral(": ") + output.errorString());
}

// ---------------------------------------------------------------------------------------------
// Unpacking

// The file from the archive's start on, read with its own offset so that nothing is shared.
class InputFile {
 public:
  InputFile(int fd, off_t start)
      : mFd(fd), mOffset(start), mBuffer(std::make_unique_for_overwrite<char[]>(kStreamBlockBytes)) {}

  // The next block: its size, 0 at the file's end, -1 when reading failed (error() says why).
  la_ssize_t Next(const void** block) {
    ssize_t n;
    do n = ::pread(mFd, mBuffer.get(), kStreamBlockBytes, mOffset);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      mError = errno;
      return -1;
    }
    mOffset += n;
    *block = mBuffer.get();
    return n;
  }

  // The same as a read callback of the archive library.
  static la_ssize_t Read(archive* a, void* context, const void** block) {
    auto* input = static_cast<InputFile*>(context);
    const la_ssize_t n = input->Next(block);
    if (n < 0) archive_set_error(a, input->mError, "%s", std::strerror(input->mError));
    return n;
  }

  // The next bytes, without reading on.
  QByteArray Peek(qsizetype count) const {
    QByteArray head(count, '\0');
    const ssize_t got = ::pread(mFd, head.data(), size_t(count), mOffset);
    head.truncate(got > 0 ? got : 0);
    return head;
  }

  // Why reading failed; 0 when it did not.
  int error() const { return mError; }

 private:
  int mFd;
  off_t mOffset;
  std::unique_ptr<char[]> mBuffer;
  int mError = 0;
};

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

// The tar archive as the tar reader takes it in: read from the file, or decompressed from its
// bzip2 form by a reader of its own. Every byte is counted where it is handed over, against what
// the archive may decompress to and, while the tar reader takes in one entry's headers, against
// what those may take (ProjectBounds::kMaxHeaderBytes); past either the stream fails, and the tar
// reader with it. The library takes in a long name, an extended header, a sparse file's map and
// whatever else comes before an entry's data inside one call, which no check after the call could
// bound: this one stops it within a block of the bound.
class TarStream {
  using Kind = ArchiveFailure::Kind;

 public:
  TarStream(int fd, off_t start, const VestroProjectArchiver::UnpackBounds& bounds, const std::atomic<bool>* cancelled)
      : mInput(fd, start), mBounds(bounds), mCancelled(cancelled) {}

  // Starts the decompressor when the archive is compressed; false when it is compressed in any
  // other way than once with bzip2. Only bzip2 is known: other filters are code no file of ours
  // needs, and some run programs from PATH; a bzip2 reader that would be one is refused too.
  bool Open() {
    if (!mInput.Peek(3).startsWith("BZh")) return true;
    mDecompressor.reset(archive_read_new());
    if (!mDecompressor) throw std::bad_alloc();
    archive* decompressor = mDecompressor.get();
    Check(archive_read_support_filter_bzip2(decompressor), "reader.SupportFilter", decompressor);
    Check(archive_read_support_format_raw(decompressor), "reader.SupportFormat", decompressor);
    archive_entry* whole = nullptr;
    if (archive_read_open(decompressor, &mInput, nullptr, InputFile::Read, nullptr) != ARCHIVE_OK ||
        archive_read_next_header(decompressor, &whole) != ARCHIVE_OK)
      throw DecompressionFailure();
    // The library stacks one decompressor on another for as long as each one's output looks
    // compressed; bzip2 over the file is two filters.
    if (archive_filter_code(decompressor, 0) != ARCHIVE_FILTER_BZIP2)
      Refuse(QStringLiteral("the archive is damaged: its compressed data is corrupt"));
    return archive_filter_count(decompressor) == 2;
  }

  // As the tar reader's read callback.
  static la_ssize_t Read(archive* a, void* context, const void** block) {
    auto* stream = static_cast<TarStream*>(context);
    const la_ssize_t n = stream->Take(block);
    if (n >= 0) return n;
    archive_set_error(a, EIO, "%s", stream->mStop->Message().toUtf8().constData());
    return ARCHIVE_FATAL;
  }

  // Between these the tar reader takes in one entry's headers, or finds out the archive's format.
  void BeginHeaders() {
    mHeadersStart = mHanded;
    mInHeaders = true;
  }
  void EndHeaders() { mInHeaders = false; }

  // Raises what stopped the stream, if anything did.
  void RaiseStop() const {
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
    if (!mDecompressor) {
      const la_ssize_t n = mInput.Next(block);
      if (n < 0) mStop.emplace(ReadFailure());
      return n;
    }
    size_t size = 0;
    la_int64_t offset = 0;
    const int status = archive_read_data_block(mDecompressor.get(), block, &size, &offset);
    if (status == ARCHIVE_EOF) return 0;
    if (status == ARCHIVE_OK) return la_ssize_t(size);
    mStop.emplace(DecompressionFailure());
    return -1;
  }

  ArchiveFailure ReadFailure() const {
    return ArchiveFailure(QStringLiteral("reading the file failed: ") + SystemError(mInput.error()));
  }

  // Why the decompressor failed: the file could not be read, or what it holds is no whole bzip2
  // data. The library's words tell a stream cut short from damaged data.
  ArchiveFailure DecompressionFailure() const {
    if (mInput.error()) return ReadFailure();
    const char* text = archive_error_string(mDecompressor.get());
    if (text && std::strstr(text, "truncated"))
      return ArchiveFailure(QStringLiteral("the archive is damaged: the compressed data ends early"), Kind::Refused);
    return ArchiveFailure(QStringLiteral("the archive is damaged: its compressed data is corrupt"), Kind::Refused);
  }

  InputFile mInput;
  ReadArchive mDecompressor;  // none for a plain archive
  const VestroProjectArchiver::UnpackBounds& mBounds;
  const std::atomic<bool>* mCancelled;
  qint64 mHanded = 0;
  qint64 mHeadersStart = 0;
  bool mInHeaders = false;
  bool mEnded = false;
  std::optional<ArchiveFailure> mStop;
};

// The components of an entry name inside the destination; "" and "." components are dropped, so
// an empty list is the destination itself. The name is bounded before it is split: making,
// walking and removing its folders then costs no more than kMaxDepth steps.
std::vector<QByteArray> EntryComponents(const QByteArray& name, const QString& kind) {
  if (const QString reason = ProjectBounds::RefusedEntryName(name); !reason.isEmpty())
    Refuse(kind + QLatin1Char(' ') + Quoted(name) + QLatin1Char(' ') + reason);
  if (name.startsWith('/')) Refuse(kind + QLatin1Char(' ') + Quoted(name) + QStringLiteral(" has an absolute path"));
  std::vector<QByteArray> components;
  for (const QByteArray& part : name.split('/')) {
    if (part.isEmpty() || part == ".") continue;
    if (part == "..")
      Refuse(kind + QLatin1Char(' ') + Quoted(name) + QStringLiteral(" leads outside the destination folder"));
    components.push_back(part);
  }
  return components;
}

class Unpacker {
 public:
  // `rootPathBytes`: the length of the path of `root`, below which every entry must fit a path.
  Unpacker(int root, qsizetype rootPathBytes, const VestroProjectArchiver::UnpackBounds& bounds, TarStream& stream,
           const std::atomic<bool>* cancelled)
      : mRoot(root), mRootPathBytes(rootPathBytes), mBounds(bounds), mStream(stream), mCancelled(cancelled) {}

  void Extract(archive* reader) {
    for (;;) {
      CheckCancelled();
      archive_entry* entry = nullptr;
      mStream.BeginHeaders();
      const int status = archive_read_next_header(reader, &entry);
      mStream.EndHeaders();
      if (status == ARCHIVE_EOF) break;
      CheckRead(status, reader);
      CountEntry();
      ExtractEntry(reader, entry);
      // A file's data has been read to its end. What anything else carries is refused at its
      // first block rather than skipped by the next header, which would decompress it all.
      const void* buffer = nullptr;
      size_t size = 0;
      la_int64_t offset = 0;
      if (NextBlock(reader, &buffer, &size, &offset) && size > 0)
        Refuse(QStringLiteral("entry ") + Quoted(archive_entry_pathname(entry)) +
               QStringLiteral(" carries data, which only a file may"));
    }
    mStream.RaiseStop();
    mParent = FileDescriptor();
    // Folder times last: making their contents changed them.
    if (!mFolderTimes.empty()) SetFolderTimes(mRoot, 0);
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

 private:
  // One more entry, or a folder made for one.
  void CountEntry() {
    if (++mEntries > mBounds.entries)
      FailBound(QStringLiteral("the archive holds more than %1 files and folders").arg(mBounds.entries),
                ArchiveFailure::Kind::TooManyEntries);
  }

  // The folder the first `count` components name below the destination, never reached through a
  // link, made where missing; each folder made counts as an entry. The folder found last stays
  // open, and the kernel walks the path to another in one step where it can: an entry costs a
  // few calls however deep it lies, and only a folder made (counted) costs one more.
  int ParentFolder(const std::vector<QByteArray>& components, size_t count, const QByteArray& name) {
    if (count == 0) return mRoot;
    if (mParent.valid() &&
        std::equal(components.begin(), components.begin() + count, mParentPath.begin(), mParentPath.end()))
      return mParent.get();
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
      const char* part = components[i].constData();
      FileDescriptor next(::openat(above, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!next.valid() && errno == ENOENT) {
        CountEntry();
        if (::mkdirat(above, part, 0777) != 0 && errno != EEXIST)
          Fail(QStringLiteral("making a folder for ") + Quoted(name) + QStringLiteral(" failed: ") +
               SystemError(errno));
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
    mParentPath.assign(components.begin(), components.begin() + count);
    return mParent.get();
  }

  // The folder of the first `count` components, opened in one call that follows no link; invalid
  // with errno set when it cannot be.
  FileDescriptor OpenBeneath(const std::vector<QByteArray>& components, size_t count) const {
    QByteArray path = components[0];
    for (size_t i = 1; i < count; ++i) path += '/' + components[i];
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
  FileDescriptor ExistingFolder(const std::vector<QByteArray>& components, size_t count, const QByteArray& name) {
    if (count > 0 && mWalkInOneStep) {
      FileDescriptor folder = OpenBeneath(components, count);
      if (folder.valid()) return folder;
      if (errno == ELOOP) RefuseThroughLink(name);
      if (errno != ENOSYS && errno != EPERM) RefuseNoTarget(name);
      mWalkInOneStep = false;
    }
    FolderWalk walk = WalkFolders(mRoot, components, count, false);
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

  void ExtractEntry(archive* reader, archive_entry* entry) {
    const char* rawName = archive_entry_pathname(entry);
    if (!rawName) Refuse(QStringLiteral("an entry has no name"));
    const QByteArray name(rawName);
    const std::vector<QByteArray> components = EntryComponents(name, QStringLiteral("entry"));
    // Also once the unpacked folder has taken the destination's place, which is shorter.
    if (mRootPathBytes + 1 + name.size() >= PATH_MAX)
      Refuse(QStringLiteral("entry ") + Quoted(name) +
             QStringLiteral(" would have a path longer than the %1 bytes the system allows").arg(PATH_MAX - 1));
    // The library reads a sparse file's map inside the header, where only the headers' bound holds
    // it; the entry itself is refused here, before anything of it is made.
    if (archive_entry_sparse_count(entry) > 0) RefuseSparse(name);
    const char* hardlink = archive_entry_hardlink(entry);
    const mode_t type = archive_entry_filetype(entry);
    if (components.empty()) {
      if (type == AE_IFDIR && !hardlink) return;  // "./", the destination itself
      Refuse(QStringLiteral("entry ") + Quoted(name) + QStringLiteral(" names the destination folder itself"));
    }
    const size_t depth = components.size() - 1;
    const QByteArray& leaf = components.back();
    const int parent = ParentFolder(components, depth, name);

    if (hardlink) {
      const QByteArray targetName(hardlink);
      const std::vector<QByteArray> target = EntryComponents(targetName, QStringLiteral("hard link target"));
      if (target.empty()) Refuse(QStringLiteral("hard link ") + Quoted(name) + QStringLiteral(" has no target"));
      FileDescriptor targetParent = ExistingFolder(target, target.size() - 1, name);
      struct stat st {};
      if (::fstatat(targetParent.get(), target.back().constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(st.st_mode))
        RefuseNoTarget(name);
      RemoveExisting(parent, leaf, name);
      if (::linkat(targetParent.get(), target.back().constData(), parent, leaf.constData(), 0) != 0)
        Fail(QStringLiteral("hard link ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
      return;
    }

    const mode_t permissions = archive_entry_perm(entry) & 0777;
    timespec times[2];
    const bool hasTimes = EntryTimes(entry, times);
    switch (type) {
      case AE_IFREG:
        ExtractFile(reader, entry, parent, leaf, name, permissions | 0600, hasTimes ? times : nullptr);
        return;
      case AE_IFDIR: {
        if (::mkdirat(parent, leaf.constData(), permissions | 0700) != 0) {
          struct stat st {};
          if (errno != EEXIST || ::fstatat(parent, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
              !S_ISDIR(st.st_mode)) {
            RemoveExisting(parent, leaf, name);
            if (::mkdirat(parent, leaf.constData(), permissions | 0700) != 0)
              Fail(QStringLiteral("making folder ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
          }
        }
        struct stat made {};
        if (hasTimes && ::fstatat(parent, leaf.constData(), &made, AT_SYMLINK_NOFOLLOW) == 0)
          mFolderTimes.insert_or_assign(made.st_ino, std::array<timespec, 2>{times[0], times[1]});
        return;
      }
      case AE_IFLNK: {
        const char* rawTarget = archive_entry_symlink(entry);
        const QByteArray target(rawTarget ? rawTarget : "");
        if (const QString reason = RefusedLink(target, depth); !reason.isEmpty())
          Refuse(QStringLiteral("symbolic link ") + Quoted(name) + QLatin1Char(' ') + reason);
        RemoveExisting(parent, leaf, name);
        if (::symlinkat(target.constData(), parent, leaf.constData()) != 0)
          Fail(QStringLiteral("making symbolic link ") + Quoted(name) + QStringLiteral(" failed: ") +
               SystemError(errno));
        return;
      }
      default:
        Refuse(QStringLiteral("entry ") + Quoted(name) + QLatin1Char(' ') + SpecialFileReason());
    }
  }

  [[noreturn]] static void RefuseSparse(const QByteArray& name) {
    Refuse(QStringLiteral("entry ") + Quoted(name) +
           QStringLiteral(" is a sparse file, which no project or plugin has"));
  }

  void CheckCancelled() const {
    if (mCancelled && mCancelled->load(std::memory_order_relaxed))
      FailBound(QStringLiteral("the unpack was cancelled"), ArchiveFailure::Kind::Cancelled);
  }

  // The entry's next block of data; false at its end.
  bool NextBlock(archive* reader, const void** buffer, size_t* size, la_int64_t* offset) const {
    const int status = archive_read_data_block(reader, buffer, size, offset);
    if (status == ARCHIVE_EOF) return false;
    CheckRead(status, reader);
    CheckCancelled();
    return true;
  }

  // Before anything of the entry's `entryBytes` is written.
  void CheckSize(qint64 entryBytes, const QByteArray& name) {
    if (entryBytes > mBounds.entryBytes)
      FailBound(QStringLiteral("entry ") + Quoted(name) +
                    QStringLiteral(" is larger than the %1 MB a file may have").arg(Megabytes(mBounds.entryBytes)),
                ArchiveFailure::Kind::EntryTooLarge, name);
    if (mTotalBytes + entryBytes > mBounds.totalBytes)
      FailBound(QStringLiteral("the archive's files are larger than the %1 MB they may have together")
                    .arg(Megabytes(mBounds.totalBytes)),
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
      if (qint64(offset) != end) RefuseSparse(name);  // a hole the header's map did not show
      end += qint64(size);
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
    if (end != declared) RefuseSparse(name);  // a hole at its end
    mTotalBytes += end;
    if (times && ::futimens(file.get(), times) != 0)
      Fail(QStringLiteral("setting the times of ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
    if (file.Close() != 0)
      Fail(QStringLiteral("writing ") + Quoted(name) + QStringLiteral(" failed: ") + SystemError(errno));
  }

  // Gives every folder below `folder` (at `depth` below the destination) the times its entry
  // named, found by its inode: no folder's name is kept meanwhile.
  void SetFolderTimes(int folder, size_t depth) {
    std::vector<QByteArray> names;
    if (!ReadFolderNames(folder, names))
      Fail(QStringLiteral("setting the times of a folder failed: ") + SystemError(errno));
    for (const QByteArray& leaf : names) {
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
  qsizetype mRootPathBytes;
  const VestroProjectArchiver::UnpackBounds& mBounds;
  TarStream& mStream;
  const std::atomic<bool>* mCancelled;
  std::vector<QByteArray> mParentPath;  // the folder ParentFolder found last
  FileDescriptor mParent;               // and open
  bool mWalkInOneStep = true;           // until the kernel says it cannot
  std::unordered_map<ino_t, std::array<timespec, 2>> mFolderTimes;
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
  const QString shownName = Quoted(QFile::encodeName(QFileInfo(filePath).fileName()));
  FileDescriptor input(::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat inputStat {};
  if (!input.valid() || ::fstat(input.get(), &inputStat) != 0)
    Fail(shownName + QStringLiteral(" cannot be read: ") + SystemError(errno));
  if (!S_ISREG(inputStat.st_mode)) Fail(shownName + QStringLiteral(" is no file but a folder or a device"));

  const std::optional<off_t> start = ArchiveStart(input.get());
  if (!start) {
    ShowUnrecognisedFormat();
    FailBound(QStringLiteral("File format not understood = ") + filePath, ArchiveFailure::Kind::NotRecognised);
  }

  const QString notTar = shownName + QStringLiteral(" is not a tar archive, plain or compressed with bzip2");
  TarStream stream(input.get(), *start, bounds, cancelled);
  if (!stream.Open()) Refuse(notTar);
  ReadArchive reader(archive_read_new());
  if (!reader) throw std::bad_alloc();
  // Only what project files and plugin packages are made in: tar, its decompression done above.
  Check(archive_read_support_format_tar(reader.get()), "reader.SupportFormat", reader.get());
  stream.BeginHeaders();
  const int opened = archive_read_open(reader.get(), &stream, nullptr, TarStream::Read, nullptr);
  stream.EndHeaders();
  if (opened != ARCHIVE_OK) {
    // Opening reads the start and finds the format: a stream that failed meanwhile says why.
    stream.RaiseStop();
    Refuse(notTar);
  }

  Unpacker(root, staging.size(), bounds, stream, cancelled).Extract(reader.get());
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
    return QStringLiteral("The file is neither a Vestro project file nor a plugin package.");
  return Sentence(failure.reason);
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::Admit(
    const QByteArray& name, mode_t type, qint64 size, const QByteArray& linkTarget, size_t depth) {
  if (const std::optional<Refusal> refused = AdmitEntry()) return refused;
  const QString shown = Quoted(name.mid(2));
  const auto refuse = [this](UnpackFailure::Kind kind, const QString& reason) {
    mRefusal = Refusal{kind, Sentence(reason)};
    return mRefusal;
  };
  // As ProjectBounds::RefusedPath says it of the path.
  if (const QString reason = ProjectBounds::RefusedEntryName(name); !reason.isEmpty())
    return refuse(UnpackFailure::Kind::Refused,
                  shown + QLatin1Char(' ') + reason + QStringLiteral(", more than a project file can hold"));
  switch (type) {
    case AE_IFREG:
      if (size > ProjectBounds::kMaxEntryBytes)
        return refuse(UnpackFailure::Kind::EntryTooLarge,
                      shown + QStringLiteral(" is larger than the %1 MB a project's file may have")
                                  .arg(Megabytes(ProjectBounds::kMaxEntryBytes)));
      // Each size within its own bound: the sum of 100,000 of them cannot overflow.
      mBytes += size;
      if (mBytes > ProjectBounds::kMaxTotalBytes)
        return refuse(UnpackFailure::Kind::TotalTooLarge,
                      QStringLiteral("the show's files are larger than the %1 MB a project file may hold")
                          .arg(Megabytes(ProjectBounds::kMaxTotalBytes)));
      return std::nullopt;
    case AE_IFDIR:
      return std::nullopt;
    case AE_IFLNK:
      if (const QString reason = RefusedLink(linkTarget, depth); !reason.isEmpty())
        return refuse(UnpackFailure::Kind::Refused, shown + QStringLiteral(" is a symbolic link that ") + reason);
      return std::nullopt;
    default:
      return refuse(UnpackFailure::Kind::Refused, shown + QLatin1Char(' ') + SpecialFileReason());
  }
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::AdmitEntry() {
  if (mRefusal) return mRefusal;
  if (++mEntries > ProjectBounds::kMaxEntries)
    mRefusal = Refusal{UnpackFailure::Kind::TooManyEntries,
                       Sentence(QStringLiteral("the show holds more than the %1 files and folders a project file may hold")
                                    .arg(ProjectBounds::kMaxEntries))};
  return mRefusal;
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::Add(
    const QString& relativePath, bool isFolder, qint64 size) {
  const QByteArray name = "./" + relativePath.toUtf8();
  return Admit(name, isFolder ? AE_IFDIR : AE_IFREG, isFolder ? 0 : size, QByteArray(), size_t(name.count('/') - 1));
}

std::optional<VestroProjectArchiver::ProjectTally::Refusal> VestroProjectArchiver::ProjectTally::AddFolderContents(
    const QString& folder, const QSet<QString>& leftOut) {
  if (mRefusal) return mRefusal;
  QSet<QByteArray> names;
  for (const QString& path : leftOut) names.insert(QFile::encodeName(path));
  const QString source = folder.size() > 1 ? StringExtensions::PathStripTrailingSlash(folder) : folder;
  try {
    Packer(nullptr, nullptr, *this, names).AddFolder(QFile::encodeName(source), ".", 0);
    return std::nullopt;
  } catch (const ArchiveFailure& e) {
    if (e.kind != ArchiveFailure::Kind::Other) return mRefusal;
    DebugExtensions::Log(QStringLiteral("ProjectTally: ") + e.Message());
  } catch (const std::exception& e) {
    DebugExtensions::Log(QStringLiteral("ProjectTally: ") + QString::fromLocal8Bit(e.what()));
  }
  mRefusal = Refusal{UnpackFailure::Kind::Other,
                     QStringLiteral("The folder ") + StringExtensions::InQuotes(source) +
                         QStringLiteral(" could not be read.")};
  return mRefusal;
}

bool VestroProjectArchiver::PackProject(const QString& sourceFolder, const QString& destinationPath, QString* refusal) {
  if (refusal) refusal->clear();
  try {
    Pack(sourceFolder, destinationPath);
    return true;
  } catch (const ArchiveFailure& e) {
    DebugExtensions::Log(QStringLiteral("PackProject: ") + e.Message());
    // A refusal of what the folder holds (a tally's), not a failure of the system.
    if (refusal && e.kind != ArchiveFailure::Kind::Other) *refusal = Sentence(e.Message());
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
