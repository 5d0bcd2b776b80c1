// The MIDI and serial trigger editors against Apache and the fake controller: the example of each
// stored, told to the controller and read back with the record decoders; the MIDI message rows and
// the serial port and string edited and stored; a value no menu offers shown without being changed.
#include <QTest>

#include "ListControlFillerBar.h"
#include "MIDIPropertiesPanel.h"
#include "SerialPropertiesPanel.h"
#include "TestRegistry.h"
#include "TriggerSummaries.h"
#include "TriggersEditorTestSupport.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/TestFeedbackLabel.h"
#include "popovers/VSScriptButton.h"
#include "popovers/VSScriptWindow.h"

using TriggersEditorTest::Retype;
using TriggersEditorTest::Show;
using TriggersEditorTest::TriggerFile;

namespace {
// Picks the row of the tag as the user would.
void Pick(SuperPopupMenu* menu, qint64 tag) {
  menu->setItemIndex(tag);
  emit menu->UserChanged();
}
}  // namespace

class InputTriggerEditorsTest : public QObject {
  Q_OBJECT
 private slots:
  void examplesStoredAndReadBack_data();
  void examplesStoredAndReadBack();
  void midiMessageEditedAndStored();
  void midiValuesNoMenuOffersAreKept();
  void serialPortAndStringStored();
  void actionTestReachesTheController_data();
  void actionTestReachesTheController();
};

void InputTriggerEditorsTest::examplesStoredAndReadBack_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("empty");
  QTest::addColumn<QString>("one");
  QTest::addColumn<QString>("reload");
  QTest::newRow("MIDI") << QStringLiteral("MIDI") << QStringLiteral("No MIDI Events (Click \"+\" to add a new Event)")
                        << QStringLiteral("1 MIDI Event") << QStringLiteral("LOAD MIDI");
  QTest::newRow("Serial") << QStringLiteral("Serial")
                          << QStringLiteral("No Serial Triggers (Click \"+\" to add a new Event)")
                          << QStringLiteral("1 Serial Trigger") << QStringLiteral("LOAD SERIAL");
}

// The help text's example link adds the kind's example, which Save stores under number 1.
void InputTriggerEditorsTest::examplesStoredAndReadBack() {
  QFETCH(QString, item);
  QFETCH(QString, empty);
  QFETCH(QString, one);
  QFETCH(QString, reload);
  Show show;
  QVERIFY(show.Start({{QStringLiteral("midi/"), {}}, {QStringLiteral("serial/"), {}}}));
  ListEditorPanel* panel = show.Select(item, QStringLiteral("TRIGGERS"), 0);
  QVERIFY(panel);
  QCOMPARE(panel->ListCaption()->Text(), empty);
  QVERIFY(!panel->TitleHelpRegion_InternalLink(QStringLiteral("https://example.com/manual")));
  QCOMPARE(panel->ObjectList()->RowCount(), 0);
  QVERIFY(
      panel->TitleHelpRegion_InternalLink(QStringLiteral("help://") + item.toLower() + QStringLiteral("//EXAMPLE/")));
  QCOMPARE(panel->newResource(), 1);
  QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
  QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Cancel"));
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(reload));
  QVERIFY(Show::Loaded(panel, 1));
  QCOMPARE(panel->ListCaption()->Text(), one);
  QVERIFY(!panel->touched());
  if (item == QStringLiteral("MIDI")) {
    const std::shared_ptr<MIDIResource> stored = show.StoredMIDI(1);
    QVERIFY(stored);
    QCOMPARE(stored->name, QStringLiteral("Example MIDI Event"));
    QCOMPARE(stored->action, QStringLiteral("Playback 1; Channel 1 Toggle On"));
    QCOMPARE(stored->channel, 0);
    QCOMPARE(stored->command, 9);
    QCOMPARE(stored->data1, 60);
    QVERIFY(!stored->disabled);
  } else {
    const std::shared_ptr<SerialResource> stored = show.StoredSerial(1);
    QVERIFY(stored);
    QCOMPARE(stored->name, QStringLiteral("Example Serial Event"));
    QCOMPARE(stored->search, QStringLiteral("TRIGGER"));
    QCOMPARE(stored->action, QStringLiteral("Log \"Received the string 'TRIGGER' on a Serial Input Port\""));
    QCOMPARE(stored->port, 0);
  }
}

// A change of message keeps the number and names it only for the note messages; the enabled box,
// the channel and the note reach the stored file, and the second data byte survives untouched.
void InputTriggerEditorsTest::midiMessageEditedAndStored() {
  Show show;
  QVERIFY(show.Start(
      {{QStringLiteral("midi/4.midi"), TriggerFile<MIDIResource>(4, QStringLiteral("Go button"), [](MIDIResource& t) {
          t.data2 = 77;
          t.action = QStringLiteral("Button 1 On");
        })}}));
  MIDIEditorPanel* panel = show.SelectMIDI(1);
  QVERIFY(panel);
  QCOMPARE(panel->ObjectList()->CellText(0, 2), QStringLiteral("Go button"));
  Show::SelectRow(panel, 0);
  MIDIPropertiesPanel* properties = panel->propertiesPanel();
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Go button"));
  QCOMPARE(properties->NoteMenu()->currentText(), QStringLiteral("60 (C4)"));
  QCOMPARE(properties->ChannelMenu()->currentText(), QStringLiteral("Any"));
  QVERIFY(properties->EnabledCheckbox()->selected());
  QVERIFY(!panel->touched());

  Pick(properties->CommandMenu(), 12);
  QCOMPARE(properties->NoteMenu()->currentText(), QStringLiteral("60"));
  Pick(properties->CommandMenu(), 8);
  QCOMPARE(properties->NoteMenu()->currentText(), QStringLiteral("60 (C4)"));
  Pick(properties->NoteMenu(), 21);
  Pick(properties->ChannelMenu(), 16);
  properties->EnabledCheckbox()->click();
  QVERIFY(panel->touched());
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD MIDI")));
  QTRY_VERIFY(show.StoredMIDI(4) && show.StoredMIDI(4)->command == 8);
  const std::shared_ptr<MIDIResource> stored = show.StoredMIDI(4);
  QCOMPARE(stored->data1, 21);
  QCOMPARE(stored->channel, 16);
  QVERIFY(stored->disabled);
  QCOMPARE(stored->data2, 77);
  QCOMPARE(stored->action, QStringLiteral("Button 1 On"));
  QVERIFY(Show::Loaded(panel, 1));
  QCOMPARE(SummaryTexts::Marked(TriggerSummaries::MIDI(*stored)),
           QStringLiteral("Channel: ‹16›, Command: ‹Note 21 (A0) Off›, Action: ‹Button 1 On›"));
}

// A channel above 16 or an unknown message is shown as it is and stays stored so.
void InputTriggerEditorsTest::midiValuesNoMenuOffersAreKept() {
  Show show;
  QVERIFY(show.Start(
      {{QStringLiteral("midi/2.midi"), TriggerFile<MIDIResource>(2, QStringLiteral("Odd"), [](MIDIResource& t) {
          t.channel = 40;
          t.command = 11;
        })}}));
  MIDIEditorPanel* panel = show.SelectMIDI(1);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  MIDIPropertiesPanel* properties = panel->propertiesPanel();
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Odd"));
  QVERIFY(!panel->touched());
  Retype(properties->NameField(), QStringLiteral("Still odd"));
  panel->ApplyButton_Pressed();
  QTRY_COMPARE(show.StoredMIDI(2)->name, QStringLiteral("Still odd"));
  QCOMPARE(show.StoredMIDI(2)->channel, 40);
  QCOMPARE(show.StoredMIDI(2)->command, 11);
}

void InputTriggerEditorsTest::serialPortAndStringStored() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("serial/7.serial"),
                       TriggerFile<SerialResource>(7, QStringLiteral("Desk"), [](SerialResource& t) {
                         t.port = 3;
                         t.action = QStringLiteral("Button 2 On");
                       })}}));
  SerialEditorPanel* panel = show.SelectSerial(1);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  SerialPropertiesPanel* properties = panel->propertiesPanel();
  QTRY_COMPARE(properties->NameField()->mText(), QStringLiteral("Desk"));
  QCOMPARE(properties->PortMenu()->currentText(), QStringLiteral("COM3"));
  Pick(properties->PortMenu(), 8);
  Retype(properties->SearchTextField(), QStringLiteral("GO 1"));
  QVERIFY(panel->touched());
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD SERIAL")));
  QTRY_VERIFY(show.StoredSerial(7) && show.StoredSerial(7)->port == 8);
  QCOMPARE(show.StoredSerial(7)->search, QStringLiteral("GO 1"));
  QCOMPARE(show.StoredSerial(7)->name, QStringLiteral("Desk"));
  QVERIFY(Show::Loaded(panel, 1));
  // The Details column sorts by the action.
  QCOMPARE(panel->ObjectList()->CellText(0, 3), QStringLiteral("Button 2 On"));
}

void InputTriggerEditorsTest::actionTestReachesTheController_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QByteArray>("file");
  const auto action = [](auto& trigger) { trigger.action = QStringLiteral("Playback 2 Go"); };
  QTest::newRow("MIDI") << QStringLiteral("MIDI") << QStringLiteral("midi/4.midi")
                        << TriggerFile<MIDIResource>(4, QStringLiteral("Pad"), action);
  QTest::newRow("Serial") << QStringLiteral("Serial") << QStringLiteral("serial/4.serial")
                          << TriggerFile<SerialResource>(4, QStringLiteral("Desk"), action);
}

// The action's script editor offers Test, which runs the script on the controller and says so.
void InputTriggerEditorsTest::actionTestReachesTheController() {
  QFETCH(QString, item);
  QFETCH(QString, path);
  QFETCH(QByteArray, file);
  Show show;
  QVERIFY(show.Start({{path, file}}));
  ListEditorPanel* panel = show.Select(item, QStringLiteral("TRIGGERS"), 1);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  VSScriptButton* action = nullptr;
  for (VSScriptButton* button : panel->findChildren<VSScriptButton*>())
    if (button->accessibleName() == QStringLiteral("Action")) action = button;
  QVERIFY(action);
  QTRY_COMPARE(action->script(), QStringLiteral("Playback 2 Go"));
  action->OpenScriptEditor();
  QVERIFY(action->scriptWindow());
  QTRY_VERIFY(action->scriptWindow()->TestButton()->isVisible());
  show.controller.Clear();
  VSScriptWindow* editor = action->scriptWindow();
  editor->TestButton()->click();
  QVERIFY(show.Told(QStringLiteral("Playback 2 Go")));
  // Beside Test, in room of its own, the editor says the script went; the next edit clears it.
  QCOMPARE(editor->TestResultLabel()->text(), QStringLiteral("Sent"));
  QVERIFY(editor->TestResultLabel()->isVisible());
  QVERIFY(editor->TestResultLabel()->geometry().left() + editor->TestResultLabel()->contentsMargins().left() >
          editor->TestButton()->geometry().right() + 1);
  editor->ScriptTextArea()->setFocus();
  QTest::keyClicks(editor->ScriptTextArea(), QStringLiteral(";"));
  QCOMPARE(editor->TestResultLabel()->text(), QString());
}

VS_TEST(InputTriggerEditorsTest)
#include "InputTriggerEditors_test.moc"
