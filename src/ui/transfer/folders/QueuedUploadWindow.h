#pragma once
// What the two folder upload windows share: the queue of local items built when the window
// opens, and the one item at a time that is sent (a folder created, a file stored) and whose
// acknowledgement or error comes back to the window. Where an item is sent is each window's own:
// a show's upload goes straight to its controller, files dropped on a show's file browser through
// that show's editor window.
//
// A local file is read off the interface thread (LocalFileCopy), its progress shown in the status
// line, so a file that does not answer (a FIFO, a share that hangs) or a large one holds nothing
// up; its bytes are sent once it has been read. The window never waits for that worker: a read
// abandoned goes nowhere.
#include <QByteArray>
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
                     bool smallProgressFont, const QString& deviceFolder, UploadQueue::HiddenRule rule,
                     QWidget* parent);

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
  // True from UploadPath until the item's outcome, also while its file is read.
  bool requestOutstanding() const { return mOutstanding; }
  // Stops reading the current file, if it is being read: nothing follows for the item. The
  // worker is not waited for.
  void AbandonLocalRead();

  // Sends the current item, a folder to make or a file's bytes to store at `devicePath`; its
  // outcome comes as FILE_ReceiveACK or FILE_ReceiveError for that path. False when it could not
  // be sent (nothing follows then).
  virtual bool SendFolder(const QString& devicePath) = 0;
  virtual bool SendFile(const QString& devicePath, const QByteArray& data) = 0;

  // The current item was created or stored.
  virtual void ItemUploaded() = 0;
  // The current item's request failed with `code`.
  virtual void ItemFailed(qint64 code) = 0;
  // The current item's local file could not be read; `line` names it and says why. Shown as the
  // window's error unless a window does otherwise.
  virtual void LocalItemFailed(const QString& line);
  // Where the items are stored, as a failure says it: "in the project" (an offline project's
  // folder) or "on the controller".
  QString Destination() const;
  // Whether the files go into an offline project's folder: they are copied there, not uploaded,
  // and the window says so.
  bool IntoProject() const;

  // A window that closes lets the file it reads go.
  void closeEvent(QCloseEvent* event) override;

  QPointer<Vestro> mVestro;
  UploadQueue mQueue;
  qsizetype mUploadItemCount = 0;
  UploadQueue::Item mCurrent;

 private:
  void ReadCurrentFile();
  void LocalReadEnded(const LocalFileCopy::Outcome& outcome);
  void ShowReadProgress();

  bool mOutstanding = false;
  // The current file's read, while it runs; shared with its worker.
  std::shared_ptr<LocalFileCopy::Progress> mReading;
  QTimer* mReadProgressTimer;
};
