#pragma once
// The list editor that the global rules and the timers editors share: the records of one device
// folder in a list above a scrolled properties area, the loading of the records one at a time,
// editing in place against a clean copy, apply and revert, new, duplicate and delete, the live
// column and the count caption. What depends on the kind of record is asked of the subclass.
//
// Records are read a few at a time, so that a controller slow to answer each request does not
// keep the list waiting for every reply in turn.
//
// The record shown is the very object of its list row (rowData.res); the row's resCopy is the
// record as last read or stored. The panel is touched while the two differ.
//
// A store is never shown as applied once it has failed: the row goes back to its last stored
// copy, keeps the edits and the user is told (a renumbering whose old number another record took
// meanwhile keeps the number applied instead, as a record never stored). Every store is a copy
// of the record as applied, under the number applied; what is typed meanwhile is the next edit.
// A renumbered record is stored under its new number first and its old file deleted after
// (AsyncItem::StoreRecord); a deletion that fails is reported, since the record then exists under
// both numbers. A record that cannot be read is marked unreadable and loading goes on.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "ListEditorTexts.h"
#include "ListWords.h"
#include "PendingStore.h"
#include "SummaryText.h"
#include "base/RecordNumberField.h"
#include "controller/WebSocketObserver.h"
#include "panels/VSEditorPanel.h"
#include "transport/VSWebDAVListener.h"

struct AppliedStore;
class HelpRegionControl;
class ListControlFillerBar;
class QLabel;
class QMenu;
class QPainter;
class Resource;
class ScrollContainer;
class SmartSplitter;
class SuperPushButton;
class SuperSpriteButton;
class SuperTextField;
class VSResourceListBox;
class VSResourceListRowData;
class BackdropCanvas;

class ListEditorPanel : public VSEditorPanel, public VSWebDAVListener, public WebSocketObserver {
  Q_OBJECT
 public:
  // What differs between the rules and the timers editor.
  struct Kind {
    QString title;          // "Global Rules"
    QString helpTopic;      // "rules"
    QString icon;           // navigation picture of the section
    QString folder;         // "rules/"
    QString extension;      // "rule"
    QString className;      // "RuleResource"
    QString resourceName;   // "Rule"
    QString columnWidths;   // "30,72,40%"
    QString numberHeader = QStringLiteral("Number");    // header of the number column
    QString detailsHeader = QStringLiteral("Details");  // header of the summary column
    QString splitterKey;    // preference of the splitter's top
    ListWords::Counted caption;
    QString reloadLine;     // command line after a change was acknowledged
    bool reloadAfterDelete = false;  // also after a deletion or move
    qint64 largestNumber = RecordNumberField::kLargest;  // the highest number the kind takes
    QList<quint32> liveCodes;
  };

  ~ListEditorPanel() override;

  // ---- Controls
  VSResourceListBox* ObjectList() const { return mObjectList; }
  ListControlFillerBar* ListCaption() const { return mListCaption; }
  SuperPushButton* ApplyButton() const { return mApplyButton; }
  SuperPushButton* RevertButton() const { return mRevertButton; }
  SuperSpriteButton* NewButton() const { return mNewButton; }
  SuperSpriteButton* DeleteButton() const { return mDeleteButton; }
  SuperSpriteButton* SettingsButton() const { return mSettingsButton; }
  SmartSplitter* Splitter() const { return mSplitter; }
  ScrollContainer* ScrollView() const { return mScrollView; }
  QLabel* LoadIndicator() const { return mLoadIndicator; }
  QLabel* TitleLabel() const { return mTitleLabel; }
  HelpRegionControl* TitleHelpRegion() const { return mTitleHelpRegion; }

  const Kind& kind() const { return mKind; }
  // The number of the page's new record, while a row holds it; -1 when there is none.
  qint64 newResource() const;
  QString viewPath() const { return mViewPath; }
  // The record shown, none when nothing is.
  std::shared_ptr<Resource> shownRecord() const { return mShown; }
  bool liveColumnVisible() const;
  qint64 SelectedRow() const;
  // Listings the list started while the panel was active (the live list message re-lists).
  qint64 listingsStarted() const { return mListingsStarted; }

  // ---- Operations
  // The leave contract: the shown record's edits are applied (false when the apply refused them,
  // the user told); pending while edits are unapplied or a store is unanswered.
  bool StorePendingEdits() override;
  bool HasPendingEdits() const override;
  // Chooses the record (its file's path) whose refused store the window holds, with its edits.
  void ShowKept(const QString& record) override;
  // Makes a new record (an example when asked) under the next free number and selects it.
  void DoNew(bool example);
  // Stores the row's record; false when it was not sent (refused question, no window, no record).
  // It may ask the user: callers go on only while the page is still there (ModalAnswer).
  bool DoApply(qint64 row);
  void ApplyButton_Pressed();
  void RevertButton_Pressed();
  // Asks, then deletes the selected record's file (a new record is only dropped).
  void DeleteSelected();
  void DuplicateShowDialog();
  // Copies the record of srcID to dstID (asking before overwriting) and selects the copy.
  void Duplicate(qint64 srcID, qint64 dstID);
  void RefreshList();
  void ShowLiveColumn(bool show);
  void UpdateListCaption();
  bool TitleHelpRegion_InternalLink(const QString& link);
  std::unique_ptr<QMenu> BuildSettingsMenu();

  // ---- Listeners
  void FILE_ReceiveACK(const QString& path, qint64 ackType, const QVariant& userData) override;
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime& modified, qint64 size, bool isDirectory,
                                 const QVariant& userData) override;
  void FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) override;
  void FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) override;
  void WebSocketMessage(quint32 id, const QByteArray& data) override;

  static quint32 Code(const char (&letters)[5]);

 protected:
  ListEditorPanel(Kind kind, QWidget* parent);

  // ---- What the subclass answers
  // The placeholder record of a listed file.
  virtual std::shared_ptr<Resource> MakeRecord(qint64 id) const = 0;
  // A new record the user creates (valid, named), an example when asked.
  virtual std::shared_ptr<Resource> NewRecord(qint64 id, bool example) const = 0;
  // "Rule 12"; and the record's own name ("Lobby lights").
  virtual QString RecordName(qint64 id) const = 0;
  virtual QString NameOf(const Resource& record) const = 0;
  // Creates the properties area in the scroll view (first activation only).
  virtual void CreateEditors() = 0;
  virtual void ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) = 0;
  virtual void ClearEditors() = 0;
  // The editors' name field: a new record's name is chosen in it, so that typing names the record.
  virtual SuperTextField* NameField() const = 0;
  // Takes text typed in the editors over into the shown record before it is stored; false (the
  // user told why) stops the store.
  virtual bool TakeEditorsText() { return true; }
  // The editors' number field, none where the number is typed in another form (a timecode).
  // While its text is refused the record counts as changed and is not stored.
  virtual RecordNumberField* NumberField() const { return nullptr; }
  // The field the record's number is typed in: the number field, or the one standing for it (a
  // timecode event's time). A number is being typed while it has the focus; the subclass of a
  // field of its own calls NumberEntryEnded when its entry ends (Return, or the focus leaving).
  virtual QWidget* NumberEntry() const { return NumberField(); }
  virtual void LayoutPanels() {}
  // A number as the number column shows it; decimal unless the kind writes it otherwise.
  virtual QString NumberText(qint64 number) const { return QString::number(number); }
  // The Details line of a loaded record.
  virtual SummaryText Summary(const Resource& record) const = 0;
  // What the Details column sorts by; empty sorts first. Unless the kind keys it otherwise, the
  // summary's text.
  virtual QString DetailsSortKey(const Resource& record) const;
  // Whether the record is disabled: its summary starts with a red bullet.
  virtual bool SummaryMarked(const Resource&) const { return false; }
  virtual void LiveMessage(quint32 id) = 0;
  // A click released on a row's live column cell (runs the row's macro, selects its group).
  virtual void LiveAction(qint64) {}

  // ---- For the subclass's editors
  // An editor changed the shown record; refresh asks to show it again.
  void DataChangedHandler(const std::shared_ptr<Resource>& record, bool refresh);
  bool TestScriptHandler(const QString& script);
  // The entry of the record's number has ended: edits made during a store that waited for it are
  // stored now.
  void NumberEntryEnded();
  bool hasEditors() const { return mEditorsMade; }

  void PanelDidBecomeActive() override;
  void PanelDidResume() override;
  void PanelWillBecomeInactive() override;
  bool PanelWillBeSuspended() override;
  void TouchedChanged(bool touched) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void ConfigureList();
  void PlaceSplitterControls();
  void Subscribe(bool on);
  void ObjectList_UserChanged();
  bool ObjectList_SelectionWillChange(qint64 current, qint64 next);
  void ObjectList_DirectoryUpdated();
  bool PaintCellBackground(QPainter& g, qint64 row, qint64 column);
  bool PaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y);
  // The width of a cell's text as PaintCellText draws it, where that is not the cell's own text in
  // the list's font: the number as shown (the cell holds its sort key), the summary in its font.
  std::optional<double> CellTextWidth(qint64 row, qint64 column) const;
  void ContextMenu(const QPoint& at);
  void ShowRecord(const std::shared_ptr<Resource>& record, bool refresh);
  void ClearFields() override;
  void CheckTouched();
  void UpdateButtons();
  // Tells the user; false when the page went while the message was up.
  bool Tell(const QString& message, const QString& explanation) const;
  // The store of the record as applied has been answered (and, for a renumbered record, the
  // deletion of its old file: `removed`, and the files the deletions took away: `gone`).
  void StoreFinished(const std::shared_ptr<AppliedStore>& store, qint64 result, qint64 removed,
                     const QStringList& gone);
  // The store took the renumbered record's old file away. A listing's view of that file, read
  // while the store waited, goes as a deleted record does; typed on, it is a record never stored
  // now, its edits kept and held by the window, as a refused copy typed on is, and told.
  void OldFileGone(const AppliedStore& store);
  // A store (or copy) has been answered: edits made while it was on its way (since the last Apply)
  // are stored behind it, unless they belong to a new record (stored by the user's Apply only) or a
  // number is still being typed (stored when its entry ends).
  void ApplyEditsMadeMeanwhile();
  // A store of the record is on its way.
  bool Storing(const Resource* record) const;
  // A read of the record's file would bring less than the page holds: its store is on its way (a
  // copy's or a paste's among them), or it was never stored.
  bool ReadWaits(const std::shared_ptr<Resource>& record) const;
  // Whether a store, copy or paste of the record is on its way.
  bool OperationOut(const std::shared_ptr<Resource>& record) const;
  // A store of the record keeps its edits in its row, whichever record is shown afterwards: held
  // while the row still has them, dropped as Revert does.
  // A refused paste or copy is a record never stored. Typed on, it stays, held by the window
  // through `ticket` (true): what was typed is applied anew or discarded, as a refused new
  // record's is. Else its row goes now, as a reverted new record's does: left to the next
  // listing, it would take what is typed meanwhile for an edit of a stored record.
  // Not answered in time (`result`), it may have been stored: KeepTypedOnUnanswered.
  bool KeepRefusedCopy(const std::shared_ptr<Resource>& record, PendingStore& ticket, qint64 result);
  // A change of the record's file not answered in time may have been made or not: its row is read
  // again at the next listing, and what was typed on it is held by the window through `ticket`
  // (true), over what the file holds then, or over no file.
  bool KeepTypedOnUnanswered(const std::shared_ptr<Resource>& record, PendingStore& ticket);
  // So for the record listed at `path` after its deletion (of `deleted`: a delete's, a cut's) was
  // not answered in time; a record stored or pasted there since is its own store's to keep.
  bool KeepTypedOnUndeleted(const QString& path, const std::shared_ptr<Resource>& deleted, PendingStore& ticket);
  PendingStore::Record KeptRecord(const std::shared_ptr<Resource>& record);
  bool HoldsEdits(const std::shared_ptr<Resource>& record) const;
  // The page's new record, or one refused before it: no file of it was ever stored.
  bool NeverStored(const std::shared_ptr<Resource>& record) const;
  // Marks a record one never stored (`never`: a refused one, unless it is the page's new record)
  // or ends that, whichever of the two it is (stored, or gone). A record is never both the page's
  // new record and a refused one: ending one would leave the other standing (a stored record taken
  // for one never stored, its row never read again). Only New and a refused first store make a
  // record the page's new one.
  void SetNeverStored(const std::shared_ptr<Resource>& record, bool never);
  // A record never stored that a request not answered in time may have put in its file
  // (mMaybeStored), none of its stores, copies or pastes on its way: a listing that finds its file
  // has it read; the file is the record's when it holds what was sent, and what was typed on it is
  // then kept against that file.
  bool MayHaveFile(const std::shared_ptr<Resource>& record) const;
  // What requests of the record not answered in time sent (mMaybeStored); noted, and forgotten.
  QList<std::shared_ptr<Resource>> SentWithoutAnswer(const std::shared_ptr<Resource>& record) const;
  void NoteSentWithoutAnswer(const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& copy);
  // Whether one of them went to `path`: the record may have a file there.
  bool MaybeStoredAt(const std::shared_ptr<Resource>& record, const QString& path) const;
  // The row's record gives way to an empty one that the next listing reads, or drops with the row.
  void AwaitListing(qint64 row);
  // Whether a row of another record than `except` holds the file at `path` (a record never stored
  // holds none): a store of `except` deleting it then leaves it.
  bool AnotherHoldsFileAt(const QString& path, const Resource* except) const;
  // The ticket of the copy (Duplicate) on its way that lists the record; none when it is no copy.
  std::shared_ptr<const PendingStore> CopyOut(const std::shared_ptr<Resource>& record) const;
  // Of the record's paste and stores on their way, those that put it at `path`, when its file was
  // not there before them: whether none of them was stored, asked when a deletion of that path
  // runs (VSResourceListBox::NothingStoredAt, the files a later store of it replaces); with only
  // a deletion of it there on its way, whether that deletion emptied the path. None when nothing
  // of it is on its way to there, or the file there was its own before.
  std::function<bool()> NothingStoredAt(const std::shared_ptr<Resource>& record, const QString& path) const;
  // The page's new record while a row still holds it.
  std::shared_ptr<Resource> ListedNewRecord() const;
  // Takes the row's edits back (a new record goes), as Revert does for the shown one.
  void RevertRow(qint64 row);
  // A delete or cut of `deleted` was answered as done; `sent`: whether a deletion went out.
  void GoneWithItsFile(const QString& path, const std::shared_ptr<Resource>& deleted, bool sent);
  // `deleted`: the record whose deletion this is (none: the file went under a renumbering).
  void RecordDeleted(const QString& path, const std::shared_ptr<Resource>& deleted = nullptr);
  // What the deletion of the record's file at `path` leaves of it, its row aside: a store of it
  // behind the deletion stores it anew; listed nowhere, it is one never stored.
  void FileDeleted(const QString& path, const std::shared_ptr<Resource>& deleted);
  void Reload();
  // Asks for the records of dirty rows, from the top, while fewer than kParallelLoads are on
  // their way; a refused request is asked again a little later.
  void LoadDirtyRows();
  void LoadFinished(const std::shared_ptr<Resource>& record);
  qint64 RowOfPath(const QString& path) const;

  Kind mKind;
  // The record New made, by object: a record pasted over its row (Replace) is another one.
  std::shared_ptr<Resource> mNewRecord;
  QString mViewPath;
  std::shared_ptr<Resource> mShown;
  QString mLiveColumnWidth;
  bool mEditorsMade = false;
  bool mSubscribed = false;
  // Edits made during a store wait for the number field's entry to end.
  bool mApplyWhenNumberEnds = false;
  // The shown record was edited since its last Apply. Only such edits are stored behind a store's
  // answer: those an Apply has dealt with (stored, refused, told, or its question declined) wait
  // for the user.
  bool mEditedSinceApply = false;
  qint64 mListingsStarted = 0;
  // Records being read for the list, at most kParallelLoads at a time.
  static constexpr int kParallelLoads = 4;
  QList<std::shared_ptr<Resource>> mLoading;
  QTimer* mLoadRetry = nullptr;
  // Stores on their way, in the order applied: neither a listing nor a reread writes over their
  // records.
  QList<std::shared_ptr<AppliedStore>> mPendingStores;
  // New records whose store was refused after the user had made the next new one, and records
  // whose renumbering was refused after another record took their old number: never stored (as
  // theirs), their rows hold the only copy until they are stored or discarded.
  QList<std::shared_ptr<Resource>> mRefusedNew;
  // Of records, by object, the copies that requests not answered in time sent to their files: a
  // file found holding one of them is the record's own, any other another's. The record is held
  // weakly: another made at a freed one's address is not it.
  struct SentUnanswered {
    std::weak_ptr<Resource> record;
    QList<std::shared_ptr<Resource>> copies;
  };
  QHash<const Resource*, SentUnanswered> mMaybeStored;
  // The rows of copies on their way (Duplicate), listed before their files are written, each with
  // the window's ticket of its store.
  QList<std::pair<std::shared_ptr<Resource>, std::shared_ptr<const PendingStore>>> mCopiesOut;
  // Records whose file could not be read, by object.
  QList<const Resource*> mUnreadable;

  HelpRegionControl* mTitleHelpRegion = nullptr;
  QLabel* mLoadIndicator = nullptr;
  QLabel* mTitleLabel = nullptr;
  VSResourceListBox* mObjectList = nullptr;
  SuperSpriteButton* mNewButton = nullptr;
  SuperSpriteButton* mDeleteButton = nullptr;
  SuperSpriteButton* mSettingsButton = nullptr;
  ListControlFillerBar* mListCaption = nullptr;
  SuperPushButton* mApplyButton = nullptr;
  SuperPushButton* mRevertButton = nullptr;
  ScrollContainer* mScrollView = nullptr;
  SmartSplitter* mSplitter = nullptr;
  BackdropCanvas* mIconCanvas = nullptr;
};
