#pragma once
// One queued file operation of an editor window. The window's queue runs its items one at a
// time: an item makes exactly one request through its window, with itself as listener, reports
// the outcome to its delegate and then lets the queue go on, after a failure as well.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "VSWebDAVListener.h"

class EditorWindow;

class AsyncItem : public VSWebDAVListener {
 public:
  using CallbackDelegate = std::function<void(const QVariant& userData)>;
  using LoadFileDelegate =
      std::function<void(const QString& path, const QByteArray& contents, const QVariant& userData, qint64 result)>;
  using StoreFileDelegate = std::function<void(const QString& path, qint64 result, const QVariant& userData)>;

  // Result codes handed to the delegates besides the file channel's error numbers.
  static constexpr qint64 kResultSuccess = 0;
  // A failure the channel reported with the number 0 (a socket's "connection refused" is 0):
  // 0 means success to every delegate, so such a failure is passed on under this number.
  static constexpr qint64 kResultFailedWithoutCode = -2;

  // Factories; each returns a new item that is not queued yet. A delegate may be empty.
  // Calls callback(userData) when its turn comes, then lets the queue go on.
  static std::shared_ptr<AsyncItem> Callback(CallbackDelegate callback, const QVariant& userData);
  // Reads srcPath; delegate(srcPath, contents, userData, 0), or (srcPath, empty, userData, error).
  static std::shared_ptr<AsyncItem> LoadFile(const QString& srcPath, LoadFileDelegate delegate,
                                             const QVariant& userData);
  // Writes the bytes to dstPath; delegate(dstPath, 0, userData), or (dstPath, error, userData).
  static std::shared_ptr<AsyncItem> StoreFile(const QString& dstPath, const QByteArray& data, const QVariant& userData,
                                              StoreFileDelegate delegate);

  ~AsyncItem() override = default;
  AsyncItem(const AsyncItem&) = delete;
  AsyncItem& operator=(const AsyncItem&) = delete;

  // One line naming the operation.
  virtual QString Description() const;
  // Starts the operation; true when its request was accepted. A request that was not accepted is
  // reported to the delegate as Vestro::kErrorRequestNotAccepted and the queue goes on, so a
  // refused request never stalls the queue.
  virtual bool Execute();

  // Replies of the item's request; the base ignores them, and so does an item that has finished.
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

  // The window whose queue runs the item; set by EditorWindow::AsyncAdd.
  EditorWindow* editorWindow() const { return mEditorWindow; }
  void setEditorWindow(EditorWindow* window) { mEditorWindow = window; }
  // True once the item has reported its outcome and handed the queue on.
  bool finished() const { return mFinished; }

 protected:
  AsyncItem() = default;

  // Runs `report` (the delegate call) and then AsyncContinue(true) on the window, the first time
  // only: an item finishes exactly once, whatever further replies arrive. The window may release
  // the item in that call, so a caller touches nothing of it after Finish.
  void Finish(const std::function<void()>& report);
  // For Execute of the request kinds: when the request was not accepted, reports that through
  // the kind's own FILE_ReceiveError. Returns `accepted`.
  bool RequestStarted(bool accepted, const QString& path, const QVariant& userData);
  // A failure's number as the delegates get it: never 0.
  static qint64 FailureCode(qint64 code) { return code == kResultSuccess ? kResultFailedWithoutCode : code; }

 private:
  EditorWindow* mEditorWindow = nullptr;
  bool mFinished = false;
};

// Runs caller code at its place in the queue; touches no file.
class AsyncCallback : public AsyncItem {
 public:
  AsyncCallback(CallbackDelegate callback, const QVariant& userData);
  QString Description() const override;
  bool Execute() override;

 private:
  const CallbackDelegate mCallback;
  const QVariant mUserData;
};

class AsyncLoadFile : public AsyncItem {
 public:
  AsyncLoadFile(const QString& srcPath, LoadFileDelegate delegate, const QVariant& userData);
  QString Description() const override;
  bool Execute() override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 private:
  void Report(const QByteArray& contents, const QVariant& context, qint64 result);

  const QString mSrcPath;
  const LoadFileDelegate mDelegate;
  const QVariant mUserData;
};

class AsyncStoreFile : public AsyncItem {
 public:
  AsyncStoreFile(const QString& dstPath, const QByteArray& data, const QVariant& userData, StoreFileDelegate delegate);
  QString Description() const override;
  bool Execute() override;
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;

 private:
  void Report(qint64 result, const QVariant& context);

  const QString mDstPath;
  const QByteArray mData;
  const QVariant mUserData;
  const StoreFileDelegate mDelegate;
};
