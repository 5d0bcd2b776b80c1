#pragma once
// Downloads one show from a controller as one packaged ".vs2" file, by an HTTP GET of
// "/download.cgi/" and the show's name. The body streams to a temporary file beside the
// destination "<show name>.vs2" in the chosen folder, which takes the destination's place only
// once the whole body has arrived with status 200, framed as the reply says: a malformed or cut
// short reply, a body beyond its bound, a refusal, a transfer that falls behind its pace or a
// cancel leaves any file of that name as it was. The bound is the stated length when there is
// one, else kMaxBundleBytes, and never more than the free space of the folder. Progress
// (kilobytes, and the bar when the controller announced the size) is refreshed every 250 ms.
#include <QPointer>
#include <QString>
#include <memory>

#include "TransferProgressWindow.h"
#include "transport/HTTPResponseParser.h"

class QSaveFile;
class QTcpSocket;
class QTimer;
class TransferPace;
class Vestro;

class DownloadBundleWindow : public TransferProgressWindow {
  Q_OBJECT

 public:
  static constexpr int kProgressRefreshMs = 250;
  // A show package never comes near this; a body of unstated length stops here.
  static constexpr qint64 kMaxBundleBytes = qint64(16) << 30;
  // The pace a download must keep: something within this time, and after it on average at least
  // TransferPace::kMinimumBytesPerSecond.
  static constexpr int kInactivityMs = 60000;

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
  // Shortens the pace and lowers the bound for unstated lengths (tests); before Start.
  void SetLimits(int inactivityMs, qint64 minimumBytesPerSecond, qint64 maxBytes);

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
  // The connection ended: what arrived is read, and the reply is complete or cut short.
  void Completed();
  // The reply's outcome is known: the file takes the destination's place, or the download fails.
  void Finish();
  // Why the reply could not be read, from the reader's error number.
  QString ReplyProblem(int error) const;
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
  int mInactivityMs = kInactivityMs;
  qint64 mMinimumRate;
  qint64 mMaxBytes = kMaxBundleBytes;
  QTcpSocket* mConnection = nullptr;
  HTTPResponseParser mReply;
  TransferPace* mPace = nullptr;
  std::unique_ptr<QSaveFile> mFile;
  QTimer* mProgressTimer;
};
