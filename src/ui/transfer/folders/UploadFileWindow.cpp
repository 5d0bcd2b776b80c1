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

#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "EditorWindowHandle.h"
#include "PendingStore.h"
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
      return QStringLiteral(
                 "With what was dropped, the project's files would be larger than the %1 MB a project file "
                 "may hold. Upload fewer or smaller files, or remove others from the project first.")
          .arg(ProjectBounds::kMaxTotalBytes >> 20);
    case Kind::TooManyEntries:
      return QStringLiteral(
                 "With what was dropped, the project would hold more than the %1 files and folders a "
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

// The upload's one ticket of the editor window, shared with its items on their way in the queue:
// answered once the window sends nothing more and no item is out, with the first failure.
struct UploadFileWindow::Ticket {
  std::shared_ptr<PendingStore> store;
  int out = 0;
  bool over = false;
  qint64 failure = AsyncItem::kResultSuccess;
  QString detail;
  void Settle() {
    if (!store || !over || out > 0) return;
    std::exchange(store, nullptr)->Answer(failure, false, detail);
  }
};

UploadFileWindow::UploadFileWindow(EditorWindow& window, const QString& dstPath, const QStringList& items,
                                   QWidget* parent)
    : QueuedUploadWindow(
          window.vestro(),
          IntoOfflineProject(window.vestro()) ? QStringLiteral("Copy Files") : QStringLiteral("Upload File"),
          IntoOfflineProject(window.vestro()) ? QStringLiteral("Copying Files") : QStringLiteral("Uploading Files"),
          IntoOfflineProject(window.vestro()) ? QStringLiteral("Copying…") : QStringLiteral("Uploading…"), false,
          StringExtensions::PathForceTrailingSlash(dstPath), UploadQueue::HiddenRule::FileUpload, parent),
      mEditor(window.handle()),
      mTicket(std::make_shared<Ticket>()),
      mDstPath(StringExtensions::PathForceTrailingSlash(dstPath)),
      mShowFolder(StringExtensions::PathForceTrailingSlash(window.EditorShowPath())),
      mSrcItems(items) {
  // Known to the window from the drop on: a leave waits for the whole upload.
  mTicket->store =
      window.BeginStore(IntoProject() ? QStringLiteral("Not every dropped item could be copied into the project.")
                                      : QStringLiteral("Not every dropped item could be uploaded."));
  mTicket->store->setRefusalEnd(IntoProject()
                                    ? QStringLiteral("What was copied stays; drop the others again to copy them.")
                                    : QStringLiteral("What arrived stays; drop the others again to upload them."));
}

UploadFileWindow::~UploadFileWindow() { Over(); }

bool UploadFileWindow::Queue(const std::shared_ptr<AsyncItem>& item) {
  if (!mEditor) return false;
  ++mTicket->out;
  mEditor->window().AsyncAdd(item);
  return true;
}

void UploadFileWindow::Answered(const QPointer<UploadFileWindow>& window, const std::shared_ptr<Ticket>& ticket,
                                const QString& path, qint64 ackType, qint64 result) {
  --ticket->out;
  if (window && !window->hasClosed()) {
    if (ackType == kAckDelete) {
      // Nothing left there is what the deletion was for.
      if (result == AsyncItem::kResultSuccess || result == ListenerErrors::kNotFound)
        window->PathDeleted();
      else
        window->ItemFailed(result);
    } else if (result == AsyncItem::kResultSuccess) {
      window->FILE_ReceiveACK(path, ackType, QVariant());
    } else {
      window->FILE_ReceiveError(result, path, QVariant());
    }
  }
  ticket->Settle();
}

bool UploadFileWindow::SendFolder(const QString& devicePath) {
  const QPointer<UploadFileWindow> self(this);
  return Queue(AsyncItem::CreateDirectory(
      devicePath,
      [self, ticket = mTicket, devicePath](const QString&, const QVariant&, qint64 result) {
        Answered(self, ticket, devicePath, kAckCreateDirectory, result);
      },
      QVariant()));
}

bool UploadFileWindow::SendFile(const QString& devicePath, const QByteArray& data) {
  const QPointer<UploadFileWindow> self(this);
  return Queue(
      AsyncItem::StoreFile(devicePath, data, QVariant(),
                           [self, ticket = mTicket, devicePath](const QString&, qint64 result, const QVariant&) {
                             Answered(self, ticket, devicePath, kAckStore, result);
                           }));
}

void UploadFileWindow::Over() {
  mTicket->over = true;
  mTicket->Settle();
}

void UploadFileWindow::Start() {
  AddProgress(IntoProject()
                  ? QStringLiteral("Starting copy of files into '%1'.").arg(mVestro->deviceName)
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
  walk->setFuture(QtConcurrent::run(
      &walkers, [queue = mQueue, items = mSrcItems, offline, root = mShowFolder, folder = mDstPath]() mutable {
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
    const QString nothing =
        IntoProject() ? QStringLiteral("Nothing was copied.") : QStringLiteral("Nothing was uploaded.");
    ShowError(nothing);
    SwitchCancelToClose();
    // Nothing was sent, and the window tells why: the ticket has nothing to hold.
    Over();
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
    Over();
    return;
  }
  // What failed is told here first; the window's own word comes once this one has been closed.
  const QString verb = IntoProject() ? QStringLiteral("copied") : QStringLiteral("uploaded");
  ShowError(mFailures.size() == 1
                ? QStringLiteral("Done, but 1 item could not be %1: %2").arg(verb, mFailures.constFirst())
                : QStringLiteral("Done, but %1 items could not be %2; the last: %3")
                      .arg(mFailures.size())
                      .arg(verb, mFailures.constLast()));
  SwitchCancelToClose();
}

void UploadFileWindow::ItemUploaded() {
  mReplacing = false;
  UploadNextQueueItem();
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
  Failed(code, QStringLiteral("Could not %1 '%2' %3: %4")
                   .arg(mCurrent.isFolder ? QStringLiteral("create") : QStringLiteral("store"), mCurrent.devicePath,
                        Destination(), ListenerErrors::Reason(code)));
}

void UploadFileWindow::LocalItemFailed(const QString& line) {
  if (mTerminate) return;
  // The file never left this computer.
  Failed(ListenerErrors::kNotHandedOver, line);
}

void UploadFileWindow::Failed(qint64 code, const QString& line) {
  DebugExtensions::Log(line);
  if (mFailures.isEmpty()) {
    mTicket->failure = code;
    // The device's answer says why; a local file's line says it.
    mTicket->detail = code == ListenerErrors::kNotHandedOver
                          ? line + u'.'
                          : QStringLiteral("The first item that did not arrive: \"%1\".").arg(mCurrent.devicePath);
  }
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
      StringExtensions::AlreadyExists(
          QStringLiteral("A folder named \"%1\"").arg(name),
          QStringLiteral("in \"%1\"").arg(StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(mCurrent.devicePath)))) +
      QStringLiteral(" Do you want to replace it?");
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
  const QPointer<UploadFileWindow> self(this);
  const QString path = mCurrent.devicePath;
  if (!Queue(AsyncItem::DeleteFile(path, QVariant(),
                                   [self, ticket = mTicket, path](const QString&, qint64 result, const QVariant&) {
                                     Answered(self, ticket, path, kAckDelete, result);
                                   }))) {
    ItemFailed(ListenerErrors::kRequestNotAccepted);
    return;
  }
  emit CollapseRowForPath(this, path);
}

void UploadFileWindow::PathDeleted() {
  AddProgress(QStringLiteral("Replacing ") + mCurrent.devicePath);
  UploadCurrentAgain();
}

void UploadFileWindow::CancelButton_Pressed() {
  // After an upload that ran to its end with failures, the button closes the window and the
  // folder is listed anew: items did arrive. A file being read is let go; an item on its way in
  // the queue runs, and the ticket is answered after it.
  if (mFinished) RaiseCompletion();
  mTerminate = true;
  AbandonLocalRead();
  CloseWindow();
  Over();
}

void UploadFileWindow::RaiseCompletion() { emit NotifyUploadFinished(this, mDstPath); }
