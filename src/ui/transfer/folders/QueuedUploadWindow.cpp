#include "folders/QueuedUploadWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QProgressBar>
#include <QTimer>

#include "DebugExtensions.h"
#include "FileDescriptions.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"

namespace {
// How often the status line tells how much of a file has been read.
constexpr int kQueuedUploadProgressMs = 200;
// The bar's steps while the one file of a single-item upload is read.
constexpr int kQueuedUploadFileSteps = 1000;
}  // namespace

QueuedUploadWindow::QueuedUploadWindow(Vestro* vestro, const QString& title, const QString& titleText,
                                       const QString& progressText, bool smallProgressFont, const QString& deviceFolder,
                                       UploadQueue::HiddenRule rule, QWidget* parent)
    : TransferProgressWindow(title, titleText, progressText, smallProgressFont, parent),
      mVestro(vestro),
      mQueue(deviceFolder, rule),
      mReadProgressTimer(new QTimer(this)) {
  mReadProgressTimer->setInterval(kQueuedUploadProgressMs);
  connect(mReadProgressTimer, &QTimer::timeout, this, &QueuedUploadWindow::ShowReadProgress);
}

QueuedUploadWindow::~QueuedUploadWindow() {
  AbandonLocalRead();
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
  AbandonLocalRead();
  mCurrent = item;
  mOutstanding = false;
  if (!mVestro) {
    ShowError(QStringLiteral("The controller is gone."));
    return false;
  }
  mOutstanding = true;
  if (!item.isFolder) {
    AddProgress((IntoProject() ? QStringLiteral("Copying ") : QStringLiteral("Uploading ")) + item.devicePath);
    ReadCurrentFile();
    return true;
  }
  AddProgress(QStringLiteral("Creating ") + item.devicePath);
  // Not sent (no free connection): no answer will come.
  if (!SendFolder(item.devicePath) && mOutstanding)
    FILE_ReceiveError(ListenerErrors::kRequestNotAccepted, item.devicePath, QVariant());
  return true;
}

void QueuedUploadWindow::ReadCurrentFile() {
  auto progress = std::make_shared<LocalFileCopy::Progress>();
  mReading = progress;
  mReadProgressTimer->start();
  LocalFileCopy::Run(
      this, [progress, local = mCurrent.localPath] { return LocalFileCopy::Read(local, *progress); },
      [this, progress](const LocalFileCopy::Outcome& outcome) {
        // A read abandoned, or one of an item that is no longer current, is of no concern now.
        if (mReading == progress) LocalReadEnded(outcome);
      });
}

void QueuedUploadWindow::LocalReadEnded(const LocalFileCopy::Outcome& outcome) {
  mReading.reset();
  mReadProgressTimer->stop();
  if (hasClosed()) return;
  using Result = LocalFileCopy::Outcome::Result;
  switch (outcome.result) {
    case Result::Cancelled:
      // Only an abandoned read is cancelled, and its outcome never comes here.
      return;
    case Result::Unreadable:
      mOutstanding = false;
      LocalItemFailed(QStringLiteral("Could not read '%1': %2")
                          .arg(QDir::toNativeSeparators(mCurrent.localPath), outcome.reason));
      return;
    case Result::Done:
      break;
  }
  if (!mVestro) {
    mOutstanding = false;
    ShowError(QStringLiteral("The controller is gone."));
    return;
  }
  if (!SendFile(mCurrent.devicePath, outcome.data) && mOutstanding)
    FILE_ReceiveError(ListenerErrors::kRequestNotAccepted, mCurrent.devicePath, QVariant());
}

void QueuedUploadWindow::ShowReadProgress() {
  if (!mReading || hasClosed()) return;
  const qint64 size = mReading->size;
  const qint64 done = mReading->done;
  if (size <= 0) return;
  AddProgress((IntoProject() ? QStringLiteral("Copying %1 (%2 of %3)") : QStringLiteral("Uploading %1 (%2 of %3)"))
                  .arg(mCurrent.devicePath, StringConversions::FileSizeString(qMin(done, size)),
                       StringConversions::FileSizeString(size)));
  // With one item, the bar follows its bytes.
  if (mUploadItemCount == 0) {
    ProgressIndicator()->setRange(0, kQueuedUploadFileSteps);
    ProgressIndicator()->setValue(int(qMin(done, size) * kQueuedUploadFileSteps / size));
  }
}

void QueuedUploadWindow::AbandonLocalRead() {
  if (!mReading) return;
  mReading->cancelled = true;
  mReading.reset();
  mReadProgressTimer->stop();
  mOutstanding = false;
}

void QueuedUploadWindow::LocalItemFailed(const QString& line) { ShowError(line); }

QString QueuedUploadWindow::Destination() const {
  return IntoProject() ? QStringLiteral("in the project") : QStringLiteral("on the controller");
}

bool QueuedUploadWindow::IntoProject() const { return mVestro && mVestro->IsOffline(); }

void QueuedUploadWindow::closeEvent(QCloseEvent* event) {
  TransferProgressWindow::closeEvent(event);
  if (event->isAccepted()) AbandonLocalRead();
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
    default:
      DebugExtensions::Log(QStringLiteral("Received Unknown ACK '%1', %2").arg(path).arg(ackType));
  }
}

void QueuedUploadWindow::FILE_ReceiveError(qint64 code, const QString& path, const QVariant&) {
  if (hasClosed() || !mOutstanding || path != mCurrent.devicePath) return;
  mOutstanding = false;
  ItemFailed(code);
}

void QueuedUploadWindow::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {}

void QueuedUploadWindow::FILE_ReceiveObjectData(const QVariant&, const QVariant&) {}
