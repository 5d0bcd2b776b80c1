#include "WorkingFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "DebugExtensions.h"
#include "FileHelpers.h"
#include "FolderHandle.h"
#include "StringHelpers.h"
#include "UnwaitedWork.h"

namespace {
const QLatin1String kWorkingLockName("in-use.lock");
const QLatin1String kWorkingRecordName("project.json");
const QLatin1String kWorkingRecordBesideName("project.json.new");  // the record as it is written
const QLatin1String kWorkingMarkName("changed");
// A record is a few hundred bytes, a lock file a few lines; anything far larger is no file of ours.
constexpr qint64 kWorkingRecordMaxBytes = 64 * 1024;
constexpr qint64 kWorkingLockMaxBytes = 4 * 1024;

struct WorkingTally {
  std::atomic<quint64> folders{0};
  std::atomic<quint64> records{0};
  std::atomic<quint64> identities{0};
};
WorkingTally& Tallied() {
  static WorkingTally* const tally = new WorkingTally;
  return *tally;
}

QString WorkingReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The locks by which this program holds a working folder: the system's lock on the folder itself
// (none on a disk that takes no lock) and on its lock file, the one this program wrote there or
// the one a program that ended left (kept as it is: it says who left the work). Closing a
// descriptor drops its lock. The folder claimed is known by its identity from then on: its path
// may be made to lead elsewhere (a link put in its place), and nothing is done there.
class WorkingFolderLock {
 public:
  WorkingFolderLock(int folder, const struct stat& identity, int file, QByteArray filePath, bool written)
      : mFolder(folder),
        mDevice(identity.st_dev),
        mInode(identity.st_ino),
        mFile(file),
        mFilePath(std::move(filePath)),
        mWritten(written) {}
  WorkingFolderLock(const WorkingFolderLock&) = delete;
  WorkingFolderLock& operator=(const WorkingFolderLock&) = delete;
  ~WorkingFolderLock() { LetGo(); }

  // Lets the folder go: the lock file this program wrote goes first, while it is still held, so
  // that no program takes it in between; then the folder's own lock.
  void LetGo() {
    if (mFile >= 0) {
      struct stat held {};
      struct stat there {};
      if (mWritten && ::fstat(mFile, &held) == 0 && ::lstat(mFilePath.constData(), &there) == 0 &&
          held.st_dev == there.st_dev && held.st_ino == there.st_ino)
        ::unlink(mFilePath.constData());
      ::close(mFile);
      mFile = -1;
    }
    if (mFolder >= 0) {
      ::close(mFolder);
      mFolder = -1;
    }
  }

  // A descriptor of its own of the folder claimed: the one held, or, once let go (a look for
  // every project keeps none), `path` opened anew when it is still that folder. -1 when it is
  // not, errno saying why.
  int Open(const QByteArray& path) const {
    if (mFolder >= 0) return ::fcntl(mFolder, F_DUPFD_CLOEXEC, 0);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && !Is(fd)) {
      ::close(fd);
      errno = ESTALE;
      return -1;
    }
    return fd;
  }

  // Whether the descriptor `fd` is of the folder claimed.
  bool Is(int fd) const {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && status.st_dev == mDevice && status.st_ino == mInode;
  }

  // Whether `path` leads to the folder claimed, itself no link.
  bool At(const QByteArray& path) const {
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_dev == mDevice &&
           status.st_ino == mInode;
  }

 private:
  int mFolder;
  dev_t mDevice;
  ino_t mInode;
  int mFile;
  QByteArray mFilePath;
  bool mWritten;
};

class ProjectClaim;

// A working folder this program holds: its locks and, when it was made or found for its project
// alone, that project's claim; whether its mark of a change is made, and how many changes were
// marked.
struct HeldWorkingFolder {
  std::shared_ptr<WorkingFolderLock> lock;
  bool marked = false;
  std::shared_ptr<ProjectClaim> project;
  quint64 changes = 0;
};

// The folders this program holds, by working folder, and those it let go with their work. Never
// freed: a pack still running while the program ends may yet ask for them.
struct HeldWorkingFolders {
  QMutex lock;
  QHash<QString, HeldWorkingFolder> held;
  QSet<QString> released;
};
HeldWorkingFolders& Held() {
  static HeldWorkingFolders* const held = new HeldWorkingFolders;
  return *held;
}

QString WorkingFolderOf(const QString& showFolder) {
  return QFileInfo(QDir::cleanPath(QDir(showFolder).absolutePath())).absolutePath();
}

// Whether `folder` is one of the working folders (its path, not its contents, is looked at).
bool IsWorkingFolder(const QString& folder) {
  try {
    return QFileInfo(folder).absolutePath() == QDir::cleanPath(WorkingFolders::Root());
  } catch (const FileExtensions::FileError&) {
    return false;
  }
}

bool IsPlainName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/');
}

// Whether a record's project is a project file by a whole path: absolute, with no control
// character in it, and a ".vs2" file. Anything else (a relative name, a line break, a system file)
// is no project this program made a folder for.
bool IsProjectPath(const QString& path) {
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
  if (std::any_of(path.cbegin(), path.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
               c.category() == QChar::Separator_Paragraph;
      }))
    return false;
  const QString leaf = QFileInfo(path).fileName();
  return IsPlainName(leaf) &&
         StringExtensions::PathExtension(leaf).compare(QLatin1String("vs2"), Qt::CaseInsensitive) == 0;
}

// The regular file at `path` (in the folder of the descriptor `folder`, when given), opened for
// reading without following a link or waiting on a FIFO, read whole when it holds at most `limit`
// bytes. Nothing when there is no file (`missing` says so), when it is no regular file or too
// large, or when it cannot be read.
std::optional<QByteArray> ReadOwnFile(const QString& path, qint64 limit, bool* missing = nullptr,
                                      int folder = AT_FDCWD) {
  if (missing) *missing = false;
  const int fd = ::openat(folder, QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (missing) *missing = errno == ENOENT;
    return std::nullopt;
  }
  struct stat status {};
  std::optional<QByteArray> bytes;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= limit) {
    QByteArray read(qsizetype(status.st_size), '\0');
    qsizetype done = 0;
    while (done < read.size()) {
      const ssize_t got = ::read(fd, read.data() + done, size_t(read.size() - done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += got;
    }
    if (done == read.size()) bytes = read;
  }
  ::close(fd);
  return bytes;
}

// What a record says ("since" is there for a person looking at the folder; the notes of what the
// work gave up, NoteGivenUp, for its offer).
struct WorkingRecord {
  QString projectFile;
  QString show;
  std::optional<WorkingFolders::FileMark> file;
  QDateTime since;
  QStringList givenUp;
};

const QLatin1String kWorkingGivenUpKey("givenUp");

// A record as it was read: the record, or why there is none.
struct WorkingRecordRead {
  std::optional<WorkingRecord> record;
  WorkingFolders::Unmatched::Why why = WorkingFolders::Unmatched::Why::NoRecord;
};

// Writes `record` as the record of the working folder of the descriptor `folder`; `error`, when
// given, says why it could not be.
bool WriteWorkingRecord(int folder, const WorkingRecord& record, QString* error = nullptr) {
  QJsonObject object;
  object.insert(QLatin1String("project"), QDir::cleanPath(QFileInfo(record.projectFile).absoluteFilePath()));
  object.insert(QLatin1String("show"), record.show);
  object.insert(QLatin1String("since"), record.since.toUTC().toString(Qt::ISODateWithMs));
  if (const std::optional<WorkingFolders::FileMark>& file = record.file) {
    // Whole numbers each, which JSON's numbers hold exactly.
    object.insert(QLatin1String("file"), QJsonObject{{QLatin1String("size"), double(file->size)},
                                                     {QLatin1String("seconds"), double(file->seconds)},
                                                     {QLatin1String("nanoseconds"), double(file->nanoseconds)}});
  }
  if (!record.givenUp.isEmpty()) object.insert(kWorkingGivenUpKey, QJsonArray::fromStringList(record.givenUp));
  // Written beside it and put in its place whole, never through a link; the system says why not.
  const QByteArray name = QFile::encodeName(kWorkingRecordName);
  const QByteArray beside = QFile::encodeName(kWorkingRecordBesideName);
  const QByteArray bytes = QJsonDocument(object).toJson();
  ::unlinkat(folder, beside.constData(), 0);  // one cut off as it was written, or a link put there
  const int fd =
      ::openat(folder, beside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  bool written = fd >= 0;
  for (qsizetype done = 0; written && done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (wrote < 0 && errno == EINTR) continue;
    written = wrote > 0;
    if (written) done += wrote;
  }
  written = written && ::fsync(fd) == 0;
  int failure = errno;
  if (fd >= 0 && ::close(fd) != 0 && written) {
    written = false;
    failure = errno;
  }
  if (written && ::renameat(folder, beside.constData(), folder, name.constData()) == 0) return true;
  if (written) failure = errno;
  if (fd >= 0) ::unlinkat(folder, beside.constData(), 0);
  if (error) *error = QString::fromLocal8Bit(std::strerror(failure));
  return false;
}

std::optional<WorkingFolders::FileMark> ReadFileMark(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  const auto whole = [&object](const char* key) -> std::optional<qint64> {
    const QJsonValue number = object.value(QLatin1String(key));
    if (!number.isDouble()) return std::nullopt;
    const double read = number.toDouble();
    if (read < 0 || read > 9.0e15 || read != double(qint64(read))) return std::nullopt;
    return qint64(read);
  };
  const std::optional<qint64> size = whole("size");
  const std::optional<qint64> seconds = whole("seconds");
  const std::optional<qint64> nanoseconds = whole("nanoseconds");
  if (!size || !seconds || !nanoseconds || *nanoseconds >= 1000000000) return std::nullopt;
  return WorkingFolders::FileMark{*size, *seconds, *nanoseconds};
}

// The record of `folder`; once it is claimed, read through `held`, its descriptor.
WorkingRecordRead ReadWorkingRecord(const QString& folder, int held = -1) {
  ++Tallied().records;
  using Why = WorkingFolders::Unmatched::Why;
  WorkingRecordRead read;
  bool missing = false;
  const std::optional<QByteArray> bytes =
      held >= 0 ? ReadOwnFile(kWorkingRecordName, kWorkingRecordMaxBytes, &missing, held)
                : ReadOwnFile(QDir(folder).filePath(kWorkingRecordName), kWorkingRecordMaxBytes, &missing);
  read.why = missing ? Why::NoRecord : Why::Unreadable;
  if (!bytes) return read;
  const QJsonDocument document = QJsonDocument::fromJson(*bytes);
  const QJsonObject object = document.object();
  const QJsonValue project = object.value(QLatin1String("project"));
  const QJsonValue show = object.value(QLatin1String("show"));
  if (!document.isObject() || !project.isString() || !show.isString() || !IsPlainName(show.toString())) return read;
  if (!IsProjectPath(project.toString())) {
    read.why = Why::NoProject;
    return read;
  }
  QStringList givenUp;
  for (const QJsonValue& each : object.value(kWorkingGivenUpKey).toArray())
    if (each.isString()) givenUp << each.toString();
  read.record = WorkingRecord{QDir::cleanPath(project.toString()), show.toString(),
                              ReadFileMark(object.value(QLatin1String("file"))),
                              QDateTime::fromString(object.value(QLatin1String("since")).toString(), Qt::ISODateWithMs),
                              givenUp};
  return read;
}

// Whether the record's project is `projectFile` (whose identity `target` the look read once):
// the same path, or another path to the same file.
bool IsProjectOf(const WorkingRecord& record, const QString& projectFile, const QString& target) {
  if (record.projectFile == target) return true;
  ++Tallied().identities;
  return FileExtensions::SameFile(record.projectFile, projectFile);
}

WorkingFolders::FileSince SinceMarked(const WorkingRecord& record) {
  const std::optional<WorkingFolders::FileMark> now = WorkingFolders::MarkOf(record.projectFile);
  if (!now) return WorkingFolders::FileSince::Gone;
  if (!record.file) return WorkingFolders::FileSince::Untold;
  return *now == *record.file ? WorkingFolders::FileSince::Same : WorkingFolders::FileSince::Changed;
}

// Whether a program holds the lock of the descriptor `fd` (its own, taken and given back at once:
// a free lock is not kept).
bool LockedElsewhere(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    ::flock(fd, LOCK_UN);
    return false;
  }
  return errno == EWOULDBLOCK;
}

// What this program's own lock file says: "process\nprogram\ncomputer\nmachine\nboot\n", as
// QLockFile writes it, so that an older program sees the folder as held while this one runs.
QByteArray OwnLockText() {
  const QString program = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
  return QByteArray::number(qint64(::getpid())) + '\n' + program.toUtf8() + '\n' +
         QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
         '\n';
}

// How a claim of a working folder went.
struct WorkingClaim {
  std::shared_ptr<WorkingFolderLock> lock;  // none when another program holds it
  WorkingFolders::LeftLock found = WorkingFolders::LeftLock::Missing;
  QString host;
};

// A lock file no program holds: who it names.
void ReadStaleLock(int fd, WorkingClaim& claim) {
  claim.found = WorkingFolders::LeftLock::Unreadable;
  QByteArray text(kWorkingLockMaxBytes, '\0');
  const ssize_t got = ::read(fd, text.data(), size_t(text.size()));
  if (got < 0) return;
  claim.found = WorkingFolders::LeftLock::Nameless;
  if (got == 0) return;
  text.truncate(got);
  const QList<QByteArray> lines = text.split('\n');
  bool number = false;
  if (lines.size() < 3 || lines.at(0).toLongLong(&number) <= 0 || !number) return;
  const QString host = QString::fromUtf8(lines.at(2));
  if (host.isEmpty() || host == QSysInfo::machineHostName()) {
    claim.found = WorkingFolders::LeftLock::Ended;
    return;
  }
  claim.found = WorkingFolders::LeftLock::OtherComputer;
  // Shown to the user: a computer's name, without anything that would break a line.
  claim.host = host.left(255);
  claim.host.removeIf([](QChar c) { return !c.isPrint(); });
}

// This program's own lock file `name` in the folder `folder`, made new and held; none where it
// cannot be made (it is there already, the disk is full or read-only).
int WriteOwnLock(int folder, const QByteArray& name) {
  const int fd =
      ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  ::flock(fd, LOCK_EX | LOCK_NB);
  const QByteArray text = OwnLockText();
  if (::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size())) return fd;
  ::unlinkat(folder, name.constData(), 0);
  ::close(fd);
  return -1;
}

// Takes `folder` for this program: the folder's own lock first, then its lock file. A lock file
// no program holds is stale, whatever it says (empty, garbage, a process gone, another computer):
// it is kept as it is, held, and read for who left the work; one that is not a file is left in
// place. Where there is none, this program writes its own. Nothing while another running program
// holds either. Called with Held().lock taken, for a folder this program does not hold.
WorkingClaim ClaimWorkingFolder(const QString& folder) {
  WorkingClaim claim;
  const int own = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (own < 0) return claim;
  struct stat identity {};
  if (::fstat(own, &identity) != 0) {
    ::close(own);
    return claim;
  }
  bool unlockable = false;
  if (::flock(own, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      ::close(own);
      return claim;
    }
    // The disk takes no lock: the folder is taken by this program alone, as far as it can tell.
    // Its descriptor is kept all the same, for what is done in it from now on.
    unlockable = true;
  }
  const QByteArray lockPath = QFile::encodeName(QDir(folder).filePath(kWorkingLockName));
  const QByteArray lockName = QFile::encodeName(kWorkingLockName);
  int lockFile = -1;
  bool written = false;
  struct stat status {};
  if (::fstatat(own, lockName.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    lockFile = WriteOwnLock(own, lockName);
    written = lockFile >= 0;
  } else if (!S_ISREG(status.st_mode)) {
    claim.found = WorkingFolders::LeftLock::Unreadable;
  } else if ((lockFile = ::openat(own, lockName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) < 0) {
    claim.found = WorkingFolders::LeftLock::Unreadable;
  } else if (LockedElsewhere(lockFile)) {
    // An older program holds the lock file it wrote.
    ::close(lockFile);
    ::close(own);
    return claim;
  } else {
    ::flock(lockFile, LOCK_EX | LOCK_NB);
    ReadStaleLock(lockFile, claim);
  }
  if (unlockable) claim.found = WorkingFolders::LeftLock::Unlockable;
  claim.lock = std::make_shared<WorkingFolderLock>(own, identity, lockFile, lockPath, written);
  return claim;
}

// Whether another program holds `folder`, which this program does not: its own lock, or the lock
// file an older program holds.
bool HeldElsewhere(const QString& folder) {
  const int own = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (own < 0) return false;
  bool held = LockedElsewhere(own);
  ::close(own);
  if (held) return true;
  const int file = ::open(QFile::encodeName(QDir(folder).filePath(kWorkingLockName)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return false;
  struct stat status {};
  held = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && LockedElsewhere(file);
  ::close(file);
  return held;
}

WorkingFolders::LeftDisk DiskOf(const QString& folder) {
  struct statvfs disk {};
  if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0) return WorkingFolders::LeftDisk::Writable;
  if (disk.f_flag & ST_RDONLY) return WorkingFolders::LeftDisk::ReadOnly;
  return disk.f_bavail == 0 ? WorkingFolders::LeftDisk::Full : WorkingFolders::LeftDisk::Writable;
}

// Why an entry of `folder` could not be removed, in the system's words.
FileExtensions::FileError RemovalError(const QString& folder, const RemovalFailure& failure) {
  return FileExtensions::FileError(
      QStringLiteral("Could not remove \"%1\": %2.")
          .arg(folder + u'/' + QFile::decodeName(failure.path), QString::fromLocal8Bit(std::strerror(failure.error))));
}

// What a removal of `folder` tells its test hook: each entry's path.
RemovalWatch RemovalWatchOf(const QString& folder) {
  const std::function<void(const QString&)>& before = WorkingFolders::BeforeEachRemoval();
  if (!before) return RemovalWatch();
  return [folder, &before](const QByteArray& path) { before(folder + u'/' + QFile::decodeName(path)); };
}

// Removes the working folder, its lock file last and its own lock after that: no other program
// claims it while it goes. Everything goes through the descriptor of the folder claimed, so a
// link put in its place or in place of anything in it leads nowhere: only what is in that folder
// is removed, however deep it nests, and its name only while it is still that folder. Raises
// FileError when an entry cannot be removed (the rest goes all the same), or the folder at its
// path is no longer the one claimed.
void RemoveWorkingFolder(const QString& folder, const std::shared_ptr<WorkingFolderLock>& lock) {
  const QByteArray path = QFile::encodeName(folder);
  const FileDescriptor own(
      lock ? lock->Open(path) : ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!own.valid()) {
    // Gone already (a look found no work in it): nothing of it is left to remove.
    if (errno == ENOENT) return;
    throw FileExtensions::FileError(
        QStringLiteral("Could not remove the folder \"%1\": it is not the working folder it was.").arg(folder));
  }
  const QByteArray lockName = QFile::encodeName(kWorkingLockName);
  const RemovalWatch watch = RemovalWatchOf(folder);
  if (const std::optional<RemovalFailure> failure = RemoveContents(own.get(), lockName, watch))
    throw RemovalError(folder, *failure);
  // Whoever's it is: the one this program wrote, or the one a program that ended left.
  if (const std::optional<RemovalFailure> failure = RemoveEntry(own.get(), lockName, watch))
    throw RemovalError(folder, *failure);
  if (lock) lock->LetGo();
  const FileDescriptor root(
      ::open(QFile::encodeName(QFileInfo(folder).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const QByteArray leaf = QFile::encodeName(QFileInfo(folder).fileName());
  struct stat mine {};
  struct stat there {};
  if (root.valid() && ::fstat(own.get(), &mine) == 0) {
    if (::fstatat(root.get(), leaf.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) return;
    if (there.st_dev == mine.st_dev && there.st_ino == mine.st_ino &&
        ::unlinkat(root.get(), leaf.constData(), AT_REMOVEDIR) == 0)
      return;
  }
  throw FileExtensions::FileError(QStringLiteral("Could not remove the folder \"%1\"").arg(folder));
}

QDateTime ModifiedAt(const QString& path) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return QDateTime();
  return QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000,
                                        Qt::UTC);
}

// The newest modification time of the folder and everything in it; links are not followed, and a
// removed entry shows in its folder's time.
QDateTime LastChangeBelow(const QString& folder) {
  QDateTime newest = ModifiedAt(folder);
  QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) newest = std::max(newest, ModifiedAt(entries.next()));
  return newest;
}

// Each working folder by its path, oldest name first; links among them are no working folders.
QStringList WorkingFoldersIn(const QString& root) {
  QStringList folders;
  for (const QString& name :
       QDir(root).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
    ++Tallied().folders;
    folders << root + u'/' + name;
  }
  return folders;
}

// Whether the folder of the descriptor `folder` holds anything besides its lock, record (or one
// cut off as it was written) and mark; true when it cannot be read.
bool HoldsBesideItsOwn(int folder) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!entries) {
    if (listing >= 0) ::close(listing);
    return true;
  }
  bool beside = false;
  while (const dirent* entry = beside ? nullptr : ::readdir(entries)) {
    const QString name = QFile::decodeName(entry->d_name);
    beside = name != QLatin1String(".") && name != QLatin1String("..") && name != kWorkingLockName &&
             name != kWorkingRecordName && name != kWorkingRecordBesideName && name != kWorkingMarkName;
  }
  ::closedir(entries);
  return beside;
}

// A working folder of no work goes; one that cannot is logged, and left for the next look.
void RemoveIdleWorkingFolder(const QString& folder, const std::shared_ptr<WorkingFolderLock>& lock) {
  try {
    RemoveWorkingFolder(folder, lock);
  } catch (const FileExtensions::FileError& error) {
    DebugExtensions::Log(QStringLiteral("A working folder of no work stays: ") + error.Message());
  }
}

// A descriptor of the working folder `folder`: of the folder this program claimed there, while
// its path still leads to it; else of what is at its path, no link. -1 when there is none,
// `error` (when given) saying why.
int OpenWorkingFolder(const QString& folder, QString* error = nullptr) {
  const QByteArray path = QFile::encodeName(folder);
  std::shared_ptr<WorkingFolderLock> lock;
  {
    HeldWorkingFolders& held = Held();
    const QMutexLocker locked(&held.lock);
    lock = held.held.value(folder).lock;
  }
  if (lock && !lock->At(path)) {
    if (error)
      *error = QStringLiteral(
                   "\"%1\" is no longer the working folder Vestro Studio made there: something else was "
                   "put in its place")
                   .arg(folder);
    return -1;
  }
  const int fd =
      lock ? lock->Open(path) : ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && error) *error = WorkingReason();
  return fd;
}

// The claims of projects this program holds: by lock file, its descriptor and how many hold it.
struct HeldClaims {
  QMutex lock;
  QHash<QByteArray, std::pair<int, int>> claims;
};
HeldClaims& Claims() {
  static HeldClaims* const claims = new HeldClaims;
  return *claims;
}

// A program's claim of one project: a lock file among the working folders named after the
// project's real path (every path to the file names one, in every program of the user), held with
// the system's lock while the program looks for the project's working folders and for as long as
// it holds one it made or found for the project, so that for each program its look and what it
// makes after are one step. Taken without waiting: held elsewhere, another program has the project
// open or is opening it. Its name goes while it is still held (a program that ends otherwise leaves
// it, and the next claim takes it); a claim that finds its file's name gone or made anew meanwhile
// takes the new one. Shared by the looks and folders of one program.
class ProjectClaim {
 public:
  // The claim of `projectFile`; none when another program holds it (`busy`), or when it cannot be
  // taken (`why`, when given, then says so in the system's words): its lock file cannot be opened
  // or locked, or stays in no place long enough. Unclaimed, whether another program has the project
  // open cannot be told.
  static std::shared_ptr<ProjectClaim> Take(const QString& root, const QString& projectFile, bool* busy,
                                            QString* why = nullptr) {
    *busy = false;
    const QByteArray path = ClaimPath(root, projectFile);
    HeldClaims& claims = Claims();
    const QMutexLocker locked(&claims.lock);
    if (const auto found = claims.claims.find(path); found != claims.claims.end()) {
      ++found->second;
      return std::shared_ptr<ProjectClaim>(new ProjectClaim(path));
    }
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
      const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
      if (fd < 0) return Untaken(path, why);
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *busy = errno == EWOULDBLOCK;
        const std::shared_ptr<ProjectClaim> untaken = *busy ? nullptr : Untaken(path, why);
        ::close(fd);
        return untaken;
      }
      if (IsAt(fd, path)) {
        claims.claims.insert(path, {fd, 1});
        return std::shared_ptr<ProjectClaim>(new ProjectClaim(path));
      }
      ::close(fd);  // let go by its last holder meanwhile: its name is gone, or another's
    }
    errno = EAGAIN;
    return Untaken(path, why);
  }

  ~ProjectClaim() {
    HeldClaims& claims = Claims();
    const QMutexLocker locked(&claims.lock);
    const auto found = claims.claims.find(mPath);
    if (found == claims.claims.end() || --found->second > 0) return;
    const int fd = found->first;
    if (IsAt(fd, mPath)) ::unlink(mPath.constData());
    ::close(fd);
    claims.claims.erase(found);
  }

  ProjectClaim(const ProjectClaim&) = delete;
  ProjectClaim& operator=(const ProjectClaim&) = delete;

 private:
  static constexpr int kClaimAttempts = 16;

  explicit ProjectClaim(QByteArray path) : mPath(std::move(path)) {}

  // No claim, `why` saying what errno says of its lock file.
  static std::shared_ptr<ProjectClaim> Untaken(const QByteArray& path, QString* why) {
    if (why) *why = QStringLiteral("\"%1\": %2").arg(QFile::decodeName(path), WorkingReason());
    return nullptr;
  }

  // The lock file of `projectFile`'s claim in `root`: its real path hashed, or where the file is
  // missing, its folder's real path and its name.
  static QByteArray ClaimPath(const QString& root, const QString& projectFile) {
    const QFileInfo file(projectFile);
    QString real = file.canonicalFilePath();
    if (real.isEmpty()) {
      const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
      real = folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : folder + u'/' + file.fileName();
    }
    return QFile::encodeName(root) + "/claim-" +
           QCryptographicHash::hash(QFile::encodeName(real), QCryptographicHash::Sha256).toHex() + ".lock";
  }

  // Whether the descriptor is of the regular file at `path`.
  static bool IsAt(int fd, const QByteArray& path) {
    struct stat held {};
    struct stat there {};
    return ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::lstat(path.constData(), &there) == 0 &&
           held.st_dev == there.st_dev && held.st_ino == there.st_ino;
  }

  QByteArray mPath;
};

// Why a project could not be claimed for this program: `why` names the claim's lock file and what
// the system said of it.
QString UnclaimedText(const QString& projectFile, const QString& why) {
  return QStringLiteral(
             "\"%1\" could not be claimed for this Vestro Studio alone, so whether another Vestro Studio has it "
             "open cannot be told (%2).")
      .arg(QFileInfo(projectFile).fileName(), why);
}

// What Make raises for a project another running program has open.
WorkingFolders::OpenElsewhere OpenInAnother(const QString& projectFile) {
  return WorkingFolders::OpenElsewhere(
      QStringLiteral("\"%1\" is open in another Vestro Studio.").arg(QFileInfo(projectFile).fileName()));
}
}  // namespace

QThreadPool& WorkingFolders::Workers() {
  static QThreadPool& workers = UnwaitedWork::NewPool();
  return workers;
}

QString WorkingFolders::Root() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) throw FileExtensions::FileError(QStringLiteral("The user's data folder is not known."));
  const QString root = QDir::cleanPath(data + QStringLiteral("/Vestro Studio/Working Projects"));
  const QByteArray path = QFile::encodeName(root);
  struct stat status {};
  if (::lstat(path.constData(), &status) != 0) {
    QDir().mkpath(QFileInfo(root).path());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
      throw FileExtensions::FileError(
          QStringLiteral("The folder \"%1\" could not be made: %2.").arg(root, WorkingReason()));
    if (::lstat(path.constData(), &status) != 0)
      throw FileExtensions::FileError(QStringLiteral("The folder \"%1\" could not be made.").arg(root));
  }
  // Private to the user, as a temporary folder is: a link or another's folder is refused.
  if (S_ISLNK(status.st_mode))
    throw FileExtensions::FileError(
        QStringLiteral("\"%1\" is a link. Vestro Studio keeps unsaved work only in a folder of its own there.")
            .arg(root));
  if (!S_ISDIR(status.st_mode)) throw FileExtensions::FileError(QStringLiteral("\"%1\" is not a folder.").arg(root));
  if (status.st_uid != ::geteuid())
    throw FileExtensions::FileError(QStringLiteral("The folder \"%1\" belongs to another user.").arg(root));
  if ((status.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
    throw FileExtensions::FileError(
        QStringLiteral("The folder \"%1\" could not be made private: %2.").arg(root, WorkingReason()));
  return root;
}

QString WorkingFolders::Make(const QString& projectFile) {
  const QString leaf = QFileInfo(projectFile).fileName();
  if (!IsPlainName(leaf)) throw FileExtensions::FileError(QStringLiteral("\"%1\" names no file.").arg(projectFile));
  const QString root = Root();
  // Claimed for as long as this program holds the folder: held elsewhere, another program has
  // the project open, or is opening it.
  bool busy = false;
  QString why;
  const std::shared_ptr<ProjectClaim> claimed = ProjectClaim::Take(root, projectFile, &busy, &why);
  if (busy) throw OpenInAnother(projectFile);
  if (!claimed) throw FileExtensions::FileError(UnclaimedText(projectFile, why));
  QByteArray name = QFile::encodeName(root + QStringLiteral("/XXXXXX"));
  HeldWorkingFolders& held = Held();
  const QMutexLocker locked(&held.lock);
  if (!::mkdtemp(name.data()))
    throw FileExtensions::FileError(
        QStringLiteral("No working folder could be made in \"%1\": %2.").arg(root, WorkingReason()));
  const QString folder = QFile::decodeName(name);
  const WorkingClaim claim = ClaimWorkingFolder(folder);
  const QString show = QDir(folder).filePath(leaf);
  // Recorded at once, so that another program sees whose folder it is while the unpack runs; with
  // no mark yet it holds no work, and a folder left by an unpack that never ended goes.
  QString failure;
  QString recordError;
  const FileDescriptor own(claim.lock ? claim.lock->Open(name) : -1);
  if (!own.valid())
    failure = QStringLiteral("it could not be locked.");
  else if (::mkdirat(own.get(), QFile::encodeName(leaf).constData(), 0700) != 0)
    failure = QStringLiteral("its show folder could not be made: ") + WorkingReason() + u'.';
  else if (!WriteWorkingRecord(own.get(),
                               {.projectFile = projectFile,
                                .show = leaf,
                                .file = MarkOf(projectFile),
                                .since = QDateTime::currentDateTimeUtc()},
                               &recordError))
    failure = QStringLiteral("its record could not be written: ") + recordError + u'.';
  if (!failure.isEmpty()) {
    RemoveIdleWorkingFolder(folder, claim.lock);
    throw FileExtensions::FileError(QStringLiteral("A working folder was made in \"%1\", but ").arg(root) + failure);
  }
  held.held.insert(folder, HeldWorkingFolder{claim.lock, false, claimed});
  return show;
}

std::optional<WorkingFolders::FileMark> WorkingFolders::MarkOf(const QString& path) {
  struct stat status {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
    return std::nullopt;
  return FileMark{qint64(status.st_size), qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec)};
}

bool WorkingFolders::Record(const QString& showFolder, const QString& projectFile, const QDateTime& since,
                            std::optional<quint64> changesSeen, std::optional<FileMark> file, QString* error) {
  const QString folder = WorkingFolderOf(showFolder);
  const QString show = QFileInfo(QDir::cleanPath(QDir(showFolder).absolutePath())).fileName();
  if (!IsWorkingFolder(folder) || !IsPlainName(show)) {
    if (error) *error = QStringLiteral("\"%1\" is no working folder's show").arg(showFolder);
    return false;
  }
  // Through the folder claimed: never into what was put in its place.
  const FileDescriptor own(OpenWorkingFolder(folder, error));
  if (!own.valid() ||
      !WriteWorkingRecord(own.get(),
                          {.projectFile = projectFile, .show = show, .file = file ? file : MarkOf(projectFile), .since = since},
                          error))
    return false;
  // The folder holds that project's work now: held with its claim (packed into another file, it
  // takes that file's and lets the other go), unless another program is opening the file.
  bool busy = false;
  const std::shared_ptr<ProjectClaim> claim = ProjectClaim::Take(QFileInfo(folder).path(), projectFile, &busy);
  // With the mark, under the lock: a change marked meanwhile is not taken for marked already.
  HeldWorkingFolders& held = Held();
  const QMutexLocker locked(&held.lock);
  const auto holder = held.held.find(folder);
  if (claim && holder != held.held.end()) holder->project = claim;
  if (changesSeen && holder != held.held.end() && holder->changes != *changesSeen) return true;
  if (::unlinkat(own.get(), QFile::encodeName(kWorkingMarkName).constData(), 0) != 0 && errno != ENOENT) {
    if (error) *error = WorkingReason();
    return false;
  }
  if (const auto found = held.held.find(folder); found != held.held.end()) found->marked = false;
  return true;
}

bool WorkingFolders::NoteGivenUp(const QString& showFolder, const QString& what, QString* error) {
  const QString folder = WorkingFolderOf(showFolder);
  if (!IsWorkingFolder(folder)) {
    if (error) *error = QStringLiteral("\"%1\" is no working folder's show").arg(showFolder);
    return false;
  }
  // Through the folder claimed, onto the record as it is: only the note is added.
  const FileDescriptor own(OpenWorkingFolder(folder, error));
  if (!own.valid()) return false;
  std::optional<WorkingRecord> record = ReadWorkingRecord(folder, own.get()).record;
  if (!record) {
    if (error) *error = QStringLiteral("its record could not be read");
    return false;
  }
  if (record->givenUp.contains(what)) return true;
  record->givenUp.append(what);
  return WriteWorkingRecord(own.get(), *record, error);
}

bool WorkingFolders::MarkChanged(const QString& showFolder) {
  const QString folder = WorkingFolderOf(showFolder);
  HeldWorkingFolders& held = Held();
  const QMutexLocker locked(&held.lock);
  const auto found = held.held.find(folder);
  if (found == held.held.end()) return false;
  ++found->changes;
  if (found->marked) return true;
  // An empty file: its name is the mark. Made without waiting for the disk, as the change is, in
  // the folder claimed, and never through a link or into a FIFO put in its place; whatever is there
  // marks the folder.
  const FileDescriptor own(found->lock ? found->lock->Open(QFile::encodeName(folder)) : -1);
  if (!own.valid()) return false;
  const QByteArray mark = QFile::encodeName(kWorkingMarkName);
  const FileDescriptor made(
      ::openat(own.get(), mark.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  struct stat status {};
  found->marked = made.valid() || ::fstatat(own.get(), mark.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
  return found->marked;
}

bool WorkingFolders::IsWorkingShow(const QString& showFolder) {
  return IsWorkingFolder(WorkingFolderOf(showFolder));
}

quint64 WorkingFolders::Changes(const QString& showFolder) {
  HeldWorkingFolders& held = Held();
  const QMutexLocker locked(&held.lock);
  return held.held.value(WorkingFolderOf(showFolder)).changes;
}

std::optional<WorkingFolders::FileSince> WorkingFolders::SinceRecord(const QString& showFolder,
                                                                     const QString& projectFile) {
  const QString folder = WorkingFolderOf(showFolder);
  if (!IsWorkingFolder(folder)) return std::nullopt;
  const FileDescriptor own(OpenWorkingFolder(folder));
  if (!own.valid()) return std::nullopt;
  const WorkingRecordRead read = ReadWorkingRecord(folder, own.get());
  if (!read.record) return std::nullopt;
  if (!FileExtensions::SameFile(read.record->projectFile, projectFile)) {
    // A record of another file: whether this one was written since cannot be told.
    return MarkOf(projectFile) ? FileSince::Untold : FileSince::Gone;
  }
  return SinceMarked(*read.record);
}

bool WorkingFolders::HeldByAnother(const QString& projectFile) {
  QString root;
  try {
    root = Root();
  } catch (const FileExtensions::FileError&) {
    return false;
  }
  const QString target = QDir::cleanPath(QFileInfo(projectFile).absoluteFilePath());
  HeldWorkingFolders& held = Held();
  for (const QString& folder : WorkingFoldersIn(root)) {
    {
      const QMutexLocker locked(&held.lock);
      if (held.held.contains(folder)) continue;
    }
    const WorkingRecordRead read = ReadWorkingRecord(folder);
    if (read.record && IsProjectOf(*read.record, projectFile, target) && HeldElsewhere(folder)) return true;
  }
  return false;
}

void WorkingFolders::AskHeldByAnother(const QString& projectFile, QObject* context,
                                      std::function<void(bool held)> answer) {
  auto promise = std::make_shared<QPromise<bool>>();
  // The context's child: gone with it, so no answer reaches a freed object.
  auto* watcher = new QFutureWatcher<bool>(context);
  QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, answer = std::move(answer)] {
    watcher->deleteLater();
    // A look the workers never ran (the program ended) has no answer.
    if (watcher->future().resultCount() > 0) answer(watcher->result());
  });
  watcher->setFuture(promise->future());
  promise->start();
  Workers().start([promise, projectFile] {
    promise->addResult(HeldByAnother(projectFile));
    promise->finish();
  });
}

WorkingFolders::Look WorkingFolders::LookFor(const QString& projectFile) {
  Look look;
  QString root;
  try {
    root = Root();
  } catch (const FileExtensions::FileError&) {
    return look;
  }
  const bool every = projectFile.isEmpty();
  const QString target = every ? QString() : QDir::cleanPath(QFileInfo(projectFile).absoluteFilePath());
  // A look for one project claims it while it runs: no other program makes a folder of it
  // meanwhile, and one that is doing so has it open.
  // Unclaimed, it goes on: the folders it finds are held by their own locks, and no folder of the
  // project is made unclaimed (Make), so another program's look still sees what this one takes.
  bool busy = false;
  const std::shared_ptr<ProjectClaim> claimed = every ? nullptr : ProjectClaim::Take(root, projectFile, &busy);
  if (busy) {
    look.heldByAnother = true;
    return look;
  }
  HeldWorkingFolders& held = Held();
  for (const QString& folder : WorkingFoldersIn(root)) {
    if (const std::function<void(const QString&)>& before = BeforeEachFolder()) before(folder);
    {
      const QMutexLocker locked(&held.lock);
      if (held.held.contains(folder)) continue;
    }
    // A look for one project reads the record first: another project's folder is not touched.
    if (!every) {
      const WorkingRecordRead first = ReadWorkingRecord(folder);
      if (!first.record || !IsProjectOf(*first.record, projectFile, target)) continue;
    }
    WorkingClaim claim;
    {
      const QMutexLocker locked(&held.lock);
      if (held.held.contains(folder)) continue;
      claim = ClaimWorkingFolder(folder);
    }
    if (!claim.lock) {
      look.heldByAnother = look.heldByAnother || !every;
      continue;
    }
    // Read again once held, through the folder claimed: the program that held it may have
    // written it meanwhile, and its path may lead elsewhere by now.
    const FileDescriptor own(claim.lock->Open(QFile::encodeName(folder)));
    if (!own.valid()) continue;
    const WorkingRecordRead read = ReadWorkingRecord(folder, own.get());
    struct stat status {};
    const bool marked =
        ::fstatat(own.get(), QFile::encodeName(kWorkingMarkName).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!read.record || (!every && !IsProjectOf(*read.record, projectFile, target))) {
      // Work of a project that cannot be told: kept as it is, and told of by a look for every
      // project; with no mark nothing was changed since a record, and nothing of it is work.
      if (!marked)
        RemoveIdleWorkingFolder(folder, claim.lock);
      else if (every && !read.record)
        look.unmatched.append(Unmatched{folder, read.why});
      continue;
    }
    const QString show = QDir(folder).filePath(read.record->show);
    if (!marked) {
      // Nothing was ever unpacked there, or nothing changed since it was recorded: no work.
      RemoveIdleWorkingFolder(folder, claim.lock);
      continue;
    }
    if (::fstatat(own.get(), QFile::encodeName(read.record->show).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(status.st_mode)) {
      // The show the record names is gone: what else the folder holds may be the work, kept as
      // it is and told of by a look for every project. With nothing else, there is no work.
      if (!HoldsBesideItsOwn(own.get()))
        RemoveIdleWorkingFolder(folder, claim.lock);
      else if (every)
        look.unmatched.append(Unmatched{folder, Unmatched::Why::NoShow});
      continue;
    }
    const QMutexLocker locked(&held.lock);
    // A look for every project keeps no descriptor of what it found (there may be thousands): this
    // program's looks pass those over until they are released, and a look for their project holds
    // them against other programs too.
    if (every) claim.lock->LetGo();
    held.held.insert(folder, HeldWorkingFolder{claim.lock, true, claimed});
    look.left.append(Left{show, read.record->projectFile, LastChangeBelow(show), held.released.contains(folder),
                          claim.found, claim.host, SinceMarked(*read.record), DiskOf(folder),
                          read.record->givenUp});
  }
  std::sort(look.left.begin(), look.left.end(),
            [](const Left& a, const Left& b) { return a.lastChange > b.lastChange; });
  return look;
}

QList<WorkingFolders::Left> WorkingFolders::FindLeft(const QString& projectFile) { return LookFor(projectFile).left; }

QStringList WorkingFolders::ProjectsOf(const QList<Left>& left) {
  QStringList files;
  QSet<QString> seen;
  for (const Left& folder : left) {
    // One key per file: its identity where it is there, its whole path where it is not.
    ++Tallied().identities;
    struct stat status {};
    const QString key = ::stat(QFile::encodeName(folder.projectFile).constData(), &status) == 0
                            ? QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino))
                            : QDir::cleanPath(QFileInfo(folder.projectFile).absoluteFilePath());
    if (seen.contains(key)) continue;
    seen.insert(key);
    files << folder.projectFile;
  }
  return files;
}

void WorkingFolders::Release(const QString& showFolder, bool unsaved) {
  HeldWorkingFolders& held = Held();
  const QMutexLocker locked(&held.lock);
  const QString folder = WorkingFolderOf(showFolder);
  if (const std::shared_ptr<WorkingFolderLock> lock = held.held.take(folder).lock) {
    lock->LetGo();
    if (unsaved) held.released.insert(folder);
  }
}

void WorkingFolders::Remove(const QString& showFolder) {
  const QString folder = WorkingFolderOf(showFolder);
  if (!IsWorkingFolder(folder)) {
    FileExtensions::DeleteEntireFolder(QFileInfo(showFolder));
    return;
  }
  std::shared_ptr<WorkingFolderLock> lock;
  {
    HeldWorkingFolders& held = Held();
    const QMutexLocker locked(&held.lock);
    lock = held.held.take(folder).lock;
  }
  RemoveWorkingFolder(folder, lock);
}

WorkingFolders::Tally WorkingFolders::Counted() {
  const WorkingTally& tally = Tallied();
  return Tally{tally.folders.load(), tally.records.load(), tally.identities.load()};
}

std::function<void(const QString& folder)>& WorkingFolders::BeforeEachFolder() {
  static std::function<void(const QString&)> before;
  return before;
}

std::function<void(const QString& entry)>& WorkingFolders::BeforeEachRemoval() {
  static std::function<void(const QString&)> before;
  return before;
}
