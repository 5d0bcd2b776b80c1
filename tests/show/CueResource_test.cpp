#include <QLocale>
#include <QTest>

#include "CueResource.h"
#include "DebugExtensions.h"
#include "RecordBytes.h"
#include "ScopedLocale.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "ZoneResource.h"

using RecordBytes::Texts;

namespace {
QByteArray Zeros(qsizetype count) { return QByteArray(count, '\0'); }

// A cue header: "C" "1", type, then the given bytes from offset 4 up to 63 (hex, spaces ignored).
QByteArray CueHeader(quint8 type, const char* from4Hex) {
  QByteArray header = QByteArray("C1") + char(type) + '\0' + QByteArray::fromHex(QByteArray(from4Hex).replace(' ', ""));
  Q_ASSERT(header.size() == 64);
  return header;
}

// The header of a cue with no times, no link and 2048 channels.
QByteArray PlainHeader(quint8 type, quint8 ruleCount = 0) {
  QByteArray header = Zeros(64);
  header[0] = 'C';
  header[1] = '1';
  header[2] = char(type);
  header.replace(24, 4, QByteArray::fromHex("ffffffff"));
  header[61] = char(ruleCount);
  header[63] = 0x08;  // 2048 little-endian
  return header;
}

// A stream cue file of `size` bytes whose stream bytes count up from offset 4096.
QByteArray StreamCueFile(qsizetype size) {
  QByteArray file = PlainHeader(CueResource::kStreamCue) + Zeros(256) + Texts({"Take", "", ""});
  file.append(4096 - file.size(), '\0');
  for (qsizetype i = 4096; i < size; ++i) file += char(i * 7);
  return file;
}
}  // namespace

class CueResourceTest : public QObject {
  Q_OBJECT
 private slots:
  void newCue() {
    CueResource cue(150);
    QCOMPARE(cue.channels, 2048);
    QCOMPARE(cue.mask, Zeros(256));
    QCOMPARE(cue.levels, Zeros(2048));
    QCOMPARE(cue.linkCue, -1);
    QVERIFY(!cue.streamData);
    cue.name = QStringLiteral("Intro");
    const QByteArray expected = PlainHeader(0) + Zeros(256) + Zeros(2048) + Texts({"Intro", "", ""});
    QCOMPARE(expected.size(), 2376);
    QCOMPARE(cue.StringValue(), expected);
    QCOMPARE(cue.FileName(), QStringLiteral("1.50.cue"));
    QCOMPARE(cue.IDString(), QStringLiteral("1.5"));
  }

  void goldenImages_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("effects");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("note");

    QTest::newRow("cue with every header field")
        << CueHeader(0,
                     "0000c03f 0000003f 00000040 0000803e 00002041 fa000000 00000000"
                     "90010000 04000000 8c010000 03 00000000000000000000000000000000 02 1000") +
               QByteArray::fromHex("8001") + QByteArray::fromHex("ff00000000000000000000000000007f") +
               Texts({"Warm", "{\"fx\":1}", "rule one", "rule two", "a note"})
        << qint64(0) << "Warm"
        << "{\"fx\":1}" << QStringList{"rule one", "rule two"} << "a note";
    QTest::newRow("preset") << PlainHeader(2) + Zeros(256) + Zeros(2048) + Texts({"Blue", "", ""}) << qint64(2)
                            << "Blue"
                            << "" << QStringList() << "";
    QTest::newRow("preset with an empty rule")
        << PlainHeader(2, 1) + Zeros(256) + Zeros(2048) + Texts({"", "", "", "n"}) << qint64(2) << ""
        << "" << QStringList{""} << "n";
    QTest::newRow("stream cue") << StreamCueFile(4196) << qint64(1) << "Take"
                                << "" << QStringList() << "";
    QTest::newRow("utf-8 texts") << PlainHeader(0, 1) + Zeros(256) + Zeros(2048) +
                                        Texts({"Caf\xC3\xA9", "", "\xE2\x86\x92 go", "\xF0\x9F\x8E\xAD"})
                                 << qint64(0) << QStringLiteral("Caf\u00e9") << "" << QStringList{u"\u2192 go"_qs}
                                 << QStringLiteral("\U0001F3AD");
  }

  void goldenImages() {
    QFETCH(QByteArray, image);
    CueResource cue(-1);
    cue.SetStringValue(image);
    QVERIFY(cue.valid);
    QTEST(cue.type, "type");
    QTEST(cue.name, "name");
    QTEST(cue.effectStr, "effects");
    QTEST(cue.rules, "rules");
    QTEST(cue.note, "note");
    // Encoding the decoded record gives back the very bytes, and so does a clone.
    QCOMPARE(cue.StringValue(), image);
    QCOMPARE(cue.Clone()->StringValue(), image);
  }

  void headerFieldsDecode() {
    CueResource cue(-1);
    cue.SetStringValue(CueHeader(0,
                                 "0000c03f 0000003f 00000040 0000803e 00002041 feffffff 00000000"
                                 "90010000 04000000 8c010000 03 00000000000000000000000000000000 00 1000") +
                       QByteArray::fromHex("8001") + QByteArray::fromHex("ff00000000000000000000000000007f"));
    QVERIFY(cue.valid);
    QCOMPARE(cue.fadeUpTime, 1.5f);
    QCOMPARE(cue.fadeUpDelay, 0.5f);
    QCOMPARE(cue.fadeDownTime, 2.0f);
    QCOMPARE(cue.fadeDownDelay, 0.25f);
    QCOMPARE(cue.followTime, 10.0f);
    QCOMPARE(cue.linkCue, -2);  // sign-extended
    QCOMPARE(cue.streamDuration, 400);
    QCOMPARE(cue.streamTrimBegin, 4);
    QCOMPARE(cue.streamTrimEnd, 396);
    QCOMPARE(cue.streamMode, CueResource::kRelease);
    QCOMPARE(cue.channels, 16);
    QCOMPARE(cue.mask, QByteArray::fromHex("8001"));
    QCOMPARE(cue.levels.size(), 16);
    QCOMPARE(cue.ChannelValue(1), 255);
    QCOMPARE(cue.ChannelValue(16), 127);
    QCOMPARE(cue.ChannelValue(2), -1);
    const ResourceExtensions::FadeTimes times = cue.fadeTimes();
    QCOMPARE(times.upTime, 1.5f);
    QCOMPARE(times.downDelay, 0.25f);
  }

  void fadeTimesSetAllFour() {
    CueResource cue(100);
    cue.setFadeTimes({1, 2, 3, 4});
    QCOMPARE(cue.StringValue().mid(4, 16), QByteArray::fromHex("0000803f 00000040 00004040 00008040"));
  }

  void wideFieldsAreCutToTheirBytes() {
    CueResource cue(100);
    cue.linkCue = 0x1'0000'0005;
    cue.streamDuration = -1;
    cue.streamMode = 0x102;
    const QByteArray image = cue.StringValue();
    QCOMPARE(image.mid(24, 4), QByteArray::fromHex("05000000"));
    QCOMPARE(image.mid(32, 4), QByteArray::fromHex("ffffffff"));
    QCOMPARE(quint8(image.at(44)), quint8(2));
    CueResource decoded(-1);
    decoded.SetStringValue(image);
    QCOMPARE(decoded.linkCue, 5);
    QCOMPARE(decoded.streamDuration, 0xFFFFFFFF);
    QCOMPARE(decoded.streamMode, 2);
  }

  void fileNames_data() {
    QTest::addColumn<qint64>("type");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("idString");
    QTest::newRow("1.5") << qint64(0) << qint64(150) << "1.50.cue"
                         << "1.5";
    QTest::newRow("12") << qint64(0) << qint64(1200) << "12.00.cue"
                        << "12";
    QTest::newRow("0.05") << qint64(0) << qint64(5) << "0.05.cue"
                          << "0.05";
    QTest::newRow("1.05") << qint64(0) << qint64(105) << "1.05.cue"
                          << "1.05";
    QTest::newRow("large") << qint64(0) << qint64(99999999) << "999999.99.cue"
                           << "999999.99";
    QTest::newRow("zero") << qint64(0) << qint64(0) << "0.00.cue"
                          << "0";
    QTest::newRow("factory number") << qint64(0) << qint64(-1) << "-0.01.cue"
                                    << "-0.01";
    QTest::newRow("stream cue") << qint64(1) << qint64(310) << "3.10.cue"
                                << "3.1";
    QTest::newRow("preset") << qint64(2) << qint64(12) << "12.preset"
                            << "12";
    QTest::newRow("preset 150") << qint64(2) << qint64(150) << "150.preset"
                                << "150";
  }

  void fileNames() {
    QFETCH(qint64, type);
    QFETCH(qint64, id);
    // The decimal mark is "." whatever the user's locale.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    CueResource cue(id);
    cue.type = type;
    QTEST(cue.FileName(), "fileName");
    QTEST(cue.IDString(), "idString");
    QCOMPARE(cue.FileExtension(), type == CueResource::kPreset ? QStringLiteral(".preset") : QStringLiteral(".cue"));
  }

  void typeComesFromTheFile() {
    CueResource cue(12);
    cue.SetStringValue(PlainHeader(2) + Zeros(256) + Zeros(2048) + Texts({"", "", ""}));
    QCOMPARE(cue.type, CueResource::kPreset);
    QCOMPARE(cue.FileName(), QStringLiteral("12.preset"));
  }

  void copyConstructor() {
    CueResource source(250);
    source.name = QStringLiteral("Copy me");
    source.rules = QStringList{QStringLiteral("r")};
    source.levels[9] = char(200);
    source.mask[1] = char(0x40);
    source.newResource = true;
    const CueResource copy(source);
    QCOMPARE(copy.resID, 250);
    QVERIFY(copy.valid);
    QCOMPARE(copy.name, source.name);
    QCOMPARE(copy.rules, source.rules);
    QCOMPARE(copy.ChannelValue(10), 200);
    QVERIFY(!copy.newResource);
    QCOMPARE(copy.StringValue(), source.StringValue());
  }

  void cloneIsACueAndEqual() {
    CueResource source(150);
    source.directory = QStringLiteral("cuestacks/Main/cues/");
    source.name = QStringLiteral("Intro");
    source.newResource = true;
    const std::shared_ptr<CueResource> copy = std::dynamic_pointer_cast<CueResource>(source.Clone());
    QVERIFY(copy);
    QCOMPARE(copy->Path(), QStringLiteral("cuestacks/Main/cues/1.50.cue"));
    QVERIFY(copy->IsEqualTo(&source));
    QVERIFY(!copy->newResource);
    copy->levels[0] = 1;
    QVERIFY(!copy->IsEqualTo(&source));
  }

  void streamCueSizes() {
    CueResource cue(100);
    cue.type = CueResource::kStreamCue;
    cue.streamData = QByteArray(100, 'x');
    const QByteArray image = cue.StringValue();
    QCOMPARE(image.size(), 4196);
    QCOMPARE(image.mid(4096), QByteArray(100, 'x'));
    // No level block for a stream cue: the texts follow the mask.
    QCOMPARE(image.mid(64 + 256, 3), QByteArray(3, '\0'));
    QCOMPARE(image.mid(64 + 256 + 3, 4096 - 64 - 256 - 3), Zeros(4096 - 64 - 256 - 3));

    cue.streamData.reset();  // encoded as an empty stream
    QCOMPARE(cue.StringValue().size(), 4096);
  }

  void streamCueLoads_data() {
    QTest::addColumn<qsizetype>("fileSize");
    QTest::addColumn<qsizetype>("streamSize");
    QTest::addColumn<bool>("partial");
    QTest::newRow("no stream bytes") << qsizetype(4096) << qsizetype(0) << false;
    QTest::newRow("cut before the stream") << qsizetype(3000) << qsizetype(0) << false;
    QTest::newRow("short stream") << qsizetype(5000) << qsizetype(904) << false;
    QTest::newRow("fills the range") << qsizetype(24576) << qsizetype(20480) << true;
    QTest::newRow("longer than the range") << qsizetype(30000) << qsizetype(20480) << true;
  }

  void streamCueLoads() {
    QFETCH(qsizetype, fileSize);
    QFETCH(qsizetype, streamSize);
    const QByteArray file = StreamCueFile(fileSize);
    CueResource cue(-1);
    // The device client fetches only the record's range.
    QCOMPARE(cue.Range(), (ByteRange{0, 24576}));
    cue.SetStringValue(file.left(cue.Range()->length));
    QVERIFY(cue.valid);
    QCOMPARE(cue.type, CueResource::kStreamCue);
    QVERIFY(cue.streamData);
    QCOMPARE(cue.streamData->size(), streamSize);
    QCOMPARE(*cue.streamData, file.mid(4096, streamSize));
    QTEST(cue.PartiallyLoaded(), "partial");
  }

  void otherTypesHaveNoStream() {
    CueResource cue(-1);
    cue.SetStringValue(StreamCueFile(5000));
    QVERIFY(cue.streamData);
    cue.SetStringValue(PlainHeader(0) + Zeros(256) + Zeros(2048) + Texts({"", "", ""}));
    QVERIFY(!cue.streamData);
    QVERIFY(!cue.PartiallyLoaded());
  }

  void channelValues_data() {
    QTest::addColumn<qint64>("type");
    QTest::addColumn<qint64>("channel");
    QTest::addColumn<bool>("withZone");
    QTest::addColumn<qint64>("value");
    QTest::newRow("below range") << qint64(0) << qint64(0) << false << qint64(-1);
    QTest::newRow("below range, zone") << qint64(0) << qint64(0) << true << qint64(0);
    QTest::newRow("above range") << qint64(0) << qint64(2049) << false << qint64(-1);
    QTest::newRow("above range, zone") << qint64(0) << qint64(2049) << true << qint64(0);
    QTest::newRow("in cue") << qint64(0) << qint64(1) << false << qint64(77);
    QTest::newRow("not in cue") << qint64(0) << qint64(2) << false << qint64(-1);
    QTest::newRow("in zone, not in cue") << qint64(0) << qint64(2) << true << qint64(88);
    QTest::newRow("in cue, not in zone") << qint64(0) << qint64(1) << true << qint64(-1);
    QTest::newRow("last channel") << qint64(0) << qint64(2048) << false << qint64(255);
    QTest::newRow("preset") << qint64(2) << qint64(1) << false << qint64(77);
    QTest::newRow("stream cue") << qint64(1) << qint64(1) << false << qint64(-1);
    QTest::newRow("stream cue, zone") << qint64(1) << qint64(2) << true << qint64(-1);
  }

  void channelValues() {
    QFETCH(qint64, type);
    QFETCH(qint64, channel);
    QFETCH(bool, withZone);
    CueResource cue(100);
    cue.type = type;
    cue.mask[0] = char(0x80);    // channel 1
    cue.mask[255] = char(0x01);  // channel 2048
    cue.levels[0] = char(77);
    cue.levels[1] = char(88);
    cue.levels[2047] = char(255);
    ZoneResource zone(0);
    zone.mask[0] = char(0x40);  // channel 2
    QTEST(cue.ChannelValue(channel, withZone ? &zone : nullptr), "value");
  }

  void shortLevelsReadAsZero() {
    CueResource cue(-1);
    // The file ends inside the level block.
    QByteArray image = PlainHeader(0) + QByteArray::fromHex("c0") + Zeros(255) + QByteArray::fromHex("09");
    cue.SetStringValue(image);
    QVERIFY(cue.valid);
    QCOMPARE(cue.levels.size(), 1);
    QCOMPARE(cue.ChannelValue(1), 9);
    QCOMPARE(cue.ChannelValue(2), 0);
    QCOMPARE(cue.name, QString());
  }

  void blocksFollowTheChannelCount() {
    CueResource cue(100);
    cue.channels = 512;  // the blocks still hold 2048 channels
    cue.name = QStringLiteral("Small");
    cue.mask[0] = char(0x80);
    cue.mask[100] = char(0xFF);  // beyond 512 channels
    const QByteArray image = cue.StringValue();
    QCOMPARE(image.size(), 64 + 64 + 512 + 8);
    CueResource decoded(-1);
    decoded.SetStringValue(image);
    QCOMPARE(decoded.name, QStringLiteral("Small"));
    QCOMPARE(decoded.mask.size(), 64);
    QCOMPARE(decoded.levels.size(), 512);

    cue.channels = 16384;  // now the blocks are too short and are padded
    cue.type = CueResource::kPreset;
    const QByteArray wide = cue.StringValue();
    QCOMPARE(wide.size(), 64 + 2048 + 16384 + 8);
    decoded.SetStringValue(wide);
    QCOMPARE(decoded.name, QStringLiteral("Small"));
    QCOMPARE(decoded.ChannelValue(1), 0);
    QCOMPARE(decoded.ChannelValue(16384), -1);
  }

  void rulesUpToTheLimit() {
    CueResource cue(100);
    for (int i = 0; i < CueResource::kMaxRules; ++i) cue.rules << QStringLiteral("rule %1").arg(i);
    const QByteArray image = cue.StringValue();
    QCOMPARE(quint8(image.at(61)), quint8(255));
    CueResource decoded(-1);
    decoded.SetStringValue(image);
    QCOMPARE(decoded.rules, cue.rules);
  }

  void tooManyRulesAreRefused() {
    CueResource cue(100);
    for (int i = 0; i < 256; ++i) cue.rules << QStringLiteral("r");
    try {
      cue.StringValue();
      QFAIL("a cue with 256 rules was encoded");
    } catch (const RecordLimitException& error) {
      QVERIFY2(error.Message().contains(QLatin1String("255")), qPrintable(error.Message()));
      QVERIFY2(error.Message().contains(QLatin1String("256")), qPrintable(error.Message()));
    }
    // Comparing it with what was loaded says "changed" rather than raising.
    CueResource loaded(100);
    for (int i = 0; i < 255; ++i) loaded.rules << QStringLiteral("r");
    QVERIFY(!cue.IsEqualTo(&loaded));
    QVERIFY(!loaded.IsEqualTo(&cue));
  }

  void textsThatCannotBeReadBackAreRefused_data() {
    QTest::addColumn<qint64>("type");
    QTest::addColumn<int>("noteLength");
    QTest::addColumn<bool>("refused");
    QTest::newRow("stream cue, fits") << qint64(1) << (4096 - 64 - 256 - 3) << false;
    QTest::newRow("stream cue, one byte over") << qint64(1) << (4096 - 64 - 256 - 2) << true;
    QTest::newRow("cue, fits") << qint64(0) << (24576 - 2368 - 3) << false;
    QTest::newRow("cue, one byte over") << qint64(0) << (24576 - 2368 - 2) << true;
    QTest::newRow("preset, one byte over") << qint64(2) << (24576 - 2368 - 2) << true;
  }

  void textsThatCannotBeReadBackAreRefused() {
    QFETCH(qint64, type);
    QFETCH(int, noteLength);
    QFETCH(bool, refused);
    CueResource cue(100);
    cue.type = type;
    cue.note = QString(noteLength, QLatin1Char('n'));
    cue.streamData = QByteArray(10, 's');
    if (refused) {
      QVERIFY_THROWS_EXCEPTION(RecordLimitException, cue.StringValue());
    } else {
      CueResource decoded(-1);
      decoded.SetStringValue(cue.StringValue());
      QCOMPARE(decoded.note, cue.note);
    }
  }

  void zeroCharacterInATextIsRefused() {
    CueResource cue(100);
    cue.name = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QVERIFY_THROWS_EXCEPTION(RecordLimitException, cue.StringValue());
  }

  void unknownTypeEncodesToNothing() {
    ScopedLog log;
    CueResource cue(100);
    cue.type = 3;
    QCOMPARE(cue.StringValue(), QByteArray());
    QCOMPARE(log.lines, QStringList{QStringLiteral("Unknown cue type")});
  }

  void wrongKindChangesNothing_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("C");
    QTest::newRow("other version") << QByteArray("C2") + Zeros(62);
    QTest::newRow("other letter") << QByteArray("Z1") + Zeros(62);
    QTest::newRow("timer") << QByteArray("T2") + Zeros(110);
  }

  void wrongKindChangesNothing() {
    QFETCH(QByteArray, image);
    CueResource cue(150);
    cue.name = QStringLiteral("Keep");
    cue.rules = QStringList{QStringLiteral("keep")};
    cue.type = CueResource::kPreset;
    const QByteArray before = cue.StringValue();
    cue.valid = true;
    cue.SetStringValue(image);
    QVERIFY(!cue.valid);
    QCOMPARE(cue.StringValue(), before);
    QCOMPARE(cue.resID, 150);
  }

  void truncatedFiles_data() {
    QTest::addColumn<int>("length");
    const QByteArray full = PlainHeader(0, 2) + Zeros(256) + Zeros(2048) + Texts({"Name", "fx", "r1", "r2", "note"});
    for (int length :
         {2, 40, 63, 64, 65, 320, 2000, 2368, 2370, 2372, 2373, 2376, 2380, 2383, 2384, int(full.size())}) {
      QTest::newRow(qPrintable(QString::number(length))) << length;
    }
  }

  void truncatedFiles() {
    QFETCH(int, length);
    const QByteArray full = PlainHeader(0, 2) + Zeros(256) + Zeros(2048) + Texts({"Name", "fx", "r1", "r2", "note"});
    CueResource cue(-1);
    cue.SetStringValue(full.left(length));
    QVERIFY(cue.valid);
    // Whatever was cut off reads as empty; what is complete reads back.
    const QStringList texts{cue.name, cue.effectStr, cue.rules.value(0), cue.rules.value(1), cue.note};
    const QStringList whole{"Name", "fx", "r1", "r2", "note"};
    qsizetype end = 2368;
    for (int i = 0; i < whole.size(); ++i) {
      end += whole[i].size() + 1;
      QCOMPARE(texts[i], length >= end ? whole[i] : QString());
    }
    QCOMPARE(cue.rules.size(), length >= 62 ? 2 : 0);
  }

  void partialStore_data() {
    QTest::addColumn<int>("scenario");
    QTest::addColumn<bool>("ranged");
    QTest::newRow("new record") << 0 << false;
    QTest::newRow("stream cue loaded in part, unchanged") << 1 << true;
    QTest::newRow("stream cue loaded in part, renamed") << 2 << true;
    QTest::newRow("stream re-recorded shorter") << 3 << false;
    QTest::newRow("stream re-recorded longer") << 4 << false;
    QTest::newRow("stream re-recorded, same length") << 5 << false;
    QTest::newRow("clone of a stream cue loaded in part") << 6 << true;
    QTest::newRow("cue loaded whole") << 7 << false;
    QTest::newRow("cue loaded whole, renamed shorter") << 8 << false;
    QTest::newRow("stream cue loaded whole") << 9 << false;
  }

  void partialStore() {
    QFETCH(int, scenario);
    std::shared_ptr<CueResource> cue = std::make_shared<CueResource>(100);
    const QByteArray longFile = StreamCueFile(30000).left(24576);
    switch (scenario) {
      case 1:
        cue->SetStringValue(longFile);
        break;
      case 2:
        cue->SetStringValue(longFile);
        cue->name = QStringLiteral("Renamed take");
        break;
      case 3:
        cue->SetStringValue(longFile);
        cue->streamData = QByteArray(1000, 'a');
        break;
      case 4:
        cue->SetStringValue(longFile);
        cue->streamData = QByteArray(50000, 'a');
        break;
      case 5:
        cue->SetStringValue(longFile);
        cue->streamData = QByteArray(20480, 'a');
        break;
      case 6:
        cue->SetStringValue(longFile);
        cue = std::dynamic_pointer_cast<CueResource>(cue->Clone());
        break;
      case 7:
        cue->SetStringValue(PlainHeader(0) + Zeros(2304) + Texts({"Long name", "", ""}));
        break;
      case 8:
        cue->SetStringValue(PlainHeader(0) + Zeros(2304) + Texts({"Long name", "", ""}));
        cue->name = QStringLiteral("L");
        break;
      case 9:
        cue->SetStringValue(StreamCueFile(6000));
        break;
    }
    QFETCH(bool, ranged);
    QCOMPARE(cue->PartialStoreAllowed(), ranged);
    QCOMPARE(cue->StoreRange(), ranged ? std::optional<ByteRange>(ByteRange{0, 24576}) : std::nullopt);
    // Loads always use the range.
    QCOMPARE(cue->Range(), std::optional<ByteRange>(ByteRange{0, 24576}));
  }
};
VS_TEST(CueResourceTest)

#include "CueResource_test.moc"
