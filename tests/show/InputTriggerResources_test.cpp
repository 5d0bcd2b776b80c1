#include <QTest>

#include "InputTriggerResources.h"
#include "RecordBytes.h"
#include "TestRegistry.h"


using RecordBytes::Header;
using RecordBytes::Texts;

class InputTriggerResourcesTest : public QObject {
  Q_OBJECT
 private slots:
  void newDMXTrigger() {
    DMXTrigResource trigger;
    QCOMPARE(trigger.resID, -1);
    QCOMPARE(trigger.StringValue(), QByteArray::fromHex("44310000000080 00FF00 000000000000 0000"));
    QCOMPARE(trigger.StringValue().size(), 18);
  }

  void dmxModes_data() {
    QTest::addColumn<qint64>("mode");
    QTest::addColumn<QByteArray>("image");
    // Every mode's settings are set in memory; only the mode's own are written.
    QTest::newRow("range") << qint64(0)
                           << Header(16, "4431 00 00 2100 6400 C800 00 00000000 02") + Texts({"N", "R1", "R2", "T"});
    QTest::newRow("submaster") << qint64(1) << Header(16, "4431 01 00 2100 0300 0000 01") + Texts({"N", "T"});
    QTest::newRow("change") << qint64(2) << Header(16, "4431 02 00 2100 F401") + Texts({"N", "A", "T"});
    QTest::newRow("unknown mode") << qint64(7) << Header(16, "4431 07 00 2100") + Texts({"N", "T"});
  }

  void dmxModes() {
    QFETCH(qint64, mode);
    QFETCH(QByteArray, image);
    DMXTrigResource trigger;
    trigger.mode = mode;
    trigger.channel = 33;
    trigger.name = QStringLiteral("N");
    trigger.note = QStringLiteral("T");
    trigger.rangeLow = 200;
    trigger.rangeHigh = 100;
    trigger.rules = {QStringLiteral("R1"), QStringLiteral("R2")};
    trigger.playback = 3;
    trigger.invert = true;
    trigger.action = QStringLiteral("A");
    trigger.delay = 500;
    QCOMPARE(trigger.StringValue(), image);

    DMXTrigResource decoded;
    decoded.SetStringValue(image);
    QVERIFY(decoded.valid);
    QCOMPARE(decoded.mode, mode);
    QCOMPARE(decoded.channel, qint64(33));
    QCOMPARE(decoded.StringValue(), image);
    QCOMPARE(decoded.rangeLow, mode == 0 ? qint64(100) : qint64(128));
    QCOMPARE(decoded.rangeHigh, mode == 0 ? qint64(200) : qint64(255));
    QCOMPARE(decoded.rules.size(), mode == 0 ? 2 : 0);
    QCOMPARE(decoded.invert, mode == 1);
    QCOMPARE(decoded.delay, mode == 2 ? qint64(500) : qint64(0));
    QCOMPARE(decoded.action, mode == 2 ? QStringLiteral("A") : QString());
  }

  void decodingAnotherModeKeepsTheRange() {
    DMXTrigResource trigger;
    trigger.rangeLow = 10;
    trigger.rangeHigh = 20;
    trigger.rules = {QStringLiteral("old")};
    trigger.SetStringValue(Header(16, "4431 01 00 0100 0500") + Texts({"n", "t"}));
    QVERIFY(trigger.rules.isEmpty());
    QCOMPARE(trigger.rangeLow, qint64(10));
    QCOMPARE(trigger.rangeHigh, qint64(20));
    QCOMPARE(trigger.playback, qint64(5));
  }

  void dmxRulesCutShort() {
    DMXTrigResource trigger;
    trigger.note = QStringLiteral("old");
    trigger.SetStringValue(Header(16, "4431 00 00 0100 0000 FF00 0000000000 03") + Texts({"n", "r1"}));
    QCOMPARE(trigger.rules, (QStringList{QStringLiteral("r1"), QString(), QString()}));
    QVERIFY(trigger.note.isEmpty());
  }

  void dmxLimits() {
    DMXTrigResource trigger;
    for (int i = 0; i < 256; ++i) trigger.rules << QString();
    QVERIFY_THROWS_EXCEPTION(RecordLimitException, trigger.StringValue());
    // Outside mode 0 the rules are not written, so their number does not matter.
    trigger.mode = DMXTrigResource::kChange;
    QCOMPARE(trigger.StringValue().size(), 16 + 3);
    // A mode beyond 8 bits is written by its low byte and read back as that mode.
    trigger.mode = 0x102;
    trigger.action = QStringLiteral("A");
    DMXTrigResource decoded;
    decoded.SetStringValue(trigger.StringValue());
    QCOMPARE(decoded.mode, qint64(2));
    QCOMPARE(decoded.action, QStringLiteral("A"));
  }

  void midi() {
    MIDIResource trigger;
    QCOMPARE(trigger.resID, -1);
    QCOMPARE(trigger.StringValue(), Header(16, "4931 00 00 09 3C") + QByteArray(3, '\0'));
    trigger.disabled = true;
    trigger.channel = 16;
    trigger.command = 12;
    trigger.data1 = 127;
    trigger.data2 = 5;
    trigger.name = QStringLiteral("n");
    trigger.action = QStringLiteral("a");
    trigger.note = QStringLiteral("t");
    const QByteArray image = Header(16, "4931 80 10 0C 7F 05") + Texts({"n", "a", "t"});
    QCOMPARE(trigger.StringValue(), image);
    MIDIResource decoded;
    decoded.SetStringValue(image);
    QCOMPARE(decoded.StringValue(), image);
    QCOMPARE(trigger.FileName(), QStringLiteral("-1.midi"));
  }

  void disabledBit_data() {
    QTest::addColumn<int>("byte2");
    QTest::addColumn<bool>("disabled");
    QTest::newRow("0x81") << 0x81 << true;
    QTest::newRow("0x80") << 0x80 << true;
    QTest::newRow("0x7F") << 0x7F << false;
    QTest::newRow("0") << 0 << false;
  }

  void disabledBit() {
    QFETCH(int, byte2);
    QFETCH(bool, disabled);
    QByteArray midiImage = Header(16, "4931");
    midiImage[2] = char(byte2);
    MIDIResource midi;
    midi.SetStringValue(midiImage);
    QCOMPARE(midi.disabled, disabled);
    QByteArray serialImage = Header(16, "4531");
    serialImage[2] = char(byte2);
    SerialResource serial(1);
    serial.SetStringValue(serialImage);
    QCOMPARE(serial.disabled, disabled);
    QCOMPARE(quint8(serial.StringValue().at(2)), quint8(disabled ? 0x80 : 0));
  }

  void serial() {
    SerialResource trigger(4);
    trigger.disabled = true;
    trigger.port = 3;
    trigger.name = QStringLiteral("n");
    trigger.search = QStringLiteral("GO\r");
    trigger.action = QStringLiteral("a");
    trigger.note = QStringLiteral("t");
    const QByteArray image = Header(16, "4531 80 03") + Texts({"n", "GO\r", "a", "t"});
    QCOMPARE(trigger.StringValue(), image);
    QCOMPARE(trigger.FileName(), QStringLiteral("4.serial"));
    const std::shared_ptr<Resource> clone = trigger.Clone();
    QCOMPARE(clone->StringValue(), image);
    QCOMPARE(trigger.NewInstance()->resID, -1);
  }

  void timecode() {
    TimecodeResource event;
    event.name = QStringLiteral("n");
    event.note = QStringLiteral("t");
    const QByteArray image = Header(16, "4C31") + Texts({"n", "", "t"});
    QCOMPARE(event.StringValue(), image);
    TimecodeResource decoded;
    decoded.SetStringValue(image);
    QVERIFY(decoded.valid);
    QCOMPARE(decoded.StringValue(), image);
  }

  void timecodeNames_data() {
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("id");
    QTest::newRow("1:2:3:4") << qint64(1020304) << "01020304.tcevent"
                             << "01:02:03:04";
    QTest::newRow("zero") << qint64(0) << "00000000.tcevent"
                          << "00:00:00:00";
    QTest::newRow("23:59:59:29") << qint64(23595929) << "23595929.tcevent"
                                 << "23:59:59:29";
    QTest::newRow("frames only") << qint64(7) << "00000007.tcevent"
                                 << "00:00:00:07";
    QTest::newRow("nine digits") << qint64(123000000) << "123000000.tcevent"
                                 << "123:00:00:00";
  }

  void timecodeNames() {
    QFETCH(qint64, number);
    QFETCH(QString, fileName);
    QFETCH(QString, id);
    TimecodeResource event;
    event.resID = number;
    event.resName = QStringLiteral("ignored");
    QCOMPARE(event.FileName(), fileName);
    QCOMPARE(event.IDString(), id);
  }

  void wrongKindChangesNothing_data() {
    QTest::addColumn<std::shared_ptr<Resource>>("record");
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("dmx given a MIDI image")
        << std::shared_ptr<Resource>(std::make_shared<DMXTrigResource>()) << Header(16, "4931") + Texts({"x", "", ""});
    QTest::newRow("midi version 2") << std::shared_ptr<Resource>(std::make_shared<MIDIResource>())
                                    << Header(16, "4932") + Texts({"x", "", ""});
    QTest::newRow("serial empty") << std::shared_ptr<Resource>(std::make_shared<SerialResource>(1)) << QByteArray();
    QTest::newRow("timecode one byte") << std::shared_ptr<Resource>(std::make_shared<TimecodeResource>())
                                       << QByteArray("L");
  }

  void wrongKindChangesNothing() {
    QFETCH(std::shared_ptr<Resource>, record);
    QFETCH(QByteArray, image);
    record->valid = true;
    const QByteArray before = record->StringValue();
    record->SetStringValue(image);
    QVERIFY(!record->valid);
    QCOMPARE(record->StringValue(), before);
  }

  void shortImages_data() {
    QTest::addColumn<std::shared_ptr<Resource>>("record");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("reencoded");
    QTest::newRow("dmx kind only") << std::shared_ptr<Resource>(std::make_shared<DMXTrigResource>()) << QByteArray("D1")
                                   << Header(16, "4431") + QByteArray(2, '\0');
    QTest::newRow("midi header cut") << std::shared_ptr<Resource>(std::make_shared<MIDIResource>())
                                     << QByteArray::fromHex("49310001") << Header(16, "49310001") + QByteArray(3, '\0');
    QTest::newRow("serial text without zero")
        << std::shared_ptr<Resource>(std::make_shared<SerialResource>(1)) << Header(16, "4531") + Texts({"n"}) + "sea"
        << Header(16, "4531") + Texts({"n", "", "", ""});
    QTest::newRow("timecode header only") << std::shared_ptr<Resource>(std::make_shared<TimecodeResource>())
                                          << Header(16, "4C31") << Header(16, "4C31") + QByteArray(3, '\0');
  }

  void shortImages() {
    QFETCH(std::shared_ptr<Resource>, record);
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, reencoded);
    record->SetStringValue(image);
    QVERIFY(record->valid);
    QCOMPARE(record->StringValue(), reencoded);
  }
};

VS_TEST(InputTriggerResourcesTest)
#include "InputTriggerResources_test.moc"
