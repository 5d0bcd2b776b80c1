#include <QTest>

#include "RecordBytes.h"
#include "TestRegistry.h"
#include "TextResources.h"


using RecordBytes::Header;
using RecordBytes::Texts;

namespace {
// A record of each kind with every field set away from its default, by kind letter.
std::shared_ptr<Resource> FilledRecord(char kind) {
  switch (kind) {
    case 'M': {
      auto macro = std::make_shared<MacroResource>(5);
      macro->name = QStringLiteral("Go");
      macro->action = QStringLiteral("Playback 1; Go");
      macro->note = QStringLiteral("n");
      macro->enabled = true;
      macro->showInMenu = 1;
      return macro;
    }
    case 'S': {
      auto script = std::make_shared<ScriptResource>(5);
      script->name = QStringLiteral("S");
      script->action = QStringLiteral("a");
      script->showInMenu = 1;
      return script;
    }
    case 'R': {
      auto rule = std::make_shared<RuleResource>(5);
      rule->name = QStringLiteral("R");
      rule->ruleStr = QStringLiteral("W:x\x1D\x1DT:y");
      rule->note = QStringLiteral("n");
      return rule;
    }
    case 'G': {
      auto group = std::make_shared<GroupResource>(5);
      group->setMask(QByteArray::fromHex("800001"));
      group->groupType = 1;
      group->name = QStringLiteral("G");
      group->note = QStringLiteral("n");
      return group;
    }
    case 'O': {
      auto output = std::make_shared<OutputResource>(5);
      output->name = QStringLiteral("Fog");
      return output;
    }
    default: {
      auto port = std::make_shared<PortResource>(5);
      port->name = QStringLiteral("Console");
      port->baud = 250000;
      port->format = 12;
      port->rxProtocol = 3;
      port->flags = 3;
      return port;
    }
  }
}
}  // namespace

class TextResourcesTest : public QObject {
  Q_OBJECT
 private slots:
  void goldenImages_data() {
    QTest::addColumn<char>("kind");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("macro") << 'M' << Header(16, "4D310100") + Texts({"Go", "Playback 1; Go", "n"}) << "5.macro";
    QTest::newRow("script") << 'S' << Header(16, "533101") + Texts({"S", "a"}) << "5.script";
    QTest::newRow("rule") << 'R' << Header(32, "5231") + Texts({"R", "W:x\x1D\x1DT:y", "n"}) << "5.rule";
    QTest::newRow("group") << 'G' << Header(16, "4731030001") + QByteArray::fromHex("800001") + Texts({"G", "n"})
                           << "5.group";
    QTest::newRow("output") << 'O' << Header(32, "4F31") + Texts({"Fog"}) << "5.output";
    QTest::newRow("port") << 'P' << Header(32, "503190D00300 000C 0003 03") + Texts({"Console"}) << "5.port";
  }

  void goldenImages() {
    QFETCH(char, kind);
    QFETCH(QByteArray, image);
    QFETCH(QString, fileName);
    const std::shared_ptr<Resource> record = FilledRecord(kind);
    QCOMPARE(record->StringValue(), image);
    QCOMPARE(record->FileName(), fileName);

    const std::shared_ptr<Resource> decoded = record->NewInstance();
    QCOMPARE(decoded->resID, -1);
    decoded->SetStringValue(image);
    QVERIFY(decoded->valid);
    QCOMPARE(decoded->StringValue(), image);
    const std::shared_ptr<Resource> clone = record->Clone();
    QVERIFY(clone->IsEqualTo(record.get()));
  }

  // The example of the format: an enabled macro named "Go" with empty commands and note.
  void macroExample() {
    MacroResource macro(5);
    macro.enabled = true;
    macro.name = QStringLiteral("Go");
    QCOMPARE(macro.StringValue(), Header(16, "4D31") + QByteArray::fromHex("476F000000"));
    QCOMPARE(macro.Path(), QStringLiteral("5.macro"));
  }

  void newRecords_data() {
    QTest::addColumn<std::shared_ptr<Resource>>("record");
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("macro") << std::shared_ptr<Resource>(std::make_shared<MacroResource>(-1))
                           << Header(16, "4D310001") + QByteArray(3, '\0');
    QTest::newRow("script") << std::shared_ptr<Resource>(std::make_shared<ScriptResource>(-1))
                            << Header(16, "5331") + QByteArray(2, '\0');
    QTest::newRow("rule") << RuleResource().NewInstance() << Header(32, "5231") + Texts({"", "W:\x1D\x1DT:", ""});
    QTest::newRow("group") << std::shared_ptr<Resource>(std::make_shared<GroupResource>(-1))
                           << Header(16, "4731") + QByteArray(2, '\0');
    QTest::newRow("output") << std::shared_ptr<Resource>(std::make_shared<OutputResource>(-1))
                            << Header(32, "4F31") + QByteArray(1, '\0');
    QTest::newRow("port") << PortResource(2).NewInstance() << Header(32, "5031 80250000") + Texts({"COM-1"});
  }

  void newRecords() {
    QFETCH(std::shared_ptr<Resource>, record);
    QFETCH(QByteArray, image);
    QCOMPARE(record->resID, -1);
    QCOMPARE(record->StringValue(), image);
  }

  void ruleDefault() {
    const RuleResource rule;
    QCOMPARE(rule.ruleStr.toLatin1(), QByteArray::fromHex("573A1D1D543A"));
  }

  void macroDisabledByte_data() {
    QTest::addColumn<int>("byte3");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("0") << 0 << true;
    QTest::newRow("1") << 1 << false;
    QTest::newRow("2") << 2 << false;
    QTest::newRow("255") << 255 << false;
  }

  void macroDisabledByte() {
    QFETCH(int, byte3);
    QFETCH(bool, enabled);
    QByteArray image = Header(16, "4D31") + QByteArray(3, '\0');
    image[3] = char(byte3);
    MacroResource macro(1);
    macro.SetStringValue(image);
    QCOMPARE(macro.enabled, enabled);
    QCOMPARE(quint8(macro.StringValue().at(3)), quint8(enabled ? 0 : 1));
  }

  void scriptIgnoresExtraTexts() {
    ScriptResource script(1);
    script.SetStringValue(Header(16, "5331") + Texts({"name", "action", "third"}));
    QCOMPARE(script.name, QStringLiteral("name"));
    QCOMPARE(script.action, QStringLiteral("action"));
    QCOMPARE(script.StringValue(), Header(16, "5331") + Texts({"name", "action"}));
  }

  void wrongKindChangesNothing_data() {
    QTest::addColumn<char>("kind");
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("macro version 2") << 'M' << Header(16, "4D32") + Texts({"x", "y", "z"});
    QTest::newRow("macro given a script") << 'M' << Header(16, "5331") + Texts({"x", "y"});
    QTest::newRow("script empty") << 'S' << QByteArray();
    QTest::newRow("rule one byte") << 'R' << QByteArray("R");
    QTest::newRow("group given a page") << 'G' << Header(32, "4732") + Texts({"x"});
    QTest::newRow("output lower case") << 'O' << Header(32, "6F31") + Texts({"x"});
    QTest::newRow("port given an output") << 'P' << Header(32, "4F31") + Texts({"x"});
  }

  void wrongKindChangesNothing() {
    QFETCH(char, kind);
    QFETCH(QByteArray, image);
    const std::shared_ptr<Resource> record = FilledRecord(kind);
    record->valid = true;
    const QByteArray before = record->StringValue();
    record->SetStringValue(image);
    QVERIFY(!record->valid);
    QCOMPARE(record->StringValue(), before);
  }

  void shortImages_data() {
    QTest::addColumn<char>("kind");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("reencoded");
    QTest::newRow("rule header only") << 'R' << Header(32, "5231") << Header(32, "5231") + QByteArray(3, '\0');
    QTest::newRow("rule kind only") << 'R' << QByteArray("R1") << Header(32, "5231") + QByteArray(3, '\0');
    QTest::newRow("macro without zero") << 'M' << Header(16, "4D31") + "abc"
                                        << Header(16, "4D31") + QByteArray(3, '\0');
    QTest::newRow("port half header") << 'P' << QByteArray::fromHex("503190D0")
                                      << Header(32, "503190D0") + QByteArray(1, '\0');
    QTest::newRow("output name cut") << 'O' << Header(32, "4F31") + "Fo" << Header(32, "4F31") + QByteArray(1, '\0');
    QTest::newRow("group mask cut") << 'G' << Header(16, "47310A00") + QByteArray::fromHex("01020304")
                                    << Header(16, "47310400") + QByteArray::fromHex("01020304") + QByteArray(2, '\0');
    QTest::newRow("group count in half a header")
        << 'G' << QByteArray::fromHex("47310200") << Header(16, "4731") + QByteArray(2, '\0');
  }

  void shortImages() {
    QFETCH(char, kind);
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, reencoded);
    const std::shared_ptr<Resource> record = FilledRecord(kind)->NewInstance();
    record->SetStringValue(image);
    QVERIFY(record->valid);
    QCOMPARE(record->StringValue(), reencoded);
  }

  void groupMask() {
    GroupResource group(1);
    QVERIFY(group.mask().isEmpty());
    QCOMPARE(group.maskBytes(), quint16(0));
    QCOMPARE(group.StringValue(), Header(16, "4731") + QByteArray(2, '\0'));

    group.SetStringValue(Header(16, "47310A0001") + QByteArray::fromHex("01020304"));
    QCOMPARE(group.mask(), QByteArray::fromHex("01020304"));
    QCOMPARE(group.maskBytes(), quint16(4));
    QCOMPARE(group.groupType, quint8(1));
    QVERIFY(group.name.isEmpty());
    QVERIFY(group.note.isEmpty());

    const QByteArray largest(GroupResource::kMaxMaskBytes, char(0x80));
    group.setMask(largest);
    QCOMPARE(group.maskBytes(), quint16(0xFFFF));
    GroupResource decoded(1);
    decoded.SetStringValue(group.StringValue());
    QCOMPARE(decoded.mask(), largest);

    QVERIFY_THROWS_EXCEPTION(RecordLimitException, group.setMask(QByteArray(0x10000, '\0')));
    QCOMPARE(group.mask(), largest);
  }

  void ports() {
    PortResource port(2);
    QCOMPARE(port.name, QStringLiteral("COM2"));
    QCOMPARE(port.baud, qint64(9600));
    QCOMPARE(port.format, qint64(0));
    QVERIFY(!port.IsEmpty());
    port.name.clear();
    QVERIFY(!port.IsEmpty());
    port.baud = 115200;
    QVERIFY(port.IsEmpty());
    port.rxProtocol = 1;
    QVERIFY(!port.IsEmpty());

    // Bytes 6 and 8 are ignored and written as zero; every 32-bit bit rate is read.
    PortResource decoded(1);
    decoded.SetStringValue(Header(32, "5031 FFFFFFFF 77 05 77 02 01") + Texts({"x"}));
    QCOMPARE(decoded.baud, qint64(0xFFFFFFFF));
    QCOMPARE(decoded.format, qint64(5));
    QCOMPARE(decoded.rxProtocol, qint64(2));
    QCOMPARE(decoded.flags, qint64(1));
    QCOMPARE(decoded.StringValue(), Header(32, "5031 FFFFFFFF 00 05 00 02 01") + Texts({"x"}));
  }

  void outputs() {
    OutputResource output(3);
    QVERIFY(output.IsEmpty());
    QCOMPARE(output.StringValue(), Header(32, "4F31") + QByteArray(1, '\0'));
    output.name = QStringLiteral("x");
    QVERIFY(!output.IsEmpty());
  }

  void zeroCharacterRaises_data() {
    QTest::addColumn<char>("kind");
    for (char kind : {'M', 'S', 'R', 'G', 'O', 'P'}) QTest::newRow(QByteArray(1, kind)) << kind;
  }

  void zeroCharacterRaises() {
    QFETCH(char, kind);
    const std::shared_ptr<Resource> record = FilledRecord(kind);
    const QString withZero = QStringLiteral("a") + QChar(0);
    if (auto* macro = dynamic_cast<MacroResource*>(record.get())) macro->note = withZero;
    if (auto* script = dynamic_cast<ScriptResource*>(record.get())) script->action = withZero;
    if (auto* rule = dynamic_cast<RuleResource*>(record.get())) rule->ruleStr = withZero;
    if (auto* group = dynamic_cast<GroupResource*>(record.get())) group->name = withZero;
    if (auto* output = dynamic_cast<OutputResource*>(record.get())) output->name = withZero;
    if (auto* port = dynamic_cast<PortResource*>(record.get())) port->name = withZero;
    QVERIFY_THROWS_EXCEPTION(RecordLimitException, record->StringValue());
  }
};

VS_TEST(TextResourcesTest)
#include "TextResources_test.moc"
