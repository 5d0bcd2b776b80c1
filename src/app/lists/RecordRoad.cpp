// The record road's list, the record shown, reads, the leave, and new, duplicate, delete and
// revert.
#include "lists/RecordRoad.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <utility>

#include "AppliedStore.h"
#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "OptionKey.h"
#include "PendingStore.h"
#include "Resource.h"
#include "SentUnanswered.h"
#include "StringHelpers.h"
#include "base/RecordNumberField.h"
#include "base/SystemBeep.h"
#include "editor/DuplicateWindow.h"
#include "lists/VSResourceListRowData.h"
#include "panels/VSEditorPanel.h"
#include "transport/ListenerErrors.h"
#include "transport/VSWebDAVListener.h"

QWidget* RecordRoad::Page::NumberEntry() const { return NumberField(); }

RecordKey RecordRoad::Page::KeyOf(const Resource& record) const { return RecordKey::Number(record.resID); }

RecordKey RecordRoad::Page::TypedKeyOf(const Resource& record) const {
  return RecordKey::Number(record.newResID != -1 ? record.newResID : record.resID);
}

void RecordRoad::Page::TakeKey(Resource& record, const RecordKey& key) const {
  record.resID = key.number();
  record.newResID = -1;
}

void RecordRoad::Page::PutKeyBack(Resource& record, const RecordKey& old, const RecordKey& applied) const {
  const qint64 typed = record.newResID;
  record.resID = old.number();
  record.newResID = typed != -1 ? typed : applied.number();
  if (record.newResID == record.resID) record.newResID = -1;
}

RecordKey RecordRoad::Page::FreeName(qint64, const std::function<bool(const RecordKey&)>&) const { return {}; }

QString RecordRoad::Page::CopyName(const Resource& source, const std::function<bool(const RecordKey&)>&) const {
  return NameOf(source);
}

RecordKey RecordRoad::Page::CopyKey(const Resource&, const QString& name) const { return RecordKey::Name(name); }

std::optional<bool> RecordRoad::Page::AskToOverwrite(RecordRows& rows, const Resource& record, const RecordKey& key,
                                                     bool) {
  return rows.AskToMove(record, RecordName(KeyOf(record)), RecordName(key));
}

std::optional<bool> RecordRoad::Page::AskToCopyOver(RecordRows& rows, const RecordKey& source, const RecordKey& key) {
  return rows.AskToCopy(key, RecordName(source), RecordName(key));
}

namespace {
// The item that writes a copy as it is, from what the page holds of its record.
std::shared_ptr<AsyncItem> StoreCopyItem(const std::shared_ptr<Resource>& copy,
                                         std::function<void(qint64 result)> done) {
  return AsyncItem::StoreResource(
      copy, QVariant(),
      [done = std::move(done)](const std::shared_ptr<Resource>&, qint64 result, const QVariant&) { done(result); });
}
}  // namespace

std::shared_ptr<AsyncItem> RecordRoad::Page::CopyItem(const std::shared_ptr<Resource>& copy, const QString&,
                                                      std::function<void(qint64 result)> done) {
  return StoreCopyItem(copy, std::move(done));
}

RecordRoad::RecordRoad(VSEditorPanel& panel, Page& page, RecordRows& rows, VSWebDAVListener& listener, Words words)
    : mPanel(panel), mPage(page), mRows(rows), mListener(listener), mWords(std::move(words)) {
  mRows.Attach(*this);
}

RecordRoad::~RecordRoad() = default;

bool RecordRoad::HoldsUnsaved(const std::shared_ptr<Resource>& record) const {
  if (!record) return false;
  // Never stored, or a store of it on its way (a copy's or a paste's among them).
  if (ReadWaits(record)) return true;
  // The record shown with edits typed.
  if (record == mShown && mPanel.touched()) return true;
  const std::shared_ptr<Resource> stored = StoredCopyOf(mRows.rowData(mRows.RowWithResource(record)));
  return stored && !record->IsEqualTo(stored.get());
}

void RecordRoad::Activate() {
  mRows.Clear();
  mUnreadable.clear();
  mNewRecord = nullptr;
  mRefusedNew.clear();
  mMaybeStored.clear();
  mAsDeleted.clear();
  mCopiesOut.clear();
  mCopiesOverOut.clear();
  mHeirsOut.clear();
  mOldFilesUnread.clear();
  mCopiedOverUnread.clear();
  mNewAfterListing = nullptr;
  mNewWaited = false;
}

void RecordRoad::RefreshList() {
  // A closing window's list is not read again: no reply would reach it.
  EditorWindow* editor = mPanel.editorWindow();
  if (!editor || editor->closing()) return;
  ++mListingsStarted;
  mRows.Relist();
}

bool RecordRoad::Tell(const QString& message, const QString& explanation) const {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  return DialogPresenter::AskAbout(&mPanel, dialog).has_value();
}

qint64 RecordRoad::SelectedRow() const { return mRows.SelectedRow(); }

QString RecordRoad::KeysWord() const { return mWords.byName ? QStringLiteral("names") : QStringLiteral("numbers"); }

qint64 RecordRoad::RowOfPath(const QString& path) const {
  for (qint64 row = 0; row < mRows.RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mRows.rowData(row);
    if (rd && rd->res() && path.endsWith(rd->res()->Path(), Qt::CaseInsensitive)) return row;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// The record shown

void RecordRoad::ShowRecord(const std::shared_ptr<Resource>& record, bool refresh) {
  if (record != mShown) mEditedSinceApply = false;
  mShown = record;
  mViewPath = record ? record->Path() : QString();
  if (record && record->valid)
    mPage.ShowInEditors(record, refresh);
  else
    mPage.ClearEditors();
}

void RecordRoad::ClearFields() {
  mShown.reset();
  mViewPath.clear();
  mPage.ClearEditors();
  mPage.EnableDelete(false);
  mPanel.setTouched(false);
  mPage.UpdateButtons();
}

void RecordRoad::CheckTouched() {
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mRows.rowData(row);
  if (row < 0 || !rd || !rd->res()) {
    mPanel.setTouched(false);
  } else {
    const bool isNew = NeverStored(rd->res());
    // A refused number is an edit too: it keeps Apply (which says why it cannot store) at hand. A
    // record never read (its file unreadable) shows nothing to edit, an empty number neither.
    const RecordNumberField* number = mPage.NumberField();
    const bool refused = rd->res() == mShown && number && number->isEnabled() && number->refused();
    const std::shared_ptr<Resource> stored = mRows.StoredCopy(*rd);
    // While a deletion of the record is on its way, what it held as the deletion was asked for is
    // the user's no longer: only what was typed since touches the page, for a leave to store.
    const bool dealtWith = mRows.DeletionOut(rd->res()) && !TypedSinceShownDeleted(rd->res());
    mPanel.setTouched(refused || (!dealtWith && (isNew || (stored && !rd->res()->IsEqualTo(stored.get())) ||
                                                 mPage.EditsBesideRecord())));
  }
  mPage.UpdateButtons();
}

bool RecordRoad::HoldsUnstoredEdits(const std::shared_ptr<Resource>& record) const {
  return record && ((record == mShown && mPanel.touched()) || HoldsEdits(record) || Storing(record.get()));
}

bool RecordRoad::ShownNeverStored() const {
  const VSResourceListRowDataPtr rd = mRows.rowData(SelectedRow());
  return rd && NeverStored(rd->res());
}

bool RecordRoad::RevertEnabled() const {
  const VSResourceListRowDataPtr rd = mRows.rowData(SelectedRow());
  return mPanel.touched() && rd && (mRows.StoredCopy(*rd) || NeverStored(rd->res()));
}

bool RecordRoad::DataChanged(const std::shared_ptr<Resource>& record, bool refresh) {
  const VSResourceListRowDataPtr rd = mRows.rowData(SelectedRow());
  if (!rd || rd->res() != record) return false;
  mEditedSinceApply = true;
  // The page's row stays chosen through a listing that was to select another (a copy's).
  mRows.ChooseAfterListing(mRows.KeyOfRow(*rd));
  CheckTouched();
  if (refresh) ShowRecord(record, true);
  mRows.RefreshRecord(record);
  return true;
}

void RecordRoad::EditedBesideRecord() {
  mEditedSinceApply = true;
  CheckTouched();
}

// ---------------------------------------------------------------------------------------------
// Selection and reading

bool RecordRoad::SelectionWillChange(qint64 current) {
  // Edits left behind are stored; when they cannot be, the user stays on them.
  // A page gone while the apply asked keeps the list from going on as well.
  if (mPanel.touched() && current >= 0 &&
      ModalAnswer::About(&mPanel, [&] { return DoApply(current, ApplyBy::Road); }) != true)
    return true;
  // The record stays shown while the page holds its store back.
  return mPage.HoldsStore();
}

void RecordRoad::SelectionChanged() {
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mRows.rowData(row);
  if (row < 0 || !rd || !rd->res()) {
    mRows.ChooseAfterListing(RecordKey());
    ClearFields();
    return;
  }
  const std::shared_ptr<Resource> record = rd->res();
  mRows.ChooseAfterListing(mRows.KeyOfRow(*rd));
  if (record == mShown) return;
  if (rd->loading)
    ClearFields();
  else
    ShowRecord(record, false);
  mPage.EnableDelete(true);
  CheckTouched();
  // The record is read again into a copy, so that edits typed meanwhile are not lost; not while
  // its store is on its way, whose answer the read may pass with the file before it.
  if (EditorWindow* editor = mPanel.editorWindow(); editor && !ReadWaits(record) && !rd->loading)
    mRows.Reread(*editor, record, &mListener);
}

void RecordRoad::ListingEnded() {
  // The listing took the row of the record shown away with its file (gone under the page; a row
  // with edits stays), and the list chose another row in its place, or none, telling no one: the
  // page shows what is chosen, else an edit typed there would go to the record gone.
  if (mShown && mRows.RowWithResource(mShown) < 0) SelectionChanged();
  LoadDirtyRows();
  mPage.RowsChanged();
  MakeWaitingNew();
}

void RecordRoad::MakeWaitingNew() {
  if (!mNewAfterListing) return;
  // After the rows' own work of the listing's end: a merged listing may run next, and New waits
  // for that one too.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!mNewAfterListing) return;
        // Not under another question (a dialog's own loop runs this turn): made once it is gone.
        if (QWidget* question = QApplication::activeModalWidget()) {
          WhenHidden(question, [road = QPointer<RecordRoad>(this)] {
            if (road) road->MakeWaitingNew();
          });
          return;
        }
        const std::function<void()> again = std::exchange(mNewAfterListing, nullptr);
        // Nor on a page the user has left.
        if (!mPanel.isVisible()) return;
        // The pressed New is made, whatever was typed on the record shown meanwhile (or put back
        // on it by a refusal): it is left as a choice of another record leaves it, its edits
        // stored, or kept and told where they cannot be, and then New goes on or stops, said.
        // Its question may outlive the page: nothing of the page is touched after that.
        mNewWaited = true;
        (void)ModalAnswer::About(&mPanel, [&again] { again(); });
      },
      Qt::QueuedConnection);
}

void RecordRoad::WhenHidden(QWidget* widget, std::function<void()> then) {
  // Once: the filter goes with the first hide (or the widget).
  class HideFilter : public QObject {
   public:
    HideFilter(QWidget* watched, std::function<void()> then) : QObject(watched), mThen(std::move(then)) {
      watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Hide && mThen) {
        watched->removeEventFilter(this);
        // After the question's own loop has ended.
        QMetaObject::invokeMethod(qApp, std::exchange(mThen, nullptr), Qt::QueuedConnection);
        deleteLater();
      }
      return false;
    }

   private:
    std::function<void()> mThen;
  };
  new HideFilter(widget, std::move(then));
}

void RecordRoad::LoadDirtyRows() {
  if (mPanel.editorWindow()) mRows.LoadDirty(&mListener);
}

bool RecordRoad::LoadWaits(const std::shared_ptr<Resource>& record, bool listed) const {
  // A record whose deletion is on its way is not read (TakeRead): its row is read once the
  // deletion is answered, if it is still listed.
  return (ReadWaits(record) && !(listed && MayHaveFile(record))) || mRows.DeletionOut(record);
}

bool RecordRoad::ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  const std::shared_ptr<Resource> object = data.value<std::shared_ptr<Resource>>();
  // The load of a listed row, into a copy of its record.
  const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>();
  if (!object || !rowRecord) return false;
  // Whatever happens below, the next records are asked for when this one is done.
  const auto next = qScopeGuard([this] { LoadDirtyRows(); });
  TakeRead(rowRecord, object);
  return true;
}

bool RecordRoad::ReadCame(const std::shared_ptr<Resource>& record, const std::shared_ptr<Resource>& copy) {
  return TakeRead(record, copy) == RecordRows::Take::kWhole;
}

RecordRows::Take RecordRoad::TakeRead(const std::shared_ptr<Resource>& rowRecord,
                                      const std::shared_ptr<Resource>& object) {
  using Take = RecordRows::Take;
  const qint64 row = mRows.RowWithResource(rowRecord);
  const VSResourceListRowDataPtr rd = mRows.rowData(row);
  // A read answered while the record's deletion is on its way is dropped: taken whole it would
  // show over what the page held at the Delete, which a deletion not done gives back, and taken
  // under the record it would hold up a file another wrote as the record's own. The deletion's
  // answer takes the row, or the next listing reads the file again. Dropped, it showed the user
  // nothing of a copy made over the record: that copy is still unread.
  if (mRows.DeletionOut(rowRecord)) {
    mRows.ApplyRead(row, object, Take::kNothing);
    mRows.ReadAgainAtNextListing(mPage.KeyOf(*rowRecord), nullptr);
    return Take::kNothing;
  }
  mCopiedOverUnread.removeIf([&rowRecord](const auto& over) { return over.expired() || over.lock() == rowRecord; });
  // A listing's view of a file that a store of another record, never stored, not answered in time,
  // sent there: holding what was sent, it is that record's file, which goes back to it.
  if (const std::shared_ptr<Resource> owner = SentHereBy(rowRecord, *object)) {
    mRows.ApplyRead(row, object, Take::kNothing);
    BackToItsFile(owner, row, object);
    return Take::kNothing;
  }
  // A record never stored whose file a listing found: holding what a store not answered in time
  // sent, the file is the record's, which is a stored record now, what was typed on it kept against
  // its file as over any stored one's. Holding anything else, it is another's: the record stays
  // one never stored.
  if (MayHaveFile(rowRecord)) {
    const QList<std::shared_ptr<Resource>> sent = SentWithoutAnswer(rowRecord);
    mMaybeStored.remove(rowRecord.get());
    if (!::SentUnanswered::Holds(*object, sent)) {
      mRows.ApplyRead(row, object, Take::kNothing);
      return Take::kNothing;
    }
    if (!mRows.ApplyRead(row, object, Take::kUnderEdits)) return Take::kNothing;
    SetNeverStored(rowRecord, false);
    if (row == SelectedRow()) CheckTouched();
    mRows.RefreshRow(row);
    return Take::kUnderEdits;
  }
  // The file of a record edited on the page (typed, or kept after a refusal) may have been written
  // since it was read (a copy or paste over it): the edits stay, kept against what it holds now.
  if (!ReadWaits(rowRecord) && HoldsUnsaved(rowRecord)) {
    if (!mRows.ApplyRead(row, object, Take::kUnderEdits)) return Take::kNothing;
    if (row == SelectedRow()) CheckTouched();
    return Take::kUnderEdits;
  }
  if (!mRows.ApplyRead(row, object, Take::kWhole)) return Take::kNothing;
  ForgetUnreadable(rowRecord.get());
  const std::shared_ptr<Resource> read = rd ? rd->res() : object;
  if (row == SelectedRow()) {
    ShowRecord(read, false);
    mPage.EnableDelete(true);
    CheckTouched();
  }
  mRows.RefreshRecord(read);
  mRows.Sort();
  return Take::kWhole;
}

std::shared_ptr<Resource> RecordRoad::SentHereBy(const std::shared_ptr<Resource>& view, const Resource& read) {
  std::shared_ptr<Resource> record;
  // The view's read decides, whatever it finds.
  mOldFilesUnread.removeIf([&](const auto& unread) {
    const std::shared_ptr<Resource> waiting = unread.second.lock();
    if (waiting == view) record = unread.first.lock();
    return !waiting || waiting == view;
  });
  if (!record || !NothingOfTheUsers(view) || !MayHaveFile(record) || mRows.RowWithResource(record) < 0) return nullptr;
  const QList<std::shared_ptr<Resource>> here = ::SentUnanswered::To(view->Path(), SentWithoutAnswer(record));
  return !here.isEmpty() && ::SentUnanswered::Holds(read, here) ? record : nullptr;
}

void RecordRoad::BackToItsFile(const std::shared_ptr<Resource>& record, qint64 viewRow,
                               const std::shared_ptr<Resource>& read) {
  const VSResourceListRowDataPtr rd = mRows.rowData(mRows.RowWithResource(record));
  const VSResourceListRowDataPtr view = mRows.rowData(viewRow);
  if (!rd || !view || !view->res()) return;
  const RecordKey key = mPage.KeyOf(*view->res());
  mRows.RemoveRow(viewRow);
  // A read of it under the key it leaves would bring another's file.
  mRows.DropReads(*record);
  // As a refused renumbering puts it back: the number it was applied to is typed on it still.
  mPage.PutKeyBack(*record, key, mPage.KeyOf(*record));
  mRows.KeyChanged(*rd, key);
  mMaybeStored.remove(record.get());
  SetNeverStored(record, false);
  // What was typed on it stays, kept against its file as over any stored record's.
  mRows.SetStoredCopy(*rd, read);
  mRows.RefreshRecord(record);
  mRows.Sort();
  if (record == mShown) {
    mViewPath = record->Path();
    ShowRecord(record, true);
  }
  if (record == mShown || mRows.RowWithResource(record) == SelectedRow()) {
    mRows.ChooseAfterListing(key);
    CheckTouched();
  }
  mPage.RowsChanged();
}

bool RecordRoad::Unreadable(const Resource& record) const {
  return std::any_of(mUnreadable.cbegin(), mUnreadable.cend(),
                     [&record](const std::weak_ptr<const Resource>& r) { return r.lock().get() == &record; });
}

void RecordRoad::ForgetUnreadable(const Resource* record) {
  mUnreadable.removeIf([record](const std::weak_ptr<const Resource>& r) { return r.expired() || r.lock().get() == record; });
}

bool RecordRoad::ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  DebugExtensions::Log(QStringLiteral("Error %1 reading %2").arg(code).arg(path));
  const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>();
  if (!rowRecord) return false;
  // A record never read is marked unreadable; a reread of one read before changes nothing. The
  // rest goes on loading either way.
  if (mRows.ReadFailed(rowRecord, code)) {
    if (!Unreadable(*rowRecord)) mUnreadable.append(rowRecord);
    mRows.RefreshRow(mRows.RowWithResource(rowRecord));
  }
  LoadDirtyRows();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The leave

bool RecordRoad::StorePendingEdits() {
  if (!mPanel.touched()) return true;
  const qint64 row = SelectedRow();
  // DoApply has told the user whenever it answers false; a page gone meanwhile stores nothing.
  return ModalAnswer::About(&mPanel, [this, row] { return DoApply(row, ApplyBy::Leave); }) == true;
}

bool RecordRoad::HasPendingEdits() const {
  // The record shown held back behind its deletion is the window's kept work, which the leave asks
  // about, once a kept ticket of the window holds it; as the window ends unasked nobody is asked,
  // and the page holds what it did not store. Held back with no such ticket, it is the page's
  // own: a leave, which stores nothing of it, stays and tells.
  const EditorWindow* editor = mPanel.editorWindow();
  const bool kept = mShown && editor && !editor->EndsUnasked() && HeldBackBehindDeletion(mShown) &&
                    editor->holdsKeptEditsOf(mShown.get());
  return (mPanel.touched() && !kept) || !mPendingStores.isEmpty();
}

void RecordRoad::ShowKept(const QString& record) {
  // Chosen as the user chooses it: the record shown before is applied first.
  mRows.ChooseRow(RowOfPath(record));
}

// ---------------------------------------------------------------------------------------------
// New, duplicate, delete, revert

std::shared_ptr<Resource> RecordRoad::ListedNewRecord() const {
  return mNewRecord && mRows.RowWithResource(mNewRecord) >= 0 ? mNewRecord : nullptr;
}

qint64 RecordRoad::newResource() const {
  const std::shared_ptr<Resource> made = ListedNewRecord();
  return made ? made->resID : -1;
}

bool RecordRoad::KeyTaken(const RecordKey& key) const {
  if (mRows.RowWithKey(key) >= 0) return true;
  // A key a store out may give back (a refused renumbering takes its old key again) is not free
  // yet.
  return std::any_of(mPendingStores.cbegin(), mPendingStores.cend(),
                     [&key](const std::shared_ptr<AppliedStore>& store) { return store->oldKey == key; });
}

QString RecordRoad::StillListingWhy(const QString& folder, const QString& resourceName) {
  return QStringLiteral("The folder %1 is still being listed: make the new %2 once its list has come.")
      .arg(StringExtensions::InQuotes(folder), resourceName.toLower());
}

QString RecordRoad::StillListing() const {
  return mRows.Whole() ? QString() : StillListingWhy(mRows.folder(), mWords.resourceName);
}

RecordKey RecordRoad::FreeKey(qint64 kind) const {
  if (mWords.byName) return mPage.FreeName(kind, [this](const RecordKey& key) { return KeyTaken(key); });
  return RecordKey::Number(FreeNumber());
}

qint64 RecordRoad::FreeNumber() const {
  // A number a store out may give back is not free yet.
  qint64 highest = mRows.HighestNumber();
  for (const std::shared_ptr<AppliedStore>& store : std::as_const(mPendingStores))
    highest = std::max(highest, store->oldKey.number());
  return mPage.NextNumber(highest);
}

bool RecordRoad::ReadyForNew(std::function<void()> again) {
  mNewAfterListing = nullptr;
  const bool waited = std::exchange(mNewWaited, false);
  if (!mPanel.editorWindow()) return false;
  // Rows that are no whole listing of the folder know no free key: one past them may be held.
  if (mRows.RefuseNewKey(StillListing())) return false;
  // The press stored the edits shown; a New that waited for a listing stores only what was typed
  // since. Edits its store gave back (refused, kept by the window) stay kept: storing them again
  // at each listing's end, each refusal asking for the next listing, would never make the record.
  if (mPanel.touched() && (!waited || EditedSinceDealtWith()) && !DoApply(SelectedRow(), ApplyBy::Road)) return false;
  // The record shown is not left while the page holds its store back.
  if (mPage.HoldsStore()) return false;
  if (const std::shared_ptr<Resource> made = ListedNewRecord()) {
    // One new record at a time: the unsaved one is chosen again as the user chooses a row, so that
    // the page shows it and what is typed next goes into it, not into the record shown before.
    mRows.ChooseRow(mRows.RowWithResource(made));
    return false;
  }
  if (mRows.listingInProgress()) {
    mNewAfterListing = std::move(again);
    return false;
  }
  return true;
}

void RecordRoad::DoNew(qint64 kind) {
  if (!ReadyForNew([this, kind] { DoNew(kind); })) return;
  ListNew(mPage.NewRecord(FreeKey(kind), kind));
}

void RecordRoad::DoNewMade(const std::function<std::shared_ptr<Resource>()>& make) {
  if (!ReadyForNew([this, make] { DoNewMade(make); })) return;
  const std::shared_ptr<Resource> record = make();
  if (!record) return;
  // A key another record has, listed since the page offered it, makes no record over it.
  if (const RecordKey key = mPage.KeyOf(*record); KeyTaken(key)) {
    SystemBeep::Beep();
    Tell(StringExtensions::AlreadyExists(mPage.RecordName(key)),
         QStringLiteral("No new %1 was made.").arg(mWords.resourceName.toLower()));
    return;
  }
  ListNew(record);
}

void RecordRoad::ListNew(const std::shared_ptr<Resource>& record) {
  if (!record) return;
  const RecordKey key = mPage.KeyOf(*record);
  record->valid = true;
  record->directory = mRows.folder();
  mNewRecord = record;
  mRows.AddRecord(key, record);
  if (const VSResourceListRowDataPtr rd = mRows.rowData(mRows.RowWithResource(record))) {
    rd->dirty = false;
    rd->loading = false;
  }
  mRows.RefreshRecord(record);
  mPage.RowsChanged();
  mRows.SelectQuietly(mRows.RowWithResource(record));
  mRows.ChooseAfterListing(key);
  ShowRecord(record, false);
  mPage.EnableDelete(true);
  CheckTouched();
  mPage.FocusNewRecord();
}

void RecordRoad::DeleteSelected() {
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mRows.rowData(row);
  EditorWindow* editor = mPanel.editorWindow();
  if (row < 0 || !rd || !rd->res() || !editor) return;
  const std::shared_ptr<Resource> record = rd->res();
  // A record never stored, with no copy onto it on its way, has no file to delete: it is only
  // dropped.
  if (!NothingToDelete(record) &&
      FolderMoveRefuses(editor, &mPanel, mRows.folder(),
                        mPage.RecordName(mPage.KeyOf(*record)) + QStringLiteral(" cannot be deleted now."),
                        mWords.folderName, QStringLiteral("Delete it again once it has its new name.")))
    return;
  if (!OptionKey::Held()) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.title = mPage.DeleteTitle();
    dialog.message = mPage.DeleteQuestion(*record);
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(&mPanel, dialog) != DialogPresenter::Button::Action) return;
  }
  const bool heldEdits = DeletionAsked(record);
  // What was typed on it before is the user's no longer: no store's answer stores it behind the
  // deletion, which would bring the record back. Only what is typed on it since is an edit
  // (EditedSinceDealtWith): the end of a number's entry stores nothing typed before.
  if (record == mShown) mApplyWhenNumberEnds = false;
  if (NothingToDelete(record)) {
    Revert();
    return;
  }
  const QPointer<RecordRoad> guard(this);
  const QString path = record->Path();
  // What the folder held of it, which its page tells the controller is gone.
  const std::shared_ptr<Resource> stored = mRows.StoredCopy(*rd);
  // A store of the window's, which tells a refusal, also once the page has gone.
  const std::shared_ptr<PendingStore> ticket =
      editor->BeginStore(mPage.RecordName(mPage.KeyOf(*record)) + QStringLiteral(" could not be deleted."));
  ticket->setRefusalEnd(QStringLiteral("It stays in the list."));
  mRows.DeleteRecordFile(record, [this, guard, path, ticket, stored, deleted = std::weak_ptr<Resource>(record),
                                  heldEdits](const QString&, qint64 answer, bool sent) {
    // A cut before may have removed the file already.
    const qint64 result = ListenerErrors::DeletionResult(answer);
    // Not answered in time, the file may be gone or not: the listing tells.
    const bool unanswered = result == ListenerErrors::kNoAnswer;
    // Not made, or maybe not: what was typed on the record is kept on the page again.
    const bool kept =
        guard && result != AsyncItem::kResultSuccess && DeletionNotDone(path, deleted.lock(), heldEdits, result, *ticket, false);
    if (guard && (result == AsyncItem::kResultSuccess || unanswered)) {
      if (!unanswered) GoneWithItsFile(path, deleted.lock(), sent);
      mPage.Changed({Page::Change::kDeleted, stored, nullptr});
    }
    // Refused too: the row's file may have changed while no read of it was made.
    if (guard) RefreshList();
    ticket->Answer(result, kept);
  });
  mPanel.setTouched(false);
}

// The deleted record leaves the list at once, edits and all: a row kept for its unapplied edits
// would otherwise outlive the listing and be stored again when left. The panel showing it clears.
// Both go by the file: the row's record may have been read again meanwhile. A record applied,
// copied or pasted there after its deletion was asked for stays: the queue stores it after the
// deletion, anew; so does a record never stored, which had no file to lose.
void RecordRoad::FileDeleted(const QString& path, const std::shared_ptr<Resource>& deleted) {
  if (!deleted) return;
  // What a request not answered in time sent there is gone; what went elsewhere may be there still.
  if (const auto sent = mMaybeStored.find(deleted.get());
      sent != mMaybeStored.end() && sent->record.lock() == deleted) {
    sent->copies.removeIf([&path](const std::shared_ptr<Resource>& copy) {
      return copy->Path().compare(path, Qt::CaseInsensitive) == 0;
    });
    if (sent->copies.isEmpty()) mMaybeStored.erase(sent);
  }
  // Its stores still out came after the deletion (the queue answers in order).
  StoresAnewFrom(path, deleted);
  // No row holds it (a paste over it on its way): it has no file now, and that paste refused
  // brings back no stored copy of it.
  if (mRows.RowWithResource(deleted) < 0) SetNeverStored(deleted, true);
}

void RecordRoad::StoresAnewFrom(const QString& path, const std::shared_ptr<Resource>& record, bool maybeThere) {
  if (maybeThere) NoteStoredCopyMaybeThere(record, path);
  // When the first went out from that file, under this number or to another, it stores the record
  // anew, and refused, the record is one never stored, claiming no stored copy (passed on to the
  // next store, as a refusal passes what it would go back to).
  if (AppliedStore* first = FirstStoreFrom(path, record)) {
    first->wasNew = true;
    first->previousCopy = nullptr;
  }
}

AppliedStore* RecordRoad::FirstStoreFrom(const QString& path, const std::shared_ptr<Resource>& record) const {
  const auto first =
      std::find_if(mPendingStores.cbegin(), mPendingStores.cend(),
                   [&record](const std::shared_ptr<AppliedStore>& store) { return store->record == record; });
  return first != mPendingStores.cend() && (*first)->oldPath.compare(path, Qt::CaseInsensitive) == 0 ? first->get()
                                                                                                       : nullptr;
}

void RecordRoad::GoneWithItsFile(const QString& path, const std::shared_ptr<Resource>& deleted, bool sent) {
  GivenUpKeyDeleted(path, deleted);
  // Its row goes by the file, also when it holds the record read again meanwhile (another object:
  // the deleted one may be gone). Nothing of the record's there, nothing was deleted: only the
  // record's own row goes, not one another's file has there; the record has no file there all
  // the same.
  if (sent || (deleted && mRows.RowWithResource(deleted) == RowOfPath(path)))
    RecordDeleted(path, deleted);
  else
    FileDeleted(path, deleted);
}

void RecordRoad::GivenUpKeyDeleted(const QString& path, const std::shared_ptr<Resource>& deleted) {
  if (!deleted || deleted->Path().compare(path, Qt::CaseInsensitive) == 0 || NeverStored(deleted) ||
      Storing(deleted.get()) || TypedSinceShownDeleted(deleted))
    return;
  const qsizetype at = AsDeletedAt(deleted.get());
  if (at < 0 || !mAsDeleted[at].behindGivenUp) return;
  // Storing that key again would bring back what the user took away; the record's file under its
  // old key, and the clipboard a cut filled, hold the record still.
  mAsDeleted.removeAt(at);
  RevertRow(mRows.RowWithResource(deleted));
}

void RecordRoad::RecordDeleted(const QString& path, const std::shared_ptr<Resource>& deleted) {
  FileDeleted(path, deleted);
  const qint64 row = RowOfPath(path);
  if (const VSResourceListRowDataPtr rd = mRows.rowData(row); rd && rd->res()) {
    // The record deleted goes even when a store of it, refused since, left it one never stored.
    const bool theDeleted = deleted && rd->res() == deleted;
    if (Storing(rd->res().get()) || (!theDeleted && ReadWaits(rd->res()))) return;
    if (theDeleted) {
      SetNeverStored(deleted, false);
      ForgetAsDeleted(deleted.get());
    }
  }
  const bool shown = !mViewPath.isEmpty() && mViewPath.compare(path, Qt::CaseInsensitive) == 0;
  if (shown) mRows.SelectQuietly(-1);
  if (row >= 0) mRows.RemoveRow(row);
  if (shown) {
    mRows.ChooseAfterListing(RecordKey());
    ClearFields();
  }
  mPage.RowsChanged();
}

void RecordRoad::DuplicateShowDialog() {
  const VSResourceListRowDataPtr rd = mRows.rowData(SelectedRow());
  if (SelectedRow() < 0 || !rd || !rd->res() || mRows.RefuseNewKey(StillListing())) return;
  DuplicateWindow* dialog = DuplicateWindow::AskedBy(&mPanel);
  dialog->objectName = mWords.resourceName;
  dialog->idMultiplier = mWords.idMultiplier;
  dialog->oldName.clear();
  dialog->newName.clear();
  if (mWords.byName) {
    // By name: the sheet proposes one no record has, and the page makes the copy's key of the name
    // typed; a name it does not take makes no copy.
    dialog->oldName = mPage.NameOf(*rd->res());
    dialog->newName = mPage.CopyName(*rd->res(), [this](const RecordKey& key) { return KeyTaken(key); });
    connect(dialog, &DuplicateWindow::DuplicateByName, this,
            [this, source = std::weak_ptr<Resource>(rd->res())](DuplicateWindow*, const QString&, const QString& name) {
              const std::shared_ptr<Resource> record = source.lock();
              if (!record || mRows.RowWithResource(record) < 0) return;
              const RecordKey target = mPage.CopyKey(*record, name);
              if (target.isNone()) {
                SystemBeep::Beep();
                return;
              }
              Duplicate(mPage.KeyOf(*record), target);
            });
  } else {
    dialog->srcID = rd->res()->resID;
    dialog->dstID = FreeNumber();
    connect(dialog, &DuplicateWindow::Duplicate, this, [this](DuplicateWindow*, qint64 srcID, qint64 dstID) {
      Duplicate(RecordKey::Number(srcID), RecordKey::Number(dstID));
    });
  }
  dialog->open();
}

void RecordRoad::Duplicate(const RecordKey& source, const RecordKey& target) {
  EditorWindow* editor = mPanel.editorWindow();
  const VSResourceListRowDataPtr rd = mRows.rowData(mRows.RowWithKey(source));
  if (!editor || !rd || !rd->res() || source == target) return;
  if (!mWords.byName && (target.number() < 0 || target.number() > mWords.largestNumber)) {
    Tell(
        QStringLiteral("%1 numbers run from 0 to %2.").arg(mWords.resourceName, mPage.NumberText(mWords.largestNumber)),
        QStringLiteral("No copy was made. Duplicate again with a number in that range."));
    return;
  }
  if (FolderMoveRefuses(editor, &mPanel, mRows.folder(),
                        mPage.RecordName(source) + QStringLiteral(" cannot be copied now."), mWords.folderName,
                        QStringLiteral("Duplicate it again once it has its new name.")))
    return;
  {
    const QPointer<RecordRoad> guard(this);
    const std::optional<bool> agreed = mPage.AskToCopyOver(mRows, source, target);
    if (!guard || agreed != true) return;
  }
  // The copy is of the record as stored: edits whose Apply is declined or refused stop it.
  if (mPanel.touched() && ModalAnswer::About(&mPanel, [this] { return DoApply(SelectedRow(), ApplyBy::Road); }) != true) return;
  const std::shared_ptr<Resource> copy = rd->res()->Clone();
  mPage.TakeKey(*copy, target);
  copy->directory = mRows.folder();
  // The copy is listed at once, as a pasted record is, so that no New takes its key while the
  // copy waits in the queue; until it is answered no listing drops its row, nor reads its file.
  std::shared_ptr<Resource> listed;
  if (mRows.RowWithKey(target) < 0) listed = copy->Clone();
  // The record whose file the copy is once made: its row's, or the record listed there.
  const VSResourceListRowDataPtr overRow = listed ? nullptr : mRows.rowData(mRows.RowWithKey(target));
  const std::weak_ptr<Resource> owner = listed ? listed : overRow ? overRow->res() : nullptr;
  const QPointer<RecordRoad> guard(this);
  const std::shared_ptr<PendingStore> ticket = editor->BeginStore(
      mPage.RecordName(source) + QStringLiteral(" could not be copied to ") + mPage.KeyText(target) + u'.');
  // The rows whose file the copy is once it lands: its own, or a record never stored listed there
  // (its first store refused), which has a file to delete from then on.
  const std::shared_ptr<Resource> filed =
      listed ? listed : overRow && NeverStored(overRow->res()) ? overRow->res() : nullptr;
  if (filed) mCopiesOut.append({filed, ticket});
  // Otherwise the copy replaces a stored record, as the user agreed.
  const bool replacesStored = !filed;
  if (replacesStored) mCopiesOverOut.append({owner, ticket});
  ticket->setRefusalEnd(QStringLiteral("No copy was made."));
  const std::function<void(qint64 result)> copied = [this, guard, source, target, ticket, listed, filed, copy, owner,
                                                     replacesStored](qint64 result) {
    // Whether the copy still stands over the record once out no more: an Apply the user agreed
    // to meanwhile overwrote it.
    const auto outOver = [this, &ticket] {
      bool over = false;
      mCopiesOverOut.removeIf([&ticket, &over](const auto& out) {
        if (out.second != ticket) return false;
        over = !out.first.expired();
        return true;
      });
      return over;
    };
    // Not answered in time, the copy may have been made: until its file is read, the record it
    // replaced is asked about as one the copy was made over.
    if (guard) {
      mCopiesOut.removeOne({filed, ticket});
      if (result != AsyncItem::kResultSuccess && outOver() && result == ListenerErrors::kNoAnswer &&
          CopyHolder(owner.lock(), replacesStored, copy->Path()))
        mCopiedOverUnread.append(owner);
    }
    bool kept = false;
    if (guard && result == AsyncItem::kResultSuccess) {
      // Edits typed meanwhile on the record the copy replaced are applied over the copy only as
      // the user agrees: out still, the copy is asked about.
      ApplyEditsMadeMeanwhile();
      const bool stillOver = outOver();
      mRows.ReadAgainAtNextListing(target, nullptr);
      const Resource* holder = CopyHolder(owner.lock(), replacesStored, copy->Path());
      FileWritten(copy->Path(), holder);
      if (replacesStored && holder && stillOver) mCopiedOverUnread.append(owner);
      // A record never stored listed under the key (its store refused) has a file now, the
      // copy: what was typed on it stays, kept against that file as over a stored record,
      // the user's to apply or revert. The file is the row's the copy was asked for: a record
      // listed under the key since (its renumbering away refused, back under its old key) has
      // none there, and would take the copy's file for its own, to go with it when it is deleted.
      const VSResourceListRowDataPtr over =
          mRows.rowData(filed ? mRows.RowWithResource(filed) : mRows.RowWithKey(target));
      const bool overEdits = over && HoldsEdits(over->res());
      if (over && NeverStored(over->res())) {
        SetNeverStored(over->res(), false);
        mRows.SetStoredCopy(*over, copy->Clone());
        CheckTouched();
      }
      // The copy is shown only to a user still on its source with nothing typed: the
      // listing's selection would leave another record's edits on the page with no row of
      // theirs, so no leave could store them. Nor is a row that keeps its edits over the
      // copy chosen: the listing's selection would not show them.
      const VSResourceListRowDataPtr shown = mRows.rowData(SelectedRow());
      if (!mPanel.touched() && !overEdits && shown && shown->res() && mRows.KeyOfRow(*shown) == source)
        mRows.ChooseAfterListing(target);
      mPage.Changed({Page::Change::kCopied, nullptr, copy});
      RefreshList();
    } else if (guard) {
      ReadAgainIfUnanswered(result, target);
      // Not answered in time, the copy may have been made: a renumbering out from there, refused
      // later, finds its old file the copy's, never takes the copy's row for its own nor deletes
      // that file when next stored.
      if (result == ListenerErrors::kNoAnswer)
        FileWritten(copy->Path(), CopyHolder(owner.lock(), replacesStored, copy->Path()));
      kept = listed && KeepRefusedCopy(listed, *ticket, result);
      RefreshList();
    }
    ticket->Answer(result, kept);
  };
  // The copy is of the record's file where its stores ahead in the queue leave it, known only at
  // the copy's turn: where it was before the first of them, moved by each one stored (or that may
  // have been, unanswered); one refused, or not sent (held back by the page), moved nothing. Taken
  // from the key applied instead, a copy would find no file there, or another record's that a
  // refused store was to replace.
  QList<std::shared_ptr<AppliedStore>> ahead;
  for (const std::shared_ptr<AppliedStore>& store : std::as_const(mPendingStores))
    if (store->record == rd->res()) ahead << store;
  const QString at = ahead.isEmpty() || ahead.first()->oldPath.isEmpty() ? rd->res()->Path() : ahead.first()->oldPath;
  // A record never stored is whole on the page: until one of its stores is answered as stored,
  // its copy is of what the user has, the record as applied, never of a file at its number (none,
  // another record's that a refused store was to replace, or one a store not answered in time may
  // or may not have made: what the user has is the same whether it came or not).
  const bool newBefore = ahead.isEmpty() ? NeverStored(rd->res()) : ahead.first()->wasNew;
  const QString before = newBefore ? QString() : at;
  // Where the file would be copied onto itself (a renumbering away from the copy's key refused),
  // it holds what was stored before the refused store, not the record as the user has it, or is
  // gone: the copy is stored as the user has it, as where no file is.
  const auto copyFrom = [&](const QString& source) {
    return source.isEmpty() || source.compare(copy->Path(), Qt::CaseInsensitive) == 0
               ? StoreCopyItem(copy, copied)
               : mPage.CopyItem(copy, source, copied);
  };
  // Each place the file may be, its copy made now: the page may be gone at the copy's turn.
  QHash<QString, std::shared_ptr<AsyncItem>> from{{before, copyFrom(before)}};
  for (const std::shared_ptr<AppliedStore>& store : std::as_const(ahead))
    if (store->applied && !from.contains(store->applied->Path()))
      from.insert(store->applied->Path(), copyFrom(store->applied->Path()));
  if (from.size() == 1) {
    editor->AsyncAdd(from.value(before));
  } else {
    editor->AsyncAdd(AsyncItem::Run([ahead, before, from](const AsyncItem::Then& then) {
      return AsyncItem::Callback(
          [ahead, before, from, then](const QVariant&) {
            // A store not answered in time moves the file only of a record that had one (above).
            QString source = before;
            for (const std::shared_ptr<AppliedStore>& store : ahead) {
              const qint64 result = store->pending->result();
              if (store->pending->answered() && store->applied &&
                  (result == AsyncItem::kResultSuccess || (result == ListenerErrors::kNoAnswer && !source.isEmpty())))
                source = store->applied->Path();
            }
            then(from.value(source));
          },
          QVariant());
    }));
  }
  if (listed) {
    mRows.AddRecord(target, listed);
    if (const VSResourceListRowDataPtr row = mRows.rowData(mRows.RowWithResource(listed)))
      mRows.SetStoredCopy(*row, listed->Clone());
    mRows.RefreshRecord(listed);
    mPage.RowsChanged();
  }
}

const Resource* RecordRoad::CopyHolder(const std::shared_ptr<Resource>& over, bool replaced,
                                       const QString& path) const {
  if (!over || !replaced) return over.get();
  const bool movedAway = std::any_of(mPendingStores.cbegin(), mPendingStores.cend(), [&](const auto& store) {
    return store->record == over && store->newKey != store->oldKey &&
           store->oldPath.compare(path, Qt::CaseInsensitive) == 0;
  });
  return movedAway ? nullptr : over.get();
}

void RecordRoad::Revert() { RevertRow(SelectedRow()); }

void RecordRoad::RevertRow(qint64 row) {
  const VSResourceListRowDataPtr rd = mRows.rowData(row);
  if (row < 0 || !rd || !rd->res()) return;
  const bool shown = row == SelectedRow();
  if (NeverStored(rd->res())) {
    // A store of it not answered in time may have made its file: the row waits for a listing to
    // show what is there, its number not free meanwhile.
    const bool mayHaveFile = MayHaveFile(rd->res());
    // A record kept never stored after its store was refused may stand on a number whose file is
    // another's (its old number taken meanwhile), as may a row a listing found a file for: with
    // the row gone, the folder is listed again to show that file.
    const bool anotherFileMayBeThere = mRefusedNew.contains(rd->res()) || rd->listed.modified.isValid();
    mMaybeStored.remove(rd->res().get());
    SetNeverStored(rd->res(), false);
    if (mayHaveFile) {
      AwaitListing(row);
      RefreshList();
    } else {
      if (shown) mRows.SelectQuietly(-1);
      mRows.RemoveRow(row);
      if (shown) ClearFields();
      if (anotherFileMayBeThere) RefreshList();
    }
  } else if (mRows.StoredCopy(*rd)) {
    mRows.RevertRecord(row);
    // What was typed since its deletion was asked for has gone too: the deletion takes it as it is.
    if (AsDeletedAt(rd->res().get()) >= 0) NoteAsDeleted(rd->res());
    if (shown) {
      // The same record may be shown again: what was typed on it has gone.
      mEditedSinceApply = false;
      ShowRecord(rd->res(), false);
    }
    mRows.RefreshRow(row);
    CheckTouched();
  }
  mPage.RowsChanged();
}

void RecordRoad::AwaitListing(qint64 row) {
  const VSResourceListRowDataPtr rd = mRows.rowData(row);
  if (!rd || !rd->res()) return;
  // The row is as one a listing has just found: nothing is shown to type on until the listing
  // reads its file, or lets the row go with it.
  const bool shown = rd->res() == mShown;
  if (shown) ClearFields();
  mRows.AwaitListing(row);
}
