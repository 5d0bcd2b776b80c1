#include <QTest>
#include <ctime>

#include "HexBytes.h"
#include "ModuleRecordBuilder.h"
#include "ModuleStatusTexts.h"
#include "ScopedLocale.h"
#include "StationCalibration.h"
#include "TestRegistry.h"

using namespace LiveRecords;
using namespace ModuleStatusTexts;
using namespace ModuleRecordBuilder;

namespace {
const QDateTime kNow(QDate(2026, 12, 17), QTime(15, 0), QTimeZone::utc());

// The process's time zone for one scope (a POSIX TZ rule), then the one before.
struct ScopedTimeZone {
  explicit ScopedTimeZone(const QByteArray& rule) : had(qEnvironmentVariableIsSet("TZ")), previous(qgetenv("TZ")) {
    qputenv("TZ", rule);
    tzset();
  }
  ~ScopedTimeZone() {
    if (had)
      qputenv("TZ", previous);
    else
      qunsetenv("TZ");
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
  const bool had;
  const QByteArray previous;
};

// Seconds on the controller's clock for a date and time it shows.
quint32 OnClock(QDate date, QTime time) { return quint32(QDateTime(date, time, QTimeZone::utc()).toSecsSinceEpoch()); }

StationBus BusOf(const QByteArray& body) {
  const auto report = ReadPortStatus(ModuleRecord(kPortStation, body));
  return Stations(std::get<QList<StationStatus>>(report->items), kNow);
}
}  // namespace

class ModuleStatusTextsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { mLocale.emplace(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void midiMessages_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("hex");
    QTest::newRow("note on") << Hex("904064") << 3 << "1" << "Note On 64 @ 100" << "90 40 64 ";
    QTest::newRow("note on velocity 0") << Hex("904000") << 3 << "1" << "Note Off 64" << "90 40 00 ";
    QTest::newRow("note off") << Hex("804000") << 3 << "1" << "Note Off 64 @ 0" << "80 40 00 ";
    QTest::newRow("channel 16") << Hex("9F3C01") << 3 << "16" << "Note On 60 @ 1" << "9F 3C 01 ";
    QTest::newRow("program") << Hex("C507") << 2 << "6" << "Program 7" << "C5 07 ";
    QTest::newRow("pressure") << Hex("A10203") << 3 << "2" << "Pressure 2 @ 3" << "A1 02 03 ";
    QTest::newRow("control") << Hex("B00740") << 3 << "1" << "Control 7 @ 64" << "B0 07 40 ";
    QTest::newRow("channel pressure") << Hex("D27F") << 2 << "3" << "Channel Pressure 127" << "D2 7F ";
    QTest::newRow("bend centre") << Hex("E00040") << 3 << "1" << "Pitch Bend 8192" << "E0 00 40 ";
    QTest::newRow("bend top") << Hex("E07F7F") << 3 << "1" << "Pitch Bend 16383" << "E0 7F 7F ";
    QTest::newRow("clock") << Hex("F8") << 1 << "-" << "Clock" << "F8 ";
    QTest::newRow("undefined real-time") << Hex("F9") << 1 << "-" << "Unknown Real-Time" << "F9 ";
    QTest::newRow("start") << Hex("FA") << 1 << "-" << "Start" << "FA ";
    QTest::newRow("reset") << Hex("FF") << 1 << "-" << "System Reset" << "FF ";
    QTest::newRow("sysex") << Hex("F07E7F0901F7") << 6 << "-" << "Unknown" << "F0 7E 7F 09 01 F7 ";
    QTest::newRow("data byte first") << Hex("40") << 1 << "-" << "Unknown" << "40 ";
    QTest::newRow("receive error") << Hex("904064") << 0 << "-" << "Receive Error" << "";
    // The field holds 64 bytes: a longer stated length shows the field and no more.
    QTest::newRow("length beyond field") << QByteArray(64, '\x11') << 200 << "-" << "Unknown"
                                         << QStringLiteral("11 ").repeated(64);
  }

  void midiMessages() {
    QFETCH(QByteArray, message);
    QFETCH(int, length);
    QFETCH(QString, channel);
    QFETCH(QString, event);
    QFETCH(QString, hex);
    const QString shownChannel = length == 0 ? QStringLiteral("-") : MIDIChannel(message, length);
    QCOMPARE(shownChannel, channel);
    QCOMPARE(MIDIEvent(message, length), event);
    QCOMPARE(HexBytes(message, length), hex);
  }

  void serialData_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("data");
    QTest::newRow("text with a zero") << Hex("414200") << 3 << "41 42 00 (AB.)";
    QTest::newRow("printable bounds") << Hex("1F207E7F") << 4 << "1F 20 7E 7F (. ~.)";
    QTest::newRow("bytes after the length") << Hex("4142434445") << 2 << "41 42 (AB)";
    QTest::newRow("receive error") << Hex("41") << 0 << "Receive Error";
  }

  void serialData() {
    QFETCH(QByteArray, message);
    QFETCH(int, length);
    QFETCH(QString, data);
    QCOMPARE(SerialData(message, length), data);
  }

  void logRing_data() {
    QTest::addColumn<int>("head");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("cut");  // bytes taken off the end of the record
    QTest::addColumn<QList<int>>("ring");
    QTest::newRow("wraps at the ring's end") << 62 << 4 << 0 << QList<int>{62, 63, 0, 1};
    QTest::newRow("empty") << 5 << 0 << 0 << QList<int>{};
    const QList<int> all = [] {
      QList<int> ring;
      for (int i = 0; i < 64; ++i) ring << i;
      return ring;
    }();
    QTest::newRow("whole ring") << 0 << 64 << 0 << all;
    // The ring holds 64: a larger count shows each entry once.
    QTest::newRow("count above the ring") << 0 << 1000 << 0 << all;
    // A position outside the ring names no entry.
    QTest::newRow("head beyond the ring") << 64 << 3 << 0 << QList<int>{};
    QTest::newRow("head far beyond") << 0xFFFF << 3 << 0 << QList<int>{};
    // A record holding only the first entries: the rows stop where the record ends.
    QTest::newRow("record ends inside the ring") << 1 << 2 << 72 * 62 << QList<int>{1};
  }

  void logRing() {
    QFETCH(int, head);
    QFETCH(int, count);
    QFETCH(int, cut);
    QFETCH(QList<int>, ring);
    QByteArray body = LogBody(1000000, 0xFFFFFFFF, 0, quint16(head), quint16(count));
    for (int slot = 0; slot < 64; ++slot) PutLogEntry(body, slot, 0, 1, 1, QByteArray(1, char(slot)));
    body.chop(cut);
    for (LogKind kind : {LogKind::MIDI, LogKind::Serial}) {
      const LogTexts texts = Log(kind, ModuleRecord(kind == LogKind::MIDI ? kPortMIDI : kPortSerialA, body), kNow);
      // MIDI counters are plain digits; serial ones grouped by thousands.
      const bool midi = kind == LogKind::MIDI;
      QCOMPARE(texts.received, midi ? QStringLiteral("1000000") : QStringLiteral("1,000,000"));
      QCOMPARE(texts.sent, midi ? QStringLiteral("4294967295") : QStringLiteral("4,294,967,295"));
      QCOMPARE(texts.caption, QStringLiteral("Most Recent %1 Messages (latest on top):").arg(std::min(count, 64)));
      QList<int> shown;
      for (const QStringList& row : texts.rows) {
        const QString hex = kind == LogKind::MIDI ? row[4] : row[2].section(QLatin1Char(' '), 0, 0);
        shown << hex.trimmed().toInt(nullptr, 16);
        QCOMPARE(row[0], QStringLiteral("Never"));
        QCOMPARE(row[1], QStringLiteral("Input"));
      }
      QCOMPARE(shown, ring);
    }
  }

  void logRecordShorterThanItsCountShowsNothing() {
    QByteArray body = LogBody(1, 2, 3, 0, 5);
    body.truncate(16 + 72 * 4);
    QVERIFY(Log(LogKind::MIDI, ModuleRecord(kPortMIDI, body), kNow).rows.isEmpty());
  }

  // A flood of records, each one message on from the last: the formatter reuses rows, yet every
  // record shows exactly its own latest 64 messages, newest first, as a fresh reading would.
  void logFormatterFollowsAFlood() {
    auto recordAfter = [](int latest) {
      // Message n sits in the ring slot before message n - 1's; the head names the newest.
      const int head = (64 - latest % 64) % 64;
      QByteArray body = LogBody(quint32(latest), 0, 0, quint16(head), quint16(std::min(latest + 1, 64)));
      for (int n = std::max(0, latest - 63); n <= latest; ++n) {
        const char message[] = {char(0x90), char(n % 128), 0x64};
        PutLogEntry(body, (64 - n % 64) % 64, quint32(1000 + n), 1, 3, QByteArray(message, 3));
      }
      return ModuleRecord(kPortMIDI, body);
    };
    LogFormatter formatter(LogKind::MIDI);
    for (int latest = 0; latest < 150; ++latest) {
      const QByteArray record = recordAfter(latest);
      QVERIFY(!formatter.Formatted(record, kNow));
      const LogTexts texts = formatter.Format(record, kNow);
      QCOMPARE(texts.rows, Log(LogKind::MIDI, record, kNow).rows);
      QCOMPARE(texts.rows.size(), std::min(latest + 1, 64));
      for (qsizetype row = 0; row < texts.rows.size(); ++row)
        QCOMPARE(texts.rows[row][3], QStringLiteral("Note On %1 @ 100").arg((latest - row) % 128));
      QVERIFY(formatter.Formatted(record, kNow));
    }
    // The same record on another day is written afresh: its times are no longer today's.
    const QByteArray last = recordAfter(149);
    QVERIFY(!formatter.Formatted(last, kNow.addDays(1)));
    const QDateTime epochDay(QDate(1970, 1, 1), QTime(12, 0), QTimeZone::utc());
    const QString timeOnly = formatter.Format(last, epochDay).rows.first().first();
    QCOMPARE(timeOnly, DateText(1000 + 149, epochDay));
    QCOMPARE(formatter.Format(last, kNow).rows.first().first(), DateText(1000 + 149, kNow));
    QVERIFY(timeOnly != DateText(1000 + 149, kNow));
    // A record it refuses is not one it has formatted.
    const QByteArray cut = last.left(20);
    QVERIFY(formatter.Format(cut, kNow).rows.isEmpty());
    QVERIFY(!formatter.Formatted(cut, kNow));
  }

  void dmx_data() {
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("packets");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("rateShown");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<int>("values");
    QTest::newRow("output 512") << Hex("0000010087D61200") << 513 << "DMX-512 Output" << "1,234,567" << "38Hz" << true
                                << "512" << 512;
    QTest::newRow("input") << Hex("01000400FFFFFFFF") << 25 << "DMX-512 Input" << "4,294,967,295" << "20Hz" << false
                           << "24" << 24;
    QTest::newRow("input 255, rate code 5") << Hex("FF00050000000000") << 1 << "DMX-512 Input" << "0" << "40Hz"
                                            << false << "0" << 0;
    QTest::newRow("no slots") << Hex("0000000000000000") << 0 << "DMX-512 Output" << "0" << "40Hz" << true << "-" << 0;
    // The count comes from the wire: never more channels than the 516-byte field holds.
    QTest::newRow("count beyond the field") << Hex("0000030000000000") << 600 << "DMX-512 Output" << "0" << "30Hz"
                                            << true << "515" << 515;
  }

  void dmx() {
    QFETCH(QByteArray, port);
    QFETCH(int, slotCount);
    QByteArray packet(520, '\0');
    PutLE16(packet, 0, quint16(slotCount));
    for (int i = 4; i < 520; ++i) packet[i] = char(i - 4);
    const auto report = ReadPortStatus(ModuleRecord(kPortDMXOut, port + packet));
    QVERIFY(report);
    const DMXTexts texts = DMX(std::get<PortDMXStatus>(report->port), std::get<QList<DMXPacket>>(report->items)[0]);
    QTEST(texts.protocol, "protocol");
    QTEST(texts.packets, "packets");
    QTEST(texts.rate, "rate");
    QTEST(texts.rateShown, "rateShown");
    QTEST(texts.channels, "channels");
    QTEST(int(texts.values.size()), "values");
    if (!texts.values.isEmpty()) QCOMPARE(int(texts.values[0]), 1);  // channel 1 is slot 1
  }

  void voltageCurves_data() {
    QTest::addColumn<bool>("supply");
    QTest::addColumn<qint64>("reading");
    QTest::addColumn<double>("volts");
    QTest::addColumn<QString>("text");
    QTest::newRow("io 0") << false << qint64(0) << 0.0 << "0.00V";
    QTest::newRow("io 1") << false << qint64(1) << 0.096 << "0.10V";
    QTest::newRow("io 46") << false << qint64(46) << 4.41 << "4.41V";
    QTest::newRow("io 151") << false << qint64(151) << 19.185 << "19.19V";
    QTest::newRow("io 169") << false << qint64(169) << 30.0 << "30.00V";
    QTest::newRow("io 255") << false << qint64(255) << 30.0 << "30.00V";
    QTest::newRow("io -1") << false << qint64(-1) << 0.0 << "0.00V";
    QTest::newRow("vin 1") << true << qint64(1) << 0.124 << "0.12V";
    QTest::newRow("vin 46") << true << qint64(46) << 5.71 << "5.71V";
    QTest::newRow("vin 57") << true << qint64(57) << 7.0 << "7.00V";
    QTest::newRow("vin 161") << true << qint64(161) << 30.0 << "30.00V";
    QTest::newRow("vin 162") << true << qint64(162) << 30.0 << "30.00V";
  }

  void voltageCurves() {
    QFETCH(bool, supply);
    QFETCH(qint64, reading);
    QFETCH(double, volts);
    const double value = supply ? VINVoltage(reading) : IOVoltage(reading);
    QCOMPARE(value, volts);
    QTEST(VoltText(value), "text");
  }

  void ioPointsTakeTheFieldsOfTheirDirection() {
    QByteArray body(8 + 8 * 20, '\0');
    body[0] = 46;
    auto point = [&](int n, quint8 isInput, quint8 out, quint8 in, quint8 volts) {
      const qsizetype at = 8 + 20 * n;
      body[at] = char(isInput);
      body[at + 1] = char(out);
      body[at + 2] = char(in);
      body[at + 3] = char(volts);
      PutLE32(body, at + 4, 1);  // output closed
      PutLE32(body, at + 8, 0);  // output opened
      PutLE32(body, at + 12, 0);
      PutLE32(body, at + 16, 1);  // input opened
    };
    point(0, 0, 1, 0, 46);
    point(1, 255, 0, 9, 200);
    const auto report = ReadPortStatus(ModuleRecord(kPortIO8, body));
    const IO8Texts texts = IO8(std::get<PortIO8Status>(report->port), std::get<QList<IO8Status>>(report->items), kNow);
    QCOMPARE(texts.supply, QStringLiteral("5.71V"));
    QCOMPARE(texts.rows.size(), qsizetype(8));
    const QString epoch = DateText(1, kNow);
    QCOMPARE(texts.rows[0], (QStringList{"1", "Output", "On", "4.41V", epoch, "Never"}));
    QCOMPARE(texts.rows[1], (QStringList{"2", "Input", "Closed", "30.00V", "Never", epoch}));
    QCOMPARE(texts.rows[2][2], QStringLiteral("Off"));
  }

  void relays() {
    QByteArray body(8 + 4 * 12, '\0');
    body[8] = 1;
    PutLE32(body, 8 + 4, 1);
    const auto report = ReadPortStatus(ModuleRecord(kPortRelay, body));
    const QList<QStringList> rows = Relays(std::get<QList<RelayStatus>>(report->items), kNow);
    QCOMPARE(rows.size(), qsizetype(4));
    QCOMPARE(rows[0], (QStringList{"1", "Closed", DateText(1, kNow), "Never"}));
    QCOMPARE(rows[3], (QStringList{"4", "Open", "Never", "Never"}));
  }

  void dateTexts() {
    QCOMPARE(DateText(0, kNow), QStringLiteral("Never"));
    // The device's clock is shown as it stands: 14:03:05 on its clock reads 14:03:05.
    const quint32 today = quint32(QDateTime(QDate(2026, 12, 17), QTime(14, 3, 5), QTimeZone::utc()).toSecsSinceEpoch());
    const QString sameDay = DateText(today, kNow);
    QVERIFY2(sameDay.startsWith(QStringLiteral("2:03:05")) && !sameDay.contains(QLatin1Char('/')), qPrintable(sameDay));
    const QString otherDay = DateText(today - 86400, kNow);
    QVERIFY2(otherDay.startsWith(QStringLiteral("12/16/26 ")), qPrintable(otherDay));
    QVERIFY(otherDay.contains(QStringLiteral("2:03:05")));
  }

  // A message is of today when the controller's date is the one on the user's own clock at that
  // moment, around midnight on either side of UTC's, whatever time zone the moment is given in.
  void dateTextsByTheLocalDay_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<quint32>("stamp");
    QTest::addColumn<QString>("shown");
    const QDate day(2026, 12, 16);
    const QDate next = day.addDays(1);
    // Five hours behind UTC: at 03:00 UTC it is 22:00 of the day before.
    const QDateTime lateWest(next, QTime(3, 0), QTimeZone::utc());
    QTest::newRow("west, its evening") << QByteArray("XYZ+5") << lateWest << OnClock(day, QTime(21, 30))
                                       << "9:30:00 PM";
    QTest::newRow("west, UTC's day") << QByteArray("XYZ+5") << lateWest << OnClock(next, QTime(2, 0))
                                     << "12/17/26 2:00:00 AM";
    // Ten hours ahead: at 15:00 UTC it is 01:00 of the next day.
    const QDateTime earlyEast(day, QTime(15, 0), QTimeZone::utc());
    QTest::newRow("east, its morning") << QByteArray("XYZ-10") << earlyEast << OnClock(next, QTime(0, 30))
                                       << "12:30:00 AM";
    QTest::newRow("east, UTC's day") << QByteArray("XYZ-10") << earlyEast << OnClock(day, QTime(14, 0))
                                     << "12/16/26 2:00:00 PM";
    // One hour ahead, at the user's midnight: the second before it is yesterday's.
    const QDateTime midnight(day, QTime(23, 0), QTimeZone::utc());
    QTest::newRow("midnight, the second before") << QByteArray("XYZ-1") << midnight
                                                 << OnClock(day, QTime(23, 59, 59)) << "12/16/26 11:59:59 PM";
    QTest::newRow("midnight, its first second") << QByteArray("XYZ-1") << midnight << OnClock(next, QTime(0, 0))
                                                << "12:00:00 AM";
    QTest::newRow("UTC") << QByteArray("UTC0") << lateWest << OnClock(next, QTime(2, 0)) << "2:00:00 AM";
  }

  void dateTextsByTheLocalDay() {
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(quint32, stamp);
    QFETCH(QString, shown);
    const ScopedTimeZone timeZone(zone);
    QCOMPARE(DateText(stamp, now), shown);
    QCOMPARE(DateText(stamp, now.toLocalTime()), shown);
    // A log written before the user's midnight is written afresh after it, though UTC's day is
    // the same.
    QByteArray body = LogBody(1, 0, 0, 0, 1);
    PutLogEntry(body, 0, stamp, 1, 1, Hex("F8"));
    const QByteArray record = ModuleRecord(kPortMIDI, body);
    LogFormatter formatter(LogKind::MIDI);
    QCOMPARE(formatter.Format(record, now.addSecs(-3600)).rows.value(0).value(0), DateText(stamp, now.addSecs(-3600)));
    QCOMPARE(formatter.Formatted(record, now), now.toLocalTime().date() == now.addSecs(-3600).toLocalTime().date());
    QCOMPARE(formatter.Format(record, now).rows.value(0).value(0), shown);
  }

  void stations() {
    QByteArray body = StationBody();
    PutStation(body, 3, {.flags = 0x03, .buttons = 8, .lastButton = 3, .type = 10150, .pressTime = 1,
                         .calHigh = 2700, .calLow = 1200});
    PutStation(body, 17, {.flags = 0x02, .type = 10124, .errors = 5, .errorTime = 1, .calHigh = 2500, .calLow = 1500});
    PutStation(body, 20, {.flags = 0x01, .calHigh = 1, .calLow = 1});                 // not known: no row
    PutStation(body, 30, {.flags = 0x03, .buttons = 6, .type = 4242});                // both 0: no pair
    PutStation(body, 31, {.flags = 0x03, .calHigh = 3000, .calLow = 0});              // low 0 is a pair
    PutStation(body, 32, {.flags = 0x03, .calHigh = 1, .calLow = kCalibratingMark});  // calibrating
    const StationBus bus = BusOf(body);
    QList<int> numbers;
    for (const StationEntry& s : bus.stations) numbers << s.number;
    QCOMPARE(numbers, (QList<int>{3, 17, 30, 31, 32}));
    QCOMPARE(bus.stations[0].texts,
             (QStringList{"3", "Active", "8 Button Selvane", "Never", "#3 @ " + DateText(1, kNow), "-"}));
    QCOMPARE(bus.stations[1].texts, (QStringList{"17", "Offline", "DX-5", "Never", "-", "5 @ " + DateText(1, kNow)}));
    QCOMPARE(bus.stations[2].texts[2], QStringLiteral("6 Button Unknown"));
    QCOMPARE(bus.trimLow, 1500);
    QCOMPARE(bus.trimHigh, 2500);
    QVERIFY(bus.anyValidPair);

    const StationBus none = BusOf(StationBody());
    QCOMPARE(none.trimLow, 0);
    QCOMPARE(none.trimHigh, 4096);
    QVERIFY(!none.anyValidPair);
  }

  void commands() {
    QCOMPARE(ResetStatisticsCommand(3), QStringLiteral("MOD3CL"));
    QCOMPARE(RescanCommand(3), QStringLiteral("MOD3;\"module.rescan\"=1"));
    QCOMPARE(CalibrateCommand(2, 5), QStringLiteral("MOD2;\"module.calibrate\"=5"));
    QCOMPARE(ThresholdCommand(3, 2000), QStringLiteral("MOD3;\"module.threshold\"=2000"));
    QCOMPARE(ThresholdPath(2), QStringLiteral("dmx,ports,2,threshold"));
  }

 private:
  std::optional<ScopedLocale> mLocale;
};
VS_TEST(ModuleStatusTextsTest)

class StationCalibrationTest : public QObject {
  Q_OBJECT

  // A bus with stations 2, 5 and 9, each with the pair given (low, high), 0 for both when absent.
  static StationBus Bus(const QMap<int, QPair<quint16, quint16>>& pairs) {
    QByteArray body = StationBody();
    for (int n : {2, 5, 9}) {
      const auto pair = pairs.value(n);
      PutStation(body, n, {.calHigh = pair.second, .calLow = pair.first});
    }
    return BusOf(body);
  }

 private slots:
  void calibratesInListOrderAndProposesTheMiddle() {
    StationCalibration run;
    const QMap<int, QPair<quint16, quint16>> old{{2, {1200, 2700}}, {5, {1500, 2500}}, {9, {1400, 2600}}};
    auto step = run.Start(1, {2, 5, 9});
    QCOMPARE(step.kind, StationCalibration::Step::kCalibrate);
    QCOMPARE(step.station, 2);
    QVERIFY(run.Busy());
    StationBus bus = Bus(old);
    QCOMPARE(run.CellText(bus.stations[0]), QStringLiteral("Starting"));
    QCOMPARE(run.CellText(bus.stations[1]), QStringLiteral("Waiting"));
    QCOMPARE(run.CellText(bus.stations[2]), QStringLiteral("Waiting"));

    int expected = 2;
    for (int next : {5, 9, 0}) {
      auto calibrating = old;
      calibrating[expected] = {kCalibratingMark, 0};
      QCOMPARE(run.Observe(Bus(calibrating)).kind, StationCalibration::Step::kNothing);
      bus = Bus(calibrating);
      for (const StationEntry& s : bus.stations) {
        if (s.number == expected) QCOMPARE(run.CellText(s), QStringLiteral("Calibrating"));
      }
      QCOMPARE(run.Observe(Bus(old)).kind, StationCalibration::Step::kNothing);  // finished: fresh pair
      step = run.Observe(Bus(old));                                               // advances a record later
      if (next) {
        QCOMPARE(step.kind, StationCalibration::Step::kCalibrate);
        QCOMPARE(step.station, next);
        expected = next;
      }
    }
    QCOMPARE(step.kind, StationCalibration::Step::kFinished);
    QCOMPARE(step.trimLow, 1500);
    QCOMPARE(step.trimHigh, 2500);
    QCOMPARE(step.recommended, std::optional<int>(2000));
    QVERIFY(step.failed.isEmpty());
    QVERIFY(!run.Running());
    QVERIFY(!run.Busy());
  }

  void recommendation_data() {
    QTest::addColumn<quint16>("low");
    QTest::addColumn<quint16>("high");
    QTest::addColumn<int>("recommended");  // -1: none
    QTest::newRow("even") << quint16(1500) << quint16(2500) << 2000;
    QTest::newRow("truncated") << quint16(1501) << quint16(2500) << 2000;
    QTest::newRow("no valid pair") << quint16(5000) << quint16(0) << -1;
  }

  void recommendation() {
    QFETCH(quint16, low);
    QFETCH(quint16, high);
    QFETCH(int, recommended);
    StationCalibration run;
    run.Start(4, {2});
    const QMap<int, QPair<quint16, quint16>> pairs{{2, {low, high}}};
    run.Observe(Bus({{2, {kCalibratingMark, 0}}}));
    run.Observe(Bus(pairs));
    const auto step = run.TimedOut();  // the last station given up ends the run all the same
    QCOMPARE(step.kind, StationCalibration::Step::kFinished);
    QCOMPARE(step.recommended.value_or(-1), recommended);
  }

  void aStationThatNeverAnswersIsGivenUp() {
    StationCalibration run;
    run.Start(1, {2, 5});
    run.Observe(Bus({}));
    const auto next = run.TimedOut();
    QCOMPARE(next.kind, StationCalibration::Step::kCalibrate);
    QCOMPARE(next.station, 5);
    const auto end = run.TimedOut();
    QCOMPARE(end.kind, StationCalibration::Step::kFinished);
    QCOMPARE(end.failed, (QList<int>{2, 5}));
    QVERIFY(!end.recommended);
  }

  void stoppedRunSendsNothingMore() {
    StationCalibration run;
    run.Start(3, {2, 5});
    QCOMPARE(run.Slot(), 3);
    run.Stop();
    QVERIFY(!run.Busy());
    QCOMPARE(run.Observe(Bus({{2, {1500, 2500}}})).kind, StationCalibration::Step::kNothing);
    QCOMPARE(run.TimedOut().kind, StationCalibration::Step::kNothing);
    const StationBus bus = Bus({{5, {kNoCalibration, 0}}});
    QCOMPARE(run.CellText(bus.stations[1]), QStringLiteral("Error"));
  }

  void emptyListEndsAtOnceWithoutProposal() {
    StationCalibration run;
    const auto step = run.Start(1, {});
    QCOMPARE(step.kind, StationCalibration::Step::kFinished);
    QVERIFY(!step.recommended);
  }
};
VS_TEST(StationCalibrationTest)

#include "ModuleStatusTexts_test.moc"
