// The controller and touchscreen network settings dialogs: filled from the device, checked as the
// user types, and what OK sends — to the fake controller for a controller added by address, and
// by multicast inside a venue network of its own, where the project's receiver hears it.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTest>

#include "../device/ControllerPeer.h"
#include "EventLoopWait.h"
#include "HelpExtensions.h"
#include "NetworkFields.h"
#include "NetworkSettingsAdvancedWindow.h"
#include "NetworkSettingsWindow.h"
#include "NetworkSettingsWindowTouchscreen.h"
#include "SettingsTestSupport.h"
#include "TestRegistry.h"
#include "base/SuperPopupMenu.h"
#include "base/SystemBeep.h"
#include "base/WarningIconCanvas.h"
#include "base/WarningListCanvas.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"
#include "help/HelpRegionControl.h"

namespace {
// A dual-port generation-3 controller, both LANs manual.
void FillDualController(Vestro& vestro) {
  vestro.model = 8192;
  vestro.firmware = QStringLiteral("4.0.0");
  vestro.serialNumber = QStringLiteral("VS3-0042");
  vestro.deviceName = QStringLiteral("Main Stage");
  vestro.phyCount = 2;
  vestro.interfaceCount = 2;
  vestro.dhcpA = false;
  vestro.dhcpB = false;
  vestro.ipAddressA = QStringLiteral("192.168.1.10");
  vestro.subnetMaskA = QStringLiteral("255.255.255.0");
  vestro.gateway = QStringLiteral("192.168.1.1");
  vestro.ipAddressB = QStringLiteral("10.0.0.10");
  vestro.subnetMaskB = QStringLiteral("255.0.0.0");
  vestro.macAddressA = QStringLiteral("00:1A:2B:3C:4D:5E");
  vestro.netOptions = 0xF5;
}

// A single-port controller on DHCP.
void FillSingleController(Vestro& vestro) {
  vestro.model = 4096;
  vestro.serialNumber = QStringLiteral("S");
  vestro.deviceName = QStringLiteral("Stage");
  vestro.phyCount = 1;
  vestro.interfaceCount = 1;
  vestro.dhcpA = true;
  vestro.ipAddressA = QStringLiteral("192.168.1.10");
  vestro.subnetMaskA = QStringLiteral("255.255.255.0");
  vestro.gateway = QStringLiteral("192.168.1.1");
  vestro.netOptions = 12;
}

void FillStation(Touchscreen& station) {
  station.serialNumber = QStringLiteral("X");
  station.deviceName = QStringLiteral("Lobby");
  station.dhcpA = false;
  station.ipAddressA = QStringLiteral("192.168.1.10");
  station.subnetMaskA = QStringLiteral("255.255.255.0");
  station.gateway = QStringLiteral("192.168.1.1");
  station.targetIP = QStringLiteral("192.168.1.20");
  station.stationID = 3;
}

// Counts the alerts while it lives.
class BeepCounter {
 public:
  BeepCounter() : mBefore(SystemBeep::SetBeep([this] { ++count; })) {}
  ~BeepCounter() { SystemBeep::SetBeep(mBefore); }
  int count = 0;

 private:
  std::function<void()> mBefore;
};

void Choose(QComboBox* menu, int row) {
  menu->setCurrentIndex(row);
  emit menu->activated(row);
}
}  // namespace

class NetworkSettingsWindowTest : public QObject {
  Q_OBJECT

  ControllerPeer mPeer;

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start()); }

  void fillsFromTheController() {
    Vestro vestro;
    FillDualController(vestro);
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    QCOMPARE(window->DeviceNameField()->text(), QStringLiteral("Main Stage"));
    QCOMPARE(window->ModePopup()->currentIndex(), 1);
    QVERIFY(window->ModePopup()->isEnabled());
    QCOMPARE(window->IPFieldA()->text(), QStringLiteral("192.168.1.10"));
    QCOMPARE(window->IPFieldB()->text(), QStringLiteral("10.0.0.10"));
    QVERIFY(window->IPFieldA()->isEnabled());
    QCOMPARE(window->MACAddressA()->text(), QStringLiteral("00:1A:2B:3C:4D:5E"));
    QCOMPARE(window->MACAddressB()->text(), QStringLiteral("(MAC Unknown)"));
    QCOMPARE(window->ModeLabelA1()->text(), QStringLiteral("LAN A"));
    QCOMPARE(window->GatewayNoteLabel()->text(), QStringLiteral("(Gateway is on the LAN A subnet)"));
    QVERIFY(!window->IPWarningIcon()->Show());
    QCOMPARE(window->OKButton()->text(), QStringLiteral("OK"));
    QVERIFY(!window->ModeChangeWarningIcon()->Show());
    // The multicast road says that no answer comes, where the settings show instead, and what to
    // do when they do not.
    const QString note = window->SendNoteLabel()->text();
    QVERIFY(note.contains(QStringLiteral("does not answer")));
    QVERIFY(note.contains(QStringLiteral("next discovered")));
    QVERIFY(note.contains(QStringLiteral("press OK again")));

    Vestro single;
    FillSingleController(single);
    QPointer<NetworkSettingsWindow> second = new NetworkSettingsWindow(&single);
    const auto closeSecond = qScopeGuard([&] { delete second; });
    QCOMPARE(second->ModePopup()->count(), 1);
    QCOMPARE(second->ModePopup()->currentText(), QStringLiteral("Single LAN"));
    QVERIFY(!second->ModePopup()->isEnabled());
    QCOMPARE(second->ModeLabelA1()->text(), QStringLiteral("Single LAN"));
    // LAN A opened under DHCP: the reported addresses, disabled, never the placeholder.
    QVERIFY(!second->IPFieldA()->isEnabled());
    QCOMPARE(second->IPFieldA()->text(), QStringLiteral("192.168.1.10"));
    QCOMPARE(second->IPFieldB()->text(), QString::fromLatin1(NetworkSettingsWindow::kSuppliedByDHCP));
    Choose(second->DHCPPopupA(), 1);
    QVERIFY(second->IPFieldA()->isEnabled());
    QCOMPARE(second->IPFieldA()->text(), QStringLiteral("192.168.1.10"));
    Choose(second->DHCPPopupA(), 0);
    QCOMPARE(second->IPFieldA()->text(), QStringLiteral("192.168.1.10"));
  }

  // Each row caption carries its help topic, over the caption's label.
  void helpRegions() {
    Vestro vestro;
    FillDualController(vestro);
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    QCoreApplication::processEvents();
    QStringList topics;
    for (HelpRegionControl* region : window->findChildren<HelpRegionControl*>()) {
      topics << region->uri();
      const auto* label = region->parentWidget()->findChild<QLabel*>();
      QVERIFY(label);
      QVERIFY(region->geometry().contains(label->geometry().center()));
    }
    topics.sort();
    // Every topic is one of the shipped help table.
    HelpExtensions::HelpTextDatabaseInit();
    for (const QString& topic : std::as_const(topics))
      QVERIFY2(HelpExtensions::HelpTextDatabase().contains(topic), qPrintable(topic));
    QCOMPARE(topics, (QStringList{"network-configure", "network-device-name", "network-gateway", "network-ip-address",
                                  "network-mode", "network-subnet-mask"}));
  }

  void manualThenDHCPKeepsTheTexts() {
    Vestro vestro;
    FillDualController(vestro);
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    Choose(window->DHCPPopupA(), 0);
    const QString placeholder = QString::fromLatin1(NetworkSettingsWindow::kSuppliedByDHCP);
    QCOMPARE(window->IPFieldA()->text(), placeholder);
    QCOMPARE(window->GatewayField()->text(), placeholder);
    QVERIFY(!window->GatewayField()->isEnabled());
    QVERIFY(window->GatewayNoteLabel()->text().isEmpty());
    Choose(window->DHCPPopupA(), 1);
    QCOMPARE(window->IPFieldA()->text(), QStringLiteral("192.168.1.10"));
    QCOMPARE(window->SubnetFieldA()->text(), QStringLiteral("255.255.255.0"));
    // The gateway is re-fitted into LAN A's network.
    QCOMPARE(window->GatewayField()->text(), QStringLiteral("192.168.1.1"));
    QCOMPARE(window->GatewayNoteLabel()->text(), QStringLiteral("(Gateway is on the LAN A subnet)"));
  }

  void gatewayRefit() {
    Vestro vestro;
    FillDualController(vestro);
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    window->activateWindow();
    QVERIFY(EventLoopWait::WindowActive(window));
    Choose(window->DHCPPopupA(), 0);
    Choose(window->DHCPPopupA(), 1);
    window->IPFieldA()->setText(QStringLiteral("10.0.1.50"));
    window->GatewayField()->setText(QStringLiteral("192.168.1.1"));
    Choose(window->DHCPPopupA(), 1);
    QCOMPARE(window->GatewayField()->text(), QStringLiteral("10.0.1.1"));
    QCOMPARE(QApplication::focusWidget(), window->IPFieldA());
  }

  void modeChange() {
    Vestro vestro;
    FillDualController(vestro);
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    window->IPFieldB()->clear();
    window->ModePopup()->setCurrentIndex(0);
    QCOMPARE(window->OKButton()->text(), QStringLiteral("Reboot"));
    QVERIFY(window->ModeChangeWarningIcon()->Show());
    QVERIFY(!window->IPFieldB()->isVisibleTo(window));
    QCOMPARE(window->ModeLabelA2()->text(), QStringLiteral("(System Management + Lighting Data)"));
    window->ModePopup()->setCurrentIndex(1);
    QCOMPARE(window->OKButton()->text(), QStringLiteral("OK"));
    QVERIFY(!window->ModeChangeWarningIcon()->Show());
    QCOMPARE(window->DHCPPopupB()->currentIndex(), 1);
    QCOMPARE(window->IPFieldB()->text(), QStringLiteral("10.0.1.123"));
    QCOMPARE(window->SubnetFieldB()->text(), QStringLiteral("255.255.255.0"));
    QVERIFY(window->IPFieldB()->isEnabled());
  }

  void overlapAndNotes() {
    Vestro vestro;
    FillDualController(vestro);
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    window->IPFieldB()->setText(QStringLiteral("192.168.1.20"));
    window->SubnetFieldB()->setText(QStringLiteral("255.255.255.0"));
    QVERIFY(window->IPWarningIcon()->Show());
    QCOMPARE(window->GatewayNoteLabel()->text(), QStringLiteral("(Gateway should not be on both subnets)"));
    window->GatewayField()->clear();
    QCOMPARE(window->GatewayNoteLabel()->text(), QStringLiteral("(Public Internet access disabled without a Gateway)"));
    window->ModePopup()->setCurrentIndex(0);
    QVERIFY(!window->IPWarningIcon()->Show());
  }

  void keys() {
    Vestro vestro;
    FillDualController(vestro);
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    BeepCounter beeps;
    QLineEdit* ip = window->IPFieldA();
    ip->clear();
    QTest::keyClicks(ip, QStringLiteral("10a.0-0 .1"));
    QCOMPARE(ip->text(), QStringLiteral("10.00.1"));
    QCOMPARE(beeps.count, 3);
    QTest::keyClicks(ip, QStringLiteral("23456789012"));
    QCOMPARE(ip->text().size(), 16);

    QLineEdit* name = window->DeviceNameField();
    name->clear();
    beeps.count = 0;
    QTest::keyClicks(name, QStringLiteral("A|B"));
    QCOMPARE(name->text(), QStringLiteral("AB"));
    QCOMPARE(beeps.count, 1);
    // Pasted or dropped text arrives as one insertion: its bars are taken out too.
    name->insert(QStringLiteral("|C|D|"));
    QCOMPARE(name->text(), QStringLiteral("ABCD"));
    name->insert(QStringLiteral(" and a long tail"));
    QCOMPARE(name->text().size(), 15);
  }

  // An address that is not four numbers 0 to 255 is refused with its field marked; nothing goes out.
  void refusedAddress_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("IP A empty") << "ipA"
                                << "";
    QTest::newRow("IP A partial") << "ipA"
                                  << "10.1";
    QTest::newRow("mask 256") << "maskA"
                              << "255.255.256.0";
    QTest::newRow("gateway two points") << "gateway"
                                        << "192.168..1";
    QTest::newRow("IP B too many") << "ipB"
                                   << "10.0.0.1.2";
  }
  void refusedAddress() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    Vestro vestro;
    FillDualController(vestro);
    vestro.isRemote = true;
    vestro.setIPAddress(mPeer.Address());
    mPeer.Clear();
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    QLineEdit* edited = field == "ipA"     ? window->IPFieldA()
                        : field == "maskA" ? window->SubnetFieldA()
                        : field == "ipB"   ? window->IPFieldB()
                                           : window->GatewayField();
    edited->setText(text);
    window->OKButton()->click();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(NetworkFields::IsMarked(edited));
    QVERIFY2(window->SendNoteLabel()->text().contains(QStringLiteral("four numbers")),
             qPrintable(window->SendNoteLabel()->text()));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(toldSoFar.filter(QStringLiteral("dst=net")).isEmpty());
    // Typing into the field takes the mark away.
    QTest::keyClick(edited, Qt::Key_1);
    QVERIFY(!NetworkFields::IsMarked(edited));
  }

  // A controller added by address gets one HTTP request; the dialog closes when it took it.
  void remoteRoad() {
    Vestro vestro;
    FillDualController(vestro);
    vestro.isRemote = true;
    vestro.setIPAddress(mPeer.Address());
    QVERIFY(mPeer.Command(QStringLiteral("reply ok")));
    mPeer.Clear();
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    window->show();
    window->DeviceNameField()->setText(QString::fromUtf8("Bühne 2"));
    window->ModePopup()->setCurrentIndex(0);
    window->OKButton()->click();
    QVERIFY2(
        mPeer.WaitFor(QStringLiteral("SET dst=net&name=B%FChne+2&interfaces=1&gateway=192.168.1.1&ipA=192.168."
                                     "1.10&subA=255.255.255.0&dhcpA=0&ipB=0.0.0.0&subB=0.0.0.0&dhcpB=0&netOpt=245")),
        qPrintable(mPeer.Pending().join(u'\n')));
    QVERIFY(EventLoopWait::Until([&] { return !window || !window->isVisible(); }, 5000));
    delete window;
  }

  void remoteRoadFails() {
    Vestro vestro;
    FillDualController(vestro);
    vestro.isRemote = true;
    vestro.setIPAddress(mPeer.Address());
    QVERIFY(mPeer.Command(QStringLiteral("reply fail")));
    const auto restore = qScopeGuard([&] { mPeer.Command(QStringLiteral("reply ok")); });
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    window->OKButton()->click();
    // The note says why, in words, and what to do.
    QVERIFY(EventLoopWait::Until(
        [&] {
          return window->SendNoteLabel()->text().contains(QStringLiteral("HTTP status 500 (Internal Server Error)"));
        },
        5000));
    QVERIFY(window->SendNoteLabel()->text().contains(QStringLiteral("press OK again")));
    QVERIFY(window->isVisible());
    QVERIFY(window->OKButton()->isEnabled());

    // A port where nothing listens (held, bound and not listening): the platform's reason.
    QTcpSocket held;
    QVERIFY(held.bind(QHostAddress::LocalHost, 0));
    Vestro closed;
    FillDualController(closed);
    closed.isRemote = true;
    closed.setIPAddress(QStringLiteral("127.0.0.1:%1").arg(held.localPort()));
    QPointer<NetworkSettingsWindow> refused = new NetworkSettingsWindow(&closed);
    const auto closeRefused = qScopeGuard([&] { delete refused; });
    refused->show();
    refused->OKButton()->click();
    QVERIFY(EventLoopWait::Until(
        [&] { return refused->SendNoteLabel()->text().contains(QStringLiteral("Connection refused")); }, 5000));
    QVERIFY(refused->isVisible());

    // Nothing at the controller's address at all: reported, the dialog stays.
    Vestro nowhere;
    FillDualController(nowhere);
    nowhere.isRemote = true;
    QPointer<NetworkSettingsWindow> lost = new NetworkSettingsWindow(&nowhere);
    const auto closeLost = qScopeGuard([&] { delete lost; });
    lost->show();
    lost->OKButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return lost->SendNoteLabel()->text().contains(QStringLiteral("not")); }, 5000));
    QVERIFY(lost->isVisible());
  }

  void advancedOptions_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("vs3");
    QTest::addColumn<QString>("tick");
    QTest::addColumn<int>("result");
    QTest::newRow("two LANs, gen 3, unchanged") << qint64(2) << 0xF5 << true << "" << 0xF5;
    QTest::newRow("two LANs, gen 3, B bits") << qint64(2) << 0x0A << true << "" << 0x0A;
    QTest::newRow("one LAN, unchanged") << qint64(1) << 0x02 << true << "" << 0x00;
    QTest::newRow("one LAN, querier on") << qint64(1) << 0x02 << true << "igmpA" << 0x03;
    QTest::newRow("not gen 3, bit 3") << qint64(2) << 0x08 << false << "" << 0x00;
    QTest::newRow("not gen 3, bit 2") << qint64(2) << 0x04 << false << "" << 0x0C;
    QTest::newRow("gen 3, speed B on") << qint64(2) << 0x30 << true << "speedB" << 0x38;
  }
  void advancedOptions() {
    QFETCH(qint64, count);
    QFETCH(int, options);
    QFETCH(bool, vs3);
    QFETCH(QString, tick);
    QFETCH(int, result);
    NetworkSettingsAdvancedWindow window(count, quint8(options), vs3);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(window.IGMPCheckboxB()->isHidden(), count == 1);
    QCOMPARE(window.PortSpeedGroup()->isHidden(), !vs3);
    if (tick == "igmpA") window.IGMPCheckboxA()->click();
    if (tick == "speedB") window.SpeedCheckboxB()->click();
    int received = -1;
    connect(&window, &NetworkSettingsAdvancedWindow::ChangeAdvancedSettings, this,
            [&received](quint8 byte) { received = byte; });
    window.OKButton()->click();
    QCOMPARE(received, result);
  }

  // The advanced dialog's byte goes out with OK; its Cancel changes nothing.
  void advancedByteTravels() {
    Vestro vestro;
    FillDualController(vestro);
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    window->AdvancedButton()->click();
    QVERIFY(window->advancedWindow());
    window->advancedWindow()->IGMPCheckboxB()->click();
    window->advancedWindow()->CancelButton()->click();
    QCOMPARE(window->netOptions(), quint8(0xF5));
    window->AdvancedButton()->click();
    window->advancedWindow()->IGMPCheckboxB()->click();
    window->advancedWindow()->OKButton()->click();
    QCOMPARE(window->netOptions(), quint8(0xF7));
  }

  void touchscreenRemoteSaysSo() {
    Touchscreen station;
    FillStation(station);
    station.isRemote = true;
    QPointer<NetworkSettingsWindowTouchscreen> window = new NetworkSettingsWindowTouchscreen(&station);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    window->OKButton()->click();
    QVERIFY(window->isVisible());
    QVERIFY(window->SendNoteLabel()->text().contains(QStringLiteral("cannot be sent")));
  }

  void touchscreenChecks() {
    Touchscreen station;
    FillStation(station);
    QPointer<NetworkSettingsWindowTouchscreen> window = new NetworkSettingsWindowTouchscreen(&station);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    QCOMPARE(window->MACAddress()->text(), QStringLiteral("(MAC Unknown)"));
    QVERIFY(!window->GatewayWarningIcon()->Show());
    window->GatewayField()->setText(QStringLiteral("192.168.2.1"));
    QVERIFY(window->GatewayWarningIcon()->Show());
    QCOMPARE(window->WarningList()->warnings().size(), 1);
    window->GatewayField()->setText(QStringLiteral("0.0.0.0"));
    QVERIFY(!window->GatewayWarningIcon()->Show());
    QVERIFY(window->WarningList()->warnings().isEmpty());
    // A controller address that is not one is refused before anything is sent.
    window->VestroField()->setText(QStringLiteral("192.168.1"));
    window->OKButton()->click();
    QVERIFY(window->isVisible());
    QVERIFY(NetworkFields::IsMarked(window->VestroField()));
    Choose(window->DHCPPopup(), 0);
    // Under DHCP the station takes all three from the network.
    for (QLineEdit* field : {window->IPField(), window->SubnetField(), window->GatewayField()})
      QVERIFY(!field->isEnabled());
    QCOMPARE(window->IPField()->text(), QStringLiteral("192.168.1.10"));
  }
};
VS_TEST(NetworkSettingsWindowTest)

// What the dialogs multicast, heard by the project's receiver on a venue network of their own.
class NetworkSettingsMulticastTest : public QObject {
  Q_OBJECT

  VenueNamespace::VenueNetwork mVenue;

 private slots:
  void initTestCase() {
    VS_ENTER_VENUE(mVenue);
  }

  void controllerNameAndAddress() {
    Vestro vestro;
    FillSingleController(vestro);
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    window->show();
    window->DeviceNameField()->setText(QStringLiteral("Stage"));
    Choose(window->DHCPPopupA(), 1);
    window->IPFieldA()->setText(QStringLiteral("192.168.1.10"));
    window->GatewayField()->setText(QStringLiteral("192.168.1.1"));
    // Listening starts just before the send; what it hears came before a marker sent after.
    SettingsTest::CommandReceiver receiver;
    QVERIFY(receiver.Start(mVenue));
    window->OKButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return !window || !window->isVisible(); }, 5000));
    delete window;
    QCOMPARE(receiver.Datagrams(),
             QList<QByteArray>{"#SET|S|C0A8010A|FFFFFF00|C0A80101|0|Stage|1|00000000|00000000|0|12"});
  }

  void refusedSendsNothing() {
    Vestro vestro;
    FillDualController(vestro);
    QPointer<NetworkSettingsWindow> window = new NetworkSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    window->SubnetFieldA()->setText(QStringLiteral("255.255.255"));
    // Listening starts just before the send; what it hears came before a marker sent after.
    SettingsTest::CommandReceiver receiver;
    QVERIFY(receiver.Start(mVenue));
    window->OKButton()->click();
    QVERIFY(window->isVisible());
    QVERIFY(receiver.Datagrams().isEmpty());
  }

  void touchscreen() {
    Touchscreen station;
    FillStation(station);
    QPointer<NetworkSettingsWindowTouchscreen> window = new NetworkSettingsWindowTouchscreen(&station);
    window->show();
    window->StationField()->setText(QStringLiteral("12.7"));
    // Listening starts just before the send; what it hears came before a marker sent after.
    SettingsTest::CommandReceiver receiver;
    QVERIFY(receiver.Start(mVenue));
    window->OKButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return !window || !window->isVisible(); }, 5000));
    delete window;
    QCOMPARE(receiver.Datagrams(), QList<QByteArray>{"#SET|X|C0A8010A|FFFFFF00|C0A80101|0|Lobby|192.168.1.20|12"});
  }
};
VS_TEST(NetworkSettingsMulticastTest)

#include "NetworkSettingsWindow_test.moc"
