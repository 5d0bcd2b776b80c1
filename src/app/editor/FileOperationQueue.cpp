#include "editor/FileOperationQueue.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "StringHelpers.h"
#include "dialogs/CloseKeyOver.h"

FileOperationQueue::FileOperationQueue(EditorWindow& window, QObject* parent) : QObject(parent), mWindow(window) {}

FileOperationQueue::~FileOperationQueue() = default;

void FileOperationQueue::Add(std::shared_ptr<AsyncItem> item) {
  if (!item) {
    DebugExtensions::Log(QStringLiteral("AsyncAdd without an item"));
    return;
  }
  item->setEditorWindow(&mWindow);
  mQueue.push_back(std::move(item));
  Continue(false);
}

AsyncItem* FileOperationQueue::runningItem() const { return mRunning ? mRunning->Running() : nullptr; }

bool FileOperationQueue::holdsChanges() const {
  if (mRunning && mRunning->Modifies()) return true;
  return std::any_of(mQueue.cbegin(), mQueue.cend(), [](const std::shared_ptr<AsyncItem>& item) { return item->Modifies(); });
}

void FileOperationQueue::Continue(bool itemFinished) {
  if (mRunning && !(itemFinished && mRunning->finished())) return;
  if (mRunning) mEnded = true;
  mRunning.reset();
  if (mStarting) {
    mGoOn = true;
    return;
  }
  mStarting = true;
  do {
    mGoOn = false;
    if (mQueue.empty()) {
      mProgress.Close();
      break;
    }
    const std::shared_ptr<AsyncItem> item = mQueue.front();
    mQueue.pop_front();
    mProgress.ItemTaken(qsizetype(mQueue.size()));
    mRunning = item;
    const bool started = item->Execute();
    if (!started && !item->finished() && mRunning == item) {
      DebugExtensions::Log(QStringLiteral("Queued operation started nothing: ") + item->Description());
      mRunning.reset();
      mGoOn = true;
    }
  } while (mGoOn);
  mStarting = false;
  if (std::exchange(mEnded, false)) emit ItemEnded();
  if (idle()) emit Idle();
}

void FileOperationQueue::OpenProgress(const QString& title, QWidget* parent) {
  mProgress.Open(title, parent, qsizetype(mQueue.size()));
  // Modal, it keeps the editor window's menu from its keys: its Close key closes that window.
  if (AsyncProgressWindow* window = mProgress.window()) CloseKeyOver::Install(*window, qobject_cast<QWidget*>(QObject::parent()));
}

namespace {
bool StaysBehind(const QString& name) {
  return name.startsWith(QLatin1String("._"), Qt::CaseInsensitive) ||
         name.startsWith(QLatin1String(".DS_"), Qt::CaseInsensitive) || name.contains(QChar(13));
}
}  // namespace

bool FileOperationQueue::AddUploadDirectory(const QString& localPath, const QString& devicePath,
                                            const std::shared_ptr<QString>& failedStep) {
  // The first failure is the one the user is told of; what fails after it usually follows from it.
  const auto markFailure = [failedStep](qint64 result, const QString& step) {
    if (failedStep && result != AsyncItem::kResultSuccess && failedStep->isEmpty()) *failedStep = step;
  };
  const QFileInfo folder(localPath);
  if (!folder.isDir() || !folder.isReadable()) {
    DebugExtensions::Log(QStringLiteral("Not a folder to upload: ") + localPath);
    markFailure(AsyncItem::kResultFailedWithoutCode, QStringLiteral("read the folder \"") + localPath + u'"');
    return false;
  }
  const QString target = StringExtensions::PathForceTrailingSlash(devicePath);
  const QString created = QStringLiteral("create the folder \"") + target + QStringLiteral("\" on the controller");
  Add(AsyncItem::CreateDirectory(
      target, [markFailure, created](const QString&, const QVariant&, qint64 result) { markFailure(result, created); },
      QVariant()));
  const QFileInfoList entries =
      QDir(localPath).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  QFileInfoList subfolders;
  for (const QFileInfo& entry : entries) {
    if (StaysBehind(entry.fileName())) continue;
    if (entry.isDir()) {
      if (!entry.isSymLink()) subfolders << entry;
      continue;
    }
    const QString stored =
        QStringLiteral("store \"") + target + entry.fileName() + QStringLiteral("\" on the controller");
    Add(AsyncItem::StoreLocalFile(
        entry.absoluteFilePath(), target + entry.fileName(), QVariant(),
        [markFailure, stored](const QString&, qint64 result, const QVariant&) { markFailure(result, stored); }));
  }
  for (const QFileInfo& subfolder : subfolders) {
    AddUploadDirectory(subfolder.absoluteFilePath(), target + subfolder.fileName() + u'/', failedStep);
  }
  return true;
}

void FileOperationQueue::Upload(const QString& localPath, const QString& devicePath, UploadDone done) {
  using namespace StringExtensions;
  const QString parent = PathForceTrailingSlash(PathDir(PathStripTrailingSlash(devicePath)));
  const QString leaf = PathForceTrailingSlash(PathLeaf(devicePath));
  const QString temporary = parent + QStringLiteral(".TEMP_") + leaf;
  const QString target = parent + leaf;
  auto failed = std::make_shared<QString>();
  if (!AddUploadDirectory(localPath, temporary, failed)) {
    if (done) done(false, *failed);
    return;
  }
  // Settled after every step of the upload has run, as one run so that nothing queued meanwhile
  // finds the folder half there: a complete upload is renamed into place, an incomplete one is
  // removed so that no half folder stays on the device.
  Add(AsyncItem::Run([failed, temporary, target, done](const AsyncItem::Then& then) {
    return AsyncItem::Callback(
        [then, failed, temporary, target, done](const QVariant&) {
          const auto remove = [then, temporary, done](const QString& failedStep) {
            then(AsyncItem::DeleteFile(temporary, QVariant(),
                                       [done, failedStep](const QString&, qint64, const QVariant&) {
                                         if (done) done(false, failedStep);
                                       }));
          };
          if (!failed->isEmpty()) {
            remove(*failed);
            return;
          }
          const QString moved = QStringLiteral("move \"") + temporary + QStringLiteral("\" to \"") + target +
                                QStringLiteral("\" on the controller");
          // A folder that could not be moved into place goes too: no half-installed copy stays.
          // It replaces what is there: its caller asked before (a plugin's newer version).
          then(AsyncItem::MovePath(
              temporary, target,
              [done, moved, remove](const QString&, const QString&, qint64 result) {
                if (result != AsyncItem::kResultSuccess) {
                  remove(moved);
                  return;
                }
                if (done) done(true, QString());
              },
              true));
        },
        QVariant());
  }));
}
