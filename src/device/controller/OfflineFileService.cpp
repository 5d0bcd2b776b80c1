#include "controller/OfflineFileService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#include "DialogPresenter.h"
#include "FileHelpers.h"
#include "StringHelpers.h"
#include "transport/VSWebDAVListener.h"
#include "transport/VSWebDAVRecord.h"
#include "controller/VestroExceptions.h"

namespace {
bool IsInside(const QString& path, const QString& root) {
  if (path == root) return true;
  return path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

bool ExistsOrIsLink(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

QString JoinPair(const QString& source, const QString& destination) {
  return source + QLatin1Char(',') + destination;
}
}  // namespace

QString OfflineFileService::FolderGoneMessage() {
  return QStringLiteral("This window must close because the show file is no longer available.");
}

OfflineFileService::OfflineFileService(QObject* parent) : QObject(parent), mTimer(new QTimer(this)) {
  mTimer->setSingleShot(true);
  connect(mTimer, &QTimer::timeout, this, &OfflineFileService::Drain);
}

OfflineFileService::~OfflineFileService() = default;

std::optional<QString> OfflineFileService::LocalPath(const QString& prefix, const QString& path) {
  if (path.contains(QChar(0)) || prefix.isEmpty()) return std::nullopt;
  for (const QString& component : path.split(QLatin1Char('/'))) {
    if (component == QLatin1String("..")) return std::nullopt;
  }
  const QString root = QDir::cleanPath(StringExtensions::PlatformPath(prefix));
  const QString local = StringExtensions::PlatformPath(StringExtensions::PathCombine(prefix, path));
  const QString cleaned = QDir::cleanPath(local);
  if (!IsInside(cleaned, root)) return std::nullopt;

  // A link on the way may lead out of the folder: the nearest item that exists must resolve to a
  // place inside it (a dangling link resolves to nothing and is refused).
  QString canonicalRoot = QFileInfo(root).canonicalFilePath();
  if (canonicalRoot.isEmpty()) canonicalRoot = root;
  for (QString probe = cleaned;;) {
    const QFileInfo info(probe);
    if (ExistsOrIsLink(info)) {
      const QString canonical = info.canonicalFilePath();
      if (canonical.isEmpty() || !IsInside(canonical, canonicalRoot)) return std::nullopt;
      break;
    }
    if (probe == root) break;
    probe = QFileInfo(probe).path();
  }
  return local;
}

// ---------------------------------------------------------------------------------------------
// Requests

bool OfflineFileService::ListDirectory(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                       const QVariant& userData) {
  if (!QFileInfo(QDir::cleanPath(StringExtensions::PlatformPath(prefix))).isDir()) {
    if (DialogPresenter* presenter = DialogPresenter::Current()) {
      MessageDialog dialog;
      dialog.icon = MessageDialog::Icon::Stop;
      dialog.message = FolderGoneMessage();
      presenter->ShowModal(dialog);
    }
    throw VestroExceptions::CloseEditorWindow(FolderGoneMessage());
  }
  const std::optional<QString> local = LocalPath(prefix, path);
  if (!local) {
    Error(listener, kRefused, path, userData);
    return true;
  }
  if (!listener) return true;
  Item(listener, path, QDateTime(), 0, true, userData);
  const QFileInfo item(QDir::cleanPath(*local));
  if (item.isDir()) {
    const QFileInfoList children =
        QDir(item.filePath())
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& child : children) {
      const bool isDirectory = child.isDir();
      const QString name = isDirectory ? child.fileName() + QLatin1Char('/') : child.fileName();
      Item(listener, StringExtensions::PathCombine(path, name), child.lastModified(), child.size(), isDirectory,
           userData);
    }
  }
  Item(listener, QString(), QDateTime(), 0, false, userData);
  return true;
}

bool OfflineFileService::LoadFile(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                  const QVariant& userData) {
  const std::optional<QString> local = LocalPath(prefix, path);
  if (!local) {
    Error(listener, kRefused, path, userData);
    return true;
  }
  const QFileInfo item(QDir::cleanPath(*local));
  if (!item.exists()) {
    Error(listener, kNotFound, path, userData);
    return true;
  }
  if (!listener) return true;
  if (item.isDir()) {
    Data(listener, QByteArray(), userData);
    return true;
  }
  QFile file(item.filePath());
  if (!file.open(QIODevice::ReadOnly)) {
    Error(listener, kLocalFailure, path, userData);
    return true;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    Error(listener, kLocalFailure, path, userData);
    return true;
  }
  Data(listener, bytes, userData);
  return true;
}

bool OfflineFileService::LoadRecord(const QString& prefix, const QString& path, VSWebDAVRecord* record,
                                    std::optional<ByteRange> range, VSWebDAVListener* listener,
                                    const QVariant& userData) {
  const std::optional<QString> local = LocalPath(prefix, path);
  if (!local) {
    Error(listener, kRefused, path, userData);
    return true;
  }
  const QFileInfo item(QDir::cleanPath(*local));
  if (!item.exists()) {
    Error(listener, kNotFound, path, userData);
    return true;
  }
  QFile file(item.filePath());
  if (!file.open(QIODevice::ReadOnly)) {
    Error(listener, kLocalFailure, path, userData);
    return true;
  }
  qint64 count = file.size();
  if (range) {
    const qint64 start = qBound(qint64(0), range->start, file.size());
    count = qBound(qint64(0), qMin(range->length, file.size() - start), file.size());
    if (!file.seek(start)) count = 0;
  }
  const QByteArray bytes = file.read(count);
  if (file.error() != QFileDevice::NoError) {
    Error(listener, kLocalFailure, path, userData);
    return true;
  }
  if (record) record->SetStringValue(bytes);
  Data(listener, QVariant::fromValue<VSWebDAVRecord*>(record), userData);
  return true;
}

bool OfflineFileService::WriteLocalFile(const QString& localPath, const QByteArray& data,
                                        std::optional<ByteRange> range) {
  try {
    FileExtensions::NewFolderItemCreatePath(localPath);
    if (!range) {
      // Written whole beside the target and renamed over it: a failure leaves the old file, and
      // the new one never keeps a longer old file's tail.
      QSaveFile file(localPath);
      if (!file.open(QIODevice::WriteOnly)) return false;
      if (file.write(data) != data.size()) return false;
      return file.commit();
    }
    std::unique_ptr<QFile> file = FileExtensions::OpenOrCreate(QFileInfo(localPath));
    if (!file->seek(qMax(qint64(0), range->start))) return false;
    if (file->write(data) != data.size()) return false;
    if (!file->flush()) return false;
    file->close();
    return file->error() == QFileDevice::NoError;
  } catch (const FileExtensions::FileError&) {
    return false;
  }
}

bool OfflineFileService::StoreFile(const QString& prefix, const QString& path, const QByteArray& data,
                                   std::optional<ByteRange> range, VSWebDAVListener* listener,
                                   const QVariant& userData) {
  const std::optional<QString> local = LocalPath(prefix, path);
  if (!local) {
    Error(listener, kRefused, path, userData);
  } else if (!WriteLocalFile(*local, data, range)) {
    Error(listener, kLocalFailure, path, userData);
  } else {
    Ack(listener, path, VSWebDAVListener::kAckStore, userData);
  }
  return true;
}

bool OfflineFileService::StoreRenumberedRecord(const QString& prefix, const QString& oldPath, const QString& path,
                                               const QByteArray& data, std::optional<ByteRange> range,
                                               VSWebDAVListener* listener, const QVariant& userData) {
  const std::optional<QString> oldLocal = LocalPath(prefix, oldPath);
  const std::optional<QString> newLocal = LocalPath(prefix, path);
  if (!oldLocal || !newLocal) {
    Error(listener, kRefused, oldLocal ? path : oldPath, userData);
    return true;
  }
  if (!WriteLocalFile(*newLocal, data, range)) {
    Error(listener, kLocalFailure, path, userData);
    return true;
  }
  // Only now that the new file holds the record may the old one go; two names of one file (the
  // same path, or a link) leave it alone.
  const QFileInfo oldItem(QDir::cleanPath(*oldLocal));
  const QFileInfo newItem(QDir::cleanPath(*newLocal));
  if (oldItem.exists() && oldItem.canonicalFilePath() != newItem.canonicalFilePath() &&
      !QFile::remove(oldItem.filePath())) {
    Error(listener, kLocalFailure, oldPath, userData);
    return true;
  }
  Ack(listener, JoinPair(oldPath, path), VSWebDAVListener::kAckStore, userData);
  return true;
}

bool OfflineFileService::DeletePath(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                    const QVariant& userData) {
  const std::optional<QString> local = LocalPath(prefix, path);
  if (!local) {
    Error(listener, kRefused, path, userData);
    return true;
  }
  try {
    FileExtensions::DeleteEntireFolder(QFileInfo(QDir::cleanPath(*local)));
  } catch (const FileExtensions::FileError&) {
    Error(listener, kLocalFailure, path, userData);
    return true;
  }
  Ack(listener, path, VSWebDAVListener::kAckDelete, userData);
  return true;
}

bool OfflineFileService::MoveFile(const QString& prefix, const QString& source, const QString& destination,
                                  VSWebDAVListener* listener, const QVariant& userData) {
  return Transfer(prefix, source, destination, true, listener, userData);
}

bool OfflineFileService::CopyFile(const QString& prefix, const QString& source, const QString& destination,
                                  VSWebDAVListener* listener, const QVariant& userData) {
  return Transfer(prefix, source, destination, false, listener, userData);
}

bool OfflineFileService::Transfer(const QString& prefix, const QString& source, const QString& destination, bool move,
                                  VSWebDAVListener* listener, const QVariant& userData) {
  const QString pathText = JoinPair(source, destination);
  const std::optional<QString> sourceLocal = LocalPath(prefix, source);
  const std::optional<QString> destinationLocal = LocalPath(prefix, destination);
  if (!sourceLocal || !destinationLocal) {
    Error(listener, kRefused, pathText, userData);
    return true;
  }
  const QFileInfo from(QDir::cleanPath(*sourceLocal));
  const QFileInfo to(QDir::cleanPath(*destinationLocal));
  if (!from.exists()) {
    Error(listener, kNotFound, pathText, userData);
    return true;
  }
  if (!to.dir().exists()) {
    // The file channel answers 409 Conflict when the destination's folder is missing.
    Error(listener, 409, pathText, userData);
    return true;
  }
  if (from.canonicalFilePath() == to.absoluteFilePath() || IsInside(to.absoluteFilePath(), from.canonicalFilePath())) {
    Error(listener, kRefused, pathText, userData);
    return true;
  }
  bool done = false;
  try {
    // An existing destination is replaced, as the file channel does.
    if (ExistsOrIsLink(to)) FileExtensions::DeleteEntireFolder(to);
    if (move) {
      done = QDir().rename(from.filePath(), to.filePath());
    } else if (from.isDir()) {
      done = FileExtensions::CopyFolderTo(from, to, true);
    } else {
      done = QFile::copy(from.filePath(), to.filePath());
    }
  } catch (const RuntimeException&) {
    done = false;
  }
  if (!done) {
    Error(listener, kLocalFailure, pathText, userData);
    return true;
  }
  Ack(listener, pathText, move ? VSWebDAVListener::kAckMove : VSWebDAVListener::kAckCopy, userData);
  return true;
}

bool OfflineFileService::CreateDirectory(const QString& prefix, const QString& path, VSWebDAVListener* listener,
                                         const QVariant& userData) {
  const std::optional<QString> local = LocalPath(prefix, path);
  if (!local) {
    Error(listener, kRefused, path, userData);
    return true;
  }
  try {
    FileExtensions::NewFolderItemCreatePath(*local);
  } catch (const FileExtensions::FileError&) {
    Error(listener, kLocalFailure, path, userData);
    return true;
  }
  Ack(listener, path, VSWebDAVListener::kAckCreateDirectory, userData);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Delivery

void OfflineFileService::CancelRequestsForListener(VSWebDAVListener* listener) {
  if (!listener) return;
  std::erase_if(mQueue, [listener](const Completion& c) { return c.listener == listener; });
}

void OfflineFileService::Enqueue(Completion completion) {
  if (!completion.listener) return;
  completion.sequence = mNextSequence++;
  mQueue.push_back(std::move(completion));
  if (!mTimer->isActive()) mTimer->start(kDeliveryDelayMs);
}

void OfflineFileService::Ack(VSWebDAVListener* listener, const QString& path, qint64 ackType,
                             const QVariant& userData) {
  Completion c;
  c.kind = Completion::Kind::Ack;
  c.listener = listener;
  c.path = path;
  c.number = ackType;
  c.userData = userData;
  Enqueue(std::move(c));
}

void OfflineFileService::Error(VSWebDAVListener* listener, qint64 code, const QString& path,
                               const QVariant& userData) {
  Completion c;
  c.kind = Completion::Kind::Error;
  c.listener = listener;
  c.path = path;
  c.number = code;
  c.userData = userData;
  Enqueue(std::move(c));
}

void OfflineFileService::Data(VSWebDAVListener* listener, const QVariant& data, const QVariant& userData) {
  Completion c;
  c.kind = Completion::Kind::Data;
  c.listener = listener;
  c.data = data;
  c.userData = userData;
  Enqueue(std::move(c));
}

void OfflineFileService::Item(VSWebDAVListener* listener, const QString& path, const QDateTime& modified, qint64 size,
                              bool isDirectory, const QVariant& userData) {
  Completion c;
  c.kind = Completion::Kind::Item;
  c.listener = listener;
  c.path = path;
  c.modified = modified;
  c.number = size;
  c.isDirectory = isDirectory;
  c.userData = userData;
  Enqueue(std::move(c));
}

void OfflineFileService::Drain() {
  // Delivers what was queued before this call; what the callbacks queue waits for the next turn
  // of the event loop, so no callback runs inside another.
  const QPointer<OfflineFileService> self(this);
  const quint64 boundary = mNextSequence;
  while (self && !mQueue.empty() && mQueue.front().sequence < boundary) {
    const Completion c = std::move(mQueue.front());
    mQueue.pop_front();
    switch (c.kind) {
      case Completion::Kind::Ack:
        c.listener->FILE_ReceiveACK(c.path, c.number, c.userData);
        break;
      case Completion::Kind::Error:
        c.listener->FILE_ReceiveError(c.number, c.path, c.userData);
        break;
      case Completion::Kind::Data:
        c.listener->FILE_ReceiveObjectData(c.data, c.userData);
        break;
      case Completion::Kind::Item:
        c.listener->FILE_ReceiveDirectoryItem(c.path, c.modified, c.number, c.isDirectory, c.userData);
        break;
    }
  }
  if (self && !mQueue.empty()) mTimer->start(0);
}
