// The record shown, loading, apply and revert, new, duplicate and delete.
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QLabel>
#include <QPointer>

#include "AsyncItem.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "PendingStore.h"
#include "EditorWindow.h"
#include "ListEditorPanel.h"
#include "ModalAnswer.h"
#include "Resource.h"
#include "base/RecordNumberField.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "editor/DuplicateWindow.h"
#include "editor/ShowEditorWindow.h"
#include "lists/VSResourceListBox.h"

// One store on its way: what to put back when it fails.
struct ListEditorPanel::Stored {
  std::shared_ptr<Resource> record;
  qint64 oldID = -1;
  QString oldPath;
  qint64 newID = -1;
  bool wasNew = false;
  std::shared_ptr<Resource> previousCopy;
  // The window's count of it, answered once the record is stored (and its old file gone) or not.
  std::shared_ptr<PendingStore> pending;
};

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
    const bool isNew = mNewResource >= 0 && rd->res()->resID == mNewResource;
    // A refused number is an edit too: it keeps Apply (which says why it cannot store) at hand.
    const bool refused = rd->res() == mShown && NumberField() && NumberField()->refused();
    setTouched(isNew || refused || !rd->res()->IsEqualTo(rd->resCopy.get()));
  }
  UpdateButtons();
}

void ListEditorPanel::TouchedChanged(bool) { UpdateButtons(); }

void ListEditorPanel::UpdateButtons() {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  const bool isNew = rd && rd->res() && mNewResource >= 0 && rd->res()->resID == mNewResource;
  mApplyButton->setEnabled(touched());
  mApplyButton->setDefault(touched());
  mRevertButton->setEnabled(touched() && rd && (rd->resCopy || isNew));
  // A record not stored yet is saved or cancelled; a stored one applied or reverted.
  mApplyButton->setText(mNewResource >= 0 ? QStringLiteral("Save") : QStringLiteral("Apply"));
  mRevertButton->setText(mNewResource >= 0 ? QStringLiteral("Cancel") : QStringLiteral("Revert"));
}

void ListEditorPanel::DataChangedHandler(const std::shared_ptr<Resource>& record, bool refresh) {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (!rd || rd->res() != record) return;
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
  // The record is read again into a copy, so that edits typed meanwhile are not lost.
  if (editorWindow() && !(mNewResource >= 0 && record->resID == mNewResource) && !rd->loading) {
    const std::shared_ptr<Resource> copy = record->Clone();
    if (editorWindow()->RequestLoadResource(copy, this, QVariant::fromValue(record))) mRereads.insert(copy.get(), record.get());
  }
}

qint64 ListEditorPanel::RowOfPath(const QString& path) const {
  for (qint64 row = 0; row < mObjectList->RowCount(); ++row) {
    const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
    if (rd && rd->res() && path.endsWith(rd->res()->Path(), Qt::CaseInsensitive)) return row;
  }
  return -1;
}

void ListEditorPanel::DropRereadsOf(const Resource* record) {
  for (auto reread = mRereads.begin(); reread != mRereads.end();)
    reread = reread.value() == record ? mRereads.erase(reread) : std::next(reread);
}

void ListEditorPanel::LoadDirtyRows() {
  EditorWindow* editor = editorWindow();
  if (!editor) return;
  for (qint64 row = 0; row < mObjectList->RowCount() && mLoading.size() < kParallelLoads; ++row) {
    const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
    if (!rd || !rd->dirty || !rd->res() || mLoading.contains(rd->res())) continue;
    if (mObjectList->IsResourceUnsaved && mObjectList->IsResourceUnsaved(rd->res())) continue;
    if (!editor->RequestLoadResource(rd->res(), this, QVariant())) {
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
  const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>();
  const std::shared_ptr<Resource> listed = rowRecord ? nullptr : object;
  // A reread no store has overtaken since it was asked for.
  const bool currentReread = rowRecord && mRereads.remove(object.get());
  // Whatever happens below, the next records are asked for when this one is done.
  const auto next = qScopeGuard([this, listed] {
    if (listed) LoadFinished(listed);
  });
  const qint64 row = mObjectList->RowWithResource(rowRecord ? rowRecord : object);
  if (row < 0) return;
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (rowRecord) {
    // A reread of a record with edits on screen, on its way to the controller or stored since the
    // reread was asked for (the file read may be the one before the store) leaves it alone.
    if (!currentReread || rd->res() != rowRecord || mStoring.contains(rowRecord.get())) return;
    if (rd->resCopy && !rowRecord->IsEqualTo(rd->resCopy.get())) return;
    mUnreadable.removeAll(rowRecord.get());
    rd->setRes(object);
  }
  mUnreadable.removeAll(object.get());
  rd->resCopy = object->Clone();
  rd->dirty = false;
  rd->loading = false;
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
  // A reread of the selected record that failed changes nothing.
  if (const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>()) {
    DropRereadsOf(rowRecord.get());
    return;
  }
  const qint64 row = RowOfPath(path);
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (row >= 0 && rd && rd->res()) {
    // Marked unreadable, and the rest goes on loading.
    rd->dirty = false;
    rd->loading = false;
    if (!mUnreadable.contains(rd->res().get())) mUnreadable.append(rd->res().get());
    mObjectList->RefreshRow(row, false);
    LoadFinished(rd->res());
    return;
  }
  // The path of a load that no row holds any more: the load of a record that is still counted is
  // not known by its path, so the count is checked against the rows.
  mLoading.removeIf([this](const std::shared_ptr<Resource>& record) { return mObjectList->RowWithResource(record) < 0; });
  LoadDirtyRows();
}

void ListEditorPanel::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {}

// Stores, deletions and copies go through the window's queue, whose items report their results.
void ListEditorPanel::FILE_ReceiveACK(const QString&, qint64, const QVariant&) {}

// ---------------------------------------------------------------------------------------------
// Apply and revert

void ListEditorPanel::ApplyButton_Pressed() { DoApply(SelectedRow()); }

bool ListEditorPanel::DoApply(qint64 row) {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  EditorWindow* editor = editorWindow();
  if (row < 0 || !rd || !rd->res() || !editor) return false;
  const std::shared_ptr<Resource> record = rd->res();
  if (record == mShown && NumberField() && NumberField()->TellRefusal(mKind.resourceName)) return false;
  CopyFromFields(QVariant());
  if (!TakeEditorsText()) return false;
  const bool isNew = mNewResource >= 0 && record->resID == mNewResource;
  const qint64 target = record->newResID != -1 ? record->newResID : record->resID;

  // A number in use by another record is written over only when the user agrees (a new record
  // too: it is asked about as a change from the number it was given).
  const qint64 other =
      target != record->resID ? mObjectList->RowWithID(target, QString(), mObjectList->recordType) : -1;
  if (other >= 0 && other != row &&
      ModalAnswer::About(this, [&] {
        return mObjectList->VerifyResourceMove(*record, RecordName(record->resID), RecordName(target), QString());
      }) != true)
    return false;
  try {
    (void)record->StringValue();
  } catch (const RecordLimitException& error) {
    Tell(RecordName(record->resID) + QStringLiteral(" cannot be stored."), error.Message());
    return false;
  }

  auto store = std::make_shared<Stored>();
  store->record = record;
  store->oldID = record->resID;
  store->oldPath = record->Path();
  store->newID = target;
  store->wasNew = isNew;
  store->previousCopy = rd->resCopy;
  store->pending = editor->BeginStore(RecordName(target) + QStringLiteral(" could not be stored."));

  if (other >= 0 && other != row) {
    mObjectList->RemoveRow(other);
  }
  record->resID = target;
  record->newResID = -1;
  const qint64 at = mObjectList->RowWithResource(record);
  const VSResourceListRowDataPtr data = mObjectList->rowData(at);
  data->setResID(target);
  data->resCopy = record->Clone();
  if (isNew) mNewResource = -1;
  mObjectList->selectIDAfterRefresh = target;

  mStoring.append(record.get());
  mApplyWhenNumberEnds = false;
  // A reread asked for before this store may bring the file as it was before it.
  DropRereadsOf(record.get());
  const QPointer<ListEditorPanel> guard(this);
  // The record as applied: the queue may start the store later, when the user has typed on (a
  // number typed meanwhile would otherwise renumber it unasked).
  editor->AsyncAdd(
      AsyncItem::StoreResource(record->Clone(), QVariant(),
                               [this, guard, store](const std::shared_ptr<Resource>&, qint64 result, const QVariant&) {
                                 if (guard) StoreFinished(store, result);
                               }),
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

void ListEditorPanel::StoreFinished(const std::shared_ptr<Stored>& store, qint64 result) {
  EditorWindow* editor = editorWindow();
  mStoring.removeOne(store->record.get());
  if (result == AsyncItem::kResultSuccess) {
    const bool renumbered = !store->wasNew && store->oldID != store->newID;
    if (renumbered && editor) {
      // The record is stored; what follows tells of its old file itself.
      store->pending->Answer(result);
      const QPointer<ListEditorPanel> guard(this);
      editor->AsyncAdd(AsyncItem::DeleteFile(store->oldPath, QVariant(),
                                             [this, guard, store](const QString&, qint64 deleted, const QVariant&) {
                                               if (guard) OldFileDeleted(store, deleted);
                                             }),
                       false);
      return;
    }
    store->pending->Answer(result);
    ApplyEditsMadeMeanwhile();
    Reload();
    return;
  }
  // Not stored: the record goes back to what it was before Apply, edits and all, unapplied.
  const std::shared_ptr<Resource>& record = store->record;
  const qint64 row = mObjectList->RowWithResource(record);
  record->resID = store->oldID;
  record->newResID = store->newID != store->oldID ? store->newID : -1;
  if (const VSResourceListRowDataPtr rd = mObjectList->rowData(row)) {
    rd->setResID(store->oldID);
    rd->resCopy = store->previousCopy;
  }
  if (store->wasNew) mNewResource = store->oldID;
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

void ListEditorPanel::OldFileDeleted(const std::shared_ptr<Stored>& store, qint64 result) {
  if (result != AsyncItem::kResultSuccess) {
    if (!Tell(RecordName(store->oldID) + QStringLiteral(" could not be removed."),
              QStringLiteral("The %1 was stored as %2, but its old file could not be deleted (error %3): it now "
                             "exists under both numbers.")
                  .arg(mKind.resourceName.toLower(), RecordName(store->newID))
                  .arg(result)))
      return;
  }
  ApplyEditsMadeMeanwhile();
  Reload();
}

void ListEditorPanel::ApplyEditsMadeMeanwhile() {
  if (!touched()) return;
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (!rd || !rd->res() || (mNewResource >= 0 && rd->res()->resID == mNewResource)) return;
  // A number the user is typing ("1" of "12") or that stands refused is not taken half-way.
  const RecordNumberField* field = NumberField();
  if (field && (field->hasFocus() || field->refused())) {
    mApplyWhenNumberEnds = true;
    return;
  }
  mApplyWhenNumberEnds = false;
  DoApply(SelectedRow());
}

void ListEditorPanel::NumberEntryEnded() {
  if (!mApplyWhenNumberEnds) return;
  const RecordNumberField* field = NumberField();
  if (field && field->refused()) return;
  mApplyWhenNumberEnds = false;
  if (touched() && mStoring.isEmpty()) ModalAnswer::About(this, [this] { return DoApply(SelectedRow()); });
}

void ListEditorPanel::Reload() {
  if (EditorWindow* editor = editorWindow()) editor->SendTalvic(mKind.reloadLine);
  RefreshList();
}

void ListEditorPanel::RevertButton_Pressed() {
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (row < 0 || !rd || !rd->res()) return;
  if (mNewResource >= 0 && rd->res()->resID == mNewResource) {
    mNewResource = -1;
    mObjectList->RemoveRow(row);
    ClearFields();
  } else if (rd->resCopy) {
    rd->setRes(rd->resCopy->Clone());
    ShowRecord(rd->res(), false);
    mObjectList->RefreshRow(row, false);
    CheckTouched();
  }
  UpdateListCaption();
}

// ---------------------------------------------------------------------------------------------
// New, duplicate, delete

void ListEditorPanel::DoNew(bool example) {
  if (!editorWindow()) return;
  if (touched() && !DoApply(SelectedRow())) return;
  if (mNewResource >= 0) {
    // One new record at a time: the unsaved one is selected again.
    mObjectList->SelectRowWithID(mNewResource);
    return;
  }
  const qint64 id = std::max<qint64>(mObjectList->HighestID(QString()), 0) + 1;
  const std::shared_ptr<Resource> record = NewRecord(id, example);
  record->valid = true;
  record->directory = mObjectList->path;
  mNewResource = id;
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
  if (mNewResource >= 0 && record->resID == mNewResource) {
    RevertButton_Pressed();
    return;
  }
  const QPointer<ListEditorPanel> guard(this);
  const qint64 id = record->resID;
  const QString path = record->Path();
  editor->AsyncAdd(AsyncItem::DeleteFile(path, QVariant(),
                                         [this, guard, id, path](const QString&, qint64 result, const QVariant&) {
                                           if (!guard) return;
                                           if (result != AsyncItem::kResultSuccess) {
                                             Tell(RecordName(id) + QStringLiteral(" could not be deleted."),
                                                  QStringLiteral("The controller answered with error %1.").arg(result));
                                             return;
                                           }
                                           RecordDeleted(path);
                                           if (mKind.reloadAfterDelete) {
                                             Reload();
                                           } else {
                                             RefreshList();
                                           }
                                         }),
                   false);
  setTouched(false);
}

// The deleted record leaves the list at once, edits and all: a row kept for its unapplied edits
// would otherwise outlive the listing and be stored again when left. The panel showing it clears.
// Both go by the file: the row's record may have been read again meanwhile.
void ListEditorPanel::RecordDeleted(const QString& path) {
  const qint64 row = RowOfPath(path);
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
  if (SelectedRow() < 0 || !rd || !rd->res()) return;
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
  if (touched() && !ModalAnswer::About(this, [this] { DoApply(SelectedRow()); })) return;
  const std::shared_ptr<Resource> copy = rd->res()->Clone();
  copy->resID = dstID;
  copy->newResID = -1;
  copy->directory = mObjectList->path;
  const QPointer<ListEditorPanel> guard(this);
  editor->AsyncAdd(AsyncItem::StoreResource(copy, QVariant(),
                                            [this, guard, dstID](const std::shared_ptr<Resource>&, qint64 result,
                                                                 const QVariant&) {
                                              if (!guard) return;
                                              if (result != AsyncItem::kResultSuccess) {
                                                Tell(RecordName(dstID) + QStringLiteral(" could not be stored."),
                                                     QStringLiteral("The controller answered with error %1.").arg(result));
                                                return;
                                              }
                                              ApplyEditsMadeMeanwhile();
                                              mObjectList->selectIDAfterRefresh = dstID;
                                              Reload();
                                            }),
                   false);
}
