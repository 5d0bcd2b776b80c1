#pragma once
// Uploads local files and folders dropped on a show's file browser into one folder of the show (on
// a controller, or in an offline project's folder), one item at a time, through the show's editor
// window: each folder made, file stored and folder replaced is an item of the window's queue, run
// behind every earlier change of the show, and the whole upload is one ticket of the window
// (EditorWindow::BeginStore), so a leave of the window (Close, Quit, Save) waits for it, and the
// window tells the user when not everything arrived. Files are stored whether or not a file of
// that name exists. A folder that exists already is replaced (deleted with its contents and made
// anew) only when the user says so; otherwise it and everything queued for it are skipped. A
// failed item is reported and the upload goes on with the next; when items failed, the window
// stays open at the end and says how many. Hidden entries (names beginning with ".") inside
// dropped folders stay behind.
//
// The dropped items are walked off the interface thread before anything is sent. Into an offline
// project, what a project file could not hold is refused then, with its reason, and nothing at all
// is sent: a path, a file, or a project whose files and folders (its own counted with what is
// dropped, as a pack counts them: VestroProjectArchiver::ProjectTally) pass a project's bounds.
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "folders/QueuedUploadWindow.h"

class AsyncItem;
class EditorWindow;
class EditorWindowHandle;

class UploadFileWindow : public QueuedUploadWindow {
  Q_OBJECT

 public:
  // window: the editor window of the show, which must stand for itself (EditorWindow::handle);
  // dstPath: the show's folder the items go into (relative to the show), ending in "/"; items:
  // local files and folders.
  UploadFileWindow(EditorWindow& window, const QString& dstPath, const QStringList& items, QWidget* parent = nullptr);
  ~UploadFileWindow() override;

  QString destinationPath() const { return mDstPath; }
  // Items whose upload failed, as their "Error ... occurred" lines.
  QStringList failures() const { return mFailures; }

 signals:
  // The upload ran to its end (also with failures, when the user closes the window then): the
  // device folder is listed anew.
  void NotifyUploadFinished(UploadFileWindow* window, const QString& dstPath);
  // An existing device folder is about to be replaced.
  void CollapseRowForPath(UploadFileWindow* window, const QString& path);

 protected:
  void Start() override;
  void CancelButton_Pressed() override;
  void RaiseCompletion() override;
  void ItemUploaded() override;
  void ItemFailed(qint64 code) override;
  void LocalItemFailed(const QString& line) override;
  bool SendFolder(const QString& devicePath) override;
  bool SendFile(const QString& devicePath, const QByteArray& data) override;

 private:
  struct Ticket;
  void QueueWalked(const UploadQueue& queue);
  void UploadNextQueueItem();
  void AskToReplace();
  // The folder being replaced was deleted: it is made anew.
  void PathDeleted();
  // `code`: the device's number, or ListenerErrors::kNotHandedOver for a local file not read.
  void Failed(qint64 code, const QString& line);
  // The window sends nothing more: the ticket is answered once no item is out.
  void Over();
  // Queues the item on the editor window's queue as one of the upload's; false without a window.
  bool Queue(const std::shared_ptr<AsyncItem>& item);
  // One of the upload's items was answered (`result` 0, or the failure's number): the window
  // hears it while it is there, then the ticket, once nothing is out.
  static void Answered(const QPointer<UploadFileWindow>& window, const std::shared_ptr<Ticket>& ticket,
                       const QString& path, qint64 ackType, qint64 result);

  // The editor window's stand-in: none once the window has gone.
  QPointer<EditorWindowHandle> mEditor;
  std::shared_ptr<Ticket> mTicket;
  QString mDstPath;
  // The show's folder on its device (an offline project's folder), where a project's bounds are
  // counted.
  QString mShowFolder;
  QStringList mSrcItems;
  QStringList mFailures;
  bool mTerminate = false;
  bool mReplacing = false;
  bool mFinished = false;
};
