#pragma once
// Copies one show folder from a controller into a local folder, file by file, over the file
// channel: the show folder is listed, each folder is made locally, every file is fetched whole
// and written through a temporary file, and the folders found are listed in turn (breadth first,
// the files found so far before the next folder). One request is outstanding at a time.
//
// Names the controller lists are checked before they touch the disk: an entry that is not a
// plain name inside the listed folder stops the download. A broken connection repeats the request
// after a growing pause, a few times at most.
#include <QPointer>
#include <QString>
#include <QStringList>

#include "RetryPolicy.h"
#include "TransferProgressWindow.h"
#include "transport/VSWebDAVListener.h"

class QTimer;
class Vestro;

class DownloadShowWindow : public TransferProgressWindow, public VSWebDAVListener {
  Q_OBJECT

 public:
  // showPath: "shows/" + the show's name + "/"; dstFolder: the local folder that receives the
  // show's folder.
  DownloadShowWindow(Vestro* vestro, const QString& showPath, const QString& dstFolder, QWidget* parent = nullptr);
  ~DownloadShowWindow() override;

  QString showName() const { return mShowName; }
  // The local show folder: the show's name inside the chosen folder.
  QString localShowFolder() const;
  // Device paths of the show folder's own entries, in listing order; the bar's scale.
  QStringList topLevelItems() const { return mTopLevelItems; }
  RetryPolicy& retryPolicy() { return mRetry; }

  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

 signals:
  // After a complete download, just before the window closes: the local show folder.
  void NotifyDownloadFinished(DownloadShowWindow* window, const QString& folder);

 protected:
  void Start() override;
  void CancelButton_Pressed() override;
  void RaiseCompletion() override;

 private:
  void DownloadDirectory(const QString& path);
  void DownloadFile(const QString& path);
  void DownloadNextQueueItem();
  // Makes the local counterpart of a device folder; false (the download stopped) when it could
  // not be made.
  bool VisitDirectory(const QString& path);
  void UpdateProgressBar(const QString& path);
  // The local path of a device path below the show folder.
  QString LocalPath(const QString& devicePath) const;
  void Request(const QString& path);
  void Stop(const QString& text);

  QPointer<Vestro> mVestro;
  QString mShowPath;
  QString mShowName;
  QString mDstFolder;
  QStringList mDirectoryQueue;
  QStringList mFileQueue;
  QStringList mTopLevelItems;
  QString mListing;  // the folder whose listing is under way
  QString mPending;  // the path of the request outstanding
  bool mTopLevel = true;
  bool mTerminate = false;
  bool mStopped = false;
  RetryPolicy mRetry;
  QTimer* mRetryTimer;
};
