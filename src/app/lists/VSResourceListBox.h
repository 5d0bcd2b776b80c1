#pragma once
// The list of the numbered records of one device folder of the show ("cues/Main/", "macros/",
// ...) that sits in nearly every editor panel. It keeps itself in step with the folder by the
// listing cycle and loads the records behind its rows one at a time for the panel that owns it;
// it copies, cuts and pastes records through the clipboard and asks before a number is
// overwritten. It never reads a record file itself: what depends on the kind of record is asked
// of the owner through the hooks below.
//
// The listing cycle (RefreshListing): every row is marked unvisited; the editor window lists the
// folder; each file the owner accepts (ValidateFilePath) confirms its row or adds one, numbered
// by its file name ("1.50.cue" is 150) and marked dirty when new or changed; at the end of the
// listing the unvisited rows go (unless IsResourceUnsaved keeps them), the remembered row is
// selected, DirectoryUpdated and Loading(false) follow. A missing folder is created and listed.
// A listing that fails (or is refused at the bound of a project's entries) leaves the rows as they
// were and says so on the list (ListingState): they are an earlier listing's. One cycle runs at a
// time: refreshes asked for while one runs are merged into one more cycle after it. A long
// listing is applied a slice at a time (PacedCalls), so rows appear while the window stays
// responsive; the new rows of a turn go to their places together, as one change of the rows.
//
// Loading: the owner answers DirectoryUpdated by calling RequestNextDirtyRow(itself); on each
// record that reaches its FILE_ReceiveObjectData it finds the row (RowWithResource), stores the
// record (its resCopy a clone), clears dirty and loading, refreshes the row and asks for the next.
// On a load error it clears the row's dirty flag and asks for the next. A row read before is read
// again into a copy, handed with the row's record as user data: the owner hands it to
// rereads().Take, and a failure to rereads().Failed, before it asks for the next. After DirectoryUpdated
// the list says Loading(false) only when the owner started no load. A load or a listing the editor
// window refuses is asked for again a little later (LoadRetry).
//
// Rows are kept in ascending order of the sort column's texts (the owner's GetCellTextEvent): a
// new row is put in its place, and SortWithNoUpdates moves only the rows out of place (sorting
// the whole list only when many are, or when the sort column changed). Rows are found through an
// index (by number and category, by record), never by walking the list.
//
// The owner hooks (unset ones answer as noted) and signals:
#include <QDateTime>
#include <QEvent>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "PendingStore.h"
#include "lists/RecordDeletions.h"
#include "lists/RecordRereads.h"
#include "lists/ResourceRowIndex.h"
#include "lists/VSFileListbox.h"
#include "lists/VSResourceListRowData.h"
#include "panels/VSController.h"
#include "transport/VSWebDAVListener.h"

class EditorWindow;
class GuardedWebDAVListener;
class ListingState;
class LoadRetry;
class PacedCalls;
class Resource;

class VSResourceListBox : public VSFileListbox, public VSController, public VSWebDAVListener {
  Q_OBJECT

 public:
  explicit VSResourceListBox(QWidget* parent = nullptr);
  ~VSResourceListBox() override;

  // ---- Configuration, from the owning panel's layout
  // Class name of the list's records (the clipboard's Paste looks for it): "CueResource", ...
  QString className;
  // The sort column, and the only column filled while a row's record is still loading.
  qint64 columnToSort = 0;
  // Singular display name of one record in the list's messages: "Macro", "Cue", ...
  QString resourceName;
  // What a paste's messages call the record pasted, where the list makes it a record of its own
  // kind ("Shared Control": a station's button pasted as one); empty: resourceName.
  QString pasteName;
  // Sub-folders of `path` become expandable category rows holding their own record rows.
  bool showHierarchical = false;
  // The row selected at the end of the running cycle (its number, -1: none; with its category in
  // a hierarchical list); reset to -1 and empty there.
  qint64 selectIDAfterRefresh = -1;
  QString selectCategoryAfterRefresh;
  // True only while the list itself expands a category row (the expansion lists nothing).
  bool mDoNoRefreshOnExpand = false;

  // ---- Owner hooks
  // A paste the device refused or did not answer in time (`result`), with the record its row
  // holds: true when the owner keeps what the user typed on that record and has named it in the
  // refusal's ticket, so the window holds it; false when the row has gone (the owner takes it
  // away) or goes with the listing that follows. Unset: false.
  std::function<bool(const std::shared_ptr<Resource>& res, PendingStore& ticket, qint64 result)> KeepRefusedPaste;
  // The record is cut: the owner notes it as it is then; true when it holds edits of its own then,
  // which stay the user's should the deletion go unanswered. Unset: false.
  std::function<bool(const std::shared_ptr<Resource>& res)> CutAsked;
  // A cut of `res` whose deletion of the file at `path` ended not done (`result`: refused, not
  // answered in time): true when the owner keeps what the user typed on the record listed there
  // and has named it in the ticket, so the window holds it (`heldEdits`: CutAsked's answer as it
  // was cut). Unset: false.
  std::function<bool(const QString& path, const std::shared_ptr<Resource>& res, bool heldEdits, qint64 result,
                     PendingStore& ticket)>
      CutNotDone;
  // Before the Edit menu shows: true when the owner has set Cut, Copy and Paste itself.
  std::function<bool()> EnableMenuItems;
  // The text of one cell of the row holding the record; nullopt leaves the cell as it is. Unset:
  // empty cells. An exception it raises also leaves that cell as it is. (The operation of that
  // name is GetCellText below.)
  std::function<std::optional<QString>(const std::shared_ptr<Resource>& res, qint64 column)> GetCellTextEvent;
  // True when the record has no file, nor one on its way (the owner's new record, no copy onto it
  // out): a cut of it deletes no file. Unset: false.
  std::function<bool(const std::shared_ptr<Resource>& res)> HasNothingToDelete;
  // True when a store of the record on its way writes over another record's file listed under its
  // path, which stays there should the store be refused. Unset: false.
  std::function<bool(const std::shared_ptr<Resource>& res)> WritesOverListedFile;
  // For a record whose paste or stores under its path are still on their way and that had no file
  // there before them (pasted, new, or renumbered to it), or whose deletion there is on its way
  // with nothing of it since: whether none of them was stored (the deletion emptied the path),
  // asked when a deletion of that path comes to run (nothing of the record's is there then). None
  // when the file at its path is the record's already. Unset: only a paste still out is asked.
  std::function<std::function<bool()>(const std::shared_ptr<Resource>& res)> NothingStoredAt;
  // What the user is told when the record's file was not read (its read refused or not answered,
  // or what it holds not understood): a copy, or a cut, of it is refused, as it would hold nothing
  // of that file. Empty for a record read, or one of the owner's never stored. Unset: empty.
  std::function<QString(const std::shared_ptr<Resource>& res)> NotReadToCopy;
  // NotReadToCopy's words for a record whose file could not be read, `named` naming it
  // ("Macro 3"): every page that refuses such a copy says it so.
  static QString NotCopiedUnread(const QString& named);
  // True protects the record: its row survives the sweep and is not loaded. Unset: false.
  std::function<bool(const std::shared_ptr<Resource>& res)> IsResourceUnsaved;
  // True holds the row's load back for now, false lets it go (into a copy, the owner keeping its
  // edits over what it reads), whether the record is unsaved or not. Unset: IsResourceUnsaved
  // decides.
  std::function<bool(const std::shared_ptr<Resource>& res)> LoadWaits;
  // The number a record pasted as new takes (a record road's free number). Unset, for a list with
  // no road: the one after the highest listed.
  std::function<qint64()> FreeNumber;
  // The record of a new category row. Unset: none.
  std::function<std::shared_ptr<Resource>(const QString& category)> MakeNewCategoryResource;
  // The placeholder record of a new row. Unset: none (the row is never loaded).
  std::function<std::shared_ptr<Resource>(qint64 number, qint64 type)> MakeNewResource;
  // Each pasted record before the list pastes it; the owner may put another record in its place.
  // True: the owner has dealt with it. Unset: false. (The operation is PasteResource below.)
  std::function<bool(std::shared_ptr<Resource>& res)> PasteResourceEvent;
  // The type number of an accepted file (relative path). Unset: 0.
  std::function<qint64(const QString& path)> ResTypeFromPath;
  // The kind (resType) of the records of a flat list's rows: the overwrite checks, the paste and
  // the owner's lookups find rows by it.
  qint64 recordType = 0;
  // True accepts a listed file (path relative to `path`). Unset: no file is accepted.
  std::function<bool(const QString& path)> ValidateFilePath;

  // ---- VSController
  Vestro* vestro() const override { return VSFileListbox::vestro(); }
  // A load refused while others were on their way is asked again as a connection comes free.
  void setVestro(Vestro* vestro) override;
  EditorWindow* editorWindow() const override { return mEditorWindow; }
  void setEditorWindow(EditorWindow* window) override { mEditorWindow = window; }

  // ---- Listing cycle
  // Lists `path` again; selectID: the number to select at the end (-1 keeps the remembered one).
  void RefreshListing(qint64 selectID);
  // Lists one category folder ("cues/5/") again, then selects selectID in selectCategory.
  void RefreshCategoryListing(const QString& categoryPath, qint64 selectID, const QString& selectCategory);
  // True from the start of a cycle until its end.
  bool listingInProgress() const { return mCycle.has_value(); }
  // Why the last listing failed or was given up, in words (which the list shows: in place of its
  // empty text, or above its rows); empty once a listing of the whole list has ended whole. While
  // it is set the rows may miss records the folder holds, so no number may be offered as a free
  // one, and a paste or copy onto a number the rows do not hold asks first.
  QString listingProblem() const;
  // Says that no number is known to be free for a new record, and why, while the rows are no
  // whole listing (listingProblem); true when it did. Every road that offers a free number (New,
  // a copy's number, Paste as New) asks this first. alsoWhy: the caller's own reason, if any, that
  // no number is known to be free yet (said when the listing itself was whole).
  bool RefuseNewNumber(const QString& alsoWhy = QString());
  // The owner asked the window to move or delete the listed folder (true): a listing that finds it
  // missing from then on leaves it so, rather than making it again empty under its old name. False
  // once the change was refused. Kept after the change: a listing asked before may answer late.
  void FolderLeaving(bool leaving) { mLeavingFolder = leaving ? path : QString(); }
  void UnvisitAllRows();
  void AddCategory(const QString& category, std::shared_ptr<Resource> res);
  // Adds the row of a number, or marks its row visited (and dirty when its file changed: the
  // listing found it dated `modified`, `size` bytes long; -1: not known).
  void AddResourceWithID(qint64 id, std::shared_ptr<Resource> res, const QString& category, qint64 type,
                         const QDateTime& modified, qint64 size = -1);
  void DeleteUnvisitedRows(const QString& category);
  // Asks the editor window to load the records of the next dirty rows for the listener, until
  // `parallelLoads` are on their way; true when a load was requested or is under way. Rows are
  // taken in row order from where the previous call left off; a few rows marked dirty since (by
  // the owner, through rowData) come first, in row order. While as many rows as that still wait
  // for their records (they are dirty) no further load starts: the call answers true and the chain
  // under way goes on. A long list is looked through a step at a time: a step that finds nothing
  // answers false (none is on its way) and the next step follows in the next turn, asking for the
  // loads it finds for the same listener.
  bool RequestNextDirtyRow(VSWebDAVListener* listener);
  // Whether such a look through the rows is under way.
  bool lookingForRowsToLoad() const { return mSweepLeft > 0; }
  // The rereads on their way of the rows' records: those of the dirty rows read before, and those
  // the owner asks for. The owner hands each reply to Take and each failure to Failed.
  RecordRereads& rereads() { return mRereads; }
  // A change of the show wrote the file of the row with that number (a store of another record, a
  // copy): a read of the row's record on its way may bring the file from before it, and a
  // listing tells dates to the second, so the row forgets its read and its date and the next
  // listing reads it again. The row of `writer`, holding what was written, keeps them. A listing
  // under way, which may have read the folder before the file was written, keeps the row.
  void RecordRewritten(qint64 id, const Resource* writer);
  // How many records may be on their way at once (the file channel's pool serves them side by
  // side); 1 reads one after the other.
  qsizetype parallelLoads = 1;

  // ---- VSWebDAVListener: the replies to the list's own requests
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;

  // ---- Rows
  // The owner's text for the cell; empty without one.
  QString GetCellText(const std::shared_ptr<Resource>& res, qint64 column);
  // Refills the row's cells (with sortColumnOnly, every other cell empty).
  void RefreshRow(qint64 row, bool sortColumnOnly);
  void RefreshRowWithResource(const std::shared_ptr<Resource>& res, bool sortColumnOnly);
  void RemoveNilRows();
  qint64 HighestID(const QString& category) const;
  qint64 RowCountFolders() const;
  // The row's data, attached empty on first use; none outside the list.
  VSResourceListRowDataPtr rowData(qint64 row);
  void setRowData(qint64 row, const VSResourceListRowDataPtr& data);

  // ---- Lookups (the first row from the top that matches; -1 when none)
  qint64 RowWithCategory(const QString& name) const;
  qint64 RowWithID(qint64 id, const QString& category, qint64 type) const;
  qint64 RowWithName(const QString& text) const;
  qint64 RowWithResource(const std::shared_ptr<Resource>& res) const;
  qint64 RowWithResourceItem(const std::shared_ptr<Resource>& res, const QString& category) const;
  // Whether a row lists a record other than `except` whose file is `path` (letter case ignored).
  bool ListsFileOfAnother(const QString& path, const Resource* except) const;
  void SelectCategoryWithID(qint64 id);
  void SelectRowWithID(qint64 id);
  void SelectRowWithIDAndCategory(qint64 id, const QString& category);

  // ---- Clipboard, keys and confirmations (VSResourceListClipboard.cpp)
  // Copies the selected row's record to the clipboard; cut also deletes its file (RecordCut once
  // it is gone). Always true.
  bool CopyResource(bool cut);
  // Pastes one record: asks when its number is taken, stores it and selects its row.
  void PasteResource(std::shared_ptr<Resource> res);
  // Where a pasted record lands, asked of the user where its number is taken or not known to be
  // free (the rows are no whole listing): the row of the listed record it replaces, -1 for none;
  // Paste as New gives the record the number after the highest. None when the user cancelled.
  // `name` names the record in the questions ("Macro 3"), `kind` a new one ("macro").
  std::optional<qint64> PasteTarget(Resource& res, const QString& name, const QString& kind);
  // Whether the record is a paste whose store is still on its way: its row is the record's own
  // until then, and no read of its file brings what was pasted.
  bool PasteOut(const std::shared_ptr<Resource>& res) const { return bool(PasteRefused(res)); }
  // For a paste still out: whether it was refused, asked when needed (it put nothing at its path:
  // what is there then is another's, a listed record's file pasted over among them). None for
  // any other record.
  std::function<bool()> PasteRefused(const std::shared_ptr<Resource>& res) const;
  // Queues the deletion of the record's file (a cut's, a delete's) behind the window's earlier
  // operations; `done` hears (path, 0 or error, whether a deletion was sent). A paste or stores of
  // the record still out that are refused put nothing at the path (NothingStoredAt): the deletion
  // then deletes nothing and `done` hears it as deleted but not sent, so that what another put
  // there meanwhile stays.
  void DeleteRecordFile(const std::shared_ptr<Resource>& res,
                        const std::function<void(const QString& path, qint64 result, bool sent)>& done);
  // For a deletion of the record's file at `path` still out (a cut's, a delete's): its answer,
  // read once it has come. None when no deletion of it there is out.
  std::shared_ptr<const DeletionAnswer> DeletionOut(const std::shared_ptr<Resource>& res, const QString& path) const;
  // Whether a deletion of the record's file is on its way, wherever it was.
  bool DeletionOut(const std::shared_ptr<Resource>& res) const { return mDeletions.Out(res); }
  // Sets the Edit menu's Cut, Copy and Paste items for the list.
  void MenuBarSelected();
  // Backspace and Delete raise DeleteSelectedItems; other keys go to the owner's KeyDown.
  bool HandleKeyDown(const QString& key) override;
  // True when the target number is free or the user agrees to overwrite it.
  bool VerifyResourceCopy(qint64 number, const QString& sourceName, const QString& targetName,
                          const QString& category);
  // True when the record keeps its number, the new one is free, or the user agrees to overwrite.
  bool VerifyResourceMove(const Resource& res, const QString& currentName, const QString& newName,
                          const QString& category);

  // Sorts only when a row is out of place (an owner sorts after every loaded row).
  void SortWithNoUpdates() override;

  // The rows' data the list has read out of their items so far (it reads them nowhere else): a
  // search through the rows reads each row it passes.
  qint64 rowsRead() const { return mRowsRead; }

 signals:
  void DeleteSelectedItems();
  // A cut has deleted the file of the record at `path` (relative to the show): the owner lets the
  // record go as one it deleted itself (a record pasted there meanwhile is another one). `res`: the
  // record cut, none when nothing holds it any more (its row was read again); `sent`: whether a
  // deletion went out, none when nothing of the record's was there, which leaves the path's row
  // unless it is the record's own.
  void RecordCut(const QString& path, const std::shared_ptr<Resource>& res, bool sent);
  // A record never stored was cut (it is on the clipboard): the owner takes its row away.
  void UnstoredRecordCut(const std::shared_ptr<Resource>& res);
  // A paste was stored: `res` the record as stored; `replaced` the listed record whose file it
  // replaced, none on a free number; `listed` the record its row lists (none once the row went),
  // which may have been edited or renumbered since.
  void PasteStored(const std::shared_ptr<Resource>& res, const std::shared_ptr<Resource>& replaced,
                   const std::shared_ptr<Resource>& listed);
  void DirectoryUpdated();
  void Loading(bool loading);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A row the program selects leaves the view's current row where the last click put it; were
  // that row removed, the view would select the row after it, unasked and unreported, and the
  // owner would go on showing the record it showed. The current row moves to the selected one
  // (or to none) first.
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  bool event(QEvent* event) override;

 private:
  // The event that places the rows a listing's turn added.
  static QEvent::Type PlaceRowsEvent();
  // The pastes whose stores are on their way (PasteOut), each with its refusal as it comes, and
  // whether it was pasted over a record being renumbered over another's listed file
  // (PastedOverAnothersFile).
  struct OutPaste {
    std::shared_ptr<Resource> record;
    std::shared_ptr<bool> refusal;
    bool overAnothersFile = false;
  };
  QList<OutPaste> mPastesOut;
  // A paste out was made over a record being renumbered onto its number over another's listed
  // file: that file stays under its row should both be refused.
  bool PastedOverAnothersFile(const std::shared_ptr<Resource>& res) const;
  // The deletions on their way (DeletionOut).
  RecordDeletions mDeletions;
  class CycleReplies;
  struct Cycle {
    bool whole = true;         // the whole list, or one category folder
    QString listedPath;        // the folder asked for
    QVariant userData;         // none for the whole list, the category folder for a category
    bool createdFolder = false;  // the missing folder was created once already
    quint64 generation = 0;
    CycleReplies* replies = nullptr;  // takes the replies of this cycle's requests
    QString unsent;            // the folder whose listing waits for a free connection
  };
  struct CategoryRequest {
    QString path;
    qint64 selectID = -1;
    QString selectCategory;
  };

  // Cycle steps. Replies of the running cycle are applied in their paced order; a reply of a
  // cycle that has ended is dropped.
  void StartCycle(const QString& listedPath, const QVariant& userData, bool whole);
  // Ends the running cycle: Loading(false) when it failed (a complete one has announced itself),
  // then the cycle that waits, if any.
  void EndCycle(bool complete);
  void AbandonCycle();
  void StartWaitingCycle();
  void InCycle(quint64 generation, std::function<void()> step);
  // A one-request listener for the running cycle's replies.
  GuardedWebDAVListener* NewCycleListener();
  // Lists the folder for the running cycle. One the window could not start (no free connection)
  // is asked again a little later, the list being listed meanwhile; when the retries give up, the
  // cycle fails as a refused listing does.
  void ListForCycle(const QString& folder);
  void ApplyEntry(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory);
  void ApplyEnd(const QVariant& userData);
  void ApplyError(qint64 code, const QString& path, const QVariant& userData);
  void ApplyFolderCreated(const QString& path, const QVariant& userData);

  // Rows.
  const SuperListRow* ItemAt(qint64 row) const { return Row(row); }
  VSResourceListRowData* DataAt(qint64 row) const;
  VSResourceListRowData* TagData(const SuperListRow* item) const;
  // The first row, from the top, among the candidates that match; -1 when none.
  qint64 FirstRow(const QList<VSResourceListRowData*>& candidates,
                  const std::function<bool(const VSResourceListRowData&)>& matches) const;
  VSResourceListRowData* FirstData(const QList<VSResourceListRowData*>& candidates,
                                   const std::function<bool(const VSResourceListRowData&)>& matches) const;
  VSResourceListRowData* DataWithID(qint64 id, const QString& category, qint64 type) const;
  // The texts of the row's cells (with sortColumnOnly every other cell empty); a cell the owner
  // cannot fill keeps `kept`'s text.
  QStringList CellTexts(const VSResourceListRowData& data, bool sortColumnOnly, qint64 kept);
  // Puts a new row of the data (its tag) in its sorted place: among the rows below parentRow in a
  // hierarchy, among the category rows for parentRow -2, among all rows in a flat list (-1). While
  // a listing's slice is applied, a flat list's new rows wait at its end and go to their places
  // together once the slice is done (PlaceOutOfPlaceRows), as one change of the rows.
  void InsertSorted(const VSResourceListRowDataPtr& data, qint64 parentRow);
  // Row a sorts before row b, as the base list's sort compares them; Compare tells which of the
  // two comes first (-1: a, 1: b, 0: neither).
  bool Less(qint64 a, qint64 b) const;
  int Compare(qint64 a, qint64 b) const;
  // Removes the rows the predicate picks; a picked category row takes the rows below it along.
  void RemoveRowsWhere(const std::function<bool(VSResourceListRowData& data)>& picks);
  // Puts the rows in the given order (indices of the present rows), keeping the selection.
  void ReorderRows(const QList<qint64>& order);
  void SortCategories();
  void HandleRowExpanding(qint64 row);
  void HandleRowCollapsing(qint64 row);

  // Index and order upkeep, from the model's signals.
  void RowsInserted(int first, int last);
  void RowsRemoving(int first, int last);
  void RowMoved(qint64 from, qint64 to);
  void TagsChanged(int first, int last);
  void CheckPlace(qint64 row);
  // Moves the rows out of place (mOutOfPlace) to where a sort of the whole list puts them, in one
  // change of the rows however many they are.
  void PlaceOutOfPlaceRows();
  void MarkOutOfPlace(const SuperListRow* item);
  // Brings the rows to load (mToLoad) up to date with the rows marked since it was last gathered.
  void GatherRowsToLoad();
  void QueueRow(const VSResourceListRowDataPtr& data, bool first);
  // Whether the owner holds the load of the record's row back for now.
  bool LoadHeld(const std::shared_ptr<Resource>& res) const;
  // Goes on with the walk of the rows under way (mSweepRow, mSweepLeft) for one step.
  void SweepSome();
  // Whether the walk under way has still to look at the row, in a list of `count` rows.
  bool Unswept(qint64 row, qint64 count) const;
  void MarkRow(const VSResourceListRowDataPtr& data);
  // Marks every row, as handing each out does.
  void MarkAllRows();
  // Rows marked up to this many are gathered one by one; past it the rows are walked once.
  static constexpr qsizetype kMarkedOneByOne = 32;

  // Clipboard (VSResourceListClipboard.cpp).
  void AddEditHandlers();
  bool PasteFromClipboard();

  EditorWindow* mEditorWindow = nullptr;
  ResourceRowIndex mIndex;
  PacedCalls* mPaced = nullptr;

  std::optional<Cycle> mCycle;
  quint64 mGeneration = 0;
  ListingState* mListing;
  QString mLeavingFolder;
  bool mRerunWhole = false;
  qint64 mRerunSelectID = -1;
  QList<CategoryRequest> mWaitingCategories;

  // Row order: false once the order the rows were sorted in changed (another column, another
  // comparison, a hierarchy's rows out of place); SortWithNoUpdates then sorts. Rows known to be
  // out of place are kept in mOutOfPlace (and mOutOfPlaceSet): the other rows are in order among
  // themselves, and SortWithNoUpdates moves only those.
  bool mSorted = true;
  QList<const SuperListRow*> mOutOfPlace;
  QSet<const SuperListRow*> mOutOfPlaceSet;
  // True while a listing's entry is applied: new rows of a flat list wait at its end until the
  // turn's entries are in (the event posted: mPlacePosted).
  bool mBatchingRows = false;
  bool mPlacePosted = false;
  bool mSortedWithComparison = false;
  // The column and direction of the last sort: another choice sorts again.
  std::pair<int, bool> mSortedBy{0, true};
  // True while the list puts its own rows in place (their order needs no check then).
  bool mPlacingRows = false;

  // Loads: where the next scan starts, the rows whose records are on their way, the loads asked
  // for so far, and the retry of a refused load.
  qint64 mLoadCursor = 0;
  // The dirty rows to load, in row order from where the scan started, so that no load walks the
  // rows. A row may turn dirty where the list takes it in, where a listing finds its file changed
  // and where the list hands it out (rowData, setRowData): it is kept in mMarked until the next
  // load is asked for, which looks at those rows alone, or walks the rows once when many of them
  // wait for their records (or more were marked than twice the rows). mHeld: rows to load that the owner keeps unsaved for now; mQueued:
  // the rows in mToLoad and mHeld.
  QList<VSResourceListRowDataPtr> mToLoad;
  QList<VSResourceListRowDataPtr> mHeld;
  QSet<const VSResourceListRowData*> mQueued;
  QList<VSResourceListRowDataPtr> mMarked;
  bool mMarkedTooMany = false;
  // The walk of the rows that looks for the rows to load, a step per load asked for: the next row
  // it looks at, and how many rows it has still to look at (none: no walk under way).
  qint64 mSweepRow = 0;
  qint64 mSweepLeft = 0;
  QList<std::weak_ptr<VSResourceListRowData>> mInFlight;
  RecordRereads mRereads;
  quint64 mLoadsRequested = 0;
  LoadRetry* mLoadRetry = nullptr;
  // The listings' own, so that a load asked for or retried meanwhile never stops it.
  LoadRetry* mListingRetry = nullptr;
  mutable qint64 mRowsRead = 0;
};
