// Every settings dialog in its main states, light and dark, with 10 and 12 point fonts, at its
// default size, at 800×600 and at 1600×1000: each fits as the fit table checks and its labels
// read on the window. The pictures are left in the test-output folder to be looked at.
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "DesktopAppearance.h"
#include "HelpExtensions.h"
#include "NetworkSettingsAdvancedWindow.h"
#include "NetworkSettingsWindow.h"
#include "NetworkSettingsWindowQuentaNode.h"
#include "NetworkSettingsWindowTouchscreen.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "TimeSettingsWindow.h"
#include "WindowFit.h"
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"
#include "help/HelpRegionControl.h"

namespace {
// The labels read on a picture of the window.
void CheckReadable(QWidget* window, const QImage& picture, const QString& name) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(window) || label->text().isEmpty()) continue;
    const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
    const auto seen = DesktopAppearance::MeasureText(picture, area);
    QVERIFY2(seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast,
             qPrintable(name + QStringLiteral(" \"") + label->text() + QStringLiteral("\" ") + seen.Describe()));
  }
}

// The window at 800×600, its default size and 1600×1000 with both fonts, as the fit table checks
// it, its labels readable.
void CheckSizes(QWidget* window, const QString& name) {
  window->show();
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  QVERIFY2(window->minimumSizeHint().width() <= 800 && window->minimumSizeHint().height() <= 600,
           qPrintable(name + QStringLiteral(" needs more than 800×600")));
  const auto readable = [window](const QImage& picture, const QString& shot) { CheckReadable(window, picture, shot); };
  const QStringList problems = WindowFit::Shoot(*window, QStringLiteral("settings-") + name, QSize(), readable);
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void DualController(Vestro& vestro) {
  vestro.model = 8192;
  vestro.serialNumber = QStringLiteral("VS3-0042");
  vestro.deviceName = QStringLiteral("Main Stage");
  vestro.phyCount = 2;
  vestro.interfaceCount = 2;
  vestro.ipAddressA = QStringLiteral("192.168.1.10");
  vestro.subnetMaskA = QStringLiteral("255.255.255.0");
  vestro.gateway = QStringLiteral("192.168.1.1");
  vestro.ipAddressB = QStringLiteral("192.168.1.20");
  vestro.subnetMaskB = QStringLiteral("255.255.255.0");
  vestro.macAddressA = QStringLiteral("00:1A:2B:3C:4D:5E");
  vestro.macAddressB = QStringLiteral("00:1A:2B:3C:4D:5F");
}
}  // namespace

class SettingsPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { HelpExtensions::HelpTextDatabaseInit(); }

  void pictures_data() {
    QTest::addColumn<bool>("dark");
    for (bool dark : {false, true}) QTest::newRow(qPrintable(DesktopAppearance::Name(dark))) << dark;
  }
  void pictures() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    const QString suffix = u'-' + DesktopAppearance::Name(dark);

    Vestro dual;
    DualController(dual);
    QPointer<NetworkSettingsWindow> network = new NetworkSettingsWindow(&dual);
    const auto closeNetwork = qScopeGuard([&] { delete network; });
    CheckSizes(network, QStringLiteral("network-dual-manual") + suffix);
    // The pointer over a caption shows its information icon beside the text.
    HelpRegionControl* help = network->findChildren<HelpRegionControl*>().value(0);
    QVERIFY(help);
    for (const qreal points : WindowFit::ShotPoints()) {
      const WindowFit::ScopedFontSize font(points);
      const QStringList problems = WindowFit::ShowAndCheck(*network, QSize());
      QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
      QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
      QCoreApplication::sendEvent(help, &enter);
      const QString name = QStringLiteral("settings-network-help-hover%1-%2pt").arg(suffix).arg(points);
      QVERIFY(!WindowFit::SavePicture(*network, name).isEmpty());
      CheckReadable(network, network->grab().toImage(), name);
    }
    network->SubnetFieldA()->setText(QStringLiteral("255.255.255"));
    network->OKButton()->click();
    CheckSizes(network, QStringLiteral("network-refused") + suffix);

    Vestro single;
    single.serialNumber = QStringLiteral("S");
    single.deviceName = QStringLiteral("Stage");
    single.phyCount = 2;
    single.interfaceCount = 1;
    single.dhcpA = true;
    single.isRemote = true;
    single.ipAddressA = QStringLiteral("10.0.0.5");
    single.subnetMaskA = QStringLiteral("255.0.0.0");
    QPointer<NetworkSettingsWindow> singleWindow = new NetworkSettingsWindow(&single);
    const auto closeSingle = qScopeGuard([&] { delete singleWindow; });
    CheckSizes(singleWindow, QStringLiteral("network-single-dhcp") + suffix);

    for (bool vs3 : {true, false}) {
      QPointer<NetworkSettingsAdvancedWindow> advanced = new NetworkSettingsAdvancedWindow(2, 0x05, vs3);
      const auto closeAdvanced = qScopeGuard([&] { delete advanced; });
      CheckSizes(advanced, QStringLiteral("network-advanced-") + (vs3 ? "gen3" : "gen2") + suffix);
    }

    Touchscreen station;
    station.serialNumber = QStringLiteral("X");
    station.deviceName = QStringLiteral("Lobby");
    station.ipAddressA = QStringLiteral("192.168.1.10");
    station.subnetMaskA = QStringLiteral("255.255.255.0");
    station.gateway = QStringLiteral("192.168.2.1");
    station.targetIP = QStringLiteral("192.168.1.20");
    station.stationID = 3;
    QPointer<NetworkSettingsWindowTouchscreen> touchscreen = new NetworkSettingsWindowTouchscreen(&station);
    const auto closeTouchscreen = qScopeGuard([&] { delete touchscreen; });
    CheckSizes(touchscreen, QStringLiteral("network-touchscreen") + suffix);

    Node node;
    node.serialNumber = QStringLiteral("N1");
    node.deviceName = QStringLiteral("Stage Left");
    node.ipAddressA = QStringLiteral("192.168.1.50");
    node.subnetMaskA = QStringLiteral("255.255.255.0");
    node.gateway = QStringLiteral("192.168.1.1");
    node.macAddressA = QStringLiteral("00:1A:2B:3C:4D:60");
    node.quentaNodeHostA = QStringLiteral("192.168.1.10");
    node.quentaNodeDataA = 2;
    node.quentaNodeDataB = 0x02640005;
    QPointer<NetworkSettingsWindowQuentaNode> nodeWindow = new NetworkSettingsWindowQuentaNode(&node);
    const auto closeNode = qScopeGuard([&] { delete nodeWindow; });
    CheckSizes(nodeWindow, QStringLiteral("network-node") + suffix);

    Vestro clock;
    clock.serialNumber = QStringLiteral("S1");
    clock.formatFlags = 4;
    QPointer<TimeSettingsWindow> time = new TimeSettingsWindow(&clock);
    const auto closeTime = qScopeGuard([&] { delete time; });
    time->SetTimezone(QStringLiteral("America/New_York"));
    time->SetNTPServersFromString(QStringLiteral("0.pool.ntp.org 1.pool.ntp.org+4096"));
    time->ChangeNTPMode(true);
    time->FormatGroup()->show();
    CheckSizes(time, QStringLiteral("clock-ntp") + suffix);
    // The controller's settings could not be read: the dialog says so over the manual section.
    time->HTTP_ReceiveResponse({}, Vestro::kRequestTimeInfo, {}, 110);
    time->ChangeNTPMode(false);
    CheckSizes(time, QStringLiteral("clock-manual") + suffix);
    // The controller reported nothing: the dialog says so and leaves every choice open.
    QPointer<TimeSettingsWindow> unreported = new TimeSettingsWindow(&clock);
    const auto closeUnreported = qScopeGuard([&] { delete unreported; });
    unreported->HTTP_ReceiveResponse("|", Vestro::kRequestTimeInfo, {}, 0);
    CheckSizes(unreported, QStringLiteral("clock-not-reported") + suffix);
  }
};
VS_TEST(SettingsPicturesTest)

#include "SettingsPictures_test.moc"
