#include "editor/FileOperationQueue.h"

#include <QDir>
#include <QFileInfo>

#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "StringHelpers.h"

FileOperationQueue::FileOperationQueue(EditorWindow& window, QObject* parent) : QObject(parent), mWindow(window) {}

FileOperationQueue::~FileOperationQueue() = default;

void FileOperationQueue::Add(std::shared_ptr<AsyncItem> item, bool atFront) {
  if (!item) {
    DebugExtensions::Log(QStringLiteral("AsyncAdd without an item"));
    return;
  }
  item->setEditorWindow(&mWindow);
  if (atFront)
    mQueue.push_front(std::move(item));
  else
    mQueue.push_back(std::move(item));
  Continue(false);
}

void FileOperationQueue::Continue(bool itemFinished) {
  if (mRunning && !(itemFinished && mRunning->finished())) return;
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
  if (idle()) emit Idle();
}

void FileOperationQueue::OpenProgress(const QString& title, QWidget* parent) {
  mProgress.Open(title, parent, qsizetype(mQueue.size()));
}

namespace {
bool StaysBehind(const QString& name) {
  return name.startsWith(QLatin1String("._"), Qt::CaseInsensitive) ||
         name.startsWith(QLatin1String(".DS_"), Qt::CaseInsensitive) || name.contains(QChar(13));
}
}  // namespace

bool FileOperationQueue::AddUploadDirectory(const QString& localPath, const QString& devicePath,
                                            const std::shared_ptr<bool>& failed) {
  const QFileInfo folder(localPath);
  if (!folder.isDir() || !folder.isReadable()) {
    DebugExtensions::Log(QStringLiteral("Not a folder to upload: ") + localPath);
    if (failed) *failed = true;
    return false;
  }
  const QString target = StringExtensions::PathForceTrailingSlash(devicePath);
  const auto markFailure = [failed](qint64 result) {
    if (failed && result != AsyncItem::kResultSuccess) *failed = true;
  };
  Add(AsyncItem::CreateDirectory(
          target, [markFailure](const QString&, const QVariant&, qint64 result) { markFailure(result); }, QVariant()),
      false);
  const QFileInfoList entries =
      QDir(localPath).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  QFileInfoList subfolders;
  for (const QFileInfo& entry : entries) {
    if (StaysBehind(entry.fileName())) continue;
    if (entry.isDir()) {
      if (!entry.isSymLink()) subfolders << entry;
      continue;
    }
    Add(AsyncItem::StoreLocalFile(entry.absoluteFilePath(), target + entry.fileName(), QVariant(),
                                  [markFailure](const QString&, qint64 result, const QVariant&) { markFailure(result); }),
        false);
  }
  for (const QFileInfo& subfolder : subfolders) {
    AddUploadDirectory(subfolder.absoluteFilePath(), target + subfolder.fileName() + u'/', failed);
  }
  return true;
}

void FileOperationQueue::Upload(const QString& localPath, const QString& devicePath, std::function<void(bool)> done) {
  using namespace StringExtensions;
  const QString parent = PathForceTrailingSlash(PathDir(PathStripTrailingSlash(devicePath)));
  const QString leaf = PathForceTrailingSlash(PathLeaf(devicePath));
  const QString temporary = parent + QStringLiteral(".TEMP_") + leaf;
  const QString target = parent + leaf;
  auto failed = std::make_shared<bool>(false);
  if (!AddUploadDirectory(localPath, temporary, failed)) {
    if (done) done(false);
    return;
  }
  // Settled after every step of the upload has run: a complete upload is renamed into place, an
  // incomplete one is removed so that no half folder stays on the device.
  Add(AsyncItem::Callback(
          [this, failed, temporary, target, done](const QVariant&) {
            if (*failed) {
              Add(AsyncItem::DeleteFile(temporary, QVariant(),
                                        [done](const QString&, qint64, const QVariant&) {
                                          if (done) done(false);
                                        }),
                  true);
              return;
            }
            Add(AsyncItem::MovePath(temporary, target,
                                    [done](const QString&, const QString&, qint64 result) {
                                      if (done) done(result == AsyncItem::kResultSuccess);
                                    }),
                true);
          },
          QVariant()),
      false);
}
