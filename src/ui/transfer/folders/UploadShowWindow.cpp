#include "folders/UploadShowWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>

#include "DebugExtensions.h"
#include "ShowNames.h"
#include "StringHelpers.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"

UploadShowWindow::UploadShowWindow(Vestro* vestro, const QString& folder, QWidget* parent)
    : QueuedUploadWindow(
          vestro, QStringLiteral("Upload Show"), QStringLiteral("Uploading ") + StringExtensions::PathLeaf(folder),
          QStringLiteral("Uploading…"), true, QStringLiteral("shows/"), UploadQueue::HiddenRule::ShowTransfer, parent),
      mSrcFolder(StringExtensions::PathStripTrailingSlash(folder)),
      mShowName(StringExtensions::PathLeaf(folder)),
      mRetryTimer(new QTimer(this)) {
  mRetryTimer->setSingleShot(true);
  connect(mRetryTimer, &QTimer::timeout, this, &UploadShowWindow::UploadCurrentAgain);
}

UploadShowWindow::~UploadShowWindow() {
  if (mVestro) mVestro->DequeueRequestsForListener(static_cast<VSHTTPListener*>(this));
}

void UploadShowWindow::Start() {
  const QString problem = ShowNames::Problem(mShowName);
  if (!problem.isEmpty()) {
    ShowError(QStringLiteral("The folder \"%1\" cannot be uploaded as a show: %2").arg(mShowName, problem));
    mCancelClose = true;
    return;
  }
  if (!QFileInfo(mSrcFolder).isDir()) {
    ShowError(QStringLiteral("Error: File '%1' does not exist.").arg(QDir::toNativeSeparators(mSrcFolder)));
    mCancelClose = true;
    return;
  }
  AddProgress(
      QStringLiteral("Starting upload of \"%1\" to '%2'.").arg(mShowName, mVestro ? mVestro->deviceName : QString()));
  mQueue.AddFolder(mSrcFolder);
  QueueBuilt();
  UploadNextQueueItem();
}

// The show goes to its controller's card, where no show window is open on it: the items are sent
// there directly, each path from the card's "shows/".
bool UploadShowWindow::SendFolder(const QString& devicePath) {
  return mVestro && mVestro->RequestCreateDirectory(QString(), devicePath, this, QVariant());
}

bool UploadShowWindow::SendFile(const QString& devicePath, const QByteArray& data) {
  return mVestro && mVestro->RequestStoreFile(QString(), devicePath, data, this, QVariant());
}

void UploadShowWindow::UploadNextQueueItem() {
  if (hasClosed()) return;
  if (mCancelling) {
    DeleteShow();
    return;
  }
  UpdateBar();
  if (mQueue.isEmpty()) {
    ProgressIndicator()->setValue(ProgressIndicator()->maximum());
    AddProgress(QStringLiteral("Done"));
    CancelButton()->setEnabled(false);
    StartCloseTimer(kCloseDelayMs);
    return;
  }
  if (!UploadPath(mQueue.TakeFirst())) mStopped = true;
}

void UploadShowWindow::ItemUploaded() {
  mRetry.Reset();
  if (mCurrent.devicePath == QStringLiteral("shows/") + mShowName + u'/') mShowCreated = true;
  UploadNextQueueItem();
}

void UploadShowWindow::ItemFailed(qint64 code) {
  const QString line = QStringLiteral("Error %1 occurred for '%2'").arg(code).arg(mCurrent.devicePath);
  if (mCancelling) {
    DebugExtensions::Log(line);
    if (mShowCreated) {
      DeleteShow();
    } else {
      CloseWindow();
    }
    return;
  }
  const bool isShowFolder = mCurrent.devicePath == QStringLiteral("shows/") + mShowName + u'/';
  if (code == ListenerErrors::kMethodNotAllowed && mRetry.attempts() > 0) {
    // The attempt whose answer was lost had made the folder.
    ItemUploaded();
    return;
  }
  if (code == ListenerErrors::kMethodNotAllowed && isShowFolder) {
    // A show of this name is on the controller already: nothing of it is touched.
    Stop(QStringLiteral("ERROR: Cannot overwrite existing show file."));
    mCancelClose = true;
    return;
  }
  if (RetryPolicy::IsTransient(code)) {
    if (const std::optional<int> delay = mRetry.NextDelay()) {
      DebugExtensions::Log(QStringLiteral("Trying \"%1\" again").arg(mCurrent.devicePath));
      mRetryTimer->start(*delay);
      return;
    }
  }
  Stop(line);
}

void UploadShowWindow::Stop(const QString& text) {
  mStopped = true;
  ShowError(text);
}

void UploadShowWindow::CancelButton_Pressed() { CancelUpload(); }

void UploadShowWindow::CancelUpload() {
  if (mCancelClose) {
    CloseWindow();
    return;
  }
  mRetryTimer->stop();
  // A file still being read is let go at once: its read may never end (a share that hangs).
  AbandonLocalRead();
  if (!mShowCreated && !requestOutstanding()) {
    // Nothing of the show is on the controller.
    CloseWindow();
    return;
  }
  mCancelling = true;
  CancelButton()->setEnabled(false);
  AddProgress(QStringLiteral("Cancelling"));
  // With a request in flight its answer carries the cancel out; otherwise nothing will answer.
  if (!requestOutstanding()) DeleteShow();
}

void UploadShowWindow::DeleteShow() {
  if (mDeleteSent || hasClosed()) return;
  mDeleteSent = true;
  const QPointer<UploadShowWindow> alive(this);
  // The name was checked when the upload started, so it can be quoted.
  const bool sent = mVestro && mVestro->SendTalvic(*ShowNames::CommandLine(QStringLiteral("DELETE SHOW"), mShowName),
                                                   this, QVariant(), -1);
  if (!alive || hasClosed()) return;  // the controller answered at once
  if (!sent) {
    ShowError(
        QStringLiteral("The partial show \"%1\" could not be deleted: the controller took no command.").arg(mShowName));
    mCancelClose = true;
    CancelButton()->setEnabled(true);
    SwitchCancelToClose();
    return;
  }
  StartCloseTimer(kCancelCloseDelayMs);
}

void UploadShowWindow::HTTP_ReceiveResponse(const QByteArray&, qint64, const QVariant&, qint64) {
  if (!mDeleteSent || hasClosed()) return;
  StopCloseTimer();
  CloseWindow();
}

void UploadShowWindow::RaiseCompletion() { emit NotifyUploadFinished(this, mSrcFolder, mVestro); }
