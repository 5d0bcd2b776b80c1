// The trigger editors tried as a new user would, in one show on Apache and the fake controller:
// the example DMX trigger, a MIDI trigger, a serial trigger and a timecode event created and
// stored; a MIDI trigger renumbered onto a taken number; a button copied in the station editor and
// pasted as a shared control; a trigger deleted. Every stored record is read back with its decoder.
#include <QTest>

#include "../stations/StationsEditorTestSupport.h"
#include "MIDIPropertiesPanel.h"
#include "SerialPropertiesPanel.h"
#include "TestRegistry.h"
#include "TriggersEditorTestSupport.h"
#include "WebEngineTest.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"

namespace {
// The trigger editors beside the station editor.
struct JourneyShow : TriggersEditorTest::Show {
  JourneyShow() { StationsEditorPanel::Register(); }
  ~JourneyShow() { EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kStations), nullptr); }
};

// Makes a new trigger in the editor, lets `edit` change it, saves it and waits until the
// controller was told to load its kind and the list holds `rows` loaded records again.
bool SaveNew(JourneyShow& show, ListEditorPanel* panel, const QString& reload, int rows,
             const std::function<void()>& edit) {
  show.controller.Clear();
  panel->DoNew(false);
  if (edit) edit();
  panel->ApplyButton_Pressed();
  return show.Told(reload) && ListEditorTest::Show::Loaded(panel, rows);
}
}  // namespace

class TriggerEditorsJourneyTest : public QObject {
  Q_OBJECT
 private slots:
  void newUserJourney();
};

void TriggerEditorsJourneyTest::newUserJourney() {
  using StationsEditorTest::StationFile;
  JourneyShow show;
  QVERIFY(show.Start({{"stations/0/station.cfg", StationFile(0, "Desk", "Selvane", 1, 2)},
                      {"stations/0/1.button", StationsEditorTest::TriggerFile(1, TriggerResource::kButton, "House")},
                      {"stations/0/2.button", StationsEditorTest::TriggerFile(2, TriggerResource::kButton, "Stage")},
                      {"stations/0/html/", {}},
                      {"dmxtriggers/", {}},
                      {"midi/", {}},
                      {"serial/", {}},
                      {"timecode/", {}},
                      {"controls/", {}}}));

  // The example DMX trigger, from the help text's link.
  DMXTriggersEditorPanel* dmx = show.SelectDMX(0);
  QVERIFY(dmx);
  show.controller.Clear();
  QVERIFY(dmx->TitleHelpRegion_InternalLink(QStringLiteral("help://dmx-trigger//example/")));
  dmx->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD DMXTRIG")));
  QVERIFY(ListEditorTest::Show::Loaded(dmx, 1));

  // Two MIDI triggers; the second renumbered onto the first, which the user agrees to replace.
  MIDIEditorPanel* midi = show.SelectMIDI(0);
  QVERIFY(midi);
  QVERIFY(SaveNew(show, midi, QStringLiteral("LOAD MIDI"), 1, [&] {
    midi->propertiesPanel()->NoteMenu()->setItemIndex(64);
    emit midi->propertiesPanel()->NoteMenu()->UserChanged();
  }));
  QVERIFY(SaveNew(show, midi, QStringLiteral("LOAD MIDI"), 2,
                  [&] { TriggersEditorTest::Retype(midi->propertiesPanel()->NameField(), QStringLiteral("Second")); }));
  ListEditorTest::Show::SelectRow(midi, 1);
  QTRY_COMPARE(midi->propertiesPanel()->NameField()->mText(), QStringLiteral("Second"));
  show.controller.Clear();
  show.presenter.answer = DialogPresenter::Button::Action;
  TriggersEditorTest::Retype(midi->propertiesPanel()->NumberField(), QStringLiteral("1"));
  midi->ApplyButton_Pressed();
  QVERIFY(show.presenter.messages().value(0).contains(QStringLiteral("MIDI Event 1")));
  QVERIFY(show.Told(QStringLiteral("LOAD MIDI")));
  QTRY_COMPARE(ListEditorTest::Show::Numbers(midi), QList<qint64>({1}));
  QTRY_VERIFY(!show.Exists(QStringLiteral("midi/2.midi")));

  // A serial trigger and a timecode event.
  SerialEditorPanel* serial = show.SelectSerial(0);
  QVERIFY(serial);
  QVERIFY(SaveNew(show, serial, QStringLiteral("LOAD SERIAL"), 1, [&] {
    TriggersEditorTest::Retype(serial->propertiesPanel()->SearchTextField(), QStringLiteral("GO"));
  }));
  TimecodeEditorPanel* timecode = show.SelectTimecode(0);
  QVERIFY(timecode);
  QVERIFY(SaveNew(show, timecode, QStringLiteral("LOAD TIMECODE"), 1, [&] {
    TimecodeTextField* field = timecode->propertiesPanel()->TimeField();
    field->setFocus();
    field->setCursorPosition(0);
    QTest::keyClicks(field, QStringLiteral("00010000"));
  }));

  // A button copied in the station editor becomes a shared control.
  show.window->SelectItemByName(QStringLiteral("Stations"), QStringLiteral("TRIGGERS"));
  auto* stations = dynamic_cast<StationsEditorPanel*>(show.window->currentPanel());
  QVERIFY(stations);
  QVERIFY(StationsEditorTest::Show::Settled(stations));
  StationsEditorTest::Show::Choose(stations, QStringLiteral("Button 2: Stage"));
  QVERIFY(stations->NavigationList()->EditCopy());
  ListEditorPanel* controls = show.Select(QStringLiteral("Shared Controls"), QStringLiteral("TRIGGERS"), 0);
  QVERIFY(controls);
  show.controller.Clear();
  QVERIFY(controls->ObjectList()->EditPaste());
  QVERIFY(show.Told(QStringLiteral("LOAD STATIONS")));
  QVERIFY(ListEditorTest::Show::Loaded(controls, 1));

  // The serial trigger deleted.
  serial = show.SelectSerial(1);
  QVERIFY(serial);
  ListEditorTest::Show::SelectRow(serial, 0);
  QTRY_COMPARE(serial->propertiesPanel()->SearchTextField()->mText(), QStringLiteral("GO"));
  show.controller.Clear();
  serial->DeleteSelected();
  QVERIFY(show.Told(QStringLiteral("LOAD SERIAL")));
  QTRY_VERIFY(!show.Exists(QStringLiteral("serial/1.serial")));

  // What the controller holds, read with the record decoders.
  QCOMPARE(show.StoredDMX(1)->name, QStringLiteral("Example DMX Trigger"));
  QCOMPARE(show.StoredDMX(1)->rules.size(), 2);
  QCOMPARE(show.StoredMIDI(1)->name, QStringLiteral("Second"));
  QCOMPARE(show.StoredMIDI(1)->data1, 60);
  QCOMPARE(show.StoredTimecode(10000)->name, QStringLiteral("Untitled Timecode Event"));
  const std::shared_ptr<TriggerResource> control = show.StoredControl(2);
  QVERIFY(control);
  QCOMPARE(control->name, QStringLiteral("Stage"));
  QCOMPARE(control->zone, QStringLiteral("-"));
}

VS_TEST(TriggerEditorsJourneyTest)
#include "TriggerEditorsJourney_test.moc"
