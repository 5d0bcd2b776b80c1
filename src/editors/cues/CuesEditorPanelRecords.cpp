// The cue list and the record shown: filling the list, selection, loading, new records, deletion
// and Revert.
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <algorithm>

#include "AppliedStore.h"
#include "AsyncItem.h"
#include "CueCapturePanel.h"
#include "CueListTexts.h"
#include "CueNumbering.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueZonePanel.h"
#include "CuesEditorPanel.h"
#include "DebugExtensions.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "PendingStore.h"
#include "ResourceTransfer.h"
#include "ShowValueNotations.h"
#include "StringHelpers.h"
#include "ZoneResource.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SystemBeep.h"
#include "lists/RecordRereads.h"
#include "lists/VSResourceListBox.h"

namespace {
// Records read side by side while a stack loads: most of the file channel's pool of eight, so
// that the selected record, a listing or a store still finds a free connection.
constexpr qsizetype kCueParallelLoads = 6;

std::shared_ptr<CueResource> AsCue(const std::shared_ptr<Resource>& record) {
  return std::dynamic_pointer_cast<CueResource>(record);
}
}  // namespace

void CuesEditorPanel::ConfigureList() {
  VSResourceListBox& list = *mObjectList;
  list.className = QStringLiteral("CueResource");
  list.resourceName = mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset");
  list.path = QStringLiteral("cues/");
  list.setHeaderLabels({QStringLiteral(" "), QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Timing"),
                        QStringLiteral("Link"), QStringLiteral("Extras")});
  list.setHeaderHidden(false);
  list.SetDefaultRowHeight(18);
  list.header()->setSectionsMovable(false);
  // A dragged divider sets its column's width, kept for this layout.
  list.header()->setSectionResizeMode(QHeaderView::Interactive);
  connect(&list, &SuperListBox::ColumnResized, this, [this] { SaveColumnWidths(); });
  // Each heading reads whole and a new record's name too; where the list is narrower than that
  // (a large font in a small window) it scrolls sideways.
  list.SetColumnLeastText(CueListTexts::kName, CueListTexts::NewRecordName(mCueIdiom));
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list.setContextMenuPolicy(Qt::CustomContextMenu);
  list.parallelLoads = kCueParallelLoads;

  list.ValidateFilePath = [this](const QString& path) {
    return StringExtensions::PathExtension(path).compare(mCueIdiom ? QLatin1String("cue") : QLatin1String("preset"),
                                                         Qt::CaseInsensitive) == 0;
  };
  list.MakeNewResource = [this](qint64 id, qint64) -> std::shared_ptr<Resource> {
    auto record = std::make_shared<CueResource>(id);
    if (!mCueIdiom) record->type = CueResource::kPreset;
    return record;
  };
  // A record new, on its way to the controller or with edits not applied is not read over: the
  // reload a store's listing asks for would wipe what was typed meanwhile.
  list.IsResourceUnsaved = [this](const std::shared_ptr<Resource>& record) {
    if (!record) return false;
    if (mNewResource >= 0 && record->resID == mNewResource) return true;
    // A paste on its way: a read of its file would bring what was there before it.
    if (Storing(record.get()) || mObjectList->PasteOut(record)) return true;
    // The shown cue with edits on the page (its levels, its capture) that are not in it yet.
    if (record == mCue && touched()) return true;
    const VSResourceListRowDataPtr rd = mObjectList->rowData(mObjectList->RowWithResource(record));
    // A row loaded once and without a stored copy holds a store the controller refused.
    return rd && !rd->loading && (!rd->resCopy || !record->IsEqualTo(rd->resCopy.get()));
  };
  list.GetCellTextEvent = [](const std::shared_ptr<Resource>& record, qint64 column) -> std::optional<QString> {
    const std::shared_ptr<CueResource> cue = AsCue(record);
    if (!cue) return QString();
    return CueListTexts::CellText(*cue, int(column));
  };
  list.PasteResourceEvent = [this](std::shared_ptr<Resource>& record) { return ObjectList_PasteResource(record); };
  list.SelectionWillChange = [this](qint64 current, qint64 next) {
    return ObjectList_SelectionWillChange(current, next);
  };
  list.PaintCellBackground = [this](QPainter& g, qint64 row, qint64 column) {
    return PaintCellBackground(g, row, column);
  };
  list.PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    return PaintCellText(g, row, column, x, y);
  };
  connect(&list, &SuperListBox::UserChanged, this, &CuesEditorPanel::ObjectList_UserChanged);
  connect(&list, &VSResourceListBox::DirectoryUpdated, this, &CuesEditorPanel::ObjectList_DirectoryUpdated);
  connect(&list, &VSResourceListBox::DeleteSelectedItems, this, &CuesEditorPanel::DeleteSelectedCue);
  connect(&list, &VSResourceListBox::Loading, this, [this](bool loading) { mLoadIndicator->setVisible(loading); });
  connect(&list, &SuperListBox::HoverAction, this, &CuesEditorPanel::ObjectList_HoverAction);
  connect(&list, &SuperListBox::HoverContextualAction, this, &CuesEditorPanel::ObjectList_HoverContextualAction);
  connect(&list, &QWidget::customContextMenuRequested, this, &CuesEditorPanel::ObjectList_ContextMenu);
}

qint64 CuesEditorPanel::SelectedRow() const { return mObjectList->selectedRow(); }

// ---------------------------------------------------------------------------------------------
// List events

bool CuesEditorPanel::ObjectList_SelectionWillChange(qint64 current, qint64) {
  // A page gone while the apply asked keeps the list from going on as well.
  if (touched() && !ModalAnswer::About(this, [&] { DoApply(current); })) return true;
  // The record stays shown while the content page hands over its levels.
  return mHandOver != nullptr;
}

void CuesEditorPanel::ObjectList_UserChanged() {
  const qint64 row = SelectedRow();
  if (row < 0) {
    mObjectList->selectIDAfterRefresh = -1;
    ClearRecord();
    return;
  }
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (!rd) return;
  const std::shared_ptr<CueResource> record = AsCue(rd->res());
  if (record && record == mCue) return;
  mObjectList->selectIDAfterRefresh = rd->resID();
  mLastCueData.clear();
  if (rd->loading)
    ClearRecord();
  else
    ShowRecord(record, false);
  // A record whose store was refused shows its edits, unapplied; the reread leaves them alone.
  setTouched(record && !rd->loading && !record->IsEqualTo(rd->resCopy.get()));
  if (editorWindow() && record && record->resID != mNewResource)
    mObjectList->rereads().Ask(*editorWindow(), record, this);
  mDeleteButton->setEnabled(true);
}

void CuesEditorPanel::ObjectList_DirectoryUpdated() {
  // A copy listed is held by its row from here on; a refused one holds nothing.
  mCopiesOut.removeIf([this](const std::pair<QString, std::shared_ptr<const PendingStore>>& copy) {
    return copy.second->answered() && (!copy.second->stored() || mObjectList->ListsFileOfAnother(copy.first, nullptr));
  });
  // A cue the page still showed after its deletion (a store of it was to follow) that the listing
  // no longer holds, its edits gone too (refused, then reverted): the page shows nothing.
  if (mCue && mNewResource < 0 && !touched() && mObjectList->RowWithResource(mCue) < 0) ClearRecord();
  mObjectList->RequestNextDirtyRow(this);
  UpdateListCaption();
}

bool CuesEditorPanel::HoldsFile(const QString& path, const Resource* except) const {
  if (mObjectList->ListsFileOfAnother(path, except)) return true;
  return std::any_of(mCopiesOut.cbegin(), mCopiesOut.cend(),
                     [&path](const std::pair<QString, std::shared_ptr<const PendingStore>>& copy) {
                       return (!copy.second->answered() || copy.second->stored()) &&
                              copy.first.compare(path, Qt::CaseInsensitive) == 0;
                     });
}

void CuesEditorPanel::ObjectList_ContextMenu(const QPoint& at) {
  QMenu menu;
  QAction* duplicate =
      menu.addAction(mCueIdiom ? QStringLiteral("Duplicate Cue…") : QStringLiteral("Duplicate Preset…"));
  duplicate->setEnabled(SelectedRow() >= 0);
  if (ModalAnswer::About(this, [&] { return menu.exec(mObjectList->viewport()->mapToGlobal(at)); }) == duplicate)
    DuplicateShowDialog();
}

bool CuesEditorPanel::ObjectList_PasteResource(std::shared_ptr<Resource>& record) {
  const std::shared_ptr<CueResource> cue = AsCue(record);
  if (!cue) return false;
  if (!mCueIdiom && cue->type != CueResource::kPreset) {
    cue->resID = qint64(std::floor(double(cue->resID) / 100.0));
    cue->type = CueResource::kPreset;
  } else if (mCueIdiom && cue->type == CueResource::kPreset) {
    cue->resID *= 100;
    cue->type = CueResource::kCue;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Records arriving

void CuesEditorPanel::FILE_ReceiveDirectoryItem(const QString&, const QDateTime&, qint64, bool, const QVariant&) {}

void CuesEditorPanel::FILE_ReceiveError(qint64 code, const QString& path, const QVariant& userData) {
  DebugExtensions::Log(QStringLiteral("Error %1 for %2 in CuesEditorPanel").arg(code).arg(path));
  if (const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>()) {
    mObjectList->rereads().Failed(rowRecord, mObjectList->rowData(mObjectList->RowWithResource(rowRecord)).get(), code);
    mObjectList->RequestNextDirtyRow(this);
  }
}

void CuesEditorPanel::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  const std::shared_ptr<Resource> object = data.value<std::shared_ptr<Resource>>();
  if (!object) return;
  if (auto zone = std::dynamic_pointer_cast<ZoneResource>(object)) {
    if (mObjectList->rereads().Taken(zone, userData.value<std::shared_ptr<Resource>>(), mZoneAsked, false)) {
      mZone = zone;
      SendCueDataToWebLib();
    }
    return;
  }
  // A record read before is read again into a copy (its row's record named in userData), so that
  // what the user typed meanwhile is not overwritten; a row's first load fills its placeholder.
  const std::shared_ptr<Resource> rowRecord = userData.value<std::shared_ptr<Resource>>();
  const qint64 row = mObjectList->RowWithResource(rowRecord ? rowRecord : object);
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (rowRecord) {
    if (!mObjectList->rereads().Take(object, rowRecord, rd.get(), mObjectList->IsResourceUnsaved(rowRecord))) {
      mObjectList->RequestNextDirtyRow(this);
      return;
    }
  } else {
    if (!rd) return;
    rd->resCopy = object->Clone();
    rd->dirty = false;
    rd->loading = false;
  }
  if (row == SelectedRow()) ShowRecord(AsCue(object), false);
  mObjectList->RefreshRowWithResource(object, false);
  mObjectList->SortWithNoUpdates();
  mObjectList->RequestNextDirtyRow(this);
}

// ---------------------------------------------------------------------------------------------
// The detail area

void CuesEditorPanel::ShowRecord(const std::shared_ptr<CueResource>& record, bool redisplay) {
  mViewPath = record ? record->Path() : QString();
  EnableRecordTabs(true);
  mCue = record;
  if (mCue) mCue->newResource = mNewResource >= 0 && mCue->resID == mNewResource;
  if (mPropertiesPanel) mPropertiesPanel->CopyToFields(record, redisplay);
  if (mCapturePanel) {
    mCapturePanel->CopyToFields(record, redisplay);
    mCapturePanel->ChangeTouchedState(touched(), mNewResource >= 0);
  }
  SendCueDataToWebLib();
}

void CuesEditorPanel::ClearRecord() {
  mViewPath.clear();
  mCue.reset();
  EnableRecordTabs(false);
  if (mPropertiesPanel) mPropertiesPanel->ClearFields();
  if (mCapturePanel) mCapturePanel->ClearFields();
  SendCueDataToWebLib();
  mDeleteButton->setEnabled(false);
  if (!mTouchedOverride) {
    mApplyButton->setEnabled(false);
    mRevertButton->setEnabled(false);
  }
  setTouched(false);
}

void CuesEditorPanel::DataChangedHandler(const std::shared_ptr<CueResource>& record, bool redisplay) {
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  if (!rd) return;
  if (rd->res() != record) {
    DebugExtensions::Log(QStringLiteral("Resource does not match displayed resource %1, %2, %3")
                             .arg(rd->resID())
                             .arg(rd->res() ? rd->res()->resID : -1)
                             .arg(record ? record->resID : -1));
    return;
  }
  CheckTouched();
  if (redisplay) ShowRecord(record, true);
  mObjectList->RefreshRowWithResource(record, false);
}

// ---------------------------------------------------------------------------------------------
// New, delete, revert

void CuesEditorPanel::DoNewCue() {
  // Rows that are no whole listing of the folder know no free number: one past them may be held.
  if (mObjectList->RefuseNewNumber()) return;
  if (touched() && !ModalAnswer::About(this, [this] { DoApply(SelectedRow()); })) return;
  // The record shown is not left while the content page hands over its levels.
  if (mHandOver) return;
  const qint64 id = CueNumbering::NextWholeID(mObjectList->HighestID(QString()), mCueIdiom);
  auto record = std::make_shared<CueResource>(id);
  record->valid = true;
  record->name = CueListTexts::NewRecordName(mCueIdiom);
  if (!mCueIdiom) record->type = CueResource::kPreset;
  record->directory = mObjectList->path;
  mNewResource = id;
  mObjectList->AddResourceWithID(id, record, QString(), 0, QDateTime());
  UpdateListCaption();
  mObjectList->SelectRowWithID(id);
  mObjectList->selectIDAfterRefresh = id;
  mLastCueData.clear();
  ShowRecord(record, false);
  mDeleteButton->setEnabled(true);
  setTouched(true);
  UpdateTouched(true);
  if (mPropertiesPanel) mPropertiesPanel->FocusPanel();
}

QString CuesEditorPanel::RecordName(qint64 id) const {
  return mCueIdiom ? QStringLiteral("Cue ") + CueListTexts::CueNumberText(id)
                   : QStringLiteral("Preset ") + QString::number(id);
}

void CuesEditorPanel::DeleteSelectedCue() {
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (row < 0 || !rd || !rd->res()) return;
  const std::shared_ptr<CueResource> record = AsCue(rd->res());
  if (!record) return;
  if (!(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Stop;
    dialog.actionCaption = QStringLiteral("Delete");
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    dialog.message = QStringLiteral("Do you want to delete ") + RecordName(record->resID) +
                     (record->name.isEmpty() ? QString() : QStringLiteral(" (") + record->name + u')') + u'?';
    dialog.explanation = QStringLiteral("This operation cannot be undone.");
    if (DialogPresenter::AskAbout(this, dialog) != DialogPresenter::Button::Action) return;
  }
  if (!editorWindow()) return;
  // A new record exists only here: dropping its row is its deletion.
  if (mNewResource >= 0 && record->resID == mNewResource) {
    RevertButton_Pressed();
    return;
  }
  if (mHandOver && mHandOver->record == record) WithdrawHandOver();
  ForgetLevelsAskedFor(record.get());
  const QString path = record->Path();
  // Queued behind the record's earlier stores, so that none of them writes it back afterwards.
  QueueStackChange(RecordName(record->resID) + QStringLiteral(" could not be deleted."),
                   QStringLiteral("It stays in the list."), VSWebDAVListener::kAckDelete,
                   [&path](const StackChangeEnd& end) {
                     return AsyncItem::DeleteFile(path, QVariant(), [end](const QString& deleted, qint64 result,
                                                                          const QVariant&) { end(deleted, result); });
                   });
  editorWindow()->AsyncAdd(AsyncItem::Callback(
                               [this, guard = QPointer<CuesEditorPanel>(this)](const QVariant&) {
                                 if (guard) CueChangedCallback();
                               },
                               QVariant()),
                           false);
}

void CuesEditorPanel::ShowKept(const QString& record) {
  qint64 row = -1;
  for (qint64 at = 0; at < mObjectList->RowCount() && row < 0; ++at) {
    const VSResourceListRowDataPtr rd = mObjectList->rowData(at);
    if (rd && rd->res() && rd->res()->Path().compare(record, Qt::CaseInsensitive) == 0) row = at;
  }
  // Chosen as the user chooses it: the record shown before is applied first.
  mObjectList->ChooseRow(row);
}

PendingStore::Record CuesEditorPanel::KeptRecord(const std::shared_ptr<Resource>& record) {
  const QPointer<CuesEditorPanel> guard(this);
  const std::weak_ptr<Resource> weak = record;
  PendingStore::Record kept;
  kept.path = record->Path();
  kept.held = [guard, weak] {
    const std::shared_ptr<Resource> edited = weak.lock();
    return guard && edited && guard->mObjectList->RowWithResource(edited) >= 0 &&
           guard->mObjectList->IsResourceUnsaved(edited);
  };
  // The refused store left no copy to go back to: the record is read again from the controller.
  kept.discard = [guard, weak] {
    const std::shared_ptr<Resource> edited = weak.lock();
    const VSResourceListRowDataPtr rd =
        guard && edited ? guard->mObjectList->rowData(guard->mObjectList->RowWithResource(edited)) : nullptr;
    if (!rd) return;
    rd->resCopy = edited->Clone();
    rd->dirty = true;
    if (guard->SelectedRow() == guard->mObjectList->RowWithResource(edited)) guard->setTouched(false);
    guard->mObjectList->RequestNextDirtyRow(guard);
  };
  return kept;
}

void CuesEditorPanel::RevertButton_Pressed() {
  if (mTouchedOverride) {
    if (mZonePanel) mZonePanel->DoRevert();
    return;
  }
  mLastCueData.clear();
  const qint64 row = SelectedRow();
  const VSResourceListRowDataPtr rd = mObjectList->rowData(row);
  if (row < 0 || !rd) return;
  // Levels still to come from the content page are the edits dropped.
  WithdrawHandOver();
  ForgetLevelsAskedFor(AsCue(rd->res()).get());
  if (mNewResource >= 0) {
    mNewResource = -1;
    mObjectList->RemoveRow(row);
    ClearRecord();
    UpdateListCaption();
  } else if (rd->resCopy) {
    rd->setRes(rd->resCopy->Clone());
    ShowRecord(AsCue(rd->res()), false);
  }
  mContentsTouched = false;
  setTouched(false);
  UpdateTouched(false);
  if (QWidget* top = QWidget::window()) top->setFocus();
  if (row < mObjectList->RowCount()) mObjectList->RefreshRow(row, false);
}
