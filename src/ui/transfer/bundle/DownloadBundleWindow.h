#pragma once
// Downloads one show from a controller as one packaged ".vs2" file, by an HTTP GET of
// "/download.cgi/" and the show's name. The body streams to a temporary file beside the
// destination "<show name>.vs2" in the chosen folder, which takes the destination's place only
// once the whole body has arrived with status 200: a failure, a refusal or a cancel leaves any
// file of that name as it was. Progress (kilobytes, and the bar when the controller announced the
// size) is refreshed every 250 ms.
#include <QPointer>
#include <QString>
#include <memory>

#include "TransferProgressWindow.h"

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTimer;
class Vestro;

class DownloadBundleWindow : public TransferProgressWindow {
  Q_OBJECT

 public:
  static constexpr int kProgressRefreshMs = 250;

  // showPath: the show as the device list names it ("shows/Gala/"); dstFolder: a local folder.
  DownloadBundleWindow(Vestro* vestro, const QString& showPath, const QString& dstFolder, QWidget* parent = nullptr);
  ~DownloadBundleWindow() override;

  QString showName() const { return mShowName; }
  // The file the download is written to: the show's name with ".vs2" in the chosen folder.
  QString destinationFile() const { return mDstFile; }
  // The name the controller announced for the package, reduced to a plain file name.
  QString downloadName() const { return mDownloadName; }
  qint64 approxSize() const { return mApproxSize; }
  qint64 bytesReceived() const { return mBytesReceived; }

 signals:
  // After a complete download, just before the window closes: the file written.
  void NotifyDownloadFinished(DownloadBundleWindow* window, const QString& file);

 protected:
  void Start() override;
  void CancelButton_Pressed() override;
  void RaiseCompletion() override;

 private:
  void HeadersReceived();
  void ReceivingProgressed();
  void Completed();
  void ProgressUpdater();
  void Fail(const QString& text);
  void Committed(bool ok, const QString& error);
  void Abandon();

  QPointer<Vestro> mVestro;
  QString mShowName;
  QString mDstFolder;
  QString mDstFile;
  QString mDownloadName;
  qint64 mApproxSize = 0;
  qint64 mBytesReceived = 0;
  int mStatus = 0;
  bool mFailed = false;
  QNetworkAccessManager* mNetwork;
  QPointer<QNetworkReply> mConnection;
  std::unique_ptr<QSaveFile> mFile;
  QTimer* mProgressTimer;
};
