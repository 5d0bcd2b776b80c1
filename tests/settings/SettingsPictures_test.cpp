// Every settings dialog in its main states, light and dark, with 10 and 12 point fonts, at its
// default size and at 800×600: nothing reaches outside the window, no caption is cut and the
// notes read on the window. The pictures are left in the test-output folder to be looked at.
#include <QApplication>
#include <QComboBox>
#include <QDir>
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
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"
#include "help/HelpRegionControl.h"

namespace {
QImage GrabSettings(QWidget& widget) {
  QPixmap pixmap = widget.grab();
  pixmap.setDevicePixelRatio(1);
  return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// The window's children stay inside it, captions are not cut, and the labels read.
void CheckWindow(QWidget* window, const QString& name) {
  const QImage image = GrabSettings(*window);
  image.save(QDir(TestSupport::OutputDir()).filePath(QStringLiteral("settings-") + name + QStringLiteral(".png")));
  const QRect inside = window->rect();
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(window) || child->isWindow()) continue;
    const QRect area(child->mapTo(window, QPoint(0, 0)), child->size());
    QVERIFY2(inside.contains(area),
             qPrintable(name + u' ' + child->metaObject()->className() + u' ' + child->objectName()));
    auto* label = qobject_cast<QLabel*>(child);
    if (!label || label->text().isEmpty()) continue;
    if (!label->wordWrap())
      QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
               qPrintable(name + QStringLiteral(" cut: ") + label->text()));
    const auto seen = DesktopAppearance::MeasureText(image, area);
    QVERIFY2(seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast,
             qPrintable(name + QStringLiteral(" \"") + label->text() + QStringLiteral("\" ") + seen.Describe()));
  }
}

void Settle(QWidget* window) {
  window->show();
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
}

// The default size, then 800×600 where the window can be that large.
void CheckSizes(QWidget* window, const QString& name) {
  Settle(window);
  QVERIFY2(window->minimumSizeHint().width() <= 800 && window->minimumSizeHint().height() <= 600,
           qPrintable(name + QStringLiteral(" needs more than 800×600")));
  window->resize(window->sizeHint());
  Settle(window);
  CheckWindow(window, name);
  window->resize(800, 600);
  Settle(window);
  CheckWindow(window, name + QStringLiteral("-800x600"));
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

  QFont mFont;

 private slots:
  void initTestCase() {
    mFont = QApplication::font();
    HelpExtensions::HelpTextDatabaseInit();
  }
  void cleanup() { QApplication::setFont(mFont); }

  void pictures_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("points");
    for (bool dark : {false, true})
      for (int points : {10, 12})
        QTest::newRow(qPrintable(DesktopAppearance::Name(dark) + QString::number(points))) << dark << points;
  }
  void pictures() {
    QFETCH(bool, dark);
    QFETCH(int, points);
    DesktopAppearance::ScopedAppearance appearance(dark);
    QFont font = mFont;
    font.setPointSize(points);
    QApplication::setFont(font);
    const QString suffix = u'-' + DesktopAppearance::Name(dark) + QString::number(points);

    Vestro dual;
    DualController(dual);
    QPointer<NetworkSettingsWindow> network = new NetworkSettingsWindow(&dual);
    const auto closeNetwork = qScopeGuard([&] { delete network; });
    CheckSizes(network, QStringLiteral("network-dual-manual") + suffix);
    // The pointer over a caption shows its information icon beside the text.
    HelpRegionControl* help = network->findChildren<HelpRegionControl*>().value(0);
    QVERIFY(help);
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(help, &enter);
    CheckWindow(network, QStringLiteral("network-help-hover") + suffix);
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
  }
};
VS_TEST(SettingsPicturesTest)

#include "SettingsPictures_test.moc"
