#include "OfferedWork.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "FileHelpers.h"
#include "ProjectBounds.h"
#include "VestroProjectArchiver.h"

namespace {
// One entry of a show as a pack takes it.
struct OfferedWorkEntry {
  mode_t type = 0;
  qint64 size = 0;
  QByteArray link;
  friend bool operator==(const OfferedWorkEntry&, const OfferedWorkEntry&) = default;
};

// Every entry below `root` by its path inside it, links as links and never followed, as a pack
// takes them: a hidden file (its name starts with ".") left out, a hidden folder not an entry of
// its own, but what it holds is; nothing when a folder cannot be read or the show holds more, or
// lies deeper, than any project file could.
bool OfferedWorkEntries(const QByteArray& root, const QByteArray& inside, int depth,
                        QMap<QByteArray, OfferedWorkEntry>& entries) {
  if (depth > ProjectBounds::kMaxDepth + 1) return false;
  const QDir folder(QFile::decodeName(inside.isEmpty() ? root : root + '/' + inside));
  if (!folder.exists()) return false;
  for (const QString& name :
       folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
    const QByteArray relative = inside.isEmpty() ? QFile::encodeName(name) : inside + '/' + QFile::encodeName(name);
    const QByteArray path = root + '/' + relative;
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || entries.size() >= ProjectBounds::kMaxEntries) return false;
    if (name.startsWith(u'.')) {
      // The unpack makes a hidden folder for what it holds: compared by that alone.
      if (S_ISDIR(status.st_mode) && !OfferedWorkEntries(root, relative, depth + 1, entries)) return false;
      continue;
    }
    OfferedWorkEntry entry{mode_t(status.st_mode & S_IFMT), S_ISREG(status.st_mode) ? qint64(status.st_size) : 0, {}};
    if (S_ISLNK(status.st_mode)) {
      QByteArray target(qsizetype(status.st_size) + 1, '\0');
      const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
      if (length < 0 || length >= target.size()) return false;
      target.truncate(length);
      entry.link = target;
    }
    entries.insert(relative, entry);
    if (S_ISDIR(status.st_mode) && !OfferedWorkEntries(root, relative, depth + 1, entries)) return false;
  }
  return true;
}

int OfferedWorkOpen(const QByteArray& path) {
  return ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Reads up to `size` bytes; fewer only at the file's end or on an error.
qsizetype OfferedWorkRead(int fd, char* into, qsizetype size) {
  qsizetype done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, into + done, size_t(size - done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
  }
  return done;
}

bool OfferedWorkSameBytes(const QByteArray& first, const QByteArray& second, qint64 size) {
  const int a = OfferedWorkOpen(first);
  const int b = a >= 0 ? OfferedWorkOpen(second) : -1;
  bool same = a >= 0 && b >= 0;
  QByteArray one(64 * 1024, '\0');
  QByteArray other(64 * 1024, '\0');
  for (qint64 left = size; same && left > 0;) {
    const qsizetype chunk = qsizetype(std::min<qint64>(left, one.size()));
    same = OfferedWorkRead(a, one.data(), chunk) == chunk && OfferedWorkRead(b, other.data(), chunk) == chunk &&
           std::memcmp(one.constData(), other.constData(), size_t(chunk)) == 0;
    left -= chunk;
  }
  if (a >= 0) ::close(a);
  if (b >= 0) ::close(b);
  return same;
}
}  // namespace

bool OfferedWork::FileHoldsShow(const QString& projectFile, const QString& showFolder) {
  if (!WorkingFolders::MarkOf(projectFile)) return false;
  // The file unpacked as an open unpacks it, into a working folder of its own, which goes after;
  // where none can be made (the disk of the working folders read-only or full), into a temporary
  // folder.
  QString unpacked;
  std::optional<QTemporaryDir> elsewhere;
  try {
    unpacked = WorkingFolders::Make(projectFile);
  } catch (const FileExtensions::FileError&) {
    elsewhere.emplace();
    if (!elsewhere->isValid()) return false;
    unpacked = elsewhere->path();
  }
  bool same = VestroProjectArchiver::UnpackProject(projectFile, QFileInfo(unpacked));
  if (same) {
    QMap<QByteArray, OfferedWorkEntry> file;
    QMap<QByteArray, OfferedWorkEntry> show;
    const QByteArray fileRoot = QFile::encodeName(unpacked);
    const QByteArray showRoot = QFile::encodeName(showFolder);
    same = OfferedWorkEntries(fileRoot, {}, 0, file) && OfferedWorkEntries(showRoot, {}, 0, show) && file == show;
    for (auto entry = file.cbegin(); same && entry != file.cend(); ++entry)
      if (S_ISREG(entry->type))
        same = OfferedWorkSameBytes(fileRoot + '/' + entry.key(), showRoot + '/' + entry.key(), entry->size);
  }
  if (elsewhere) return same;
  try {
    WorkingFolders::Remove(unpacked);
  } catch (const FileExtensions::FileError&) {
    // Left unmarked: the next look removes it.
    WorkingFolders::Release(unpacked);
  }
  return same;
}

WorkingFolders::Look OfferedWork::Find(const QString& projectFile) {
  WorkingFolders::Look look = WorkingFolders::LookFor(projectFile);
  look.left.removeIf([](const WorkingFolders::Left& left) {
    if (left.file != WorkingFolders::FileSince::Changed && left.file != WorkingFolders::FileSince::Untold) return false;
    if (!FileHoldsShow(left.projectFile, left.showFolder)) return false;
    try {
      WorkingFolders::Remove(left.showFolder);
    } catch (const FileExtensions::FileError&) {
      // What it holds is in the file; whatever of it could not go, goes at another look.
      WorkingFolders::Release(left.showFolder);
    }
    return true;
  });
  return look;
}
