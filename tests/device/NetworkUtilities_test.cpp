#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

#include "discovery/NetworkUtilities.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"

namespace {
QNetworkAddressEntry Entry(const QString& address, int prefixLength) {
  QNetworkAddressEntry entry;
  entry.setIp(QHostAddress(address));
  entry.setPrefixLength(prefixLength);
  return entry;
}

// A stand-in "ping" first on the PATH. It writes its arguments, one call per line, to a file and
// then acts as FAKE_PING_MODE says: "reply" answers, "unreachable" reports an ICMP error the way
// ping does (exit status 1), "late" answers after two seconds.
class FakePing {
 public:
  explicit FakePing(const QByteArray& mode) : mOldPath(qgetenv("PATH")) {
    const QString script = mFolder.filePath(QStringLiteral("ping"));
    QFile file(script);
    ready = file.open(QIODevice::WriteOnly) &&
            file.write("#!/bin/sh\n"
                       "echo \"$*\" >> \"$FAKE_PING_LOG\"\n"
                       "case \"$FAKE_PING_MODE\" in\n"
                       "  reply) echo \"64 bytes from $6: icmp_seq=1 ttl=64 time=0.1 ms\"; exit 0;;\n"
                       "  unreachable) echo \"From 10.0.0.1 icmp_seq=1 Destination Host Unreachable\"; exit 1;;\n"
                       "  late) sleep 2; echo \"64 bytes from $6: icmp_seq=1 ttl=64 time=2000 ms\"; exit 0;;\n"
                       "esac\nexit 2\n") > 0 &&
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    file.close();
    qputenv("FAKE_PING_LOG", mFolder.filePath(QStringLiteral("calls")).toUtf8());
    qputenv("FAKE_PING_MODE", mode);
    qputenv("PATH", mFolder.path().toUtf8() + ':' + mOldPath);
  }
  ~FakePing() {
    qputenv("PATH", mOldPath);
    qunsetenv("FAKE_PING_LOG");
    qunsetenv("FAKE_PING_MODE");
  }
  // The argument lists of the calls so far.
  QStringList Calls() const {
    QFile file(mFolder.filePath(QStringLiteral("calls")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  bool ready = false;

 private:
  QTemporaryDir mFolder;
  QByteArray mOldPath;
};

QString ProbeCall(const QString& address) { return QStringLiteral("-n -c 1 -w 1 -- ") + address; }
}  // namespace

class NetworkUtilitiesTest : public QObject {
  Q_OBJECT
 private slots:
  void hostInSubnets_data() {
    QTest::addColumn<QList<QNetworkAddressEntry>>("entries");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("reachable");
    const QList<QNetworkAddressEntry> lan{Entry("127.0.0.1", 8), Entry("192.168.1.20", 24)};
    QTest::newRow("same subnet") << lan << "192.168.1.50" << true;
    QTest::newRow("other subnet") << lan << "10.0.0.50" << false;
    QTest::newRow("loopback") << lan << "127.4.5.6" << true;
    QTest::newRow("next subnet up") << lan << "192.168.2.20" << false;
    QTest::newRow("no interfaces") << QList<QNetworkAddressEntry>{} << "192.168.1.50" << false;
    QTest::newRow("mask of zero matches all") << QList{Entry("10.1.1.1", 0)} << "203.0.113.7" << true;
    QTest::newRow("IPv6 entries are left out") << QList{Entry("::1", 0)} << "203.0.113.7" << false;
    // Unreadable fields count as 0.
    QTest::newRow("garbage is 0.0.0.0") << QList{Entry("0.0.0.9", 24)} << "not an address" << true;
  }
  void hostInSubnets() {
    QFETCH(QList<QNetworkAddressEntry>, entries);
    QFETCH(QString, address);
    QFETCH(bool, reachable);
    QCOMPARE(NetworkUtilities::IsHostReachable(address, entries), reachable);
  }

  // This computer always has its loopback interface.
  void hostOnThisComputer() {
    QVERIFY(NetworkUtilities::IsHostReachable(QStringLiteral("127.0.0.1")));
    QVERIFY(NetworkUtilities::IsHostReachable(QStringLiteral("127.200.1.1")));
  }

  void privateAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("isPrivate");
    QTest::newRow("10/8") << "10.200.1.1" << true;
    QTest::newRow("192.168/16") << "192.168.77.3" << true;
    QTest::newRow("172.16/12 first") << "172.16.5.5" << true;
    QTest::newRow("172.16/12 last") << "172.31.255.255" << true;
    QTest::newRow("below 172.16/12") << "172.15.255.255" << false;
    QTest::newRow("above 172.16/12") << "172.32.0.0" << false;
    QTest::newRow("192.169") << "192.169.0.1" << false;
    QTest::newRow("public") << "203.0.113.7" << false;
    QTest::newRow("11/8") << "11.0.0.1" << false;
  }
  void privateAddress() {
    QFETCH(QString, address);
    QFETCH(bool, isPrivate);
    QCOMPARE(NetworkUtilities::IsPrivateAddress(address), isPrivate);
  }

  void ping_data() {
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("reply") << QByteArray("reply") << "10.0.0.7" << true << QStringList{ProbeCall("10.0.0.7")};
    QTest::newRow("leading zeros read as decimal")
        << QByteArray("reply") << "010.000.000.007" << true << QStringList{ProbeCall("10.0.0.7")};
    // An error report mentions the sequence number too; only a reply counts.
    QTest::newRow("host unreachable") << QByteArray("unreachable") << "10.0.0.7" << false
                                      << QStringList{ProbeCall("10.0.0.7")};
    QTest::newRow("reply too late") << QByteArray("late") << "10.0.0.7" << false << QStringList{ProbeCall("10.0.0.7")};
    const QStringList none;
    QTest::newRow("host name") << QByteArray("reply") << "example.com" << false << none;
    QTest::newRow("empty") << QByteArray("reply") << "" << false << none;
    QTest::newRow("field above 255") << QByteArray("reply") << "10.0.0.256" << false << none;
    QTest::newRow("three fields") << QByteArray("reply") << "10.0.7" << false << none;
    QTest::newRow("five fields") << QByteArray("reply") << "10.0.0.7.1" << false << none;
    QTest::newRow("four digits") << QByteArray("reply") << "10.0.0.0007" << false << none;
    QTest::newRow("empty field") << QByteArray("reply") << "10..0.7" << false << none;
    QTest::newRow("blank") << QByteArray("reply") << " 10.0.0.7" << false << none;
    QTest::newRow("option") << QByteArray("reply") << "-f" << false << none;
    QTest::newRow("shell text") << QByteArray("reply") << "10.0.0.7;touch x" << false << none;
  }
  void ping() {
    QFETCH(QByteArray, mode);
    QFETCH(QString, address);
    QFETCH(bool, answered);
    QFETCH(QStringList, calls);
    FakePing fake(mode);
    QVERIFY(fake.ready);
    QCOMPARE(NetworkUtilities::PingHost(address), answered);
    QCOMPARE(fake.Calls(), calls);
  }

  // The system's ping against this computer and against an address nobody holds.
  void pingForReal() {
    if (QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty()) QSKIP("no ping program");
    QVERIFY(NetworkUtilities::PingHost(QStringLiteral("127.0.0.1")));
    QVERIFY(!NetworkUtilities::PingHost(QStringLiteral("198.51.100.77")));
  }

  void internet_data() {
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("probes");
    QTest::newRow("first probe answers") << QByteArray("reply") << true << 1;
    QTest::newRow("none answers") << QByteArray("unreachable") << false << 3;
  }
  void internet() {
    QFETCH(QByteArray, mode);
    QFETCH(bool, reachable);
    QFETCH(int, probes);
    FakePing fake(mode);
    QVERIFY(fake.ready);
    QCOMPARE(NetworkUtilities::IsInternetReachable(), reachable);
    QStringList expected;
    for (const QString& address : NetworkUtilities::ProbeAddresses().first(probes)) expected += ProbeCall(address);
    QCOMPARE(fake.Calls(), expected);
  }

  void checker_data() { internet_data(); }
  void checker() {
    QFETCH(QByteArray, mode);
    QFETCH(bool, reachable);
    FakePing fake(mode);
    QVERIFY(fake.ready);
    NetworkUtilities::InternetReachabilityChecker checker;
    QList<QThread*> reportThreads;
    QList<bool> answers;
    connect(&checker, &NetworkUtilities::InternetReachabilityChecker::InternetReachable, this,
            [&](NetworkUtilities::InternetReachabilityChecker* from, bool answer) {
              QCOMPARE(from, &checker);
              reportThreads.append(QThread::currentThread());
              answers.append(answer);
            });
    checker.StartChecking();
    checker.StartChecking();
    QCOMPARE(checker.result(), -1);
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
    QCOMPARE(answers.first(), reachable);
    QCOMPARE(reportThreads.first(), QThread::currentThread());
    QCOMPARE(checker.result(), reachable ? 1 : 0);
    // Once only: the worker has ended, and whatever its end posted here has been delivered.
    QVERIFY(checker.isFinished());
    QVERIFY(EventLoopWait::Turn());
    QCOMPARE(answers.size(), 1);
  }

  // A checker that goes away while it waits neither blocks nor reports.
  void checkerDestroyedEarly() {
    FakePing fake("reply");
    QVERIFY(fake.ready);
    bool reported = false;
    {
      NetworkUtilities::InternetReachabilityChecker checker;
      connect(&checker, &NetworkUtilities::InternetReachabilityChecker::InternetReachable, this,
              [&] { reported = true; });
      // Gone once its worker runs, in the delay before the first probe.
      std::atomic<bool> running = false;
      connect(&checker, &QThread::started, &checker, [&running] { running = true; }, Qt::DirectConnection);
      checker.StartChecking();
      QVERIFY(EventLoopWait::Until([&] { return running.load(); }, 10000));
    }
    QVERIFY(EventLoopWait::Turn());
    QVERIFY(!reported);
    QVERIFY(fake.Calls().isEmpty());
  }
};
VS_TEST(NetworkUtilitiesTest)

#include "NetworkUtilities_test.moc"
