#pragma once
// The show of the list editor tests with the trigger editors, their items under "TRIGGERS", and
// what a test needs to know of each kind to run one table against all of them.
#include <type_traits>
#include "../lists/ListEditorTestSupport.h"

#include "ControlsEditorPanel.h"
#include "DMXTriggersEditorPanel.h"
#include "InputTriggerResources.h"
#include "MIDIEditorPanel.h"
#include "RecordHeaderPanel.h"
#include "SerialEditorPanel.h"
#include "TimecodeEditorPanel.h"
#include "TimecodePropertiesPanel.h"
#include "TriggerPropertiesPanel.h"
#include "TriggerResource.h"
#include "base/TimecodeTextField.h"

namespace TriggersEditorTest {
using ListEditorTest::Decoded;
using ListEditorTest::Retype;

// An empty record of the kind, numbered `id`; a shared control for trigger records.
template <typename Record>
std::shared_ptr<Record> EmptyRecord(qint64 id) {
  std::shared_ptr<Record> record;
  if constexpr (std::is_default_constructible_v<Record>)
    record = std::make_shared<Record>();
  else
    record = std::make_shared<Record>(-1);
  record->resID = id;
  if constexpr (std::is_same_v<Record, TriggerResource>) record->resType = TriggerResource::kControl;
  return record;
}

struct Show : ListEditorTest::Show {
  Show()
      : ListEditorTest::Show(
            [] {
              DMXTriggersEditorPanel::Register();
              MIDIEditorPanel::Register();
              SerialEditorPanel::Register();
              TimecodeEditorPanel::Register();
              ControlsEditorPanel::Register();
            },
            {EditorPanelRegistry::kDMXTriggers, EditorPanelRegistry::kMIDI, EditorPanelRegistry::kSerial,
             EditorPanelRegistry::kTimecode, EditorPanelRegistry::kControls}) {}
  DMXTriggersEditorPanel* SelectDMX(int rows) {
    return static_cast<DMXTriggersEditorPanel*>(
        ListEditorTest::Show::Select(QStringLiteral("DMX"), QStringLiteral("TRIGGERS"), rows));
  }
  MIDIEditorPanel* SelectMIDI(int rows) {
    return static_cast<MIDIEditorPanel*>(
        ListEditorTest::Show::Select(QStringLiteral("MIDI"), QStringLiteral("TRIGGERS"), rows));
  }
  SerialEditorPanel* SelectSerial(int rows) {
    return static_cast<SerialEditorPanel*>(
        ListEditorTest::Show::Select(QStringLiteral("Serial"), QStringLiteral("TRIGGERS"), rows));
  }
  TimecodeEditorPanel* SelectTimecode(int rows) {
    return static_cast<TimecodeEditorPanel*>(
        ListEditorTest::Show::Select(QStringLiteral("Timecode"), QStringLiteral("TRIGGERS"), rows));
  }
  std::shared_ptr<DMXTrigResource> StoredDMX(qint64 id) const {
    return Decoded<DMXTrigResource>(File(QStringLiteral("dmxtriggers/%1.dmxtrig").arg(id)));
  }
  std::shared_ptr<MIDIResource> StoredMIDI(qint64 id) const {
    return Decoded<MIDIResource>(File(QStringLiteral("midi/%1.midi").arg(id)));
  }
  std::shared_ptr<SerialResource> StoredSerial(qint64 id) const {
    return Decoded<SerialResource>(File(QStringLiteral("serial/%1.serial").arg(id)));
  }
  std::shared_ptr<TriggerResource> StoredControl(qint64 id) const {
    auto control = EmptyRecord<TriggerResource>(id);
    control->SetStringValue(File(QStringLiteral("controls/%1.control").arg(id)));
    return control->valid ? control : nullptr;
  }
  std::shared_ptr<TimecodeResource> StoredTimecode(qint64 id) const {
    return Decoded<TimecodeResource>(File(QStringLiteral("timecode/%1.tcevent").arg(id, 8, 10, QLatin1Char('0'))));
  }
};

inline QByteArray DMXFile(qint64 id, const QString& name, qint64 mode, qint64 channel,
                          const std::function<void(DMXTrigResource&)>& more = {}) {
  DMXTrigResource trigger;
  trigger.resID = id;
  trigger.name = name;
  trigger.mode = mode;
  trigger.channel = channel;
  if (more) more(trigger);
  return trigger.StringValue();
}

// The file of a trigger of any kind with a name (and what else `more` sets).
template <typename Record>
QByteArray TriggerFile(qint64 id, const QString& name, const std::function<void(Record&)>& more = {}) {
  const std::shared_ptr<Record> trigger = EmptyRecord<Record>(id);
  trigger->valid = true;
  trigger->name = name;
  if (more) more(*trigger);
  return trigger->StringValue();
}

// One trigger editor as the tables that run against every editor see it.
struct Editor {
  QString item;    // its item under "TRIGGERS"
  QString folder;  // "midi/"
  QString word;    // "MIDI Event", as its messages name a record
  QString reload;  // the line the controller is told after a change
  std::function<QByteArray(qint64 id, const QString& name)> file;
  std::function<QString(const QByteArray& file)> storedName;  // empty when the file is no record
  std::function<QString(qint64 id)> fileName;                 // "12.midi"
  // The name field of the editor's properties panel.
  std::function<SuperTextField*(ListEditorPanel* panel)> nameField;
  // Gives the shown record a new number as the user types it.
  std::function<void(ListEditorPanel* panel, qint64 id)> renumber;
  QString Path(qint64 id) const { return folder + fileName(id); }
};

template <typename Record>
Editor EditorOf(const QString& item, const QString& folder, const QString& word, const QString& reload) {
  return {item,
          folder,
          word,
          reload,
          [](qint64 id, const QString& name) { return TriggerFile<Record>(id, name); },
          [](const QByteArray& file) {
            const auto record = EmptyRecord<Record>(0);
            record->SetStringValue(file);
            return record->valid ? record->name : QString();
          },
          [](qint64 id) { return EmptyRecord<Record>(id)->FileName(); },
          [](ListEditorPanel* panel) {
            if (auto* control = panel->findChild<TriggerPropertiesPanel*>()) return control->NameField();
            return panel->findChild<RecordHeaderPanel*>()->NameField();
          },
          [](ListEditorPanel* panel, qint64 id) {
            if (auto* timecode = panel->findChild<TimecodePropertiesPanel*>()) {
              timecode->TimeField()->setTimecode(TimecodeResource::PackedTimecode(id));
              emit timecode->TimeField()->UserChanged();
            } else if (auto* control = panel->findChild<TriggerPropertiesPanel*>()) {
              Retype(control->NumberField(), QString::number(id));
            } else {
              Retype(panel->findChild<RecordHeaderPanel*>()->NumberField(), QString::number(id));
            }
          }};
}

inline QList<Editor> Editors() {
  return {EditorOf<DMXTrigResource>(QStringLiteral("DMX"), QStringLiteral("dmxtriggers/"),
                                    QStringLiteral("DMX Trigger"), QStringLiteral("LOAD DMXTRIG")),
          EditorOf<MIDIResource>(QStringLiteral("MIDI"), QStringLiteral("midi/"), QStringLiteral("MIDI Event"),
                                 QStringLiteral("LOAD MIDI")),
          EditorOf<SerialResource>(QStringLiteral("Serial"), QStringLiteral("serial/"), QStringLiteral("Serial Event"),
                                   QStringLiteral("LOAD SERIAL")),
          EditorOf<TimecodeResource>(QStringLiteral("Timecode"), QStringLiteral("timecode/"),
                                     QStringLiteral("Timecode Event"), QStringLiteral("LOAD TIMECODE")),
          EditorOf<TriggerResource>(QStringLiteral("Shared Controls"), QStringLiteral("controls/"),
                                    QStringLiteral("Control"), QStringLiteral("LOAD STATIONS"))};
}
}  // namespace TriggersEditorTest
