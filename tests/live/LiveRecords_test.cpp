// The readers of the live views' records and replies: the time status record and its NTP text,
// the CPU record, the status record's marks and lights, the timecode record, the variables reply,
// the log records and the log commands.
#include <QTest>
#include <limits>

#include "LiveRecordBytes.h"
#include "ScopedLocale.h"
#include "TestRegistry.h"
#include "records/CPUInfoReading.h"
#include "records/LogRecords.h"
#include "records/NTPStatus.h"
#include "records/SMPTEInfo.h"
#include "records/StatusReading.h"
#include "records/TimeStatusData.h"
#include "records/VariableReply.h"

using namespace LiveRecordBytes;

class TimeStatusDataTest : public QObject {
  Q_OBJECT
 private slots:
  void texts() {
    const ScopedLocale locale(QLocale(QLocale::German, QLocale::Germany));
    TimeStatusFields fields;
    fields.name = "America/New_York";
    fields.abbreviation = "EST";
    const TimeStatusData data = TimeStatusData::Read(TimeStatus(fields, "rest"));
    QVERIFY(data.good());
    QCOMPARE(data.TimeText(), QStringLiteral("12:34:56"));
    QCOMPARE(data.DateText(), QStringLiteral("Sunday, January 5, 2025"));
    QCOMPARE(data.ZoneText(), QStringLiteral("America/New York (EST)"));
    QCOMPARE(data.SunriseText(), QStringLiteral("06:30:00"));
    QCOMPARE(data.LocationText(), QStringLiteral("Lat: 52.52, Lon: 13.405"));
    QCOMPARE(data.ntpText, QByteArray("rest"));
    // A text that fills its field has no terminator.
    fields.name = QByteArray(32, 'Z');
    fields.abbreviation = "";
    const TimeStatusData full = TimeStatusData::Read(TimeStatus(fields));
    QCOMPARE(full.ZoneText(), QString(32, QLatin1Char('Z')) + QStringLiteral(" ()"));
  }

  void offset_data() {
    QTest::addColumn<float>("offset");
    QTest::addColumn<QString>("text");
    QTest::newRow("-5") << -5.0f << "-5.0 Hours";
    QTest::newRow("1") << 1.0f << "1.0 Hour";
    QTest::newRow("-1") << -1.0f << "-1.0 Hour";
    QTest::newRow("5.5") << 5.5f << "5.5 Hours";
    QTest::newRow("0") << 0.0f << ".0 Hours";
    QTest::newRow("0.5") << 0.5f << ".5 Hours";
    QTest::newRow("-0.5") << -0.5f << "-.5 Hours";
    QTest::newRow("1.04") << 1.04f << "1.0 Hours";
    QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << "0.0 Hours";
  }
  void offset() {
    QFETCH(float, offset);
    QFETCH(QString, text);
    TimeStatusFields fields;
    fields.offset = offset;
    QCOMPARE(TimeStatusData::Read(TimeStatus(fields)).OffsetText(), text);
  }

  void dstAndLight_data() {
    QTest::addColumn<int>("dst");
    QTest::addColumn<int>("light");
    QTest::addColumn<QString>("dstText");
    QTest::addColumn<QString>("lightText");
    QTest::addColumn<bool>("sun");
    QTest::newRow("no, dark") << 0 << 1 << "No"
                              << "Dark" << false;
    QTest::newRow("yes, daylight") << 1 << 5 << "Yes"
                                   << "Daylight" << true;
    QTest::newRow("2 is yes, 0 unknown") << 2 << 0 << "Yes"
                                         << "Unknown" << true;
    QTest::newRow("9 unknown") << 0 << 9 << "No"
                               << "Unknown" << true;
  }
  void dstAndLight() {
    QFETCH(int, dst);
    QFETCH(int, light);
    TimeStatusFields fields;
    fields.dst = quint8(dst);
    fields.light = quint8(light);
    const TimeStatusData data = TimeStatusData::Read(TimeStatus(fields));
    QTEST(data.DSTText(), "dstText");
    QTEST(data.LightText(), "lightText");
    QTEST(data.isLight(), "sun");
  }

  // Nothing short of the whole record is shown as a time: no field is read as zero.
  void errors_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("error");
    TimeStatusFields second;
    second.version = 2;
    QTest::newRow("other format") << TimeStatus(second) << "Data Format 2 Not Understood";
    QTest::newRow("error page") << QByteArray("<html>404</html>") << "An Unknown Error Occurred";
    QTest::newRow("empty") << QByteArray() << "An Unknown Error Occurred";
    QTest::newRow("short") << TimeStatus({}).left(75) << "Incomplete Reply (75 of 76 Bytes)";
    QTest::newRow("magic only") << QByteArray("VS") << "Incomplete Reply (2 of 76 Bytes)";
  }
  void errors() {
    QFETCH(QByteArray, reply);
    const TimeStatusData data = TimeStatusData::Read(reply);
    QVERIFY(!data.good());
    QTEST(data.error, "error");
  }

  void failedRequest() {
    QCOMPARE(TimeStatusData::Failed(110).error, QStringLiteral("An HTTP Error 110 Has Occurred"));
    QCOMPARE(TimeStatusData::Failed(0x10000 + 7).error, QStringLiteral("An HTTP Error 7 Has Occurred"));
  }
};
VS_TEST(TimeStatusDataTest)

class NTPStatusTest : public QObject {
  Q_OBJECT
 private slots:
  void forms_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("synchronized");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("status");
    using F = NTPStatus::Form;
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("empty") << QByteArray() << true << int(F::NoNTP) << 1 << "Disabled";
    QTest::newRow("two lines") << QByteArray("a\nb") << true << int(F::NoNTP) << 1 << "Disabled";
    QTest::newRow("timedatectl off") << NTPFile("timedatectl-off.txt") << true << int(F::Off) << 1 << "Disabled";
    QTest::newRow("off wins, any case") << QByteArray("x\nSystem clock synchronized: yes\nntp SERVICE: INACTIVE")
                                        << true << int(F::Off) << 1 << "Disabled";
    // The file ends in a line feed: its empty last line is a row too.
    QTest::newRow("timedatectl") << NTPFile("timedatectl.txt") << true << int(F::ClockStatus) << 8 << "Synchronized";
    QTest::newRow("timedatectl unsynced")
        << NTPFile("timedatectl.txt") << false << int(F::ClockStatus) << 8 << QString("Establishing" + ellipsis);
    QTest::newRow("ntpq") << NTPFile("ntpq-pn.txt") << true << int(F::PeerTable) << 5 << "Synchronized";
    QTest::newRow("ntpq unsynced") << NTPFile("ntpq-pn.txt") << false << int(F::PeerTable) << 5
                                   << QString("Working" + ellipsis);
    QTest::newRow("only blank tallies") << QByteArray("h\nh\n  10.0.0.7 .INIT. 16 u - 64 0 0.0 0.0 0.0") << true
                                        << int(F::PeerTable) << 1 << QString("Initializing" + ellipsis);
    QTest::newRow("best is o")
        << QByteArray("h\nh\no10.0.0.7 .PPS. 1 u 1 64 377 0.1 0.1 0.1\n+10.0.0.8 x 2 u 1 64 377 0.1 0.1 0.1") << true
        << int(F::PeerTable) << 2 << QString("Establishing" + ellipsis);
    QTest::newRow("nine fields, tabs")
        << QByteArray("h\nh\n*10.0.0.7 .PPS. 1 u 1 64 377 0.1 0.1\n*10.0.0.7\t.PPS.\t1\tu\t1\t64\t377\t0.1\t0.1\t0.1")
        << true << int(F::PeerTable) << 0 << QString("Initializing" + ellipsis);
    // A controller has a few peers: a text of 100,000 lines still gives a short list.
    QTest::newRow("clock status of many lines")
        << QByteArray("System clock synchronized: yes\n").repeated(100000) << true << int(F::ClockStatus)
        << int(NTPStatus::kMaximumRows) << "Synchronized";
    QTest::newRow("peer table of many peers")
        << QByteArray("h\nh\n") + QByteArray("+10.0.0.8 x 2 u 1 64 377 0.1 0.1 0.1\n").repeated(100000) << true
        << int(F::PeerTable) << int(NTPStatus::kMaximumRows) << QString("Establishing" + ellipsis);
  }
  void forms() {
    QFETCH(QByteArray, text);
    QFETCH(bool, synchronized);
    const NTPStatus status = NTPStatus::Read(text, synchronized);
    QTEST(int(status.form), "form");
    QTEST(int(status.rows.size()), "rows");
    QTEST(status.status, "status");
  }

  void peerRows() {
    const NTPStatus status = NTPStatus::Read(NTPFile("ntpq-pn.txt"), true);
    QCOMPARE(status.rows[1], QStringList({"*", "192.168.10.1", ".GPS.", "1", "Unicast", "34", "64", "377", "0.4123",
                                          "-0.0310", "0.0211"}));
    QCOMPARE(status.rows[0].mid(0, 2), QStringList({" ", "0.debian.pool.ntp.org"}));
    QCOMPARE(status.rows[4].mid(0, 2), QStringList({" ", "10.0.0.7"}));
    // A blank tally before a name: the name's first letter stands as the tally.
    const NTPStatus lettered = NTPStatus::Read("h\nh\n pool.example .POOL. 16 A - 256 0 0 0 0 extra", true);
    QCOMPARE(lettered.rows[0],
             QStringList({"p", "ool.example", ".POOL.", "16", "Manycast", "-", "256", "0", "0", "0", "0", "extra"}));
    QCOMPARE(NTPStatus::Read("h\nh\n*1.2.3.4 r 1 p 1 2 3 4 5 6", true).rows[0][4], QStringLiteral("p"));
  }

  // One endless line (the reply may be 32 MB): its row is cut to a few cells of a short text, and
  // nothing past the bounds is split into words.
  void longLinesAreBounded_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("form");
    const QByteArray peer("h\nh\n*10.0.0.7 .PPS. 1 u 1 64 377 0.1 0.1 0.1 ");
    const QByteArray clock("System clock synchronized: yes\n");
    QTest::newRow("peer row of 1 MB of words")
        << peer + QByteArray("word ").repeated(200000) << int(NTPStatus::Form::PeerTable);
    QTest::newRow("peer row of 32 MB of words")
        << peer + QByteArray("w ").repeated(16 << 20) << int(NTPStatus::Form::PeerTable);
    QTest::newRow("clock line of 1 MB")
        << clock + "x\n" + QByteArray(1 << 20, 'x') << int(NTPStatus::Form::ClockStatus);
    // A cut never splits a character: "é" is two bytes, the first at an odd place.
    QTest::newRow("clock line of wide characters")
        << clock + "x\nx" + QByteArray("\xC3\xA9").repeated(1 << 18) << int(NTPStatus::Form::ClockStatus);
  }
  void longLinesAreBounded() {
    QFETCH(QByteArray, text);
    const NTPStatus status = NTPStatus::Read(text, true);
    QTEST(int(status.form), "form");
    QVERIFY(!status.rows.isEmpty());
    for (const QStringList& row : status.rows) {
      QVERIFY2(row.size() <= NTPStatus::kMaximumCells, qPrintable(QString::number(row.size())));
      qsizetype characters = 0;
      for (const QString& cell : row) {
        characters += cell.size();
        QVERIFY(!cell.contains(QChar::ReplacementCharacter));
      }
      QVERIFY2(characters <= NTPStatus::kMaximumLineLength + 1, qPrintable(QString::number(characters)));
    }
    // A line shown whole and cut says so.
    if (status.form == NTPStatus::Form::ClockStatus)
      QVERIFY(status.rows.constLast().constLast().endsWith(QChar(0x2026)));
  }

  void tallyColors_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QColor>("color");
    QTest::newRow("*") << "*" << QColor(0x00BB00);
    QTest::newRow("o") << "o" << QColor(0x00BB00);
    QTest::newRow("O") << "O" << QColor(0x00BB00);
    QTest::newRow("+") << "+" << QColor(0x00BBBB);
    QTest::newRow("x") << "x" << QColor(0xBB8800);
    QTest::newRow("-") << "-" << QColor(0xBB8800);
    QTest::newRow("blank") << " " << QColor(0xBB0000);
    QTest::newRow("letter") << "p" << QColor();
    QTest::newRow("whole line") << "Time zone: UTC" << QColor();
  }
  void tallyColors() {
    QFETCH(QString, cell);
    QFETCH(QColor, color);
    QCOMPARE(NTPStatus::TallyColor(cell).value_or(QColor()), color);
  }
};
VS_TEST(NTPStatusTest)

class CPUInfoReadingTest : public QObject {
  Q_OBJECT
 private slots:
  void figures() {
    const CPUInfoReading reading = CPUInfoReading::Read(CPUInfo({}));
    QCOMPARE(reading.outcome, CPUInfoReading::Outcome::Good);
    QCOMPARE(reading.uptime, QStringLiteral("1 day, 1 hour, 0 minutes"));
    QCOMPARE(reading.loads[0].text, QStringLiteral("25.0%"));
    QCOMPARE(reading.loads[0].bar, 0.25);
    QCOMPARE(reading.loads[2].text, QStringLiteral("75.0%"));
    QCOMPARE(reading.memory.text, QStringLiteral("50.0%"));
    QCOMPARE(reading.memory.bar, 0.5);
    QVERIFY(reading.temperature);
    QCOMPARE(reading.temperature->text, QStringLiteral("55°C"));
    QCOMPARE(reading.temperature->yellowLevel, 0.6);
    QCOMPARE(reading.cores, QStringLiteral("Dual Core i.MX8M Mini"));
    QCOMPARE(reading.speed, QStringLiteral("1200~1800 MHz"));
    QCOMPARE(reading.iopFirmware, QStringLiteral("1.2.3"));
    QCOMPARE(reading.iopSpeed, QStringLiteral("200 MHz"));
    QCOMPARE(reading.webLibVersion, QStringLiteral("5.0.1"));
    QCOMPARE(reading.coreVersion, QStringLiteral("core-5.0.0"));
  }

  void loads_data() {
    QTest::addColumn<quint32>("load");
    QTest::addColumn<quint16>("cores");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("bar");
    QTest::newRow("0.5 on 2") << quint32(32768) << quint16(2) << "25.0%" << 0.25;
    QTest::newRow("0.04 on 4, sliver") << quint32(2621) << quint16(4) << "1.0%" << 0.02;
    QTest::newRow("3 on 2, beyond full") << quint32(3 * 65536) << quint16(2) << "150.0%" << 1.5;
    QTest::newRow("no cores") << quint32(65536) << quint16(0) << "-" << 0.0;
  }
  void loads() {
    QFETCH(quint32, load);
    QFETCH(quint16, cores);
    CPUFields fields;
    fields.loads[0] = load;
    fields.cores = cores;
    const CPUInfoReading reading = CPUInfoReading::Read(CPUInfo(fields));
    QTEST(reading.loads[0].text, "text");
    QFETCH(double, bar);
    QVERIFY(qAbs(reading.loads[0].bar - bar) < 1e-6);
  }

  void memory_data() {
    QTest::addColumn<quint32>("total");
    QTest::addColumn<quint32>("free");
    QTest::addColumn<quint32>("used");
    QTest::addColumn<QString>("text");
    QTest::newRow("used from free") << quint32(1000) << quint32(250) << quint32(0) << "75.0%";
    QTest::newRow("used given") << quint32(1000) << quint32(0) << quint32(1000) << "100.0%";
    QTest::newRow("no memory") << quint32(0) << quint32(0) << quint32(0) << "-";
    // Count times unit beyond 32 bits.
    QTest::newRow("large") << quint32(0xFFFFFFFF) << quint32(0x7FFFFFFF) << quint32(0) << "50.0%";
  }
  void memory() {
    CPUFields fields;
    QFETCH(quint32, total);
    QFETCH(quint32, free);
    QFETCH(quint32, used);
    fields.total = total;
    fields.free = free;
    fields.used = used;
    QTEST(CPUInfoReading::Read(CPUInfo(fields)).memory.text, "text");
  }

  void temperature_data() {
    QTest::addColumn<quint32>("reading");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("bar");
    QTest::addColumn<double>("yellow");
    QTest::newRow("full") << quint32(100000) << 2 << 1.0 << 0.5;
    QTest::newRow("sliver") << quint32(30000) << 2 << 0.02 << 0.5;
    QTest::newRow("70 mini") << quint32(70000) << 3 << 0.57144 << 0.6;
  }
  void temperature() {
    CPUFields fields;
    QFETCH(quint32, reading);
    QFETCH(int, type);
    QFETCH(double, bar);
    fields.temperature = reading;
    fields.type = quint8(type);
    const auto temperature = CPUInfoReading::Read(CPUInfo(fields)).temperature;
    QVERIFY(temperature);
    QVERIFY2(qAbs(temperature->bar - bar) < 1e-4, qPrintable(QString::number(temperature->bar)));
    QTEST(temperature->yellowLevel, "yellow");
    fields.temperature = 0;
    QVERIFY(!CPUInfoReading::Read(CPUInfo(fields)).temperature);
  }

  void texts_data() {
    QTest::addColumn<quint16>("cores");
    QTest::addColumn<int>("type");
    QTest::addColumn<quint16>("low");
    QTest::addColumn<quint16>("high");
    QTest::addColumn<QString>("coresText");
    QTest::addColumn<QString>("speed");
    QTest::newRow("3 nano") << quint16(3) << 2 << quint16(1800) << quint16(1800) << "3 Core i.MX8M Nano"
                            << "1800 MHz";
    QTest::newRow("quad, no type") << quint16(4) << 0 << quint16(1200) << quint16(1800) << "Quad Core"
                                   << "1200~1800 MHz";
    QTest::newRow("single pxa") << quint16(1) << 1 << quint16(800) << quint16(800) << "Single Core PXA166"
                                << "800 MHz";
    QTest::newRow("upper clock first") << quint16(2) << 0 << quint16(1800) << quint16(1200) << "Dual Core"
                                       << "1200~1800 MHz";
  }
  void texts() {
    CPUFields fields;
    QFETCH(quint16, cores);
    QFETCH(int, type);
    QFETCH(quint16, low);
    QFETCH(quint16, high);
    fields.cores = cores;
    fields.type = quint8(type);
    fields.low = low;
    fields.high = high;
    const CPUInfoReading reading = CPUInfoReading::Read(CPUInfo(fields));
    QTEST(reading.cores, "coresText");
    QTEST(reading.speed, "speed");
  }

  void emptyTexts() {
    CPUFields fields;
    fields.iop = fields.webLib = fields.core = "";
    fields.iopSpeed = 0;
    const CPUInfoReading reading = CPUInfoReading::Read(CPUInfo(fields));
    QCOMPARE(reading.iopFirmware + reading.webLibVersion + reading.coreVersion + reading.iopSpeed,
             QStringLiteral("----"));
  }

  // A short reply is an error: nothing of it is shown as a figure.
  void shortAndServerError() {
    const CPUInfoReading shortReading = CPUInfoReading::Read(CPUInfo({}).left(143));
    QCOMPARE(shortReading.outcome, CPUInfoReading::Outcome::Short);
    QCOMPARE(shortReading.error, QStringLiteral("Incomplete reply (143 of 144 bytes)"));
    QCOMPARE(shortReading.uptime, QStringLiteral("-"));
    QCOMPARE(CPUInfoReading::Read("<h1>500 internal server error</h1>").outcome, CPUInfoReading::Outcome::ServerError);
  }
};
VS_TEST(CPUInfoReadingTest)

class StatusReadingTest : public QObject {
  Q_OBJECT
 private slots:
  void marks_data() {
    QTest::addColumn<quint32>("expected");
    QTest::addColumn<quint32>("running");
    QTest::addColumn<quint16>("count");
    QTest::addColumn<bool>("cpu");
    QTest::addColumn<bool>("log");
    QTest::newRow("no mask, all") << quint32(0) << quint32(0xFFF) << quint16(0) << false << false;
    QTest::newRow("no mask, one missing") << quint32(0) << quint32(0x7FF) << quint16(1) << true << true;
    QTest::newRow("mask covered") << quint32(0x1F) << quint32(0x3F) << quint16(0) << false << false;
    QTest::newRow("mask not covered") << quint32(0x1F) << quint32(0xF) << quint16(0) << true << false;
  }
  void marks() {
    StatusFields fields;
    QFETCH(quint32, expected);
    QFETCH(quint32, running);
    QFETCH(quint16, count);
    fields.expected = expected;
    fields.running = running;
    fields.count = count;
    const auto reading = StatusReading::Read(Status(fields));
    QVERIFY(reading);
    QTEST(reading->cpuWarning(), "cpu");
    QTEST(reading->logWarning(), "log");
  }

  void notRead() {
    QVERIFY(!StatusReading::Read({}));
    QVERIFY(!StatusReading::Read(Status({}).left(51)));
    QByteArray lying = Status({});
    PutBE32(lying, 4, 40);
    QVERIFY(!StatusReading::Read(lying));
  }

  void lights_data() {
    QTest::addColumn<quint16>("board");
    QTest::addColumn<quint32>("expected");
    QTest::addColumn<quint32>("running");
    // One letter per row: g running, r stopped, n not reported, h hidden.
    QTest::addColumn<QString>("lights");
    QTest::addColumn<QString>("row2");
    QTest::addColumn<QString>("row3");
    QTest::addColumn<QString>("row6");
    QTest::newRow("gen2, nothing reported") << quint16(0x1001) << quint32(0) << quint32(0xFFFF) << "nnnnnnhnnnnnn"
                                            << "Front-Panel UI"
                                            << "System Bus"
                                            << "Serial Port Driver";
    QTest::newRow("gen2, netd stopped") << quint16(0x1001) << quint32(0x1FFF) << quint32(0x1FDF) << "gggggrggggggg"
                                        << "Front-Panel UI"
                                        << "System Bus"
                                        << "Serial Port Driver";
    QTest::newRow("gen3, ui on bit 13") << quint16(0x2003) << quint32(0x3FBB) << quint32(0x2FBB) << "gggggghgggggr"
                                        << "GUI Application"
                                        << "I/O Coprocessor"
                                        << "";
    QTest::newRow("gen3, ui stopped") << quint16(0x2003) << quint32(0x3FFB) << quint32(0x1FFB) << "ggrgggggggggg"
                                      << "GUI Application"
                                      << "I/O Coprocessor"
                                      << "";
    QTest::newRow("high bits ignored") << quint16(0x1001) << quint32(0xFFFFC001) << quint32(0xC000) << "rnnnnnhnnnnnn"
                                       << "Front-Panel UI"
                                       << "System Bus"
                                       << "Serial Port Driver";
  }
  void lights() {
    StatusFields fields;
    QFETCH(quint16, board);
    QFETCH(quint32, expected);
    QFETCH(quint32, running);
    fields.board = board;
    fields.expected = expected;
    fields.running = running;
    const auto reading = StatusReading::Read(Status(fields));
    QVERIFY(reading);
    QString letters;
    for (const auto& light : reading->Lights()) {
      if (!light)
        letters += 'h';
      else if (*light == StatusReading::Light::Running)
        letters += 'g';
      else if (*light == StatusReading::Light::Stopped)
        letters += 'r';
      else
        letters += 'n';
    }
    QTEST(letters, "lights");
    QTEST(reading->Caption(2), "row2");
    QTEST(reading->Caption(3), "row3");
    QTEST(reading->Caption(6), "row6");
    QCOMPARE(ProcessLightColor(reading->Lights()[0]).isValid(), true);
  }

  void processNames() {
    QCOMPARE(StatusReading::ProcessName(2, false), QStringLiteral("(vsfpuid)"));
    QCOMPARE(StatusReading::ProcessName(2, true), QStringLiteral("(vsui)"));
    QCOMPARE(StatusReading::ProcessName(3, true), QStringLiteral("(vsiod)"));
    QCOMPARE(StatusReading::ProcessName(11, true), QStringLiteral("(vswsd)"));
    QCOMPARE(ProcessLightColor(StatusReading::Light::Running), QColor(0x00FF44));
    QCOMPARE(ProcessLightColor(StatusReading::Light::Stopped), QColor(0xFF0022));
    QCOMPARE(ProcessLightColor(StatusReading::Light::NotReported), QColor(0x7A7A7A));
    QCOMPARE(ProcessLightColor(std::nullopt), QColor(0x666666));
  }

  void debugCaption_data() {
    QTest::addColumn<quint16>("flags");
    QTest::addColumn<QString>("caption");
    QTest::newRow("0") << quint16(0) << "Enable Debug Mode";
    QTest::newRow("1") << quint16(1) << "Debugging Mode (1)";
    QTest::newRow("0x301") << quint16(0x301) << "Debugging Mode (3)";
    QTest::newRow("all") << quint16(0xFFFF) << "Debugging Mode (16)";
  }
  void debugCaption() {
    StatusFields fields;
    QFETCH(quint16, flags);
    fields.debug = flags;
    QTEST(StatusReading::Read(Status(fields))->DebugCaption(), "caption");
  }
};
VS_TEST(StatusReadingTest)

class SMPTEInfoTest : public QObject {
  Q_OBJECT
 private slots:
  void display_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("display");
    QTest::newRow("timecode") << SMPTE(0x01020304, 0, 1, 0, 0, false) << true << "01:02:03:04";
    QTest::newRow("format 2") << SMPTE(0, 0, 0, 0, 0, false, 2) << false << "Format: 2";
    QTest::newRow("short") << SMPTE(0x01020304, 0, 1, 0, 0, false).left(15) << false << "   Error   ";
    QTest::newRow("page") << QByteArray("<html>") << false << "   Error   ";
    QTest::newRow("empty") << QByteArray() << false << "   Error   ";
  }
  void display() {
    QFETCH(QByteArray, reply);
    const SMPTEInfo info = SMPTEInfo::Read(reply);
    QTEST(info.valid, "valid");
    QTEST(info.display, "display");
  }

  void fields() {
    const SMPTEInfo info = SMPTEInfo::Read(SMPTE(0, 1, 0, 200, 72, true));
    QCOMPARE(info.source, quint8(1));
    QCOMPARE(info.levelHigh, quint8(200));
    QCOMPARE(info.levelLow, quint8(72));
    QVERIFY(info.signal);
    QCOMPARE(SMPTEInfo::Failed(110).display, QStringLiteral("HTTP: 110"));
  }

  void volume_data() {
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<double>("level");
    QTest::addColumn<qint64>("whole");
    QTest::newRow("1") << 10 << 11 << -48.131 << qint64(-48);
    QTest::newRow("3") << 0 << 3 << -38.588 << qint64(-38);
    QTest::newRow("128") << 0 << 128 << -5.987 << qint64(-5);
    QTest::newRow("255") << 0 << 255 << 0.0 << qint64(0);
  }
  void volume() {
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(double, level);
    const double volume = SMPTEInfo::VolumeFromRange(quint8(low), quint8(high));
    QCOMPARE(volume, level);
    QTEST(SMPTEInfo::WholeDecibels(volume), "whole");
  }

  void emptySpan() {
    const double volume = SMPTEInfo::VolumeFromRange(9, 9);
    QVERIFY(std::isinf(volume) && volume < 0);
    QCOMPARE(SMPTEInfo::WholeDecibels(volume), std::numeric_limits<qint64>::min());
    QCOMPARE(SMPTEInfo::WholeDecibels(SMPTEInfo::VolumeFromRange(200, 100)), std::numeric_limits<qint64>::min());
  }

  void levelText_data() {
    QTest::addColumn<double>("average");
    QTest::addColumn<bool>("signal");
    QTest::addColumn<QString>("text");
    QTest::newRow("no signal") << -3.0 << false << "No Signal";
    QTest::newRow("low") << -14.0 << true << "Low Signal";
    QTest::newRow("-13.8") << -13.8333 << true << "-13.8 dBFS";
    QTest::newRow("-.2") << -0.1667 << true << "-.2 dBFS";
    QTest::newRow("0") << 0.0 << true << ".0 dBFS";
  }
  void levelText() {
    QFETCH(double, average);
    QFETCH(bool, signal);
    QTEST(SMPTEInfo::LevelText(average, signal), "text");
  }
};
VS_TEST(SMPTEInfoTest)

class VariableReplyTest : public QObject {
  Q_OBJECT
 private slots:
  void read_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("rows");
    QTest::newRow("two") << QByteArray(
                                "b\0"
                                "2\0"
                                "a\0"
                                "1\0\0",
                                9)
                         << "b=2 a=1";
    QTest::newRow("separator") << QByteArray(
                                      "v\0"
                                      "5\0"
                                      "*\0"
                                      "*\0"
                                      "n\0"
                                      "7\0",
                                      12)
                               << "v=5 n=7!";
    QTest::newRow("second separator, half star") << QByteArray(
                                                        "*\0"
                                                        "*\0"
                                                        "*\0"
                                                        "*\0"
                                                        "*\0"
                                                        "x\0",
                                                        12)
                                                 << "*=x!";
    QTest::newRow("empty value") << QByteArray(
                                        "a\0\0"
                                        "b\0"
                                        "c\0",
                                        7)
                                 << "a= b=c";
    QTest::newRow("last value unterminated") << QByteArray(
                                                    "a\0"
                                                    "1\0"
                                                    "b\0"
                                                    "2",
                                                    7)
                                             << "a=1 b=";
    QTest::newRow("name unterminated") << QByteArray(
                                              "a\0"
                                              "1\0"
                                              "b",
                                              5)
                                       << "a=1";
    QTest::newRow("no zero byte") << QByteArray("<html>error</html>") << "";
    QTest::newRow("bytes after the end") << QByteArray(
                                                "a\0"
                                                "1\0\0"
                                                "b\0"
                                                "2\0",
                                                9)
                                         << "a=1";
  }
  void read() {
    QFETCH(QByteArray, body);
    QStringList texts;
    for (const VariableReplyRow& row : VariableReply::Read(body).rows)
      texts << row.name + QLatin1Char('=') + row.value + (row.nonVolatile ? QStringLiteral("!") : QString());
    QTEST(texts.join(QLatin1Char(' ')), "rows");
  }

  // Rows past the bound are counted, the separator among them too; a long text is cut at a
  // character's start and ends in "…".
  void bounds_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qsizetype>("rows");
    QTest::addColumn<qsizetype>("omitted");
    QTest::addColumn<bool>("shortened");
    QTest::addColumn<QString>("lastValue");
    constexpr qsizetype kRows = VariableReplyRows::kMaximumRows;
    constexpr qsizetype kLength = VariableReplyRows::kMaximumTextLength;
    QByteArray many;
    for (qsizetype i = 0; i < kRows + 5; ++i) {
      many += "v" + QByteArray::number(i) + '\0' + QByteArray::number(i) + '\0';
      if (i == kRows - 2) many += QByteArray("*\0*\0", 4);
    }
    QTest::newRow("rows past the bound") << many << kRows << qsizetype(5) << false << QString::number(kRows - 1);
    QTest::newRow("exactly the bound") << QByteArray("a\0", 2) + QByteArray(kLength, 'x') + '\0' << qsizetype(1)
                                       << qsizetype(0) << false << QString(kLength, QLatin1Char('x'));
    QTest::newRow("one byte more") << QByteArray("a\0", 2) + QByteArray(kLength + 1, 'x') + '\0' << qsizetype(1)
                                   << qsizetype(0) << true << QString(kLength, QLatin1Char('x')) + QChar(0x2026);
    // "é" (two bytes) across the cut is left out whole.
    QTest::newRow("character across the cut")
        << QByteArray("a\0", 2) + QByteArray(kLength - 1, 'x') + "\xc3\xa9yy" + '\0' << qsizetype(1) << qsizetype(0)
        << true << QString(kLength - 1, QLatin1Char('x')) + QChar(0x2026);
    QTest::newRow("long name") << QByteArray(3 * kLength, 'n') + QByteArray("\0" "1\0", 3) << qsizetype(1)
                               << qsizetype(0) << true << QStringLiteral("1");
  }
  void bounds() {
    QFETCH(QByteArray, body);
    const VariableReplyRows read = VariableReply::Read(body);
    QTEST(read.rows.size(), "rows");
    QTEST(read.omitted, "omitted");
    QTEST(read.shortened, "shortened");
    QTEST(read.rows.last().value, "lastValue");
    for (const VariableReplyRow& row : read.rows)
      QVERIFY(row.name.size() <= VariableReplyRows::kMaximumTextLength + 1);
  }
};
VS_TEST(VariableReplyTest)

class LogRecordsTest : public QObject {
  Q_OBJECT
 private slots:
  void framing() {
    const auto frame = LogRecordFrame::Read(LogRecord(7, "pos-9", "one\ntwo\n"));
    QVERIFY(frame);
    QCOMPARE(frame->session, quint32(7));
    QCOMPARE(frame->cursor, QByteArray("pos-9") + QByteArray(251, '\0'));
    QCOMPARE(frame->text().toByteArray(), QByteArray("one\ntwo\n"));
    // Bytes beyond the stated length are not part of the record.
    const auto trailing = LogRecordFrame::Read(LogRecord(7, "p", "abc") + "zzz");
    QVERIFY(trailing);
    QCOMPARE(trailing->text().toByteArray(), QByteArray("abc"));
    QCOMPARE(LogRecordFrame::Read(LogRecord(1, "p", ""))->text().toByteArray(), QByteArray());
  }

  // The position marker is opaque: all 256 bytes come back, zero and high bytes included.
  void markerKeptWhole() {
    QByteArray marker(256, '\0');
    marker.replace(0, 6, QByteArray::fromHex("0a00ff80c3fe"));
    marker[255] = char(0xA5);
    const auto frame = LogRecordFrame::Read(LogRecord(7, marker, "x"));
    QVERIFY(frame);
    QCOMPARE(frame->cursor, marker);
  }

  void notRead_data() {
    QTest::addColumn<QByteArray>("record");
    QByteArray below = LogRecord(1, "p", "text");
    PutBE32(below, 4, 271);
    QByteArray beyond = LogRecord(1, "p", "text");
    PutBE32(beyond, 4, 272 + 5);
    QTest::newRow("length below the head") << below;
    QTest::newRow("length beyond the bytes") << beyond;
    QTest::newRow("shorter than the head") << LogRecord(1, "p", "").left(271);
    QTest::newRow("huge length") << [] {
      QByteArray huge = LogRecord(1, "p", "x");
      PutBE32(huge, 4, 0xFFFFFFFF);
      return huge;
    }();
  }
  void notRead() {
    QFETCH(QByteArray, record);
    QVERIFY(!LogRecordFrame::Read(record));
  }

  void commands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "Doors open"
                           << "LOG \"Doors open\"";
    QTest::newRow("quote") << "say \"hi\""
                           << "LOG \"say \\\"hi\\\"\"";
    QTest::newRow("line break") << "a\nLOG RESET"
                                << "LOG \"a\\nLOG RESET\"";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("too long") << QString(LogCommands::kMaximumTextLength + 1, QLatin1Char('x')) << "";
    QTest::newRow("longest") << QString(LogCommands::kMaximumTextLength, QLatin1Char('x'))
                             << "LOG \"" + QString(LogCommands::kMaximumTextLength, QLatin1Char('x')) + "\"";
  }
  void commands() {
    QFETCH(QString, text);
    QTEST(LogCommands::AddText(text).value_or(QString()), "line");
  }

  void mark() {
    QCOMPARE(LogCommands::Mark().size(), 54);
    QCOMPARE(LogCommands::Mark(), QStringLiteral("LOG \"------------------------------------------------\""));
  }
};
VS_TEST(LogRecordsTest)

#include "LiveRecords_test.moc"
