// The network node's settings dialog: its ports filled from the node's port words, the values
// a port word cannot carry refused, and the "#SET|" text heard by the project's receiver on a
// venue network of its own.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "NetworkFields.h"
#include "NetworkSettingsWindowQuentaNode.h"
#include "base/SuperPopupMenu.h"
#include "SettingsTestSupport.h"
#include "TestRegistry.h"
#include "base/WarningIconCanvas.h"
#include "panels/CollapseGroup.h"
#include "catalogue/Node.h"

namespace {
void FillNode(Node& node) {
  node.serialNumber = QStringLiteral("N1");
  node.deviceName = QStringLiteral("Stage Left");
  node.dhcpA = false;
  node.ipAddressA = QStringLiteral("192.168.1.50");
  node.subnetMaskA = QStringLiteral("255.255.255.0");
  node.gateway = QStringLiteral("192.168.1.1");
  node.quentaNodeHostA = QStringLiteral("192.168.1.10");
  node.quentaNodeDataA = 2;
  node.quentaNodeHostB.clear();
  node.quentaNodeDataB = 0x02640005;
}
}  // namespace

class NodeSettingsWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void opening_data() {
    QTest::addColumn<quint32>("word");
    QTest::addColumn<QString>("universe");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("priority");
    QTest::newRow("output 5 at 100") << 0x02640005u << "5" << 2 << "100";
    QTest::newRow("initial word") << 0u << "1" << 0 << "1";
    QTest::newRow("priority 0 shows 1") << 0x02000005u << "5" << 2 << "1";
    QTest::newRow("universe 65535 held") << 0x0000FFFFu << "63999" << 0 << "1";
    QTest::newRow("priority 255 held") << 0x01FF012Cu << "300" << 1 << "200";
    QTest::newRow("direction 3 is off") << 0x03640005u << "5" << 0 << "100";
  }
  void opening() {
    QFETCH(quint32, word);
    QFETCH(QString, universe);
    QFETCH(int, direction);
    QFETCH(QString, priority);
    Node node;
    FillNode(node);
    node.quentaNodeDataB = word;
    QPointer<NetworkSettingsWindowQuentaNode> window = new NetworkSettingsWindowQuentaNode(&node);
    const auto close = qScopeGuard([&] { delete window; });
    QCOMPARE(window->PortA().connectPopup->currentText(), QStringLiteral("Vestro"));
    QCOMPARE(window->PortA().nodeIP->text(), QStringLiteral("192.168.1.10"));
    QCOMPARE(window->PortA().nodePortPopup->currentText(), QStringLiteral("C"));
    QVERIFY(!window->PortA().controllerRow->isHidden());
    QVERIFY(window->PortA().universeRow->isHidden());
    QCOMPARE(window->PortB().connectPopup->currentText(), QStringLiteral("sACN"));
    QCOMPARE(window->PortB().universeField->text(), universe);
    QCOMPARE(window->PortB().directionPopup->currentIndex(), direction);
    QCOMPARE(window->PortB().priorityField->text(), priority);
    QVERIFY(window->PortB().controllerRow->isHidden());
    QCOMPARE(window->MACAddress()->text(), QStringLiteral("(MAC Unknown)"));
    window->GatewayField()->setText(QStringLiteral("192.168.2.1"));
    QVERIFY(window->GatewayWarningIcon()->Show());
  }

  // The MAC address is the text the node's discovery reply gave: it shows as it is, and no file it
  // names is read.
  void hostileMACShowsAsText_data() { MarkupProbe::AddHostileRows(false, "mac"); }
  void hostileMACShowsAsText() {
    QFETCH(QString, mac);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    Node node;
    FillNode(node);
    node.macAddressA = mac;
    QPointer<NetworkSettingsWindowQuentaNode> window = new NetworkSettingsWindowQuentaNode(&node);
    const auto close = qScopeGuard([&] { delete window; });
    const MarkupProbe::Shown shown = MarkupProbe::Of(*window->MACAddress());
    QCOMPARE(shown.text, mac);
    QVERIFY(shown.asked.isEmpty());
  }

  // A universe or priority the port word cannot carry is refused before anything is sent.
  void refused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("universe 64000") << "universe"
                                    << "64000";
    QTest::newRow("universe 0") << "universe"
                                << "0";
    QTest::newRow("universe empty") << "universe"
                                    << "";
    QTest::newRow("priority 201") << "priority"
                                  << "201";
    QTest::newRow("controller address") << "controller"
                                        << "192.168.1";
  }
  void refused() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    Node node;
    FillNode(node);
    QPointer<NetworkSettingsWindowQuentaNode> window = new NetworkSettingsWindowQuentaNode(&node);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    QLineEdit* edited = field == "universe"   ? window->PortB().universeField
                        : field == "priority" ? window->PortB().priorityField
                                              : window->PortA().nodeIP;
    edited->setText(text);
    QVERIFY(!window->SetNetworkParameters());
    QVERIFY(NetworkFields::IsMarked(edited));
    QVERIFY(!window->SendNoteLabel()->text().isEmpty());
  }

  // The ports' sections are folded away when the dialog opens: it shows Device and Network with
  // the buttons, and sends the ports all the same.
  void opensFoldedToDeviceAndNetwork() {
    Node node;
    FillNode(node);
    QPointer<NetworkSettingsWindowQuentaNode> window = new NetworkSettingsWindowQuentaNode(&node);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    QVERIFY(EventLoopWait::WindowExposed(window));
    QVERIFY(!window->HiddenItemsCollapseGroup()->Visible());
    for (const NetworkSettingsWindowQuentaNode::PortControls* port : {&window->PortA(), &window->PortB()})
      for (QWidget* control : std::initializer_list<QWidget*>{port->connectPopup, port->nodeIP, port->universeField,
                                                              port->priorityField})
        QVERIFY(!control->isVisible());
    for (QWidget* control : std::initializer_list<QWidget*>{window->DeviceNameField(), window->DHCPPopup(),
                                                            window->IPField(), window->GatewayField(),
                                                            window->OKButton(), window->CancelButton()})
      QVERIFY(control->isVisible());
    // Nothing of the folded sections takes room: the buttons sit right below the network rows.
    QVERIFY(window->OKButton()->geometry().top() - window->GatewayField()->geometry().bottom() < 150);
    QVERIFY(window->SetNetworkParameters());
  }

  // Tab walks the fields the user sees, then Cancel and OK.
  void tabOrder() {
    Node node;
    FillNode(node);
    QPointer<NetworkSettingsWindowQuentaNode> window = new NetworkSettingsWindowQuentaNode(&node);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    QVERIFY(EventLoopWait::WindowExposed(window));
    window->activateWindow();
    window->DeviceNameField()->setFocus();
    const QList<QWidget*> expected = {window->DHCPPopup(), window->IPField(), window->SubnetField(),
                                      window->GatewayField(), window->CancelButton(), window->OKButton(),
                                      window->DeviceNameField()};
    for (QWidget* next : expected) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QVERIFY2(QApplication::focusWidget() == next,
               qPrintable(QStringLiteral("step %1: %2").arg(expected.indexOf(next)).arg(
                   QLatin1String(QApplication::focusWidget()->metaObject()->className()))));
    }
  }

  // Choosing "Manually" moves the focus to the IP address; "Using DHCP" takes it away from an
  // address field it disables, and leaves it anywhere else.
  void dhcpChoiceMovesTheFocus() {
    Node node;
    FillNode(node);
    QPointer<NetworkSettingsWindowQuentaNode> window = new NetworkSettingsWindowQuentaNode(&node);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    QVERIFY(EventLoopWait::WindowExposed(window));
    window->activateWindow();
    SuperPopupMenu* dhcp = window->DHCPPopup();
    const auto choose = [dhcp](int row) {
      dhcp->setCurrentIndex(row);
      emit dhcp->activated(row);
    };
    window->SubnetField()->setFocus();
    choose(NetworkFields::kDHCPRow);
    QVERIFY(!window->SubnetField()->isEnabled());
    QCOMPARE(QApplication::focusWidget(), nullptr);
    window->DeviceNameField()->setFocus();
    choose(NetworkFields::kManualRow);
    QVERIFY(window->IPField()->hasFocus());
    window->DeviceNameField()->setFocus();
    choose(NetworkFields::kDHCPRow);
    QVERIFY(window->DeviceNameField()->hasFocus());
  }

  // Choosing a port's connection gives the focus to the row it shows.
  void connectChoiceMovesTheFocus() {
    Node node;
    FillNode(node);
    QPointer<NetworkSettingsWindowQuentaNode> window = new NetworkSettingsWindowQuentaNode(&node);
    const auto close = qScopeGuard([&] { delete window; });
    window->HiddenItemsCollapseGroup()->setVisible(true);
    window->show();
    QVERIFY(EventLoopWait::WindowExposed(window));
    window->activateWindow();
    SuperPopupMenu* connect = window->PortA().connectPopup;
    connect->setCurrentIndex(1);
    emit connect->activated(1);
    QVERIFY(window->PortA().universeField->hasFocus());
    connect->setCurrentIndex(0);
    emit connect->activated(0);
    QVERIFY(window->PortA().nodeIP->hasFocus());
  }

  void keys() {
    Node node;
    FillNode(node);
    QPointer<NetworkSettingsWindowQuentaNode> window = new NetworkSettingsWindowQuentaNode(&node);
    const auto close = qScopeGuard([&] { delete window; });
    QLineEdit* universe = window->PortB().universeField;
    universe->clear();
    QTest::keyClicks(universe, QStringLiteral("1a2-3"));
    QCOMPARE(universe->text(), QStringLiteral("123"));
    QTest::keyClicks(window->DeviceNameField(), QStringLiteral("|X"));
    QVERIFY(!window->DeviceNameField()->text().contains(u'|'));
  }
};
VS_TEST(NodeSettingsWindowTest)

class NodeSettingsMulticastTest : public QObject {
  Q_OBJECT

  VenueNamespace::VenueNetwork mVenue;

 private slots:
  void initTestCase() {
    VS_ENTER_VENUE(mVenue);
  }

  void portsTravel() {
    Node node;
    FillNode(node);
    QPointer<NetworkSettingsWindowQuentaNode> window = new NetworkSettingsWindowQuentaNode(&node);
    window->show();
    // Listening starts just before the send; what it hears came before a marker sent after.
    SettingsTest::CommandReceiver receiver;
    QVERIFY(receiver.Start(mVenue));
    window->OKButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return !window || !window->isVisible(); }, 5000));
    delete window;
    QCOMPARE(receiver.Datagrams(),
             QList<QByteArray>{"#SET|N1|C0A80132|FFFFFF00|C0A80101|0|Stage Left|C0A8010A|00000002|FFFFFFFF|02640005"});
  }
};
VS_TEST(NodeSettingsMulticastTest)

#include "NodeSettingsWindow_test.moc"
