// A controller's clock texts: the two NTP forms both ways, the interval rows, the time-info reply,
// the format flags, the 12-hour clock and the time-zone list; chrony reading the server lines.
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ClockTexts.h"
#include "TestRegistry.h"
#include "WaitGuard.h"

using namespace ClockTexts;

class ClockTextsTest : public QObject {
  Q_OBJECT
 private slots:
  void intervals_data() {
    QTest::addColumn<qint64>("maxPoll");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("minPoll");
    QTest::newRow("6") << qint64(6) << "1 minute" << qint64(64) << qint64(5);
    QTest::newRow("7") << qint64(7) << "2 minutes" << qint64(128) << qint64(6);
    QTest::newRow("11") << qint64(11) << "34 minutes" << qint64(2048) << qint64(6);
    QTest::newRow("12") << qint64(12) << "1 hour" << qint64(4096) << qint64(6);
    QTest::newRow("13") << qint64(13) << "2 hours" << qint64(8192) << qint64(7);
    QTest::newRow("17") << qint64(17) << "36 hours" << qint64(131072) << qint64(11);
  }
  void intervals() {
    QFETCH(qint64, maxPoll);
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    QFETCH(qint64, minPoll);
    QCOMPARE(MaxPollText(maxPoll), text);
    QCOMPARE(MaxPollToSeconds(maxPoll), seconds);
    QCOMPARE(MinPollFor(maxPoll), minPoll);
    QCOMPARE(SecondsToMaxPoll(seconds), maxPoll);
  }

  void secondsToMaxPoll_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("maxPoll");
    QTest::newRow("0") << qint64(0) << qint64(6);
    QTest::newRow("negative") << qint64(-5) << qint64(6);
    QTest::newRow("65") << qint64(65) << qint64(7);
    QTest::newRow("2049") << qint64(2049) << qint64(12);
    QTest::newRow("65536") << qint64(65536) << qint64(16);
    QTest::newRow("65537") << qint64(65537) << qint64(17);
    QTest::newRow("huge") << (qint64(1) << 40) << qint64(17);
  }
  void secondsToMaxPoll() {
    QFETCH(qint64, seconds);
    QFETCH(qint64, maxPoll);
    QCOMPARE(SecondsToMaxPoll(seconds), maxPoll);
    QCOMPARE(MaxPollToSeconds(-1), qint64(64));
    QCOMPARE(MaxPollToSeconds(18), qint64(64));
  }

  void buildNTPText_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint64>("maxPoll");
    QTest::addColumn<bool>("hostList");
    QTest::addColumn<QString>("text");
    QTest::newRow("host list") << QStringList{"a.example", "b.example"} << qint64(11) << true
                               << "a.example b.example+2048";
    QTest::newRow("host list, none") << QStringList{} << qint64(12) << true << "+4096";
    QTest::newRow("server lines, one") << QStringList{"a.example"} << qint64(6) << false
                                       << "server a.example iburst minpoll 5 maxpoll 6\n";
    QTest::newRow("server lines, 36 h")
        << QStringList{"a", "b"} << qint64(17) << false
        << "server a iburst minpoll 11 maxpoll 17\nserver b iburst minpoll 11 maxpoll 17\n";
    QTest::newRow("server lines, none") << QStringList{"not a host", ""} << qint64(12) << false << "";
    QTest::newRow("lines that are no host")
        << QStringList{" a", "b ", "c:123", "fe80::1", "d,e", "", "10.0.0.1", "f_g-h"} << qint64(12) << true
        << "10.0.0.1 f_g-h+4096";
  }
  void buildNTPText() {
    QFETCH(QStringList, lines);
    QFETCH(qint64, maxPoll);
    QFETCH(bool, hostList);
    QFETCH(QString, text);
    QCOMPARE(BuildNTPText(lines, maxPoll, hostList), text);
  }

  void parseNTPText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint64>("maxPoll");
    QTest::addColumn<bool>("hostList");
    QTest::newRow("host list") << "a b c+4096" << QStringList{"a", "b", "c"} << qint64(12) << true;
    QTest::newRow("two blanks") << "a  b+4096" << QStringList{"a", "", "b"} << qint64(12) << true;
    QTest::newRow("seconds not a number") << "a+x" << QStringList{"a"} << qint64(6) << true;
    QTest::newRow("second plus") << "a+1024+9" << QStringList{"a"} << qint64(10) << true;
    QTest::newRow("server lines") << "server a iburst minpoll 6 maxpoll 12\nserver b iburst minpoll 6 maxpoll 12\n"
                                  << QStringList{"a", "b"} << qint64(12) << false;
    QTest::newRow("no maxpoll") << "server a iburst\n" << QStringList{"a"} << qint64(17) << false;
    QTest::newRow("capitals") << "server a MAXPOLL 9\n" << QStringList{"a"} << qint64(9) << false;
    QTest::newRow("maxpoll no row") << "server a maxpoll 4\n" << QStringList{"a"} << qint64(-1) << false;
    QTest::newRow("first maxpoll wins") << "server a maxpoll 9\nserver b maxpoll 14\n"
                                        << QStringList{"a", "b"} << qint64(9) << false;
  }
  void parseNTPText() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(qint64, maxPoll);
    QFETCH(bool, hostList);
    const NTPServers servers = ParseNTPText(text);
    QCOMPARE(servers.lines, lines);
    QCOMPARE(servers.maxPoll, maxPoll);
    QCOMPARE(servers.hostListForm, hostList);
  }

  // What one form builds, the reader gives back, in both forms and at every interval.
  void roundTrip() {
    const QStringList hosts{"0.pool.ntp.org", "time.example", "10.0.0.1"};
    for (bool hostList : {true, false}) {
      for (const qint64 maxPoll :
           {kFirstMaxPoll, kFirstMaxPoll + 1, kDefaultMaxPoll, kDefaultMaxPoll + 1, kLastMaxPoll}) {
        const NTPServers back = ParseNTPText(BuildNTPText(hosts, maxPoll, hostList));
        QCOMPARE(back.lines, hosts);
        QCOMPARE(back.maxPoll, maxPoll);
        QCOMPARE(back.hostListForm, hostList);
      }
    }
  }

  void presets() {
    const QList<NTPPreset> presets = NTPPresets();
    QCOMPARE(presets.size(), 8);
    QCOMPARE(presets.first().caption, QStringLiteral("NTP Global Pool (pool.ntp.org)"));
    QCOMPARE(presets.first().hosts, DefaultNTPHosts());
    QCOMPARE(DefaultNTPHosts(), (QStringList{"0.pool.ntp.org", "1.pool.ntp.org", "2.pool.ntp.org", "3.pool.ntp.org"}));
    QCOMPARE(presets.last().hosts.size(), 1);
    for (const NTPPreset& preset : presets)
      for (const QString& host : preset.hosts) QVERIFY2(IsHostLine(host), qPrintable(host));
  }

  void timeInfo_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("ntp");
    QTest::addColumn<QString>("zone");
    QTest::newRow("manual") << QByteArray("|Europe/Paris") << true << ""
                            << "Europe/Paris";
    QTest::newRow("more fields") << QByteArray("+1024|America/New_York|x|y") << true << "+1024"
                                 << "America/New_York";
    QTest::newRow("no bar") << QByteArray("Europe/Paris") << false << ""
                            << "";
    QTest::newRow("empty") << QByteArray() << false << ""
                           << "";
  }
  void timeInfo() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, valid);
    QFETCH(QString, ntp);
    QFETCH(QString, zone);
    const auto info = ParseTimeInfo(reply);
    QCOMPARE(info.has_value(), valid);
    if (!valid) return;
    QCOMPARE(info->ntpText, ntp);
    QCOMPARE(info->timeZone, zone);
  }

  void hours_data() {
    QTest::addColumn<qint64>("hour");
    QTest::addColumn<qint64>("shown");
    QTest::addColumn<bool>("pm");
    QTest::newRow("00:30") << qint64(0) << qint64(12) << false;
    QTest::newRow("11") << qint64(11) << qint64(11) << false;
    QTest::newRow("12:30") << qint64(12) << qint64(12) << true;
    QTest::newRow("13:30") << qint64(13) << qint64(1) << true;
    QTest::newRow("23") << qint64(23) << qint64(11) << true;
  }
  void hours() {
    QFETCH(qint64, hour);
    QFETCH(qint64, shown);
    QFETCH(bool, pm);
    QCOMPARE(ShownHour12(hour), shown);
    QCOMPARE(IsPM(hour), pm);
    QCOMPARE(HourFrom12(shown, pm), hour);
  }

  void formatFlags() {
    QCOMPARE(FormatFlags(4, true), qint64(20));
    QCOMPARE(FormatFlags(5, false), qint64(5));
    QCOMPARE(FormatFlags(7, true), qint64(23));
  }

  void timeZoneList() {
    const TimeZoneList list(
        QStringLiteral("Europe/Berlin\nEurope/Paris\nAmerica/New_York\nEurope/Rome\nUTC\n"
                       "America/Argentina/Cordoba\n/Nowhere\n"));
    QCOMPARE(list.Regions(), (QStringList{"Europe", "America", "Europe", "UTC", "America"}));
    QCOMPARE(list.Locations(QStringLiteral("europe")), (QStringList{"Berlin", "Paris", "Rome"}));
    QCOMPARE(list.Locations(QStringLiteral("America")), (QStringList{"New York", "Argentina/Cordoba"}));
    QVERIFY(list.Locations(QStringLiteral("UTC")).isEmpty());
    QCOMPARE(TimeZoneList::ZoneName(QStringLiteral("America"), QStringLiteral("New York")),
             QStringLiteral("America/New_York"));
    // A zone of three parts names itself again, never "America/Argentina".
    QCOMPARE(TimeZoneList::ZoneName(QStringLiteral("America"), QStringLiteral("Argentina/Cordoba")),
             QStringLiteral("America/Argentina/Cordoba"));
    QCOMPARE(TimeZoneList::ZoneName(QStringLiteral("UTC"), QString()), QStringLiteral("UTC/"));
  }

  // The shipped list: every line a zone the computer's own tz database knows, regions together.
  void shippedList() {
    const TimeZoneList& shipped = TimeZoneList::Shipped();
    const QStringList regions = shipped.Regions();
    QVERIFY(regions.contains(QStringLiteral("Europe")));
    QCOMPARE(regions.size(), QSet<QString>(regions.begin(), regions.end()).size());
    QVERIFY(shipped.Locations(QStringLiteral("America")).contains(QStringLiteral("New York")));
    for (const QString& region : regions)
      for (const QString& location : shipped.Locations(region)) {
        const QString zone = TimeZoneList::ZoneName(region, location);
        QVERIFY2(QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + zone), qPrintable(zone));
      }
  }
};
VS_TEST(ClockTextsTest)

// chrony reads the server lines that the clock dialog sends, for every preset and typed hosts, at
// the intervals where the minpoll rule changes: "chronyd -p" parses a configuration, prints every directive it accepted
// and fails on one it cannot read. The host-list form is no chrony configuration: the control row.
class ChronyReadsNTPTextTest : public QObject {
  Q_OBJECT
 private slots:
  void serverLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QList<QStringList> hostSets;
    for (const NTPPreset& preset : NTPPresets()) hostSets << preset.hosts;
    hostSets << QStringList{"10.0.0.1", "time_server-2.example", "ntp"};
    for (const QStringList& hosts : hostSets)
      for (const qint64 maxPoll :
           {kFirstMaxPoll, kFirstMaxPoll + 1, kDefaultMaxPoll, kDefaultMaxPoll + 1, kLastMaxPoll})
        QTest::addRow("%s, maxpoll %lld", qPrintable(hosts.first()), maxPoll)
            << BuildNTPText(hosts, maxPoll, false) << true;
    QTest::newRow("host-list form") << BuildNTPText(DefaultNTPHosts(), kDefaultMaxPoll, true) << false;
  }
  void serverLines() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const QString chronyd = QStandardPaths::findExecutable(QStringLiteral("chronyd"), {"/usr/sbin", "/sbin"});
    if (chronyd.isEmpty()) QSKIP("chrony is not installed");
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("chrony.conf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    QProcess chrony;
    chrony.start(chronyd, {"-p", "-f", file.fileName()});
    QVERIFY(chrony.waitForFinished(WaitGuard::kGuardMs));
    const QString errors = QString::fromLocal8Bit(chrony.readAllStandardError());
    QCOMPARE(chrony.exitStatus() == QProcess::NormalExit && chrony.exitCode() == 0 && errors.isEmpty(), accepted);
    if (accepted) QCOMPARE(QString::fromUtf8(chrony.readAllStandardOutput()), text);
  }
};
VS_TEST(ChronyReadsNTPTextTest)

#include "ClockTexts_test.moc"
