#pragma once
// The station editor: the show editor window's panel for the "Stations" item. A station menu, a
// page menu (paged stations only) and a navigation list of the shown station ("Station Settings",
// "Page Settings", "Layout" and its button, contact, output and port definitions) beside the
// property panel of the chosen row, or the page-layout editor for the "Layout" row.
//
// Rows are made first and read from the controller one record at a time (station menu, then page
// menu, then navigation list). Each row's `res` is the record the property panels edit in place;
// its `resCopy` the record as last read or stored, and the panel is touched while they differ.
// Every applied edit becomes one change of the stations (StationChange): file steps on the
// window's queue, ordered with every other change of the show, ending with "LOAD STATIONS", and
// one store the window counts; a change that fails stops there and the edit stays unapplied
// (touched, shown again when the user had gone on, else held by the window until it is applied
// or discarded), or, where it can no longer be shown, the row goes back to what the controller
// holds.
//
// While shown the panel listens for the controller's "TRGC" notice and reads the button and
// contact definitions again (not the one being edited with unapplied changes).
#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "LayoutEditorPanel.h"
#include "OutputPropertiesPanel.h"
#include "PagePropertiesPanel.h"
#include "PendingStore.h"
#include "PortPropertiesPanel.h"
#include "StationPropertiesPanel.h"
#include "StationStore.h"
#include "TriggerPropertiesPanel.h"
#include "controller/WebSocketObserver.h"
#include "lists/VSResourceListRowData.h"
#include "panels/VSEditorPanel.h"
#include "transport/VSWebDAVListener.h"

class PageResource;
class RecordRereads;
class QLabel;
class ListControlFillerBar;
class Resource;
class ScrollContainer;
class StationChange;
class StationResource;
class SuperPushButton;
class SuperSpriteButton;
class TriggerResource;
class VSPageMenu;
class VSResourceListBox;
class VSResourceMenu;
class VSStationMenu;

class StationsEditorPanel : public VSEditorPanel,
                            public LayoutEditorOwner,
                            public VSWebDAVListener,
                            public WebSocketObserver {
  Q_OBJECT
 public:
  // Registers the panel with the show editor window's registry. Called once at start-up.
  static void Register();
  // The live code the panel listens for while shown.
  static quint32 TriggersChangedCode();
  // How often a page or definition read is tried before its row is given up as unreadable.
  static constexpr int kReadAttempts = 3;

  explicit StationsEditorPanel(QWidget* parent = nullptr);
  ~StationsEditorPanel() override;

  // ---- Controls
  VSStationMenu* StationMenu() override { return mStationMenu; }
  VSPageMenu* PageMenu() override { return mPageMenu; }
  VSResourceListBox* NavigationList() const { return mNavigationList; }
  QLabel* PageLabel() const { return mPageLabel; }
  SuperSpriteButton* StationAddButton() const { return mStationAddButton; }
  SuperSpriteButton* StationDeleteButton() const { return mStationDeleteButton; }
  SuperSpriteButton* PageAddButton() const { return mPageAddButton; }
  SuperSpriteButton* PageDeleteButton() const { return mPageDeleteButton; }
  SuperSpriteButton* ResourceAddButton() const { return mResourceAddButton; }
  SuperSpriteButton* ResourceDeleteButton() const { return mResourceDeleteButton; }
  ListControlFillerBar* ResourceListCaption() const { return mResourceListCaption; }
  SuperPushButton* ApplyButton() const { return mApplyButton; }
  bool StorePendingEdits() override;
  bool HasPendingEdits() const override;
  // The row (its record's path) whose refused edits the window holds, shown with them.
  void ShowKept(const QString& record) override;
  SuperPushButton* RevertButton() const { return mRevertButton; }
  ScrollContainer* ScrollView() const { return mScrollView; }
  LayoutEditorPanel* LayoutEditor() const { return mLayoutEditor; }
  // A change of the stations made by the panel, its steps still to be added; StartChange hands it
  // to the window's queue.
  std::shared_ptr<StationChange> NewChange();
  void StartChange(const std::shared_ptr<StationChange>& change);
  // The panel's changes started and not ended yet, and all it ever started.
  int changesUnderWay() const { return mChangesUnderWay; }
  quint64 changesStarted() const { return mChangesStarted; }

  // ---- State and paths
  qint64 mCurrentStationID() const;
  std::shared_ptr<StationResource> mCurrentStation() const;
  qint64 mCurrentPageID() const;
  std::shared_ptr<PageResource> mCurrentPage() const;
  VSResourceListRowDataPtr mCurrentRowData() const;
  bool mIsVariableButtonStation() const;
  QString mStationPath() const;
  QString mPagePath() const;
  // The folder a definition of the current station lives in.
  QString GetResourcePath(const Resource& record) const;
  // The navigation row a definition's row goes in at; -1 when its section is absent.
  qint64 FindInsertRowForResource(const Resource& record) const;

  bool layoutEditorInitialized = false;
  bool mCheckingRows = false;
  bool mFirstPagesRefresh = false;
  bool mFirstRefresh = true;
  bool mReselectRowAfterLayoutSave = false;
  qint64 mButtonsSection = 0;
  qint64 mContactsSection = 0;
  qint64 mOutputsSection = 0;
  qint64 mPortsSection = 0;
  qint64 mNewResource = -1;
  // The station being created went out to be stored (its store on its way, or refused and its
  // edits kept): it is work the controller or the window holds, left as a stored station is. Until
  // then it is the page's alone, and always the station shown (left, it is dropped).
  bool mNewResourceSent = false;
  // The creations of the station being created: the last one started, and the folder that those
  // before it made. A station made again moves that folder only, never one another client made
  // since at a number no creation of it reached.
  struct NewCreations {
    std::shared_ptr<const StationChange> last;
    StationStore::EarlierCreation earlier;
  };
  NewCreations mNewCreations;
  qint64 mRevertStationID = 0;
  VSResourceListRowDataPtr mLastRowData;

  // The embedded property panels; at most one is set.
  QPointer<StationPropertiesPanel> stationPanel;
  QPointer<PagePropertiesPanel> pagePanel;
  QPointer<TriggerPropertiesPanel> triggerPanel;
  QPointer<OutputPropertiesPanel> outputPanel;
  QPointer<PortPropertiesPanel> portPanel;

  // ---- Showing a station and a page
  void ShowStation(qint64 number);
  void ShowPage(qint64 page);
  void ChangeNavigationToPage(qint64 page);
  void BuildNavigationList(const std::shared_ptr<StationResource>& station, bool clearFirst);
  void DisplayPagesUI(bool paged);
  void UpdatePageDeleteEnable();
  void EnableResourceButtons();
  // The argument of "editLayout" for the current station and the page given (0: no page).
  QVariantList EditLayoutArguments(qint64 station, qint64 page) const;

  // ---- Hosting
  // The value is the text "Layout" or a station, page, trigger, output or port record.
  void CopyToFields(const QVariant& value, bool refreshOnly) override;
  void CopyRecordToFields(const std::shared_ptr<Resource>& record, bool refreshOnly);
  void ShowLayoutEditor();
  void ClearFields() override;

  // ---- Rows
  bool CheckForDirtyRows();
  void SelectButtonWithID(qint64 number);
  // "7/3": definition 7 of station 3; "7": the row numbered 7 without category.
  void SelectResourceID(const QString& text);
  void DirtyAllTriggers();
  void RequestLoadLayoutFile() override;

  // ---- Pasting into the navigation list
  // A definition pasted into the list goes into its row of the shown station (a button of a
  // touchscreen page may bring a new number), is stored there and chosen; anything else, or a
  // number the station has no row for, only beeps. Always true: the list's own paste, which
  // would store the record outside the station, never runs.
  bool NavigationList_PasteResource(std::shared_ptr<Resource>& record);
  // Puts a definition into the row of its number and kind (a new row at its place when none), in
  // the folder the current station keeps it in; the row's stored copy stays what the controller
  // holds (none for a new row). The row's text is left to the caller.
  void AddResourceItem(const std::shared_ptr<Resource>& record, const QString& category);

  // ---- Storing
  // It may tell or ask the user: its callers go on only while the page is still there
  // (ModalAnswer). True when the edits went (a change started, or one on its way stores them);
  // false when it stopped without storing them (told, or a question declined). `leaving`: a leave
  // of the record applies, and declining its question keeps the edits as typed.
  bool DoApply(const VSResourceListRowDataPtr& rowData, bool newStationAfterApply, bool leaving = false);
  void DoRevert();
  void DoNewStation();
  void DeleteSelectedStation();
  // Asks before definitions would be lost; true when the change may go ahead, nothing when the
  // page went while the question was up.
  std::optional<bool> VerifyResourceChange(const StationResource& before, const StationResource& after);

  // ---- Pages and variable buttons
  void DoNewPage();
  void DeleteSelectedPage();
  void AddPagesHandler();
  void DoResourceAdd();
  void DoResourceDelete();
  void EnumerateButtonResources();
  // The highest number of the shown page's button rows (listed, pasted or new, stored or not): a
  // listing under way keeps the rows it has not brought yet.
  qint64 HighestButtonID() const;
  // A listing of the page's buttons on its way lists them as they were before the change just
  // asked for: its replies are dropped, and the buttons listed again behind the change.
  void ListButtonsBehindChange();

  // Rows are being read, a page's buttons listed or a change of the panel's runs.
  bool busy() const;
  // The edits shown are on their way: a change under way (or the layout page's save) stores them
  // as they stand.
  bool EditsHandedOver() const;

  // ---- Listeners
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;
  void WebSocketMessage(quint32 id, const QByteArray& data) override;

 protected:
  void PanelDidBecomeActive() override;
  void PanelDidResume() override;
  void PanelWillBecomeInactive() override;
  bool PanelWillBeSuspended() override;
  void TouchedChanged(bool touched) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Form.
  void CreateControls();
  // What the properties area says while nothing is chosen: with no station, how to add one.
  void SayWhatToChoose();
  void ConfigureNavigationList();
  // The editor area (scroll area or layout editor) and the Revert and Apply buttons under its
  // right edge, for the panel's width.
  void LayOutControls();
  // An add (or remove) button beside a menu or under the list.
  SuperSpriteButton* MakeButton(bool add, const QString& tip, void (StationsEditorPanel::*action)());
  void Subscribe(bool on);
  QString RowText(const std::shared_ptr<Resource>& record) const;
  QString MenuRowText(const QWidget* menu, const std::shared_ptr<Resource>& record) const;
  void NavigationList_UserChanged();
  // Before another row is shown: a number refused for the definition shown is told, and that
  // definition stays selected with the text as typed. True when the row must not change (also
  // when the page went while the message was up).
  bool KeepsRefusedNumber();
  // The definition shown holds a number typed that no definition can take.
  bool ShowsRefusedNumber() const;
  // The navigation row of the record shown is chosen again, quietly: the user's choice of another
  // did not happen.
  void SelectShownRowAgain();
  void SendEditLayout(qint64 station, qint64 page);

  // Hosting.
  enum class Keep { None, Station, Page, Trigger, Output, Port, Layout };
  void ClosePanelsExcept(Keep keep);
  // A property panel made for the area, placed at the top of it.
  void EmbedInArea(QWidget* panel);
  QString InheritedZone() const;
  // The output or port panel: made, connected and embedded on first use, then reused.
  template <typename Panel, typename Record>
  void ShowInPlainPanel(QPointer<Panel>& field, Keep kind, const std::shared_ptr<Record>& record, bool refreshOnly);
  template <typename Panel, typename Record>
  void DataChangedHandler(Panel* sender, const std::shared_ptr<Record>& record, bool refresh);
  VSResourceListRowDataPtr DisplayedRow(Keep kind) const;
  void RefreshDisplayedRow(Keep kind, const std::shared_ptr<Resource>& record);
  void LayoutSavedHandler();
  void LayoutNotSavedHandler();
  void UndirtyStation();

  // Rows.
  qint64 ButtonsHeadingRow() const;
  // Chooses a row as the user would, storing the row shown so far first when it was edited;
  // `readAgain` has the chosen definition read from the controller again.
  void ChooseRow(qint64 row, bool readAgain);
  // Before the row is shown: a refused number is told, the edits shown are stored (the layout's
  // save shows the row once it is answered). False when the row is not to be shown now (also
  // when the page went while a question was up).
  bool LeaveShownRow(qint64 row);
  // Shows the row's record in its property panel, untouched.
  void ShowRow(qint64 row, bool readAgain);
  // Whether the user agrees to a pasted definition taking the place of the row's record; nothing
  // when the page went while the question was up.
  std::optional<bool> PasteReplaces(qint64 row) const;
  // The button definition row of the number among the rows of the station whose number is the
  // category; -1 when none. Outputs and ports are never taken for buttons.
  qint64 ButtonRowWithID(qint64 number, const QString& category) const;
  // Reads the record of a row again into a copy, which replaces the row's record when it comes
  // unless the row is being edited.
  void ReadAgain(const std::shared_ptr<Resource>& record);
  // Reads the row's record again after a store of it was not answered in time (FILE_ReceiveObjectData
  // takes what its file holds as its stored copy, under the edits kept).
  void ReadStoredAgain(const VSResourceListRowDataPtr& row);
  void FirstPageSettled();
  // A read of the station's or page's `rowRecord` failed, or brought a file not understood, while
  // a later read of it is on its way, which tells what the file holds by then: a row read before
  // counts as read, and true tells the pass to go on; a row never read waits for that read, and so
  // does the pass.
  bool LaterReadTells(VSResourceMenu* menu, const std::shared_ptr<Resource>& rowRecord);
  // The settings of the station or page numbered `number` in `menu` could not be read (refused,
  // missing, not answered in time, or a file this program does not understand): the user is told
  // `message`, and the row holds as stored what a record not read shows, marked unread. `failure`:
  // the error of the read (0: read, and not understood).
  void SettingsUnread(VSResourceMenu* menu, qint64 number, const QString& message, qint64 failure);
  // The read of `record` failed with the error `code`: true when it is tried again; false once the
  // row is given up.
  bool ReadFailed(const std::shared_ptr<Resource>& record, qint64 code);
  // Why the record is not copied, as the user is told: its file was not read; empty when it was.
  QString NotReadToCopy(const std::shared_ptr<Resource>& record) const;

  // Storing.
  void ApplyStation(const VSResourceListRowDataPtr& rowData, bool newStationAfterApply, bool leaving);
  void ApplyDefinition(const VSResourceListRowDataPtr& rowData, bool newStationAfterApply, bool leaving);
  // Whether the settings of the station, page or definition, which could not be read, are replaced
  // by what the row shows: true when they were read (or there is no file), or once the user agrees
  // (or nobody needs asking: the window ended offline); nullopt when the page went while it was
  // asked.
  std::optional<bool> ReplacesUnread(const VSResourceListRowDataPtr& rowData, bool leaving);
  // The row's record has a file this page did not read (its read refused or failed, or the file
  // holding settings this program does not understand): stored, it replaces what that file holds,
  // unseen. A file the controller does not hold (not found) is none: a store makes it.
  bool ReplacesUnseen(const VSResourceListRowData& row) const;
  // The row's settings, which could not be read, are stored over unasked as the offline window
  // ends: once the store has landed in the working folder, the folder notes what taking it back
  // gives up (EditorWindow::NoteGivenUp). Nothing for any other store.
  void NoteGivenUpOnceStored(StationChange& queue, const VSResourceListRowDataPtr& rowData, bool leaving);
  // The store of the station being created while an earlier store of it is out: made afresh when
  // none of those went through, else a change from the last that did (StationChange::AddChoice);
  // nothing when the station was dropped from the page meanwhile (refused and reverted). Renumbered
  // from `renumberedFrom` (above -1) meanwhile: made afresh under its new number, or moved there.
  void QueueStoreBehindCreation(StationChange& queue, const VSResourceListRowDataPtr& rowData,
                                bool newStationAfterApply, qint64 renumberedFrom);
  // What follows a station's store once it went through: the row settled, the new station's first
  // page shown (`revealFirstPage`), the stations listed again (`listAgain`: a creation made again,
  // perhaps under another number, after one that went out and may have left its folders), the
  // list built again, and the controller told to reload.
  void AddStationStoredSteps(StationChange& change, const VSResourceListRowDataPtr& rowData, bool revealFirstPage,
                             bool listAgain = false);
  // Lists the stations again, once no change of the page is under way; a New waits for it.
  void ListStationsAgain();
  // Makes a new station once the steps of the change before it went through.
  void AddNewStationStep(StationChange& change);
  // `change` creates the station being created, the creation before it (if any) having gone out
  // under the number `earlier`: answers the number whose folder holds what the creations before it
  // made, for it to take as its own or move (-1: none), and whether that folder's making went
  // unanswered (then a listing decides whether it is still theirs).
  StationStore::EarlierCreation NewCreationOut(const std::shared_ptr<const StationChange>& change, qint64 earlier);
  // New Station once the row's last store on its way went through; false when none is out.
  bool NewStationBehindStore(const VSResourceListRowDataPtr& row);
  void RefuseStationChange(const VSResourceListRowDataPtr& rowData, qint64 renumberedFrom);
  // When the controller does not move the station's folder, the station goes back to its old
  // number in the editor too.
  void KeepNumberIfNotMoved(StationChange& change, const std::shared_ptr<StationResource>& station, qint64 from);
  // Gives a page (its record, its settings row and its menu row) the number `to` and the folder of
  // that number in `station` ("stations/5/").
  void RenumberPage(const VSResourceListRowDataPtr& rowData, const std::shared_ptr<PageResource>& page,
                    const QString& station, qint64 to);
  void DoApplyCallback(const VSResourceListRowDataPtr& rowData);
  // A renumbered button's store and its old file's deletion went through: it takes the number in
  // the list (the row of a button it wrote over, if any, which is returned; else its own).
  VSResourceListRowDataPtr TakeButtonNumber(const VSResourceListRowDataPtr& rowData, qint64 to,
                                            const QString& category);
  void BuildNavigationListCallback();
  void RefreshPagesCallback();
  void DeleteStationCallback(qint64 number);
  // The change stores the row's record as it stands now.
  void HandOver(const VSResourceListRowDataPtr& row, StationChange& change);
  // The row's record is on its way as it stands: a change under way stores it.
  bool HandedOver(const VSResourceListRowDataPtr& row) const;
  // A change under way stores the row's record, as it stood or as it stands.
  bool StoreOnItsWay(const VSResourceListRowDataPtr& row) const;
  // The change failed: the rows it was to store keep their edits where the user can apply them
  // again; when every one of them does, the record the window holds them by.
  std::optional<PendingStore::Record> KeepFailedEdits(const StationChange* change);
  bool KeepFailedEdit(const VSResourceListRowDataPtr& row);
  // Shows the row again with its kept edits, as the user chooses it; false when it was not shown.
  bool ShowKeptRow(const VSResourceListRowDataPtr& row);
  // The row's record differs from what the controller holds (a new station is all edit).
  bool RowDiffers(const VSResourceListRowData& row) const;
  // The row is still one of the navigation list's or the menus'.
  // The row holds edits not on their way (typed: `edited`, or kept after a store failed) over a
  // record read or stored before: a reread of it becomes its stored copy, under those edits.
  bool UnderEdits(const VSResourceListRowData& row, bool edited) const;
  // The row holds just the edits a refused store left kept, held by the window (asked: its kept
  // tickets are the one home of that): told once, they are not sent again by a move to another
  // row, station or page (Apply and the window's leave do).
  bool HeldAsRefused(const VSResourceListRowDataPtr& row) const;
  // The row, as it is shown again, holds edits of the user's (typed and left to a store, or kept
  // after a refusal): the page counts as touched until they are stored or reverted.
  bool ShownHoldsEdits(const VSResourceListRowDataPtr& row) const;
  // A read of the definition row's record is on its way (a visit's, the pass's, a listing's).
  bool ReadOnItsWay(const VSResourceListRowData& row) const;
  // The one road of a move to another row, station or page, and of New Page and New Station: the
  // shown row's edits are stored first (but those HeldAsRefused); false when the move is not to
  // happen (the apply stopped without storing them, or the page went). `newStationBehind`: a new
  // station is made once that store went through.
  bool LeaveStores(bool newStationBehind = false);
  // Whether a leave stores the shown row's edits first (LeaveStores).
  bool LeaveStoresFirst() const;
  bool RowListed(const VSResourceListRowDataPtr& row) const;
  // The row's record goes back to its stored copy (as the stores on their way leave it), in its
  // folder, and the lists show it so. A button row with no stored copy is listed again (it stays
  // if the controller holds its file): true then.
  bool RevertRow(const VSResourceListRowDataPtr& row);
  // The station menu's row of the station being created; none when none is.
  VSResourceListRowDataPtr NewStationRow() const;
  // The station being created is no longer: stored, dropped or deleted.
  void NewStationEnded();
  // Removes the row of the station being created.
  void DropNewStation();
  // Cancel of the station being created while shown: its row goes and the station shown before
  // New is shown again (the first one listed, or none, when it is gone).
  void CancelNewStation();
  // A store the user reverted while it was on its way was refused: the row goes back to what the
  // controller holds, a new station never stored goes.
  void BackToStored(const VSResourceListRowDataPtr& row);
  // New Station and New Page once the menu's rows are a whole listing: the number past the
  // highest is then free.
  void MakeNewStation();
  void MakeNewPage();
  void NewStationRevealPageCallback(qint64 page);

  VSStationMenu* mStationMenu = nullptr;
  VSPageMenu* mPageMenu = nullptr;
  VSResourceListBox* mNavigationList = nullptr;
  QLabel* mPageLabel = nullptr;
  QLabel* mTitleLabel = nullptr;
  SuperSpriteButton* mStationAddButton = nullptr;
  SuperSpriteButton* mStationDeleteButton = nullptr;
  SuperSpriteButton* mPageAddButton = nullptr;
  SuperSpriteButton* mPageDeleteButton = nullptr;
  SuperSpriteButton* mResourceAddButton = nullptr;
  SuperSpriteButton* mResourceDeleteButton = nullptr;
  ListControlFillerBar* mResourceListCaption = nullptr;
  SuperPushButton* mApplyButton = nullptr;
  SuperPushButton* mRevertButton = nullptr;
  ScrollContainer* mScrollView = nullptr;
  LayoutEditorPanel* mLayoutEditor = nullptr;
  int mChangesUnderWay = 0;
  // The stations are to be listed again once no change is under way (ListStationsAgain).
  bool mListStationsAgain = false;
  quint64 mChangesStarted = 0;
  bool mSubscribed = false;
  // A listing of a page's button files is out.
  bool mListingButtons = false;
  // The number of the last listing of the page's buttons asked for.
  quint64 mButtonListing = 0;
  // New Station or New Page waits for its menu's listing.
  bool mNewWaitsForListing = false;
  bool mLayoutPageLaunched = false;
  QString mLayoutAddress;
  // The editor itself is rebuilding the rows or choosing one: a selection change reported
  // meanwhile is not the user's, even when the list still holds a press that changed nothing.
  bool mSelectingRows = false;
  // A read of the row-by-row pass is out: the pass goes on from its reply, never beside it.
  bool mPassReadOut = false;
  // Failed reads of page and definition records, by record.
  QHash<const Resource*, int> mFailedReads;
  // The rows whose file was not read, and why: the error of the read given up, or 0 for a file
  // read and not understood. Held by the row, which a Revert gives a record anew; a read taken or
  // a store landed ends it (a read under edits typed on the fields not read takes those edits
  // over what it found).
  struct RowUnread {
    std::weak_ptr<VSResourceListRowData> row;
    qint64 failure = 0;
  };
  QHash<const VSResourceListRowData*, RowUnread> mRowsUnread;
  // Notes why the row's file was not read; nothing: it was read.
  void NoteRowUnread(const VSResourceListRowDataPtr& row, std::optional<qint64> failure);
  // The row's note of its file not read; none when it was read.
  const RowUnread* RowUnreadNote(const VSResourceListRowData* row) const;
  // The row's stored copy holds nothing its file holds: none read yet, or the file it came from
  // was not understood. What is typed on such a row goes onto the file as read (CarryTyped).
  bool HoldsNothingRead(const VSResourceListRowData& row) const;
  // The row holds nothing read and was typed on (`edited`: shown and touched, or handed over) or
  // kept off the screen after a refusal, and no store of it is out: its read comes under what was
  // typed (TakeTypedOver).
  bool TypedOnUnread(const VSResourceListRowDataPtr& row, bool edited) const;
  // Why the file of `row`, noted `unread`, was not read, as a clause: "its file could not be
  // read: …", or "its file is still being read" when it was not there and a read of it is out.
  QString UnreadWhy(const VSResourceListRowData& row, const RowUnread& unread) const;
  // The row whose file not read the user has just agreed to replace (a paste over it): its store
  // asks nothing more.
  const VSResourceListRowData* mReplaceAgreed = nullptr;
  // What the fields of a page or definition showed before the user first typed on it (its stored
  // copy; blank, for a record never read): the fields that differ from it when its read comes are
  // the typed ones, laid over the record as read. A field typed then put back is not typed.
  struct TypedUnread {
    std::weak_ptr<Resource> record;
    std::shared_ptr<Resource> shown;
  };
  QHash<const Resource*, TypedUnread> mTypedUnread;
  // What the row's record showed before it was typed on; none noted: null.
  const TypedUnread* TypedUnreadOf(const std::shared_ptr<Resource>& record) const;
  // Why each station or page row not read could not be read, as last told.
  struct UnreadTold {
    std::weak_ptr<VSResourceListRowData> row;
    QString message;
  };
  QHash<const VSResourceListRowData*, UnreadTold> mUnreadTold;
  // Notes the message told of the row; true when it was told so already.
  bool UnreadToldAlready(const VSResourceListRowDataPtr& row, const QString& message);
  // Notes what the row's record showed before an edit that starts its typing.
  void NoteTypedUnread(const VSResourceListRowData& row, const std::shared_ptr<Resource>& record);
  // What the user typed into a record not read yet goes onto the same record as read: the fields
  // that differ from `shown`, what they showed before the typing; with nothing noted, every field.
  static void CarryTyped(Resource& typed, Resource& read, const Resource* shown);
  // A record typed on while its file was not read, and `read` as its file holds it now, come by
  // one of `rereads`: what was typed goes onto what was read, which the row takes as read (what
  // Revert goes back to is the file); the edits stay, to be applied. False, the row untouched,
  // when the read is no longer wanted or the row holds another record.
  bool TakeTypedOver(RecordRereads& rereads, const VSResourceListRowDataPtr& rd,
                     const std::shared_ptr<Resource>& rowRecord, const std::shared_ptr<Resource>& read);
  // What a record not read holds: its number and nothing else, as its fields showed it.
  static std::shared_ptr<Resource> UnreadCopyOf(const Resource& record);
  // The rows the changes under way store, each with its record as handed over and its change; a
  // row leaves once its store has been answered.
  struct HandedOverRow {
    VSResourceListRowDataPtr row;
    std::shared_ptr<Resource> sent;
    const StationChange* change = nullptr;
    // The record as Revert left it while this store was on its way: refused, the store leaves
    // what the controller holds, unless the user typed on since.
    std::shared_ptr<Resource> reverted;
  };
  QList<HandedOverRow> mHandedOver;
};
