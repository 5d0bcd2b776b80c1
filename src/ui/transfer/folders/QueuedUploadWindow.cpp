#include "folders/QueuedUploadWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

#include "DebugExtensions.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"

QueuedUploadWindow::QueuedUploadWindow(Vestro* vestro, const QString& title, const QString& titleText,
                                       const QString& progressText, bool smallProgressFont, const QString& prefix,
                                       const QString& deviceFolder, UploadQueue::HiddenRule rule, QWidget* parent)
    : TransferProgressWindow(title, titleText, progressText, smallProgressFont, parent),
      mVestro(vestro),
      mPrefix(prefix),
      mQueue(deviceFolder, rule) {}

QueuedUploadWindow::~QueuedUploadWindow() {
  if (mVestro) mVestro->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(this));
}

void QueuedUploadWindow::QueueBuilt() {
  mUploadItemCount = mQueue.size() - 1;
  ProgressIndicator()->setRange(0, int(qMax<qsizetype>(1, mUploadItemCount)));
  ProgressIndicator()->setValue(1);
}

void QueuedUploadWindow::UpdateBar() {
  const qsizetype taken = mUploadItemCount - (mQueue.size() - 1);
  ProgressIndicator()->setValue(int(qBound<qsizetype>(0, taken, qsizetype(ProgressIndicator()->maximum()))));
}

bool QueuedUploadWindow::UploadPath(const UploadQueue::Item& item) {
  mCurrent = item;
  mOutstanding = false;
  const QFileInfo local(item.localPath);
  if (!local.exists() || local.isDir() != item.isFolder) {
    ShowError(QStringLiteral("Error: File '%1' does not exist.").arg(QDir::toNativeSeparators(item.localPath)));
    return false;
  }
  if (!mVestro) {
    ShowError(QStringLiteral("The controller is gone."));
    return false;
  }
  mOutstanding = true;
  bool sent = false;
  if (item.isFolder) {
    AddProgress(QStringLiteral("Creating ") + item.devicePath);
    sent = mVestro->RequestCreateDirectory(mPrefix, item.devicePath, this, QVariant());
  } else {
    AddProgress(QStringLiteral("Uploading ") + item.devicePath);
    QFile file(item.localPath);
    if (!file.open(QIODevice::ReadOnly)) {
      mOutstanding = false;
      ShowError(
          QStringLiteral("Could not read '%1': %2").arg(QDir::toNativeSeparators(item.localPath), file.errorString()));
      return false;
    }
    sent = mVestro->RequestStoreFile(mPrefix, item.devicePath, file.readAll(), this, QVariant());
  }
  // Not taken (no free connection): no answer will come.
  if (!sent && mOutstanding) FILE_ReceiveError(ListenerErrors::kRequestNotAccepted, item.devicePath, QVariant());
  return true;
}

void QueuedUploadWindow::FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant&) {
  if (hasClosed()) return;
  switch (ackType) {
    case kAckCreateDirectory:
    case kAckStore:
      if (!mOutstanding || path != mCurrent.devicePath) return;
      mOutstanding = false;
      ItemUploaded();
      return;
    case kAckDelete:
      DebugExtensions::Log(QStringLiteral("ACK Delete '%1'").arg(path));
      if (!mOutstanding || path != mCurrent.devicePath) return;
      mOutstanding = false;
      PathDeleted();
      return;
    default:
      DebugExtensions::Log(QStringLiteral("Received Unknown ACK '%1', %2").arg(path).arg(ackType));
  }
}

void QueuedUploadWindow::FILE_ReceiveError(qint64 code, const QString& path, const QVariant&) {
  if (hasClosed() || !mOutstanding || path != mCurrent.devicePath) return;
  mOutstanding = false;
  ItemFailed(code);
}

void QueuedUploadWindow::DeleteCurrent() {
  if (!mVestro) return;
  mOutstanding = true;
  if (!mVestro->RequestDeletePath(mPrefix, mCurrent.devicePath, this, mCurrent.devicePath) && mOutstanding)
    FILE_ReceiveError(ListenerErrors::kRequestNotAccepted, mCurrent.devicePath, QVariant());
}

void QueuedUploadWindow::PathDeleted() {}

void QueuedUploadWindow::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {}

void QueuedUploadWindow::FILE_ReceiveObjectData(const QVariant&, const QVariant&) {}
