#pragma once
// The rows a record road keeps its records in, whatever list shows them and wherever the records
// come from (a list that lists its folder itself, or a resource manager that lists it for every
// page that shows it): what the road asks of them and what they tell it.
//
// Rows are numbered from 0 in the rows' own order; each has its data (VSResourceListRowData): the
// record the page edits and the flags of its reading. The record as last read or stored, the row's
// stored copy, is reached through StoredCopy and SetStoredCopy, which keep it where the rows keep
// it (the row's data, or the record's own snapshot). A row of a folder, not of a record, is marked
// `folder` and holds none of the page's edits.
//
// The rows hear the road through Keeper: which records hold edits not stored, which are never
// stored, which read would bring less than the page holds, and what a read that came is taken
// as. They tell it when the user's choice of row is to change and has changed, when a listing has
// ended and when a change of the list's own (a cut) has ended.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

#include "RecordKey.h"
#include "lists/VSResourceListRowData.h"

class EditorWindow;
class PendingStore;
struct DeletionAnswer;
class QObject;
class Resource;
class VSWebDAVListener;

class RecordRows {
 public:
  // What the rows ask of the road that keeps the records' state, and tell it.
  class Keeper {
   public:
    virtual ~Keeper() = default;
    // The record's key (its number or name), as the page keys its records.
    virtual RecordKey KeyOf(const Resource& record) const = 0;
    // The record of a row listed under the key before its file is read.
    virtual std::shared_ptr<Resource> Placeholder(const RecordKey& key) const = 0;
    // The record holds what was never stored or is not stored yet: a listing keeps its row, and no
    // read writes over it.
    virtual bool HoldsUnsaved(const std::shared_ptr<Resource>& record) const = 0;
    // A read of the record's file would bring less than the page holds, or its deletion is on its
    // way: it waits. `listed`: a listing has found a file of it.
    virtual bool LoadWaits(const std::shared_ptr<Resource>& record, bool listed) const = 0;
    // No file of the record is there to delete, nor on its way there: it was never stored, and no
    // copy onto its row is out.
    virtual bool NothingToDelete(const std::shared_ptr<Resource>& record) const = 0;
    // A store of the record on its way writes over another record's file listed under its path
    // (the user agreed to overwrite it): that file stays there should the store be refused.
    virtual bool WritesOverListedFile(const std::shared_ptr<Resource>& record) const = 0;
    // Of the record's changes on their way to its path, whether none of them was stored, asked once
    // a deletion of the path comes to run (RecordRoad::NothingStoredAt).
    virtual std::function<bool()> NothingStoredAt(const std::shared_ptr<Resource>& record) const = 0;
    // A change of the rows' own (a paste) refused or not answered in time (`result`): true when the
    // road keeps what was typed on the record, named in the ticket.
    virtual bool KeepRefusedCopy(const std::shared_ptr<Resource>& record, PendingStore& ticket, qint64 result) = 0;
    // The record's deletion (a delete, a cut) is asked for: the page drops what it holds of it
    // beside the record, and the road notes the record as it is then. True when it held edits of
    // its own as it was asked, which stay the user's should the deletion go unanswered.
    virtual bool DeletionAsked(const std::shared_ptr<Resource>& record) = 0;
    // A deletion of the rows' own (a cut) of the record at `path` ended not done (`result`): true
    // when the road keeps what was typed on the record listed there, named in the ticket
    // (`heldEdits`: DeletionAsked's answer as the deletion was asked for).
    virtual bool DeletionNotDone(const QString& path, const std::shared_ptr<Resource>& record, bool heldEdits,
                                 qint64 result, PendingStore& ticket) = 0;
    // A number no row holds and no store on its way may give back: where a paste as new goes.
    virtual qint64 FreeNumber() const = 0;
    // The user's choice is to go from the row `current`: true keeps it there.
    virtual bool SelectionWillChange(qint64 current) = 0;
    // The user chose another row (or none).
    virtual void SelectionChanged() = 0;
    // A listing of the folder has ended: the rows are as it found them.
    virtual void ListingEnded() = 0;
    // The list stopped loading with no listing running: the last one failed (the rows are an
    // earlier listing's), or the loads after it ended.
    virtual void ListingStopped() = 0;
    // A cut deleted the record's file at `path` (`sent`: a deletion went out).
    virtual void RecordCut(const QString& path, const std::shared_ptr<Resource>& record, bool sent) = 0;
    // A cut took away a record never stored (it is on the clipboard).
    virtual void UnstoredRecordCut(const std::shared_ptr<Resource>& record) = 0;
    // A paste of the rows' own was stored (`replaced`: the listed record whose file it replaced;
    // `listed`: the record its row lists, none once the row went).
    virtual void PasteStored(const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& replaced,
                             const std::shared_ptr<Resource>& listed) = 0;
    // A read of the listed record's file into `copy` has come, where another reads the records for
    // the rows: the road takes of it what it may (ApplyRead) and answers what it took.
    virtual bool ReadCame(const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& copy) = 0;
    // Whether the file of the record could not be read (a copy of it would hold none of it).
    virtual bool Unreadable(const Resource& record) const = 0;
  };

  // What a read of a row's record into a copy is taken as.
  enum class Take {
    kNothing,     // the read is dropped: the record stays as it is, not read again unless asked
    kUnderEdits,  // the read becomes the row's stored copy; the record keeps its edits
    kWhole,       // the record becomes what was read
  };

  virtual ~RecordRows() = default;
  // The road that keeps the records' state; set once, before anything else is asked.
  virtual void Attach(Keeper& keeper) = 0;

  // ---- Rows
  virtual qint64 RowCount() const = 0;
  // The row's data; none outside the rows.
  virtual VSResourceListRowDataPtr rowData(qint64 row) = 0;
  // The row of the record (that very object), of the record of the key; -1 when none.
  virtual qint64 RowWithResource(const std::shared_ptr<Resource>& record) const = 0;
  virtual qint64 RowWithKey(const RecordKey& key) const = 0;
  // The row's record as last read or stored; none for a record never stored or never read.
  virtual std::shared_ptr<Resource> StoredCopy(const VSResourceListRowData& row) const = 0;
  virtual void SetStoredCopy(VSResourceListRowData& row, std::shared_ptr<Resource> copy) = 0;
  // The key the row is filed under, and the row's record took another key: the rows file it under
  // that key.
  virtual RecordKey KeyOfRow(const VSResourceListRowData& row) const = 0;
  virtual void KeyChanged(VSResourceListRowData& row, const RecordKey& key) = 0;
  // The record's row redraws its cells (`sortOnly`: the sort column alone, for a row still read).
  virtual void RefreshRow(qint64 row, bool sortOnly = false) = 0;
  virtual void RefreshRecord(const std::shared_ptr<Resource>& record) = 0;
  // Puts a row whose sort text changed in its place.
  virtual void Sort() = 0;
  // A new row for the record the road made (new, or a copy on its way) under its key.
  virtual void AddRecord(const RecordKey& key, const std::shared_ptr<Resource>& record) = 0;
  // The row goes; the record's file, if any, stays.
  virtual void RemoveRow(qint64 row) = 0;
  // The row's record goes back to its stored copy, in place (the same object), the row staying
  // the record's.
  virtual void RevertRecord(qint64 row) = 0;
  // The row's record gives way to what the next listing reads of its file; until then nothing of it
  // is shown to type on, and a listing that finds no file lets the row go.
  virtual void AwaitListing(qint64 row) = 0;
  // Forgets every row, as the page becomes active (rows that list their folder themselves).
  virtual void Clear() = 0;

  // ---- The user's choice
  virtual qint64 SelectedRow() const = 0;
  // Selects the row (-1: none) without telling anyone.
  virtual void SelectQuietly(qint64 row) = 0;
  // Chooses the row as the user chooses one: the road hears SelectionWillChange and then, when
  // it went ahead, SelectionChanged.
  virtual void ChooseRow(qint64 row) = 0;
  // The row the next listing's end leaves chosen, by key (none: no row).
  virtual void ChooseAfterListing(const RecordKey& key) = 0;

  // ---- The folder and its listings
  // The folder the records' files are in ("macros/", "functions/").
  virtual QString folder() const = 0;
  // The records' folder moved: their files are in `to` now.
  virtual void setFolder(const QString& to) = 0;
  // Lists the folder again.
  virtual void Relist() = 0;
  virtual bool listingInProgress() const = 0;
  // Whether a listing of the folder has ended since the rows were cleared: until one has, a key
  // past the rows may be held.
  virtual bool Whole() const = 0;
  // Says that no key past the rows is known to be free for a new record, and why, while a listing
  // of the folder failed or was cut short (the rows may miss records it holds), or for `alsoWhy`,
  // the asker's own reason if any (said when the listing itself was whole); true when it said so.
  // Every road that offers a key not held (New, a copy's key) asks this first.
  virtual bool RefuseNewKey(const QString& alsoWhy) = 0;
  // The highest number a row holds (0 and above); rows of named records hold none.
  virtual qint64 HighestNumber() const = 0;
  // A change of the show wrote the file of the record of that key (a store of another record, a
  // copy): what is read of it on its way may be the file before, so the next listing reads it
  // again. The row of `writer`, holding what was written, stays as it is.
  virtual void ReadAgainAtNextListing(const RecordKey& key, const Resource* writer) = 0;

  // ---- Reads
  // The read of the row's record into `copy` is taken as `take`; false when the rows no longer
  // want it (the row holds another record, or the read was dropped since it was asked for).
  virtual bool ApplyRead(qint64 row, const std::shared_ptr<Resource>& copy, Take take) = 0;
  // Where the rows read their records themselves, for the page's listener: the dirty rows' records
  // are asked for; the chosen record is read again into a copy (false when no read was asked); a
  // read of the record could not be made (`code`): true when the record had never been read, and
  // is not now. The reads' replies reach the road through the listener.
  virtual void LoadDirty(VSWebDAVListener* listener) = 0;
  virtual bool Reread(EditorWindow& window, const std::shared_ptr<Resource>& record, VSWebDAVListener* listener) = 0;
  virtual bool ReadFailed(const std::shared_ptr<Resource>& record, qint64 code) = 0;
  // Forgets the reads of the record on their way: their replies change nothing.
  virtual void DropReads(const Resource& record) = 0;

  // ---- Changes the rows make of their own (clipboard) and deletions
  // Whether a paste of the record is on its way; for one, whether it was refused, asked when
  // needed. None where the rows paste nothing.
  virtual std::function<bool()> PasteRefused(const std::shared_ptr<Resource>& record) const = 0;
  bool PasteOut(const std::shared_ptr<Resource>& record) const { return bool(PasteRefused(record)); }
  // Queues the deletion of the record's file behind the window's earlier changes; `done` hears
  // (path, 0 or error, whether a deletion was sent). See RecordDeletions.
  virtual void DeleteRecordFile(const std::shared_ptr<Resource>& record,
                                const std::function<void(const QString& path, qint64 result, bool sent)>& done) = 0;
  // For a deletion of the record's file at `path` on its way: its answer, read once it has come.
  // None when none is out.
  virtual std::shared_ptr<const DeletionAnswer> DeletionOut(const std::shared_ptr<Resource>& record,
                                                            const QString& path) const = 0;
  // Whether a deletion of the record's file is on its way, at whichever path it was asked at (the
  // record may have gone back to another since: a renumbering ahead of it given up).
  virtual bool DeletionOut(const std::shared_ptr<Resource>& record) const = 0;

  // ---- Questions the rows ask in their own words
  // Before the record is stored under `newName`'s key, which another row has; nothing when the
  // asker went while the question was up.
  virtual std::optional<bool> AskToMove(const Resource& record, const QString& currentName, const QString& newName) = 0;
  // Before a copy is stored under the key, which another row may have.
  virtual std::optional<bool> AskToCopy(const RecordKey& key, const QString& sourceName, const QString& targetName) = 0;
};
