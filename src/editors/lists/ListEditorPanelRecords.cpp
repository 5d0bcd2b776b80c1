// The record shown, loading, apply and revert, new, duplicate and delete.
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <algorithm>

#include "AppliedStore.h"
#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ListEditorPanel.h"
#include "ModalAnswer.h"
#include "PendingStore.h"
#include "Resource.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "editor/DuplicateWindow.h"
#include "lists/VSResourceListBox.h"
#include "lists/VSResourceListRowData.h"
#include "transport/ListenerErrors.h"

namespace {
// A write not answered in time may have been made all the same, within the second its file was
// listed in even: the row under that number is read again at the next listing.
void ReadAgainIfUnanswered(VSResourceListBox& list, qint64 result, qint64 id) {
  if (result == ListenerErrors::kNoAnswer) list.RecordRewritten(id, nullptr);
}
}  // namespace

bool ListEditorPanel::Tell(const QString& message, const QString& explanation) const {
  MessageDialog dialog;
  dialog.icon = MessageDialog::Icon::Caution;
  dialog.message = message;
  dialog.explanation = explanation;
  return DialogPresenter::AskAbout(this, dialog).has_value();
}

// ---------------------------------------------------------------------------------------------
// The record shown

void ListEditorPanel::ShowRecord(const std::shared_ptr<Resource>& record, bool refresh) {
  if (record != mShown) mEditedSinceApply = false;
  mShown = record;
  mViewPath = record ? record->Path() : QString();
  if (record && record->valid)
    ShowInEditors(record, refresh);
  else
    ClearEditors();
  LayoutPanels();
}

void ListEditorPanel::ClearFields() {
  mShown.reset();
  mViewPath.clear();
  ClearEditors();
  LayoutPanels();
  mDeleteButton->setEnabled(false);
  setTouched(false);
  UpdateButtons();
}

void ListEditorPanel::CheckTouched() {
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (row < 0 || !rd || !rd->res()) {
    setTouched(false);
  } else {
    const bool isNew = NeverStored(rd->res());
    // A refused number is an edit too: it keeps Apply (which says why it cannot store) at hand. A
    // record never read (its file unreadable) shows nothing to edit, an empty number neither.
    const bool refused =
        rd->res() == mShown && NumberField() && NumberField()->isEnabled() && NumberField()->refused();
    setTouched(isNew || refused || (rd->resCopy && !rd->res()->IsEqualTo(rd->resCopy.get())));
  }
  UpdateButtons();
}

void ListEditorPanel::TouchedChanged(bool) { UpdateButtons(); }

void ListEditorPanel::UpdateButtons() {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  mApplyButton->setEnabled(touched());
  mApplyButton->setDefault(touched());
  mRevertButton->setEnabled(touched() && rd && (rd->resCopy || NeverStored(rd->res())));
  // A record not stored yet is saved or cancelled; a stored one applied or reverted.
  const bool neverStored = rd && NeverStored(rd->res());
  mApplyButton->setText(neverStored ? QStringLiteral("Save") : QStringLiteral("Apply"));
  mRevertButton->setText(neverStored ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
}

void ListEditorPanel::DataChangedHandler(const std::shared_ptr<Resource>& record, bool refresh) {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (!rd || rd->res() != record) return;
  mEditedSinceApply = true;
  // The page's row stays chosen through a listing that was to select another (a copy's).
  mObjectList->selectIDAfterRefresh = rd->resID();
  CheckTouched();
  if (refresh) ShowRecord(record, true);
  LayoutPanels();
  mObjectList->RefreshRowWithResource(record, false);
}

// ---------------------------------------------------------------------------------------------
// Selection and loading

bool ListEditorPanel::ObjectList_SelectionWillChange(qint64 current, qint64) {
  // Edits left behind are stored; when they cannot be, the user stays on them.
  // A page gone while the apply asked keeps the list from going on as well.
  if (touched() && current >= 0 && ModalAnswer::About(this, [&] { return DoApply(current); }) != true) return true;
  return false;
}

void ListEditorPanel::ObjectList_UserChanged() {
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (row < 0 || !rd || !rd->res()) {
    mObjectList->selectIDAfterRefresh = -1;
    ClearFields();
    return;
  }
  const std::shared_ptr<Resource> record = rd->res();
  mObjectList->selectIDAfterRefresh = rd->resID();
  if (record == mShown) return;
  if (rd->loading)
    ClearFields();
  else
    ShowRecord(record, false);
  mDeleteButton->setEnabled(true);
  CheckTouched();
  // The record is read again into a copy, so that edits typed meanwhile are not lost; not while
  // its store is on its way, whose answer the read may pass with the file before it.
  if (editorWindow() && !ReadWaits(record) && !rd->loading)
    mObjectList->rereads().Ask(*editorWindow(), record, this);
}

qint64 ListEditorPanel::RowOfPath(const QString& path) const {
  for (qint64 row = 0; row < mObjectList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
    if (rd && rd->res() && path.endsWith(rd->res()->Path(), Qt::CaseInsensitive)) return row;
  }
  return -1;
}

void ListEditorPanel::LoadDirtyRows() {
  EditorWindow* editor = editorWindow();
  if (!editor) return;
  for (qint64 row = 0; row < mObjectList->RowCount() && mLoading.size() < kParallelLoads; ++row) {
    const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
    if (!rd || !rd->dirty || !rd->res() || mLoading.contains(rd->res()) ||
        (ReadWaits(rd->res()) && !(rd->lastModified.isValid() && MayHaveFile(rd->res()))))
      continue;
    // Read into a copy, as the shown record is: what the user types while the read is on its way
    // stays, and so do edits typed before.
    if (!mObjectList->rereads().Ask(*editor, rd->res(), this)) {
      // No free connection: asked again a little later (or when a reply frees one).
      if (mLoading.isEmpty()) mLoadRetry->start();
      break;
    }
    mLoading.append(rd->res());
  }
  mLoadIndicator->setVisible(!mLoading.isEmpty());
}

void ListEditorPanel::LoadFinished(const std::shared_ptr<Resource>& record) {
  mLoading.removeOne(record);
  LoadDirtyRows();
}

void ListEditorPanel::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  const std::shared_ptr<Resource> object = data.value<std::shared_ptr<Resource>>();
  if (!object) return;
  // The load of a listed row, into a copy of its record.
  const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>();
  if (!rowRecord) return;
  // Whatever happens below, the next records are asked for when this one is done.
  const auto next = qScopeGuard([this, rowRecord] {
    if (mLoading.contains(rowRecord)) LoadFinished(rowRecord);
  });
  const qint64 row = mObjectList->RowWithResource(rowRecord);
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  // A record never stored whose file a listing found: holding what a store not answered in time
  // sent, the file is the record's, which is a stored record now, what was typed on it kept against
  // its file as over any stored one's. Holding anything else, it is another's: the record stays
  // one never stored.
  if (MayHaveFile(rowRecord)) {
    const QList<std::shared_ptr<Resource>> sent = SentWithoutAnswer(rowRecord);
    mMaybeStored.remove(rowRecord.get());
    if (std::none_of(sent.cbegin(), sent.cend(),
                     [&object](const std::shared_ptr<Resource>& copy) { return object->IsEqualTo(copy.get()); })) {
      mObjectList->rereads().Drop(rowRecord.get());
      if (rd) rd->dirty = false;
      return;
    }
    if (!mObjectList->rereads().TakeUnderEdits(object, rowRecord, rd.get())) return;
    SetNeverStored(rowRecord, false);
    if (row == SelectedRow()) CheckTouched();
    mObjectList->RefreshRow(row, false);
    return;
  }
  // The file of a record edited on the page (typed, or kept after a refusal) may have been written
  // since it was read (a copy or paste over it): the edits stay, kept against what it holds now.
  if (!ReadWaits(rowRecord) && mObjectList->IsResourceUnsaved(rowRecord)) {
    if (mObjectList->rereads().TakeUnderEdits(object, rowRecord, rd.get()) && row == SelectedRow()) CheckTouched();
    return;
  }
  if (!mObjectList->rereads().Take(object, rowRecord, rd.get(), mObjectList->IsResourceUnsaved(rowRecord))) return;
  mUnreadable.removeAll(rowRecord.get());
  if (row == SelectedRow()) {
    ShowRecord(object, false);
    mDeleteButton->setEnabled(true);
    CheckTouched();
  }
  mObjectList->RefreshRowWithResource(object, false);
  mObjectList->SortWithNoUpdates();
}

void ListEditorPanel::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  DebugExtensions::Log(QStringLiteral("Error %1 reading %2").arg(code).arg(path));
  const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>();
  if (!rowRecord) return;
  const qint64 row = mObjectList->RowWithResource(rowRecord);
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  // A record never read is marked unreadable; a reread of one read before changes nothing. The
  // rest goes on loading either way.
  if (rd && rd->loading && mObjectList->rereads().OnItsWay(rowRecord.get())) {
    rd->loading = false;
    if (!mUnreadable.contains(rowRecord.get())) mUnreadable.append(rowRecord.get());
    mObjectList->RefreshRow(row, false);
  }
  mObjectList->rereads().Failed(rowRecord, rd.get(), code);
  if (mLoading.contains(rowRecord)) LoadFinished(rowRecord);
}

void ListEditorPanel::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {}

// Stores, deletions and copies go through the window's queue, whose items report their results.
void ListEditorPanel::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

// ---------------------------------------------------------------------------------------------
// Apply and revert

void ListEditorPanel::ApplyButton_Pressed() { DoApply(SelectedRow()); }

bool ListEditorPanel::DoApply(qint64 row) {
  // Whoever asks (the user, a leave): a follow-up waiting for the number's entry to end is this one,
  // and the edits are this Apply's to store, or to keep when it refuses them.
  mApplyWhenNumberEnds = false;
  mEditedSinceApply = false;
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  EditorWindow* editor = editorWindow();
  if (row < 0 || !rd || !rd->res() || !editor) return false;
  const std::shared_ptr<Resource> record = rd->res();
  if (record == mShown && NumberField() && NumberField()->TellRefusal(mKind.resourceName)) return false;
  CopyFromFields(QVariant());
  if (!TakeEditorsText()) return false;
  // A new record refused before it was the page's last is stored as new as well.
  const bool isNew = NeverStored(record);
  const qint64 target = record->newResID != -1 ? record->newResID : record->resID;

  // A number in use by another record is written over only when the user agrees (a new record
  // too: it is asked about as a change from the number it was given).
  const qint64 other =
      target != record->resID ? mObjectList->RowWithID(target, QString(), mObjectList->recordType) : -1;
  if (other >= 0 && other != row && ModalAnswer::About(this, [&] {
                                      return mObjectList->VerifyResourceMove(*record, RecordName(record->resID),
                                                                             RecordName(target), QString());
                                    }) != true)
    return false;
  try {
    (void)record->StringValue();
  } catch (const RecordLimitException& error) {
    Tell(RecordName(record->resID) + QStringLiteral(" cannot be stored."), error.Message());
    return false;
  }

  const std::shared_ptr<AppliedStore> store = AppliedStore::Begin(
      *editor, this, record, target, isNew, rd->resCopy, RecordName(target) + QStringLiteral(" could not be stored."),
      mPendingStores,
      [this, record](const QString& path) { return AnotherHoldsFileAt(path, record.get()); },
      [this, &record](const QString& path) { return NothingStoredAt(record, path); });
  store->pending->setRecord(KeptRecord(record));
  store->emptiedBefore = mObjectList->DeletionOut(record, store->oldPath);

  if (other >= 0 && other != row) {
    mObjectList->RemoveRow(other);
  }
  store->TakeNumber();
  const qint64 at = mObjectList->RowWithResource(record);
  const VSResourceListRowDataPtr data = mObjectList->rowData(at);
  data->setResID(target);
  data->resCopy = store->applied->Clone();
  if (isNew) SetNeverStored(record, false);
  mObjectList->selectIDAfterRefresh = target;

  mPendingStores.append(store);
  // A reread asked for before this store may bring the file as it was before it.
  mObjectList->rereads().Drop(record.get());
  const QPointer<ListEditorPanel> guard(this);
  // The record as applied: the queue may start the store later, when the user has typed on (a
  // number typed meanwhile would otherwise renumber it unasked).
  editor->AsyncAdd(AsyncItem::StoreRecord(
                       store->applied, store->replacedFiles,
                       [this, guard, store](const std::shared_ptr<Resource>&, qint64 stored, qint64 removed,
                                            const QStringList& gone) {
                         if (guard) StoreFinished(store, stored, removed, gone);
                       },
                       store->claimed),
                   false);
  mObjectList->RefreshRowWithResource(record, false);
  mObjectList->SortWithNoUpdates();
  if (record == mShown) {
    mViewPath = record->Path();
    ShowRecord(record, true);
  }
  CheckTouched();
  return true;
}

void ListEditorPanel::StoreFinished(const std::shared_ptr<AppliedStore>& store, qint64 result, qint64 removed,
                                    const QStringList& gone) {
  mPendingStores.removeOne(store);
  if (result == AsyncItem::kResultSuccess) {
    const QPointer<ListEditorPanel> guard(this);
    // The old file's refusal is counted before the store's success, so a leave that waits for
    // the store stops for it.
    if (removed != AsyncItem::kResultSuccess)
      (void)AppliedStore::TellOldFileKept(editorWindow(), this, RecordName(store->oldID), RecordName(store->newID),
                                          mKind.resourceName.toLower(), removed);
    // A row the listing gave the file while the store waited holds another record: read anew.
    mObjectList->RecordRewritten(store->newID, store->record.get());
    SetNeverStored(store->record, false);
    // Where it is is known now: what requests of it not answered in time sent is of no more use.
    mMaybeStored.remove(store->record.get());
    // What the queue's deletions took away, and only that: a file put there since is another's.
    if (gone.contains(store->oldPath, Qt::CaseInsensitive)) OldFileGone(*store);
    store->pending->Answer(result);
    if (!guard) return;
    ApplyEditsMadeMeanwhile();
    Reload();
    return;
  }
  // Not stored: the record goes back to what it was before Apply, edits and all, unapplied;
  // unless it was applied again since (the queue answers in order): that store holds these edits.
  const std::shared_ptr<Resource>& record = store->record;
  if (Storing(record.get())) {
    // The next store went out over this one's copy, which never reached the file: refused too, it
    // goes back to what was stored before this one, under the number it had then, a record never
    // stored staying so.
    const auto next =
        std::find_if(mPendingStores.cbegin(), mPendingStores.cend(),
                     [&record](const std::shared_ptr<AppliedStore>& later) { return later->record == record; });
    (*next)->previousCopy = store->previousCopy;
    (*next)->oldID = store->oldID;
    (*next)->oldPath = store->oldPath;
    if (store->wasNew) (*next)->wasNew = true;
    // Not answered in time, this one may have reached the file all the same: the record's row
    // reads its file again at the next listing, under whichever number the next store leaves it,
    // and a record left never stored may find there what this one sent.
    ReadAgainIfUnanswered(*mObjectList, result, record->resID);
    if (result == ListenerErrors::kNoAnswer && store->applied) NoteSentWithoutAnswer(record, store->applied);
    store->pending->Answer(result, true);
    return;
  }
  const VSResourceListRowDataPtr rd = mObjectList->rowData(mObjectList->RowWithResource(record));
  // A listing while the store waited may have given the old file a row of its own; the record
  // takes that file back, and the listing's view of it goes, unless it is shown, edited or being
  // stored. A row kept there is another record that took the old number meanwhile (pasted,
  // renumbered or made there, even one never stored whose edits are kept): the old file is that
  // record's now, so the record keeps the number applied, as one never stored, and no later store
  // of it deletes that file.
  bool numberTaken = false;
  std::shared_ptr<Resource> takenBack;
  VSResourceListRowDataPtr heir;
  // A row there whose file was not read yet: what the file holds now is not known.
  bool unread = false;
  // A record never stored renumbered had no file under its old number: what is listed there is
  // another's.
  const bool another = store->wasNew && store->newID != store->oldID;
  const QList<std::shared_ptr<Resource>> sent = SentWithoutAnswer(record);
  for (qint64 other = mObjectList->RowCount() - 1; other >= 0; --other) {
    const VSResourceListRowDataPtr od = mObjectList->rowData(other);
    if (!od || od->folder || !od->res() || od->res() == record || od->resID() != store->oldID) continue;
    // ...unless it holds what a store of the record not answered in time sent: its own file.
    const bool sentThere = another && od->resCopy && !od->dirty &&
                           std::any_of(sent.cbegin(), sent.cend(), [&od](const std::shared_ptr<Resource>& copy) {
                             return od->resCopy->IsEqualTo(copy.get());
                           });
    if ((!another || sentThere) && od->res() != mShown && !HoldsEdits(od->res()) && !ReadWaits(od->res())) {
      // What that row read (it is not dirty) is what the file holds now, which a copy or paste
      // may have written meanwhile: the record's edits are kept against it.
      if (rd && !store->wasNew && od->resCopy && !od->dirty)
        takenBack = od->resCopy;
      else
        unread = unread || !store->wasNew;
      mObjectList->RemoveRow(other);
    } else {
      numberTaken = numberTaken || store->newID != store->oldID;
      if (NeverStored(od->res()) && !OperationOut(od->res())) heir = od;
    }
  }
  if (!numberTaken) store->PutNumberBack();
  // A record never stored that took the old number meanwhile has the old file now: what was
  // stored there is its stored copy, under what was typed on it, as a copy made over it would be.
  if (numberTaken && heir && !another && store->previousCopy) {
    SetNeverStored(heir->res(), false);
    mMaybeStored.remove(heir->res().get());
    heir->resCopy = store->previousCopy->Clone();
  }
  if (rd) {
    rd->setResID(record->resID);
    rd->resCopy = numberTaken ? nullptr : takenBack ? takenBack : store->previousCopy;
    // The file is read again, the record's edits kept over what it holds.
    if (unread && !takenBack && !numberTaken) mObjectList->RecordRewritten(record->resID, nullptr);
  }
  ReadAgainIfUnanswered(*mObjectList, result, store->newID);
  // The page's new record stays the one the user made last; an earlier one refused keeps its row.
  // One whose row has gone (a paste put another record in it) is no new record of the page's now,
  // yet still one never stored: the paste over it lands as on a free number. So is a record whose
  // renumbering is refused after another took its old number, with its row or without: it has a
  // file under neither number.
  if (rd && store->wasNew && !ListedNewRecord()) {
    mRefusedNew.removeAll(record);
    mNewRecord = record;
  } else if (store->wasNew || numberTaken) {
    SetNeverStored(record, true);
  }
  if (result == ListenerErrors::kNoAnswer && NeverStored(record) && store->applied)
    NoteSentWithoutAnswer(record, store->applied);
  mObjectList->RefreshRowWithResource(record, false);
  mObjectList->SortWithNoUpdates();
  // The window tells the refusal, and a leave waiting for this store (Close, Quit, Save) stays.
  const QPointer<ListEditorPanel> guard(this);
  store->pending->Answer(result, true);
  if (!guard) return;
  const qint64 at = mObjectList->RowWithResource(record);
  if (at >= 0 && at != SelectedRow() && !touched()) {
    const QSignalBlocker quiet(mObjectList);
    mObjectList->setSelectedRow(at);
  }
  if (at >= 0 && at == SelectedRow()) mObjectList->selectIDAfterRefresh = record->resID;
  if (at == SelectedRow()) {
    ShowRecord(record, record == mShown);
    mDeleteButton->setEnabled(true);
  }
  CheckTouched();
  // Rows the failed store replaced come back from the folder.
  RefreshList();
}

void ListEditorPanel::OldFileGone(const AppliedStore& store) {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(RowOfPath(store.oldPath));
  const std::shared_ptr<Resource> view = rd ? rd->res() : nullptr;
  EditorWindow* editor = editorWindow();
  if (!editor || !view || ReadWaits(view) || !(HoldsEdits(view) || (view == mShown && touched()))) {
    RecordDeleted(store.oldPath);
    return;
  }
  const std::shared_ptr<PendingStore> ticket =
      editor->BeginStore(QStringLiteral("The changes to %1 were not stored.").arg(RecordName(store.oldID)));
  (void)KeepRefusedCopy(view, *ticket, ListenerErrors::kNotHandedOver);
  ticket->setRefusalEnd(
      QStringLiteral("They stay on the page as a new %1: save or cancel them.").arg(mKind.resourceName.toLower()));
  CheckTouched();
  ticket->Answer(ListenerErrors::kNotHandedOver, true,
                 QStringLiteral("%1 was renumbered to %2 while they were typed, and its file went with it.")
                     .arg(RecordName(store.oldID), RecordName(store.newID)));
}

void ListEditorPanel::ApplyEditsMadeMeanwhile() {
  if (!touched() || !mEditedSinceApply) return;
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (!rd || !rd->res() || NeverStored(rd->res())) return;
  // A number the user is typing ("1" of "12") or that stands refused is not taken half-way.
  const QWidget* entry = NumberEntry();
  const RecordNumberField* field = NumberField();
  if ((entry && entry->hasFocus()) || (field && field->refused())) {
    mApplyWhenNumberEnds = true;
    return;
  }
  DoApply(SelectedRow());
}

void ListEditorPanel::NumberEntryEnded() {
  if (!mApplyWhenNumberEnds) return;
  const RecordNumberField* field = NumberField();
  if (field && field->refused()) return;
  mApplyWhenNumberEnds = false;
  if (touched() && mPendingStores.isEmpty()) ModalAnswer::About(this, [this] { return DoApply(SelectedRow()); });
}

bool ListEditorPanel::ReadWaits(const std::shared_ptr<Resource>& record) const {
  return NeverStored(record) || OperationOut(record);
}

bool ListEditorPanel::OperationOut(const std::shared_ptr<Resource>& record) const {
  return Storing(record.get()) || CopyOut(record) || mObjectList->PasteOut(record);
}

bool ListEditorPanel::Storing(const Resource* record) const {
  return std::any_of(mPendingStores.cbegin(), mPendingStores.cend(),
                     [record](const std::shared_ptr<AppliedStore>& store) { return store->record.get() == record; });
}

void ListEditorPanel::Reload() {
  if (EditorWindow* editor = editorWindow()) editor->SendTalvic(mKind.reloadLine);
  RefreshList();
}

void ListEditorPanel::RevertButton_Pressed() { RevertRow(SelectedRow()); }

void ListEditorPanel::RevertRow(qint64 row) {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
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
      mObjectList->RemoveRow(row);
      if (shown) ClearFields();
    }
  } else if (rd->resCopy) {
    rd->setRes(rd->resCopy->Clone());
    if (shown) ShowRecord(rd->res(), false);
    mObjectList->RefreshRow(row, false);
    CheckTouched();
  }
  UpdateListCaption();
}

bool ListEditorPanel::KeepRefusedCopy(const std::shared_ptr<Resource>& record, PendingStore& ticket, qint64 result) {
  const qint64 row = mObjectList->RowWithResource(record);
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  const bool listed = rd && rd->res() == record;
  // Not answered in time, it may have been stored all the same.
  if (result == ListenerErrors::kNoAnswer) return KeepTypedOnUnanswered(record, ticket);
  const bool typedOn = listed && (HoldsEdits(record) || (record == mShown && touched()));
  // Whatever became of its row (another record pasted over it), it is one never stored: a paste
  // over it, refused too, leaves no file as it was.
  SetNeverStored(record, true);
  const auto applied =
      std::find_if(mPendingStores.cbegin(), mPendingStores.cend(),
                   [&record](const std::shared_ptr<AppliedStore>& store) { return store->record == record; });
  if (applied != mPendingStores.cend()) {
    // Applied since, its own store carries it on; refused too, its row goes back to no stored
    // copy, not to the one refused here.
    (*applied)->previousCopy = nullptr;
    return false;
  }
  if (!listed) return false;
  if (!typedOn) {
    RevertRow(row);
    return false;
  }
  rd->resCopy = nullptr;
  ticket.setRecord(KeptRecord(record));
  ticket.setRefusalEnd(QString());
  return true;
}

bool ListEditorPanel::KeepTypedOnUnanswered(const std::shared_ptr<Resource>& record, PendingStore& ticket) {
  mObjectList->RecordRewritten(record->resID, nullptr);
  const VSResourceListRowDataPtr rd = mObjectList->rowData(mObjectList->RowWithResource(record));
  const bool typedOn = rd && rd->res() == record && (HoldsEdits(record) || (record == mShown && touched()));
  if (!typedOn || Storing(record.get())) return false;
  ticket.setRecord(KeptRecord(record));
  ticket.setRefusalEnd(QString());
  return true;
}

bool ListEditorPanel::KeepTypedOnUndeleted(const QString& path, const std::shared_ptr<Resource>& deleted,
                                           PendingStore& ticket) {
  const qint64 row = RowOfPath(path);
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (!rd || !rd->res() || (rd->res() != deleted && ReadWaits(rd->res()))) return false;
  const std::shared_ptr<Resource> record = rd->res();
  if (KeepTypedOnUnanswered(record, ticket)) {
    // Whether its file is gone only a listing tells: the record is one never stored until a
    // listing finds the file still holding what was stored.
    if (rd->resCopy) NoteSentWithoutAnswer(record, rd->resCopy);
    rd->resCopy = nullptr;
    SetNeverStored(record, true);
    return true;
  }
  if (Storing(record.get())) return false;
  AwaitListing(row);
  return false;
}

void ListEditorPanel::AwaitListing(qint64 row) {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (!rd || !rd->res()) return;
  // The row is as one a listing has just found: nothing is shown to type on until the listing
  // reads its file, or lets the row go with it.
  const std::shared_ptr<Resource> placeholder = MakeRecord(rd->resID());
  placeholder->directory = rd->res()->directory;
  const bool shown = rd->res() == mShown;
  rd->setRes(placeholder);
  rd->resCopy = nullptr;
  rd->loading = true;
  if (shown) ClearFields();
  mObjectList->RefreshRow(row, true);
}

PendingStore::Record ListEditorPanel::KeptRecord(const std::shared_ptr<Resource>& record) {
  const QPointer<ListEditorPanel> guard(this);
  const std::weak_ptr<Resource> weak = record;
  PendingStore::Record kept;
  kept.path = record->Path();
  kept.holder = record.get();
  kept.held = [guard, weak] {
    const std::shared_ptr<Resource> edited = weak.lock();
    return guard && edited && guard->HoldsEdits(edited);
  };
  kept.discard = [guard, weak] {
    if (const std::shared_ptr<Resource> edited = weak.lock(); guard && edited)
      guard->RevertRow(guard->mObjectList->RowWithResource(edited));
  };
  return kept;
}

bool ListEditorPanel::HoldsEdits(const std::shared_ptr<Resource>& record) const {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(mObjectList->RowWithResource(record));
  if (!rd || rd->res() != record) return false;
  // A row never read (a listing's, its read on its way or refused) holds nothing typed.
  return NeverStored(record) || (rd->resCopy && !record->IsEqualTo(rd->resCopy.get()));
}

bool ListEditorPanel::NeverStored(const std::shared_ptr<Resource>& record) const {
  return record && (record == mNewRecord || mRefusedNew.contains(record));
}

void ListEditorPanel::SetNeverStored(const std::shared_ptr<Resource>& record, bool never) {
  if (!record) return;
  if (never) {
    if (!NeverStored(record)) mRefusedNew.append(record);
    return;
  }
  mRefusedNew.removeAll(record);
  if (record == mNewRecord) mNewRecord = nullptr;
}

bool ListEditorPanel::MayHaveFile(const std::shared_ptr<Resource>& record) const {
  return NeverStored(record) && !SentWithoutAnswer(record).isEmpty() && !Storing(record.get()) &&
         !CopyOut(record) && !mObjectList->PasteOut(record);
}

bool ListEditorPanel::AnotherHoldsFileAt(const QString& path, const Resource* except) const {
  for (qint64 row = 0; row < mObjectList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
    const std::shared_ptr<Resource> record = rd && !rd->folder ? rd->res() : nullptr;
    if (!record || record.get() == except || record->Path().compare(path, Qt::CaseInsensitive) != 0) continue;
    // A record never stored has no file there, unless a store of it not answered in time made it.
    if (!NeverStored(record) || MayHaveFile(record)) return true;
  }
  return false;
}

QList<std::shared_ptr<Resource>> ListEditorPanel::SentWithoutAnswer(const std::shared_ptr<Resource>& record) const {
  const auto sent = mMaybeStored.constFind(record.get());
  if (sent == mMaybeStored.cend() || sent->record.lock() != record) return {};
  return sent->copies;
}

void ListEditorPanel::NoteSentWithoutAnswer(const std::shared_ptr<Resource>& record,
                                            const std::shared_ptr<Resource>& copy) {
  SentUnanswered& sent = mMaybeStored[record.get()];
  if (sent.record.lock() != record) sent = {record, {}};
  sent.copies << copy;
}

bool ListEditorPanel::MaybeStoredAt(const std::shared_ptr<Resource>& record, const QString& path) const {
  const QList<std::shared_ptr<Resource>> sent = SentWithoutAnswer(record);
  return std::any_of(sent.cbegin(), sent.cend(), [&path](const std::shared_ptr<Resource>& copy) {
    return copy->Path().compare(path, Qt::CaseInsensitive) == 0;
  });
}

std::shared_ptr<const PendingStore> ListEditorPanel::CopyOut(const std::shared_ptr<Resource>& record) const {
  for (const auto& [copy, ticket] : mCopiesOut)
    if (copy == record) return ticket;
  return nullptr;
}

std::function<bool()> ListEditorPanel::NothingStoredAt(const std::shared_ptr<Resource>& record,
                                                       const QString& path) const {
  const auto at = [&path](const QString& other) { return other.compare(path, Qt::CaseInsensitive) == 0; };
  // A deletion of it there on its way, and nothing of it since: what that deletion leaves is no
  // file of the record's (a folder put in its place meanwhile is another's).
  if (std::function<bool()> emptied = mObjectList->DeletionOut(record, path);
      emptied && !Storing(record.get()) && !mObjectList->PasteOut(record))
    return emptied;
  // Where the record was before its stores on their way went out, and whether its file was there.
  QString before = record->Path();
  bool itsFile = !NeverStored(record);
  std::function<bool()> emptiedBefore;
  QList<std::shared_ptr<const PendingStore>> under;
  bool first = true;
  for (const std::shared_ptr<AppliedStore>& store : std::as_const(mPendingStores)) {
    if (store->record != record) continue;
    // A record refused since its first store here went out (a paste over it) has no file there.
    if (first) {
      before = store->oldPath;
      itsFile = !store->wasNew && !NeverStored(record);
      emptiedBefore = store->emptiedBefore;
    }
    first = false;
    if (store->applied && at(store->applied->Path())) under << store->pending;
  }
  // A paste or copy still out put the record where it was before them: the file there is theirs,
  // none when it is refused (one not answered in time may have made it).
  std::function<bool()> putRefused = at(before) ? mObjectList->PasteRefused(record) : nullptr;
  if (const std::shared_ptr<const PendingStore> copy = at(before) && !putRefused ? CopyOut(record) : nullptr)
    putRefused = [copy] {
      return copy->answered() && !copy->stored() && copy->result() != ListenerErrors::kNoAnswer;
    };
  // Its file there before them is its own still, unless a deletion of it ahead of them emptied it.
  const bool itsFileBefore = at(before) && itsFile && !putRefused;
  if (itsFileBefore && !emptiedBefore) return nullptr;
  if (!itsFileBefore && under.isEmpty() && !putRefused) {
    // No file of its own there before them (never stored, or deleted), and no store of it on its
    // way puts it there: an earlier one answered since left nothing there, unless it was not
    // answered in time.
    if (MaybeStoredAt(record, path)) return nullptr;
    return [] { return true; };
  }
  // One not answered in time may have been stored all the same.
  return [under, putRefused, emptied = itsFileBefore ? emptiedBefore : nullptr] {
    return (!putRefused || putRefused()) && (!emptied || emptied()) &&
           std::none_of(under.cbegin(), under.cend(), [](const std::shared_ptr<const PendingStore>& ticket) {
             return ticket->stored() || ticket->result() == ListenerErrors::kNoAnswer;
           });
  };
}

std::shared_ptr<Resource> ListEditorPanel::ListedNewRecord() const {
  return mNewRecord && mObjectList->RowWithResource(mNewRecord) >= 0 ? mNewRecord : nullptr;
}

qint64 ListEditorPanel::newResource() const {
  const std::shared_ptr<Resource> made = ListedNewRecord();
  return made ? made->resID : -1;
}

void ListEditorPanel::ShowKept(const QString& record) {
  // Chosen as the user chooses it: the record shown before is applied first.
  mObjectList->ChooseRow(RowOfPath(record));
}

// ---------------------------------------------------------------------------------------------
// New, duplicate, delete

void ListEditorPanel::DoNew(bool example) {
  if (!editorWindow()) return;
  if (touched() && !DoApply(SelectedRow())) return;
  if (const std::shared_ptr<Resource> made = ListedNewRecord()) {
    // One new record at a time: the unsaved one is chosen again as the user chooses a row, so that
    // the page shows it and what is typed next goes into it, not into the record shown before.
    mObjectList->ChooseRow(mObjectList->RowWithResource(made));
    return;
  }
  // Rows that are no whole listing of the folder know no free number: one past them may be held.
  if (mObjectList->RefuseNewNumber()) return;
  // A number a store out may give back (a refused renumbering takes its old number again) is not
  // free yet.
  qint64 highest = std::max<qint64>(mObjectList->HighestID(QString()), 0);
  for (const std::shared_ptr<AppliedStore>& store : std::as_const(mPendingStores))
    highest = std::max(highest, store->oldID);
  const qint64 id = highest + 1;
  const std::shared_ptr<Resource> record = NewRecord(id, example);
  record->valid = true;
  record->directory = mObjectList->path;
  mNewRecord = record;
  mObjectList->AddResourceWithID(id, record, QString(), mObjectList->recordType, QDateTime());
  if (const VSResourceListRowDataPtr rd = mObjectList->rowData(mObjectList->RowWithResource(record))) {
    rd->dirty = false;
    rd->loading = false;
  }
  mObjectList->RefreshRowWithResource(record, false);
  UpdateListCaption();
  {
    const QSignalBlocker quiet(mObjectList);
    mObjectList->SelectRowWithID(id);
  }
  mObjectList->selectIDAfterRefresh = id;
  ShowRecord(record, false);
  mDeleteButton->setEnabled(true);
  CheckTouched();
  if (SuperTextField* name = NameField()) {
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
  }
}

void ListEditorPanel::DeleteSelected() {
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  EditorWindow* editor = editorWindow();
  if (row < 0 || !rd || !rd->res() || !editor) return;
  const std::shared_ptr<Resource> record = rd->res();
  if (!(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.message = QStringLiteral("Do you want to delete the ") + mKind.resourceName + QStringLiteral(" \"") +
                     NameOf(*record) + QStringLiteral("\"?");
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
  }
  if (NeverStored(record)) {
    RevertButton_Pressed();
    return;
  }
  const QPointer<ListEditorPanel> guard(this);
  const QString path = record->Path();
  // A store of the window's, which tells a refusal, also once the page has gone.
  const std::shared_ptr<PendingStore> ticket =
      editor->BeginStore(RecordName(record->resID) + QStringLiteral(" could not be deleted."));
  ticket->setRefusalEnd(QStringLiteral("It stays in the list."));
  mObjectList->DeleteRecordFile(record, [this, guard, path, ticket, deleted = std::weak_ptr<Resource>(record)](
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
      if (mKind.reloadAfterDelete) {
        Reload();
      } else {
        RefreshList();
      }
    }
    ticket->Answer(result, kept);
  });
  setTouched(false);
}

// The deleted record leaves the list at once, edits and all: a row kept for its unapplied edits
// would otherwise outlive the listing and be stored again when left. The panel showing it clears.
// Both go by the file: the row's record may have been read again meanwhile. A record applied,
// copied or pasted there after its deletion was asked for stays: the queue stores it after the
// deletion, anew; so does a record never stored, which had no file to lose.
void ListEditorPanel::FileDeleted(const QString& path, const std::shared_ptr<Resource>& deleted) {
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
  if (mObjectList->RowWithResource(deleted) < 0) SetNeverStored(deleted, true);
}

void ListEditorPanel::GoneWithItsFile(const QString& path, const std::shared_ptr<Resource>& deleted, bool sent) {
  // Its row goes by the file, also when it holds the record read again meanwhile (another object:
  // the deleted one may be gone). Nothing of the record's there, nothing was deleted: only the
  // record's own row goes, not one another's file has there; the record has no file there all
  // the same.
  if (sent || (deleted && mObjectList->RowWithResource(deleted) == RowOfPath(path)))
    RecordDeleted(path, deleted);
  else
    FileDeleted(path, deleted);
}

void ListEditorPanel::RecordDeleted(const QString& path, const std::shared_ptr<Resource>& deleted) {
  FileDeleted(path, deleted);
  const qint64 row = RowOfPath(path);
  if (const VSResourceListRowDataPtr rd = mObjectList->rowData(row); rd && rd->res()) {
    // The record deleted goes even when a store of it, refused since, left it one never stored.
    const bool theDeleted = deleted && rd->res() == deleted;
    if (Storing(rd->res().get()) || (!theDeleted && ReadWaits(rd->res()))) return;
    if (theDeleted) SetNeverStored(deleted, false);
  }
  const bool shown = !mViewPath.isEmpty() && mViewPath.compare(path, Qt::CaseInsensitive) == 0;
  {
    const QSignalBlocker quiet(mObjectList);
    if (row >= 0) mObjectList->RemoveRow(row);
    if (shown) mObjectList->setSelectedRow(-1);
  }
  if (shown) {
    mObjectList->selectIDAfterRefresh = -1;
    ClearFields();
  }
  UpdateListCaption();
}

void ListEditorPanel::DuplicateShowDialog() {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (SelectedRow() < 0 || !rd || !rd->res() || mObjectList->RefuseNewNumber()) return;
  DuplicateWindow* dialog = DuplicateWindow::Shared();
  dialog->objectName = mKind.resourceName;
  dialog->idMultiplier = 1;
  dialog->srcID = rd->res()->resID;
  dialog->dstID = std::max<qint64>(mObjectList->HighestID(QString()), 0) + 1;
  dialog->oldName.clear();
  dialog->newName.clear();
  disconnect(dialog, &DuplicateWindow::Duplicate, this, nullptr);
  connect(dialog, &DuplicateWindow::Duplicate, this,
          [this](DuplicateWindow*, qint64 srcID, qint64 dstID) { Duplicate(srcID, dstID); });
  dialog->open();
}

void ListEditorPanel::Duplicate(qint64 srcID, qint64 dstID) {
  EditorWindow* editor = editorWindow();
  const VSResourceListRowDataPtr rd =
      mObjectList->rowData(mObjectList->RowWithID(srcID, QString(), mObjectList->recordType));
  if (!editor || !rd || !rd->res() || srcID == dstID) return;
  if (dstID < 0 || dstID > mKind.largestNumber) {
    Tell(QStringLiteral("%1 numbers run from 0 to %2.").arg(mKind.resourceName).arg(mKind.largestNumber),
         QStringLiteral("No copy was made. Duplicate again with a number in that range."));
    return;
  }
  if (ModalAnswer::About(this, [&] {
        return mObjectList->VerifyResourceCopy(dstID, RecordName(srcID), RecordName(dstID), QString());
      }) != true)
    return;
  // The copy is of the record as stored: edits whose Apply is declined or refused stop it.
  if (touched() && ModalAnswer::About(this, [this] { return DoApply(SelectedRow()); }) != true) return;
  const std::shared_ptr<Resource> copy = rd->res()->Clone();
  copy->resID = dstID;
  copy->newResID = -1;
  copy->directory = mObjectList->path;
  // The copy is listed at once, as a pasted record is, so that no New takes its number while the
  // copy waits in the queue; until it is answered no listing drops its row, nor reads its file.
  std::shared_ptr<Resource> listed;
  if (mObjectList->RowWithID(dstID, QString(), mObjectList->recordType) < 0) listed = copy->Clone();
  const QPointer<ListEditorPanel> guard(this);
  const std::shared_ptr<PendingStore> ticket =
      editor->BeginStore(RecordName(srcID) + QStringLiteral(" could not be copied to ") + RecordName(dstID) + u'.');
  if (listed) mCopiesOut.append({listed, ticket});
  ticket->setRefusalEnd(QStringLiteral("No copy was made."));
  editor->AsyncAdd(AsyncItem::StoreResource(
                       copy, QVariant(),
                       [this, guard, srcID, dstID, ticket, listed](const std::shared_ptr<Resource>& stored,
                                                                   qint64 result, const QVariant&) {
                         if (guard) mCopiesOut.removeOne({listed, ticket});
                         bool kept = false;
                         if (guard && result == AsyncItem::kResultSuccess) {
                           ApplyEditsMadeMeanwhile();
                           mObjectList->RecordRewritten(dstID, nullptr);
                           // A record never stored listed under the number (its store refused) has
                           // a file now, the copy: what was typed on it stays, kept against that
                           // file as over a stored record, the user's to apply or revert.
                           const VSResourceListRowDataPtr over =
                               mObjectList->rowData(mObjectList->RowWithID(dstID, QString(), mObjectList->recordType));
                           const bool overEdits = over && HoldsEdits(over->res());
                           if (over && NeverStored(over->res())) {
                             SetNeverStored(over->res(), false);
                             over->resCopy = stored->Clone();
                             CheckTouched();
                           }
                           // The copy is shown only to a user still on its source with nothing
                           // typed: the listing's selection would leave another record's edits
                           // on the page with no row of theirs, so no leave could store them. Nor
                           // is a row that keeps its edits over the copy chosen: the listing's
                           // selection would not show them.
                           const VSResourceListRowDataPtr shown = mObjectList->rowData(SelectedRow());
                           if (!touched() && !overEdits && shown && shown->res() && shown->resID() == srcID)
                             mObjectList->selectIDAfterRefresh = dstID;
                           Reload();
                         } else if (guard) {
                           ReadAgainIfUnanswered(*mObjectList, result, dstID);
                           kept = listed && KeepRefusedCopy(listed, *ticket, result);
                           RefreshList();
                         }
                         ticket->Answer(result, kept);
                       }),
                   false);
  if (listed) {
    mObjectList->AddResourceWithID(dstID, listed, QString(), mObjectList->recordType, QDateTime());
    if (const VSResourceListRowDataPtr row = mObjectList->rowData(mObjectList->RowWithResource(listed)))
      row->resCopy = listed->Clone();
    mObjectList->RefreshRowWithResource(listed, false);
    UpdateListCaption();
  }
}
