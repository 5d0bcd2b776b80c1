#pragma once
// One step of the station editor's queue of file operations. The editor runs its steps strictly
// one after another: it executes a step with the show editor window and starts the next when the
// step's listener hears the reply (FILE_ReceiveACK or FILE_ReceiveError); a callback step calls
// its method at once, and the method starts the next step itself.
//
// A step that makes a request is its own listener and hands its listener exactly one reply: the
// first that comes (a doubled answer would otherwise run a step twice). A request the window does
// not take is answered with FILE_ReceiveError(ListenerErrors::kRequestNotAccepted) from the event
// loop, and a local file that cannot be read with
// FILE_ReceiveError(AsyncItem::kResultLocalFileUnreadable), so the queue always goes on. A listener
// that is a QObject and goes away hears nothing more; the step keeps itself alive until its reply
// has come.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "transport/VSWebDAVListener.h"

class EditorWindow;
class Resource;

class FileQueueItem : public VSWebDAVListener, public std::enable_shared_from_this<FileQueueItem> {
 public:
  using CallbackMethod = std::function<void(const QVariant& userData)>;

  // Paths are relative to the show folder, as the editor window's requests take them.
  static std::shared_ptr<FileQueueItem> Callback(CallbackMethod callback, const QVariant& userData);
  // The local file is read when the step runs, not when it is made.
  static std::shared_ptr<FileQueueItem> CopyLocalFile(const QString& localFile, const QString& dstPath,
                                                      VSWebDAVListener* listener);
  static std::shared_ptr<FileQueueItem> CreateDirectory(const QString& path, VSWebDAVListener* listener);
  static std::shared_ptr<FileQueueItem> DeleteItem(const QString& path, VSWebDAVListener* listener);
  static std::shared_ptr<FileQueueItem> LoadFile(const QString& path, VSWebDAVListener* listener);
  static std::shared_ptr<FileQueueItem> MoveItem(const QString& srcPath, const QString& dstPath,
                                                 VSWebDAVListener* listener);
  static std::shared_ptr<FileQueueItem> StoreFile(const QString& dstPath, const QByteArray& data,
                                                  VSWebDAVListener* listener);
  static std::shared_ptr<FileQueueItem> StoreResource(const std::shared_ptr<Resource>& res, VSWebDAVListener* listener);

  ~FileQueueItem() override = default;
  FileQueueItem(const FileQueueItem&) = delete;
  FileQueueItem& operator=(const FileQueueItem&) = delete;

  // One line naming the step.
  virtual QString Description() const = 0;
  // Runs the step; true when its request was taken (a callback step: always).
  bool Execute(EditorWindow& window);

  VSWebDAVListener* listener() const { return mListener; }

  // The request's reply, handed on to the listener once.
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 protected:
  // requestPath, requestUserData: those of the step's request, for a failure reported in its place.
  FileQueueItem(VSWebDAVListener* listener, const QString& requestPath, const QVariant& requestUserData);

  // The step's own work: the one request (with this item as its listener) or the callback.
  // False when the request was not taken; `failure` may then name the error to report.
  virtual bool Start(EditorWindow& window, qint64& failure) = 0;
  const QVariant& requestUserData() const { return mRequestUserData; }
  // False for a step that sends nothing, and so gets no reply.
  virtual bool ExpectsReply() const { return true; }

 private:
  // Hands the reply on, the first time only, and lets the step go.
  void Deliver(const std::function<void(VSWebDAVListener&)>& reply);

  VSWebDAVListener* mListener = nullptr;
  QPointer<QObject> mListenerObject;
  bool mListenerGuarded = false;
  // Held from Execute until the reply: the queue drops a step once it has run it.
  std::shared_ptr<FileQueueItem> mSelf;
  bool mAnswered = false;
  const QString mRequestPath;
  const QVariant mRequestUserData;
};
