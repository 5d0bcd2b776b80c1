#pragma once
// The queue of file operations of one show editor window: items run strictly one at a time in
// queue order, each until it reports that it has finished; a failed item never stops the ones
// behind it. The window forwards AsyncAdd and AsyncContinue here.
//
// The queue never stalls: an item whose Execute starts no request and does not finish is logged
// and passed over. A chain of items that finish inside their own Execute (callbacks, refused
// requests) runs in a loop, not as nested calls. A finish reported by anything other than the
// running item is ignored, so a late or doubled reply can never start two items at once.
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <memory>

#include "queue/AsyncProgressWindow.h"

class AsyncItem;
class EditorWindow;
class QWidget;

class FileOperationQueue : public QObject {
  Q_OBJECT

 public:
  explicit FileOperationQueue(EditorWindow& window, QObject* parent = nullptr);
  ~FileOperationQueue() override;

  // Binds the item to the window, puts it last, then lets the queue go on.
  void Add(std::shared_ptr<AsyncItem> item);
  // itemFinished: the running item has finished. Without it an item starts only when none runs.
  void Continue(bool itemFinished);

  // Opens the progress window over parent (the active window when none) for the items waiting,
  // or updates the open one; it closes when the queue runs empty.
  void OpenProgress(const QString& title, QWidget* parent);

  // Uploads the local folder to devicePath: into a temporary folder beside it (".TEMP_" and the
  // folder's name), then renamed into place. When any step of the upload failed, the temporary
  // folder is deleted instead and the target is left as it was. `done` hears whether it worked
  // and, when not, the first step that failed, as words that follow "Could not " (for example
  // `store "plugins/.TEMP_Clock/meta.json" on the controller`).
  using UploadDone = std::function<void(bool ok, const QString& failedStep)>;
  void Upload(const QString& localPath, const QString& devicePath, UploadDone done = nullptr);
  // Queues the creation of devicePath (ending in "/") and the store of every file below the
  // local folder, folder by folder in name order; a file is read when its store runs. Entries
  // whose names begin with "._" or ".DS_" or hold a carriage return stay behind, and so do
  // linked folders (a link may lead back up the tree). failedStep, when given, receives the first
  // step that fails (words as Upload gives them). False when localPath is no readable folder
  // (nothing is queued then).
  bool AddUploadDirectory(const QString& localPath, const QString& devicePath,
                          const std::shared_ptr<QString>& failedStep = nullptr);

  bool running() const { return bool(mRunning); }
  // The item whose requests may be on their way (the running item, or its run's step); none while
  // idle.
  AsyncItem* runningItem() const;
  // True while an item that changes the show's files (AsyncItem::Modifies) runs or waits.
  bool holdsChanges() const;
  bool idle() const { return !mRunning && mQueue.empty(); }
  qsizetype waiting() const { return qsizetype(mQueue.size()); }
  AsyncProgressWindow* progressWindow() const { return mProgress.window(); }

 signals:
  // The last item finished and nothing waits.
  void Idle();
  // An item finished (the next one, if any, has been started).
  void ItemEnded();

 private:
  EditorWindow& mWindow;
  std::deque<std::shared_ptr<AsyncItem>> mQueue;
  std::shared_ptr<AsyncItem> mRunning;
  AsyncProgress mProgress;
  // Inside the loop that starts items; a finish reported meanwhile only asks it to go on.
  bool mStarting = false;
  bool mGoOn = false;
  // An item ended since ItemEnded was last emitted.
  bool mEnded = false;
};
