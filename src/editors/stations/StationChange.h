#pragma once
// One change of the stations: the folders, files and records that one edit of a station changes
// on the controller, run as items of the editor window's queue, so that the change is ordered with
// every other change of the show. Its steps run one after another and together, as one run of the
// window's queue (AsyncItem::Run): each step is made once the step before has been answered, and
// nothing queued meanwhile comes between them. The editor's updates are callback
// steps between them, and "LOAD STATIONS" comes at the end.
//
// The change is one store of the window (EditorWindow::BeginStore) from its start to its end, so a
// leave of the window waits for it and the window tells a refusal. A failed step ends the change:
// the steps after it are dropped (a half-converted station is not converted further, and the
// controller is not told to reload what is incomplete), the progress window closes and the window
// tells the user which step failed, why, and which steps were done; the editor, asked, says whether
// it keeps the edits and the record the window holds them by.
// Some failures are expected and let the change go on: the access files, which are deleted whether
// or not they exist, and a missing first button of a station folder. So are the answers that say
// the step's aim holds already, so that a store that failed half-way can simply be tried again: a
// folder to be created exists (405), a file or folder to be deleted is gone (404), a layout to be
// moved is not there (404: a station folder need not hold one). A step the window cannot take now
// fails like any other, so no change (and no progress window) is ever left waiting.
//
// The editor that made the change may go while it runs: its file steps still run and are answered
// by the window; its own callbacks and hooks are no longer called.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "PendingStore.h"

class AsyncItem;
class EditorWindow;
class FileQueueProgressWindow;
class QWidget;
class Resource;

class StationChange : public std::enable_shared_from_this<StationChange> {
 public:
  // `editor` owns the change's callbacks and hooks; the progress window sits over it.
  static std::shared_ptr<StationChange> Make(QWidget* editor);
  ~StationChange();
  StationChange(const StationChange&) = delete;
  StationChange& operator=(const StationChange&) = delete;

  // Paths are relative to the show. Nothing runs before Start. `takenWith` (a file in the folder):
  // the folder must be new; the controller's answer that it is there, or a listing of this change
  // that saw that file in it, says it is another's (a station another client made since the
  // listing), and the change fails, told so. A project's folders give no such answer.
  void AddCreateDirectory(const QString& path, const QString& takenWith = QString());
  // A folder an earlier creation of the same record made and left as its own: found there, it
  // counts as reached by this change, so a later try does not take it for another's.
  void AddOwnFolder(const QString& path);
  void AddDelete(const QString& path);
  void AddMove(const QString& srcPath, const QString& dstPath);
  void AddStoreFile(const QString& path, const QByteArray& data);
  // The record is stored as it stands at Start (a copy taken then): what is typed later is the
  // next edit.
  void AddStoreResource(const std::shared_ptr<Resource>& resource);
  // Runs `method` when its turn comes, while the editor is there.
  void AddCallback(std::function<void()> method);
  // When its turn comes (whether or not the editor is there), `choose` adds the steps that follow
  // it, for what earlier changes have made by then; their records are copied once it has added them.
  void AddChoice(std::function<void(StationChange&)> choose);
  // Sends "LOAD STATIONS" to the controller, after every step before it went through.
  void AddReloadStations();
  // Lists `folder` when its turn comes, for the stores added while only what is missing is made
  // (below). A folder that is not there holds nothing; any other failure ends the change.
  void AddListing(const QString& folder);
  // While on, the stores added are skipped when a listing before them saw their file: what an
  // earlier store may have made, and was since changed outside the queue, is not made afresh.
  void MakeOnlyWhatIsMissing(bool on) { mOnlyMissing = on; }
  // Whether a listing of this change, already run, saw the path (a folder with its final "/").
  bool Listed(const QString& path) const { return mListed.contains(path.toLower()); }
  // Whether a listing of this change saw anything inside `folder` (with its final "/").
  bool ListedInside(const QString& folder) const;

  // Shows the progress window over the editor while the change runs, titled so.
  void ShowProgress(const QString& title);
  // The record whose edits the change stores, by its path and the object the editor keeps them in
  // (PendingStore::Record): a change that goes through settles a refusal of it the window keeps.
  void StoresEditsOf(const QString& path, const void* holder);
  // Begins the window's store and hands the first step to its queue. Once only.
  void Start(EditorWindow& window);

  // Heard while the editor is there, in this order, when a step fails: `failed` (each, in the
  // order added) with the step's error, its name and the names of the steps done before it; then
  // `keptEdits`, whether the edits the change was to store are still on the editor to be applied
  // again, and the record the window holds them by (none: not kept).
  void OnFailed(std::function<void(qint64 code, const QString& step, const QStringList& done)> failed);
  std::function<std::optional<PendingStore::Record>()> keptEdits;
  // A station or page renumbered by moving its folder `fromFolder` to `toFolder`: when that move
  // fails (the number taken by another client since the listing, or any refusal), `putBack` gives
  // the record its old number and folder again, so that no later Apply or leave writes under the
  // number it did not get; true when it did. A move not answered in time leaves the number as
  // applied unless the folder was read still in its old place. The window's message then says why and that the
  // number went back, and that only the other changes are kept. `kind` names the record in it
  // ("station", "page").
  void KeepNumberIfNotMoved(const QString& fromFolder, const QString& toFolder, const QString& kind, qint64 from,
                            qint64 to, std::function<bool()> putBack);
  // Heard at the end, while the editor is there: every step went through (true) or one failed.
  std::function<void(bool succeeded)> ended;

  bool started() const { return mStarted; }
  bool running() const { return mStarted && !mEnded; }
  // Every step went through.
  bool succeeded() const { return mSucceeded; }
  // It went through and changed a file or folder on its way: one whose choices added nothing to
  // make went through having changed nothing.
  bool changedFiles() const { return mSucceeded && mChangedFiles; }
  // Whether a step on `path` (a folder with its final "/"; a move's target) went through (not
  // answered that it was there already), or was out when the change failed not answered in time
  // (a move not read still at its source): what it made or moved may be there.
  bool Reached(const QString& path) const { return mReached.contains(path.toLower()); }
  // A folder whose making was out when the change failed not answered in time: it may be there,
  // made by this change (empty) or by another client; only a listing can say.
  bool InDoubt(const QString& path) const { return mInDoubt.contains(path.toLower()); }
  // The error of the step that failed (none before a failure): heard by `keptEdits` too.
  qint64 failure() const { return mFailure; }
  FileQueueProgressWindow* progressWindow() const;

  // How a move step is named to the user.
  static QString MoveDescription(const QString& srcPath, const QString& dstPath);
  // Whether a failed reply is one the station editor expects (see above).
  static bool ExpectedFailure(qint64 code, const QString& path);
  // Why a request failed, as the user reads it: "access was refused (error 401)".
  static QString FailureReason(qint64 code);
  // What the user is told when a station's "station.cfg" cannot be read: a missing file says the
  // station is missing its configuration data; any other failure says what went wrong.
  static QString ConfigReadMessage(qint64 station, qint64 code);
  // What the user is told when a page's file cannot be read: what went wrong, as for a station.
  static QString SettingsReadMessage(const Resource& record, qint64 code);
  // So when a station's or page's file was read and holds settings this program does not
  // understand.
  static QString ConfigNotUnderstoodMessage(const Resource& record);
  // What of a station, page or definition could not be read, as a question about replacing it
  // names it: "The configuration data of station 3", "The settings of page 2 of station 5", "The
  // settings of button 1 of page 1 of station 5".
  static QString UnreadSettingsOf(const Resource& record);
  // The station, page or definition as a sentence names it: "station 3", "page 2 of station 5",
  // "contact 4 of station 1".
  static QString RecordName(const Resource& record);
  // What a definition is, as its row names it ("Button", "Contact", "Control", "Output", "Port");
  // empty for a station or page.
  static QString DefinitionKind(const Resource& record);

 private:
  enum class Kind { Other, Callback, Choice, CreateFolder, Delete, Listing, Move, StoreFile, StoreRecord };
  struct Step {
    Kind kind = Kind::Other;
    // As the user reads it; empty for a callback.
    QString description;
    QString path;
    QString target;
    QByteArray data;
    std::shared_ptr<Resource> record;
    std::function<void()> method;
    std::function<void(StationChange&)> choose;
    // Skipped when a listing saw its file.
    bool ifMissing = false;
    // A folder to make that must not be there already, and the file a listing finds it taken by.
    QString takenWith;
    // A folder this record's creations made: reached whether made now or found there.
    bool own = false;
  };
  explicit StationChange(QWidget* editor);
  void Add(Step step);
  void AddFolder(const QString& path, const QString& takenWith, bool own);
  // Whether the step writes to the show's files (a listing, a callback or a command makes nothing).
  static bool OnFiles(Kind kind);
  // A record's step takes its copy of the record, and its name from it.
  static void TakeCopy(Step& step);
  // The choice out has its steps added after it.
  void Choose(const std::function<void(StationChange&)>& choose);
  // The window's queue item that runs the step and reports its end.
  std::shared_ptr<AsyncItem> ItemOf(const Step& step);
  // The next step's item, or none once the change has ended (it ends here when no step is left).
  std::shared_ptr<AsyncItem> Next();
  // The step that was out has ended with `result` (0: it went through) for `path`.
  void StepEnded(qint64 result, const QString& path);
  // The step out counts as done, and the next one follows. `reached`: it made or moved what it
  // names (not answered that it holds already).
  void StepDone(bool reached = true);
  // The listing of the folder a move not answered in time was to put `step.target` in: found
  // there and not at its source, the move was made and the change goes on; otherwise it fails
  // as not answered.
  std::shared_ptr<AsyncItem> WhereMoved(const Step& step);
  // The listing of a folder: what it holds is remembered for the stores made only if missing.
  std::shared_ptr<AsyncItem> Listing(const Step& step);
  // Whether the failure of the step out says that what it was to do holds already.
  bool AlreadyDone(qint64 code, const QString& path) const;
  void Fail(qint64 code);
  void End(bool succeeded);
  void CloseProgress();
  // What the window adds to its message of a failed change: the step, what was done before it
  // and that nothing after it was made.
  static QString FailureDetail(const QString& step, const QStringList& done);

  QPointer<QWidget> mEditor;
  EditorWindow* mWindow = nullptr;
  QList<Step> mSteps;
  qsizetype mNext = 0;
  // Names the step that follows the one ending, in the change's run.
  std::function<void(std::shared_ptr<AsyncItem> next)> mThen;
  bool mStarted = false;
  // While a choice adds its steps: where the next one goes.
  std::optional<qsizetype> mChoosingAt;
  bool mOnlyMissing = false;
  // The paths the listings found, folders with their final "/", lower case (the controller's card
  // does not tell names apart by case).
  QSet<QString> mListed;
  bool mEnded = false;
  bool mSucceeded = false;
  qint64 mFailure = 0;
  // The steps of this change that went through, in order (callbacks unnamed).
  QStringList mDone;
  // A file or folder step went through (not one skipped as made already).
  bool mChangedFiles = false;
  // The paths of those steps (a move's target), and of the step out when the change was not
  // answered in time, lower case.
  QSet<QString> mReached;
  // The folder whose making was out when the change was not answered in time, lower case.
  QSet<QString> mInDoubt;
  QString mProgressTitle;
  QPointer<FileQueueProgressWindow> mProgressWindow;
  QList<std::function<void(qint64, const QString&, const QStringList&)>> mFailed;
  // Set by a failed move whose record took its old number back: what the user reads about it.
  QString mNumberPutBack;
  // A move not answered in time whose folder was read still at its source, not at its target.
  bool mMoveNotMade = false;
  std::shared_ptr<PendingStore> mStore;
  PendingStore::Record mRecord;
};
