#include "lists/FileQueueItem.h"

#include <QFile>
#include <QTimer>

#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "Resource.h"
#include "StringHelpers.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"

namespace {

class FileQueueCallback : public FileQueueItem {
 public:
  FileQueueCallback(CallbackMethod callback, const QVariant& userData)
      : FileQueueItem(nullptr, QString(), QVariant()), callback(std::move(callback)), userData(userData) {}
  QString Description() const override { return QStringLiteral("Callback"); }

 protected:
  bool ExpectsReply() const override { return false; }
  bool Start(EditorWindow&, qint64&) override {
    if (callback) callback(userData);
    return true;
  }

 private:
  const CallbackMethod callback;
  const QVariant userData;
};

class FileQueueCopyLocalFile : public FileQueueItem {
 public:
  FileQueueCopyLocalFile(const QString& srcFile, const QString& dstPath, VSWebDAVListener* listener)
      : FileQueueItem(listener, dstPath, dstPath), dstPath(dstPath), srcFile(srcFile) {}
  QString Description() const override {
    return QStringLiteral("Copy ") + StringExtensions::PathLeaf(srcFile) + QStringLiteral(" to ") + dstPath;
  }

 protected:
  bool Start(EditorWindow& window, qint64& failure) override {
    QFile file(srcFile);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly)) data = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
      DebugExtensions::Log(QStringLiteral("Cannot read ") + srcFile + QStringLiteral(": ") + file.errorString());
      failure = AsyncItem::kResultLocalFileUnreadable;
      return false;
    }
    file.close();
    return window.RequestStoreFile(dstPath, data, this, dstPath);
  }

 private:
  const QString dstPath;
  const QString srcFile;
};

class FileQueueCreateDirectory : public FileQueueItem {
 public:
  FileQueueCreateDirectory(const QString& dstPath, VSWebDAVListener* listener)
      : FileQueueItem(listener, dstPath, dstPath), dstPath(dstPath) {}
  // The step's name as the station editor's progress has always shown it.
  QString Description() const override { return QStringLiteral("Create directoty ") + dstPath; }

 protected:
  bool Start(EditorWindow& window, qint64&) override { return window.RequestCreateDirectory(dstPath, this, dstPath); }

 private:
  const QString dstPath;
};

class FileQueueDeleteItem : public FileQueueItem {
 public:
  FileQueueDeleteItem(const QString& path, VSWebDAVListener* listener)
      : FileQueueItem(listener, path, path), path(path) {}
  QString Description() const override { return QStringLiteral("Delete ") + path; }

 protected:
  bool Start(EditorWindow& window, qint64&) override { return window.RequestDeletePath(path, this, path); }

 private:
  const QString path;
};

class FileQueueLoadFile : public FileQueueItem {
 public:
  FileQueueLoadFile(const QString& srcPath, VSWebDAVListener* listener)
      : FileQueueItem(listener, srcPath, srcPath), srcPath(srcPath) {}
  QString Description() const override { return QStringLiteral("Load ") + srcPath; }

 protected:
  bool Start(EditorWindow& window, qint64&) override { return window.RequestLoadFile(srcPath, this, srcPath); }

 private:
  const QString srcPath;
};

class FileQueueMoveItem : public FileQueueItem {
 public:
  FileQueueMoveItem(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener)
      : FileQueueItem(listener, srcPath, srcPath + u'|' + dstPath), dstPath(dstPath), srcPath(srcPath) {}
  QString Description() const override { return QStringLiteral("Move ") + srcPath + QStringLiteral(" to ") + dstPath; }

 protected:
  bool Start(EditorWindow& window, qint64&) override {
    return window.RequestMoveFile(srcPath, dstPath, this, requestUserData());
  }

 private:
  const QString dstPath;
  const QString srcPath;
};

class FileQueueStoreFile : public FileQueueItem {
 public:
  FileQueueStoreFile(const QString& dstPath, const QByteArray& data, VSWebDAVListener* listener)
      : FileQueueItem(listener, dstPath, dstPath), data(data), dstPath(dstPath) {}
  QString Description() const override { return QStringLiteral("Store ") + dstPath; }

 protected:
  bool Start(EditorWindow& window, qint64&) override { return window.RequestStoreFile(dstPath, data, this, dstPath); }

 private:
  const QByteArray data;
  const QString dstPath;
};

class FileQueueStoreResource : public FileQueueItem {
 public:
  FileQueueStoreResource(const std::shared_ptr<Resource>& res, VSWebDAVListener* listener)
      : FileQueueItem(listener, res ? res->Path() : QString(), QVariant()), res(res) {}
  QString Description() const override {
    return QStringLiteral("Store resource ") + (res ? StringExtensions::PathLeaf(res->Path()) : QString());
  }

 protected:
  bool Start(EditorWindow& window, qint64&) override {
    return res && window.RequestStoreResource(res, this, QVariant());
  }

 private:
  const std::shared_ptr<Resource> res;
};

}  // namespace

FileQueueItem::FileQueueItem(VSWebDAVListener* listener, const QString& requestPath, const QVariant& requestUserData)
    : mListener(listener),
      mListenerObject(dynamic_cast<QObject*>(listener)),
      mListenerGuarded(!mListenerObject.isNull()),
      mRequestPath(requestPath),
      mRequestUserData(requestUserData) {}

std::shared_ptr<FileQueueItem> FileQueueItem::Callback(CallbackMethod callback, const QVariant& userData) {
  return std::make_shared<FileQueueCallback>(std::move(callback), userData);
}

std::shared_ptr<FileQueueItem> FileQueueItem::CopyLocalFile(const QString& localFile, const QString& dstPath,
                                                            VSWebDAVListener* listener) {
  return std::make_shared<FileQueueCopyLocalFile>(localFile, dstPath, listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::CreateDirectory(const QString& path, VSWebDAVListener* listener) {
  return std::make_shared<FileQueueCreateDirectory>(path, listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::DeleteItem(const QString& path, VSWebDAVListener* listener) {
  return std::make_shared<FileQueueDeleteItem>(path, listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::LoadFile(const QString& path, VSWebDAVListener* listener) {
  return std::make_shared<FileQueueLoadFile>(path, listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::MoveItem(const QString& srcPath, const QString& dstPath,
                                                       VSWebDAVListener* listener) {
  return std::make_shared<FileQueueMoveItem>(srcPath, dstPath, listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreFile(const QString& dstPath, const QByteArray& data,
                                                        VSWebDAVListener* listener) {
  return std::make_shared<FileQueueStoreFile>(dstPath, data, listener);
}

std::shared_ptr<FileQueueItem> FileQueueItem::StoreResource(const std::shared_ptr<Resource>& res,
                                                            VSWebDAVListener* listener) {
  return std::make_shared<FileQueueStoreResource>(res, listener);
}

bool FileQueueItem::Execute(EditorWindow& window) {
  const std::shared_ptr<FileQueueItem> self = shared_from_this();
  mAnswered = false;
  if (ExpectsReply()) mSelf = self;
  qint64 failure = ListenerErrors::kRequestNotAccepted;
  const bool started = Start(window, failure);
  if (!ExpectsReply() || started) return started;
  // Nothing was sent: the listener still hears of the step, from the event loop like any reply.
  QTimer::singleShot(0,
                     [self, failure] { self->FILE_ReceiveError(failure, self->mRequestPath, self->mRequestUserData); });
  return false;
}

void FileQueueItem::Deliver(const std::function<void(VSWebDAVListener&)>& reply) {
  if (mAnswered) return;
  mAnswered = true;
  // The step goes once the reply has been handed on (the listener may run the next step first).
  const std::shared_ptr<FileQueueItem> release = std::move(mSelf);
  if (!mListener || (mListenerGuarded && !mListenerObject)) return;
  reply(*mListener);
}

void FileQueueItem::FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) {
  Deliver([&](VSWebDAVListener& listener) { listener.FILE_ReceiveACK(path, ackType, userData); });
}

void FileQueueItem::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {}

void FileQueueItem::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  Deliver([&](VSWebDAVListener& listener) { listener.FILE_ReceiveError(code, path, userData); });
}

void FileQueueItem::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  Deliver([&](VSWebDAVListener& listener) { listener.FILE_ReceiveObjectData(data, userData); });
}
