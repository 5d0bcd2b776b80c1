#include <QTest>

#include "RecordBytes.h"
#include "TestRegistry.h"
#include "TriggerResource.h"

using RecordBytes::Put;
using RecordBytes::Texts;

namespace {
// The header of a new trigger: "T" "2", no function, parameter 0 in the header, every colour
// cleared, text flags 1, no rules.
QByteArray NewHeader() {
  QByteArray header = RecordBytes::Header(64, "5432FF00");
  for (int offset : {8, 16, 20, 24, 28, 32, 36, 40, 44}) header = Put(header, offset, "000000FF");
  header[62] = 1;
  return header;
}

QByteArray Decoded(const QByteArray& image, TriggerResource& record) {
  record.SetStringValue(image);
  return record.StringValue();
}
}  // namespace

class TriggerResourceTest : public QObject {
  Q_OBJECT
 private slots:
  void newRecord() {
    TriggerResource trigger(-1);
    const QByteArray expected = NewHeader() + QByteArray(9, '\0');
    QCOMPARE(expected.size(), 73);
    QCOMPARE(trigger.StringValue(), expected);
    QVERIFY(trigger.IsEmpty());

    TriggerResource decoded(5);
    decoded.fn = 1;
    decoded.name = QStringLiteral("was here");
    decoded.SetStringValue(expected);
    QVERIFY(decoded.valid);
    QVERIFY(decoded.IsEmpty());
    QCOMPARE(decoded.resID, 5);
  }

  void everyHeaderField() {
    TriggerResource trigger(1);
    trigger.fn = 4;
    trigger.target = 1;
    trigger.param1 = QStringLiteral("513");
    trigger.value = -2;
    trigger.optionFlags = 0x5B;
    trigger.playbackIndex = 7;
    trigger.fadeUpTime = 1.5f;
    trigger.fadeDownTime = -2.0f;
    trigger.recordHoldTime = 3;
    trigger.indicatorMode = 128;
    for (int state = 0; state < IndicatorStates::kCount; ++state) {
      trigger.colors[state] = {quint8(0x10 + state), quint8(0x20 + state), quint8(0x30 + state), quint8(0x40 + state)};
    }
    trigger.zone = QStringLiteral("Z");

    QByteArray header = RecordBytes::Header(64, "54320401 01020000 18283848 FEFFFFFF");
    header = Put(header, 16, "10203040 11213141 12223242 13233343");
    header = Put(header, 32, "14243444 15253545 16263646 17273747");
    header = Put(header, 48, "0000C03F 000000C0 0000 03 5B 07 80 03 00");
    QCOMPARE(trigger.StringValue(), header + Texts({"", "", "Z", "", ""}) + QByteArray(4, '\0'));

    const std::shared_ptr<Resource> clone = trigger.Clone();
    QVERIFY(clone->IsEqualTo(&trigger));
    const auto& copy = static_cast<const TriggerResource&>(*clone);
    QCOMPARE(copy.value, -2);
    QCOMPARE(copy.fadeDownTime, -2.0f);
    QCOMPARE(copy.colors[8], (Color{0x18, 0x28, 0x38, 0x48}));
    QCOMPARE(copy.colors[0], (Color{0x10, 0x20, 0x30, 0x40}));
  }

  void texts() {
    TriggerResource trigger(1);
    trigger.fn = 51;
    trigger.param1 = QStringLiteral("Playback 1; Clear");
    trigger.name = QStringLiteral("Gö");
    trigger.zone = QStringLiteral("Stage");
    trigger.keycapStr = QStringLiteral("K");
    trigger.note = QStringLiteral("N");
    trigger.rules = {QStringLiteral("R1"), QString(), QStringLiteral("R3")};
    const QByteArray image = trigger.StringValue();
    QCOMPARE(image.mid(4, 4), QByteArray::fromHex("00000080"));
    QCOMPARE(quint8(image.at(62)), quint8(3));
    QCOMPARE(quint8(image.at(63)), quint8(3));
    QCOMPARE(image.mid(64),
             Texts({"G\xC3\xB6", "Playback 1; Clear", "Stage", "K", "N", "R1", "", "R3"}) + QByteArray(4, '\0'));

    TriggerResource decoded(-1);
    QCOMPARE(Decoded(image, decoded), image);
    QCOMPARE(decoded.param1, trigger.param1);
    QCOMPARE(decoded.rules, trigger.rules);
    QCOMPARE(decoded.name, trigger.name);
  }

  void parameter_data() {
    QTest::addColumn<QString>("param");
    QTest::addColumn<QByteArray>("headerBytes");
    QTest::addColumn<QByteArray>("paramText");
    QTest::addColumn<QString>("readBack");
    const QByteArray marker = QByteArray::fromHex("00000080");
    QTest::newRow("42") << "42" << QByteArray::fromHex("2A000000") << QByteArray() << "42";
    QTest::newRow("leading zeros") << "007" << QByteArray::fromHex("07000000") << QByteArray() << "7";
    QTest::newRow("minus zero") << "-0" << QByteArray::fromHex("00000000") << QByteArray() << "0";
    QTest::newRow("negative") << "-5" << QByteArray::fromHex("FBFFFFFF") << QByteArray() << "-5";
    QTest::newRow("largest") << "2147483647" << QByteArray::fromHex("FFFFFF7F") << QByteArray() << "2147483647";
    QTest::newRow("smallest") << "-2147483647" << QByteArray::fromHex("01000080") << QByteArray() << "-2147483647";
    QTest::newRow("decimal") << "1.5" << marker << QByteArray("1.5") << "1.5";
    QTest::newRow("word") << "ABC" << marker << QByteArray("ABC") << "ABC";
    QTest::newRow("empty") << "" << marker << QByteArray() << "";
    QTest::newRow("plus sign") << "+5" << marker << QByteArray("+5") << "+5";
    QTest::newRow("too large") << "2147483648" << marker << QByteArray("2147483648") << "2147483648";
    QTest::newRow("marker value") << "-2147483648" << marker << QByteArray("-2147483648") << "-2147483648";
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << marker << QByteArray("99999999999999999999")
                                    << "99999999999999999999";
  }

  void parameter() {
    QFETCH(QString, param);
    QFETCH(QByteArray, headerBytes);
    QFETCH(QByteArray, paramText);
    QFETCH(QString, readBack);
    TriggerResource trigger(1);
    trigger.fn = 52;
    trigger.param1 = param;
    trigger.note = QStringLiteral("after");
    const QByteArray image = trigger.StringValue();
    QCOMPARE(image.mid(4, 4), headerBytes);
    QCOMPARE(image.mid(64), Texts({"", paramText, "", "", "after"}) + QByteArray(4, '\0'));
    TriggerResource decoded(-1);
    decoded.SetStringValue(image);
    QCOMPARE(decoded.param1, readBack);
    QCOMPARE(decoded.note, QStringLiteral("after"));
  }

  void valueAndOptionsKeepTheirLowBits_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("readBack");
    QTest::newRow("-1") << qint64(-1) << QByteArray::fromHex("FFFFFFFF") << qint64(-1);
    QTest::newRow("255") << qint64(255) << QByteArray::fromHex("FF000000") << qint64(255);
    QTest::newRow("beyond 32 bits") << qint64(0x100000005) << QByteArray::fromHex("05000000") << qint64(5);
    QTest::newRow("sign bit") << qint64(0x80000000) << QByteArray::fromHex("00000080") << qint64(-2147483648LL);
  }

  void valueAndOptionsKeepTheirLowBits() {
    QFETCH(qint64, value);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, readBack);
    TriggerResource trigger(1);
    trigger.value = value;
    trigger.optionFlags = 0x1C3;
    const QByteArray image = trigger.StringValue();
    QCOMPARE(image.mid(12, 4), bytes);
    QCOMPARE(quint8(image.at(59)), quint8(0xC3));
    TriggerResource decoded(-1);
    decoded.SetStringValue(image);
    QCOMPARE(decoded.value, readBack);
    QCOMPARE(decoded.optionFlags, qint64(0xC3));
  }

  void versionOneClearsColours() {
    QByteArray image = RecordBytes::Header(64, "54310300");
    for (int offset = 8; offset < 48; ++offset) image[offset] = char(0x5A);
    image = Put(image, 4, "0C000000");
    image += Texts({"one", "", "", "", ""});
    TriggerResource trigger(1);
    trigger.colors[4] = {1, 2, 3, 4};
    trigger.SetStringValue(image);
    QVERIFY(trigger.valid);
    QCOMPARE(trigger.fn, quint8(3));
    QCOMPARE(trigger.param1, QStringLiteral("12"));
    QCOMPARE(trigger.name, QStringLiteral("one"));
    for (const Color& colour : trigger.colors) QCOMPARE(colour, IndicatorStates::kCleared);
  }

  void zeroColours() {
    QByteArray image = RecordBytes::Header(64, "5432FF00");
    image += Texts({"", "", "", "", ""});
    TriggerResource trigger(1);
    trigger.SetStringValue(image);
    QCOMPARE(trigger.colors[8], IndicatorStates::kCleared);
    for (int state = 0; state < 8; ++state) QCOMPARE(trigger.colors[state], (Color{0, 0, 0, 0}));
  }

  void shortLayout_data() {
    QTest::addColumn<QByteArray>("flagsAndCount");
    QTest::addColumn<QByteArray>("texts");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("keycap");
    const QStringList before{QStringLiteral("old rule")};
    QTest::newRow("rules and zone") << QByteArray::fromHex("0302") << Texts({"A", "B", "C", "D"}) << "A"
                                    << QStringList{"B", "C"} << "D"
                                    << "";
    QTest::newRow("rules without zone") << QByteArray::fromHex("0101") << Texts({"A", "B", "D"}) << "A"
                                        << QStringList{"B"} << ""
                                        << "";
    // Without the rules flag only the name is read; the rest stays as it was.
    QTest::newRow("name only") << QByteArray::fromHex("0002") << Texts({"A", "B", "C"}) << "A" << before << "old zone"
                               << "old keycap";
    QTest::newRow("rules cut short") << QByteArray::fromHex("0303") << Texts({"A", "B"}) << "A"
                                     << QStringList{"B", "", ""} << ""
                                     << "";
  }

  void shortLayout() {
    QFETCH(QByteArray, flagsAndCount);
    QFETCH(QByteArray, texts);
    QFETCH(QString, name);
    QFETCH(QStringList, rules);
    QFETCH(QString, zone);
    QFETCH(QString, keycap);
    QByteArray image = RecordBytes::Header(64, "54320000");
    image.replace(62, 2, flagsAndCount);
    TriggerResource trigger(1);
    trigger.rules = {QStringLiteral("old rule")};
    trigger.zone = QStringLiteral("old zone");
    trigger.keycapStr = QStringLiteral("old keycap");
    trigger.SetStringValue(image + texts);
    QVERIFY(trigger.valid);
    QCOMPARE(trigger.fn, quint8(255));
    QCOMPARE(trigger.name, name);
    QCOMPARE(trigger.rules, rules);
    QCOMPARE(trigger.zone, zone);
    QCOMPARE(trigger.keycapStr, keycap);
  }

  // A function code of 0 would be read back with the short text layout and lose the texts after
  // the name; it is written as "none".
  void functionZeroIsWrittenAsNone() {
    TriggerResource trigger(1);
    trigger.fn = 0;
    trigger.param1 = QStringLiteral("text");
    trigger.note = QStringLiteral("kept");
    trigger.rules = {QStringLiteral("rule")};
    const QByteArray image = trigger.StringValue();
    QCOMPARE(quint8(image.at(2)), quint8(255));
    TriggerResource decoded(-1);
    decoded.SetStringValue(image);
    QCOMPARE(decoded.param1, QStringLiteral("text"));
    QCOMPARE(decoded.note, QStringLiteral("kept"));
    QCOMPARE(decoded.rules, trigger.rules);
  }

  void wrongKindChangesNothing_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("letter only") << QByteArray("T");
    QTest::newRow("version 3") << (RecordBytes::Header(64, "5433") + Texts({"x", "", "", "", ""}));
    QTest::newRow("other letter") << (RecordBytes::Header(64, "5832") + Texts({"x", "", "", "", ""}));
    QTest::newRow("lower case") << (RecordBytes::Header(64, "7432") + Texts({"x", "", "", "", ""}));
  }

  void wrongKindChangesNothing() {
    QFETCH(QByteArray, image);
    TriggerResource trigger(4);
    trigger.valid = true;
    trigger.fn = 3;
    trigger.name = QStringLiteral("keep");
    trigger.colors[2] = {9, 9, 9, 9};
    const QByteArray before = trigger.StringValue();
    trigger.SetStringValue(image);
    QVERIFY(!trigger.valid);
    QCOMPARE(trigger.StringValue(), before);
  }

  void truncatedImages_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("ruleCount");
    const QByteArray header = Put(RecordBytes::Header(64, "54320300"), 62, "0102");
    QTest::newRow("kind only") << QByteArray("T2") << ""
                               << "" << 0;
    QTest::newRow("half header") << header.left(30) << ""
                                 << "" << 0;
    QTest::newRow("header only") << header << ""
                                 << "" << 2;
    QTest::newRow("name without zero") << header + "nam"
                                       << ""
                                       << "" << 2;
    QTest::newRow("ends in note") << header + Texts({"n", "", "", ""}) + "no"
                                  << "n"
                                  << "" << 2;
    QTest::newRow("whole") << header + Texts({"n", "", "", "", "note", "r"}) << "n"
                           << "note" << 2;
  }

  void truncatedImages() {
    QFETCH(QByteArray, image);
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(int, ruleCount);
    TriggerResource trigger(1);
    trigger.SetStringValue(image);
    QVERIFY(trigger.valid);
    QCOMPARE(trigger.name, name);
    QCOMPARE(trigger.note, note);
    QCOMPARE(trigger.rules.size(), ruleCount);
    TriggerResource again(1);
    again.SetStringValue(trigger.StringValue());
    QCOMPARE(again.StringValue(), trigger.StringValue());
  }

  void unstorableRecordsRaise() {
    TriggerResource tooManyRules(1);
    for (int i = 0; i < 256; ++i) tooManyRules.rules << QString::number(i);
    QVERIFY_THROWS_EXCEPTION(RecordLimitException, tooManyRules.StringValue());
    tooManyRules.rules.removeLast();
    QCOMPARE(quint8(tooManyRules.StringValue().at(63)), quint8(255));

    TriggerResource zeroInText(1);
    zeroInText.note = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QVERIFY_THROWS_EXCEPTION(RecordLimitException, zeroInText.StringValue());
  }

  void fileExtension_data() {
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("button") << qint64(0) << "12.button";
    QTest::newRow("contact") << qint64(1) << "12.contact";
    QTest::newRow("control") << qint64(2) << "12.control";
    QTest::newRow("unknown") << qint64(3) << "12";
    QTest::newRow("negative") << qint64(-1) << "12";
  }

  void fileExtension() {
    QFETCH(qint64, type);
    QFETCH(QString, fileName);
    TriggerResource trigger(12);
    trigger.resType = type;
    QCOMPARE(trigger.FileName(), fileName);
  }

  void kindOfExtension_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<qint64>("kind");  // -1: none
    QTest::newRow("button") << "button" << qint64(0);
    QTest::newRow("dotted contact") << ".contact" << qint64(1);
    QTest::newRow("upper-case control") << "CONTROL" << qint64(2);
    QTest::newRow("timer") << "timer" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("longer") << "buttons" << qint64(-1);
  }

  void kindOfExtension() {
    QFETCH(QString, extension);
    QFETCH(qint64, kind);
    QCOMPARE(TriggerResource::KindOfExtension(extension).value_or(-1), kind);
  }

  void targetName_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("name");
    const char* names[] = {"Channel", "Group", "Submaster", "Cue", "Preset", "Variable"};
    for (int target = 0; target < 6; ++target) QTest::newRow(names[target]) << target << names[target];
    QTest::newRow("9") << 9 << "?";
    QTest::newRow("255") << 255 << "?";
  }

  void targetName() {
    QFETCH(int, target);
    QFETCH(QString, name);
    TriggerResource trigger(1);
    trigger.target = quint8(target);
    QCOMPARE(trigger.TargetName(), name);
  }

  void predicates_data() {
    QTest::addColumn<int>("fn");
    QTest::addColumn<int>("target");
    // One letter per question that is answered yes: target, param1, playback, value, fade time,
    // press/hold record, press/hold adjust.
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 255 << 0 << "----F--";
    QTest::newRow("turn on channel") << 1 << 0 << "TPBVFRA";
    QTest::newRow("turn on cue") << 1 << 3 << "TPB-FR-";
    QTest::newRow("toggle variable") << 3 << 5 << "TP-V-R-";
    QTest::newRow("turn off submaster") << 2 << 2 << "TP--F--";
    QTest::newRow("momentary group") << 7 << 1 << "TPBVF--";
    QTest::newRow("mimic channel") << 11 << 0 << "TPB----";
    QTest::newRow("adjust preset") << 10 << 4 << "TP--F--";
    QTest::newRow("Talvic") << 51 << 0 << "-P--F--";
    QTest::newRow("macro") << 52 << 5 << "-P-----";
    QTest::newRow("page") << 53 << 0 << "-P--F--";
    QTest::newRow("point to contact") << 93 << 0 << "-P--F--";
    QTest::newRow("code 12") << 12 << 0 << "----F--";
  }

  void predicates() {
    QFETCH(int, fn);
    QFETCH(int, target);
    QFETCH(QString, expected);
    TriggerResource trigger(1);
    trigger.fn = quint8(fn);
    trigger.target = quint8(target);
    const bool answers[] = {trigger.UsesTarget(),        trigger.UsesParam1(),   trigger.UsesPlaybackIndex(),
                            trigger.UsesValue(),         trigger.UsesFadeTime(), trigger.UsesPushHoldRecord(),
                            trigger.UsesPushHoldAdjust()};
    QString actual;
    for (int i = 0; i < 7; ++i) actual += answers[i] ? QLatin1Char("TPBVFRA"[i]) : QLatin1Char('-');
    QCOMPARE(actual, expected);
  }

  void isEmpty_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("empty");
    const char* names[] = {"zone",   "playback", "hold time",      "fade up", "fade down", "name",
                           "rule",   "fn",       "target",         "param",   "value",     "options",
                           "keycap", "note",     "indicator mode", "colour"};
    const bool stillEmpty[] = {true,  true,  true,  true,  true,  false, false, false,
                               false, false, false, false, false, false, false, false};
    for (int i = 0; i < 16; ++i) QTest::newRow(names[i]) << i << stillEmpty[i];
  }

  void isEmpty() {
    QFETCH(int, change);
    QFETCH(bool, empty);
    TriggerResource trigger(1);
    switch (change) {
      case 0:
        trigger.zone = QStringLiteral("z");
        break;
      case 1:
        trigger.playbackIndex = 2;
        break;
      case 2:
        trigger.recordHoldTime = 2;
        break;
      case 3:
        trigger.fadeUpTime = 1;
        break;
      case 4:
        trigger.fadeDownTime = 1;
        break;
      case 5:
        trigger.name = QStringLiteral("n");
        break;
      case 6:
        trigger.rules << QString();
        break;
      case 7:
        trigger.fn = 1;
        break;
      case 8:
        trigger.target = 1;
        break;
      case 9:
        trigger.param1 = QStringLiteral("1");
        break;
      case 10:
        trigger.value = 1;
        break;
      case 11:
        trigger.optionFlags = 1;
        break;
      case 12:
        trigger.keycapStr = QStringLiteral("k");
        break;
      case 13:
        trigger.note = QStringLiteral("n");
        break;
      case 14:
        trigger.indicatorMode = 1;
        break;
      case 15:
        trigger.colors[8] = {0, 0, 0, 0};
        break;
    }
    QCOMPARE(trigger.IsEmpty(), empty);
  }

  void newInstance() {
    TriggerResource trigger(3);
    trigger.resType = TriggerResource::kContact;
    const std::shared_ptr<Resource> made = trigger.NewInstance();
    QVERIFY(dynamic_cast<TriggerResource*>(made.get()));
    QCOMPARE(made->resID, -1);
    QVERIFY(made->IsEmpty());
    const std::shared_ptr<Resource> clone = trigger.Clone();
    QCOMPARE(clone->FileName(), QStringLiteral("3.contact"));
  }
};

VS_TEST(TriggerResourceTest)
#include "TriggerResource_test.moc"
