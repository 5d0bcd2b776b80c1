#pragma once
// Uploads local files and folders dropped on a device's file browser into one device folder (on a
// controller, or in an offline project's folder), over the file channel, one request at a time.
// Files are stored whether or not a file of that name exists. A folder that exists already is
// replaced (deleted with its contents and made anew) only when the user says so; otherwise it and
// everything queued for it are skipped. A failed item is reported and the upload goes on with
// the next; when items failed, the window stays open at the end and says how many. Hidden
// entries (names beginning with ".") inside dropped folders stay behind.
//
// The dropped items are walked off the interface thread before anything is sent. Into an offline
// project, what a project file could not hold is refused then, with its reason, and nothing at all
// is sent: a path, a file, or a project whose files and folders (its own counted with what is
// dropped, as a pack counts them: VestroProjectArchiver::ProjectTally) pass a project's bounds. Every change the upload makes to the device folder is told
// as it happens (ShowChanged), also when the upload is cancelled later.
#include <QString>
#include <QStringList>

#include "folders/QueuedUploadWindow.h"

class UploadFileWindow : public QueuedUploadWindow {
  Q_OBJECT

 public:
  // dstPath: the device folder, ending in "/"; items: local files and folders; prefix: put before
  // every path of the requests (for an offline project, its folder).
  UploadFileWindow(Vestro* vestro, const QString& dstPath, const QStringList& items, const QString& prefix = QString(),
                   QWidget* parent = nullptr);

  QString destinationPath() const { return mDstPath; }
  // Items whose upload failed, as their "Error ... occurred" lines.
  QStringList failures() const { return mFailures; }

 signals:
  // The upload ran to its end (also with failures, when the user closes the window then): the
  // device folder is listed anew.
  void NotifyUploadFinished(UploadFileWindow* window, const QString& dstPath);
  // An existing device folder is about to be replaced.
  void CollapseRowForPath(UploadFileWindow* window, const QString& path);
  // The upload changed the device at the path: an item arrived there, or the folder there was
  // deleted to be replaced.
  void ShowChanged(UploadFileWindow* window, const QString& path);

 protected:
  void Start() override;
  void CancelButton_Pressed() override;
  void RaiseCompletion() override;
  void ItemUploaded() override;
  void ItemFailed(qint64 code) override;
  void LocalItemFailed(const QString& line) override;
  void PathDeleted() override;

 private:
  void QueueWalked(const UploadQueue& queue);
  void UploadNextQueueItem();
  void AskToReplace();
  void Failed(const QString& line);

  QString mDstPath;
  QStringList mSrcItems;
  QStringList mFailures;
  bool mTerminate = false;
  bool mReplacing = false;
  bool mFinished = false;
};
