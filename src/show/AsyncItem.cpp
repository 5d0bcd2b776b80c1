#include "AsyncItem.h"

#include "EditorWindow.h"
#include "Vestro.h"

std::shared_ptr<AsyncItem> AsyncItem::Callback(CallbackDelegate callback, const QVariant& userData) {
  return std::make_shared<AsyncCallback>(std::move(callback), userData);
}

std::shared_ptr<AsyncItem> AsyncItem::LoadFile(const QString& srcPath, LoadFileDelegate delegate,
                                               const QVariant& userData) {
  return std::make_shared<AsyncLoadFile>(srcPath, std::move(delegate), userData);
}

std::shared_ptr<AsyncItem> AsyncItem::StoreFile(const QString& dstPath, const QByteArray& data,
                                                const QVariant& userData, StoreFileDelegate delegate) {
  return std::make_shared<AsyncStoreFile>(dstPath, data, userData, std::move(delegate));
}

QString AsyncItem::Description() const { return QString(); }

bool AsyncItem::Execute() { return false; }

void AsyncItem::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

void AsyncItem::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {}

void AsyncItem::FILE_ReceiveError(qint64, const QString&, const QVariant&) {}

void AsyncItem::FILE_ReceiveObjectData(const QVariant&, const QVariant&) {}

void AsyncItem::Finish(const std::function<void()>& report) {
  if (mFinished) return;
  mFinished = true;
  if (report) report();
  // The window may let go of this item here: nothing of it is touched afterwards.
  if (mEditorWindow) mEditorWindow->AsyncContinue(true);
}

bool AsyncItem::RequestStarted(bool accepted, const QString& path, const QVariant& userData) {
  if (!accepted && !mFinished) FILE_ReceiveError(Vestro::kErrorRequestNotAccepted, path, userData);
  return accepted;
}

AsyncCallback::AsyncCallback(CallbackDelegate callback, const QVariant& userData)
    : mCallback(std::move(callback)), mUserData(userData) {}

QString AsyncCallback::Description() const { return QStringLiteral("Callback"); }

bool AsyncCallback::Execute() {
  Finish([this] {
    if (mCallback) mCallback(mUserData);
  });
  return true;
}

AsyncLoadFile::AsyncLoadFile(const QString& srcPath, LoadFileDelegate delegate, const QVariant& userData)
    : mSrcPath(srcPath), mDelegate(std::move(delegate)), mUserData(userData) {}

QString AsyncLoadFile::Description() const { return QStringLiteral("Load ") + mSrcPath; }

bool AsyncLoadFile::Execute() {
  EditorWindow* window = editorWindow();
  return RequestStarted(window && window->RequestLoadFile(mSrcPath, this, mUserData), mSrcPath, mUserData);
}

void AsyncLoadFile::FILE_ReceiveError(qint64 code, const QString&, const QVariant& userData) {
  Report(QByteArray(), userData, FailureCode(code));
}

void AsyncLoadFile::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  Report(data.toByteArray(), userData, kResultSuccess);
}

void AsyncLoadFile::Report(const QByteArray& contents, const QVariant& context, qint64 result) {
  Finish([&] {
    if (mDelegate) mDelegate(mSrcPath, contents, context, result);
  });
}

AsyncStoreFile::AsyncStoreFile(const QString& dstPath, const QByteArray& data, const QVariant& userData,
                               StoreFileDelegate delegate)
    : mDstPath(dstPath), mData(data), mUserData(userData), mDelegate(std::move(delegate)) {}

QString AsyncStoreFile::Description() const { return QStringLiteral("Store ") + mDstPath; }

bool AsyncStoreFile::Execute() {
  EditorWindow* window = editorWindow();
  return RequestStarted(window && window->RequestStoreFile(mDstPath, mData, this, mUserData), mDstPath, mUserData);
}

void AsyncStoreFile::FILE_ReceiveACK(const QString&, qint64, const QVariant& userData) {
  Report(kResultSuccess, userData);
}

void AsyncStoreFile::FILE_ReceiveError(qint64 code, const QString&, const QVariant& userData) {
  Report(FailureCode(code), userData);
}

void AsyncStoreFile::Report(qint64 result, const QVariant& context) {
  Finish([&] {
    if (mDelegate) mDelegate(mDstPath, result, context);
  });
}
