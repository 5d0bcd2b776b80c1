#pragma once
// The window in which one show is edited: a show on a controller, or an offline project whose
// ".vs2" file the open gate has unpacked into a folder. (The design calls it EditorWindow; that
// name belongs to the interface the show library's items and the panels reach it through, which
// this class implements.)
//
// Left: the section list (LIVE only while the show is the controller's running show) with the
// status line and the console toggle under it. Right: the panel host, and under a splitter the
// command console. The window runs the queue of file operations of its panels, forwards their
// file requests to the controller or to the project folder (marking an offline project changed),
// stores the show configuration, keeps the show-wide observer lists and warning badges, lists
// the show's cue stacks and zones under "Cues" and "Presets", listens to the controller's status
// record and answers its share of the menu items.
//
// Panels come from EditorPanelRegistry by panel class name; an item whose editor has not
// registered leaves the panel host empty, which shows the "no editor" picture.
//
// Closing: the shown panel leaves (storing its edits through the queue), the queue runs out, the
// window leaves every registry; an offline project that changed is packed back into its file on a
// worker thread and its folder removed only after the pack succeeded. A failed pack keeps the
// project marked changed and tells the user where the folder with the changes is.
//
// Saving an offline project (File › Save, Save As…) packs it the same way while the window stays
// open: the shown panel stores what it holds, the queue runs out, the folder is packed into the
// project file (or a new one, which the window then edits); a failed pack leaves the file as it was.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "WorkingFolders.h"
#include "controller/WebSocketObserver.h"
#include "editor/ObserverList.h"
#include "gate/AppEditorWindow.h"
#include "sourcelist/SourceListItem.h"
#include "transport/VSWebDAVListener.h"

class ConsoleView;
class EditorPanelView;
class EditorWindowHandle;
namespace VestroProjectArchiver {
struct PackProgress;
}
class FileOperationQueue;
class FixtureResourceManager;
class FunctionResourceManager;
class PluginResourceManager;
class QLabel;
class ResourceManager;
class SmartSplitter;
class SourceList;
class SuperSpriteButton;
class VSEditorPanel;
class VSShowConfig;
class Vestro;
class WindowShield;
class BackdropCanvas;
class IdentifyWindow;

// What the window asks of the navigator; the navigator window implements it.
class EditorWindowNavigator {
 public:
  virtual ~EditorWindowNavigator() = default;
  // The editor of the device closed; the navigator may collapse the device's row.
  virtual void HandleEditorWindowClosedForVestro(Vestro* vestro) = 0;
  // Loads the show (its name) on the device.
  virtual void DoSetActiveShow(Vestro* vestro, const QString& showName) = 0;
  // The project list reads its files again (after a project was saved back).
  virtual void RefreshProjectList() = 0;
};

class ShowEditorWindow : public QMainWindow,
                         public AppEditorWindow,
                         public VSWebDAVListener,
                         public WebSocketObserver,
                         public WarningsChangedObserver {
  Q_OBJECT

 public:
  // vestro: the controller, or the device object of an offline project; never replaced. config:
  // the show configuration the gate loaded (the window takes it over). Both are required: a
  // missing one raises the assertion and RuntimeException.
  ShowEditorWindow(Vestro* vestro, const QString& showPath, VSShowConfig* config, QWidget* parent = nullptr);
  ~ShowEditorWindow() override;

  // ---- Fields (construction, opening and closing)
  QString bundlePath;
  QString showPath;
  VSShowConfig* config = nullptr;
  EditorWindowNavigator* navigatorWindow = nullptr;
  // Names of the show's cue stacks and zones, in natural order, as the latest listings found.
  QStringList stackList;
  QStringList zoneList;
  // The cue stack or zone item to select when the next listing of its folder ends.
  QString selectStackAfterRefresh;
  // Menu item names kept disabled after every menu-enabling pass (the web library fills it while
  // one of its menus is open).
  QStringList disabledMenus;

  Vestro* vestro() const override { return mVestro; }
  bool isActive() const override { return mIsActive; }
  void setIsActive(bool active);
  // False for the device object of an offline project.
  bool isRealDevice() const;
  // The project was changed through the window (offline projects only).
  bool changed() const { return isWindowModified(); }
  // Marks the project changed (the title's changed mark); the status line no longer says it was saved.
  void SetChanged();
  QString projectFile() const override { return bundlePath; }
  void NoteGivenUp(const QString& what) override;

  // Packs the offline project into its project file (SaveProject) or into `destination`, which the
  // window edits from then on (SaveProjectAs). Does nothing for a show on a controller, while
  // closing or while a save runs. A destination that another editor window's project is, or is
  // becoming, is refused with a message. A pack that takes more than a moment shows its progress
  // with Cancel; a cancelled save says nothing more, leaves the file as it was and the project
  // changed. Saved tells the outcome of a save that ran; after a successful one the status line
  // says when it was saved, until the next change.
  void SaveProject();
  void SaveProjectAs(const QString& destination);
  // The user was told, as the work was recovered, that saving it writes the project's gone file
  // anew where it was: until a pack has written it, a save does so without asking again.
  void WriteGoneFileAnew() { mWriteGoneFileAnew = true; }
  bool saving() const { return mSaving; }
  // True while the project folder is being packed into a project file (on closing or saving).
  bool packing() const { return mPacking; }
  // True while that pack, its file written whole, replaces the project file: it can no longer be
  // stopped, and the file will hold what was packed.
  bool packReplacingFile() const;
  // Stops the pack under way unless it already replaces its file (packReplacingFile): true when no
  // pack of the window can replace a file any more. A stopped pack leaves the file as it was and the
  // work in the working folder.
  bool StopPacking();
  // How long a quit waits for the replies of the last queued operations (a pack under way is
  // waited for whole); tests shorten it. Shorter than a request's own time-out and a store's
  // behind it: what a controller that answers neither by then was still to store goes unstored.
  static int& QuitWaitMs();
  // What packs the window's folder into a project file, on a worker thread (the default is
  // VestroProjectArchiver::PackProjectWithProgress, followed and cancelled through `progress`); tests
  // make it hang.
  using PackFunction = std::function<bool(const QString& folder, const QString& file,
                                          VestroProjectArchiver::PackProgress& progress, QString* refusal)>;
  static PackFunction& PackJob();

  // The show's resource managers, made with the window.
  FunctionResourceManager* functions() const override { return mFunctions.get(); }
  FunctionResourceManager* handlers() const override { return mHandlers.get(); }
  PluginResourceManager* plugins() const override { return mPlugins.get(); }
  FixtureResourceManager* fixtures() override;

  // The window's controls.
  EditorPanelView* EditorPanel() const { return mEditorPanel; }
  SourceList* SourceListControl() const { return mSourceList; }
  SmartSplitter* Splitter() const { return mSplitter; }
  ConsoleView* Console() const { return mConsole; }
  SuperSpriteButton* ConsoleToggleButton() const { return mConsoleToggleButton; }
  BackdropCanvas* StatusIcon() const { return mStatusIcon; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  WindowShield* OfflineWindowShield() const { return mOfflineWindowShield; }
  FileOperationQueue& Queue() const { return *mQueue; }

  // Why the window is left: another section, its own close, the application's quit, or a save.
  enum class LeaveReason { Section, Close, Quit, Save };
  // Has the shown page store its edits (StoreShownPage); when it could not, the window stays as it
  // was and CloseCancelled follows. Else it takes the window out of every registry, lets the queue
  // run out, saves an offline project back and closes. Safe to call more than once: a Quit asked
  // while a Close waits makes it the quit's. `reason` is Close or Quit: what the user is told when
  // a store keeps the window open.
  void CloseWindow(LeaveReason reason = LeaveReason::Close);
  // The application quits without waiting for this window any longer: nothing of it is packed or
  // removed from then on, so an offline project's folder stays as it is. A pack under way is
  // stopped (StopPacking) unless it already replaces its file.
  void AbandonForQuit();
  // The desktop session keeps its data, or ends, and no one is there to answer: the shown page's
  // edits go to their stores as every leave hands them, and `kept` runs once the window's stores
  // have been answered (or the page kept its edits). An offline project's working folder then
  // keeps what was applied and typed. When the session `ending`, nothing is packed or removed from
  // then on (as after AbandonForQuit), and the next start offers the folder back; else the window
  // goes on as it was.
  void KeepForSessionEnd(bool ending, std::function<void()> kept);
  // The close has ended (Closed was emitted).
  bool closed() const { return mClosed; }
  // True once a quit went on without the window (AbandonForQuit): it closes when asked, storing
  // and packing nothing more.
  bool abandoned() const override { return mAbandoned; }
  // True from CloseWindow until the window is gone, or until the shown page refused the close: a
  // list is not read again meanwhile, since no reply may reach a window that closes.
  bool closing() const override { return mClosing || mCloseAsked; }
  bool EndsUnasked() const override { return mQuitting || mAbandoned; }
  QString LeaveConsequence() const override;
  // True while a section switch waits for the shown page's stores.
  bool leavingSection() const { return mLeavingSection; }

  // Online state of the controller: the shield covers the window while it is offline.
  void HandleOnlineStatus(bool online) override;
  void SetEditorWindowActive(bool active) override { setIsActive(active); }

  // ---- Layout and console area
  void ShowConsole(bool show);
  bool _EditTalvic_Action();
  bool _EditHideConsole_Action();
  bool _EditJavaScript_Action();
  void DontStealFocusFromCommandLine();
  // Time (ms since the epoch) at which the console's command line last lost the focus; the
  // console container writes it.
  qint64 commandLostFocusTime = 0;

  // ---- Section list and navigation
  void BuildSourceList();
  void SelectItemByName(const QString& name, const QString& parentName);
  void NavigateTo(const QString& path) override;

  // ---- Panels
  VSEditorPanel* currentPanel() const;
  void DisplayPanelForSourceListItem(const SourceListItemPtr& item);
  // What the panel area says while no section is chosen.
  static QString NothingChosenText();
  // The cached panel under a key ("Macros", "Live", "Cues/Main", ...), or none.
  VSEditorPanel* CachedPanel(const QString& key) const;
  // True while the shown panel is a live web view or the status panel.
  bool isLiveViewShowing() const { return mIsLiveViewShowing; }

  // ---- File-operation queue (EditorWindow)
  void AsyncAdd(std::shared_ptr<AsyncItem> item) override;
  void AsyncContinue(bool itemFinished) override;
  void AsyncOpenProgressModal(const QString& title) override;
  // done: whether it worked and, when not, the first step that failed (FileOperationQueue::Upload).
  void AsyncUpload(const QString& localPath, const QString& devicePath,
                   std::function<void(bool ok, const QString& failedStep)> done) override;
  bool AsyncAddUploadDirectory(const QString& localPath, const QString& devicePath);

  // ---- Request forwarding (EditorWindow)
  bool GetDirectoryListingFromPath(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override;
  bool RequestCopyFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                       const QVariant& userData) override;
  bool RequestCreateDirectory(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override;
  bool RequestDeletePath(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override;
  bool RequestLoadFile(const QString& path, VSWebDAVListener* listener, const QVariant& userData) override;
  bool RequestLoadResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                           const QVariant& userData) override;
  bool RequestMoveFile(const QString& srcPath, const QString& dstPath, VSWebDAVListener* listener,
                       const QVariant& userData, bool replace = false) override;
  bool RequestStoreFile(const QString& path, const QByteArray& data, VSWebDAVListener* listener,
                        const QVariant& userData) override;
  bool RequestStoreResource(const std::shared_ptr<Resource>& resource, VSWebDAVListener* listener,
                            const QVariant& userData) override;
  void CancelRequestsForListener(VSWebDAVListener* listener) override;
  bool SendTalvic(const QString& line) override;
  // Writes the configuration tree to "show.cfg" through the queue; "LOAD CONFIG" follows only
  // when the store succeeded, and a failed store is reported to the user. The observers hear of
  // the new tree at once.
  void StoreConfig() override;
  VSShowConfig* showConfig() const override { return config; }
  std::shared_ptr<PendingStore> BeginStore(const QString& failureMessage) override;
  // True while a store of the window waits for its answer: one handed out by BeginStore, a
  // request that changes the show's files, or a queued operation that will make one.
  bool storesPending() const;
  // What the window holds as pending besides the pages' own edits: the refused stores whose
  // edits their pages kept (PendingStore::Record), oldest first, as their failure messages (the
  // kept tickets). Each stays until a later store of its record succeeds, its edits go, or the
  // user discards it; Close, Quit, Save and Save As ask about them, whichever record or page is
  // shown.
  QStringList keptStores() const;
  bool holdsKeptEditsOf(const void* holder) const override;
  bool KeepsAsRefused(const void* holder) const override;
  void LetGoOfKeptEditsGone() override { (void)HeldKeptStores(); }
  void UpdateShowConfig(const QByteArray& text) override;
  QString EditorShowPath() const override { return showPath; }

  // ---- Observers and warnings
  void ConfigChangedObserverAdd(ConfigChangedObserver* observer);
  void ConfigChangedObserverRemove(ConfigChangedObserver* observer);
  void ConfigChangedObserversNotify(const LibConfig::Config& config);
  void WarningsChangedObserverAdd(WarningsChangedObserver* observer) override;
  void WarningsChangedObserverRemove(WarningsChangedObserver* observer) override;
  void WarningsChangedObserversNotify();
  void DelegateAdd(SuperDelegate* delegate) override;
  void DelegateRemove(SuperDelegate* delegate) override;
  void DelegatesNotify(void* sender, const QString& message, const QVariant& data);
  quint32 GetWarningFlags() const;
  void WarningsChanged(quint32 flags) override;
  const QList<quint8>& moduleMap() const { return mModuleMap; }

  // ---- Cue stacks and zones
  void RefreshCueStacks() override;
  void SelectCueStackAfterRefresh(const QString& name) override { selectStackAfterRefresh = name; }
  void HandleCueStackPathDeleted(const QString& path) override;
  void FolderMoveOut(const QString& from, const QString& to, std::function<void(const QString& at)> where) override;
  void FolderMoveAnswered(const QString& from, qint64 result) override;
  bool FolderMovingAt(const QString& path) const override;
  bool IsCueStackSelected() const;
  void MarkZoneDirty(const QString& zoneName) override;
  void SelectRecentlyUsedZone();
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;
  SourceListItemPtr cuesItem() const { return mCuesItem; }
  SourceListItemPtr presetsItem() const { return mPresetsItem; }
  // Whether the listing of the stacks and zones (RefreshCueStacks) is still on its way: the
  // section list may yet change with what it finds.
  bool stackListingOut() const { return mStackListingOut; }
  SourceListItemPtr statusItem() const { return mStatusItem; }
  SourceListItemPtr hardwareItem() const { return mHardwareItem; }
  SourceListItemPtr dmxItem() const { return mDMXItem; }

  // ---- What the pages take of the window (EditorWindow; ShowEditorWindowPages.cpp)
  EditorWindowHandle* handle() override { return mHandle; }
  QStringList CueStackNames() const override { return stackList; }
  QStringList ZoneNames() const override { return zoneList; }
  QString SelectedCueStack() const override;
  void OpenZoneSettings(const QString& zoneName) override;
  bool TakeZoneSettings() override;
  LastPages* lastPages() override { return &mLastPages; }
  void ConsoleReleaseFocus() override;

  // ---- Live messages and status line
  void WebSocketMessage(quint32 id, const QByteArray& data) override;
  void UpdateWindowStatus();

  // ---- Menus
  void AddMenuHandlers();
  void MenuBarSelected();
  void HandleIdentify();
  void HandleIdentifyStop();
  // Offers "Activate This Show" at the pointer; `choose` stands in for the popup in tests.
  void AskToActivateShow();
  std::function<bool()> activateShowChooser;
  // Sends an identify command to the devices; tests replace it.
  static std::function<void(const QByteArray&)>& IdentifySender();

  // The application's zone-reselect delay, in milliseconds.
  static constexpr int kZoneReselectDelay = 100;
  // The window's own message code of its live subscription.
  static const QList<quint32>& LiveCodes();

 signals:
  // The window has finished closing (saved back, when it had to be) and is about to go.
  void Closed();
  // A close was given up: the shown page could not store its edits and stays shown with them.
  void CloseCancelled();
  // A save of the offline project ended; saved: the file holds the project.
  void Saved(bool saved);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class ShowEditorWindowTestAccess;

  // Construction and closing.
  void CreateControls();
  void Event_Opening();
  void ConfigLoadedHandler();
  void FinishClosing();
  void LeaveRegistries();
  void SaveProjectBack();
  void ProjectPacked(bool packed);
  // Packs the project folder into the file, on a worker thread unless the application is ending.
  // The window's own file is not replaced once it was written or replaced since the show was taken
  // from it or packed into it (mPackFileSince says so), unless `replaceChanged`: the user chose to.
  // A save's pack shows its progress with Cancel once it takes a moment; a cancelled pack leaves
  // the file as it was and answers not packed, mPackCancelled set.
  void PackInto(const QString& destination, std::function<void(bool packed)> done, bool replaceChanged = false);
  // Runs `step` once the queue has run out.
  void WhenQueueIdle(std::function<void()> step);
  void SaveFinished(const QString& destination, quint64 changeSerial, bool packed);
  // A save into `destination` (the window's own file, or another that no window holds). Another
  // running program's hold on another file is looked for on the working folders' pool, and with
  // `askToReplace` whether to replace an existing one is asked after that; then the shown page
  // stores and the folder is packed (StoreAndPack).
  void SaveInto(const QString& destination, bool askToReplace);
  void StoreAndPack(const QString& target);
  // Ends a save that ran (Saved tells its outcome) or was given up before anything was stored
  // (nothing); a close asked meanwhile goes on.
  void SaveEnded(std::optional<bool> saved);
  // The one road of every leave (another section, Close, Quit, Save), taken while the page is
  // still shown. The shown page's open editors are ended (OpenEditors), the page and the pages
  // shown inside it hand what they hold to their stores (StorePendingEdits), and the leave waits
  // until no store of the window is pending. `then` hears true when every store was answered and
  // none refused, and no page holds edits any more; false at once when a page refused (it told
  // the user) or a store was refused (the window tells it, once, with what became of the leave).
  // A page that still holds edits once its stores were answered is asked again; one that stores
  // nothing of them keeps the leave, and the user is told. The page is never detached here.
  void StoreShownPage(LeaveReason reason, std::function<void(bool stored)> then);
  struct Leave;
  // One round of a leave: the open editors are ended and the pages asked to store.
  void StorePages(const std::shared_ptr<Leave>& leave);
  // Lets the leave go on, or gives it up, as the window's stores now stand.
  void CheckLeave(const std::shared_ptr<Leave>& leave);
  void CheckLeaves();
  // CheckLeaves once the event at hand has run (an answer's own handlers first).
  void ScheduleLeaveCheck();
  void FinishLeave(const std::shared_ptr<Leave>& leave, bool stored);
  // How many rounds a leave asks its pages to store edits typed while their stores ran.
  static constexpr int kLeaveRounds = 3;
  // ---- The window's record of its tickets (ShowEditorWindowTickets.cpp): one record a ticket,
  // which every leave asks. A store a page begins is pending until it is answered; a request that
  // changes the show's files is relayed until the device answers it; a refused one stays refused
  // while a leave begun before its refusal is under way, and kept while the edits its page kept
  // are held.
  struct Ticket;
  using TicketPtr = std::shared_ptr<Ticket>;
  class StoreRelay;
  // A request that changes the show's files, relayed to its listener by `relay`.
  void AddRelayTicket(std::shared_ptr<StoreRelay> relay);
  // The relayed request was answered or let go of: its ticket goes, and the relay is handed back
  // (none when it had gone already).
  std::shared_ptr<StoreRelay> TakeRelay(const StoreRelay* relay);
  // Every relayed request whose relay `which` names goes; all of them without `which`.
  QList<std::shared_ptr<StoreRelay>> TakeRelays(const std::function<bool(const StoreRelay&)>& which = nullptr);
  // An item was queued: a leave whose pages queued one stored something.
  void NoteAsked() { mLastAsked = ++mClock; }
  // A store handed out by BeginStore was answered.
  void StoreAnswered(const TicketPtr& ticket, const PendingStore& store);
  // Why the store was refused, as the user reads it after its message: the device's answer and
  // what the page adds.
  QString RefusalReason(const PendingStore& store) const;
  // Whether a store a page began waits for its answer.
  bool StoresOfEditsPending() const;
  // Whether a ticket was refused after the clock stood at `since` (one kept again not counted).
  bool RefusedSince(quint64 since) const;
  // Whether a ticket asked after the clock stood at `since` was refused (one kept again counted).
  bool RefusedAskedSince(quint64 since) const;
  // Whether a ticket kept again (Ticket::repeated) still holds its edits, refused after `since`.
  bool KeptAgainSince(quint64 since) const;
  // Whether a Close, Quit or Save under way, begun before the clock stood at `asked`, would ask
  // about kept edits.
  bool AsksAboutKeptSince(quint64 asked) const;
  // The kept tickets whose edits are still there, oldest first; those whose edits went are no
  // longer kept.
  QList<TicketPtr> HeldKeptStores();
  // Whether a store of the record whose edits the ticket kept (its path, and its holder) is pending.
  bool StoreOnItsWay(const Ticket& kept) const;
  // Whether a kept ticket holds edits of a record in the show's folder ("cues/Main").
  bool HoldsKeptIn(const QString& folder);
  // Drops the kept tickets of the records below `folder` ("cues/Main/"), their edits with them.
  void DiscardKeptIn(const QString& folder);
  // The user discarded the ticket's kept edits.
  void DiscardKept(const TicketPtr& ticket);
  // Lets go of the refusals that no leave under way began before.
  void ForgetRefusals();
  // The clock when the earliest leave under way began; now when none is.
  quint64 EarliestLeave() const;
  // Asks a Close, Quit or Save about the kept tickets: the answer shows the first of them or
  // discards them all (the leave goes on), or cancels the leave.
  void AskAboutKeptStores(const std::shared_ptr<Leave>& leave, const QList<TicketPtr>& kept);
  // Goes to the kept ticket's page, which shows its record with the edits.
  void ShowKeptStore(const Ticket& kept);
  // Hands the record to reveal to the page shown, once.
  void RevealKeptRecord();
  // The navigation path of the item shown: where a store begun now was made.
  QString ShownItemPath() const;
  // The application's quit joins the close under way: the close's leave is told as the quit's.
  void QuitAwaitedClose();
  // The keyboard focus back on the page, where it was before a leave that did not happen.
  void RestorePageFocus(const QPointer<QWidget>& focus);
  // The close after the leave: the page is left, the window hidden and the queue run out.
  void BeginClosing();
  // File › Save As…: asks where to.
  void ChooseSaveDestination();
  void ProjectSaved(bool packed);
  // The application is ending: the close runs to its end before the event loop stops.
  void FinishBeforeQuit();

  // Layout.
  void LayoutControls();
  void ConsoleToggleButton_Action();
  void Splitter_UserMoved();
  void StoreWindowSize();

  // Section list.
  // The column as wide as the sections' names need at the list's font, within the room the page
  // leaves (SizeSourceColumn, again whenever the window's width changes).
  void FitSourceColumn();
  void SizeSourceColumn();
  void SourceList_SelectedItem(const SourceListItemPtr& item);
  void SourceList_ClickedButton(const SourceListItemPtr& item);
  SourceListItemPtr AppendItem(const QString& section, const QString& name, const QString& icon, bool button);

  // Panels.
  VSEditorPanel* EditorPanelLookup(const SourceListItemPtr& item);
  VSEditorPanel* CachedOrMade(const QString& key, const QString& panelClass, const QVariant& argument);
  void PrunePanelCache();

  // Cue stacks and zones.
  void ListingEnded(const SourceListItemPtr& parent, bool zones, qint64 generation);
  // Lists "cues/" or "presets/" for the listing of the current generation; one that cannot start
  // (every connection busy) starts when a connection comes free, unless a later listing took its
  // place.
  void ListStacksOrZones(bool zones);
  void ReadKeptItems();
  // Rows anew from the tree; the selected item keeps its row highlighted.
  void RebuildKeepingSelection();
  void RemoveChildNamed(const SourceListItemPtr& parent, const QString& name);
  // A stack's or zone's page leaves with its item: when the item shown under `parent` (or the one a
  // section switch waits to show) is no longer there, `parent` is chosen, through the one leave.
  void LeaveGoneStack(const SourceListItemPtr& parent);
  void SelectStackAfterRefreshIn(const SourceListItemPtr& parent);

  // Status line.
  // Tells the user the window must close; false when it went while the message was up.
  bool ShowSDCardMessage();
  // The warning mark on a section list item while `warning` (what it means, its tool tip) is not
  // empty; none without.
  void SetBadge(const SourceListItemPtr& item, const QString& warning);

  // Request forwarding: the request runs on the device at once, or, while the project folder is
  // packed, once the pack has ended (a request that cannot start then is answered with an error
  // for `path` and `userData`).
  // A request that changes the show's files is counted pending until it is answered: the device
  // answers a relay, which hands the answer on to `listener`.
  bool Forward(bool modifies, VSWebDAVListener* listener, const QString& path, const QVariant& userData,
               std::function<bool(Vestro&, VSWebDAVListener* listener)> request);
  void ReleaseHeldRequests();
  // Lets go of the device with the requests under way and those a pack holds: each is answered
  // once, as one that never left this computer (held) or whose answer was cut short.
  void LetGoOfRequests();

  Vestro* mVestro = nullptr;
  // Made with the window, as its child: gone with it.
  EditorWindowHandle* mHandle = nullptr;
  // Set by the zone list when it opens a zone's settings; taken by the cue editor.
  bool mZoneSettingsWanted = false;
  LastPages mLastPages;
  bool mIsActive = true;
  // The controller's live channel is up; while it is down the window is shielded.
  bool mOnline = true;
  bool mIsLiveViewShowing = false;
  bool mDisplayedSDCardMessage = false;
  bool mClosing = false;
  // A close waits for the shown page's stores.
  bool mCloseAsked = false;
  // A section switch waits for the shown page's stores; the item chosen last meanwhile.
  bool mLeavingSection = false;
  SourceListItemPtr mLeaveTarget;
  // The leaves under way, in the order they were asked.
  QList<std::shared_ptr<Leave>> mLeaves;
  // The tickets, oldest first.
  QList<TicketPtr> mTickets;
  // The tickets' clock: moved on by every ticket asked or refused, and by every item queued.
  quint64 mClock = 0;
  // The clock at the last ticket or item asked: a leave whose round moved it had its pages store.
  quint64 mLastAsked = 0;
  // The record the page to be shown is to reveal (ShowKeptStore), until it is shown.
  QString mKeptToReveal;
  bool mLeaveCheckScheduled = false;
  // Stores handed out by BeginStore answer through this link, which the window cuts as it is
  // destroyed.
  const std::shared_ptr<ShowEditorWindow*> mStoreListener = std::make_shared<ShowEditorWindow*>(this);
  // The widget of the shown page that last had the keyboard focus.
  QPointer<QWidget> mPageFocus;
  bool mClosed = false;
  bool mQuitting = false;
  bool mAbandoned = false;
  bool mSaving = false;
  // A close asked while a save ran waits for the save's end (SaveEnded).
  bool mCloseAfterSave = false;
  // The project folder is being packed on a worker thread: requests wait in mHeldRequests.
  bool mPacking = false;
  // Why the last pack refused the folder, for the message that says it failed; empty otherwise.
  QString mPackRefusal;
  // The user cancelled the last pack.
  bool mPackCancelled = false;
  // WriteGoneFileAnew was told, and no pack has written the file since.
  bool mWriteGoneFileAnew = false;
  // What the pack under way shares with the window, while it runs on a worker.
  std::shared_ptr<VestroProjectArchiver::PackProgress> mPackProgress;
  // The window's file as the last pack found it beside the show's record.
  WorkingFolders::FileSince mPackFileSince = WorkingFolders::FileSince::Same;
  struct HeldRequest {
    VSWebDAVListener* listener = nullptr;
    // What the device answers: the listener, or the relay of a request that changes files.
    VSWebDAVListener* answered = nullptr;
    QString path;
    QVariant userData;
    std::function<bool(Vestro&, VSWebDAVListener*)> request;
  };
  QList<HeldRequest> mHeldRequests;
  // Counts the changes, so that a save tells whether the project changed while it was packed.
  quint64 mChangeSerial = 0;
  // The time of the last save, shown in the status line until the next change; empty before.
  QString mSavedAt;
  QList<quint8> mModuleMap = QList<quint8>(8, 0);
  QString mLastZoneName;
  qint64 mCuesTag = 0;
  qint64 mPresetsTag = 0;
  bool mStackListingOut = false;
  // Names found by the listings under way, committed to stackList and zoneList when each ends.
  QStringList mPendingStacks, mPendingZones;
  // Moves of stack and zone folders out (FolderMoveOut), in the order queued. One not answered in
  // time waits for a listing begun after its answer (a stack listing of a later generation).
  struct FolderMove {
    QString from;
    QString to;
    std::function<void(const QString& at)> where;
    bool awaitsListing = false;
    qint64 answeredAt = 0;
  };
  QList<FolderMove> mFolderMoves;
  // The moves of the one kind (zones or stacks) that waited for the listing of `generation` learn
  // where their folders are from its names; none when it failed.
  void SettleFolderMoves(bool zones, qint64 generation, const QStringList* names);
  // A move's end: `at` where the folder is now, empty when it did not move.
  void FolderMoveEnded(const FolderMove& move, const QString& at);
  bool mRebuildScheduled = false;
  // Zone reselections scheduled by choosing "Presets": the selection they were made for.
  quint64 mSelectionSerial = 0;

  SourceListItemPtr mCuesItem, mPresetsItem, mStatusItem, mHardwareItem, mDMXItem, mSelectedSourceListItem;
  QHash<QString, QPointer<VSEditorPanel>> mPanelCache;

  ObserverList<ConfigChangedObserver> mConfigChangedObservers;
  ObserverList<WarningsChangedObserver> mWarningsChangedObservers;
  ObserverList<SuperDelegate> mDelegates;

  std::unique_ptr<FunctionResourceManager> mFunctions, mHandlers;
  std::unique_ptr<PluginResourceManager> mPlugins;
  std::unique_ptr<FixtureResourceManager> mFixtures;
  FileOperationQueue* mQueue = nullptr;
  // Record loads under way: each relays the loaded record to its listener.
  class RecordLoad;
  QList<std::shared_ptr<RecordLoad>> mRecordLoads;

  QWidget* mContent = nullptr;
  // The editor, the splitter and the console, right of the sections.
  QWidget* mEditorArea = nullptr;
  EditorPanelView* mEditorPanel = nullptr;
  SourceList* mSourceList = nullptr;
  SmartSplitter* mSplitter = nullptr;
  ConsoleView* mConsole = nullptr;
  SuperSpriteButton* mConsoleToggleButton = nullptr;
  BackdropCanvas* mStatusIcon = nullptr;
  QLabel* mStatusLabel = nullptr;
  WindowShield* mOfflineWindowShield = nullptr;
  bool mConsoleShown = true;
};
