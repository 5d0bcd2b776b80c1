#include "DMXTriggersEditorPanel.h"

#include "DMXTriggersPropertiesPanel.h"
#include "InputTriggerResources.h"
#include "ListWords.h"
#include "TriggerSummaries.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowWindowLists.h"

namespace {
ListEditorPanel::Kind DMXTriggersKind() {
  ListEditorPanel::Kind kind;
  kind.title = QStringLiteral("DMX Triggers");
  kind.helpTopic = QStringLiteral("dmx-trigger");
  kind.icon = QStringLiteral("Nav_Trigger_DMX");
  kind.folder = QStringLiteral("dmxtriggers/");
  kind.extension = QStringLiteral("dmxtrig");
  kind.className = QStringLiteral("DMXTrigResource");
  kind.resourceName = QStringLiteral("DMX Trigger");
  kind.columnWidths = QStringLiteral("0,74,40%");
  // The preference's spelling is what earlier versions wrote; it is kept so their value is found.
  kind.splitterKey = QStringLiteral("SplitterPosiitonDMXTrig");
  kind.caption = {ListWords::Empty(QStringLiteral("DMX Triggers"), QStringLiteral("DMX Trigger")),
                  QStringLiteral(" DMX trigger"), QStringLiteral(" DMX triggers")};
  kind.reloadLine = QStringLiteral("LOAD DMXTRIG");
  kind.reloadAfterDelete = true;
  return kind;
}

const DMXTrigResource* AsDMXTrig(const Resource& record) { return dynamic_cast<const DMXTrigResource*>(&record); }

// The example trigger's rules: entering the range starts cue 1 of playback 1, leaving it clears it.
const QStringList& ExampleRules() {
  static const QStringList rules = {
      QStringLiteral("W:114\x1f"
                     "0\x1d\x1dT:901\x1fPlayback 1; Cue 1 Go"),
      QStringLiteral("W:114\x1f"
                     "1\x1d\x1dT:901\x1fPlayback 1; Clear"),
  };
  return rules;
}
}  // namespace

void DMXTriggersEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kDMXTriggers),
                                [](const QVariant&) { return new DMXTriggersEditorPanel(); });
}

DMXTriggersEditorPanel::DMXTriggersEditorPanel(QWidget* parent)
    : TriggerEditorPanel(DMXTriggersKind(), QStringLiteral("New DMX Trigger…"), parent) {}

DMXTriggersEditorPanel::~DMXTriggersEditorPanel() = default;

std::shared_ptr<Resource> DMXTriggersEditorPanel::MakeRecord(qint64 id) const {
  auto record = std::make_shared<DMXTrigResource>();
  record->resID = id;
  return record;
}

std::shared_ptr<Resource> DMXTriggersEditorPanel::NewRecord(qint64 id, bool example) const {
  auto trigger = std::make_shared<DMXTrigResource>();
  trigger->resID = id;
  trigger->valid = true;
  if (example) {
    trigger->name = QStringLiteral("Example DMX Trigger");
    trigger->mode = DMXTrigResource::kRange;
    trigger->channel = 509;
    trigger->rangeLow = 128;
    trigger->rangeHigh = 255;
    trigger->rules = ExampleRules();
  } else {
    trigger->name = QStringLiteral("Untitled DMX Trigger");
  }
  return trigger;
}

QString DMXTriggersEditorPanel::RecordName(qint64 id) const {
  return QStringLiteral("DMX Trigger ") + QString::number(id);
}

QString DMXTriggersEditorPanel::NameOf(const Resource& record) const {
  const DMXTrigResource* trigger = AsDMXTrig(record);
  return trigger ? trigger->name : QString();
}

DMXTriggersPropertiesPanel* DMXTriggersEditorPanel::propertiesPanel() const {
  return static_cast<DMXTriggersPropertiesPanel*>(properties());
}

RecordHeaderPanel* DMXTriggersEditorPanel::MakeProperties() {
  auto* panel = new DMXTriggersPropertiesPanel();
  panel->TestScript = [this](const QString& script) { return TestScriptHandler(script); };
  mLists = std::make_unique<ShowWindowLists>(editorWindow());
  panel->setEditorWindow(mLists.get());
  return panel;
}

SummaryText DMXTriggersEditorPanel::Summary(const Resource& record) const {
  const DMXTrigResource* trigger = AsDMXTrig(record);
  return trigger ? TriggerSummaries::DMX(*trigger) : SummaryText();
}

QString DMXTriggersEditorPanel::DetailsSortKey(const Resource& record) const {
  const DMXTrigResource* trigger = AsDMXTrig(record);
  return trigger ? TriggerSummaries::DMXSortKey(*trigger) : QString();
}
