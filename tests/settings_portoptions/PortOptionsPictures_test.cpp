// The port popovers as the user sees them, light and dark, with 10 and 12 point fonts: every
// caption readable (contrast) and the picture left in the test-output folder to be looked at.
#include <QLabel>
#include <QTest>

#include "../ui/controls/popovers/PopoverTestSupport.h"
#include "ChannelOptionsWindow.h"
#include "DMXOptionsWindow.h"
#include "DesktopAppearance.h"
#include "ModulePortOptionsWindow.h"
#include "PortNameEditorWindow.h"
#include "PortOptionsTestSupport.h"
#include "TestRegistry.h"
#include "WindowFit.h"

using namespace PortOptionsTest;

namespace {
PortPopover* MakePopover(const QString& name, QWidget* anchor, std::shared_ptr<ShowConfig> config) {
  if (name == QLatin1String("dmx")) return new DMXOptionsWindow(anchor, config, kPath, nullptr, nullptr, 10);
  if (name == QLatin1String("io")) return new IOOptionsWindow(anchor, config, kPath, nullptr, nullptr);
  if (name == QLatin1String("relay")) return new RelayOptionsWindow(anchor, config, kPath, nullptr, nullptr);
  if (name == QLatin1String("midi")) return new MIDIOptionsWindow(anchor, config, kPath, nullptr, nullptr);
  if (name == QLatin1String("serial")) return new SerialOptionsWindow(anchor, config, kPath, nullptr, nullptr);
  return new PortNameEditorWindow(anchor, config, kPath, nullptr, nullptr);
}
}  // namespace

class PortOptionsPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void pictures_data() {
    QTest::addColumn<QString>("popover");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("dark");
    const QList<QPair<QString, QByteArray>> popovers{
        {"label", "type = 10;"},
        {"dmx", "type = 10; direction = 2; universe = 3; speed = 1;"},
        {"io", "type = 20; direction = 20; channels = ( { mode = 1; io = 12; }, { mode = 2; io = 64; } );"},
        {"relay", "type = 21; direction = 21; channels = ( {}, { mode = 2; io = 3; } );"},
        {"midi", "type = 24; portID = 4;"},
        {"serial", "type = 22; portID = 1;"}};
    for (const auto& [popover, port] : popovers)
      for (const qreal points : {10.0, 12.0})
        for (const bool dark : {false, true})
          QTest::addRow("%s-%gpt-%s", qPrintable(popover), points, qPrintable(DesktopAppearance::Name(dark)))
              << popover << port << points << dark;
  }
  void pictures() {
    QFETCH(QString, popover);
    QFETCH(QByteArray, port);
    QFETCH(qreal, points);
    QFETCH(bool, dark);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    const WindowFit::ScopedFontSize font(points);
    PopoverTest::ManualCloseTrigger trigger;
    Host host;
    PortPopover* window = MakePopover(popover, host.anchor, PortTree(port, "universeCount = 4;"));
    window->ShowAttached();
    const QImage image = window->grab().toImage();
    WindowFit::SavePicture(*window, QStringLiteral("port-options-") + QString::fromLatin1(QTest::currentDataTag()));
    // Every caption, the heading among them, reads against the popover's background.
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    QVERIFY(popover == QLatin1String("label") || !labels.isEmpty());
    for (QLabel* label : labels) {
      if (!label->isVisible()) continue;
      const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
      const auto seen = DesktopAppearance::MeasureText(image, area);
      QVERIFY2(seen.inkPixels > 0, qPrintable(label->text()));
      QVERIFY2(seen.ratio >= DesktopAppearance::kTextContrast, qPrintable(label->text() + u' ' + seen.Describe()));
    }
    window->Close();
  }
};

VS_TEST(PortOptionsPicturesTest)
#include "PortOptionsPictures_test.moc"
