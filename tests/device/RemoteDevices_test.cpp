#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include "DebugExtensions.h"
#include "DiscoveryTestDoubles.h"
#include "EventLoopWait.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WaitGuard.h"
#include "discovery/DeviceManager.h"

using namespace DiscoveryTest;

// Remote controllers pinged over HTTP at a python peer that plays "/get.cgi?req=ping".
class RemoteDevicesTest : public QObject {
  Q_OBJECT

  ScopedControllerCreator mCreator;
  QProcess mPeer;
  QString mAddress;
  QStringList mRequests;
  int mAnswersTaken = 0;
  std::unique_ptr<DeviceManager> mManager;
  RecordingDelegate mDelegate;
  // The manager's own timer is held off (as an open application prompt would) so that only
  // the ticks a test runs by hand count down.
  bool mManualTick = false;

  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      mManualTick = true;
      mManager->AutodiscoveryTimer();
      mManualTick = false;
    }
  }
  // The peer takes its next answer from stdin: a request made after this returns sees it.
  void Answer(int status, const QByteArray& body) {
    const int taken = mAnswersTaken;
    mPeer.write(QByteArray::number(status) + ' ' + body.toHex() + '\n');
    QVERIFY(EventLoopWait::Until([&] { return mAnswersTaken > taken; }, 10000));
  }
  void ReadRequests() {
    while (mPeer.canReadLine()) {
      const QString line = QString::fromLatin1(mPeer.readLine()).trimmed();
      if (line == QLatin1String("SET"))
        ++mAnswersTaken;
      else
        mRequests.append(line);
    }
  }
  // The device the navigator's list would add: remote, not known yet, count-down started.
  TestController* AddRemote(const QString& address) {
    auto* device = new TestController;
    device->isRemote = true;
    device->model = -1;
    device->onlineState = Device::kStateUnknown;
    device->setIPAddress(address);
    mManager->AddDevice(device);
    device->remotePingTimeout = DeviceManager::kRemotePingTicks;
    return device;
  }
  static QByteArray Reply(const QString& name, qsizetype fieldCount = 21) {
    QStringList fields = ControllerReply("R1", "192.168.9.9", name);
    fields = fields.mid(0, fieldCount);
    return ("#PING|" + fields.join('|')).toUtf8();
  }
  QList<QJsonValue> Stored() const {
    return PreferencesModule::Preferences()->JSONArrayValue(QString::fromLatin1(DeviceManager::kRemoteDevicesKey));
  }

 private slots:
  void initTestCase() {
    mPeer.start(QStringLiteral("/usr/bin/python3"), {TestSupport::SupportDir() + QStringLiteral("/ping_peer.py")});
    while (!mPeer.canReadLine()) QVERIFY(mPeer.waitForReadyRead(WaitGuard::kGuardMs));
    const int port = mPeer.readLine().trimmed().toInt();
    QVERIFY(port > 0);
    mAddress = QStringLiteral("127.0.0.1:%1").arg(port);
    connect(&mPeer, &QProcess::readyReadStandardOutput, this, &RemoteDevicesTest::ReadRequests);
  }
  void cleanupTestCase() {
    mPeer.closeWriteChannel();
    mPeer.kill();
    mPeer.waitForFinished(5000);
  }
  void init() {
    PreferencesModule::Initialize(QStringLiteral("vs-remote-test"));
    TestController::Disposed().clear();
    mRequests.clear();
    mDelegate.events.clear();
    mManager = std::make_unique<DeviceManager>([this] { return mManualTick ? 0 : 1; });
    mManager->AddDeviceManagerDelegate(&mDelegate);
  }
  void cleanup() { mManager.reset(); }

  void replyIsAppliedAndStoredOnce() {
    Answer(200, Reply("Stage Left"));
    TestController* device = AddRemote(mAddress);
    Tick();
    QTRY_COMPARE(device->deviceName, QString("Stage Left"));
    QCOMPARE(mRequests, QStringList{"GET /get.cgi?req=ping"});
    QCOMPARE(device->onlineState, qint64(Device::kStateAnswering));
    QCOMPARE(device->remotePingTimeout, DeviceManager::kRemotePingTicks);
    QCOMPARE(device->ipAddress(), mAddress);  // a reply never moves a remote device
    QVERIFY(device->isRemote);
    QCOMPARE(Stored().size(), 1);
    const QJsonObject entry = Stored().first().toObject();
    QCOMPARE(entry.value("Name").toString(), QString("Stage Left"));
    QCOMPARE(entry.value("Address").toString(), mAddress);
    QCOMPARE(entry.value("Serial").toString(), QString("R1"));
    QCOMPARE(entry.value("Model").toInteger(), 2050);
    QCOMPARE(entry.value("Disabled").toBool(), false);
    // An answering device is pinged again at the next tick; its entry is updated in place.
    Answer(200, Reply("Stage Right"));
    Tick();
    QTRY_COMPARE(device->deviceName, QString("Stage Right"));
    QCOMPARE(Stored().size(), 1);
    QCOMPARE(Stored().first().toObject().value("Name").toString(), QString("Stage Right"));
    QCOMPARE(mManager->devices.size(), 1);
  }

  // A remote device is a controller: a station's or node's reply at its address leaves it as it
  // was (no model that would name it as such a device), and the log says why, once.
  void replyOfAnotherKindIsNotTaken_data() {
    QTest::addColumn<QString>("model");
    QTest::newRow("network node") << "12288";
    QTest::newRow("touchscreen station") << "4100";
  }
  void replyOfAnotherKindIsNotTaken() {
    QFETCH(QString, model);
    QStringList lines;
    const auto previous = DebugExtensions::SetLogSink([&](const QString& line) { lines << line; });
    const QByteArray body =
        ("#PING|" + Fields(21, {{0, "N1"}, {3, "Truss"}, {7, model}, {10, "Y"}}).join('|')).toUtf8();
    const auto said = [&] { return lines.filter(QStringLiteral("answered as a touchscreen station or network node")); };
    TestController* device = AddRemote(mAddress);
    Answer(200, body);
    Tick();
    QTRY_COMPARE(said().size(), 1);
    QVERIFY(said().first().contains(mAddress));
    QCOMPARE(device->model, qint64(-1));
    QCOMPARE(device->deviceName, QString());
    QCOMPARE(device->replies, 0);
    QCOMPARE(mManager->devices.size(), 1);
    // Not heard: the count-down runs out and the device is pinged again, and refused again
    // without another line; then its controller's reply is taken as ever.
    Tick(DeviceManager::kRemotePingTicks);
    QTRY_COMPARE(mRequests.size(), 2);
    Answer(200, Reply("Stage Left"));
    Tick(DeviceManager::kRemotePingTicks);
    QTRY_COMPARE(device->deviceName, QString("Stage Left"));
    QCOMPARE(mRequests.size(), 3);
    QCOMPARE(said().size(), 1);
    DebugExtensions::SetLogSink(previous);
  }

  void shortOrForeignBodiesAreDropped_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("applied");
    QTest::newRow("marker and 10 fields") << Reply("X", 10) << false;
    QTest::newRow("marker and 11 fields") << Reply("X", 11) << true;
    QTest::newRow("error page") << QByteArray("<html>not here</html>") << false;
    QTest::newRow("lower-case marker") << Reply("X").replace("#PING", "#ping") << true;
  }
  void shortOrForeignBodiesAreDropped() {
    QFETCH(QByteArray, body);
    QFETCH(bool, applied);
    Answer(200, body);
    TestController* device = AddRemote(mAddress);
    Tick();
    QTRY_COMPARE(mRequests.size(), 1);
    if (applied) {
      QTRY_COMPARE(device->replies, 1);
      QCOMPARE(device->deviceName, QString("X"));
      QCOMPARE(Stored().first().toObject().value("Name").toString(), QString("X"));
    }
    // A dropped body changes nothing: a later ping answered in full marks the moment the first
    // reply has surely been handled, and it is the only one taken.
    Answer(200, Reply("Marker"));
    Tick(DeviceManager::kRemotePingTicks);
    QTRY_COMPARE(device->deviceName, QString("Marker"));
    QCOMPARE(device->replies, applied ? 2 : 1);
  }

  // 410: every device at that address leaves the list, is disposed of and forgotten; the user
  // is told once.
  void goneRemovesDevices() {
    RecordingPresenter dialogs(DialogPresenter::Button::Cancel);
    Answer(410, QByteArray());
    TestController* device = AddRemote(mAddress);
    AddRemote(mAddress)->remotePingTimeout = 0;  // second listing, not pinged itself
    AddRemote("10.99.0.1");
    mDelegate.events.clear();
    QPointer<Device> alive(device);
    Tick();
    QTRY_COMPARE(mManager->devices.size(), 1);
    QCOMPARE(mManager->devices.first()->ipAddress(), QString("10.99.0.1"));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().message,
             QString("The Vestro located at \"%1\" is no longer available.").arg(mAddress));
    QCOMPARE(dialogs.shown.first().explanation,
             QString("This unit will automatically be removed from your list of remote devices."));
    QCOMPARE(mDelegate.events.count("list"), 1);
    QCOMPARE(TestController::Disposed(), (QStringList{"@" + mAddress, "@" + mAddress}));
    QCOMPARE(Stored().size(), 1);
    QCOMPARE(Stored().first().toObject().value("Address").toString(), QString("10.99.0.1"));
    QTRY_VERIFY(!alive);
  }

  // Never answered: pinged at the first tick after its count-down is set, then every fifth
  // tick, and timed out every fifth tick. A disabled device before it is passed over.
  void cadenceWithoutAnswers() {
    Answer(404, QByteArray());
    TestController* disabled = AddRemote("10.99.0.2");
    mManager->SetPingDisabled(disabled, true);
    disabled->remotePingTimeout = DeviceManager::kRemotePingTicks;
    TestController* device = AddRemote(mAddress);
    mDelegate.events.clear();
    QStringList timeouts;
    for (int tick = 1; tick <= 10; ++tick) {
      Tick();
      QTRY_COMPARE(mRequests.size(), tick >= 6 ? 2 : 1);
      if (mDelegate.events.contains("timeout:")) timeouts.append(QString::number(tick));
      mDelegate.events.clear();
    }
    QCOMPARE(timeouts, (QStringList{"5", "10"}));
    QCOMPARE(device->onlineState, qint64(Device::kStateNotAnswering));
    QCOMPARE(disabled->remotePingTimeout, DeviceManager::kRemotePingTicks);
  }

  void refusedConnectionIsLogged() {
    QStringList log;
    DebugExtensions::SetLogSink([&log](const QString& line) { log.append(line); });
    TestController* device = AddRemote("127.0.0.1:1");
    Tick();
    QTRY_VERIFY(!log.filter("Unexpected PING Error").isEmpty());
    QVERIFY(log.filter("Unexpected PING Error").first().startsWith("Unexpected PING Error 111: "));
    QCOMPARE(device->onlineState, qint64(Device::kStateUnknown));
    DebugExtensions::SetLogSink({});
  }
};
VS_TEST(RemoteDevicesTest)

#include "RemoteDevices_test.moc"
