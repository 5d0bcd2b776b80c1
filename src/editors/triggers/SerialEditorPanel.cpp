#include "SerialEditorPanel.h"

#include "InputTriggerResources.h"
#include "ListWords.h"
#include "SerialPropertiesPanel.h"
#include "TriggerSummaries.h"
#include "editor/EditorPanelRegistry.h"

namespace {
ListEditorPanel::Kind SerialKind() {
  ListEditorPanel::Kind kind;
  kind.title = QStringLiteral("Serial Triggers");
  kind.helpTopic = QStringLiteral("serial");
  kind.icon = QStringLiteral("Nav_Trigger_Serial");
  kind.folder = QStringLiteral("serial/");
  kind.extension = QStringLiteral("serial");
  kind.className = QStringLiteral("SerialResource");
  kind.resourceName = QStringLiteral("Serial Event");
  kind.columnWidths = QStringLiteral("0,74,30%");
  // The preference's spelling is what earlier versions wrote; it is kept so their value is found.
  kind.splitterKey = QStringLiteral("SplitterPosiitonSerial");
  kind.caption = {ListWords::Empty(QStringLiteral("Serial Triggers"), QStringLiteral("Event")),
                  QStringLiteral(" Serial Trigger"), QStringLiteral(" Serial Triggers")};
  kind.reloadLine = QStringLiteral("LOAD SERIAL");
  kind.reloadAfterDelete = true;
  return kind;
}

const SerialResource* AsSerial(const Resource& record) { return dynamic_cast<const SerialResource*>(&record); }
}  // namespace

void SerialEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kSerial),
                                [](const QVariant&) { return new SerialEditorPanel(); });
}

SerialEditorPanel::SerialEditorPanel(QWidget* parent)
    : TriggerEditorPanel(SerialKind(), QStringLiteral("New Serial Event…"), parent) {}

SerialEditorPanel::~SerialEditorPanel() = default;

SerialPropertiesPanel* SerialEditorPanel::propertiesPanel() const {
  return static_cast<SerialPropertiesPanel*>(properties());
}

std::shared_ptr<Resource> SerialEditorPanel::MakeRecord(qint64 id) const {
  auto record = std::make_shared<SerialResource>();
  record->resID = id;
  return record;
}

std::shared_ptr<Resource> SerialEditorPanel::NewRecord(qint64 id, bool example) const {
  auto trigger = std::make_shared<SerialResource>();
  trigger->resID = id;
  trigger->valid = true;
  if (example) {
    trigger->name = QStringLiteral("Example Serial Event");
    trigger->search = QStringLiteral("TRIGGER");
    trigger->action = QStringLiteral("Log \"Received the string 'TRIGGER' on a Serial Input Port\"");
  } else {
    trigger->name = QStringLiteral("Untitled Serial Event");
  }
  return trigger;
}

QString SerialEditorPanel::RecordName(qint64 id) const { return QStringLiteral("Serial Event ") + QString::number(id); }

QString SerialEditorPanel::NameOf(const Resource& record) const {
  const SerialResource* trigger = AsSerial(record);
  return trigger ? trigger->name : QString();
}

RecordHeaderPanel* SerialEditorPanel::MakeProperties() {
  auto* panel = new SerialPropertiesPanel();
  panel->TestScript = [this](const QString& script) { return TestScriptHandler(script); };
  return panel;
}

SummaryText SerialEditorPanel::Summary(const Resource& record) const {
  const SerialResource* trigger = AsSerial(record);
  return trigger ? TriggerSummaries::Serial(*trigger) : SummaryText();
}

QString SerialEditorPanel::DetailsSortKey(const Resource& record) const {
  const SerialResource* trigger = AsSerial(record);
  return trigger ? trigger->action : QString();
}

bool SerialEditorPanel::IsDisabled(const Resource& record) const {
  const SerialResource* trigger = AsSerial(record);
  return trigger && trigger->valid && trigger->disabled;
}
