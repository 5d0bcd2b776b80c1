// The three tool windows with traffic, light and dark, with 10 and 12 point fonts, at 800×600,
// their default size and on a large screen: they fit as the fit table checks, labels readable. The pictures
// are left in the test-output folder to be looked at.
#include <QApplication>
#include <QDir>
#include <QHostAddress>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

#include "App.h"
#include "DesktopAppearance.h"
#include "NetworkWindow.h"
#include "PaviloMonitorWindow.h"
#include "SACNMonitorWindow.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "ToolsTestSupport.h"
#include "controller/Vestro.h"
#include "discovery/DeviceManager.h"
#include "WindowFit.h"

namespace {
// Every label of a tool window reads on its background in the picture.
void CheckToolLabels(QWidget* window, const QImage& image, const QString& shot) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(window) || label->isWindow() || label->text().isEmpty()) continue;
    const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
    const auto seen = DesktopAppearance::MeasureText(image, area);
    QVERIFY2(seen.inkPixels > 0 && seen.ratio >= DesktopAppearance::kTextContrast,
             qPrintable(shot + QStringLiteral(" \"") + label->text() + QStringLiteral("\" ") + seen.Describe()));
  }
}

// The window fits 800×600, its own size and a large screen with both fonts, and reads well.
void CheckToolSizes(QWidget* window, const QString& name) {
  window->show();
  QVERIFY2(window->minimumSizeHint().width() <= 800 && window->minimumSizeHint().height() <= 600,
           qPrintable(name + QStringLiteral(" needs more than 800×600")));
  const QStringList problems =
      WindowFit::Shoot(*window, QStringLiteral("tools-") + name, window->size().expandedTo(window->minimumSizeHint()),
                       [window](const QImage& image, const QString& shot) { CheckToolLabels(window, image, shot); });
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}
}  // namespace

class ToolPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void pictures_data() {
    QTest::addColumn<bool>("dark");
    for (bool dark : {false, true}) QTest::newRow(qPrintable(DesktopAppearance::Name(dark))) << dark;
  }
  void pictures() {
    QFETCH(bool, dark);
    DesktopAppearance::ScopedAppearance appearance(dark);
    const QString suffix = u'-' + DesktopAppearance::Name(dark);

    QPointer<NetworkWindow> network = new NetworkWindow;
    const auto closeNetwork = qScopeGuard([&] { delete network; });
    network->InternetReachableHandler(false);
    CheckToolSizes(network, QStringLiteral("network") + suffix);

    QPointer<PaviloMonitorWindow> stations = new PaviloMonitorWindow(false);
    const auto closeStations = qScopeGuard([&] { delete stations; });
    const QHostAddress sender(QStringLiteral("10.0.0.5"));
    for (const char* datagram : {"#BD0A0203", "#BM0A0203", "#BU0A0203", "#IS05010203", "#IS C8020301", "#BD01010101"})
      stations->DatagramReceived(QByteArray(datagram).replace(' ', ""), sender);
    stations->AddLine(StationEvents::Mark(QTime(14, 3, 22)));
    stations->HubIDField()->setText(QStringLiteral("3"));
    CheckToolSizes(stations, QStringLiteral("stations") + suffix);

    // Before any universe is heard: the busy bar and what it waits for.
    QPointer<SACNMonitorWindow> waiting = new SACNMonitorWindow(false);
    const auto closeWaiting = qScopeGuard([&] { delete waiting; });
    CheckToolSizes(waiting, QStringLiteral("sacn-waiting") + suffix);

    // A source the navigator knows as a controller is listed with its name.
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    App app(std::move(services));
    // Discovery rests while the counter is above 0.
    app.deviceManager = new DeviceManager([] { return 1; }, &app);
    auto* controller = new Vestro;
    controller->deviceName = QStringLiteral("Main Stage");
    controller->setIPAddress(QStringLiteral("127.0.0.1"));
    app.deviceManager->AddDevice(controller);
    QPointer<SACNMonitorWindow> sacn = new SACNMonitorWindow(false);
    const auto closeSACN = qScopeGuard([&] { delete sacn; });
    for (quint16 universe : {1, 2, 5})
      sacn->DiscoveryPacketReceived(ToolsTest::E131Datagram(universe, 100, 0, "A", 0, {}));
    for (int tick = 0; tick < 12; ++tick) sacn->DiscoveryTimerAction();
    sacn->DiscoveryPacketReceived(ToolsTest::E131Datagram(2, 100, 0, "A", 0, {}));
    sacn->UniverseList()->item(1)->setSelected(true);
    QByteArray levels(512, '\0');
    for (int slot = 0; slot < 512; ++slot) levels[slot] = char((slot * 7) & 0xFF);
    sacn->UniversePacketReceived(ToolsTest::E131Datagram(2, 100, 1, "Front of House", 0, levels),
                                 QHostAddress(QStringLiteral("10.0.0.7")));
    sacn->UniversePacketReceived(ToolsTest::E131Datagram(2, 150, 9, "Backup Console", 0, levels),
                                 QHostAddress(QStringLiteral("10.0.0.8")));
    sacn->UniversePacketReceived(ToolsTest::E131Datagram(2, 120, 4, "Show Control", 0, levels),
                                 QHostAddress(QStringLiteral("127.0.0.1")));
    QCOMPARE(sacn->SourceList()->item(2, 0)->text(), QStringLiteral("127.0.0.1 (Main Stage)"));
    CheckToolSizes(sacn, QStringLiteral("sacn") + suffix);
  }
};
VS_TEST(ToolPicturesTest)

#include "ToolPictures_test.moc"
