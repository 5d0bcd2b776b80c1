#include "TimecodeEditorPanel.h"

#include <limits>

#include "InputTriggerResources.h"
#include "ListWords.h"
#include "TimeTexts.h"
#include "TimecodePropertiesPanel.h"
#include "base/TimecodeTextField.h"
#include "editor/EditorPanelRegistry.h"

namespace {
ListEditorPanel::Kind TimecodeKind() {
  ListEditorPanel::Kind kind;
  kind.title = QStringLiteral("Timecode Events");
  kind.helpTopic = QStringLiteral("timecode");
  kind.icon = QStringLiteral("Nav_Trigger_Timecode");
  kind.folder = QStringLiteral("timecode/");
  kind.extension = QStringLiteral("tcevent");
  kind.className = QStringLiteral("TimecodeResource");
  kind.resourceName = QStringLiteral("Timecode Event");
  kind.columnWidths = QStringLiteral("0,100,30%");
  kind.numberHeader = QStringLiteral("Timecode");
  kind.detailsHeader = QStringLiteral("Action");
  // The preference's spelling is what earlier versions wrote; it is kept so their value is found.
  kind.splitterKey = QStringLiteral("SplitterPosiitonTimecode");
  kind.caption = {ListWords::Empty(QStringLiteral("Timecode Events"), QStringLiteral("Event")),
                  QStringLiteral(" Timecode Event"), QStringLiteral(" Timecode Events")};
  kind.reloadLine = QStringLiteral("LOAD TIMECODE");
  kind.reloadAfterDelete = true;
  // Numbered by their packed timecode, which takes 32 bits.
  kind.largestNumber = std::numeric_limits<quint32>::max();
  return kind;
}

const TimecodeResource* AsTimecode(const Resource& record) { return dynamic_cast<const TimecodeResource*>(&record); }
}  // namespace

void TimecodeEditorPanel::Register() {
  EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kTimecode),
                                [](const QVariant&) { return new TimecodeEditorPanel(); });
}

TimecodeEditorPanel::TimecodeEditorPanel(QWidget* parent)
    : TriggerEditorPanel(TimecodeKind(), QStringLiteral("New Timecode Event…"), parent) {}

TimecodeEditorPanel::~TimecodeEditorPanel() = default;

TimecodePropertiesPanel* TimecodeEditorPanel::propertiesPanel() const {
  return static_cast<TimecodePropertiesPanel*>(properties());
}

std::shared_ptr<Resource> TimecodeEditorPanel::MakeRecord(qint64 id) const {
  auto record = std::make_shared<TimecodeResource>();
  record->resID = id;
  return record;
}

std::shared_ptr<Resource> TimecodeEditorPanel::NewRecord(qint64 id, bool example) const {
  auto event = std::make_shared<TimecodeResource>();
  event->resID = id;
  event->valid = true;
  if (example) {
    event->name = QStringLiteral("Example Timecode Event");
    event->action = QStringLiteral("Playback 1; Cue 1 Go");
  } else {
    event->name = QStringLiteral("Untitled Timecode Event");
  }
  return event;
}

QString TimecodeEditorPanel::RecordName(qint64 id) const {
  return QStringLiteral("Timecode Event ") + QString::number(id);
}

QString TimecodeEditorPanel::NameOf(const Resource& record) const {
  const TimecodeResource* event = AsTimecode(record);
  return event ? event->name : QString();
}

RecordHeaderPanel* TimecodeEditorPanel::MakeProperties() {
  auto* panel = new TimecodePropertiesPanel();
  panel->TestScript = [this](const QString& script) { return TestScriptHandler(script); };
  return panel;
}

QWidget* TimecodeEditorPanel::NumberEntry() const {
  TimecodePropertiesPanel* panel = propertiesPanel();
  return panel ? panel->TimeField() : nullptr;
}

void TimecodeEditorPanel::CreateEditors() {
  TriggerEditorPanel::CreateEditors();
  connect(propertiesPanel()->TimeField(), &TimecodeTextField::EntryEnded, this, &TimecodeEditorPanel::NumberEntryEnded,
          Qt::QueuedConnection);
}

QString TimecodeEditorPanel::NumberText(qint64 number) const {
  return StringConversions::LTCString(TimecodeResource::PackedTimecode(number));
}

SummaryText TimecodeEditorPanel::Summary(const Resource& record) const {
  const TimecodeResource* event = AsTimecode(record);
  if (!event) return {};
  return {{SummaryPiece::Plain, event->action}};
}

QString TimecodeEditorPanel::DetailsSortKey(const Resource& record) const {
  const TimecodeResource* event = AsTimecode(record);
  return event ? event->action : QString();
}
