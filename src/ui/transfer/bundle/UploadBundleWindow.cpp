#include "bundle/UploadBundleWindow.h"

#include <QFileInfo>
#include <QNetworkReply>
#include <QProgressBar>
#include <QUrl>

#include "DebugExtensions.h"
#include "ShowNames.h"
#include "StringHelpers.h"
#include "TransferPaths.h"
#include "base/SuperPushButton.h"
#include "bundle/BundleConnection.h"
#include "bundle/BundleTexts.h"
#include "controller/DeviceWebAddress.h"
#include "controller/Vestro.h"
#include "transport/TransferPace.h"

namespace {
// How much of the reply may wait in memory before it is read.
constexpr qint64 kUploadReadBytes = 64 * 1024;
// The first 70 units of the bar stand for sending, the rest for the controller's processing.
constexpr int kSendingShare = 70;
}  // namespace

UploadBundleWindow::UploadBundleWindow(Vestro* vestro, const QString& file, QWidget* parent)
    : TransferProgressWindow(QStringLiteral("Upload Show"),
                             QStringLiteral("Uploading ") + StringExtensions::PathFileNoExtension(file),
                             QStringLiteral("Uploading…"), true, parent),
      mVestro(vestro),
      mSrcItem(file),
      mShowName(StringExtensions::PathFileNoExtension(file)),
      mNetwork(BundleConnection::NewManager(this)),
      mInactivityMs(BundleConnection::kTimeoutMs),
      mMinimumRate(TransferPace::kMinimumBytesPerSecond) {}

UploadBundleWindow::~UploadBundleWindow() {
  // The requests go before the file they read from.
  delete mNetwork;
}

void UploadBundleWindow::SetPace(int inactivityMs, qint64 minimumBytesPerSecond) {
  mInactivityMs = inactivityMs;
  mMinimumRate = minimumBytesPerSecond;
}

void UploadBundleWindow::Start() {
  const QString fileProblem = TransferPaths::LocalFileProblem(mSrcItem);
  if (!fileProblem.isEmpty()) {
    Fail(QStringLiteral("Could not upload file: ") + fileProblem);
    return;
  }
  // The file's name travels in a header and becomes the show's folder on the controller.
  const QString fileName = QFileInfo(mSrcItem).fileName();
  const QString nameProblem =
      ShowNames::Problem(mShowName).isEmpty() ? ShowNames::Problem(fileName) : ShowNames::Problem(mShowName);
  if (!nameProblem.isEmpty()) {
    Fail(QStringLiteral("The show \"%1\" cannot be uploaded: %2").arg(mShowName, nameProblem));
    return;
  }
  if (!mVestro || mVestro->ipAddress().isEmpty()) {
    Fail(QStringLiteral("The controller has no address."));
    return;
  }
  mFile.setFileName(mSrcItem);
  if (!mFile.open(QIODevice::ReadOnly)) {
    Fail(QStringLiteral("Could not upload file: ") + mFile.errorString());
    return;
  }
  const QUrl address = DeviceWebAddress::For(mVestro->ipAddress(), QStringLiteral("/upload.cgi"));
  if (!address.isValid()) {
    Fail(DeviceWebAddress::kNotAnAddress);
    return;
  }
  AddProgress(QStringLiteral("Starting upload of \"%1\" to '%2'.").arg(mShowName, mVestro->deviceName));
  QNetworkRequest request = BundleConnection::Request(address);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-vestro-package"));
  request.setRawHeader("User-Agent", "Vestro Studio");
  request.setRawHeader("Content-Disposition", "attachment; filename=\"" + fileName.toUtf8() + '"');
  request.setRawHeader("Accept-Encoding", "identity");
  request.setHeader(QNetworkRequest::ContentLengthHeader, mFile.size());
  mConnection = mNetwork->post(request, &mFile);
  mConnection->setReadBufferSize(kUploadReadBytes);
  connect(mConnection, &QNetworkReply::uploadProgress, this, &UploadBundleWindow::SendingProgressed);
  connect(mConnection, &QNetworkReply::metaDataChanged, this, &UploadBundleWindow::HeadersReceived);
  connect(mConnection, &QNetworkReply::readyRead, this, &UploadBundleWindow::ReceivingProgressed);
  connect(mConnection, &QNetworkReply::finished, this, &UploadBundleWindow::ContentReceived);
  // The desktop client's time-out alone lets a controller that drips its log hold the upload.
  mPace = new TransferPace(mInactivityMs, mMinimumRate, this);
  connect(mPace, &TransferPace::Expired, this,
          [this] { Fail(QStringLiteral("The controller answers too slowly or not at all; the upload was stopped.")); });
  mPace->Start();
}

void UploadBundleWindow::SendingProgressed(qint64 sent, qint64 total) {
  if (mPace) mPace->Moved(sent - mSent);
  mSent = sent;
  if (mFailed || mProcessing || total <= 0) return;
  if (sent < total) {
    AddProgress(QStringLiteral("Uploaded ") + BundleTexts::Kilobytes(sent) + QStringLiteral("K (") +
                BundleTexts::Percent(sent, total) + u')');
    ProgressIndicator()->setValue(int(sent * kSendingShare / total));
  } else {
    AddProgress(QStringLiteral("Processing show file..."));
    ProgressIndicator()->setValue(kSendingShare);
  }
}

void UploadBundleWindow::HeadersReceived() {
  if (!mConnection || mFailed || mStatus != 0) return;
  mStatus = mConnection->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (mStatus != 200) {
    DebugExtensions::Log(QStringLiteral("Received bad status %1 during bundle upload headers").arg(mStatus));
    Fail(QStringLiteral("The controller refused the show (HTTP status %1).").arg(mStatus));
    return;
  }
  mProcessing = true;
  ProgressIndicator()->setValue(kSendingShare);
  AddProgress(QStringLiteral("Processing"));
}

void UploadBundleWindow::ReceivingProgressed() {
  if (!mConnection || mFailed) return;
  if (mStatus == 0) HeadersReceived();
  while (!mFailed && mConnection && mConnection->bytesAvailable() > 0) {
    const QByteArray piece = mConnection->read(kUploadReadBytes);
    if (mPace) mPace->Moved(piece.size());
    const ProcessingLogScanner::Piece seen = mLog.Feed(piece);
    if (seen.error) {
      Fail(QStringLiteral("An error occurred while uploading data"));
    } else if (seen.done) {
      AddProgress(QStringLiteral("Finished processing"));
      ProgressIndicator()->setValue(100);
    } else if (!seen.empty && !mLog.sawDone()) {
      mDots = mDots % kMaxDots + 1;
      AddProgress(QStringLiteral("Processing") + QString(mDots, u'.'));
    }
  }
}

void UploadBundleWindow::ContentReceived() {
  if (!mConnection || mFailed) return;
  ReceivingProgressed();
  if (mFailed) return;
  const QNetworkReply::NetworkError error = mConnection->error();
  const QString errorText = mConnection->errorString();
  Disconnect();
  if (error != QNetworkReply::NoError) {
    Fail(QStringLiteral("An error %1 occurred (%2)").arg(int(error)).arg(errorText));
    return;
  }
  if (mStatus != 200) {
    DebugExtensions::Log(QStringLiteral("Received bad status %1 during bundle upload completion").arg(mStatus));
    Fail(QStringLiteral("The controller refused the show (HTTP status %1).").arg(mStatus));
    return;
  }
  AddProgress(QStringLiteral("Upload complete"));
  SwitchCancelToClose();
  mCancelClose = true;
  CancelButton()->setEnabled(false);
  StartCloseTimer();
}

void UploadBundleWindow::Fail(const QString& text) {
  mFailed = true;
  Disconnect();
  ShowError(text);
  SwitchCancelToClose();
  mCancelClose = true;
  CancelButton()->setEnabled(true);
}

void UploadBundleWindow::Disconnect() {
  if (mPace) mPace->Stop();
  BundleConnection::End(mConnection, this);
}

void UploadBundleWindow::CancelButton_Pressed() {
  if (!mCancelClose) Disconnect();
  CloseWindow();
}

void UploadBundleWindow::RaiseCompletion() { emit NotifyUploadFinished(this, mSrcItem, mVestro); }
