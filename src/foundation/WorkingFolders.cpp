#include "WorkingFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "FileHelpers.h"
#include "UnwaitedWork.h"

namespace {
const QLatin1String kWorkingLockName("in-use.lock");
const QLatin1String kWorkingRecordName("project.json");
const QLatin1String kWorkingMarkName("changed");
// A record is a few hundred bytes; anything far larger is no record of ours.
constexpr qint64 kWorkingRecordMaxBytes = 64 * 1024;

// A working folder this program holds: its lock, and whether its mark of a change is made.
struct HeldWorkingFolder {
  std::shared_ptr<QLockFile> lock;
  bool marked = false;
};

// The folders this program holds, by working folder. Never freed: a pack still running while the
// program ends may yet ask for them.
struct HeldWorkingFolders {
  QMutex lock;
  QHash<QString, HeldWorkingFolder> held;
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

// Takes the lock of `folder` for this program; nothing while another running program holds it.
// Called with Held().lock taken, for a folder this program does not hold.
std::shared_ptr<QLockFile> ClaimWorkingFolder(const QString& folder) {
  auto lock = std::make_shared<QLockFile>(QDir(folder).filePath(kWorkingLockName));
  // Only the holder's process counts, never the lock's age: an editor stays open for days.
  lock->setStaleLockTime(0);
  if (lock->tryLock(0)) return lock;
  // A lock naming this very process, which does not hold it, was left by an earlier program that
  // had the same process number; the lock's own file lock tells whether anyone still holds it.
  qint64 pid = 0;
  QString host;
  QString application;
  if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &application) &&
      pid == QCoreApplication::applicationPid() && host == QSysInfo::machineHostName() &&
      lock->removeStaleLockFile() && lock->tryLock(0))
    return lock;
  return nullptr;
}

// What a record says that is read back ("since" is there for a person looking at the folder).
struct WorkingRecord {
  QString projectFile;
  QString show;
};

std::optional<WorkingRecord> ReadWorkingRecord(const QString& folder) {
  QFile file(QDir(folder).filePath(kWorkingRecordName));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kWorkingRecordMaxBytes) return std::nullopt;
  const QJsonObject object = QJsonDocument::fromJson(file.read(kWorkingRecordMaxBytes)).object();
  WorkingRecord record{object.value(QLatin1String("project")).toString(),
                       object.value(QLatin1String("show")).toString()};
  if (record.projectFile.isEmpty() || !IsPlainName(record.show)) return std::nullopt;
  return record;
}

// Removes the working folder, its lock last: no other program claims it while it goes. Raises
// FileError when an entry cannot be removed.
void RemoveWorkingFolder(const QString& folder, const std::shared_ptr<QLockFile>& lock) {
  for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                           QDir::NoDotAndDotDot)) {
    if (lock && entry.fileName() == kWorkingLockName) continue;
    FileExtensions::DeleteEntireFolder(entry);
  }
  if (lock) lock->unlock();
  if (!QDir().rmdir(folder) && QFileInfo::exists(folder))
    throw FileExtensions::FileError(QStringLiteral("Could not remove the folder \"%1\"").arg(folder));
}

// Whether anything is at `path`, a link not followed.
bool WorkingEntryExists(const QString& path) {
  struct stat status {};
  return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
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
}  // namespace

QThreadPool& WorkingFolders::Workers() {
  static QThreadPool& workers = UnwaitedWork::NewPool();
  return workers;
}

QString WorkingFolders::Root() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) throw FileExtensions::FileError(QStringLiteral("The user's data folder is not known"));
  const QString root = QDir::cleanPath(data + QStringLiteral("/Vestro Studio/Working Projects"));
  QDir().mkpath(root);
  struct stat status {};
  const QByteArray path = QFile::encodeName(root);
  // Private to the user, as a temporary folder is: a link or another's folder is refused.
  if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
      ((status.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0))
    throw FileExtensions::FileError(QStringLiteral("Could not make the folder \"%1\"").arg(root));
  return root;
}

QString WorkingFolders::Make(const QString& projectFile) {
  const QString leaf = QFileInfo(projectFile).fileName();
  if (!IsPlainName(leaf)) throw FileExtensions::FileError(QStringLiteral("Could not make a folder for %1").arg(leaf));
  QByteArray name = QFile::encodeName(Root() + QStringLiteral("/XXXXXX"));
  HeldWorkingFolders& held = Held();
  const QMutexLocker locked(&held.lock);
  if (!::mkdtemp(name.data()))
    throw FileExtensions::FileError(QStringLiteral("Could not make a folder for %1").arg(leaf));
  const QString folder = QFile::decodeName(name);
  const std::shared_ptr<QLockFile> lock = ClaimWorkingFolder(folder);
  const QString show = QDir(folder).filePath(leaf);
  if (!lock || !QDir().mkdir(show)) {
    if (lock) lock->unlock();
    QDir(folder).removeRecursively();
    throw FileExtensions::FileError(QStringLiteral("Could not make a folder for %1").arg(leaf));
  }
  held.held.insert(folder, HeldWorkingFolder{lock, false});
  return show;
}

bool WorkingFolders::Record(const QString& showFolder, const QString& projectFile, const QDateTime& since) {
  const QString folder = WorkingFolderOf(showFolder);
  const QString show = QFileInfo(QDir::cleanPath(QDir(showFolder).absolutePath())).fileName();
  if (!IsWorkingFolder(folder) || !IsPlainName(show)) return false;
  QJsonObject object;
  object.insert(QLatin1String("project"), QFileInfo(projectFile).absoluteFilePath());
  object.insert(QLatin1String("show"), show);
  object.insert(QLatin1String("since"), since.toUTC().toString(Qt::ISODateWithMs));
  QSaveFile file(QDir(folder).filePath(kWorkingRecordName));
  const QByteArray bytes = QJsonDocument(object).toJson();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return false;
  // With the mark, under the lock: a change marked meanwhile is not taken for marked already.
  HeldWorkingFolders& held = Held();
  const QMutexLocker locked(&held.lock);
  const QString mark = QDir(folder).filePath(kWorkingMarkName);
  if (!QFile::remove(mark) && WorkingEntryExists(mark)) return false;
  if (const auto found = held.held.find(folder); found != held.held.end()) found->marked = false;
  return true;
}

bool WorkingFolders::MarkChanged(const QString& showFolder) {
  const QString folder = WorkingFolderOf(showFolder);
  HeldWorkingFolders& held = Held();
  const QMutexLocker locked(&held.lock);
  const auto found = held.held.find(folder);
  if (found == held.held.end()) return false;
  if (found->marked) return true;
  // An empty file: its name is the mark. Written without waiting for the disk, as the change is.
  QFile mark(QDir(folder).filePath(kWorkingMarkName));
  found->marked = mark.open(QIODevice::WriteOnly);
  return found->marked;
}

QList<WorkingFolders::Left> WorkingFolders::FindLeft(const QString& projectFile) {
  QString root;
  try {
    root = Root();
  } catch (const FileExtensions::FileError&) {
    return {};
  }
  QList<Left> found;
  HeldWorkingFolders& held = Held();
  for (const QFileInfo& entry : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    const QString folder = entry.absoluteFilePath();
    std::shared_ptr<QLockFile> lock;
    {
      const QMutexLocker locked(&held.lock);
      if (held.held.contains(folder)) continue;
      lock = ClaimWorkingFolder(folder);
    }
    if (!lock) continue;
    const std::optional<WorkingRecord> record = ReadWorkingRecord(folder);
    // Another project's folder is not walked: it is let go at once.
    if (record && !projectFile.isEmpty() && !FileExtensions::SameFile(record->projectFile, projectFile)) continue;
    const bool marked = WorkingEntryExists(QDir(folder).filePath(kWorkingMarkName));
    // Work of a project that cannot be told: neither offered nor removed.
    if (!record && marked) continue;
    const QString show = record ? QDir(folder).filePath(record->show) : QString();
    if (!marked || !QFileInfo(show).isDir() || QFileInfo(show).isSymLink()) {
      // Nothing was ever unpacked there, nothing changed since it was recorded, or the show is
      // gone: no work to offer.
      try {
        RemoveWorkingFolder(folder, lock);
      } catch (const FileExtensions::FileError&) {
      }
      continue;
    }
    const QMutexLocker locked(&held.lock);
    held.held.insert(folder, HeldWorkingFolder{lock, true});
    found.append(Left{show, record->projectFile, LastChangeBelow(show)});
  }
  std::sort(found.begin(), found.end(), [](const Left& a, const Left& b) { return a.lastChange > b.lastChange; });
  return found;
}

void WorkingFolders::Release(const QString& showFolder) {
  HeldWorkingFolders& held = Held();
  const QMutexLocker locked(&held.lock);
  if (const std::shared_ptr<QLockFile> lock = held.held.take(WorkingFolderOf(showFolder)).lock) lock->unlock();
}

void WorkingFolders::Remove(const QString& showFolder) {
  const QString folder = WorkingFolderOf(showFolder);
  if (!IsWorkingFolder(folder)) {
    FileExtensions::DeleteEntireFolder(QFileInfo(showFolder));
    return;
  }
  std::shared_ptr<QLockFile> lock;
  {
    HeldWorkingFolders& held = Held();
    const QMutexLocker locked(&held.lock);
    lock = held.held.take(folder).lock;
  }
  RemoveWorkingFolder(folder, lock);
}
