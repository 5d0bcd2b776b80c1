#include "folders/UploadFileWindow.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <optional>

#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "ProjectBounds.h"
#include "StringHelpers.h"
#include "UnwaitedWork.h"
#include "VestroProjectArchiver.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"

namespace {
using UploadTallyRefusal = VestroProjectArchiver::ProjectTally::Refusal;

// Why what was dropped would make the project one no project file can hold, for the person who
// dropped it.
QString DroppedPastProjectBounds(const UploadTallyRefusal& refusal) {
  using Kind = VestroProjectArchiver::UnpackFailure::Kind;
  switch (refusal.kind) {
    case Kind::TotalTooLarge:
      return QStringLiteral("With what was dropped, the project's files would be larger than the %1 MB a project file "
                            "may hold. Upload fewer or smaller files, or remove others from the project first.")
          .arg(ProjectBounds::kMaxTotalBytes >> 20);
    case Kind::TooManyEntries:
      return QStringLiteral("With what was dropped, the project would hold more than the %1 files and folders a "
                            "project file may hold. Upload fewer, or remove others from the project first.")
          .arg(ProjectBounds::kMaxEntries);
    case Kind::EntryTooLarge:
      return refusal.sentence + QStringLiteral(" Upload a smaller file.");
    default:
      return refusal.sentence;
  }
}

// The bound of an upload into the offline project in `root`: a path a project file could not hold
// is refused, and so is what would make the project pass a project's bounds, its own files counted
// with what is dropped as a pack counts them. Run on the walk's worker.
UploadQueue::Bound ProjectUploadBound(const QString& root, const QString& deviceFolder, const QStringList& items) {
  // What the drop replaces is counted as dropped, not twice.
  QSet<QString> replaced;
  for (const QString& item : items)
    replaced.insert(deviceFolder + QFileInfo(StringExtensions::PathStripTrailingSlash(item)).fileName());
  auto tally = std::make_shared<VestroProjectArchiver::ProjectTally>();
  // What the project holds already is told as a pack would tell it.
  const std::optional<UploadTallyRefusal> held = tally->AddFolderContents(root, replaced);
  return [tally, held](const UploadQueue::Item& item, qint64 size) -> QString {
    if (held) return held->sentence;
    const QString path = StringExtensions::PathStripTrailingSlash(item.devicePath);
    if (const QString reason = ProjectBounds::RefusedPath(path); !reason.isEmpty())
      return QStringLiteral("%1 %2, which a project file cannot hold. Copy it with fewer folders or shorter names.")
          .arg(StringExtensions::PathInQuotes(path), reason);
    if (const std::optional<UploadTallyRefusal> refusal = tally->Add(path, item.isFolder, size))
      return DroppedPastProjectBounds(*refusal);
    return QString();
  };
}
}  // namespace

namespace {
bool IntoOfflineProject(const Vestro* vestro) { return vestro && vestro->IsOffline(); }
}  // namespace

UploadFileWindow::UploadFileWindow(Vestro* vestro, const QString& dstPath, const QStringList& items,
                                   const QString& prefix, QWidget* parent)
    : QueuedUploadWindow(vestro, IntoOfflineProject(vestro) ? QStringLiteral("Copy Files") : QStringLiteral("Upload File"),
                         IntoOfflineProject(vestro) ? QStringLiteral("Copying Files") : QStringLiteral("Uploading Files"),
                         IntoOfflineProject(vestro) ? QStringLiteral("Copying…") : QStringLiteral("Uploading…"), false,
                         prefix, StringExtensions::PathForceTrailingSlash(dstPath),
                         UploadQueue::HiddenRule::FileUpload, parent),
      mDstPath(StringExtensions::PathForceTrailingSlash(dstPath)),
      mSrcItems(items) {}

void UploadFileWindow::Start() {
  AddProgress(IntoProject() ? QStringLiteral("Starting copy of files into '%1'.").arg(mVestro->deviceName)
                            : QStringLiteral("Starting upload of files to '%1'.").arg(mVestro ? mVestro->deviceName : QString()));
  // Walked off the interface thread, where neither the window nor the program's end waits for it:
  // a dropped folder may be large, or on a share that hangs.
  static QThreadPool& walkers = UnwaitedWork::NewPool();
  const bool offline = mVestro && mVestro->IsOffline();
  auto* walk = new QFutureWatcher<UploadQueue>(this);
  connect(walk, &QFutureWatcher<UploadQueue>::finished, this, [this, walk] {
    walk->deleteLater();
    QueueWalked(walk->result());
  });
  walk->setFuture(QtConcurrent::run(&walkers, [queue = mQueue, items = mSrcItems, offline, root = mPrefix,
                                               folder = mDstPath]() mutable {
    if (offline) queue.SetBound(ProjectUploadBound(root, folder, items));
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
    const QString nothing = IntoProject() ? QStringLiteral("Nothing was copied.") : QStringLiteral("Nothing was uploaded.");
    ShowError(nothing);
    SwitchCancelToClose();
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = nothing;
    dialog.explanation = refusal->reason;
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
    AddProgress(IntoProject() ? QStringLiteral("Done: the files are in the project") : QStringLiteral("Done"));
    CancelButton()->setEnabled(false);
    StartCloseTimer(kCloseDelayMs);
    return;
  }
  const QString verb = IntoProject() ? QStringLiteral("copied") : QStringLiteral("uploaded");
  ShowError(mFailures.size() == 1 ? QStringLiteral("Done, but 1 item could not be %1: %2").arg(verb, mFailures.constFirst())
                                  : QStringLiteral("Done, but %1 items could not be %2; the last: %3")
                                        .arg(mFailures.size())
                                        .arg(verb, mFailures.constLast()));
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
  // In the words of what refused it: the controller's status, or an offline project's disk.
  Failed(QStringLiteral("Could not %1 '%2' %3: %4")
             .arg(mCurrent.isFolder ? QStringLiteral("create") : QStringLiteral("store"), mCurrent.devicePath,
                  Destination(), ListenerErrors::Reason(code)));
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
