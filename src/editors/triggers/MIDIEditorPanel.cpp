#include "MIDIEditorPanel.h"

#include "InputTriggerResources.h"
#include "ListWords.h"
#include "MIDIPropertiesPanel.h"
#include "TriggerSummaries.h"
#include "editor/EditorPanelRegistry.h"

namespace {
ListEditorPanel::Kind MIDIKind() {
  ListEditorPanel::Kind kind;
  kind.title = QStringLiteral("MIDI Events");
  kind.helpTopic = QStringLiteral("midi");
  kind.icon = QStringLiteral("Nav_Trigger_MIDI");
  kind.folder = QStringLiteral("midi/");
  kind.extension = QStringLiteral("midi");
  kind.className = QStringLiteral("MIDIResource");
  kind.resourceName = QStringLiteral("MIDI Event");
  // The summary's command is what tells one event from another, so a long name gives way to it
  // first where both are cut.
  kind.columnWidths = QStringLiteral("0,74,25%");
  // The preference's spelling is what earlier versions wrote; it is kept so their value is found.
  kind.splitterKey = QStringLiteral("SplitterPosiitonMIDI");
  kind.caption = {ListWords::Empty(QStringLiteral("MIDI Events"), QStringLiteral("Event")), QStringLiteral(" MIDI Event"),
                  QStringLiteral(" MIDI Events")};
  kind.reloadLine = QStringLiteral("LOAD MIDI");
  kind.reloadAfterDelete = true;
  return kind;
}

const MIDIResource* AsMIDI(const Resource& record) { return dynamic_cast<const MIDIResource*>(&record); }
}  // namespace

void MIDIEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kMIDI),
                                [](const QVariant&) { return new MIDIEditorPanel(); });
}

MIDIEditorPanel::MIDIEditorPanel(QWidget* parent)
    : TriggerEditorPanel(MIDIKind(), QStringLiteral("New MIDI Event…"), parent) {}

MIDIEditorPanel::~MIDIEditorPanel() = default;

MIDIPropertiesPanel* MIDIEditorPanel::propertiesPanel() const {
  return static_cast<MIDIPropertiesPanel*>(properties());
}

std::shared_ptr<Resource> MIDIEditorPanel::MakeRecord(qint64 id) const {
  auto record = std::make_shared<MIDIResource>();
  record->resID = id;
  return record;
}

std::shared_ptr<Resource> MIDIEditorPanel::NewRecord(qint64 id, bool example) const {
  auto trigger = std::make_shared<MIDIResource>();
  trigger->resID = id;
  trigger->valid = true;
  if (example) {
    trigger->name = QStringLiteral("Example MIDI Event");
    trigger->action = QStringLiteral("Playback 1; Channel 1 Toggle On");
  } else {
    trigger->name = QStringLiteral("Untitled MIDI Event");
  }
  return trigger;
}

QString MIDIEditorPanel::RecordName(qint64 id) const { return QStringLiteral("MIDI Event ") + QString::number(id); }

QString MIDIEditorPanel::NameOf(const Resource& record) const {
  const MIDIResource* trigger = AsMIDI(record);
  return trigger ? trigger->name : QString();
}

RecordHeaderPanel* MIDIEditorPanel::MakeProperties() {
  auto* panel = new MIDIPropertiesPanel();
  panel->TestScript = [this](const QString& script) { return TestScriptHandler(script); };
  return panel;
}

SummaryText MIDIEditorPanel::Summary(const Resource& record) const {
  const MIDIResource* trigger = AsMIDI(record);
  return trigger ? TriggerSummaries::MIDI(*trigger) : SummaryText();
}

QString MIDIEditorPanel::DetailsSortKey(const Resource& record) const {
  const MIDIResource* trigger = AsMIDI(record);
  return trigger ? trigger->action : QString();
}

bool MIDIEditorPanel::IsDisabled(const Resource& record) const {
  const MIDIResource* trigger = AsMIDI(record);
  return trigger && trigger->valid && trigger->disabled;
}
