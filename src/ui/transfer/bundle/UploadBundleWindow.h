#pragma once
// Uploads one packaged ".vs2" show file to a controller by an HTTP POST to "/upload.cgi". The file
// streams from disk as the connection takes it. While it takes the show in, the controller writes
// a processing log into its reply; the window follows it until "[Done]" or "[Error]" and the end
// of the reply. Only a reply with status 200 whose log reports no error is a success: "Upload
// complete", then the window closes itself. Anything else stays on screen in red, also an
// exchange that falls behind its pace (nothing for BundleConnection::kTimeoutMs, or after it on
// average less than TransferPace::kMinimumBytesPerSecond sent and received).
#include <QFile>
#include <QPointer>
#include <QString>

#include "TransferProgressWindow.h"
#include "bundle/ProcessingLogScanner.h"
#include "controller/Vestro.h"

class QNetworkAccessManager;
class QNetworkReply;
class TransferPace;

class UploadBundleWindow : public TransferProgressWindow {
  Q_OBJECT

 public:
  // Dots after "Processing" before they start again, so the line never outgrows its label.
  static constexpr int kMaxDots = 40;

  UploadBundleWindow(Vestro* vestro, const QString& file, QWidget* parent = nullptr);
  ~UploadBundleWindow() override;

  QString showName() const { return mShowName; }
  QString sourceFile() const { return mSrcItem; }
  bool cancelCloses() const { return mCancelClose; }
  // Shortens the pace (tests); before Start.
  void SetPace(int inactivityMs, qint64 minimumBytesPerSecond);

 signals:
  // After a successful upload, just before the window closes.
  void NotifyUploadFinished(UploadBundleWindow* window, const QString& file, Vestro* vestro);

 protected:
  void Start() override;
  void CancelButton_Pressed() override;
  void RaiseCompletion() override;

 private:
  void SendingProgressed(qint64 sent, qint64 total);
  void HeadersReceived();
  void ReceivingProgressed();
  void ContentReceived();
  void Fail(const QString& text);
  void Disconnect();

  QPointer<Vestro> mVestro;
  QString mSrcItem;
  QString mShowName;
  QFile mFile;
  QNetworkAccessManager* mNetwork;
  QPointer<QNetworkReply> mConnection;
  TransferPace* mPace = nullptr;
  int mInactivityMs;
  qint64 mMinimumRate;
  qint64 mSent = 0;
  ProcessingLogScanner mLog;
  int mStatus = 0;
  int mDots = 0;
  bool mCancelClose = false;
  bool mFailed = false;
  bool mProcessing = false;
};
