// The Details lines of the trigger lists: DMX triggers per type (with their sort keys), MIDI
// messages with their key names, serial ports, shared controls' functions; and the note menu's
// rows.
#include <QTest>

#include "InputTriggerResources.h"
#include "MIDIPropertiesPanel.h"
#include "TestRegistry.h"
#include "TriggerResource.h"
#include "TriggerSummaries.h"

class TriggerSummariesTest : public QObject {
  Q_OBJECT
 private slots:
  void dmx_data() {
    QTest::addColumn<qint64>("mode");
    QTest::addColumn<qint64>("channel");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("sortKey");
    QTest::newRow("range") << qint64(0) << qint64(0) << QStringLiteral("Channel: ‹1›, Range: ‹128›…‹255›, Rules: ‹2›")
                           << QStringLiteral("00001 R 128 255 002");
    QTest::newRow("submaster") << qint64(1) << qint64(4) << QStringLiteral("Channel: ‹5›, Submaster: ‹1›, Inverted")
                               << QStringLiteral("00005 S 01 I");
    QTest::newRow("change") << qint64(2) << qint64(9)
                            << QStringLiteral("Channel: ‹10›, Act: ‹Button 1 On›, Delay: ‹500›") << QString();
    QTest::newRow("last channel") << qint64(0) << qint64(16383)
                                  << QStringLiteral("Channel: ‹16384›, Range: ‹128›…‹255›, Rules: ‹2›")
                                  << QStringLiteral("16384 R 128 255 002");
    QTest::newRow("unknown type") << qint64(3) << qint64(0) << QString() << QString();
  }
  void dmx() {
    QFETCH(qint64, mode);
    QFETCH(qint64, channel);
    QFETCH(QString, details);
    QFETCH(QString, sortKey);
    DMXTrigResource trigger;
    trigger.mode = mode;
    trigger.channel = channel;
    trigger.rules = {QStringLiteral("a"), QStringLiteral("b")};
    trigger.invert = true;
    trigger.action = QStringLiteral("Button 1 On");
    trigger.delay = 500;
    QCOMPARE(SummaryTexts::Marked(TriggerSummaries::DMX(trigger)), details);
    QCOMPARE(TriggerSummaries::DMXSortKey(trigger), sortKey);
  }

  void midi_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("data1");
    QTest::addColumn<QString>("details");
    const QString action = QStringLiteral(", Action: ‹Button 1 On›");
    QTest::newRow("any channel, note on C4")
        << 0 << 9 << 60 << QStringLiteral("Channel: ‹Any›, Command: ‹Note 60 (C4) On›") + action;
    QTest::newRow("lowest key A0") << 1 << 9 << 21
                                   << QStringLiteral("Channel: ‹1›, Command: ‹Note 21 (A0) On›") + action;
    QTest::newRow("note off below the keys")
        << 16 << 8 << 20 << QStringLiteral("Channel: ‹16›, Command: ‹Note 20 Off›") + action;
    QTest::newRow("sharp") << 2 << 8 << 126 << QStringLiteral("Channel: ‹2›, Command: ‹Note 126 (F#9) Off›") + action;
    QTest::newRow("program change") << 3 << 12 << 5
                                    << QStringLiteral("Channel: ‹3›, Command: ‹Program Change 5›") + action;
    QTest::newRow("unknown command") << 3 << 11 << 5
                                     << QStringLiteral("Channel: ‹3›, Command: , Action: ‹Button 1 On›");
  }
  void midi() {
    QFETCH(int, channel);
    QFETCH(int, command);
    QFETCH(int, data1);
    QFETCH(QString, details);
    MIDIResource trigger;
    trigger.channel = quint8(channel);
    trigger.command = quint8(command);
    trigger.data1 = quint8(data1);
    trigger.action = QStringLiteral("Button 1 On");
    QCOMPARE(SummaryTexts::Marked(TriggerSummaries::MIDI(trigger)), details);
  }

  void serial_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("details");
    QTest::newRow("any port") << 0 << "GO" << "Button 1 On"
                              << QStringLiteral("Port: ‹Any›, Trigger: ‹GO›, Action: ‹Button 1 On›");
    QTest::newRow("COM3") << 3 << "GO" << "Button 1 On"
                          << QStringLiteral("Port: ‹COM3›, Trigger: ‹GO›, Action: ‹Button 1 On›");
    QTest::newRow("COM8") << 8 << "GO" << "Button 1 On"
                          << QStringLiteral("Port: ‹COM8›, Trigger: ‹GO›, Action: ‹Button 1 On›");
    // Empty values read "None" rather than leaving their captions dangling.
    QTest::newRow("nothing set") << 0 << "" << "" << QStringLiteral("Port: ‹Any›, Trigger: _None_, Action: _None_");
  }
  void serial() {
    QFETCH(int, port);
    QFETCH(QString, search);
    QFETCH(QString, action);
    QFETCH(QString, details);
    SerialResource trigger;
    trigger.port = quint8(port);
    trigger.search = search;
    trigger.action = action;
    QCOMPARE(SummaryTexts::Marked(TriggerSummaries::Serial(trigger)), details);
  }

  // A shared control's function in the words of its function menu, its rules when it has some.
  void control_data() {
    QTest::addColumn<int>("fn");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("param");
    QTest::addColumn<int>("rules");
    QTest::addColumn<QString>("details");
    QTest::newRow("new control") << 255 << 0 << "0" << 0 << QStringLiteral("Function: _None_");
    QTest::newRow("channel") << 1 << 0 << "12" << 0 << QStringLiteral("Function: ‹Turn On Channel 12›");
    QTest::newRow("cue") << 3 << 3 << "150" << 0 << QStringLiteral("Function: ‹Toggle Cue 1.5›");
    QTest::newRow("group, rules") << 7 << 1 << "4" << 2
                                  << QStringLiteral("Function: ‹Momentary Group 4›, Rules: ‹2›");
    QTest::newRow("script") << 51 << 0 << "Playback 1 Go\nButton 2 On" << 0
                            << QStringLiteral("Function: ‹Playback 1 Go↩ Button 2 On›");
    QTest::newRow("macro") << 52 << 0 << "3" << 0 << QStringLiteral("Function: ‹Macro 3›");
    QTest::newRow("page") << 53 << 0 << "2" << 0 << QStringLiteral("Function: ‹Page 2›");
    QTest::newRow("definition") << 91 << 0 << "5" << 1
                                << QStringLiteral("Function: ‹Point to Shared Control Definition 5›, Rules: ‹1›");
    QTest::newRow("unknown code") << 60 << 0 << "0" << 0 << QStringLiteral("Function: ‹Unknown›");
  }
  void control() {
    QFETCH(int, fn);
    QFETCH(int, target);
    QFETCH(QString, param);
    QFETCH(int, rules);
    QFETCH(QString, details);
    TriggerResource control(1);
    control.resType = TriggerResource::kControl;
    control.fn = quint8(fn);
    control.target = quint8(target);
    control.param1 = param;
    for (int i = 0; i < rules; ++i) control.rules << QStringLiteral("W:102");
    QCOMPARE(SummaryTexts::Marked(TriggerSummaries::Control(control)), details);
  }

  // The note menu: bare numbers below the keys and for program numbers, key names from 21.
  void noteMenuRows_data() {
    QTest::addColumn<bool>("keyNames");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("line");
    QTest::newRow("first") << true << 0 << QStringLiteral("0|0");
    QTest::newRow("below the keys") << true << 20 << QStringLiteral("20|20");
    QTest::newRow("A0") << true << 21 << QStringLiteral("21|21 (A0)");
    QTest::newRow("C4") << true << 60 << QStringLiteral("60|60 (C4)");
    QTest::newRow("F#9") << true << 126 << QStringLiteral("126|126 (F#9)");
    QTest::newRow("last") << true << 127 << QStringLiteral("127|127 (G9)");
    QTest::newRow("program number") << false << 60 << QStringLiteral("60|60");
  }
  void noteMenuRows() {
    QFETCH(bool, keyNames);
    QFETCH(int, row);
    QFETCH(QString, line);
    const QStringList rows = MIDIPropertiesPanel::NoteMenuList(keyNames).split(u'\r');
    QCOMPARE(rows.size(), 128);
    QCOMPARE(rows.at(row), line);
  }
};

VS_TEST(TriggerSummariesTest)
#include "TriggerSummaries_test.moc"
