// The three tool windows with traffic, light and dark, with 10 and 12 point fonts, at their default
// size and at 800×600: nothing outside the window, no caption cut, labels readable. The pictures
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

#include "DesktopAppearance.h"
#include "NetworkWindow.h"
#include "PaviloMonitorWindow.h"
#include "SACNMonitorWindow.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "ToolsTestSupport.h"

namespace {
void CheckToolWindow(QWidget* window, const QString& name) {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  QPixmap pixmap = window->grab();
  pixmap.setDevicePixelRatio(1);
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
  image.save(QDir(TestSupport::OutputDir()).filePath(QStringLiteral("tools-") + name + QStringLiteral(".png")));
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(window) || child->isWindow()) continue;
    const QRect area(child->mapTo(window, QPoint(0, 0)), child->size());
    QVERIFY2(window->rect().contains(area), qPrintable(name + u' ' + child->metaObject()->className()));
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

void CheckToolSizes(QWidget* window, const QString& name) {
  window->show();
  QVERIFY2(window->minimumSizeHint().width() <= 800 && window->minimumSizeHint().height() <= 600,
           qPrintable(name + QStringLiteral(" needs more than 800×600")));
  window->resize(window->size().expandedTo(window->minimumSizeHint()));
  CheckToolWindow(window, name);
  window->resize(800, 600);
  CheckToolWindow(window, name + QStringLiteral("-800x600"));
}
}  // namespace

class ToolPicturesTest : public QObject {
  Q_OBJECT
  QFont mFont;

 private slots:
  void initTestCase() { mFont = QApplication::font(); }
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
    CheckToolSizes(sacn, QStringLiteral("sacn") + suffix);
  }
};
VS_TEST(ToolPicturesTest)

#include "ToolPictures_test.moc"
