// The live views' readers against the forms nobody lists: messages of tiny records by the million
// and one record of megabytes, every length field at, one past and far past its bound, counts
// and packed buffers that promise more than the record holds, a log text of line breaks only, and
// the first bytes of other formats where a record header is expected; and the replies the views
// poll (CPU, time and NTP, timecode, variables) short, long, wide and at their numbers' limits.
// Each message is cut as the controller's live channel cuts it and every record goes to the
// reader its view uses; each row must not crash, stay within its time and memory, keep what it
// shows within the view's bounds and say why where it refuses.
#include <QTest>
#include <QtEndian>

#include "JsonForms.h"
#include "LiveRecordBytes.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "live/LiveRecords.h"
#include "live/PortStatusRecords.h"
#include "records/CPUInfoReading.h"
#include "records/FrontPanelRecords.h"
#include "records/LogRecords.h"
#include "records/LogTextReader.h"
#include "records/NTPStatus.h"
#include "records/SMPTEInfo.h"
#include "records/StatusReading.h"
#include "records/TimeStatusData.h"
#include "records/VariableReply.h"
#include "views/LogViewPanel.h"
#include "web/LiveWebMessages.h"

namespace {
constexpr qint64 kRecordFormMB = 1024 * 1024;

// A record: the code, the length field, then the payload, padded with zeros up to the length
// unless the length is beyond what is meant to arrive.
QByteArray FormRecord(const char* code, quint32 length, const QByteArray& payload = {}) {
  QByteArray bytes(code, 4);
  bytes.resize(8);
  qToBigEndian<quint32>(length, bytes.data() + 4);
  bytes += payload;
  if (length <= 64 * kRecordFormMB && bytes.size() < qsizetype(length)) bytes.resize(length, '\0');
  return bytes;
}

// A MODD record of one port function with a port block and items after it.
QByteArray ModuleRecord(quint8 function, const QByteArray& block, qsizetype itemBytes) {
  QByteArray payload(8, '\0');
  payload[4] = char(function);
  payload += block + QByteArray(itemBytes, '\x11');
  return FormRecord("MODD", quint32(8 + payload.size()), payload);
}

// A serial port block announcing `entries` log entries.
QByteArray SerialBlock(quint16 entries) {
  QByteArray block(16, '\0');
  qToLittleEndian<quint16>(entries, block.data() + 14);
  return block;
}

// A CTXD record: the fixed part, then packed buffers given as (declared count, bytes).
QByteArray ContextRecord(const QList<QPair<quint16, QByteArray>>& buffers) {
  QByteArray payload(LiveRecords::ContextData::kSize - 8, '\0');
  for (const auto& [count, bytes] : buffers) {
    QByteArray declared(2, '\0');
    qToBigEndian<quint16>(count, declared.data());
    payload += declared + bytes;
  }
  return FormRecord("CTXD", quint32(8 + payload.size()), payload);
}

// What the live views took from a message or a reply.
struct RecordFormReading {
  qsizetype records = 0;
  // The most lines and the longest line a view was handed.
  qsizetype lines = 0;
  qsizetype longestLine = 0;
  // Log lines and the readers' own errors.
  QStringList told;
};

void NoteShown(RecordFormReading& reading, const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  reading.lines = std::max(reading.lines, lines.size());
  for (const QString& line : lines) reading.longestLine = std::max(reading.longestLine, line.size());
}

// Cuts the message as the live channel does and hands every record to its view's reader.
void ReadLiveMessage(const QByteArray& message, RecordFormReading& reading) {
  using namespace LiveRecords;
  CmdContext context;
  for (const Record& record : SplitMessage(message)) {
    ++reading.records;
    switch (record.code) {
      case kSTAT:
        StatusReading::Read(record.bytes);
        break;
      case kFPIN:
        if (const auto panel = FrontPanelReading::Read(record.bytes)) NoteShown(reading, QString::fromLatin1(panel->lcd));
        break;
      case kFBUF:
        FrontPanelRecords::Picture(record.bytes);
        break;
      case kCTXD:
        DecodeContext(record.bytes, context);
        break;
      case kSHOW:
        NoteShown(reading, ActiveShowPath(record.bytes));
        break;
      case kVARL:
        for (const auto& [name, value] : VariablesListMesage(record.bytes).Variables()) NoteShown(reading, name + value);
        break;
      case kPLAD:
        if (const auto state = LiveWebMessages::PlaybackState(record.bytes))
          NoteShown(reading, state->value(QStringLiteral("name")).toString());
        break;
      case kMODD:
        ReadPortStatus(record.bytes);
        break;
      case kLOGR:
        if (const auto frame = LogRecordFrame::Read(record.bytes)) {
          LogTextReader log(LogViewPanel::kMaximumLines);
          log.Add(frame->record, LogRecordFrame::kHeadSize, frame->textLength);
          NoteShown(reading, log.Rest().text);
        }
        break;
      default:
        break;
    }
  }
}

RecordFormReading ReadRecordForm(const QString& reader, const QByteArray& bytes) {
  RecordFormReading reading;
  ScopedLog log;
  if (reader == u"live") {
    ReadLiveMessage(bytes, reading);
  } else if (reader == u"cpu") {
    const CPUInfoReading cpu = CPUInfoReading::Read(bytes);
    if (cpu.outcome == CPUInfoReading::Outcome::ServerError) reading.told << QStringLiteral("server error");
    if (!cpu.error.isEmpty()) reading.told << cpu.error;
    NoteShown(reading, cpu.uptime + cpu.cores + cpu.speed + cpu.coreVersion + cpu.webLibVersion + cpu.iopFirmware);
  } else if (reader == u"time") {
    const TimeStatusData time = TimeStatusData::Read(bytes);
    if (!time.good()) reading.told << time.error;
    const NTPStatus ntp = NTPStatus::Read(time.ntpText, true);
    reading.records = ntp.rows.size();
    for (const QStringList& row : ntp.rows) {
      reading.lines = std::max(reading.lines, row.size());
      for (const QString& cell : row) reading.longestLine = std::max(reading.longestLine, cell.size());
    }
    NoteShown(reading, time.TimeText() + time.DateText() + time.ZoneText() + time.LocationText());
  } else if (reader == u"smpte") {
    const SMPTEInfo smpte = SMPTEInfo::Read(bytes);
    if (!smpte.valid) reading.told << smpte.display;
  } else if (reader == u"variables") {
    const VariableReplyRows variables = VariableReply::Read(bytes);
    reading.records = variables.rows.size();
    if (variables.omitted > 0) reading.told << QStringLiteral("%1 not shown").arg(variables.omitted);
    if (variables.shortened) reading.told << QStringLiteral("shortened");
    for (const VariableReplyRow& row : variables.rows) NoteShown(reading, row.name + row.value);
  }
  reading.told += log.lines;
  return reading;
}
}  // namespace

class LiveRecordFormsTest : public QObject {
  Q_OBJECT

 private slots:
  // records: the records the views were handed (for the NTP text its rows, for the variables
  // reply its rows); reason: what is told, empty where nothing is.
  void forms_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("records");
    QTest::addColumn<QString>("reason");
    using LiveRecords::kMostRecordsPerMessage;
    const QByteArray tiny = FormRecord("XTRA", 8);
    const QString tooMany = QStringLiteral("more than %1 records").arg(kMostRecordsPerMessage);
    const qsizetype huge = 16 * kRecordFormMB;

    // Many small entries and one huge one.
    QTest::newRow("tiny records by the million") << "live" << tiny.repeated(huge / 8) << kMostRecordsPerMessage
                                                 << tooMany;
    QTest::newRow("records at the bound") << "live" << tiny.repeated(kMostRecordsPerMessage)
                                          << kMostRecordsPerMessage << QString();
    QTest::newRow("records one past") << "live" << tiny.repeated(kMostRecordsPerMessage + 1)
                                      << kMostRecordsPerMessage << tooMany;
    QTest::newRow("over-long status records by the hundred thousand")
        << "live" << FormRecord("STAT", 53).repeated(300000) << qsizetype(0)
        << QStringLiteral("Live record STAT of 53 bytes dropped: longer than 52");
    QTest::newRow("status records by the thousand") << "live" << LiveRecordBytes::Status({}).repeated(100000)
                                                    << kMostRecordsPerMessage << tooMany;
    QTest::newRow("picture of 16 MB") << "live" << FormRecord("FBUF", quint32(huge)) << qsizetype(1) << QString();
    QTest::newRow("log of 16 MB of line breaks")
        << "live" << LiveRecordBytes::LogRecord(1, "c", QByteArray(huge, '\n')) << qsizetype(1) << QString();
    QTest::newRow("log of short lines") << "live" << LiveRecordBytes::LogRecord(1, "c", QByteArray("ab\n").repeated(huge / 3))
                                        << qsizetype(1) << QString();
    QTest::newRow("log of one line of 16 MB")
        << "live" << LiveRecordBytes::LogRecord(1, "c", QByteArray(huge, 'x')) << qsizetype(1) << QString();

    // Length fields at, one past and far past their bounds.
    QTest::newRow("length 0") << "live" << FormRecord("STAT", 0) << qsizetype(0)
                              << QStringLiteral("Live record STAT shorter than its header (0)");
    QTest::newRow("length 7") << "live" << FormRecord("STAT", 7) << qsizetype(0)
                              << QStringLiteral("Live record STAT shorter than its header (7)");
    QTest::newRow("length 2^31") << "live" << FormRecord("LOGR", 0x80000000, "x") << qsizetype(0)
                                 << QStringLiteral("Live record LOGR of 2147483648 bytes cut short at 9");
    QTest::newRow("length 2^32 - 1") << "live" << FormRecord("FBUF", 0xFFFFFFFF, "x") << qsizetype(0)
                                     << QStringLiteral("Live record FBUF of 4294967295 bytes cut short at 9");
    QTest::newRow("length one past the bytes") << "live" << FormRecord("STAT", 52).chopped(1) << qsizetype(0)
                                               << QStringLiteral("Live record STAT of 52 bytes cut short at 51");
    QTest::newRow("variables at their bound") << "live" << FormRecord("VARL", 8208, QByteArray("n\0v\0", 4).repeated(2050))
                                              << qsizetype(1) << QString();
    QTest::newRow("variables one past") << "live" << FormRecord("VARL", 8209) << qsizetype(0)
                                        << QStringLiteral("Live record VARL of 8209 bytes dropped: longer than 8208");
    QTest::newRow("variables of empty pairs") << "live" << FormRecord("VARL", 8208) << qsizetype(1) << QString();
    QTest::newRow("playback name not UTF-8")
        << "live" << FormRecord("PLAD", 192, QByteArray(2, '\1') + QByteArray(182, '\xFF')) << qsizetype(1) << QString();
    QTest::newRow("show path without its end") << "live" << FormRecord("SHOW", 332, QByteArray(324, 'p'))
                                               << qsizetype(1) << QString();

    // Counts and packed buffers promising more than the record holds.
    const QString tooShort = QStringLiteral("shorter than its port function");
    QTest::newRow("serial entries at the bound") << "live" << ModuleRecord(22, SerialBlock(64), 64 * 72)
                                                 << qsizetype(1) << QString();
    QTest::newRow("serial entries one past, held at the bound")
        << "live" << ModuleRecord(22, SerialBlock(65), 64 * 72) << qsizetype(1) << QString();
    QTest::newRow("serial entries far past") << "live" << ModuleRecord(24, SerialBlock(0xFFFF), 64 * 72)
                                             << qsizetype(1) << QString();
    QTest::newRow("serial entries beyond the record") << "live" << ModuleRecord(22, SerialBlock(64), 63 * 72)
                                                      << qsizetype(1) << tooShort;
    QTest::newRow("station items beyond the record") << "live" << ModuleRecord(30, QByteArray(8, '\0'), 32)
                                                     << qsizetype(1) << tooShort;
    QTest::newRow("module of an unknown function") << "live" << ModuleRecord(99, {}, 0) << qsizetype(1)
                                                   << QStringLiteral("unknown port function 99");
    QTest::newRow("packed buffer beyond the record") << "live" << ContextRecord({{0xFFFF, "\x05"}}) << qsizetype(1)
                                                     << QStringLiteral("packed buffer 1 reaches beyond the record");
    QTest::newRow("packed runs beyond their buffer")
        << "live" << ContextRecord({{2 * 40, QByteArray("\x7F\x01", 2).repeated(40)}}) << qsizetype(1)
        << QStringLiteral("packed buffer 1 dropped");
    QTest::newRow("packed buffer of the most") << "live" << ContextRecord({{0xFFFF, QByteArray(0xFFFF, '\0')}})
                                               << qsizetype(1) << QStringLiteral("packed buffer 1 dropped");

    // The first bytes of other formats where a record header is expected.
    for (const char* prefix : {"HTTP/1.1 200 OK\r\n", "\x89PNG\r\n\x1a\n", "{\"a\":1}", "#PING|S1|127.0.0.1",
                               "<?xml version=\"1.0\"?>", "\x1F\x8B\x08\x00\x00\x00\x00\x00", "VS\x01\x00\xFF\xFF\xFF\xFF"}) {
      QTest::addRow("live message starting like %s", QByteArray(prefix).toHex().constData())
          << "live" << QByteArray(prefix) + QByteArray(64, '\0') << qsizetype(0) << QStringLiteral("Live record");
    }
    QTest::newRow("live message of a byte order mark") << "live" << QByteArray("\xEF\xBB\xBF") << qsizetype(0)
                                                       << QString();

    // The replies the views poll.
    const QByteArray cpu = LiveRecordBytes::CPUInfo({});
    QTest::newRow("CPU reply one short") << "cpu" << cpu.chopped(1) << qsizetype(0)
                                         << QStringLiteral("Incomplete reply (143 of 144 bytes)");
    QTest::newRow("CPU reply of 16 MB") << "cpu" << cpu + QByteArray(huge, 'c') << qsizetype(0) << QString();
    QTest::newRow("CPU reply with an error far in") << "cpu" << cpu + QByteArray(huge, 'c') + "500 Internal Server Error"
                                                    << qsizetype(0) << QStringLiteral("server error");
    LiveRecordBytes::CPUFields highest;
    for (quint32& load : highest.loads) load = 0xFFFFFFFF;
    highest.uptime = highest.total = highest.free = highest.used = highest.unit = highest.temperature = 0xFFFFFFFF;
    highest.cores = highest.low = highest.high = highest.iopSpeed = 0xFFFF;
    highest.type = 0xFF;
    highest.iop = QByteArray(16, '\xFF');
    highest.webLib = QByteArray(16, 'w');
    highest.core = QByteArray(32, 'c');
    QTest::newRow("CPU numbers at their most") << "cpu" << LiveRecordBytes::CPUInfo(highest) << qsizetype(0) << QString();
    LiveRecordBytes::CPUFields none;
    for (quint32& load : none.loads) load = 0;
    none.uptime = none.total = none.free = none.used = none.unit = none.temperature = 0;
    none.cores = none.low = none.high = none.iopSpeed = 0;
    QTest::newRow("CPU numbers all zero") << "cpu" << LiveRecordBytes::CPUInfo(none) << qsizetype(0) << QString();

    const QByteArray time = LiveRecordBytes::TimeStatus({});
    QTest::newRow("time reply one short") << "time" << time.chopped(1) << qsizetype(1)
                                          << QStringLiteral("Incomplete Reply (75 of 76 Bytes)");
    LiveRecordBytes::TimeStatusFields format;
    format.version = 0xFFFF;
    QTest::newRow("time reply of format 65535") << "time" << LiveRecordBytes::TimeStatus(format) << qsizetype(1)
                                                << QStringLiteral("Data Format 65535 Not Understood");
    QTest::newRow("time reply starting like JSON") << "time" << "{\"a\":1}" + time << qsizetype(1)
                                                   << QStringLiteral("An Unknown Error Occurred");
    LiveRecordBytes::TimeStatusFields farthest;
    farthest.timeOfDay = farthest.sunrise = farthest.sunset = 0xFFFFFFFF;
    farthest.day = farthest.month = farthest.year = farthest.weekday = farthest.light = 0xFF;
    farthest.offset = std::numeric_limits<float>::infinity();
    farthest.latitude = std::numeric_limits<float>::quiet_NaN();
    farthest.longitude = -std::numeric_limits<float>::max();
    farthest.abbreviation = QByteArray(8, '\xFF');
    farthest.name = QByteArray(32, '_');
    QTest::newRow("time numbers at their most") << "time" << LiveRecordBytes::TimeStatus(farthest) << qsizetype(1) << QString();
    const QByteArray peerHead = "     remote           refid      st t when poll reach   delay   offset  jitter\n"
                                "==============================================================================\n";
    const QByteArray peer = "*192.168.1.1     .GPS.            1 u   33   64  377    0.512   -0.021   0.007\n";
    QTest::newRow("NTP text of 16 MB of line breaks") << "time" << LiveRecordBytes::TimeStatus({}, QByteArray(huge, '\n'))
                                                      << qsizetype(0) << QString();
    QTest::newRow("NTP peers by the hundred thousand")
        << "time" << LiveRecordBytes::TimeStatus({}, peerHead + peer.repeated(100000)) << NTPStatus::kMaximumRows << QString();
    QTest::newRow("NTP peer of a million cells")
        << "time" << LiveRecordBytes::TimeStatus({}, peerHead + "*" + QByteArray("1 ").repeated(1 << 20)) << qsizetype(1) << QString();
    QTest::newRow("NTP line of 16 MB") << "time" << LiveRecordBytes::TimeStatus({}, QByteArray(huge, 'x')) << qsizetype(1) << QString();

    const QByteArray smpte = LiveRecordBytes::SMPTE(0x01020304, 1, 0, 200, 10, true);
    QTest::newRow("timecode reply one short") << "smpte" << smpte.chopped(1) << qsizetype(0)
                                              << QStringLiteral("   Error   ");
    QTest::newRow("timecode reply of format 2") << "smpte" << LiveRecordBytes::SMPTE(0, 0, 0, 0, 0, false, 2) << qsizetype(0)
                                                << QStringLiteral("Format: 2");
    QTest::newRow("timecode reply of 16 MB") << "smpte" << smpte + QByteArray(huge, 's') << qsizetype(0) << QString();
    QTest::newRow("timecode numbers at their most") << "smpte" << LiveRecordBytes::SMPTE(0xFFFFFFFF, 0xFF, 0xFF, 0xFF, 0xFF, true)
                                                    << qsizetype(0) << QString();

    constexpr qsizetype kRows = VariableReplyRows::kMaximumRows;
    const qsizetype pairs = huge / 4;
    QTest::newRow("variables by the million") << "variables" << QByteArray("n\0v\0", 4).repeated(pairs) << kRows
                                              << QStringLiteral("%1 not shown").arg(pairs - kRows);
    QTest::newRow("variables at the bound") << "variables" << QByteArray("n\0v\0", 4).repeated(kRows) << kRows
                                            << QString();
    QTest::newRow("variables one past") << "variables" << QByteArray("n\0v\0", 4).repeated(kRows + 1) << kRows
                                        << QStringLiteral("1 not shown");
    QTest::newRow("variable name of 16 MB") << "variables" << QByteArray(huge, 'n') + QByteArray("\0v\0", 3)
                                            << qsizetype(1) << QStringLiteral("shortened");
    QTest::newRow("variables reply of zero bytes") << "variables" << QByteArray(huge, '\0') << qsizetype(0)
                                                   << QString();
    QTest::newRow("markers by the million") << "variables" << QByteArray("*\0*\0", 4).repeated(pairs) << qsizetype(0)
                                            << QString();
    QTest::newRow("markers past the bound before a variable")
        << "variables" << QByteArray("*\0*\0", 4).repeated(kRows + 1) + QByteArray("n\0v\0", 4) << qsizetype(0)
        << QStringLiteral("1 not shown");
  }

  void forms() {
    QFETCH(QString, reader);
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, records);
    QFETCH(QString, reason);
    RecordFormReading reading;
    const JsonForms::Cost cost = JsonForms::Measure([&] { reading = ReadRecordForm(reader, bytes); });
    QCOMPARE(reading.records, records);
    const QString told = reading.told.join(u'\n');
    if (reason.isEmpty()) {
      QVERIFY2(told.isEmpty(), qPrintable(told.left(1000)));
    } else {
      QVERIFY2(told.contains(reason), qPrintable(told.left(1000)));
    }
    // What a view shows stays within its bounds: lines, cells and their lengths.
    QVERIFY2(reading.lines <= LogViewPanel::kMaximumLines + 1, qPrintable(QString::number(reading.lines)));
    QVERIFY2(reading.longestLine <= LogTextReader::kMaximumLineLength + 1,
             qPrintable(QString::number(reading.longestLine)));
    // A reader holds the bytes it was given a few times at most, never per record it cuts.
    const qint64 bound = 4 * bytes.size() + 16 * kRecordFormMB;
    QVERIFY2(cost.processorMs < JsonForms::kMostProcessorMs, qPrintable(QString::number(cost.processorMs)));
    QVERIFY2(cost.bytes < bound, qPrintable(QStringLiteral("%1 of %2").arg(cost.bytes).arg(bound)));
  }
};
VS_TEST(LiveRecordFormsTest)

#include "LiveRecordForms_test.moc"
