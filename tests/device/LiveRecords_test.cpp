#include <QTest>

#include "DebugExtensions.h"
#include "HexBytes.h"
#include "live/LiveRecords.h"
#include "live/PortStatusRecords.h"
#include "ScopedLog.h"
#include "TestRegistry.h"

using namespace LiveRecords;

namespace {
// A record: the code's four letters, the given length field, then payload (padded with zeros
// or cut to the length when fill is true).
QByteArray MakeRecord(const char* code, quint32 length, const QByteArray& payload = {}, bool fill = true) {
  QByteArray bytes(code, 4);
  bytes.resize(8);
  qToBigEndian<quint32>(length, bytes.data() + 4);
  bytes += payload;
  if (fill) bytes.resize(length, '\0');
  return bytes;
}

// "CODE:size" for every record.
QStringList Describe(const QList<Record>& records) {
  QStringList out;
  for (const Record& r : records) out << QStringLiteral("%1:%2").arg(CodeText(r.code)).arg(r.bytes.size());
  return out;
}

void PutBE16(QByteArray& bytes, qsizetype offset, quint16 value) {
  qToBigEndian<quint16>(value, bytes.data() + offset);
}
void PutLE16(QByteArray& bytes, qsizetype offset, quint16 value) {
  qToLittleEndian<quint16>(value, bytes.data() + offset);
}
void PutLE32(QByteArray& bytes, qsizetype offset, quint32 value) {
  qToLittleEndian<quint32>(value, bytes.data() + offset);
}
}  // namespace

class LiveRecordsTest : public QObject {
  Q_OBJECT
 private slots:
  void statusRecordReadsAndWritesBack() {
    QByteArray bytes = Hex("5354415400000034");
    for (int i = 8; i < 52; ++i) bytes.append(char(i));
    const SystemStatus status(bytes);
    QCOMPARE(status.code(), 0x53544154u);
    QCOMPARE(status.length(), 52u);
    QCOMPARE(status.statusWord(), quint16(0x0C0D));
    QCOMPARE(status.debugFlags(), quint16(0x0E0F));
    QCOMPARE(status.logRevision(), quint16(0x1011));
    QCOMPARE(status.logCount(), quint16(0x1213));
    QCOMPARE(status.processesRunning(), 0x14151617u);
    QCOMPARE(status.processesExpected(), 0x18191A1Bu);
    QCOMPARE(status.sdCardStatus(), quint8(28));
    QCOMPARE(status.moduleMap(0), quint8(32));
    QCOMPARE(status.moduleMap(7), quint8(39));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, status.moduleMap(8));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, status.moduleMap(-1));
    QCOMPARE(status.StringValue(), bytes);
  }

  void shortRecordReadsZerosPastItsEnd() {
    const SystemStatus status(MakeRecord("STAT", 14, Hex("00000000ABCD")));
    QCOMPARE(status.statusWord(), quint16(0xABCD));
    QCOMPARE(status.sdCardStatus(), quint8(0));
    QCOMPARE(status.StringValue().size(), qsizetype(52));
  }

  void frontPanelFields() {
    QByteArray bytes = MakeRecord("FPIN", 140);
    for (int i = 0; i < 12; ++i) bytes[8 + i] = char(i + 1);
    bytes.replace(48, 5, "HELLO");
    bytes[128] = char(200);
    bytes[129] = 9;
    const FrontPanelInfo info(bytes);
    QCOMPARE(info.pcbIndicators(0), quint8(1));
    QCOMPARE(info.pcbIndicators(11), quint8(12));
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, info.pcbIndicators(12));
    QCOMPARE(info.lcdData().left(6), QByteArray("HELLO\0", 6));
    QCOMPARE(info.lcdData().size(), qsizetype(80));
    QCOMPARE(info.backlight(), quint8(200));
    QCOMPARE(info.indicatorCount(), quint8(9));
  }

  void outgoingRecords_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty SUBL") << SubscriptionList({}) << Hex("5355424C0000000C00000000");
    QTest::newRow("SUBL playback and module") << SubscriptionList({PlaybackSubscription(5), ModuleSubscription(2)})
                                              << Hex("5355424C0000001C00000002"
                                                     "0300000005000000"
                                                     "0D00000002000000");
    QTest::newRow("GSUB none") << GeneralSubscriptionRequest().StringValue()
                               << Hex("475355420000001800400040000000000001000000000000");
    QTest::newRow("GSUB CULC PREC") << GeneralSubscriptionRequest(0x1100).StringValue()
                                    << Hex("475355420000001800401140000000000001000000000000");
    QTest::newRow("EXCS four bytes flag") << ExecuteTalvicMessage("GO 1", 0x12345, true)
                                          << Hex("4558435300000018"
                                                 "2345"
                                                 "0000"
                                                 "00"
                                                 "01"
                                                 "000000000000"
                                                 "474F2031");
    QTest::newRow("EXCS empty") << ExecuteTalvicMessage("", -1, false)
                                << Hex("4558435300000014FFFF000000000000"
                                       "00000000");
    QTest::newRow("FPEV") << FrontPanelEventMessage(1, 120, 45).StringValue()
                          << Hex("46504556000000100001007800"
                                 "2D0000");
    QTest::newRow("FPEV negative") << FrontPanelEventMessage(0, -1, -2).StringValue()
                                   << Hex("465045560000001000"
                                          "00FFFFFFFE0000");
    QTest::newRow("PRSM") << UnaryMessage(kPRSM) << Hex("5052534D00000008");
    QTest::newRow("RLOG") << LogRequest("abc") << Hex("524C4F470000000B616263");
  }

  void outgoingRecords() {
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, expected);
    QCOMPARE(record.toHex(' '), expected.toHex(' '));
  }

  void subscriptionFlags_data() {
    QTest::addColumn<quint32>("id");
    QTest::addColumn<quint32>("flag");
    const struct {
      quint32 id;
      quint32 flag;
    } rows[] = {{kCTXD, 0x10},   {kFPIN, 0x80},     {kCULC, 0x100},    {kMALC, 0x200},
                {kGRLC, 0x400},  {kVARC, 0x800},    {kPREC, 0x1000},   {kTRGC, 0x2000},
                {kTMLC, 0x4000}, {kSRDA, 0x100000}, {kFBUF, 0x800000}, {kVARL, 0x8000000},
                {kSTAT, 0},      {kLOGR, 0},        {0x03000005, 0},   {0x04000002, 0}};
    for (const auto& row : rows) QTest::newRow(qPrintable(CodeText(row.id))) << row.id << row.flag;
  }

  void subscriptionFlags() {
    QFETCH(quint32, id);
    QFETCH(quint32, flag);
    QCOMPARE(SubscriptionFlag(id), flag);
  }

  void splitMessage_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("logLines");
    QTest::newRow("STAT then FPIN") << MakeRecord("STAT", 52) + MakeRecord("FPIN", 140)
                                    << QStringList{"STAT:52", "FPIN:140"} << 0;
    QTest::newRow("seven bytes") << Hex("53544154000000") << QStringList{} << 0;
    QTest::newRow("header only") << MakeRecord("CULC", 8) << QStringList{"CULC:8"} << 0;
    QTest::newRow("notice with payload") << MakeRecord("VARC", 12) << QStringList{"VARC:12"} << 0;
    QTest::newRow("length below header ends message")
        << MakeRecord("CULC", 8) + MakeRecord("GRLC", 4, Hex("0000000000000000"), false) + MakeRecord("TMLC", 8)
        << QStringList{"CULC:8"} << 1;
    QTest::newRow("zero length") << MakeRecord("STAT", 0, QByteArray(52, '\0'), false) << QStringList{} << 1;
    QTest::newRow("cut short is dropped")
        << MakeRecord("CULC", 8) + MakeRecord("FPIN", 140).left(100) << QStringList{"CULC:8"} << 1;
    QTest::newRow("over its bound is skipped")
        << MakeRecord("STAT", 60) + MakeRecord("FPIN", 140) << QStringList{"FPIN:140"} << 1;
    QTest::newRow("VARL at its bound") << MakeRecord("VARL", 8208) << QStringList{"VARL:8208"} << 0;
    QTest::newRow("VARL over its bound") << MakeRecord("VARL", 8209) << QStringList{} << 1;
    QTest::newRow("short STAT kept") << MakeRecord("STAT", 20) << QStringList{"STAT:20"} << 0;
    QTest::newRow("unknown code") << MakeRecord("ZZZZ", 10) << QStringList{"ZZZZ:10"} << 0;
    QTest::newRow("trailing bytes ignored") << MakeRecord("PSUS", 8) + Hex("0102") << QStringList{"PSUS:8"} << 0;
    QTest::newRow("huge length") << Hex("4D4F4444FFFFFFFF00000000") << QStringList{} << 1;
  }

  void splitMessage() {
    QFETCH(QByteArray, message);
    QFETCH(QStringList, records);
    QFETCH(int, logLines);
    ScopedLog log;
    const QList<Record> split = SplitMessage(message);
    QCOMPARE(Describe(split), records);
    QCOMPARE(log.lines.size(), logLines);
    // Each record is its own bytes of the message, header included.
    qsizetype position = 0;
    for (const Record& record : split) {
      position = message.indexOf(record.bytes, position);
      QVERIFY(position >= 0);
      QCOMPARE(qFromBigEndian<quint32>(record.bytes.constData()), record.code);
    }
  }

  void variables_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QStringList>("pairs");
    QTest::newRow("length 12") << MakeRecord("VARL", 12) << QStringList{};
    QTest::newRow("two pairs") << MakeRecord("VARL", 23,
                                             QByteArray("\0\0\0\0a\0"
                                                        "1\0bb\0two\0",
                                                        15))
                               << QStringList{"a=1", "bb=two"};
    QTest::newRow("value without terminator at end")
        << MakeRecord("VARL", 16, QByteArray("\0\0\0\0x\0yz", 8)) << QStringList{"x=yz"};
    QTest::newRow("unpaired name") << MakeRecord("VARL", 12 + 7, QByteArray("\0\0\0\0k\0v\0odd", 11))
                                   << QStringList{"k=v"};
    QTest::newRow("utf8") << MakeRecord("VARL", 12 + 7, QByteArray("\0\0\0\0\xC3\xA9\0\xE2\x82\xAC", 10))
                          << QStringList{QString::fromUtf8("\xC3\xA9=\xE2\x82\xAC")};
  }

  void variables() {
    QFETCH(QByteArray, record);
    QFETCH(QStringList, pairs);
    QStringList got;
    for (const auto& [name, value] : VariablesListMesage(record).Variables()) got << name + "=" + value;
    QCOMPARE(got, pairs);
  }

  void showPath_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("card prefix in capitals") << QByteArray("/MNT/CARD/shows/a.show") << "shows/a.show";
    QTest::newRow("card prefix") << QByteArray("/mnt/card/x.show") << "x.show";
    QTest::newRow("other path") << QByteArray("/usr/show/b.show") << "/usr/show/b.show";
    QTest::newRow("field filled, no terminator") << QByteArray(256, 'q') << QString(256, u'q');
    QTest::newRow("utf8") << QByteArray("/mnt/card/\xC3\xBC.show") << QString::fromUtf8("\xC3\xBC.show");
  }

  void showPath() {
    QFETCH(QByteArray, path);
    QFETCH(QString, expected);
    QByteArray record = MakeRecord("SHOW", 332);
    record.replace(76, path.size(), path);
    QCOMPARE(record.size(), qsizetype(332));
    QCOMPARE(ActiveShowPath(record), expected);
  }

  void playbackAndLogRecords() {
    QByteArray plad = MakeRecord("PLAD", 192);
    plad[8] = 4;
    plad[9] = char(0xA1);
    plad[10] = 7;
    plad.replace(80, 5, "STACK");
    plad.replace(160, 6, "Main \xE2");
    const PlaybackDataMessage playback(plad);
    QCOMPARE(playback.playbackNumber(), quint8(4));
    QCOMPARE(playback.playbackFlags(), quint8(0xA1));
    QCOMPARE(playback.mode(), quint8(7));
    QCOMPARE(playback.stackName(), QByteArray("STACK").leftJustified(16, '\0'));
    QCOMPARE(playback.playbackName().left(5), QStringLiteral("Main "));

    QByteArray logr = MakeRecord("LOGR", 272);
    logr.replace(16, 11, "boot done\0x", 11);
    QCOMPARE(LogRecord(logr).line(), QStringLiteral("boot done"));
  }

  void cpuInfoIsLittleEndian() {
    QByteArray body(144, '\0');
    PutLE32(body, 0, 3600);
    PutLE32(body, 4, 65536);
    PutLE32(body, 12, 3 * 65536);
    PutLE32(body, 16, 1000);
    PutLE32(body, 36, 7);
    PutLE16(body, 40, 42);
    PutLE32(body, 52, 4096);
    PutLE32(body, 64, 55);
    PutLE16(body, 68, 4);
    PutLE16(body, 70, 1200);
    PutLE16(body, 72, 800);
    body.replace(76, 5, "1.2.3");
    body[94] = 9;
    body.replace(96, 4, "5.61");
    body.replace(112, 32, QByteArray(32, 'c'));
    const CPUInfo info(body);
    QCOMPARE(info.uptime(), 3600u);
    QCOMPARE(info.loads(0), 65536u);
    QCOMPARE(info.loads(2), 3u * 65536);
    QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, info.loads(3));
    QCOMPARE(info.totalRam(), 1000u);
    QCOMPARE(info.freeSwap(), 7u);
    QCOMPARE(info.processCount(), quint16(42));
    QCOMPARE(info.memoryUnit(), 4096u);
    QCOMPARE(info.cpuTemperature(), 55u);
    QCOMPARE(info.coreCount(), quint16(4));
    QCOMPARE(info.cpuClock(), quint16(1200));
    QCOMPARE(info.secondClock(), quint16(800));
    QCOMPARE(info.iopFirmware(), QByteArray("1.2.3"));
    QCOMPARE(info.cpuType(), quint8(9));
    QCOMPARE(info.webLibVersion(), QByteArray("5.61"));
    QCOMPARE(info.coreVersion(), QByteArray(32, 'c'));
  }
};
VS_TEST(LiveRecordsTest)

namespace {
// The fixed part of a CTXD record with recognisable fields; buffers are appended by the caller.
QByteArray ContextHead(quint32 length) {
  QByteArray bytes = MakeRecord("CTXD", 68);
  qToBigEndian<quint32>(length, bytes.data() + 4);
  bytes[10] = 3;
  bytes[11] = 5;
  bytes[12] = 9;
  bytes[13] = char(0xFF);
  PutBE16(bytes, 14, quint16(-1));
  PutBE16(bytes, 16, 12);
  const float fades[4] = {1.5f, 0.25f, 3.0f, -2.0f};
  for (int i = 0; i < 4; ++i) {
    quint32 bits;
    std::memcpy(&bits, &fades[i], 4);
    qToBigEndian<quint32>(bits, bytes.data() + 20 + 4 * i);
  }
  bytes.replace(36, 5, "Stack");
  bytes.replace(52, 4, "Zone");
  return bytes;
}

QByteArray Packed(const QByteArray& data) {
  QByteArray bytes(2, '\0');
  PutBE16(bytes, 0, quint16(data.size()));
  return bytes + data;
}

QByteArray WithLength(QByteArray record) {
  qToBigEndian<quint32>(quint32(record.size()), record.data() + 4);
  return record;
}

// A context whose buffers all hold a marker byte, to show which ones a record replaced.
CmdContext MarkedContext() {
  CmdContext context;
  context.selectBuf.fill('s');
  context.fixtureBuf.fill('f');
  context.maskBuf.fill('m');
  context.stationBuf.fill('t');
  context.filterBuf.fill('x');
  context.filterStr = "old";
  return context;
}
}  // namespace

class ContextRecordTest : public QObject {
  Q_OBJECT
 private slots:
  void wholeRecord() {
    const QByteArray record = WithLength(ContextHead(0) + Packed(Hex("81F00F")) + Packed(Hex("0280")) + Packed({}) +
                                         Packed(Hex("8001")) + Packed(Hex("00AA")) + "GroupFilter\0zz");
    CmdContext context = MarkedContext();
    QVERIFY(DecodeContext(record, context));
    QCOMPARE(context.playback, quint8(2));
    QCOMPARE(context.targetType, quint8(5));
    QCOMPARE(context.liveIndex, quint8(9));
    QCOMPARE(context.contextFlag, quint8(1));
    QCOMPARE(context.page, qint16(-1));
    QCOMPARE(context.stationAt, qint16(12));
    QCOMPARE(context.fadeTimes, (std::array<float, 4>{1.5f, 0.25f, 3.0f, -2.0f}));
    QCOMPARE(context.stackName, QByteArray("Stack").leftJustified(16, '\0'));
    QCOMPARE(context.zoneName, QByteArray("Zone").leftJustified(16, '\0'));
    QCOMPARE(context.selectBuf, Hex("F00F").leftJustified(2048, '\0'));
    QCOMPARE(context.fixtureBuf, Hex("80808080").leftJustified(2048, '\0'));
    QCOMPARE(context.maskBuf, QByteArray(2048, '\0'));
    QCOMPARE(context.stationBuf, Hex("01").leftJustified(128, '\0'));
    QCOMPARE(context.filterBuf, Hex("AAAA").leftJustified(2048, '\0'));
    QCOMPARE(context.filterStr, QByteArray("GroupFilter"));
  }

  void playbackZeroWraps() {
    QByteArray record = ContextHead(68);
    record[10] = 0;
    CmdContext context;
    QVERIFY(DecodeContext(record, context));
    QCOMPARE(context.playback, quint8(255));
  }

  void damagedBuffers_data() {
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QByteArray>("kept");  // letters of the buffers that keep their former content
    QTest::addColumn<QByteArray>("filterStr");
    const QByteArray four = Packed(Hex("8001")) + Packed(Hex("8002")) + Packed(Hex("8003")) + Packed(Hex("8004"));
    QTest::newRow("ends after station buffer") << four << QByteArray("x") << QByteArray();
    QTest::newRow("fifth count cut") << four + Hex("00") << QByteArray("x") << QByteArray();
    QTest::newRow("fifth bytes cut") << four + Hex("0005AA") << QByteArray("x") << QByteArray();
    QTest::newRow("first reaches beyond") << Hex("FFFF0102") << QByteArray("sfmtx") << QByteArray();
    QTest::newRow("no buffers at all") << QByteArray() << QByteArray("sfmtx") << QByteArray();
    QTest::newRow("station unpacks too long") << Packed(Hex("8001")) + Packed(Hex("8002")) + Packed(Hex("8003")) +
                                                     Packed(Hex("7F00")) + Packed(Hex("8005")) + "F"
                                              << QByteArray("t") << QByteArray("F");
    QTest::newRow("literal run cut inside buffer")
        << Packed(Hex("8501")) + Packed(Hex("8002")) + Packed(Hex("8003")) + Packed(Hex("8004")) + Packed(Hex("8005"))
        << QByteArray("s") << QByteArray();
    QTest::newRow("filter text longer than kept")
        << four + Packed(Hex("8005")) + QByteArray(40, 'L') << QByteArray() << QByteArray(16, 'L');
  }

  void damagedBuffers() {
    QFETCH(QByteArray, tail);
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, filterStr);
    ScopedLog log;
    CmdContext context = MarkedContext();
    QVERIFY(DecodeContext(WithLength(ContextHead(0) + tail), context));
    QCOMPARE(context.stackName, QByteArray("Stack").leftJustified(16, '\0'));
    const struct {
      char letter;
      const QByteArray& buffer;
    } buffers[] = {{'s', context.selectBuf},
                   {'f', context.fixtureBuf},
                   {'m', context.maskBuf},
                   {'t', context.stationBuf},
                   {'x', context.filterBuf}};
    for (const auto& b : buffers) {
      const bool keptOld = b.buffer == QByteArray(b.buffer.size(), b.letter);
      QVERIFY2(keptOld == kept.contains(b.letter), QByteArray(1, b.letter).constData());
    }
    QCOMPARE(context.filterStr, filterStr);
  }

  void tooShortIsRefused() {
    ScopedLog log;
    CmdContext context = MarkedContext();
    QVERIFY(!DecodeContext(ContextHead(67).left(67), context));
    QCOMPARE(context.filterStr, QByteArray("old"));
    QCOMPARE(context.playback, quint8(0));
    QCOMPARE(log.lines.size(), 1);
  }
};
VS_TEST(ContextRecordTest)

namespace {
QByteArray ModuleRecord(quint8 function, const QByteArray& body) {
  QByteArray bytes = MakeRecord("MODD", 16);
  bytes[12] = char(function);
  bytes += body;
  qToBigEndian<quint32>(quint32(bytes.size()), bytes.data() + 4);
  return bytes;
}

QByteArray SerialBlock(quint16 count) {
  QByteArray block(16, '\0');
  PutLE32(block, 0, 1);
  PutLE32(block, 4, 0x01020304);
  PutLE32(block, 8, 3);
  PutLE16(block, 12, 0xBEEF);
  PutLE16(block, 14, count);
  return block;
}

QByteArray LogEntry(quint32 stamp, const QByteArray& message) {
  QByteArray entry(72, '\0');
  PutLE32(entry, 0, stamp);
  entry[4] = 1;
  entry[5] = 2;
  PutLE16(entry, 6, 0x0300);
  entry.replace(8, message.size(), message);
  return entry;
}
}  // namespace

class PortStatusRecordsTest : public QObject {
  Q_OBJECT
 private slots:
  void moduleOffReadsNothingAfterHeader() {
    const auto report = ReadPortStatus(ModuleRecord(kPortOff, QByteArray(500, char(0xEE))));
    QVERIFY(report);
    QCOMPARE(report->header.portFunction(), quint8(0));
    QVERIFY(std::holds_alternative<std::monostate>(report->port));
    QVERIFY(std::holds_alternative<std::monostate>(report->items));
  }

  void dmxPacketCountIsLittleEndian() {
    QByteArray block = Hex("0100050001000000");
    QByteArray packet(520, '\0');
    PutLE16(packet, 0, 512);
    packet[4] = char(0xFF);
    packet[519] = 7;
    const auto report = ReadPortStatus(ModuleRecord(kPortDMXIn, block + packet));
    QVERIFY(report);
    const auto& dmx = std::get<PortDMXStatus>(report->port);
    QCOMPARE(dmx.packetCount(), 1u);
    QCOMPARE(dmx.direction(), quint8(1));
    QCOMPARE(dmx.rateCode(), quint8(5));
    const auto& packets = std::get<QList<DMXPacket>>(report->items);
    QCOMPARE(packets.size(), qsizetype(1));
    QCOMPARE(packets[0].slotCount(), quint16(512));
    QCOMPARE(packets[0].slotValues().size(), qsizetype(516));
    QCOMPARE(quint8(packets[0].slotValues()[0]), quint8(0xFF));
    QCOMPARE(quint8(packets[0].slotValues()[515]), quint8(7));
  }

  void midiEntries() {
    for (quint16 count : {0, 3}) {
      QByteArray body = SerialBlock(count);
      for (quint16 i = 0; i < count; ++i) body += LogEntry(100 + i, Hex("90407F"));
      const QByteArray record = ModuleRecord(kPortMIDI, body);
      QCOMPARE(record.size(), qsizetype(16 + 16 + 72 * count));
      const auto report = ReadPortStatus(record);
      QVERIFY(report);
      const auto& block = std::get<PortMIDIStatus>(report->port);
      QCOMPARE(block.entryCount(), count);
      QCOMPARE(block.counter(1), 0x01020304u);
      QCOMPARE(block.value12(), quint16(0xBEEF));
      const auto& log = std::get<QList<MIDILog>>(report->items);
      QCOMPARE(log.size(), qsizetype(count));
      for (quint16 i = 0; i < count; ++i) {
        QCOMPARE(log[i].timeStamp(), 100u + i);
        QCOMPARE(log[i].value6(), quint16(0x0300));
        QCOMPARE(log[i].message().left(3), Hex("90407F"));
      }
    }
  }

  // A count above the module's 64 entries reads the 64 that are there.
  void entryCountCappedAtTheModulesLog() {
    for (quint8 function : {kPortSerialA, kPortMIDI}) {
      QByteArray body = SerialBlock(1000);
      for (quint32 i = 0; i < 64; ++i) body += LogEntry(i, "m");
      const auto report = ReadPortStatus(ModuleRecord(function, body));
      QVERIFY(report);
      const qsizetype entries = function == kPortMIDI ? std::get<QList<MIDILog>>(report->items).size()
                                                      : std::get<QList<SerialLog>>(report->items).size();
      QCOMPARE(entries, qsizetype(64));
    }
  }

  void serialBothFunctions() {
    for (quint8 function : {kPortSerialA, kPortSerialB}) {
      const auto report = ReadPortStatus(ModuleRecord(function, SerialBlock(1) + LogEntry(9, "hello")));
      QVERIFY(report);
      QVERIFY(std::holds_alternative<PortSerialStatus>(report->port));
      QCOMPARE(std::get<QList<SerialLog>>(report->items).at(0).message().left(5), QByteArray("hello"));
    }
  }

  void fixedItemCounts_data() {
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("itemSize");
    QTest::addColumn<int>("count");
    QTest::newRow("io8") << int(kPortIO8) << 8 << 20 << 8;
    QTest::newRow("relay") << int(kPortRelay) << 8 << 12 << 4;
    QTest::newRow("station") << int(kPortStation) << 8 << 32 << 64;
    QTest::newRow("dmx out") << int(kPortDMXOut) << 8 << 520 << 1;
  }

  void fixedItemCounts() {
    QFETCH(int, function);
    QFETCH(int, blockSize);
    QFETCH(int, itemSize);
    QFETCH(int, count);
    QByteArray body(blockSize + itemSize * count, '\0');
    // The last item's last byte carries a mark; its 32-bit value at byte 4 too where it has one.
    body[body.size() - 1] = char(0x5A);
    PutLE32(body, blockSize + itemSize * (count - 1) + 4, 0x11223344);
    const QByteArray record = ModuleRecord(quint8(function), body);
    const auto report = ReadPortStatus(record);
    QVERIFY(report);
    const qsizetype items = std::visit(
        [](const auto& list) -> qsizetype {
          if constexpr (std::is_same_v<std::decay_t<decltype(list)>, std::monostate>) {
            return -1;
          } else {
            return list.size();
          }
        },
        report->items);
    QCOMPARE(items, qsizetype(count));
    if (function == kPortIO8) QCOMPARE(std::get<QList<IO8Status>>(report->items).last().value(0), 0x11223344u);
    if (function == kPortRelay) QCOMPARE(std::get<QList<RelayStatus>>(report->items).last().value(0), 0x11223344u);
    if (function == kPortStation) {
      const StationStatus& last = std::get<QList<StationStatus>>(report->items).last();
      QCOMPARE(last.word(0), quint16(0x3344));
      QCOMPARE(last.word(1), quint16(0x1122));
    }
    // One byte fewer and the record is refused.
    ScopedLog log;
    QVERIFY(!ReadPortStatus(ModuleRecord(quint8(function), body.chopped(1))));
    QCOMPARE(log.lines.size(), 1);
  }

  void refusedRecords_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("shorter than header") << MakeRecord("MODD", 15);
    QTest::newRow("no port block") << ModuleRecord(kPortRelay, Hex("0000"));
    QTest::newRow("count beyond record") << ModuleRecord(kPortMIDI, SerialBlock(3) + LogEntry(1, "a"));
    QTest::newRow("count at maximum") << ModuleRecord(kPortSerialA, SerialBlock(0xFFFF));
    QByteArray lying = ModuleRecord(kPortMIDI, SerialBlock(1) + LogEntry(1, "a"));
    qToBigEndian<quint32>(100, lying.data() + 4);
    QTest::newRow("length field shorter than items") << lying;
  }

  void refusedRecords() {
    QFETCH(QByteArray, record);
    ScopedLog log;
    QVERIFY(!ReadPortStatus(record));
    QCOMPARE(log.lines.size(), 1);
  }

  void unknownFunctionKeepsHeader() {
    ScopedLog log;
    const auto report = ReadPortStatus(ModuleRecord(99, QByteArray(40, '\1')));
    QVERIFY(report);
    QCOMPARE(report->header.portFunction(), quint8(99));
    QVERIFY(std::holds_alternative<std::monostate>(report->port));
    QCOMPARE(log.lines.size(), 1);
  }
};
VS_TEST(PortStatusRecordsTest)

#include "LiveRecords_test.moc"
