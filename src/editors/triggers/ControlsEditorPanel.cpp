#include "ControlsEditorPanel.h"

#include <QAction>

#include "EditorWindow.h"
#include "ListWords.h"
#include "Resource.h"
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

// A button or contact of a station becomes a shared control, in no zone and without a keycap.
void AdoptAsControl(Resource& record) {
  record.resType = TriggerResource::kControl;
  record.newResID = -1;
  if (auto* trigger = dynamic_cast<TriggerResource*>(&record)) {
    trigger->zone = QStringLiteral("-");
    trigger->keycapStr.clear();
  }
}
}  // namespace

void ControlsEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kControls),
                                [](const QVariant&) { return new ControlsEditorPanel(); });
}

ControlsEditorPanel::ControlsEditorPanel(QWidget* parent) : ListEditorPanel(ControlsKind(), parent) {
  // Every row holds a shared control: the list's lookups (renumbering, duplicating, pasting) look
  // for that kind.
  ObjectList()->recordType = TriggerResource::kControl;
  ObjectList()->ResTypeFromPath = [](const QString&) { return qint64(TriggerResource::kControl); };
  // A button or contact of a station is pasted as a shared control, on the list's own road.
  ObjectList()->pasteName = QStringLiteral("Shared Control");
  ObjectList()->PasteResourceEvent = [](std::shared_ptr<Resource>& record) {
    if (record) AdoptAsControl(*record);
    return false;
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
