#include "ControlsEditorPanel.h"

#include <QAction>

#include "AsyncItem.h"
#include "DialogPresenter.h"
#include "EditorWindow.h"
#include "ListWords.h"
#include "PendingStore.h"
#include "ScrollContainer.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerSummaries.h"
#include "TriggerResource.h"
#include "editor/EditorPanelRegistry.h"
#include "lists/VSResourceListBox.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

namespace {
ListEditorPanel::Kind ControlsKind() {
  ListEditorPanel::Kind kind;
  kind.title = QStringLiteral("Shared Controls");
  kind.helpTopic = QStringLiteral("controls");
  kind.icon = QStringLiteral("Nav_Trigger_Control");
  kind.folder = QStringLiteral("controls/");
  kind.extension = QStringLiteral("control");
  kind.className = QStringLiteral("TriggerResource");
  kind.resourceName = QStringLiteral("Control");
  // The live column has nothing to offer for a control: it stays folded away.
  kind.columnWidths = QStringLiteral("0,72,40%");
  // The preference's spelling is what earlier versions wrote; it is kept so their value is found.
  kind.splitterKey = QStringLiteral("SplitterPosiitonControl");
  kind.caption = {ListWords::Empty(QStringLiteral("Controls"), QStringLiteral("Control")), QStringLiteral(" control"),
                  QStringLiteral(" controls")};
  kind.reloadLine = QStringLiteral("LOAD STATIONS");
  kind.reloadAfterDelete = true;
  return kind;
}

const TriggerResource* AsControl(const Resource& record) { return dynamic_cast<const TriggerResource*>(&record); }
}  // namespace

// A pasted record on its way to the controller, with the control it replaced in the list.
struct ControlsEditorPanel::Pasted {
  std::shared_ptr<Resource> record;
  std::shared_ptr<Resource> replaced;
  std::shared_ptr<Resource> replacedCopy;
};

void ControlsEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kControls),
                                [](const QVariant&) { return new ControlsEditorPanel(); });
}

ControlsEditorPanel::ControlsEditorPanel(QWidget* parent) : ListEditorPanel(ControlsKind(), parent) {
  // Every row holds a shared control: the list's lookups (renumbering, duplicating, pasting) look
  // for that kind.
  ObjectList()->recordType = TriggerResource::kControl;
  ObjectList()->ResTypeFromPath = [](const QString&) { return qint64(TriggerResource::kControl); };
  ObjectList()->PasteResourceEvent = [this](std::shared_ptr<Resource>& record) {
    PasteRecord(record);
    return true;
  };
  MenuDispatcher::SetMenuBarSelected(this, [] {
    if (QAction* item = MainMenuBar::FileNew()) {
      item->setEnabled(true);
      item->setText(QStringLiteral("New Control…"));
    }
  });
}

ControlsEditorPanel::~ControlsEditorPanel() = default;

std::shared_ptr<Resource> ControlsEditorPanel::MakeRecord(qint64 id) const {
  auto record = std::make_shared<TriggerResource>(id);
  record->resType = TriggerResource::kControl;
  return record;
}

std::shared_ptr<Resource> ControlsEditorPanel::NewRecord(qint64 id, bool example) const {
  auto control = std::make_shared<TriggerResource>(-1);
  control->resID = id;
  control->resType = TriggerResource::kControl;
  control->valid = true;
  control->zone = QStringLiteral("-");
  if (example) {
    // Toggles channel 1.
    control->name = QStringLiteral("Example Control");
    control->fn = 3;
    control->target = 0;
    control->param1 = QStringLiteral("1");
    control->optionFlags = 4;
  } else {
    control->name = QStringLiteral("Untitled Control");
  }
  return control;
}

QString ControlsEditorPanel::RecordName(qint64 id) const { return QStringLiteral("Control ") + QString::number(id); }

QString ControlsEditorPanel::NameOf(const Resource& record) const {
  const TriggerResource* control = AsControl(record);
  return control ? control->name : QString();
}

void ControlsEditorPanel::CreateEditors() {
  mProperties = new TriggerPropertiesPanel(vestro(), editorWindow(), QStringLiteral("-"));
  mProperties->allowButtonRenumber = true;
  connect(mProperties, &TriggerPropertiesPanel::DataChanged, this,
          [this](TriggerPropertiesPanel*, const std::shared_ptr<TriggerResource>& record, bool refresh) {
            DataChangedHandler(record, refresh);
          });
  connect(mProperties, &TriggerPropertiesPanel::RequestApply, this, [this] {
    if (touched()) DoApply(SelectedRow());
  });
  mProperties->TestScript = [this](QObject*, const QString& script) { return TestScriptHandler(script); };
  ScrollView()->EmbedPanel(mProperties, 0, 0, true);
}

void ControlsEditorPanel::ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) {
  if (!mProperties) return;
  auto control = std::dynamic_pointer_cast<TriggerResource>(record);
  mProperties->resID = control ? control->resID : -1;
  mProperties->setEnabled(true);
  mProperties->CopyToFields(control, refresh);
}

// With no control shown nothing of the form can be used (its test button and keycap included).
void ControlsEditorPanel::ClearEditors() {
  if (!mProperties) return;
  mProperties->ClearFields();
  mProperties->setEnabled(false);
}

SuperTextField* ControlsEditorPanel::NameField() const { return mProperties ? mProperties->NameField() : nullptr; }

SummaryText ControlsEditorPanel::Summary(const Resource& record) const {
  const auto* control = dynamic_cast<const TriggerResource*>(&record);
  return control ? TriggerSummaries::Control(*control) : SummaryText();
}

RecordNumberField* ControlsEditorPanel::NumberField() const { return mProperties ? mProperties->NumberField() : nullptr; }

void ControlsEditorPanel::PasteRecord(const std::shared_ptr<Resource>& record) {
  VSResourceListBox* list = ObjectList();
  EditorWindow* editor = editorWindow();
  if (!record || !editor) return;
  qint64 found = list->RowWithID(record->resID, QString(), list->recordType);
  if (found >= 0) {
    MessageDialog dialog;
    dialog.icon = MessageDialog::Icon::Caution;
    dialog.message = QStringLiteral("Shared Control %1 already exists.").arg(record->resID);
    dialog.explanation =
        QStringLiteral("Do you want to replace it with the one being pasted, or paste as a new Shared Control?");
    dialog.actionCaption = QStringLiteral("Replace");
    dialog.alternateCaption = QStringLiteral("Paste as New");
    dialog.alternateVisible = true;
    dialog.cancelVisible = true;
    dialog.cancelDefault = true;
    const std::optional<DialogPresenter::Button> answer = DialogPresenter::AskAbout(this, dialog);
    if (!answer) return;
    switch (*answer) {
      case DialogPresenter::Button::Cancel:
        return;
      case DialogPresenter::Button::Alternate:
        record->resID = std::max<qint64>(list->HighestID(QString()), 0) + 1;
        found = -1;
        break;
      case DialogPresenter::Button::Action:
        // The dialog may have let the list change: the row is looked up again.
        found = list->RowWithID(record->resID, QString(), list->recordType);
        break;
    }
  }
  // A button or contact of a station becomes a shared control, in no zone and without a keycap.
  record->resType = TriggerResource::kControl;
  record->newResID = -1;
  if (auto* trigger = dynamic_cast<TriggerResource*>(record.get())) {
    trigger->zone = QStringLiteral("-");
    trigger->keycapStr.clear();
  }
  auto pasted = std::make_shared<Pasted>();
  pasted->record = record;
  if (const VSResourceListRowDataPtr rd = list->rowData(found)) {
    pasted->replaced = rd->res();
    pasted->replacedCopy = rd->resCopy;
    rd->setRes(record);
  }
  list->AddResourceWithID(record->resID, record, QString(), list->recordType, QDateTime());
  const qint64 row = list->RowWithID(record->resID, QString(), list->recordType);
  if (const VSResourceListRowDataPtr rd = list->rowData(row)) {
    // The row holds what is being stored: no listing reads it over from the controller.
    rd->resCopy = record->Clone();
    rd->dirty = false;
    rd->loading = false;
    list->RefreshRow(row, false);
  }
  const QPointer<ControlsEditorPanel> guard(this);
  // The control as pasted (the row is selected and may be edited while the store waits), in a store
  // of the window's, which tells a refusal, also once the page has gone.
  const std::shared_ptr<PendingStore> ticket =
      editor->BeginStore(QStringLiteral("Shared Control %1 could not be pasted.").arg(record->resID));
  ticket->setRefusalEnd(QStringLiteral("Nothing was changed: paste it again once it can be stored."));
  editor->AsyncAdd(AsyncItem::StoreResource(
      record->Clone(), QVariant(),
      [this, guard, pasted, ticket](const std::shared_ptr<Resource>&, qint64 result, const QVariant&) {
        if (guard) PasteStored(pasted, result);
        ticket->Answer(result, false);
      }));
  list->forceUserChanged = true;
  list->setSelectedRow(list->RowWithID(record->resID, QString(), list->recordType));
  list->forceUserChanged = false;
  list->selectIDAfterRefresh = record->resID;
}

void ControlsEditorPanel::PasteStored(const std::shared_ptr<Pasted>& pasted, qint64 result) {
  VSResourceListBox* list = ObjectList();
  EditorWindow* editor = editorWindow();
  if (result == AsyncItem::kResultSuccess) {
    if (editor) editor->SendTalvic(kind().reloadLine);
    RefreshList();
    return;
  }
  // Not stored: the list goes back to what the controller holds.
  const qint64 row = list->RowWithResource(pasted->record);
  const bool shown = shownRecord() == pasted->record;
  if (const VSResourceListRowDataPtr rd = list->rowData(row); rd && pasted->replaced) {
    rd->setRes(pasted->replaced);
    rd->resCopy = pasted->replacedCopy;
    list->RefreshRow(row, false);
  } else if (row >= 0) {
    list->RemoveRow(row);
  }
  if (shown) {
    list->forceUserChanged = true;
    list->setSelectedRow(pasted->replaced ? list->RowWithResource(pasted->replaced) : -1);
    list->forceUserChanged = false;
  }
  UpdateListCaption();
  RefreshList();
}
