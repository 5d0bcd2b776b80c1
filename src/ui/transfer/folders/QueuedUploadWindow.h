#pragma once
// What the two folder upload windows share: the queue of local items built when the window
// opens, and the one item at a time that is sent (a folder created, a file stored) and whose
// acknowledgement or error comes back to the window.
//
// A local file is read off the interface thread (LocalFileCopy), its progress shown in the status
// line, so a file that does not answer (a FIFO, a share that hangs) or a large one holds nothing
// up. To a controller its bytes are then stored through the file channel; into an offline project
// (the controller object has no address) the worker copies it into the project's folder itself,
// into a hidden staging folder first, and moves it to its place only when complete. The window
// never waits for that worker: abandoned, what it copied so far is removed at once.
#include <QPointer>
#include <QString>
#include <memory>

#include "LocalFileCopy.h"
#include "TransferProgressWindow.h"
#include "controller/Vestro.h"
#include "folders/UploadQueue.h"
#include "transport/VSWebDAVListener.h"

class QTimer;

class QueuedUploadWindow : public TransferProgressWindow, public VSWebDAVListener {
  Q_OBJECT

 public:
  ~QueuedUploadWindow() override;

  const UploadQueue& queue() const { return mQueue; }
  Vestro* vestro() const { return mVestro; }

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 protected:
  QueuedUploadWindow(Vestro* vestro, const QString& title, const QString& titleText, const QString& progressText,
                     bool smallProgressFont, const QString& prefix, const QString& deviceFolder,
                     UploadQueue::HiddenRule rule, QWidget* parent);

  // Fixes the bar's scale once the queue is built: its maximum is the queue's last index.
  void QueueBuilt();
  // Moves the bar to the number of items taken from the queue.
  void UpdateBar();
  // Starts the item, which becomes the current one: a folder's request is sent, a file is read
  // first. ItemUploaded, ItemFailed or LocalItemFailed follows. False, with the status text saying
  // so, when the controller has gone.
  bool UploadPath(const UploadQueue::Item& item);
  // Sends the current item again.
  void UploadCurrentAgain() { UploadPath(mCurrent); }
  // Deletes the current item's device path with everything in it; PathDeleted or ItemFailed
  // follows.
  void DeleteCurrent();
  // True from UploadPath (or DeleteCurrent) until the item's outcome, also while its file is read.
  bool requestOutstanding() const { return mOutstanding; }
  // Stops reading the current file, if it is being read: nothing follows for the item, and what
  // of it was copied into an offline project is removed. The worker is not waited for.
  void AbandonLocalRead();

  // The current item was created or stored.
  virtual void ItemUploaded() = 0;
  // The current item's request failed with `code`.
  virtual void ItemFailed(qint64 code) = 0;
  // The current item's local file could not be read, or not copied into the offline project;
  // `line` names it and says why. Shown as the window's error unless a window does otherwise.
  virtual void LocalItemFailed(const QString& line);
  // Where the items are stored, as a failure says it: "in the project" (an offline project's
  // folder) or "on the controller".
  QString Destination() const;
  // Whether the files go into an offline project's folder: they are copied there, not uploaded,
  // and the window says so.
  bool IntoProject() const;
  // The current item's device path was deleted (DeleteCurrent).
  virtual void PathDeleted();

  // A window that closes lets the file it reads go.
  void closeEvent(QCloseEvent* event) override;

  QPointer<Vestro> mVestro;
  // Put before every device path of the requests: empty on a controller, the project's folder
  // for an offline project.
  QString mPrefix;
  UploadQueue mQueue;
  qsizetype mUploadItemCount = 0;
  UploadQueue::Item mCurrent;

 private:
  void ReadCurrentFile();
  void LocalReadEnded(const LocalFileCopy::Outcome& outcome);
  void ShowReadProgress();
  // Removes what an abandoned copy into an offline project left (its staging folder).
  void RemoveStaging();

  bool mOutstanding = false;
  // The current file's read, while it runs; shared with its worker.
  std::shared_ptr<LocalFileCopy::Progress> mReading;
  // The folder, relative to mPrefix, that the current file is copied into before it is moved to
  // its place (offline only).
  QString mStaging;
  QTimer* mReadProgressTimer;
};
