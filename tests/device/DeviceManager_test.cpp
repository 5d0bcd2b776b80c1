#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include "ControllerPeer.h"
#include "DebugExtensions.h"
#include "DiscoveryTestDoubles.h"
#include "PreferencesModule.h"
#include "RecordingWindows.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"
#include "discovery/DeviceManager.h"

using namespace DiscoveryTest;

namespace {
QJsonObject RemoteEntry(const QString& name, const QString& address, const QString& serial, qint64 model) {
  return QJsonObject{{"Name", name}, {"Address", address}, {"Serial", serial}, {"Model", model}};
}

QList<QJsonValue> StoredRemoteDevices() {
  return PreferencesModule::Preferences()->JSONArrayValue(QString::fromLatin1(DeviceManager::kRemoteDevicesKey));
}

void StoreRemoteDevices(const QList<QJsonValue>& entries) {
  PreferencesModule::Preferences()->SetJSONArrayValue(QString::fromLatin1(DeviceManager::kRemoteDevicesKey), entries);
}
}  // namespace

// Replies applied straight to the manager, and the per-tick count-downs, run by hand.
class DeviceManagerTest : public QObject {
  Q_OBJECT

  ScopedControllerCreator mCreator;
  std::unique_ptr<DeviceManager> mManager;
  RecordingDelegate mDelegate;
  QStringList mLog;

  // Sockets of the real interfaces are opened, but nothing on this network answers the ping
  // (the multicast test runs its responder in a namespace of its own).
  void Start() {
    mManager = std::make_unique<DeviceManager>();
    mManager->AddDeviceManagerDelegate(&mDelegate);
  }
  // Devices that replies add are told of together, once the turn of the event loop that added
  // them is over: not before it, and once.
  bool ListToldAfterThisTurn() {
    if (mDelegate.events.contains(QStringLiteral("list"))) return false;
    QCoreApplication::processEvents();
    return mDelegate.events.count(QStringLiteral("list")) == 1;
  }

 private slots:
  void init() {
    PreferencesModule::Initialize(QStringLiteral("vs-discovery-test"));
    TestController::Disposed().clear();
    mDelegate.events.clear();
    mDelegate.onEvent = nullptr;
    mLog.clear();
    DebugExtensions::SetLogSink([this](const QString& line) { mLog.append(line); });
  }
  void cleanup() {
    mManager.reset();
    DebugExtensions::SetLogSink({});
  }

  void splitReply_data() {
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("reply") << QByteArray("#PING|S1|10.0.0.2") << true << QStringList{"S1", "10.0.0.2"};
    QTest::newRow("lower-case marker") << QByteArray("#ping|S1") << true << QStringList{"S1"};
    QTest::newRow("the request itself") << QByteArray("#PING#") << false << QStringList{};
    QTest::newRow("marker not first") << QByteArray("S1|#PING") << false << QStringList{};
    QTest::newRow("empty") << QByteArray() << false << QStringList{};
    QTest::newRow("marker only") << QByteArray("#PING") << true << QStringList{};
    // A datagram of thousands of fields: the first ones only, the rest never split.
    QStringList bounded;
    for (qsizetype i = 0; i < DeviceManager::kMaximumReplyFields; ++i) bounded << QString::number(i);
    QByteArray flood("#PING");
    for (int i = 0; i < 20000; ++i) flood += '|' + QByteArray::number(i);
    QTest::newRow("fields past the bound") << flood << true << bounded;
    QTest::newRow("exactly the bound") << "#PING|" + bounded.join(QLatin1Char('|')).toUtf8() << true << bounded;
  }
  void splitReply() {
    QFETCH(QByteArray, payload);
    QFETCH(bool, accepted);
    QFETCH(QStringList, fields);
    const std::optional<QStringList> split = DeviceManager::SplitReply(payload);
    QCOMPARE(split.has_value(), accepted);
    if (accepted) QCOMPARE(*split, fields);
  }

  // Which interface a reply came over decides a controller's key; stations and nodes are keyed
  // by their own MAC field; anything else is not taken.
  void replyRecognition_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<qint64>("interfaceNumber");
    QTest::addColumn<QString>("kind");  // empty: ignored
    QTest::addColumn<QString>("key");
    const QStringList full = ControllerReply("S1", "10.0.0.5");
    QTest::newRow("two interfaces, over B") << full << "10.1.0.9" << qint64(2) << "controller"
                                            << "00:1a:2b:00:00:02";
    QTest::newRow("two interfaces, over A") << full << "10.0.0.5" << qint64(1) << "controller"
                                            << "00:1a:2b:00:00:01";
    QTest::newRow("two interfaces, sender unknown") << full << "10.9.9.9" << qint64(0) << "controller"
                                                    << "00:1a:2b:00:00:01";
    QStringList noCount = full;
    noCount[13] = QString();
    QTest::newRow("interface count empty") << noCount << "10.1.0.9" << qint64(0) << "controller"
                                           << "00:1a:2b:00:00:01";
    QStringList noMac = full;
    noMac[17] = QString();
    QTest::newRow("empty MAC A falls back to serial") << noMac << "10.0.0.5" << qint64(1) << "controller"
                                                      << "S1";
    QTest::newRow("short reply keyed by serial") << full.mid(0, 18) << "10.1.0.9" << qint64(2) << "controller"
                                                 << "S1";
    QTest::newRow("no model field is a controller") << Fields(5, {{0, "S7"}}) << "" << qint64(0) << "controller"
                                                    << "S7";
    QTest::newRow("station") << Fields(13, {{0, "T1"}, {1, "10.0.0.7"}, {7, "4100"}, {10, "AA:BB"}}) << "" << qint64(0)
                             << "station"
                             << "AA:BB";
    QTest::newRow("station without its key field") << Fields(10, {{0, "T1"}, {7, "4100"}}) << "" << qint64(0) << ""
                                                   << "";
    QTest::newRow("node") << Fields(11, {{0, "N1"}, {1, "10.0.0.8"}, {7, "12300"}, {10, "CC:DD"}}) << "" << qint64(0)
                          << "node"
                          << "CC:DD";
    QTest::newRow("unknown model") << Fields(11, {{0, "X1"}, {7, "20000"}, {10, "EE"}}) << "" << qint64(0) << ""
                                   << "";
    QTest::newRow("no fields") << QStringList{} << "" << qint64(0) << ""
                               << "";
  }
  void replyRecognition() {
    QFETCH(QStringList, fields);
    QFETCH(QString, sender);
    QFETCH(qint64, interfaceNumber);
    QFETCH(QString, kind);
    QFETCH(QString, key);
    Start();
    const qint64 number = DeviceManager::InterfaceNumber(fields, sender);
    QCOMPARE(number, interfaceNumber);
    mManager->ProcessPingReply(fields, number, QString());
    if (kind.isEmpty()) {
      QVERIFY(mManager->devices.isEmpty());
      QVERIFY(mDelegate.events.isEmpty());
      return;
    }
    QCOMPARE(mManager->devices.size(), 1);
    Device* device = mManager->devices.first();
    QCOMPARE(device->macAddress, key);
    QCOMPARE(device->pingInterface, interfaceNumber);
    const QString made = dynamic_cast<Touchscreen*>(device)      ? "station"
                         : dynamic_cast<Node*>(device)           ? "node"
                         : dynamic_cast<TestController*>(device) ? "controller"
                                                                 : "other";
    QCOMPARE(made, kind);
    QCOMPARE(device->refreshTimeout, DeviceManager::kRefreshTicks);
    QVERIFY(!device->stateUnknown);
  }

  // One host announcing more serials than a venue has, then many hosts: the list stops at each
  // bound, the log says so once, and a host whose devices leave may announce again.
  void announcementsBounded() {
    Start();
    const auto announce = [this](const QString& host, int from, int count) {
      for (int i = from; i < from + count; ++i) {
        const QString mac = QStringLiteral("02:00:%1").arg(i, 8, 16, QLatin1Char('0'));
        mManager->ProcessPingReply(ControllerReply(QStringLiteral("S%1").arg(i), host, "Stage", mac, mac), 0, QString(),
                                   host);
      }
    };
    announce(QStringLiteral("10.0.0.5"), 0, 300);
    QCOMPARE(mManager->devices.size(), DeviceManager::kMaximumDevicesPerHost);
    QCOMPARE(mLog.filter(QStringLiteral("announced more than 256 devices")).size(), 1);
    QVERIFY(mLog.filter(QStringLiteral("announced more than")).first().contains(QLatin1String("10.0.0.5")));
    // Replies from devices already listed still count as heard.
    mDelegate.events.clear();
    announce(QStringLiteral("10.0.0.5"), 0, 1);
    QCOMPARE(mManager->devices.size(), DeviceManager::kMaximumDevicesPerHost);
    mManager->RemoveDevice(mManager->devices.first());
    announce(QStringLiteral("10.0.0.5"), 1000, 2);
    QCOMPARE(mManager->devices.size(), DeviceManager::kMaximumDevicesPerHost);
    QCOMPARE(mManager->devices.last()->serialNumber, QStringLiteral("S1000"));
    // Other hosts until the whole list is full, and beyond.
    const qsizetype hosts = DeviceManager::kMaximumDevices / DeviceManager::kMaximumDevicesPerHost + 2;
    for (int host = 1; host <= hosts; ++host)
      announce(QStringLiteral("10.0.1.%1").arg(host), 10000 * host, int(DeviceManager::kMaximumDevicesPerHost));
    QCOMPARE(mManager->devices.size(), DeviceManager::kMaximumDevices);
    QCOMPARE(mLog.filter(QStringLiteral("holds %1 devices").arg(DeviceManager::kMaximumDevices)).size(), 1);
  }

  // Devices new in one turn are told of once, after it; each reply is matched to its device as it
  // comes (the same key again, letter case aside, is that device), and a device removed is not
  // found by its key any more.
  void newDevicesToldOncePerTurn() {
    Start();
    constexpr int kHosts = 300;
    const auto reply = [](int i, const QString& name = QStringLiteral("Stage")) {
      const QString mac = QStringLiteral("02:00:%1").arg(i, 8, 16, QLatin1Char('0'));
      return ControllerReply(QStringLiteral("S%1").arg(i), QStringLiteral("10.1.%1.%2").arg(i / 200).arg(i % 200 + 1),
                             name, mac, mac);
    };
    for (int i = 0; i < kHosts; ++i) {
      const QStringList fields = reply(i);
      mManager->ProcessPingReply(fields, 0, QString(), fields.at(1));
    }
    QStringList renamed = reply(7, QStringLiteral("Renamed"));
    renamed[Vestro::kFieldMACAddressA] = renamed[Vestro::kFieldMACAddressA].toUpper();
    mManager->ProcessPingReply(renamed, 0, QString(), renamed.at(1));
    QCOMPARE(mManager->devices.size(), kHosts);
    QCOMPARE(mManager->devices.at(7)->deviceName, QStringLiteral("Renamed"));
    QCOMPARE(mDelegate.events.count(QStringLiteral("updated:S7")), 1);
    QVERIFY(ListToldAfterThisTurn());
    QCoreApplication::processEvents();
    QCOMPARE(mDelegate.events.count(QStringLiteral("list")), 1);
    mDelegate.events.clear();
    Device* gone = mManager->devices.at(3);
    mManager->RemoveDevice(gone);
    QCOMPARE(mDelegate.TakeEvents(), QStringList{"list"});
    const QStringList again = reply(3);
    mManager->ProcessPingReply(again, 0, QString(), again.at(1));
    QCOMPARE(mManager->devices.size(), kHosts);
    QVERIFY(mManager->devices.last() != gone);
    QCOMPARE(mManager->devices.last()->serialNumber, QStringLiteral("S3"));
  }

  void unknownModelIsLogged() {
    Start();
    mManager->ProcessPingReply(Fields(11, {{0, "X1"}, {7, "16384"}, {10, "EE"}}), 0, QString());
    QVERIFY(mLog.contains("Unknown Device Model Responded to PING Request"));
  }

  void firstReplyThenUnchangedThenChanged() {
    Start();
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5"), 0, QString());
    QCOMPARE(mDelegate.TakeEvents(), QStringList{"state:S1"});
    QVERIFY(ListToldAfterThisTurn());
    QCOMPARE(mDelegate.TakeEvents(), QStringList{"list"});
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5"), 0, QString());
    QCOMPARE(mDelegate.TakeEvents(), QStringList{});
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5", "Renamed"), 0, QString());
    QCOMPARE(mDelegate.TakeEvents(), QStringList{"updated:S1"});
    QCOMPARE(mManager->devices.size(), 1);
    QCOMPARE(mManager->devices.first()->deviceName, QString("Renamed"));
  }

  void macKeyIgnoresLetterCase() {
    Start();
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5", "Stage", "aa:bb:cc:00:00:01"), 0, QString());
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5", "Stage", "AA:BB:CC:00:00:01"), 0, QString());
    QCOMPARE(mManager->devices.size(), 1);
  }

  // A reply is taken only into a device of its own kind: under a key a device of another kind
  // holds (replies put together by hand all carry "Y" there) it makes a device of its own, and
  // each later reply goes to the device of its kind.
  void replyOfAnotherKindIsAnotherDevice_data() {
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("kinds");
    const QStringList station = Fields(13, {{0, "T1"}, {3, "Lobby"}, {7, "4100"}, {10, "Y"}, {12, "1"}});
    const QStringList node = Fields(13, {{0, "N1"}, {3, "Truss"}, {7, "12288"}, {10, "Y"}, {12, "1"}});
    // Too short for MAC fields: a controller is keyed by its serial number.
    const QStringList controller = Fields(11, {{0, "Y"}, {3, "Stage"}, {7, "224"}});
    QTest::newRow("station, then node") << station << node << QStringList{"station", "node"};
    QTest::newRow("node, then station") << node << station << QStringList{"node", "station"};
    QTest::newRow("controller, then node") << controller << node << QStringList{"controller", "node"};
    QTest::newRow("node, then controller") << node << controller << QStringList{"node", "controller"};
    QTest::newRow("station, then station of another model")
        << station << Fields(13, {{0, "T1"}, {3, "Lobby"}, {7, "4200"}, {10, "Y"}}) << QStringList{"station"};
  }
  void replyOfAnotherKindIsAnotherDevice() {
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, kinds);
    Start();
    for (int round = 0; round < 2; ++round) {
      mManager->ProcessPingReply(first, 0, QString());
      mManager->ProcessPingReply(second, 0, QString());
    }
    QStringList made;
    for (Device* device : std::as_const(mManager->devices))
      made << (dynamic_cast<Touchscreen*>(device)      ? "station"
               : dynamic_cast<Node*>(device)           ? "node"
               : dynamic_cast<TestController*>(device) ? "controller"
                                                       : "other");
    QCOMPARE(made, kinds);
    // Each device keeps the model and name of the replies of its own kind.
    if (kinds.size() == 2) {
      for (int i = 0; i < 2; ++i) {
        const QStringList& reply = i == 0 ? first : second;
        QCOMPARE(mManager->devices.at(i)->model, reply.at(7).toLongLong());
        QCOMPARE(mManager->devices.at(i)->deviceName, reply.at(3));
      }
    } else {
      QCOMPARE(mManager->devices.first()->model, second.at(7).toLongLong());
    }
  }

  // Replies over interface B carry another key: the same controller is listed twice.
  void twoInterfacesListedTwice() {
    Start();
    const QStringList reply = ControllerReply("S1", "10.0.0.5");
    mManager->ProcessPingReply(reply, DeviceManager::InterfaceNumber(reply, "10.0.0.5"), QString());
    mManager->ProcessPingReply(reply, DeviceManager::InterfaceNumber(reply, "10.1.0.9"), QString());
    QCOMPARE(mManager->devices.size(), 2);
  }

  // A local device without a live channel times out at the third tick after its last reply and
  // comes back with its next reply.
  void localTimeout() {
    Start();
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5"), 0, QString());
    QVERIFY(ListToldAfterThisTurn());
    mManager->AutodiscoveryTimer();  // second tick: the no-devices message may show from now on
    QCOMPARE(mDelegate.TakeEvents(), (QStringList{"state:S1", "list", "enable"}));
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5"), 0, QString());
    mManager->AutodiscoveryTimer();
    mManager->AutodiscoveryTimer();
    QCOMPARE(mDelegate.TakeEvents(), QStringList{});
    mManager->AutodiscoveryTimer();
    QCOMPARE(mDelegate.TakeEvents(), (QStringList{"state:S1", "timeout:S1"}));
    QCOMPARE(mManager->devices.first()->onlineState, qint64(Device::kStateNotAnswering));
    mManager->AutodiscoveryTimer();
    QCOMPARE(mDelegate.TakeEvents(), QStringList{});
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5"), 0, QString());
    QCOMPARE(mDelegate.TakeEvents(), QStringList{"state:S1"});
    QCOMPARE(mManager->devices.first()->onlineState, qint64(Device::kStateAnswering));
  }

  // A controller whose live channel is up is never timed out by the count-down.
  void connectedControllerNeverTimesOut() {
    ControllerPeer peer;
    QVERIFY(peer.Start());
    ScopedHooks hooks;
    Start();
    auto* vestro = new Vestro;
    vestro->serialNumber = "V1";
    vestro->model = 100;
    vestro->firmware = "5.2.4";
    vestro->setIPAddress(peer.Address());
    QVERIFY(peer.WaitFor("OPEN"));
    QVERIFY(peer.Command("push STAT 5 3"));
    QTRY_VERIFY(vestro->isWebSocketConnected());
    mManager->AddDevice(vestro);
    vestro->stateUnknown = false;
    vestro->refreshTimeout = DeviceManager::kRefreshTicks;
    for (int i = 0; i < 5; ++i) mManager->AutodiscoveryTimer();
    QCOMPARE(vestro->refreshTimeout, DeviceManager::kRefreshTicks);
    QVERIFY(!mDelegate.events.contains("timeout:V1"));
    mManager->RemoveDevice(vestro);  // closes its live channel before the peer goes
  }

  void periodGrowsToItsLimit() {
    Start();
    QCOMPARE(mManager->autodiscoveryPeriod(), 1100);
    for (int i = 0; i < 23; ++i) mManager->AutodiscoveryTimer();
    QCOMPARE(mManager->autodiscoveryPeriod(), 3400);
    mManager->AutodiscoveryTimer();
    mManager->AutodiscoveryTimer();
    QCOMPARE(mManager->autodiscoveryPeriod(), 3500);
  }

  void promptCounterStopsTheTick() {
    qint64 prompts = 0;
    mManager = std::make_unique<DeviceManager>([&prompts] { return prompts; });
    mManager->AddDeviceManagerDelegate(&mDelegate);
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5"), 0, QString());
    prompts = 1;
    for (int i = 0; i < 4; ++i) mManager->AutodiscoveryTimer();
    QCOMPARE(mManager->autodiscoveryPeriod(), 1100);
    QCOMPARE(mManager->devices.first()->refreshTimeout, DeviceManager::kRefreshTicks);
    QVERIFY(!mDelegate.events.contains("enable"));
    prompts = 0;
    mManager->AutodiscoveryTimer();
    QCOMPARE(mManager->autodiscoveryPeriod(), 1200);
    QCOMPARE(mManager->devices.first()->refreshTimeout, DeviceManager::kRefreshTicks - 1);
  }

  void delegatesInOrderAndRegisteredTwice() {
    Start();
    RecordingDelegate second;
    mManager->AddDeviceManagerDelegate(&second);
    mManager->AddDeviceManagerDelegate(&second);
    Device* device = new TestController;
    device->serialNumber = "S9";
    mManager->DeviceBecameOnline(device);
    QCOMPARE(second.TakeEvents(), (QStringList{"updated:S9", "updated:S9"}));
    QCOMPARE(mDelegate.TakeEvents(), QStringList{"updated:S9"});
    mManager->RemoveDeviceManagerDelegate(&second);
    mManager->DeviceBecameOnline(device);
    QCOMPARE(second.TakeEvents(), QStringList{"updated:S9"});
    mManager->RemoveDeviceManagerDelegate(&second);
    mManager->RemoveDeviceManagerDelegate(&second);  // not registered: nothing happens
    mManager->DeviceBecameOnline(device);
    QCOMPARE(second.TakeEvents(), QStringList{});
    delete device;
  }

  // A delegate that removes itself while being told shortens the list; no one is told twice
  // and nothing reads past the end.
  void delegateRemovingItself() {
    Start();
    RecordingDelegate second;
    mManager->AddDeviceManagerDelegate(&second);
    mDelegate.onEvent = [this](const QString&) { mManager->RemoveDeviceManagerDelegate(&mDelegate); };
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5"), 0, QString());
    QCOMPARE(mDelegate.TakeEvents(), QStringList{"state:S1"});
    QCOMPARE(second.TakeEvents(), QStringList{});
    QTRY_COMPARE(second.events, QStringList{"list"});
    QCOMPARE(mDelegate.TakeEvents(), QStringList{});
  }

  void addDeviceTwiceAndRemove() {
    Start();
    auto* device = new TestController;
    device->serialNumber = "L1";
    mManager->AddDevice(device);
    mManager->AddDevice(device);
    QCOMPARE(mManager->devices.size(), 2);
    QCOMPARE(mDelegate.TakeEvents(), (QStringList{"list", "list"}));
    QPointer<Device> alive(device);
    mManager->RemoveDevice(device);
    QCOMPARE(mManager->devices.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);  // still listed once
    mManager->RemoveDevice(device);
    QCOMPARE(mDelegate.TakeEvents(), (QStringList{"list", "list"}));
    QCOMPARE(TestController::Disposed().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
  }

  void removeDeviceNotListed() {
    Start();
    TestController device;
    device.serialNumber = "L2";
    device.isRemote = true;
    device.setIPAddress("10.2.0.1");
    StoreRemoteDevices({RemoteEntry("x", "10.2.0.1", "L2", 2050), RemoteEntry("y", "10.2.0.2", "L3", 2050)});
    mManager->RemoveDevice(&device);
    QCOMPARE(mDelegate.TakeEvents(), QStringList{});
    QCOMPARE(TestController::Disposed(), QStringList{"L2@10.2.0.1"});
    QCOMPARE(StoredRemoteDevices().size(), 1);
  }

  // The prompt comes at the sixth tick on which the address reads "0.0.0.0", once per device.
  void missingAddressPrompt_data() {
    QTest::addColumn<bool>("assign");
    QTest::newRow("cancel") << false;
    QTest::newRow("assign") << true;
  }
  void missingAddressPrompt() {
    QFETCH(bool, assign);
    RecordingPresenter dialogs(DialogPresenter::Button::Cancel);
    RecordingWindows windows;
    dialogs.answer = assign ? DialogPresenter::Button::Action : DialogPresenter::Button::Cancel;
    Start();
    for (int tick = 1; tick <= 12; ++tick) {
      mManager->ProcessPingReply(ControllerReply("S0", "0.0.0.0"), 0, QString());
      mManager->AutodiscoveryTimer();
      QCOMPARE(dialogs.shown.size(), tick >= 6 ? 1 : 0);
    }
    QCOMPARE(dialogs.shown.first().message,
             QString("A Vestro with serial number S0 does not have an IP Address. Do you want to assign a static "
                     "address now?"));
    QCOMPARE(dialogs.shown.first().actionCaption, QString("Assign Static IP"));
    QVERIFY(dialogs.shown.first().cancelVisible);
    QStringList serials;
    for (const Device* device : windows.settingsFor) serials << device->serialNumber;
    QCOMPARE(serials, assign ? QStringList{"S0"} : QStringList{});
  }

  // Ticks that run inside the prompt's own event loop must not run the pass again: the other
  // devices would be counted down twice in one tick.
  void promptDoesNotReenterThePass() {
    RecordingPresenter dialogs(DialogPresenter::Button::Cancel);
    Start();
    mManager->ProcessPingReply(ControllerReply("S0", "0.0.0.0", "Zero", "M0"), 0, QString());
    mManager->devices.first()->nullIPCounter = DeviceManager::kNullIPTicks;
    mManager->ProcessPingReply(ControllerReply("S2", "10.0.0.6", "Other", "M2"), 0, QString());
    dialogs.during = [this] {
      mManager->AutodiscoveryTimer();
      mManager->AutodiscoveryTimer();
    };
    mManager->AutodiscoveryTimer();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(mManager->devices.at(1)->refreshTimeout, DeviceManager::kRefreshTicks - 1);
  }

  // A device removed while the prompt is open is not touched afterwards.
  void deviceRemovedDuringPrompt() {
    RecordingPresenter dialogs(DialogPresenter::Button::Cancel);
    Start();
    mManager->ProcessPingReply(ControllerReply("S0", "0.0.0.0", "Zero", "M0"), 0, QString());
    mManager->devices.first()->nullIPCounter = DeviceManager::kNullIPTicks;
    mManager->ProcessPingReply(ControllerReply("S2", "10.0.0.6", "Other", "M2"), 0, QString());
    dialogs.during = [this] {
      mManager->RemoveDevice(mManager->devices.first());
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    mManager->AutodiscoveryTimer();
    QCOMPARE(mManager->devices.size(), 1);
    QCOMPARE(mManager->devices.first()->serialNumber, QString("S2"));
  }

  void remoteDevicesLoaded() {
    StoreRemoteDevices({RemoteEntry("One", "10.3.0.1:8080", "R1", 2050),
                        QJsonObject{{"Name", "NoModel"}, {"Address", "10.3.0.2"}, {"Serial", "R2"}}, [] {
                          QJsonObject entry = RemoteEntry("Three", "host.example", "R3", 8200);
                          entry.insert("Disabled", true);
                          return entry;
                        }()});
    Start();
    QCOMPARE(mManager->devices.size(), 2);
    const Device* one = mManager->devices.at(0);
    QCOMPARE(one->ipAddress(), QString("10.3.0.1:8080"));
    QCOMPARE(one->deviceName, QString("One"));
    QCOMPARE(one->serialNumber, QString("R1"));
    QCOMPARE(one->model, qint64(2050));
    QVERIFY(one->isRemote);
    QVERIFY(!one->pingDisabled);
    QCOMPARE(one->onlineState, qint64(Device::kStateUnknown));
    QVERIFY(mManager->devices.at(1)->pingDisabled);
    QVERIFY(dynamic_cast<const TestController*>(mManager->devices.at(1)));
  }

  // The user adds a device that has not answered yet: it is stored at once; switching its pinging
  // off and on is stored too.
  void addedRemoteDeviceIsSaved() {
    Start();
    auto* device = new TestController;
    device->isRemote = true;
    device->model = -1;
    device->setIPAddress("10.4.0.1:8080");
    mManager->AddDevice(device);
    QCOMPARE(StoredRemoteDevices().size(), 1);
    QJsonObject entry = StoredRemoteDevices().first().toObject();
    QCOMPARE(entry.value("Address").toString(), QString("10.4.0.1:8080"));
    QCOMPARE(entry.value("Model").toInteger(), -1);
    QCOMPARE(entry.value("Disabled").toBool(), false);
    mManager->SetPingDisabled(device, true);
    QCOMPARE(StoredRemoteDevices().first().toObject().value("Disabled").toBool(), true);
    mManager->SetPingDisabled(device, false);
    QCOMPARE(StoredRemoteDevices().size(), 1);
    QCOMPARE(StoredRemoteDevices().first().toObject().value("Disabled").toBool(), false);
    QCOMPARE(device->remotePingTimeout, DeviceManager::kRemotePingTicks);
  }

  // A multicast reply never matches a remote device: the same controller is listed twice.
  void remoteAndLocalListedTwice() {
    Start();
    auto* remote = new TestController;
    remote->isRemote = true;
    remote->setIPAddress("10.0.0.5");
    remote->macAddress = "00:1a:2b:00:00:01";
    mManager->AddDevice(remote);
    mManager->ProcessPingReply(ControllerReply("S1", "10.0.0.5"), 0, QString());
    QCOMPARE(mManager->devices.size(), 2);
    QVERIFY(!mManager->devices.at(1)->isRemote);
  }
};
VS_TEST(DeviceManagerTest)

#include "DeviceManager_test.moc"
