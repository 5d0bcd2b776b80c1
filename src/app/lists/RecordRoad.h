#pragma once
// The one record road: what a page that edits the records of one device folder keeps of them, from
// the first read to the last answer, whatever the page shows them in and however the records are
// known in their folder (by number, or by name: RecordKey). A page owns its list and its editors;
// the road owns the records' state and every change of them: the record shown, the applied copy
// and the stored copy, a record never stored, a refusal the window keeps, a renumbering or renaming
// and its old file, paste, Duplicate, cut and delete, and each read into a copy. The page answers
// what is its own through Page; the rows the records are kept in (RecordRows) answer what is
// theirs: a list that lists its folder itself, or the records of a resource manager.
//
// The record shown is the very object of its row (rowData.res); the row's stored copy is the
// record as last read or stored. The page is touched while the two differ.
//
// A store is never shown as applied once it has failed: the row goes back to its last stored
// copy, keeps the edits and the user is told (a renumbering whose old number another record took
// meanwhile keeps the number applied instead, as a record never stored). Every store is a copy
// of the record as applied, under the key applied; what is typed meanwhile is the next edit.
// A record under a new key is stored under it first and its old file deleted after
// (AsyncItem::StoreRecord); a deletion that fails is reported, since the record then exists under
// both keys. A record that cannot be read is marked unreadable and loading goes on.
//
// Records are read into copies, by the rows' loads a few at a time or by the manager that lists
// them: what the user types while a read is on its way stays, and so do edits typed before; a
// controller slow to answer each request does not keep the list waiting for every reply in turn.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "PendingStore.h"
#include "RecordKey.h"
#include "lists/RecordRows.h"

struct AppliedStore;
class AsyncItem;
class EditorWindow;
class RecordNumberField;
class Resource;
class VSEditorPanel;
class VSWebDAVListener;
class QWidget;

class RecordRoad : public QObject, private RecordRows::Keeper {
  Q_OBJECT
 public:
  // Who asks for a store: the user's own Apply (its button or key); the road on its way elsewhere
  // (another row chosen, a New, a Duplicate, a paste, edits typed while a store was out, the
  // number's entry ended); or a leave, whose Cancel at the overwrite question keeps the number typed.
  enum class ApplyBy { User, Road, Leave };

  // What the page that edits the records answers of them.
  class Page {
   public:
    // A change of the page's folder went through (the road lists the folder again after it): what
    // the folder held of the record before (none for a record new to it) and holds now (none once
    // deleted); `oldFileKept`: stored under a new key, its file under the old one could not go.
    enum class Change { kStored, kCopied, kDeleted };
    struct Done {
      Change change = Change::kStored;
      std::shared_ptr<Resource> before;
      std::shared_ptr<Resource> after;
      bool oldFileKept = false;
    };

    virtual ~Page() = default;
    // The placeholder record of a listed file.
    virtual std::shared_ptr<Resource> MakeRecord(const RecordKey& key) const = 0;
    // A new record the user creates under the key (valid, named): a blank one for kind 0, else the
    // page's example of that kind.
    virtual std::shared_ptr<Resource> NewRecord(const RecordKey& key, qint64 kind) const = 0;
    // "Rule 12", "Cue 1.5"; and the record's own name ("Lobby lights").
    virtual QString RecordName(const RecordKey& key) const = 0;
    virtual QString NameOf(const Resource& record) const = 0;
    // The key as a sentence names it after its first word ("Macro 4"); unless the page words it
    // otherwise, as RecordName.
    virtual QString KeyText(const RecordKey& key) const { return RecordName(key); }
    // A number as the user reads it: decimal unless the kind writes it otherwise ("1.5").
    virtual QString NumberText(qint64 number) const { return QString::number(number); }
    // ---- How the records are keyed. Unless the page keys them otherwise, by number: resID is
    // where the record's file is, newResID a number typed and not applied.
    // The key of the record's file, and the key a store puts it under (a number or name typed).
    virtual RecordKey KeyOf(const Resource& record) const;
    virtual RecordKey TypedKeyOf(const Resource& record) const;
    // The record takes the key applied: a number or name typed from here on is the next edit.
    virtual void TakeKey(Resource& record, const RecordKey& key) const;
    // The store under `applied` did not happen: the record takes its old key back; a key typed
    // since stays the one typed, else the one applied is typed again.
    virtual void PutKeyBack(Resource& record, const RecordKey& old, const RecordKey& applied) const;
    // A page that keys its records by name: the name New offers for a new record of the kind
    // (`taken`: whether a key is another record's, listed or on its way), and the name the copy
    // of the record is offered; the key of a copy of `source` named `name` (none: a name the page
    // does not take, which makes no copy).
    virtual RecordKey FreeName(qint64 kind, const std::function<bool(const RecordKey&)>& taken) const;
    virtual QString CopyName(const Resource& source, const std::function<bool(const RecordKey&)>& taken) const;
    virtual RecordKey CopyKey(const Resource& source, const QString& name) const;
    virtual void ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) = 0;
    virtual void ClearEditors() = 0;
    // Takes text typed in the editors over into the shown record before it is stored; false (the
    // user told why) stops the store.
    virtual bool TakeEditorsText() { return true; }
    // The editors' number field, none where the number is typed in another form. While its text
    // is refused the record counts as changed and is not stored.
    virtual RecordNumberField* NumberField() const { return nullptr; }
    // The field the record's number is typed in: a number is being typed while it has the focus;
    // the page calls NumberEntryEnded when its entry ends (Return, or the focus leaving).
    virtual QWidget* NumberEntry() const;
    // A new record is shown: the field its first edit goes to takes the focus.
    virtual void FocusNewRecord() {}
    // Edits the page holds beside the record, not in it yet (levels on a content page): they
    // make the page touched as the record's own do.
    virtual bool EditsBesideRecord() const { return false; }
    // The page's touched state or the record chosen changed: its Apply and Revert follow
    // (ShownNeverStored, RevertEnabled).
    virtual void UpdateButtons() = 0;
    // Delete deletes the record chosen; there is none to delete.
    virtual void EnableDelete(bool enabled) = 0;
    // The road added or took away rows (the list's caption counts them).
    virtual void RowsChanged() = 0;
    // Tells the controller what changed, for it to reload the records.
    virtual void Changed(const Done& done) = 0;
    // The number New and Duplicate offer above the highest listed.
    virtual qint64 NextNumber(qint64 highest) const { return highest + 1; }
    // The question before a record is stored over the key of another listed one; nothing when the
    // page went while it was up. Unless the page asks otherwise, as a renumbering onto that number
    // (a new record too: it is asked about as a change from the number it was given).
    virtual std::optional<bool> AskToOverwrite(RecordRows& rows, const Resource& record, const RecordKey& key,
                                               bool isNew);
    // The question before a copy is stored over the key of a listed record; unless the page asks
    // otherwise, the rows' own.
    virtual std::optional<bool> AskToCopyOver(RecordRows& rows, const RecordKey& source, const RecordKey& key);
    // The question before the chosen record is deleted, and the title over it (none by default).
    virtual QString DeleteQuestion(const Resource& record) const = 0;
    virtual QString DeleteTitle() const { return QString(); }
    // The user agreed to delete the record (or to drop it, never stored), or cut it: text typed in
    // the editors goes into the record where it reads whole, so that the road's note of the record
    // holds it; edits beside the record stay until the deletion is answered, should it fail, and
    // the page notes them as made before it (EditedBesideSinceDeleting).
    virtual void Deleting(const std::shared_ptr<Resource>& record) { Q_UNUSED(record); }
    // Of the edits beside the record shown (EditsBesideRecord), and of the text its editors hold
    // not taken into it (Deleting), whether any was made since its deletion was asked for.
    virtual bool EditedBesideSinceDeleting() const { return false; }
    // The item that writes the copy Duplicate makes (`copy`, under its number) of the record whose
    // file is `source`, reporting its result to `done`. Unless the page copies otherwise, the copy
    // is stored as it is.
    virtual std::shared_ptr<AsyncItem> CopyItem(const std::shared_ptr<Resource>& copy, const QString& source,
                                                std::function<void(qint64 result)> done);
    // A step of the store before it goes out (a content page's levels): true when the page holds
    // the store back, to send it itself (RecordRoad::Send) or end it (Refused, Withdraw).
    virtual bool HoldsBack(const std::shared_ptr<AppliedStore>& store) {
      Q_UNUSED(store);
      return false;
    }
    // Such a store is held back now: the record shown is not left, and an Apply meanwhile is
    // that store's.
    virtual bool HoldsStore() const { return false; }
    // Before a renumbering of the record: true when the page reads the record whole first (only a
    // part of it was read), to apply its row again once it has, for whoever asked (`by`).
    virtual bool ReadsWholeFirst(const std::shared_ptr<Resource>& record, ApplyBy by) {
      Q_UNUSED(record);
      Q_UNUSED(by);
      return false;
    }
  };

  // What names the records in the road's own messages.
  struct Words {
    QString resourceName;  // "Macro", "Cue"
    // Records kept by name (Page::KeyOf and the rest), not by number.
    bool byName = false;
    qint64 largestNumber = 0;  // the highest number the kind takes
    // The user's Cancel at the overwrite question puts the number typed back (a leave's keeps it
    // as typed, with the page, as every page's does).
    bool numberBackOnCancel = false;
    // The Duplicate sheet's numbers are typed in these parts of a record number (cues: 100).
    double idMultiplier = 1;
    // What the user calls the records' folder ("cue stack").
    QString folderName = QStringLiteral("folder");
    // A store refused after the user chose another record chooses its record again, to show the
    // edits kept, while the record chosen holds none; else the record chosen stays shown and the
    // window holds the edits, whichever record or page is shown.
    bool chooseRefusedAgain = false;
  };

  // The road of the records in `rows`, shown by `panel`, whose page answers are `page`'s; it
  // attaches itself to the rows. `listener` hears the reads the rows ask for.
  RecordRoad(VSEditorPanel& panel, Page& page, RecordRows& rows, VSWebDAVListener& listener, Words words);
  ~RecordRoad() override;

  RecordRows& rows() const { return mRows; }

  // The page becomes active: rows that list their folder themselves are emptied, and what the road
  // knew of its rows forgotten.
  void Activate();
  // Lists the folder again (not while the window closes: no reply would reach it).
  void RefreshList();
  // Why no key past the rows of `folder` is known to be free for a new record of the kind
  // ("Macro") while its listing has not come: said by every page that makes records, on the road
  // or not (StillListing).
  static QString StillListingWhy(const QString& folder, const QString& resourceName);
  // Listings the road started (the page's live list message re-lists too).
  qint64 listingsStarted() const { return mListingsStarted; }

  // ---- The record shown
  std::shared_ptr<Resource> shown() const { return mShown; }
  QString viewPath() const { return mViewPath; }
  // The number of the page's new record, while a row holds it; -1 when there is none.
  qint64 newResource() const;
  // Whether the key is a listed record's, or one a store on its way may give back.
  bool KeyTaken(const RecordKey& key) const;
  // The record shown (of the chosen row) was never stored: the page saves or cancels it.
  bool ShownNeverStored() const;
  // Revert can take the chosen row's edits back.
  bool RevertEnabled() const;
  // The page's editors (or its edits beside the record) changed the record of the chosen row;
  // refresh asks to show it again. False when the record is not the chosen row's.
  bool DataChanged(const std::shared_ptr<Resource>& record, bool refresh);
  // The edits beside the record changed (Page::EditsBesideRecord).
  void EditedBesideRecord();
  // Works out whether the page is touched, and has its buttons follow.
  void CheckTouched();
  // Empties the editors: no record shown.
  void ClearFields();
  // Whether the page holds edits of the record that are not stored: typed on it, kept after a
  // refusal, never stored, or on their way in a store.
  bool HoldsUnstoredEdits(const std::shared_ptr<Resource>& record) const;
  // Whether the file of the record could not be read.
  bool Unreadable(const Resource& record) const override;

  // ---- Reads the rows asked for: the page's listener hands the road every reply of a read of a
  // row's record; false for one that is no such read.
  bool ReceiveObjectData(const QVariant& data, const QVariant& userData);
  bool ReceiveError(qint64 code, const QString& path, const QVariant& userData);

  // ---- The leave contract: the shown record's edits are applied (false when the apply refused
  // them, the user told); pending while edits are unapplied or a store is unanswered.
  bool StorePendingEdits();
  bool HasPendingEdits() const;
  // Chooses the record (its file's path) whose refused store the window holds, with its edits.
  void ShowKept(const QString& record);

  // ---- Changes
  // Makes a new record of the kind (0 a blank one, another the page's example of that kind) under
  // the next free key and selects it.
  void DoNew(qint64 kind);
  // The same for a record the page makes itself, under a key of its own (an event handler picked):
  // `make` is asked once the road is ready for a new record; a key another record has makes none.
  void DoNewMade(const std::function<std::shared_ptr<Resource>()>& make);
  // Stores the row's record; false when it was not sent (refused question, no window, no record).
  // It may ask the user: callers go on only while the page is still there (ModalAnswer).
  bool DoApply(qint64 row, ApplyBy by);
  // Takes the chosen row's edits back (a new record goes).
  void Revert();
  // Asks, then deletes the chosen record's file (a new record is only dropped).
  void DeleteSelected();
  void DuplicateShowDialog();
  // Copies the record of `source` to `target` (asking before overwriting) and selects the copy.
  void Duplicate(const RecordKey& source, const RecordKey& target);
  // The entry of the record's number has ended: edits made during a store that waited for it are
  // stored now.
  void NumberEntryEnded();

  // ---- A store the page held back (Page::HoldsBack)
  // Sends it as applied: the page may have completed the copy applied (store->applied), which the
  // row then holds as what is stored.
  void Send(const std::shared_ptr<AppliedStore>& store);
  // Ends it as not stored (`result`, and `detail` of why): the window tells it and holds the
  // record's edits, as for a refusal of the controller's.
  void Refused(const std::shared_ptr<AppliedStore>& store, qint64 result, const QString& detail);
  // Ends it with nothing stored and nothing to tell: the user dropped the edits (Revert, Delete).
  void Withdraw(const std::shared_ptr<AppliedStore>& store);

  // ---- The records' folder moved (renamed)
  // Every change of a file in the list's folder starts here: while a move of the folder is out
  // (EditorWindow::FolderMoveOut) it would go to the folder under a name it may no longer have.
  // True while one is out: the user is told `refusal` ("Cue 1 cannot be deleted now."), that the
  // `folderName` is being renamed, and `again`; nothing changes, the page keeps what it had.
  static bool FolderMoveRefuses(EditorWindow* window, QWidget* page, const QString& path, const QString& refusal,
                                const QString& folderName, const QString& again);
  // Where the folder is once its move is known: `to`, where the records are now and go on being
  // stored; or none, the records staying where they were.
  void FolderMoveAnswered(const QString& to);

 private:
  // ---- What the rows ask (RecordRows::Keeper)
  RecordKey KeyOf(const Resource& record) const override { return mPage.KeyOf(record); }
  std::shared_ptr<Resource> Placeholder(const RecordKey& key) const override { return mPage.MakeRecord(key); }
  // The new record and a record with unapplied edits live only here: a listing keeps them and a
  // read never writes over them.
  bool HoldsUnsaved(const std::shared_ptr<Resource>& record) const override;
  // Whether the rows hold the record's read back: a read of its file would bring less than the page
  // holds (ReadWaits), unless a listing found the file of a record that may have one; or its
  // deletion is on its way.
  bool LoadWaits(const std::shared_ptr<Resource>& record, bool listed) const override;
  // The page's new record, or one refused before it: no file of it was ever stored.
  bool NeverStored(const std::shared_ptr<Resource>& record) const;
  // Never stored, and no copy on its way makes its file: Delete and Cut only drop it. A copy the
  // user agreed to put over it gives it a file once it lands, which its deletion, behind the copy,
  // takes away.
  bool NothingToDelete(const std::shared_ptr<Resource>& record) const override;
  bool WritesOverListedFile(const std::shared_ptr<Resource>& record) const override;
  std::function<bool()> NothingStoredAt(const std::shared_ptr<Resource>& record) const override;
  // A refused paste or copy is a record never stored. Typed on, it stays, held by the window
  // through `ticket` (true): what was typed is applied anew or discarded, as a refused new
  // record's is. Else its row goes now, as a reverted new record's does: left to the next
  // listing, it would take what is typed meanwhile for an edit of a stored record.
  // Not answered in time (`result`), it may have been stored: KeepTypedOnUnanswered.
  bool KeepRefusedCopy(const std::shared_ptr<Resource>& record, PendingStore& ticket, qint64 result) override;
  // So for the record listed at `path` after its deletion (of `deleted`: a delete's, a cut's) was
  // not answered in time; a record stored or pasted there since is its own store's to keep. The
  // deleted record itself, holding no edits as its deletion was asked for (`heldEdits`), keeps
  // only what was typed on it since (TypedSinceDeleted): the rest the user agreed to delete, even
  // where a store of it ahead of the deletion, not answered either, left it as edits of a record
  // never stored.
  bool KeepTypedOnUndeleted(const QString& path, const std::shared_ptr<Resource>& deleted, bool heldEdits,
                            PendingStore& ticket);
  // A deletion (a delete's, a cut's) of `deleted` at `path` ended not done (`result`): the record
  // shown, untouched while it was out, holds its edits again for the page; one not answered in
  // time keeps what was typed (KeepTypedOnUndeleted). True when kept. The rows' own deletion is a
  // cut; the road's a delete (`cut` false).
  bool DeletionNotDone(const QString& path, const std::shared_ptr<Resource>& deleted, bool heldEdits, qint64 result,
                       PendingStore& ticket) override {
    return DeletionNotDone(path, deleted, heldEdits, result, ticket, true);
  }
  bool DeletionNotDone(const QString& path, const std::shared_ptr<Resource>& deleted, bool heldEdits, qint64 result,
                       PendingStore& ticket, bool cut);
  // The one rule for a delete and a cut alike: the edits the record holds as its deletion is asked
  // for (typed, kept after a refusal, never stored) stay kept; while a store of it is on its way
  // (a cut stores what was typed before it deletes), only what was typed since it went out is.
  bool DeletionAsked(const std::shared_ptr<Resource>& record) override;
  // The number the next new record is made under where records go by number (FreeKey).
  qint64 FreeNumber() const override;
  bool SelectionWillChange(qint64 current) override;
  void SelectionChanged() override;
  void ListingEnded() override;
  void ListingStopped() override { MakeWaitingNew(); }
  // A cut record goes as a deleted one: a row kept for edits typed on it would outlive its file.
  void RecordCut(const QString& path, const std::shared_ptr<Resource>& record, bool sent) override {
    GoneWithItsFile(path, record, sent);
  }
  // A record never stored, cut, goes as Cancel takes it away: no file of it is there to delete.
  void UnstoredRecordCut(const std::shared_ptr<Resource>& record) override { RevertRow(mRows.RowWithResource(record)); }
  // The controller hears of a paste as of any copy the road stored.
  // So does a store out of another record from the file the paste wrote.
  void PasteStored(const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& replaced,
                   const std::shared_ptr<Resource>& listed) override;
  bool ReadCame(const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& copy) override;

  // Whether a store of the record is on its way.
  bool Storing(const Resource* record) const;
  // Queues the store of the record as applied.
  void Queue(const std::shared_ptr<AppliedStore>& store);
  // Tells the user; false when the page went while the message was up.
  bool Tell(const QString& message, const QString& explanation) const;
  void ShowRecord(const std::shared_ptr<Resource>& record, bool refresh);
  qint64 SelectedRow() const;
  // The row's stored copy; none for a row that is none.
  std::shared_ptr<Resource> StoredCopyOf(const VSResourceListRowDataPtr& rd) const {
    return rd ? mRows.StoredCopy(*rd) : nullptr;
  }
  // A write not answered in time (`result`) may have been made all the same, within the second its
  // file was listed in even: the row under that key is read again at the next listing.
  void ReadAgainIfUnanswered(qint64 result, const RecordKey& key);
  qint64 RowOfPath(const QString& path) const;
  // Asks for the records of the dirty rows (the rows' loads, as many at once as they take).
  void LoadDirtyRows();
  // The read of the record of the row into `copy` has come: what the road took of it.
  RecordRows::Take TakeRead(const std::shared_ptr<Resource>& rowRecord, const std::shared_ptr<Resource>& copy);
  // The record never stored whose refused renumbering found `view` unread at its old key
  // (mOldFilesUnread), nothing of it on its way, when a store of it not answered in time sent to
  // that file what `read` holds: the file is its own. None when there is none, or `view` holds
  // anything of the user's.
  std::shared_ptr<Resource> SentHereBy(const std::shared_ptr<Resource>& view, const Resource& read);
  // The record takes back its file under the key of the row `viewRow` (a listing's view of it,
  // which goes), `read` as its stored copy, what was typed on it kept over it.
  void BackToItsFile(const std::shared_ptr<Resource>& record, qint64 viewRow, const std::shared_ptr<Resource>& read);
  // Whether New and Duplicate are ready to make a record: the rows are a whole listing (told why
  // not), the edits shown are stored and no store is held back; a new record not stored yet is
  // chosen again instead. False when no record is to be made now. While a listing is on its way,
  // which may bring a file at the key New would offer (another client's record made since the page
  // last listed), New waits for it: `again`, which makes the record, is called once none runs.
  bool ReadyForNew(std::function<void()> again);
  // Makes the New that waited for a listing, once the rows are done with it.
  void MakeWaitingNew();
  // Runs `then` once the widget (a question up) has been hidden.
  static void WhenHidden(QWidget* widget, std::function<void()> then);
  // Lists and chooses the page's new record.
  void ListNew(const std::shared_ptr<Resource>& record);
  // The key the next new record of the kind is made under.
  RecordKey FreeKey(qint64 kind) const;
  // The store of the record as applied has been answered (and, for a renumbered record, the
  // deletion of its old file: `removed`, and the files the deletions took away: `gone`).
  void StoreFinished(const std::shared_ptr<AppliedStore>& store, qint64 result, qint64 removed,
                     const QStringList& gone);
  // Not stored (`result`): the record goes back to what it was before Apply, edits and all,
  // unapplied; unless it was applied again since (the queue answers in order): that store holds
  // these edits. `told`: the window tells the refusal (with `detail`) and holds the edits; else the
  // store ends with nothing to tell.
  void NotStored(const std::shared_ptr<AppliedStore>& store, qint64 result, const QString& detail, bool told);
  // The store took the renumbered record's old file away. A listing's view of that file, read
  // while the store waited, goes as a deleted record does; typed on, it is a record never stored
  // now, its edits kept and held by the window, as a refused copy typed on is, and told.
  void OldFileGone(const AppliedStore& store);
  // A store (or copy) has been answered: edits made while it was on its way (since the last Apply)
  // are stored behind it, unless they belong to a new record (stored by the user's Apply only) or a
  // number is still being typed (stored when its entry ends).
  void ApplyEditsMadeMeanwhile();
  // A read of the record's file would bring less than the page holds: its store is on its way (a
  // copy's or a paste's among them), or it was never stored.
  bool ReadWaits(const std::shared_ptr<Resource>& record) const;
  // Whether a store, copy or paste of the record is on its way.
  bool OperationOut(const std::shared_ptr<Resource>& record) const;
  // A change of the record's file not answered in time may have been made or not: its row is read
  // again at the next listing, and what was typed on it is held by the window through `ticket`
  // (true), over what the file holds then, or over no file.
  bool KeepTypedOnUnanswered(const std::shared_ptr<Resource>& record, PendingStore& ticket);
  // A store of the record keeps its edits in its row, whichever record is shown afterwards: held
  // while the row still has them, dropped as Revert does.
  PendingStore::Record KeptRecord(const std::shared_ptr<Resource>& record);
  // The ticket tells the refusal as one whose edits stay on the page, and holds them; true.
  bool TellKept(const std::shared_ptr<Resource>& record, PendingStore& ticket);
  bool HoldsEdits(const std::shared_ptr<Resource>& record) const;
  // Nothing of the record's is the user's: not shown, typed on or on its way. Only such a row is
  // let go of, or handed to another record, by what a listing or an answer finds.
  bool NothingOfTheUsers(const std::shared_ptr<Resource>& record) const;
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
  // (`overListed`: the copy went over another record's file the user agreed to write over.)
  void NoteSentWithoutAnswer(const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& copy,
                             bool overListed = false);
  // Whether its file at `path` is gone only a listing tells (a deletion not answered in time): what
  // was stored there is noted as sent, so a listing finding the file holding it takes it as the
  // record's.
  void NoteStoredCopyMaybeThere(const std::shared_ptr<Resource>& record, const QString& path);
  // Whether one of them went to `path`: the record may have a file there.
  bool MaybeStoredAt(const std::shared_ptr<Resource>& record, const QString& path) const;
  // Whether one of them went over the listed file at `path` the user agreed to write over.
  bool SentOverListed(const std::shared_ptr<Resource>& record, const QString& path) const;
  // The row's record gives way to an empty one that the next listing reads, or drops with the row.
  void AwaitListing(qint64 row);
  // Whether a row of another record than `except` holds the file at `path` (a record never stored
  // holds none, nor one whose paste or copy there is still on its way): a store of `except`
  // deleting it then leaves it.
  bool AnotherHoldsFileAt(const QString& path, const Resource* except) const;
  // The row's record at `path` is only what a listing found of the old file of a store of
  // `owner` on its way, or of a file a request of `owner`'s not answered in time sent a copy to:
  // nothing of it is shown, typed on or on its way.
  bool ListingsViewOfOldFile(const std::shared_ptr<Resource>& record, const QString& path,
                             const Resource* owner) const;
  // A change of `by` (none: of a record new to the folder, a copy or a paste) was answered as made
  // at `path`: a store out of another record from that path finds the file there another's if it
  // is refused, and one of `by`'s own finds it its own again; what another record's requests not
  // answered in time sent there is no longer taken for that record's file.
  void FileWritten(const QString& path, const Resource* by);
  // The record whose file a copy (Duplicate) made at `path` is: `over`, listed there as the copy was
  // asked for; none when the copy `replaced` that stored record (the user agreed to it) and a
  // renumbering of it away from there went out behind the copy: it moves what the user had of the
  // record, and the copy stands as a record of its own, for a listing to find.
  const Resource* CopyHolder(const std::shared_ptr<Resource>& over, bool replaced, const QString& path) const;
  // The ticket of the copy (Duplicate) on its way whose file the record's row is to hold (the
  // copy's own row, or a record never stored that it lands over); none when there is none.
  std::shared_ptr<const PendingStore> CopyOut(const std::shared_ptr<Resource>& record) const;
  // Whether a copy the user agreed to is on its way over the stored record, or made and not read
  // since: its file is that copy, whatever the page still shows of the record.
  bool CopiedOver(const std::shared_ptr<Resource>& record) const;
  // Where the record was before the first of its stores on their way went out, whether its own
  // file was there, and the deletion of it there ahead of them (none when none).
  struct BeforeStores {
    QString path;
    bool itsFile = false;
    std::shared_ptr<const DeletionAnswer> deletion;
  };
  BeforeStores BeforeStoresOut(const std::shared_ptr<Resource>& record) const;
  // Of the record's paste and stores on their way, those that put it at `path`, when its file was
  // not there before them: whether none of them was stored, asked when a deletion of that path
  // runs (VSResourceListBox::NothingStoredAt, the files a later store of it replaces); with only
  // a deletion of it there on its way, whether that deletion emptied the path. None when nothing
  // of it is on its way to there, or the file there was its own before.
  std::function<bool()> NothingStoredAt(const std::shared_ptr<Resource>& record, const QString& path) const;
  // The page's new record while a row still holds it.
  std::shared_ptr<Resource> ListedNewRecord() const;
  // Why no key past the rows is known to be free while their listing has not failed: it has not
  // come since the rows were emptied; empty once it has. The rows add why a failed listing leaves
  // none free (RecordRows::RefuseNewKey).
  QString StillListing() const;
  // What the records' keys are called: "numbers", "names".
  QString KeysWord() const;
  // Takes the row's edits back (a new record goes), as Revert does for the shown one.
  void RevertRow(qint64 row);
  // A delete or cut of `deleted` was answered as done; `sent`: whether a deletion went out.
  void GoneWithItsFile(const QString& path, const std::shared_ptr<Resource>& deleted, bool sent);
  // The one home of what was typed on the record since its deletion was asked for: whether it
  // differs from the record as noted then (NoteAsDeleted), a number refused aside, or the page
  // shows it with edits beside it made since. False for a record whose deletion was never asked
  // for.
  bool TypedSinceDeleted(const std::shared_ptr<Resource>& record) const;
  // As TypedSinceDeleted, against the record as the page shows it untouched while its deletion is
  // out (NoteShownBehindDeletion): what touches the page, for a leave to store.
  bool TypedSinceShownDeleted(const std::shared_ptr<Resource>& record) const;
  // Whether the record shown was edited since the user last dealt with it: since its deletion
  // while that is out (TypedSinceShownDeleted), else since its last Apply.
  bool EditedSinceDealtWith() const;
  // Notes the record as its deletion takes it: asked for, or put back to what its file held by a
  // store ahead of the deletion that did not go through.
  void NoteAsDeleted(const std::shared_ptr<Resource>& record);
  // Whether what the page shows of the record is held back from the window's leaves: a store given
  // up ahead of its deletion put it back (NoteShownBehindDeletion), that deletion was not answered
  // in time, and nothing was typed on it since. The deletion may have been done: storing it again
  // unasked would bring back the record the user cut or deleted there (and, renumbered, take its
  // file under the old key away). The window holds it as kept work, which a Close, Quit or Save
  // asks about; only the user's own Apply stores it (ApplyBy::User), whatever road the page takes.
  bool HeldBackBehindDeletion(const std::shared_ptr<Resource>& record) const;
  // Such a record goes with the window as it ends unasked, stored nowhere: nobody is there to ask.
  bool GoesWithTheWindow(const std::shared_ptr<Resource>& record) const;
  // What the page shows of the record is the user's work again, whatever its deletion's end: a
  // store of it has been sent since.
  void NoLongerBehindUnansweredDeletion(const std::shared_ptr<Resource>& record);
  // Notes the record as a renumbering given up ahead of its deletion put it back: untouched on the
  // page while the deletion is out. What the deletion takes stays as noted: should it fail, the
  // renumbering is what was typed since, and is kept.
  void NoteShownBehindDeletion(const std::shared_ptr<Resource>& record);
  // The deletion at `path` done, a record a store given up ahead of it put back under its old key,
  // untouched since, goes back to its stored copy: the key applied, which the user cut or deleted
  // there, is no edit of it kept.
  void GivenUpKeyDeleted(const QString& path, const std::shared_ptr<Resource>& deleted);
  // `deleted`: the record whose deletion this is (none: the file went under a renumbering).
  void RecordDeleted(const QString& path, const std::shared_ptr<Resource>& deleted = nullptr);
  // What the deletion of the record's file at `path` leaves of it, its row aside: a store of it
  // behind the deletion stores it anew; listed nowhere, it is one never stored.
  void FileDeleted(const QString& path, const std::shared_ptr<Resource>& deleted);
  // The file at `path` is gone, or may be (its deletion not answered in time), under the record's
  // stores on their way: the first, if it went out from there, stores the record anew. `maybeThere`:
  // whether it is gone only a listing tells; what was stored there is noted first
  // (NoteStoredCopyMaybeThere), before that store forgets it.
  void StoresAnewFrom(const QString& path, const std::shared_ptr<Resource>& record, bool maybeThere = false);
  // The first of the record's stores on their way, if it went out from the file at `path`.
  AppliedStore* FirstStoreFrom(const QString& path, const std::shared_ptr<Resource>& record) const;

  VSEditorPanel& mPanel;
  Page& mPage;
  RecordRows& mRows;
  VSWebDAVListener& mListener;
  const Words mWords;

  // The record New made, by object: a record pasted over its row (Replace) is another one.
  std::shared_ptr<Resource> mNewRecord;
  QString mViewPath;
  std::shared_ptr<Resource> mShown;
  // Edits made during a store wait for the number field's entry to end.
  bool mApplyWhenNumberEnds = false;
  // The shown record was edited since its last Apply. Only such edits are stored behind a store's
  // answer: those an Apply has dealt with (stored, refused, told, or its question declined) wait
  // for the user. A deletion out asks TypedSinceDeleted instead (EditedSinceDealtWith).
  bool mEditedSinceApply = false;
  qint64 mListingsStarted = 0;
  // The New asked for while a listing was on its way (ReadyForNew).
  std::function<void()> mNewAfterListing;
  // That New is being made now, its edits stored at the press (ReadyForNew).
  bool mNewWaited = false;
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
    // Of the copies' files, those another record listed had, which the user agreed to write over:
    // what is found there is the file the record replaces, not another's.
    QStringList overListed;
  };
  QHash<const Resource*, SentUnanswered> mMaybeStored;
  // Pastes and copies on their way onto a number whose renumbering away was refused meanwhile, by
  // the record listed (held weakly): the file left there is that record's stored copy, should the
  // paste or copy be refused too.
  QList<std::pair<std::weak_ptr<Resource>, std::shared_ptr<Resource>>> mHeirsOut;
  // Records never stored whose renumbering away was refused while a listing's view of their old
  // file, where a store of theirs not answered in time sent a copy, was still unread, each with that
  // view (both held weakly): its read tells whether the file is the record's (SentHereBy).
  QList<std::pair<std::weak_ptr<Resource>, std::weak_ptr<Resource>>> mOldFilesUnread;
  // Stored records a copy the user agreed to (Duplicate) was made over, their rows not read since
  // (held weakly): their file is the copy's, and a renumbering of what the page still shows of
  // one takes nothing of it.
  QList<std::weak_ptr<Resource>> mCopiedOverUnread;
  // The rows of copies on their way (Duplicate), listed before their files are written, or records
  // never stored the copies land over, each with the window's ticket of its store.
  QList<std::pair<std::shared_ptr<Resource>, std::shared_ptr<const PendingStore>>> mCopiesOut;
  // Stored records a copy the user agreed to (Duplicate) is on its way over (held weakly), each
  // with the window's ticket of the copy.
  QList<std::pair<std::weak_ptr<Resource>, std::shared_ptr<const PendingStore>>> mCopiesOverOut;
  // Of records whose deletion was asked for, while they live, the record as the deletion takes it
  // (TypedSinceDeleted) and as the page shows it untouched meanwhile (TypedSinceShownDeleted). The
  // record is held weakly, as in mMaybeStored: a record made later where a freed one was is not
  // one of them.
  struct AsDeleted {
    std::weak_ptr<Resource> record;
    std::shared_ptr<const Resource> as;
    std::shared_ptr<const Resource> shown;
    // A store given up ahead of the deletion put the record back under its old key
    // (NoteShownBehindDeletion).
    bool behindGivenUp = false;
    // The deletion ended not answered in time: the record may be gone (GoesWithTheWindow).
    bool unanswered = false;
  };
  // The record as compared, none for one its file cannot hold.
  static std::shared_ptr<const Resource> Noted(const std::shared_ptr<Resource>& record);
  bool TypedSince(const std::shared_ptr<Resource>& record, std::shared_ptr<const Resource> AsDeleted::*noted) const;
  QList<AsDeleted> mAsDeleted;
  // The place of the living record's entry in mAsDeleted; -1 for none.
  qsizetype AsDeletedAt(const Resource* record) const;
  void ForgetAsDeleted(const Resource* record);
  // Records whose file could not be read, while they live: a record made later where a freed one
  // was is not one of them.
  QList<std::weak_ptr<const Resource>> mUnreadable;
  void ForgetUnreadable(const Resource* record);
};
