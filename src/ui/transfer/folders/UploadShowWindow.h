#pragma once
// Copies a local show folder onto a controller as "shows/" + the folder's name, folder by folder
// and file by file over the file channel. The show's folder is created first, so a controller
// that already holds a show of that name refuses (405) before anything is written, and the upload
// stops instead of overwriting. A cancelled upload lets the request in flight finish, then
// deletes the partial show with the command line DELETE SHOW; the name is checked before the
// upload starts, so it can always be quoted in that line. A broken connection repeats the request
// after a growing pause, a few times at most. Hidden desktop files ("._", ".DS_") stay behind.
#include <QByteArray>
#include <QString>

#include "RetryPolicy.h"
#include "folders/QueuedUploadWindow.h"
#include "transport/VSHTTPListener.h"

class QTimer;

class UploadShowWindow : public QueuedUploadWindow, public VSHTTPListener {
  Q_OBJECT

 public:
  static constexpr int kCancelCloseDelayMs = 3000;

  UploadShowWindow(Vestro* vestro, const QString& folder, QWidget* parent = nullptr);
  ~UploadShowWindow() override;

  QString showName() const { return mShowName; }
  bool isCancelling() const { return mCancelling; }
  bool cancelCloses() const { return mCancelClose; }
  RetryPolicy& retryPolicy() { return mRetry; }

  // The reply to DELETE SHOW.
  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override;

 signals:
  // After the last item (and after a cancel the controller did not answer): the folder uploaded.
  void NotifyUploadFinished(UploadShowWindow* window, const QString& folder, Vestro* vestro);

 protected:
  void Start() override;
  void CancelButton_Pressed() override;
  void RaiseCompletion() override;
  void ItemUploaded() override;
  void ItemFailed(qint64 code) override;
  bool SendFolder(const QString& devicePath) override;
  bool SendFile(const QString& devicePath, const QByteArray& data) override;

 private:
  void UploadNextQueueItem();
  void CancelUpload();
  void DeleteShow();
  void Stop(const QString& text);

  QString mSrcFolder;
  QString mShowName;
  RetryPolicy mRetry;
  QTimer* mRetryTimer;
  bool mCancelling = false;
  bool mCancelClose = false;
  bool mStopped = false;
  bool mShowCreated = false;  // the show's folder exists on the controller because of this upload
  bool mDeleteSent = false;
};
