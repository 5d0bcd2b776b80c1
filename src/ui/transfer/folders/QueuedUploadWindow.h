#pragma once
// What the two folder upload windows share: the queue of local items built when the window
// opens, and the one request at a time that sends an item (a folder is created, a file stored)
// and whose acknowledgement or error comes back to the window.
#include <QPointer>
#include <QString>

#include "TransferProgressWindow.h"
#include "controller/Vestro.h"
#include "folders/UploadQueue.h"
#include "transport/VSWebDAVListener.h"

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
  // Sends the request for the item, which becomes the current one. False, with the status text
  // "Error: File '...' does not exist.", when the local item is gone.
  bool UploadPath(const UploadQueue::Item& item);
  // Sends the current item again.
  void UploadCurrentAgain() { UploadPath(mCurrent); }
  // Deletes the current item's device path with everything in it; PathDeleted or ItemFailed
  // follows.
  void DeleteCurrent();
  bool requestOutstanding() const { return mOutstanding; }

  // The current item was created or stored.
  virtual void ItemUploaded() = 0;
  // The current item's request failed with `code`.
  virtual void ItemFailed(qint64 code) = 0;
  // The current item's device path was deleted (DeleteCurrent).
  virtual void PathDeleted();

  QPointer<Vestro> mVestro;
  // Put before every device path of the requests: empty on a controller, the project's folder
  // for an offline project.
  QString mPrefix;
  UploadQueue mQueue;
  qsizetype mUploadItemCount = 0;
  UploadQueue::Item mCurrent;

 private:
  bool mOutstanding = false;
};
