#include "FileHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>

#include "FolderHandle.h"
#include "StringHelpers.h"

namespace {
void RequireItem(const QFileInfo& item) {
  if (item.filePath().isEmpty()) throw FileExtensions::MissingItemError(QStringLiteral("No file or folder was given"));
}

// The item's own name, also when its path ends in "/".
QString ItemName(const QFileInfo& item) {
  const QString name = item.fileName();
  return name.isEmpty() ? QDir(item.filePath()).dirName() : name;
}

bool IsHidden(const QString& name) { return name.startsWith(u'.'); }

// Every entry of a folder, hidden ones, dangling links and special files included, in name order.
QFileInfoList Children(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A folder that cannot be listed would otherwise look empty and be "copied" as such.
bool CanList(const QFileInfo& folder) { return folder.isReadable() && folder.isExecutable(); }

// True when `inner` is `outer` or lies beneath it, after links are resolved.
bool IsWithin(const QString& inner, const QString& outer) {
  const QString in = QFileInfo(inner).canonicalFilePath();
  const QString out = QFileInfo(outer).canonicalFilePath();
  if (in.isEmpty() || out.isEmpty()) return false;
  return in == out || in.startsWith(out.endsWith(u'/') ? out : out + u'/');
}

// Creates the folder when missing (an existing one is used) and tells whether a real folder,
// not a link to one, stands there now.
bool MakeFolder(const QString& path) {
  QDir().mkdir(path);
  const QFileInfo made(path);
  return made.isDir() && !made.isSymLink();
}

bool CopyItem(const QFileInfo& source, const QString& destinationFolder, bool includeHidden);

bool CopyChildren(const QFileInfo& sourceFolder, const QString& destinationFolder, bool includeHidden) {
  if (!CanList(sourceFolder)) return false;
  for (const QFileInfo& child : Children(sourceFolder.filePath())) {
    // Links are left out so that a copy never reaches outside the tree; pipes, sockets and devices
    // are left out because reading one can wait forever.
    if (child.isSymLink() || !(child.isDir() || child.isFile())) continue;
    if (!CopyItem(child, destinationFolder, includeHidden)) return false;
  }
  return true;
}

bool CopyItem(const QFileInfo& source, const QString& destinationFolder, bool includeHidden) {
  const QString name = ItemName(source);
  const QString target = QDir(destinationFolder).filePath(name);
  if (!source.isDir()) {
    if (!includeHidden && IsHidden(name)) return true;
    // Fails, leaving it alone, when the destination already holds that name.
    return source.isFile() && QFile::copy(source.filePath(), target);
  }
  return MakeFolder(target) && CopyChildren(source, target, includeHidden);
}

QString AppFolder() { return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(); }
}  // namespace

bool FileExtensions::CopyFileOrFolder(const QFileInfo& source, const QFileInfo& destinationFolder, bool includeHidden) {
  RequireItem(source);
  RequireItem(destinationFolder);
  const QFileInfo current(source.filePath());
  // Copying a folder into itself would copy its own copy again, level after level.
  if (current.isDir() && IsWithin(destinationFolder.filePath(), current.filePath())) return false;
  return CopyItem(current, destinationFolder.filePath(), includeHidden);
}

bool FileExtensions::CopyFolderTo(const QFileInfo& source, const QFileInfo& destination, bool includeHidden) {
  RequireItem(source);
  RequireItem(destination);
  const QFileInfo current(source.filePath());
  if (!current.isDir()) return true;
  const QString target = destination.filePath();
  QDir().mkdir(target);
  if (!QFileInfo(target).isDir() || IsWithin(target, current.filePath())) return false;
  return CopyChildren(current, target, includeHidden);
}

void FileExtensions::DeleteEntireFolder(const QFileInfo& folder) {
  RequireItem(folder);
  const QString path = QDir::cleanPath(folder.absoluteFilePath());
  const QFileInfo item(path);
  // The folder holding it, a link there followed (the caller chose the path); below it, none is.
  const FileDescriptor parent(
      ::open(QFile::encodeName(item.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent.valid()) {
    if (errno == ENOENT) return;
    throw FileError(
        QStringLiteral("Could not remove \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  }
  if (const std::optional<RemovalFailure> failure = RemoveEntry(parent.get(), QFile::encodeName(item.fileName())))
    throw FileError(QStringLiteral("Could not remove \"%1\": %2")
                        .arg(item.absolutePath() + u'/' + QFile::decodeName(failure->path),
                             QString::fromLocal8Bit(std::strerror(failure->error))));
}

std::optional<QFileInfo> FileExtensions::GetAppPeerFolderByName(const QString& name) {
  const QString folder = AppFolder();
  if (folder.isEmpty()) return std::nullopt;
  return QFileInfo(QDir(folder).filePath(name));
}

std::optional<QFileInfo> FileExtensions::GetDocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) return std::nullopt;
  const QString path = QDir(documents).filePath(QStringLiteral("Vestro Studio"));
  QDir().mkpath(path);
  const QFileInfo folder(path);
  if (!folder.isDir()) return std::nullopt;
  return folder;
}

QFileInfo FileExtensions::GetResourcesFolder() {
  const QString overridden = qEnvironmentVariable("VESTRO_RESOURCES");
  if (!overridden.isEmpty()) return QFileInfo(QDir::toNativeSeparators(overridden));
  const QString app = AppFolder();
  if (app.isEmpty()) throw FileError(QStringLiteral("The program's folder is not known before the application starts"));
  return QFileInfo(QDir::toNativeSeparators(QDir::cleanPath(app + QStringLiteral("/../share/vestro-studio"))));
}

QFileInfo FileExtensions::GetTemporaryFolder() {
  // One folder per run, made on demand; the lock lets worker threads ask for it too.
  static QMutex lock;
  static std::unique_ptr<QTemporaryDir> folder;
  const QMutexLocker locked(&lock);
  if (!folder || !QFileInfo(folder->path()).isDir()) {
    auto fresh = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vestro-studio-XXXXXX"));
    if (!fresh->isValid()) {
      throw FileError(QStringLiteral("Could not make a temporary folder: %1").arg(fresh->errorString()));
    }
    folder = std::move(fresh);
  }
  return QFileInfo(folder->path());
}

bool FileExtensions::SameFile(const QString& first, const QString& second) {
  if (first.isEmpty() || second.isEmpty()) return false;
  struct stat a {};
  struct stat b {};
  const bool firstExists = ::stat(QFile::encodeName(first).constData(), &a) == 0;
  const bool secondExists = ::stat(QFile::encodeName(second).constData(), &b) == 0;
  if (firstExists || secondExists) return firstExists && secondExists && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  // Neither is there (yet, or any more): one name in one folder, however the folder is reached.
  const QFileInfo one(first);
  const QFileInfo other(second);
  return !one.fileName().isEmpty() && one.fileName() == other.fileName() &&
         SameFile(one.absolutePath(), other.absolutePath());
}

bool FileExtensions::IsValidVestroProject(const QFileInfo& item) {
  RequireItem(item);
  const QFileInfo current(item.filePath());
  if (current.isDir()) return QFileInfo::exists(QDir(current.filePath()).filePath(QStringLiteral("show.cfg")));
  return StringExtensions::PathExtension(ItemName(current)).compare(QLatin1String("vs2"), Qt::CaseInsensitive) == 0;
}

bool FileExtensions::IsValidVestroPlugin(const QFileInfo& item) {
  RequireItem(item);
  const QFileInfo current(item.filePath());
  if (current.isDir()) return QFileInfo::exists(QDir(current.filePath()).filePath(QStringLiteral("plugin.js")));
  return StringExtensions::PathExtension(ItemName(current)).compare(QLatin1String("v2p"), Qt::CaseInsensitive) == 0;
}

QFileInfo FileExtensions::NewFolderItemCreatePath(const QString& path) {
  using namespace StringExtensions;
  const QString folders = PathNormalize(PathDir(path));
  qsizetype previous = -2;
  for (qsizetype slash = folders.indexOf(u'/'); slash >= 0; slash = folders.indexOf(u'/', slash + 1)) {
    if (slash == previous + 1) break;  // "//": an empty component ends the walk
    previous = slash;
    const QString prefix = PlatformPath(folders.left(slash + 1));
    if (QFileInfo::exists(prefix)) continue;
    if (!QDir().mkdir(prefix) && !QFileInfo(prefix).isDir()) {
      throw FileError(QStringLiteral("Could not make the folder \"%1\"").arg(prefix));
    }
  }
  return QFileInfo(PlatformPath(path));
}

std::unique_ptr<QFile> FileExtensions::OpenOrCreate(const QFileInfo& file) {
  RequireItem(file);
  auto stream = std::make_unique<QFile>(file.filePath());
  // ReadWrite creates a missing file and never truncates an existing one.
  if (!stream->open(QIODevice::ReadWrite)) {
    throw FileError(QStringLiteral("Could not open \"%1\": %2").arg(file.filePath(), stream->errorString()));
  }
  return stream;
}
