// The cue list and the record shown: filling the list, what the page answers the record road of its
// cues and presets, the detail area's record, new records, deletion and Revert.
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <cmath>

#include "AppliedStore.h"
#include "AsyncItem.h"
#include "CueCapturePanel.h"
#include "CueListTexts.h"
#include "CueNumbering.h"
#include "CuePropertiesPanel.h"
#include "CueResource.h"
#include "CueZonePanel.h"
#include "CuesEditorPanel.h"
#include "CuesEditorPanelRoad.h"
#include "DebugExtensions.h"
#include "EditorWindow.h"
#include "ModalAnswer.h"
#include "StringHelpers.h"
#include "ZoneResource.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "lists/RecordRereads.h"
#include "lists/RecordRoad.h"
#include "lists/VSResourceListBox.h"

namespace {
std::shared_ptr<CueResource> AsCue(const std::shared_ptr<Resource>& record) {
  return std::dynamic_pointer_cast<CueResource>(record);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// What the page answers the record road

std::shared_ptr<Resource> CuesEditorPanel::RoadAnswers::MakeRecord(const RecordKey& key) const {
  auto record = std::make_shared<CueResource>(key.number());
  if (!mPanel.mCueIdiom) record->type = CueResource::kPreset;
  return record;
}

std::shared_ptr<Resource> CuesEditorPanel::RoadAnswers::NewRecord(const RecordKey& key, qint64) const {
  auto record = std::make_shared<CueResource>(key.number());
  record->name = CueListTexts::NewRecordName(mPanel.mCueIdiom);
  if (!mPanel.mCueIdiom) record->type = CueResource::kPreset;
  return record;
}

QString CuesEditorPanel::RoadAnswers::NameOf(const Resource& record) const {
  const auto* cue = dynamic_cast<const CueResource*>(&record);
  return cue ? cue->name : QString();
}

QString CuesEditorPanel::RoadAnswers::NumberText(qint64 number) const {
  return mPanel.mCueIdiom ? CueListTexts::CueNumberText(number) : QString::number(number);
}

void CuesEditorPanel::RoadAnswers::ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) {
  mPanel.ShowInEditors(AsCue(record), refresh);
}

QWidget* CuesEditorPanel::RoadAnswers::NumberEntry() const {
  return mPanel.mPropertiesPanel ? mPanel.mPropertiesPanel->NumberField() : nullptr;
}

void CuesEditorPanel::RoadAnswers::FocusNewRecord() {
  if (mPanel.mPropertiesPanel) mPanel.mPropertiesPanel->FocusPanel();
}

void CuesEditorPanel::RoadAnswers::EnableDelete(bool enabled) { mPanel.mDeleteButton->setEnabled(enabled); }

void CuesEditorPanel::RoadAnswers::Changed(const Done&) {
  mPanel.CueChangedCallback();
  if (EditorWindow* editor = mPanel.editorWindow(); editor && !mPanel.mCueIdiom) editor->MarkZoneDirty(mPanel.mStackName);
}

qint64 CuesEditorPanel::RoadAnswers::NextNumber(qint64 highest) const {
  return CueNumbering::NextWholeID(highest, mPanel.mCueIdiom);
}

std::optional<bool> CuesEditorPanel::RoadAnswers::AskToOverwrite(RecordRows& rows, const Resource& record,
                                                                 const RecordKey& key, bool isNew) {
  // A new cue replaces the one of its number; a renumbering is asked about as every page asks.
  if (isNew) return mPanel.AskToReplaceExisting(key.number());
  return RecordRoad::Page::AskToOverwrite(rows, record, key, isNew);
}

QString CuesEditorPanel::RoadAnswers::DeleteQuestion(const Resource& record) const {
  const QString name = NameOf(record);
  return QStringLiteral("Do you want to delete ") + mPanel.RecordName(record.resID) +
         (name.isEmpty() ? QString() : QStringLiteral(" (") + name + u')') + u'?';
}

void CuesEditorPanel::RoadAnswers::Deleting(const std::shared_ptr<Resource>& record) {
  // Levels still to come from the content page are not waited for. Those it holds stay on it until
  // the deletion is answered, a deletion that fails leaving them the user's: so do those an Apply
  // asked for and the page has not handed over, the Apply withdrawn.
  const bool handingOver = mPanel.mHandOver && mPanel.mHandOver->record == record;
  if (handingOver) mPanel.WithdrawHandOver();
  mPanel.ForgetLevelsAskedFor(record.get());
  if (record != mPanel.cue()) return;
  if (handingOver) mPanel.mContentsTouched = true;
  if (mPanel.mContentsTouched) mPanel.mLevelsAsDeleted = record;
}

bool CuesEditorPanel::RoadAnswers::EditedBesideSinceDeleting() const {
  const bool movedBefore = mPanel.cue() && mPanel.mLevelsAsDeleted.lock() == mPanel.cue();
  return (mPanel.mContentsTouched && !movedBefore) || mPanel.mHandOver;
}

std::shared_ptr<AsyncItem> CuesEditorPanel::RoadAnswers::CopyItem(const std::shared_ptr<Resource>& copy,
                                                                  const QString& source,
                                                                  std::function<void(qint64 result)> done) {
  // The copy is of the file: of a stream cue only the head was read.
  return AsyncItem::CopyFile(source, copy->Path(),
                             [done = std::move(done)](const QString&, const QString&, qint64 result) { done(result); });
}

bool CuesEditorPanel::RoadAnswers::ReadsWholeFirst(const std::shared_ptr<Resource>& record, RecordRoad::ApplyBy by) {
  const std::shared_ptr<CueResource> cue = AsCue(record);
  CuesEditorPanel& panel = mPanel;
  return cue && panel.ReadWholeFirst(cue, [&panel, by](qint64 again) { panel.mRoad->DoApply(again, by); });
}

// ---------------------------------------------------------------------------------------------
// The list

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
  // Records read side by side while a stack loads: most of the file channel's pool of eight, so
  // that the selected record, a listing or a store still finds a free connection.
  list.parallelLoads = 6;

  list.ValidateFilePath = [this](const QString& path) {
    return StringExtensions::PathExtension(path).compare(mCueIdiom ? QLatin1String("cue") : QLatin1String("preset"),
                                                         Qt::CaseInsensitive) == 0;
  };
  list.GetCellTextEvent = [](const std::shared_ptr<Resource>& record, qint64 column) -> std::optional<QString> {
    const std::shared_ptr<CueResource> cue = AsCue(record);
    if (!cue) return QString();
    return CueListTexts::CellText(*cue, int(column));
  };
  list.PasteResourceEvent = [this](std::shared_ptr<Resource>& record) { return ObjectList_PasteResource(record); };
  list.PaintCellBackground = [this](QPainter& g, qint64 row, qint64 column) {
    return PaintCellBackground(g, row, column);
  };
  list.PaintCellText = [this](QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool) {
    return PaintCellText(g, row, column, x, y);
  };
  connect(&list, &VSResourceListBox::DeleteSelectedItems, this, &CuesEditorPanel::DeleteSelectedCue);
  connect(&list, &VSResourceListBox::Loading, this, [this](bool loading) { mLoadIndicator->setVisible(loading); });
  connect(&list, &SuperListBox::HoverAction, this, &CuesEditorPanel::ObjectList_HoverAction);
  connect(&list, &SuperListBox::HoverContextualAction, this, &CuesEditorPanel::ObjectList_HoverContextualAction);
  connect(&list, &QWidget::customContextMenuRequested, this, &CuesEditorPanel::ObjectList_ContextMenu);
}

qint64 CuesEditorPanel::SelectedRow() const { return mObjectList->selectedRow(); }

std::shared_ptr<CueResource> CuesEditorPanel::cue() const { return AsCue(mRoad->shown()); }
QString CuesEditorPanel::viewPath() const { return mRoad->viewPath(); }
qint64 CuesEditorPanel::newResource() const { return mRoad->newResource(); }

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
  mRoad->ReceiveError(code, path, userData);
}

void CuesEditorPanel::FILE_ReceiveObjectData(const QVariant& data, const QVariant& userData) {
  const std::shared_ptr<Resource> object = data.value<std::shared_ptr<Resource>>();
  if (auto zone = std::dynamic_pointer_cast<ZoneResource>(object)) {
    if (mObjectList->rereads().Taken(zone, userData.value<std::shared_ptr<Resource>>(), mZoneAsked, false)) {
      mZone = zone;
      SendCueDataToWebLib();
    }
    return;
  }
  // A row's record, read into a copy, is the road's to take.
  mRoad->ReceiveObjectData(data, userData);
}

// ---------------------------------------------------------------------------------------------
// The detail area

void CuesEditorPanel::ShowInEditors(const std::shared_ptr<CueResource>& record, bool redisplay) {
  EnableRecordTabs(true);
  // Another record shown, or the same one read anew or reverted: its data go to the content page,
  // over any levels moved there.
  if (!redisplay) {
    mLastCueData.clear();
    mContentsTouched = false;
    mLevelsAsDeleted.reset();
  }
  if (record) record->newResource = mRoad->ShownNeverStored();
  if (mPropertiesPanel) mPropertiesPanel->CopyToFields(record, redisplay);
  if (mCapturePanel) {
    mCapturePanel->CopyToFields(record, redisplay);
    mCapturePanel->ChangeTouchedState(touched(), mRoad->ShownNeverStored());
  }
  SendCueDataToWebLib();
}

void CuesEditorPanel::ClearEditors() {
  EnableRecordTabs(false);
  if (mPropertiesPanel) mPropertiesPanel->ClearFields();
  if (mCapturePanel) mCapturePanel->ClearFields();
  SendCueDataToWebLib();
}

void CuesEditorPanel::DataChangedHandler(const std::shared_ptr<CueResource>& record, bool redisplay) {
  if (mRoad->DataChanged(record, redisplay)) return;
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  DebugExtensions::Log(QStringLiteral("Resource does not match displayed resource %1, %2, %3")
                           .arg(rd ? rd->resID() : -1)
                           .arg(rd && rd->res() ? rd->res()->resID : -1)
                           .arg(record ? record->resID : -1));
}

// ---------------------------------------------------------------------------------------------
// New, delete, revert

void CuesEditorPanel::DoNewCue() { mRoad->DoNew(0); }

QString CuesEditorPanel::RecordName(qint64 id) const {
  return mCueIdiom ? QStringLiteral("Cue ") + CueListTexts::CueNumberText(id)
                   : QStringLiteral("Preset ") + QString::number(id);
}

void CuesEditorPanel::DeleteSelectedCue() { mRoad->DeleteSelected(); }


void CuesEditorPanel::RevertButton_Pressed() {
  if (mTouchedOverride) {
    if (mZonePanel) mZonePanel->DoRevert();
    return;
  }
  // Levels still to come from the content page, and those it holds, are the edits dropped.
  const VSResourceListRowDataPtr rd = mObjectList->rowData(SelectedRow());
  WithdrawHandOver();
  if (rd) ForgetLevelsAskedFor(rd->res().get());
  mContentsTouched = false;
  mLastCueData.clear();
  mRoad->Revert();
  if (QWidget* top = QWidget::window()) top->setFocus();
}
