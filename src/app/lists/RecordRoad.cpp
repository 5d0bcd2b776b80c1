// The record road's list, the record shown, reads, the leave, and new, duplicate, delete and
// revert.
#include "lists/RecordRoad.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>

#include "AppliedStore.h"
#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "PendingStore.h"
#include "Resource.h"
#include "StringHelpers.h"
#include "base/RecordNumberField.h"
#include "editor/DuplicateWindow.h"
#include "lists/RecordRereads.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceListRowData.h"
#include "panels/VSEditorPanel.h"
#include "transport/ListenerErrors.h"
#include "transport/VSWebDAVListener.h"

QWidget* RecordRoad::Page::NumberEntry() const { return NumberField(); }

std::optional<bool> RecordRoad::Page::AskToOverwrite(VSResourceListBox& list, const Resource& record, qint64 number,
                                                     bool) {
  return ModalAnswer::About(&list, [&] {
    return list.VerifyResourceMove(record, RecordName(record.resID), RecordName(number), QString());
  });
}

std::shared_ptr<AsyncItem> RecordRoad::Page::CopyItem(const std::shared_ptr<Resource>& copy, const QString&,
                                                      std::function<void(qint64 result)> done) {
  return AsyncItem::StoreResource(copy, QVariant(),
                                  [done = std::move(done)](const std::shared_ptr<Resource>&, qint64 result,
                                                           const QVariant&) { done(result); });
}

RecordRoad::RecordRoad(VSEditorPanel& panel, Page& page, VSResourceListBox& list, VSWebDAVListener& listener,
                       Words words)
    : mPanel(panel), mPage(page), mList(list), mListener(listener), mWords(std::move(words)) {
  ConfigureList();
}

RecordRoad::~RecordRoad() = default;

void RecordRoad::ConfigureList() {
  VSResourceListBox& list = mList;
  list.MakeNewResource = [this](qint64 id, qint64) { return mPage.MakeRecord(id); };
  // The new record and a record with unapplied edits live only here: the sweep keeps them and a
  // load never writes over them.
  list.IsResourceUnsaved = [this](const std::shared_ptr<Resource>& record) {
    if (!record) return false;
    // Never stored, or a store of it on its way (a copy's or a paste's among them).
    if (ReadWaits(record)) return true;
    // The record shown with edits typed.
    if (record == mShown && mPanel.touched()) return true;
    const VSResourceListRowDataPtr rd = mList.rowData(mList.RowWithResource(record));
    return rd && rd->resCopy && !record->IsEqualTo(rd->resCopy.get());
  };
  list.LoadWaits = [this](const std::shared_ptr<Resource>& record) { return LoadWaits(record); };
  list.IsResourceNeverStored = [this](const std::shared_ptr<Resource>& record) { return NeverStored(record); };
  list.NothingStoredAt = [this](const std::shared_ptr<Resource>& record) {
    return NothingStoredAt(record, record->Path());
  };
  list.KeepRefusedPaste = [this](const std::shared_ptr<Resource>& record, PendingStore& ticket, qint64 result) {
    return KeepRefusedCopy(record, ticket, result);
  };
  list.KeepUnansweredCut = [this](const QString& path, const std::shared_ptr<Resource>& record, PendingStore& ticket) {
    return KeepTypedOnUndeleted(path, record, ticket);
  };
  list.SelectionWillChange = [this](qint64 current, qint64) { return SelectionWillChange(current); };
  connect(&list, &SuperListBox::UserChanged, this, &RecordRoad::UserChanged);
  connect(&list, &VSResourceListBox::DirectoryUpdated, this, &RecordRoad::DirectoryUpdated);
  // A cut record goes as a deleted one: a row kept for edits typed on it would outlive its file.
  connect(&list, &VSResourceListBox::RecordCut, this,
          [this](const QString& path, const std::shared_ptr<Resource>& record, bool sent) {
            GoneWithItsFile(path, record, sent);
          });
  // A record never stored, cut, goes as Cancel takes it away: no file of it is there to delete.
  connect(&list, &VSResourceListBox::UnstoredRecordCut, this,
          [this](const std::shared_ptr<Resource>& record) { RevertRow(mList.RowWithResource(record)); });
}

void RecordRoad::Activate() {
  mListingsBeforeWhole = mList.listingInProgress() ? 2 : 1;
  mList.DeleteAllRows();
  mUnreadable.clear();
  mNewRecord = nullptr;
  mRefusedNew.clear();
  mMaybeStored.clear();
  mCopiesOut.clear();
}

void RecordRoad::RefreshList() {
  // A closing window's list is not read again: no reply would reach it.
  EditorWindow* editor = mPanel.editorWindow();
  if (!editor || editor->closing()) return;
  ++mListingsStarted;
  mList.RefreshListing(-1);
}

bool RecordRoad::Tell(const QString& message, const QString& explanation) const {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  return DialogPresenter::AskAbout(&mPanel, dialog).has_value();
}

qint64 RecordRoad::SelectedRow() const { return mList.selectedRow(); }

qint64 RecordRoad::RowOfPath(const QString& path) const {
  for (qint64 row = 0; row < mList.RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mList.rowData(row);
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
  const VSResourceListRowDataPtr rd = mList.rowData(row);
  if (row < 0 || !rd || !rd->res()) {
    mPanel.setTouched(false);
  } else {
    const bool isNew = NeverStored(rd->res());
    // A refused number is an edit too: it keeps Apply (which says why it cannot store) at hand. A
    // record never read (its file unreadable) shows nothing to edit, an empty number neither.
    const RecordNumberField* number = mPage.NumberField();
    const bool refused = rd->res() == mShown && number && number->isEnabled() && number->refused();
    mPanel.setTouched(isNew || refused || (rd->resCopy && !rd->res()->IsEqualTo(rd->resCopy.get())) ||
                      mPage.EditsBesideRecord());
  }
  mPage.UpdateButtons();
}

bool RecordRoad::HoldsUnstoredEdits(const std::shared_ptr<Resource>& record) const {
  return record && ((record == mShown && mPanel.touched()) || HoldsEdits(record) || Storing(record.get()));
}

bool RecordRoad::ShownNeverStored() const {
  const VSResourceListRowDataPtr rd = mList.rowData(SelectedRow());
  return rd && NeverStored(rd->res());
}

bool RecordRoad::RevertEnabled() const {
  const VSResourceListRowDataPtr rd = mList.rowData(SelectedRow());
  return mPanel.touched() && rd && (rd->resCopy || NeverStored(rd->res()));
}

bool RecordRoad::DataChanged(const std::shared_ptr<Resource>& record, bool refresh) {
  const VSResourceListRowDataPtr rd = mList.rowData(SelectedRow());
  if (!rd || rd->res() != record) return false;
  mEditedSinceApply = true;
  // The page's row stays chosen through a listing that was to select another (a copy's).
  mList.selectIDAfterRefresh = rd->resID();
  CheckTouched();
  if (refresh) ShowRecord(record, true);
  mList.RefreshRowWithResource(record, false);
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
  if (mPanel.touched() && current >= 0 && ModalAnswer::About(&mPanel, [&] { return DoApply(current); }) != true)
    return true;
  // The record stays shown while the page holds its store back.
  return mPage.HoldsStore();
}

void RecordRoad::UserChanged() {
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mList.rowData(row);
  if (row < 0 || !rd || !rd->res()) {
    mList.selectIDAfterRefresh = -1;
    ClearFields();
    return;
  }
  const std::shared_ptr<Resource> record = rd->res();
  mList.selectIDAfterRefresh = rd->resID();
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
    mList.rereads().Ask(*editor, record, &mListener);
}

void RecordRoad::DirectoryUpdated() {
  if (mListingsBeforeWhole > 0) --mListingsBeforeWhole;
  LoadDirtyRows();
  mPage.RowsChanged();
}

void RecordRoad::LoadDirtyRows() {
  if (mPanel.editorWindow()) mList.RequestNextDirtyRow(&mListener);
}

bool RecordRoad::LoadWaits(const std::shared_ptr<Resource>& record) const {
  if (!ReadWaits(record)) return false;
  const VSResourceListRowDataPtr rd = mList.rowData(mList.RowWithResource(record));
  return !(rd && rd->lastModified.isValid() && MayHaveFile(record));
}

bool RecordRoad::ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  const std::shared_ptr<Resource> object = data.value<std::shared_ptr<Resource>>();
  // The load of a listed row, into a copy of its record.
  const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>();
  if (!object || !rowRecord) return false;
  // Whatever happens below, the next records are asked for when this one is done.
  const auto next = qScopeGuard([this] { LoadDirtyRows(); });
  const qint64 row = mList.RowWithResource(rowRecord);
  const VSResourceListRowDataPtr rd = mList.rowData(row);
  // A record never stored whose file a listing found: holding what a store not answered in time
  // sent, the file is the record's, which is a stored record now, what was typed on it kept against
  // its file as over any stored one's. Holding anything else, it is another's: the record stays
  // one never stored.
  if (MayHaveFile(rowRecord)) {
    const QList<std::shared_ptr<Resource>> sent = SentWithoutAnswer(rowRecord);
    mMaybeStored.remove(rowRecord.get());
    if (std::none_of(sent.cbegin(), sent.cend(),
                     [&object](const std::shared_ptr<Resource>& copy) { return object->IsEqualTo(copy.get()); })) {
      mList.rereads().Drop(rowRecord.get());
      if (rd) rd->dirty = false;
      return true;
    }
    if (!mList.rereads().TakeUnderEdits(object, rowRecord, rd.get())) return true;
    SetNeverStored(rowRecord, false);
    if (row == SelectedRow()) CheckTouched();
    mList.RefreshRow(row, false);
    return true;
  }
  // The file of a record edited on the page (typed, or kept after a refusal) may have been written
  // since it was read (a copy or paste over it): the edits stay, kept against what it holds now.
  if (!ReadWaits(rowRecord) && mList.IsResourceUnsaved(rowRecord)) {
    if (mList.rereads().TakeUnderEdits(object, rowRecord, rd.get()) && row == SelectedRow()) CheckTouched();
    return true;
  }
  if (!mList.rereads().Take(object, rowRecord, rd.get(), mList.IsResourceUnsaved(rowRecord))) return true;
  mUnreadable.removeAll(rowRecord.get());
  if (row == SelectedRow()) {
    ShowRecord(object, false);
    mPage.EnableDelete(true);
    CheckTouched();
  }
  mList.RefreshRowWithResource(object, false);
  mList.SortWithNoUpdates();
  return true;
}

bool RecordRoad::ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  DebugExtensions::Log(QStringLiteral("Error %1 reading %2").arg(code).arg(path));
  const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>();
  if (!rowRecord) return false;
  const qint64 row = mList.RowWithResource(rowRecord);
  const VSResourceListRowDataPtr rd = mList.rowData(row);
  // A record never read is marked unreadable; a reread of one read before changes nothing. The
  // rest goes on loading either way.
  if (rd && rd->loading && mList.rereads().OnItsWay(rowRecord.get())) {
    rd->loading = false;
    if (!mUnreadable.contains(rowRecord.get())) mUnreadable.append(rowRecord.get());
    mList.RefreshRow(row, false);
  }
  mList.rereads().Failed(rowRecord, rd.get(), code);
  LoadDirtyRows();
  return true;
}

// ---------------------------------------------------------------------------------------------
// The leave

bool RecordRoad::StorePendingEdits() {
  if (!mPanel.touched()) return true;
  const qint64 row = SelectedRow();
  // DoApply has told the user whenever it answers false; a page gone meanwhile stores nothing.
  return ModalAnswer::About(&mPanel, [this, row] { return DoApply(row, true); }) == true;
}

bool RecordRoad::HasPendingEdits() const { return mPanel.touched() || !mPendingStores.isEmpty(); }

void RecordRoad::ShowKept(const QString& record) {
  // Chosen as the user chooses it: the record shown before is applied first.
  mList.ChooseRow(RowOfPath(record));
}

// ---------------------------------------------------------------------------------------------
// New, duplicate, delete, revert

std::shared_ptr<Resource> RecordRoad::ListedNewRecord() const {
  return mNewRecord && mList.RowWithResource(mNewRecord) >= 0 ? mNewRecord : nullptr;
}

qint64 RecordRoad::newResource() const {
  const std::shared_ptr<Resource> made = ListedNewRecord();
  return made ? made->resID : -1;
}

QString RecordRoad::StillListing() const {
  if (mListingsBeforeWhole > 0)
    return QStringLiteral("The folder %1 is still being listed: make the new %2 once its list has come.")
        .arg(StringExtensions::InQuotes(mList.path), mWords.resourceName.toLower());
  return QString();
}

void RecordRoad::DoNew(bool example) {
  if (!mPanel.editorWindow()) return;
  // Rows that are no whole listing of the folder know no free number: one past them may be held.
  if (mList.RefuseNewNumber(StillListing())) return;
  if (mPanel.touched() && !DoApply(SelectedRow())) return;
  // The record shown is not left while the page holds its store back.
  if (mPage.HoldsStore()) return;
  if (const std::shared_ptr<Resource> made = ListedNewRecord()) {
    // One new record at a time: the unsaved one is chosen again as the user chooses a row, so that
    // the page shows it and what is typed next goes into it, not into the record shown before.
    mList.ChooseRow(mList.RowWithResource(made));
    return;
  }
  // A number a store out may give back (a refused renumbering takes its old number again) is not
  // free yet.
  qint64 highest = std::max<qint64>(mList.HighestID(QString()), 0);
  for (const std::shared_ptr<AppliedStore>& store : std::as_const(mPendingStores))
    highest = std::max(highest, store->oldID);
  const qint64 id = mPage.NextNumber(highest);
  const std::shared_ptr<Resource> record = mPage.NewRecord(id, example);
  record->valid = true;
  record->directory = mList.path;
  mNewRecord = record;
  mList.AddResourceWithID(id, record, QString(), mList.recordType, QDateTime());
  if (const VSResourceListRowDataPtr rd = mList.rowData(mList.RowWithResource(record))) {
    rd->dirty = false;
    rd->loading = false;
  }
  mList.RefreshRowWithResource(record, false);
  mPage.RowsChanged();
  {
    const QSignalBlocker quiet(&mList);
    mList.SelectRowWithID(id);
  }
  mList.selectIDAfterRefresh = id;
  ShowRecord(record, false);
  mPage.EnableDelete(true);
  CheckTouched();
  mPage.FocusNewRecord();
}

void RecordRoad::DeleteSelected() {
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mList.rowData(row);
  EditorWindow* editor = mPanel.editorWindow();
  if (row < 0 || !rd || !rd->res() || !editor) return;
  const std::shared_ptr<Resource> record = rd->res();
  if (!(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = mPage.DeleteQuestion(*record);
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(&mPanel, dialog) != DialogPresenter::Button::Action) return;
  }
  mPage.Deleting(record);
  if (NeverStored(record)) {
    Revert();
    return;
  }
  const QPointer<RecordRoad> guard(this);
  const QString path = record->Path();
  // A store of the window's, which tells a refusal, also once the page has gone.
  const std::shared_ptr<PendingStore> ticket =
      editor->BeginStore(mPage.RecordName(record->resID) + QStringLiteral(" could not be deleted."));
  ticket->setRefusalEnd(QStringLiteral("It stays in the list."));
  mList.DeleteRecordFile(record, [this, guard, path, ticket, deleted = std::weak_ptr<Resource>(record)](
                                     const QString&, qint64 answer, bool sent) {
    // A cut before may have removed the file already.
    const qint64 result = ListenerErrors::DeletionResult(answer);
    // Not answered in time, the file may be gone or not: the listing tells.
    const bool unanswered = result == ListenerErrors::kNoAnswer;
    bool kept = false;
    if (guard && (result == AsyncItem::kResultSuccess || unanswered)) {
      if (unanswered)
        kept = KeepTypedOnUndeleted(path, deleted.lock(), *ticket);
      else
        GoneWithItsFile(path, deleted.lock(), sent);
      mPage.Changed(Page::Change::kDeleted);
      RefreshList();
    }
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
  // Its stores still out came after the deletion (the queue answers in order): when the first went
  // out from the file deleted, under this number or to another, it stores the record anew, and
  // refused, the record is one never stored, claiming no stored copy (passed on to the next store,
  // as a refusal passes what it would go back to).
  const auto first =
      std::find_if(mPendingStores.cbegin(), mPendingStores.cend(),
                   [&deleted](const std::shared_ptr<AppliedStore>& store) { return store->record == deleted; });
  if (first != mPendingStores.cend() && (*first)->oldPath.compare(path, Qt::CaseInsensitive) == 0) {
    (*first)->wasNew = true;
    (*first)->previousCopy = nullptr;
  }
  // No row holds it (a paste over it on its way): it has no file now, and that paste refused
  // brings back no stored copy of it.
  if (mList.RowWithResource(deleted) < 0) SetNeverStored(deleted, true);
}

void RecordRoad::GoneWithItsFile(const QString& path, const std::shared_ptr<Resource>& deleted, bool sent) {
  // Its row goes by the file, also when it holds the record read again meanwhile (another object:
  // the deleted one may be gone). Nothing of the record's there, nothing was deleted: only the
  // record's own row goes, not one another's file has there; the record has no file there all
  // the same.
  if (sent || (deleted && mList.RowWithResource(deleted) == RowOfPath(path)))
    RecordDeleted(path, deleted);
  else
    FileDeleted(path, deleted);
}

void RecordRoad::RecordDeleted(const QString& path, const std::shared_ptr<Resource>& deleted) {
  FileDeleted(path, deleted);
  const qint64 row = RowOfPath(path);
  if (const VSResourceListRowDataPtr rd = mList.rowData(row); rd && rd->res()) {
    // The record deleted goes even when a store of it, refused since, left it one never stored.
    const bool theDeleted = deleted && rd->res() == deleted;
    if (Storing(rd->res().get()) || (!theDeleted && ReadWaits(rd->res()))) return;
    if (theDeleted) SetNeverStored(deleted, false);
  }
  const bool shown = !mViewPath.isEmpty() && mViewPath.compare(path, Qt::CaseInsensitive) == 0;
  {
    const QSignalBlocker quiet(&mList);
    if (row >= 0) mList.RemoveRow(row);
    if (shown) mList.setSelectedRow(-1);
  }
  if (shown) {
    mList.selectIDAfterRefresh = -1;
    ClearFields();
  }
  mPage.RowsChanged();
}

void RecordRoad::DuplicateShowDialog() {
  const VSResourceListRowDataPtr rd = mList.rowData(SelectedRow());
  if (SelectedRow() < 0 || !rd || !rd->res() || mList.RefuseNewNumber(StillListing())) return;
  DuplicateWindow* dialog = DuplicateWindow::Shared();
  dialog->objectName = mWords.resourceName;
  dialog->idMultiplier = mWords.idMultiplier;
  dialog->srcID = rd->res()->resID;
  dialog->dstID = mPage.NextNumber(std::max<qint64>(mList.HighestID(QString()), 0));
  dialog->oldName.clear();
  dialog->newName.clear();
  disconnect(dialog, &DuplicateWindow::Duplicate, this, nullptr);
  connect(dialog, &DuplicateWindow::Duplicate, this,
          [this](DuplicateWindow*, qint64 srcID, qint64 dstID) { Duplicate(srcID, dstID); });
  dialog->open();
}

void RecordRoad::Duplicate(qint64 srcID, qint64 dstID) {
  EditorWindow* editor = mPanel.editorWindow();
  const VSResourceListRowDataPtr rd = mList.rowData(mList.RowWithID(srcID, QString(), mList.recordType));
  if (!editor || !rd || !rd->res() || srcID == dstID) return;
  if (dstID < 0 || dstID > mWords.largestNumber) {
    Tell(QStringLiteral("%1 numbers run from 0 to %2.").arg(mWords.resourceName, mPage.NumberText(mWords.largestNumber)),
         QStringLiteral("No copy was made. Duplicate again with a number in that range."));
    return;
  }
  if (ModalAnswer::About(&mPanel, [&] {
        return mList.VerifyResourceCopy(dstID, mPage.RecordName(srcID), mPage.RecordName(dstID), QString());
      }) != true)
    return;
  // The copy is of the record as stored: edits whose Apply is declined or refused stop it.
  if (mPanel.touched() && ModalAnswer::About(&mPanel, [this] { return DoApply(SelectedRow()); }) != true) return;
  const std::shared_ptr<Resource> copy = rd->res()->Clone();
  copy->resID = dstID;
  copy->newResID = -1;
  copy->directory = mList.path;
  // The copy is listed at once, as a pasted record is, so that no New takes its number while the
  // copy waits in the queue; until it is answered no listing drops its row, nor reads its file.
  std::shared_ptr<Resource> listed;
  if (mList.RowWithID(dstID, QString(), mList.recordType) < 0) listed = copy->Clone();
  const QPointer<RecordRoad> guard(this);
  const std::shared_ptr<PendingStore> ticket = editor->BeginStore(
      mPage.RecordName(srcID) + QStringLiteral(" could not be copied to ") + mPage.RecordName(dstID) + u'.');
  if (listed) mCopiesOut.append({listed, ticket});
  ticket->setRefusalEnd(QStringLiteral("No copy was made."));
  editor->AsyncAdd(
      mPage.CopyItem(
          copy, rd->res()->Path(),
          [this, guard, srcID, dstID, ticket, listed, copy](qint64 result) {
            if (guard) mCopiesOut.removeOne({listed, ticket});
            bool kept = false;
            if (guard && result == AsyncItem::kResultSuccess) {
              ApplyEditsMadeMeanwhile();
              mList.RecordRewritten(dstID, nullptr);
              // A record never stored listed under the number (its store refused) has a file now,
              // the copy: what was typed on it stays, kept against that file as over a stored
              // record, the user's to apply or revert.
              const VSResourceListRowDataPtr over =
                  mList.rowData(mList.RowWithID(dstID, QString(), mList.recordType));
              const bool overEdits = over && HoldsEdits(over->res());
              if (over && NeverStored(over->res())) {
                SetNeverStored(over->res(), false);
                over->resCopy = copy->Clone();
                CheckTouched();
              }
              // The copy is shown only to a user still on its source with nothing typed: the
              // listing's selection would leave another record's edits on the page with no row of
              // theirs, so no leave could store them. Nor is a row that keeps its edits over the
              // copy chosen: the listing's selection would not show them.
              const VSResourceListRowDataPtr shown = mList.rowData(SelectedRow());
              if (!mPanel.touched() && !overEdits && shown && shown->res() && shown->resID() == srcID)
                mList.selectIDAfterRefresh = dstID;
              mPage.Changed(Page::Change::kCopied);
              RefreshList();
            } else if (guard) {
              ReadAgainIfUnanswered(result, dstID);
              kept = listed && KeepRefusedCopy(listed, *ticket, result);
              RefreshList();
            }
            ticket->Answer(result, kept);
          }),
      false);
  if (listed) {
    mList.AddResourceWithID(dstID, listed, QString(), mList.recordType, QDateTime());
    if (const VSResourceListRowDataPtr row = mList.rowData(mList.RowWithResource(listed)))
      row->resCopy = listed->Clone();
    mList.RefreshRowWithResource(listed, false);
    mPage.RowsChanged();
  }
}

void RecordRoad::Revert() { RevertRow(SelectedRow()); }

void RecordRoad::RevertRow(qint64 row) {
  const VSResourceListRowDataPtr rd = mList.rowData(row);
  if (row < 0 || !rd || !rd->res()) return;
  const bool shown = row == SelectedRow();
  if (NeverStored(rd->res())) {
    // A store of it not answered in time may have made its file: the row waits for a listing to
    // show what is there, its number not free meanwhile.
    const bool mayHaveFile = MayHaveFile(rd->res());
    mMaybeStored.remove(rd->res().get());
    SetNeverStored(rd->res(), false);
    if (mayHaveFile) {
      AwaitListing(row);
      RefreshList();
    } else {
      mList.RemoveRow(row);
      if (shown) ClearFields();
    }
  } else if (rd->resCopy) {
    rd->setRes(rd->resCopy->Clone());
    if (shown) ShowRecord(rd->res(), false);
    mList.RefreshRow(row, false);
    CheckTouched();
  }
  mPage.RowsChanged();
}

void RecordRoad::AwaitListing(qint64 row) {
  const VSResourceListRowDataPtr rd = mList.rowData(row);
  if (!rd || !rd->res()) return;
  // The row is as one a listing has just found: nothing is shown to type on until the listing
  // reads its file, or lets the row go with it.
  const std::shared_ptr<Resource> placeholder = mPage.MakeRecord(rd->resID());
  placeholder->directory = rd->res()->directory;
  const bool shown = rd->res() == mShown;
  rd->setRes(placeholder);
  rd->resCopy = nullptr;
  rd->loading = true;
  if (shown) ClearFields();
  mList.RefreshRow(row, true);
}
