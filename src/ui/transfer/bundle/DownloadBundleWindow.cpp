#include "bundle/DownloadBundleWindow.h"

#include <QDir>
#include <QProgressBar>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <memory>

#include "DebugExtensions.h"
#include "ShowNames.h"
#include "StringHelpers.h"
#include "URLEncoding.h"
#include "base/SuperPushButton.h"
#include "bundle/BundleHeaders.h"
#include "bundle/BundleTexts.h"
#include "controller/DeviceWebAddress.h"
#include "controller/Vestro.h"
#include "transport/TransferPace.h"
#include "transport/URLComponents.h"

namespace {
// How much of the body is read from the connection at a time before it is written out.
constexpr qint64 kDownloadReadBytes = 256 * 1024;
constexpr quint16 kBundleHTTPPort = 80;
}  // namespace

DownloadBundleWindow::DownloadBundleWindow(Vestro* vestro, const QString& showPath, const QString& dstFolder,
                                           QWidget* parent)
    : TransferProgressWindow(QStringLiteral("Download Show"),
                             QStringLiteral("Downloading ") + StringExtensions::PathLeaf(showPath),
                             QStringLiteral("Downloading…"), true, parent),
      mVestro(vestro),
      mShowName(StringExtensions::PathLeaf(showPath)),
      mDstFolder(dstFolder),
      mDstFile(QDir(dstFolder).filePath(mShowName + QStringLiteral(".vs2"))),
      mMinimumRate(TransferPace::kMinimumBytesPerSecond),
      mProgressTimer(new QTimer(this)) {
  mProgressTimer->setInterval(kProgressRefreshMs);
  connect(mProgressTimer, &QTimer::timeout, this, &DownloadBundleWindow::ProgressUpdater);
}

DownloadBundleWindow::~DownloadBundleWindow() {
  // The connection goes before the file it writes to.
  delete mConnection;
}

void DownloadBundleWindow::SetLimits(int inactivityMs, qint64 minimumBytesPerSecond, qint64 maxBytes) {
  mInactivityMs = inactivityMs;
  mMinimumRate = minimumBytesPerSecond;
  mMaxBytes = maxBytes;
}

void DownloadBundleWindow::Start() {
  AddProgress(QStringLiteral("Starting download to '") + QDir::toNativeSeparators(mDstFolder) + u'\'');
  // The name becomes a file name here and part of the request's path.
  const QString problem = ShowNames::Problem(mShowName);
  if (problem.isEmpty() == false) {
    Fail(QStringLiteral("The show \"%1\" cannot be downloaded: %2").arg(mShowName, problem));
    return;
  }
  if (!mVestro || mVestro->ipAddress().isEmpty()) {
    Fail(QStringLiteral("The controller has no address."));
    return;
  }
  const QUrl address = DeviceWebAddress::For(mVestro->ipAddress());
  if (!address.isValid()) {
    Fail(DeviceWebAddress::kNotAnAddress);
    return;
  }
  const WebSockets::URLComponents url(address.toString(QUrl::FullyEncoded) + QStringLiteral("/download.cgi/") +
                                      URLEncoding::URLEncodePath(mShowName));
  // A body of unstated length may not outgrow the folder's free space either.
  const qint64 free = QStorageInfo(mDstFolder).bytesAvailable();
  mReply = HTTPResponseParser(free >= 0 ? qMin(mMaxBytes, free) : mMaxBytes, HTTPResponseParser::BodyUse::Streamed);
  mFile = std::make_unique<QSaveFile>(mDstFile);
  if (!mFile->open(QIODevice::WriteOnly)) {
    Fail(QStringLiteral("Could not write '%1': %2").arg(QDir::toNativeSeparators(mDstFile), mFile->errorString()));
    mFile.reset();
    return;
  }
  const QByteArray request =
      "GET /" + url.Resource.toUtf8() + " HTTP/1.1\r\nHost: " + address.authority(QUrl::FullyEncoded).toUtf8() + "\r\nConnection: close\r\n\r\n";
  mConnection = new QTcpSocket(this);
  mConnection->setReadBufferSize(kDownloadReadBytes);
  connect(mConnection, &QTcpSocket::connected, this, [this, request] { mConnection->write(request); });
  connect(mConnection, &QTcpSocket::readyRead, this, &DownloadBundleWindow::ReceivingProgressed);
  connect(mConnection, &QTcpSocket::disconnected, this, &DownloadBundleWindow::Completed);
  connect(mConnection, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // The end of the connection frames a body, or cuts it short: the reply's reader decides.
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    Fail(QStringLiteral("An error %1 occurred (%2)").arg(int(error)).arg(mConnection->errorString()));
  });
  mPace = new TransferPace(mInactivityMs, mMinimumRate, this);
  connect(mPace, &TransferPace::Expired, this, [this] {
    Fail(QStringLiteral("The controller sends the show too slowly or not at all; the download was stopped."));
  });
  mPace->Start();
  mConnection->connectToHost(url.Host, url.Port > 0 ? quint16(url.Port) : kBundleHTTPPort);
  mProgressTimer->start();
}

void DownloadBundleWindow::HeadersReceived() {
  mStatus = mReply.status();
  if (mStatus != 200) {
    DebugExtensions::Log(QStringLiteral("Received bad status %1 during bundle download headers").arg(mStatus));
    // An error page is no show: nothing of it is written.
    Fail(QStringLiteral("The controller refused the download (HTTP status %1).").arg(mStatus));
    return;
  }
  const BundleHeaders headers = BundleHeaders::Read(mReply.headers());
  mDownloadName = headers.downloadName;
  mApproxSize = headers.approxSize;
  AddProgress(QStringLiteral("Beginning download"));
  if (mApproxSize == 0) ProgressIndicator()->setRange(0, 0);
}

void DownloadBundleWindow::ReceivingProgressed() {
  while (mConnection && !mFailed && mFile && mConnection->bytesAvailable() > 0) {
    const QByteArray piece = mConnection->read(kDownloadReadBytes);
    if (piece.isEmpty()) break;
    mPace->Moved(piece.size());
    mReply.Consume(piece);
    if (mStatus == 0 && mReply.HeadersRead()) HeadersReceived();
    if (mFailed) return;
    const QByteArray body = mReply.TakeBody();
    if (mStatus == 200 && mFile->write(body) != body.size()) {
      Fail(QStringLiteral("Could not write '%1': %2").arg(QDir::toNativeSeparators(mDstFile), mFile->errorString()));
      return;
    }
    mBytesReceived += body.size();
    if (mReply.outcome() != HTTPResponseParser::Outcome::NeedMore) {
      Finish();
      return;
    }
  }
}

QString DownloadBundleWindow::ReplyProblem(int error) const {
  switch (error) {
    case EMSGSIZE:
      return QStringLiteral("The show is larger than %1 MB, the most the folder can take; the download was stopped.")
          .arg(mReply.maxBodyBytes() >> 20);
    case ECONNRESET:
      return QStringLiteral("The controller ended the connection before the whole show had arrived.");
    default:
      return QStringLiteral("The controller's reply is malformed; the download was stopped.");
  }
}

void DownloadBundleWindow::ProgressUpdater() {
  if (hasClosed() || mFailed) return;
  AddProgress(QStringLiteral("Downloaded ") + BundleTexts::Kilobytes(mBytesReceived) + u'K');
  if (mApproxSize >= 1) ProgressIndicator()->setValue(int(qMin<qint64>(100, mBytesReceived * 100 / mApproxSize)));
}

void DownloadBundleWindow::Completed() {
  ReceivingProgressed();
  if (!mConnection || mFailed) return;
  mReply.FinishAtClose();
  Finish();
}

void DownloadBundleWindow::Finish() {
  if (!mConnection || mFailed) return;
  if (mReply.outcome() == HTTPResponseParser::Outcome::Failed) {
    Fail(ReplyProblem(mReply.error()));
    return;
  }
  if (mStatus != 200) {
    DebugExtensions::Log(QStringLiteral("Received bad status %1 during bundle download completion").arg(mStatus));
    Fail(QStringLiteral("The controller refused the download (HTTP status %1).").arg(mStatus));
    return;
  }
  mProgressTimer->stop();
  mPace->Stop();
  mConnection->disconnect(this);
  mConnection->deleteLater();
  mConnection = nullptr;
  // The file takes the destination's place on a worker: the rename waits for the data to reach
  // the disk, which for a large show takes longer than the window may stall.
  AddProgress(QStringLiteral("Saving '") + QDir::toNativeSeparators(mDstFile) + u'\'');
  CancelButton()->setEnabled(false);
  struct Outcome {
    bool ok = false;
    QString error;
  };
  auto outcome = std::make_shared<Outcome>();
  QSaveFile* file = mFile.release();
  QThread* worker = QThread::create([file, outcome] {
    outcome->ok = file->commit();
    if (!outcome->ok) outcome->error = file->errorString();
  });
  connect(worker, &QThread::finished, worker, [worker, file] {
    delete file;
    worker->deleteLater();
  });
  connect(worker, &QThread::finished, this, [this, outcome] { Committed(outcome->ok, outcome->error); });
  worker->start();
}

void DownloadBundleWindow::Committed(bool ok, const QString& error) {
  if (hasClosed()) return;
  if (!ok) {
    CancelButton()->setEnabled(true);
    Fail(QStringLiteral("Could not write '%1': %2").arg(QDir::toNativeSeparators(mDstFile), error));
    return;
  }
  AddProgress(QStringLiteral("Download complete"));
  SwitchCancelToClose();
  CancelButton()->setEnabled(false);
  ProgressIndicator()->setRange(0, 100);
  ProgressIndicator()->setValue(100);
  AddProgress(QStringLiteral("Done"));
  StartCloseTimer();
}

void DownloadBundleWindow::Fail(const QString& text) {
  mFailed = true;
  mProgressTimer->stop();
  Abandon();
  ProgressIndicator()->setRange(0, 100);
  ShowError(text);
  SwitchCancelToClose();
}

void DownloadBundleWindow::Abandon() {
  if (mPace) mPace->Stop();
  if (mConnection) {
    // Ended from the event loop: this may run inside one of the connection's own signals.
    mConnection->disconnect(this);
    mConnection->abort();
    mConnection->deleteLater();
    mConnection = nullptr;
  }
  // Never committed: the temporary file goes, the destination stays as it was.
  mFile.reset();
}

void DownloadBundleWindow::CancelButton_Pressed() {
  mProgressTimer->stop();
  Abandon();
  CloseWindow();
}

void DownloadBundleWindow::RaiseCompletion() { emit NotifyDownloadFinished(this, mDstFile); }
