#include "folders/UploadFileWindow.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "ProjectBounds.h"
#include "StringHelpers.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"

UploadFileWindow::UploadFileWindow(Vestro* vestro, const QString& dstPath, const QStringList& items,
                                   const QString& prefix, QWidget* parent)
    : QueuedUploadWindow(vestro, QStringLiteral("Upload File"), QStringLiteral("Uploading Files"),
                         QStringLiteral("Uploading…"), false, prefix, StringExtensions::PathForceTrailingSlash(dstPath),
                         UploadQueue::HiddenRule::FileUpload, parent),
      mDstPath(StringExtensions::PathForceTrailingSlash(dstPath)),
      mSrcItems(items) {}

void UploadFileWindow::Start() {
  AddProgress(QStringLiteral("Starting upload of files to '%1'.").arg(mVestro ? mVestro->deviceName : QString()));
  // Walked off the interface thread: a dropped folder may be large, or on a share that hangs.
  UploadQueue queue = mQueue;
  if (mVestro && mVestro->IsOffline()) queue.SetBound(&ProjectBounds::RefusedPath);
  auto* walk = new QFutureWatcher<UploadQueue>(this);
  connect(walk, &QFutureWatcher<UploadQueue>::finished, this, [this, walk] {
    walk->deleteLater();
    QueueWalked(walk->result());
  });
  walk->setFuture(QtConcurrent::run([queue, items = mSrcItems]() mutable {
    for (const QString& item : std::as_const(items)) {
      if (QFileInfo(item).isDir()) {
        queue.AddFolder(item);
      } else {
        queue.AddFile(item);
      }
      if (queue.refusal()) break;
    }
    return queue;
  }));
}

void UploadFileWindow::QueueWalked(const UploadQueue& queue) {
  if (hasClosed() || mTerminate) return;
  if (const std::optional<UploadQueue::Refusal>& refusal = queue.refusal()) {
    // One line could not hold the path and the reason: both are told in a message.
    ShowError(QStringLiteral("Nothing was uploaded."));
    SwitchCancelToClose();
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("Nothing was uploaded.");
    dialog.explanation =
        QStringLiteral("%1 %2, which a project file cannot hold. Upload it with fewer folders or shorter names.")
            .arg(StringExtensions::InQuotes(refusal->devicePath), refusal->reason);
    if (DialogPresenter::AskAbout(this, dialog) && !hasClosed()) CloseWindow();
    return;
  }
  mQueue = queue;
  QueueBuilt();
  UploadNextQueueItem();
}

void UploadFileWindow::UploadNextQueueItem() {
  if (hasClosed() || mTerminate) return;
  UpdateBar();
  if (!mQueue.isEmpty()) {
    UploadPath(mQueue.TakeFirst());
    return;
  }
  mFinished = true;
  ProgressIndicator()->setValue(ProgressIndicator()->maximum());
  if (mFailures.isEmpty()) {
    AddProgress(QStringLiteral("Done"));
    CancelButton()->setEnabled(false);
    StartCloseTimer(kCloseDelayMs);
    return;
  }
  ShowError(mFailures.size() == 1 ? QStringLiteral("Done, but 1 item could not be uploaded: ") + mFailures.constFirst()
                                  : QStringLiteral("Done, but %1 items could not be uploaded; the last: %2")
                                        .arg(mFailures.size())
                                        .arg(mFailures.constLast()));
  SwitchCancelToClose();
}

void UploadFileWindow::ItemUploaded() {
  mReplacing = false;
  const QPointer<UploadFileWindow> alive(this);
  emit ShowChanged(this, mCurrent.devicePath);
  if (alive) UploadNextQueueItem();
}

void UploadFileWindow::ItemFailed(qint64 code) {
  if (mTerminate) return;
  if (code == ListenerErrors::kMethodNotAllowed && mCurrent.isFolder && !mReplacing) {
    // Asked from the event loop, not from inside the file channel's callback.
    QTimer::singleShot(0, this, &UploadFileWindow::AskToReplace);
    return;
  }
  mReplacing = false;
  Failed(QStringLiteral("Error %1 occurred for '%2'").arg(code).arg(mCurrent.devicePath));
}

void UploadFileWindow::LocalItemFailed(const QString& line) {
  if (mTerminate) return;
  Failed(line);
}

void UploadFileWindow::Failed(const QString& line) {
  DebugExtensions::Log(line);
  mFailures.append(line);
  AddProgress(line);
  UploadNextQueueItem();
}

void UploadFileWindow::AskToReplace() {
  if (hasClosed() || mTerminate) return;
  const QString name = StringExtensions::PathLeaf(mCurrent.devicePath);
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message =
      QStringLiteral("A folder named \"%1\" already exists in \"%2\". Do you want to replace it?")
          .arg(name, StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(mCurrent.devicePath)));
  dialog.explanation = QStringLiteral(
                           "Replacing it deletes the folder with everything in it. Skipping it uploads "
                           "nothing of the dropped folder \"%1\".")
                           .arg(name);
  dialog.actionCaption = QStringLiteral("Replace");
  dialog.cancelVisible = true;
  dialog.cancelDefault = true;
  dialog.cancelCaption = QStringLiteral("Skip");
  const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
  if (!answer || hasClosed() || mTerminate) return;
  const bool replace = answer == DialogPresenter::Button::Action;
  if (!replace) {
    mQueue.RemoveInside(mCurrent.devicePath);
    AddProgress(QStringLiteral("Skipped ") + mCurrent.devicePath);
    UploadNextQueueItem();
    return;
  }
  mReplacing = true;
  DeleteCurrent();
  emit CollapseRowForPath(this, mCurrent.devicePath);
}

void UploadFileWindow::PathDeleted() {
  const QPointer<UploadFileWindow> alive(this);
  emit ShowChanged(this, mCurrent.devicePath);
  if (!alive) return;
  AddProgress(QStringLiteral("Replacing ") + mCurrent.devicePath);
  UploadCurrentAgain();
}

void UploadFileWindow::CancelButton_Pressed() {
  // After an upload that ran to its end with failures, the button closes the window and the
  // folder is listed anew: items did arrive. A file being read is let go; what arrived before
  // has been told already (ShowChanged).
  if (mFinished) RaiseCompletion();
  mTerminate = true;
  AbandonLocalRead();
  CloseWindow();
}

void UploadFileWindow::RaiseCompletion() { emit NotifyUploadFinished(this, mDstPath); }
