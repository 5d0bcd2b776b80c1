#include "bundle/DownloadBundleWindow.h"

#include <QDir>
#include <QNetworkReply>
#include <QProgressBar>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <memory>

#include "DebugExtensions.h"
#include "ShowNames.h"
#include "StringHelpers.h"
#include "URLEncoding.h"
#include "base/SuperPushButton.h"
#include "bundle/BundleConnection.h"
#include "bundle/BundleHeaders.h"
#include "bundle/BundleTexts.h"
#include "controller/Vestro.h"

namespace {
// How much of the body may wait in memory before it is written out.
constexpr qint64 kDownloadReadBytes = 256 * 1024;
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
      mNetwork(BundleConnection::NewManager(this)),
      mProgressTimer(new QTimer(this)) {
  mProgressTimer->setInterval(kProgressRefreshMs);
  connect(mProgressTimer, &QTimer::timeout, this, &DownloadBundleWindow::ProgressUpdater);
}

DownloadBundleWindow::~DownloadBundleWindow() {
  // The requests go before the file they write to.
  delete mNetwork;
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
  mFile = std::make_unique<QSaveFile>(mDstFile);
  if (!mFile->open(QIODevice::WriteOnly)) {
    Fail(QStringLiteral("Could not write '%1': %2").arg(QDir::toNativeSeparators(mDstFile), mFile->errorString()));
    mFile.reset();
    return;
  }
  const QNetworkRequest request =
      BundleConnection::Request(QStringLiteral("http://") + mVestro->ipAddress() + QStringLiteral("/download.cgi/") +
                                URLEncoding::URLEncodePath(mShowName));
  mConnection = mNetwork->get(request);
  mConnection->setReadBufferSize(kDownloadReadBytes);
  connect(mConnection, &QNetworkReply::metaDataChanged, this, &DownloadBundleWindow::HeadersReceived);
  connect(mConnection, &QNetworkReply::readyRead, this, &DownloadBundleWindow::ReceivingProgressed);
  connect(mConnection, &QNetworkReply::finished, this, &DownloadBundleWindow::Completed);
  mProgressTimer->start();
}

void DownloadBundleWindow::HeadersReceived() {
  if (!mConnection || mFailed || mStatus != 0) return;
  mStatus = mConnection->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (mStatus != 200) {
    DebugExtensions::Log(QStringLiteral("Received bad status %1 during bundle download headers").arg(mStatus));
    // An error page is no show: nothing of it is written.
    Fail(QStringLiteral("The controller refused the download (HTTP status %1).").arg(mStatus));
    return;
  }
  const BundleHeaders headers = BundleHeaders::Read(mConnection->rawHeaderPairs());
  mDownloadName = headers.downloadName;
  mApproxSize = headers.approxSize;
  AddProgress(QStringLiteral("Beginning download"));
  if (mApproxSize == 0) ProgressIndicator()->setRange(0, 0);
}

void DownloadBundleWindow::ReceivingProgressed() {
  if (!mConnection || mFailed || !mFile) return;
  if (mStatus == 0) HeadersReceived();
  if (mFailed) return;
  while (mConnection->bytesAvailable() > 0) {
    const QByteArray piece = mConnection->read(kDownloadReadBytes);
    if (piece.isEmpty()) break;
    if (mFile->write(piece) != piece.size()) {
      Fail(QStringLiteral("Could not write '%1': %2").arg(QDir::toNativeSeparators(mDstFile), mFile->errorString()));
      return;
    }
    mBytesReceived += piece.size();
  }
}

void DownloadBundleWindow::ProgressUpdater() {
  if (hasClosed() || mFailed) return;
  AddProgress(QStringLiteral("Downloaded ") + BundleTexts::Kilobytes(mBytesReceived) + u'K');
  if (mApproxSize >= 1) ProgressIndicator()->setValue(int(qMin<qint64>(100, mBytesReceived * 100 / mApproxSize)));
}

void DownloadBundleWindow::Completed() {
  if (!mConnection || mFailed) return;
  mProgressTimer->stop();
  ReceivingProgressed();
  if (mFailed) return;
  const QNetworkReply::NetworkError error = mConnection->error();
  const QString errorText = mConnection->errorString();
  mConnection->deleteLater();
  mConnection = nullptr;
  if (error != QNetworkReply::NoError) {
    Fail(QStringLiteral("An error %1 occurred (%2)").arg(int(error)).arg(errorText));
    return;
  }
  if (mStatus != 200) {
    DebugExtensions::Log(QStringLiteral("Received bad status %1 during bundle download completion").arg(mStatus));
    Fail(QStringLiteral("The controller refused the download (HTTP status %1).").arg(mStatus));
    return;
  }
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
  BundleConnection::End(mConnection, this);
  // Never committed: the temporary file goes, the destination stays as it was.
  mFile.reset();
}

void DownloadBundleWindow::CancelButton_Pressed() {
  mProgressTimer->stop();
  Abandon();
  CloseWindow();
}

void DownloadBundleWindow::RaiseCompletion() { emit NotifyDownloadFinished(this, mDstFile); }
