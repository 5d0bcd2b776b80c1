#include <fcntl.h>
#include <sched.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "discovery/DeviceManager.h"
#include "DiscoveryTestDoubles.h"
#include "EventLoopWait.h"
#include "catalogue/Node.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WaitGuard.h"
#include "catalogue/Touchscreen.h"

using namespace DiscoveryTest;

// Discovery for real: the manager's sockets and a python responder live in a network namespace
// of this test's own, with loop-back multicast and two more interfaces (a veth pair), so every
// reply could reach three sockets.
class DiscoveryMulticastTest : public QObject {
  Q_OBJECT

  ScopedControllerCreator mCreator;
  QString mIP;
  QString mNamespace;
  int mHomeNamespace = -1;
  bool mEntered = false;
  QProcess mResponder;
  int mPings = 0;
  int mSets = 0;

  bool Run(const QStringList& arguments) { return QProcess::execute(mIP, arguments) == 0; }
  // With `burst` every device answers a ping at the same moment. Answers once the responder
  // has taken the new set (it says so), so the next ping it hears is answered from it.
  [[nodiscard]] bool SetDevices(const QList<QStringList>& replies, bool burst = false) {
    QJsonArray list;
    for (const QStringList& fields : replies) list.append(QJsonArray::fromStringList(fields));
    const QJsonDocument command =
        burst ? QJsonDocument(QJsonObject{{QStringLiteral("burst"), list}}) : QJsonDocument(list);
    const int sets = mSets;
    mResponder.write(command.toJson(QJsonDocument::Compact) + '\n');
    return EventLoopWait::Until(
        [&] {
          ReadResponder();
          return mSets > sets;
        },
        10000);
  }
  void ReadResponder() {
    while (mResponder.canReadLine()) {
      const QByteArray line = mResponder.readLine().trimmed();
      if (line == "ping") ++mPings;
      if (line.startsWith("set ")) ++mSets;
    }
  }

 private slots:
  void initTestCase() {
    // No remote devices stored by earlier tests: only what answers here is listed.
    PreferencesModule::Initialize(QStringLiteral("vs-multicast-test"));
    if (geteuid() != 0) QSKIP("needs root for a network namespace");
    mIP = QStandardPaths::findExecutable(QStringLiteral("ip"), {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
    if (mIP.isEmpty()) QSKIP("the ip tool is missing");
    mNamespace = QStringLiteral("vsdisc%1").arg(QCoreApplication::applicationPid());
    if (!Run({"netns", "add", mNamespace})) QSKIP("cannot create a network namespace here");
    QVERIFY(Run({"-n", mNamespace, "link", "set", "lo", "up"}));
    QVERIFY(Run({"netns", "exec", mNamespace, mIP, "link", "set", "lo", "multicast", "on"}));
    QVERIFY(Run({"netns", "exec", mNamespace, mIP, "route", "add", "224.0.0.0/4", "dev", "lo"}));
    if (Run({"-n", mNamespace, "link", "add", "v0", "type", "veth", "peer", "name", "v1"})) {
      QVERIFY(Run({"-n", mNamespace, "addr", "add", "10.77.0.1/24", "dev", "v0"}));
      QVERIFY(Run({"-n", mNamespace, "addr", "add", "10.77.0.2/24", "dev", "v1"}));
      QVERIFY(Run({"-n", mNamespace, "link", "set", "v0", "up"}));
      QVERIFY(Run({"-n", mNamespace, "link", "set", "v1", "up"}));
    }
    // Sockets belong to the namespace of the thread that makes them: this one, from here on.
    mHomeNamespace = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int target = open(QFile::encodeName("/run/netns/" + mNamespace).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(mHomeNamespace >= 0 && target >= 0);
    mEntered = setns(target, CLONE_NEWNET) == 0;
    close(target);
    QVERIFY(mEntered);

    mResponder.start(mIP, {"netns", "exec", mNamespace, "/usr/bin/python3",
                           TestSupport::SupportDir() + QStringLiteral("/discovery_responder.py")});
    while (!mResponder.canReadLine()) QVERIFY(mResponder.waitForReadyRead(WaitGuard::kGuardMs));
    QCOMPARE(mResponder.readLine().trimmed(), QByteArray("ready"));
    connect(&mResponder, &QProcess::readyReadStandardOutput, this, &DiscoveryMulticastTest::ReadResponder);
  }
  void cleanupTestCase() {
    if (mResponder.state() != QProcess::NotRunning) {
      mResponder.kill();
      mResponder.waitForFinished(5000);
    }
    if (mEntered) setns(mHomeNamespace, CLONE_NEWNET);
    if (mHomeNamespace >= 0) close(mHomeNamespace);
    if (!mNamespace.isEmpty()) Run({"netns", "del", mNamespace});
  }

  void devicesAppearChangeAndTimeOut() {
    const QStringList controller = ControllerReply("C1", "127.0.0.1");
    const QStringList station = Fields(13, {{0, "T1"}, {1, "127.0.0.1"}, {3, "Lobby"}, {7, "4100"}, {10, "aa:bb"}});
    const QStringList node = Fields(11, {{0, "N1"}, {1, "127.0.0.1"}, {3, "Truss"}, {7, "12300"}, {10, "cc:dd"}});
    QVERIFY(SetDevices({controller, station, node}));
    DeviceManager manager;
    RecordingDelegate delegate;
    manager.AddDeviceManagerDelegate(&delegate);
    QTRY_COMPARE_WITH_TIMEOUT(manager.devices.size(), 3, 10000);
    auto* found = dynamic_cast<TestController*>(manager.devices.at(0));
    QVERIFY(found);
    // Two more replies to the controller, the first listed: the whole round between them (every
    // device's reply) has then been taken too.
    const int repliesWhenListed = found->replies;
    QVERIFY(EventLoopWait::Until([&] { return found->replies >= repliesWhenListed + 2; }, 20000));
    QCOMPARE(manager.devices.size(), 3);  // every later reply matched its device
    QCOMPARE(found->serialNumber, QString("C1"));
    QVERIFY(dynamic_cast<Touchscreen*>(manager.devices.at(1)));
    QVERIFY(dynamic_cast<Node*>(manager.devices.at(2)));
    QCOMPARE(manager.devices.at(2)->ipAddress(), QString("127.0.0.1"));
    // Each reply is taken once, however many discovery sockets share the port. The responder
    // writes a ping's line before it answers the next ping, so the first line after those already
    // written covers every reply taken so far.
    const int taken = found->replies;
    while (mResponder.waitForReadyRead(0)) {
    }
    ReadResponder();
    const int pingsWritten = mPings;
    QVERIFY(EventLoopWait::Until(
        [&] {
          ReadResponder();
          return mPings > pingsWritten;
        },
        20000));
    QVERIFY(taken >= 1);
    QVERIFY2(taken <= mPings, qPrintable(QStringLiteral("%1 replies taken for %2 sent").arg(taken).arg(mPings)));

    QStringList renamed = station;
    renamed[3] = QStringLiteral("Foyer");
    QVERIFY(SetDevices({controller, renamed, node}));
    QTRY_COMPARE_WITH_TIMEOUT(manager.devices.at(1)->deviceName, QString("Foyer"), 10000);
    QVERIFY(delegate.events.contains("updated:T1"));
    QCOMPARE(manager.devices.size(), 3);

    delegate.events.clear();
    QVERIFY(SetDevices({}));
    for (Device* device : std::as_const(manager.devices)) {
      QTRY_COMPARE_WITH_TIMEOUT(device->onlineState, qint64(Device::kStateNotAnswering), 15000);
    }
    QCOMPARE(delegate.events.count("timeout:C1"), 1);
    QCOMPARE(delegate.events.count("timeout:T1"), 1);
    QCOMPARE(delegate.events.count("timeout:N1"), 1);
  }

  // A large venue: 200 controllers answer one ping at once, and all of them are listed from
  // that one burst of replies: none is lost to a receive buffer the burst overruns and listed only
  // from a later ping's. The replies say which ping they answer, so the verdict asks the replies,
  // not how soon the manager read them.
  void burstOfRepliesFromALargeVenue() {
    constexpr qsizetype kUnusedField = 8;
    QList<QStringList> replies;
    for (int i = 1; i <= 200; ++i) {
      const QString mac =
          QStringLiteral("00:1a:2b:%1:%2:").arg(i / 256, 2, 16, QLatin1Char('0')).arg(i % 256, 2, 16, QLatin1Char('0'));
      replies << ControllerReply(QStringLiteral("V%1").arg(i), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("Stage %1").arg(i), mac + QStringLiteral("01"),
                                 mac + QStringLiteral("02"));
      replies.last()[kUnusedField] = QStringLiteral("{ping}");
    }
    QVERIFY(SetDevices(replies, true));
    const int pingsBefore = mPings;
    DeviceManager manager;
    QVERIFY(EventLoopWait::Until([&] { return manager.devices.size() >= 200; }, 20000));
    QCOMPARE(manager.devices.size(), qsizetype(200));
    // Every device was listed from the burst that listed the first.
    const auto* first = dynamic_cast<const TestController*>(manager.devices.first());
    QVERIFY(first);
    const QString firstPing = first->firstReply.value(kUnusedField);
    QVERIFY2(firstPing.toInt() >= 1, qPrintable(firstPing));
    QStringList later;
    for (const Device* device : std::as_const(manager.devices)) {
      const auto* controller = dynamic_cast<const TestController*>(device);
      QVERIFY(controller);
      if (controller->firstReply.value(kUnusedField) != firstPing)
        later << controller->serialNumber + u'@' + controller->firstReply.value(kUnusedField);
    }
    QVERIFY2(later.isEmpty(), qPrintable(QStringLiteral("listed from ping %1, but from a later ping: %2")
                                             .arg(firstPing, later.join(u' '))));
    // The responder says "ping" after its last reply is sent, so the list may be full before
    // the line has come: wait for it.
    QVERIFY(EventLoopWait::Until(
        [&] {
          ReadResponder();
          return mPings > pingsBefore;
        },
        20000));
    QVERIFY(SetDevices({}));
  }
};
VS_TEST(DiscoveryMulticastTest)

#include "DiscoveryMulticast_test.moc"
