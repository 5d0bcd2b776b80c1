#include "folders/DownloadShowWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryFile>
#include <QTimer>
#include <filesystem>

#include "DebugExtensions.h"
#include "ShowNames.h"
#include "StringHelpers.h"
#include "TransferPaths.h"
#include "base/SuperPushButton.h"
#include "controller/Vestro.h"
#include "transport/ListenerErrors.h"

namespace {
const QString kShowsFolder = QStringLiteral("shows/");

// Writes the file through a temporary file beside it, which takes its place only when whole (a
// rename, which replaces a link rather than writing through it). Unlike QSaveFile it does not
// wait for the disk: a show has many small files, and each wait would hold up the window.
bool WriteReplacing(const QString& path, const QByteArray& data, QString& error) {
  QTemporaryFile file(QFileInfo(path).dir().filePath(QStringLiteral(".download-XXXXXX")));
  if (!file.open() || file.write(data) != data.size() || !file.flush()) {
    error = file.errorString();
    return false;
  }
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther);
  std::error_code failure;
  std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(), QFile::encodeName(path).toStdString(),
                          failure);
  if (failure) {
    error = QString::fromStdString(failure.message());
    return false;
  }
  file.setAutoRemove(false);
  return true;
}
}  // namespace

DownloadShowWindow::DownloadShowWindow(Vestro* vestro, const QString& showPath, const QString& dstFolder,
                                       QWidget* parent)
    : TransferProgressWindow(QStringLiteral("Download Show"),
                             QStringLiteral("Downloading ") + StringExtensions::PathLeaf(showPath),
                             QStringLiteral("Downloading…"), true, parent),
      mVestro(vestro),
      mShowPath(StringExtensions::PathForceTrailingSlash(showPath)),
      mShowName(StringExtensions::PathLeaf(showPath)),
      mDstFolder(dstFolder),
      mRetryTimer(new QTimer(this)) {
  mRetryTimer->setSingleShot(true);
  connect(mRetryTimer, &QTimer::timeout, this, [this] { Request(mPending); });
}

DownloadShowWindow::~DownloadShowWindow() {
  if (mVestro) mVestro->DequeueRequestsForListener(static_cast<VSWebDAVListener*>(this));
}

QString DownloadShowWindow::localShowFolder() const { return QDir(mDstFolder).filePath(mShowName); }

void DownloadShowWindow::Start() {
  AddProgress(
      QStringLiteral("Starting download of \"%1\" to '%2'.").arg(mShowName, QDir::toNativeSeparators(mDstFolder)));
  const QString problem = ShowNames::Problem(mShowName);
  if (!problem.isEmpty()) {
    Stop(QStringLiteral("The show \"%1\" cannot be downloaded: %2").arg(mShowName, problem));
    return;
  }
  if (!mVestro) {
    Stop(QStringLiteral("The controller is gone."));
    return;
  }
  DownloadDirectory(mShowPath);
}

QString DownloadShowWindow::LocalPath(const QString& devicePath) const {
  return localShowFolder() + u'/' + devicePath.mid(mShowPath.size());
}

bool DownloadShowWindow::VisitDirectory(const QString& path) {
  const QString local = StringExtensions::PathStripTrailingSlash(LocalPath(path));
  AddProgress(QStringLiteral("Creating ") + QDir::toNativeSeparators(local));
  const QFileInfo info(local);
  if (info.isSymLink() || (info.exists() && !info.isDir())) {
    Stop(QStringLiteral("'%1' is in the way: it is no folder.").arg(QDir::toNativeSeparators(local)));
    return false;
  }
  if (!info.exists() && !QDir().mkdir(local)) {
    Stop(QStringLiteral("Could not make the folder '%1'.").arg(QDir::toNativeSeparators(local)));
    return false;
  }
  return true;
}

void DownloadShowWindow::DownloadDirectory(const QString& path) {
  if (!VisitDirectory(path)) return;
  mListing = path;
  Request(path);
}

void DownloadShowWindow::DownloadFile(const QString& path) { Request(path); }

void DownloadShowWindow::Request(const QString& path) {
  if (mTerminate || mStopped || !mVestro) return;
  mPending = path;
  const bool sent = StringExtensions::PathIsDirectory(path)
                        ? mVestro->GetDirectoryListingFromPath(QString(), path, this, path)
                        : mVestro->RequestLoadFile(QString(), path, this, path);
  if (!sent) FILE_ReceiveError(ListenerErrors::kRequestNotAccepted, path, path);
}

void DownloadShowWindow::FILE_ReceiveDirectoryItem(const QString& path, const QDateTime&, qint64, bool isDirectory,
                                                   const QVariant& userData) {
  if (mTerminate || mStopped || userData.toString() != mPending || mPending != mListing) return;
  if (path.isEmpty()) {
    mRetry.Reset();
    if (mTopLevel) {
      mTopLevel = false;
      ProgressIndicator()->setMaximum(qMax<int>(1, int(mTopLevelItems.size())));
    }
    DownloadNextQueueItem();
    return;
  }
  // The listed folder itself, as some servers report it.
  if (StringExtensions::PathForceTrailingSlash(path) == mListing) return;
  const std::optional<QString> name = TransferPaths::ListedChildName(mListing, path);
  if (!name) {
    Stop(QStringLiteral("The controller listed \"%1\" in '%2', which is no name inside that folder; the download "
                        "stopped.")
             .arg(path, mListing));
    return;
  }
  const QString devicePath = mListing + *name + (isDirectory ? QStringLiteral("/") : QString());
  if (mTopLevel) mTopLevelItems.append(devicePath);
  if (isDirectory) {
    mDirectoryQueue.append(devicePath);
  } else if (!TransferPaths::IsSkippedInShowTransfer(*name)) {
    mFileQueue.append(devicePath);
  }
}

void DownloadShowWindow::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  const QString path = userData.toString();
  if (mTerminate || mStopped || path != mPending) return;
  mRetry.Reset();
  AddProgress(QStringLiteral("Downloading ") + path.mid(kShowsFolder.size()));
  const QString local = LocalPath(path);
  if (QFileInfo(local).isSymLink()) {
    Stop(QStringLiteral("'%1' is in the way: it is a link.").arg(QDir::toNativeSeparators(local)));
    return;
  }
  QString error;
  if (!WriteReplacing(local, data.toByteArray(), error)) {
    Stop(QStringLiteral("Could not write '%1': %2").arg(QDir::toNativeSeparators(local), error));
    return;
  }
  DownloadNextQueueItem();
}

void DownloadShowWindow::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  if (mTerminate || mStopped || userData.toString() != mPending) return;
  if (RetryPolicy::IsTransient(code)) {
    if (const std::optional<int> delay = mRetry.NextDelay()) {
      DebugExtensions::Log(QStringLiteral("Trying \"%1\" again").arg(path));
      mRetryTimer->start(*delay);
      return;
    }
  }
  Stop(QStringLiteral("Error %1 occurred for '%2'").arg(code).arg(path));
}

void DownloadShowWindow::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

void DownloadShowWindow::DownloadNextQueueItem() {
  if (!mFileQueue.isEmpty()) {
    const QString path = mFileQueue.takeFirst();
    DownloadFile(path);
    UpdateProgressBar(path);
  } else if (!mDirectoryQueue.isEmpty()) {
    const QString path = mDirectoryQueue.takeFirst();
    DownloadDirectory(path);
    UpdateProgressBar(path);
  } else {
    mPending.clear();
    ProgressIndicator()->setValue(ProgressIndicator()->maximum());
    AddProgress(QStringLiteral("Done"));
    CancelButton()->setEnabled(false);
    StartCloseTimer();
  }
}

void DownloadShowWindow::UpdateProgressBar(const QString& path) {
  const qsizetype at = mTopLevelItems.indexOf(path);
  if (at >= 0) ProgressIndicator()->setValue(int(at));
}

void DownloadShowWindow::Stop(const QString& text) {
  mStopped = true;
  mRetryTimer->stop();
  ShowError(text);
  SwitchCancelToClose();
}

void DownloadShowWindow::CancelButton_Pressed() {
  mTerminate = true;
  mRetryTimer->stop();
  CloseWindow();
}

void DownloadShowWindow::RaiseCompletion() { emit NotifyDownloadFinished(this, localShowFolder()); }
