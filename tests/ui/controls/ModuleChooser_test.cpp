#include <QSignalSpy>
#include <QTest>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "ModuleChooser.h"
#include "TestRegistry.h"

using namespace DrawnControlTest;

namespace {
// The I/O module view's chooser: eight slots, some fitted.
struct Chooser {
  explicit Chooser(int width = 552) {
    chooser.resize(width, 104);
    chooser.moduleCount = 8;
    chooser.moduleType = {20, 0, 21, 22, 11, 12, 13};  // the eighth slot is of unknown type
    chooser.ledColors = {QColor(0x00FF44), QColor(0xFF0022), QColor(0xFFFF22), QColor(0x0066FF),
                         QColor(0xFF22FF), QColor(0x22FFFF), QColor(0xFFFFFF), QColor(0xFF8000)};
    chooser.show();
    chooser.LayoutModules();
  }
  void Click(int tile) { QTest::mouseClick(&chooser, Qt::LeftButton, {}, Centre(tile)); }
  QPoint Centre(int tile) const { return chooser.button[tile].center().toPoint(); }
  ModuleChooser chooser;
};

int CountPixels(const QImage& image, const QRect& area, QRgb colour) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += Pixel(image, x, y) == colour;
  return count;
}
}  // namespace

class ModuleChooserTest : public QObject {
  Q_OBJECT
 private slots:
  void layout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("gap");
    QTest::newRow("the view's chooser") << 552 << 8 << 8.0;
    QTest::newRow("narrow") << 200 << 4 << 4.0;
    QTest::newRow("just under 320") << 319 << 4 << 4.0;
    QTest::newRow("320") << 320 << 4 << 5.0;
    QTest::newRow("1024") << 1024 << 4 << 16.0;
    QTest::newRow("wide") << 2000 << 3 << 16.0;
    QTest::newRow("one tile") << 100 << 1 << 4.0;
  }
  void layout() {
    QFETCH(int, width);
    QFETCH(int, count);
    QFETCH(double, gap);
    ModuleChooser chooser;
    chooser.resize(width, 90);
    chooser.moduleCount = count;
    chooser.LayoutModules();
    QCOMPARE(chooser.button.size(), count);
    const double tileWidth = (width - gap * (count - 1)) / count;
    for (int i = 0; i < count; ++i) {
      QCOMPARE(chooser.button[i].left(), i * (tileWidth + gap));
      QCOMPARE(chooser.button[i].width(), tileWidth);
      QCOMPARE(chooser.button[i].top(), 0.0);
      QCOMPARE(chooser.button[i].bottom(), 90.0);
    }
    QCOMPARE(chooser.button.last().right(), double(width));
  }

  void theViewsTilesSitSeventyApart() {
    Chooser view;
    for (int i = 0; i < 8; ++i) QCOMPARE(view.chooser.button[i], QRectF(70.0 * i, 0, 62, 104));
  }

  void clickSelectsAndReportsOnce() {
    Chooser view;
    QSignalSpy changed(&view.chooser, &ModuleChooser::SelectionChanged);
    view.Click(2);
    QCOMPARE(view.chooser.selectedIndex(), 2);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 2);
    view.Click(2);
    QCOMPARE(changed.size(), 1);
    // A gap between tiles selects nothing.
    QTest::mouseClick(&view.chooser, Qt::LeftButton, {}, QPoint(66, 50));
    QCOMPARE(view.chooser.selectedIndex(), 2);
    QCOMPARE(changed.size(), 1);
    view.Click(7);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(1).at(0).toInt(), 7);
  }

  void doubleClickReportsTheSelectedTileOnly() {
    Chooser view;
    QSignalSpy pressed(&view.chooser, &ModuleChooser::DoublePressed);
    QSignalSpy changed(&view.chooser, &ModuleChooser::SelectionChanged);
    view.chooser.setSelectedIndex(1);
    QTest::mouseDClick(&view.chooser, Qt::LeftButton, {}, view.Centre(1));
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 1);
    QTest::mouseDClick(&view.chooser, Qt::LeftButton, {}, QPoint(136, 50));
    QCOMPARE(pressed.size(), 1);
    // A double click follows a click that has already selected the tile.
    view.Click(4);
    QTest::mouseDClick(&view.chooser, Qt::LeftButton, {}, view.Centre(4));
    QCOMPARE(view.chooser.selectedIndex(), 4);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(pressed.size(), 2);
  }

  void noTiles() {
    ModuleChooser chooser;
    chooser.resize(200, 80);
    chooser.show();
    QSignalSpy changed(&chooser, &ModuleChooser::SelectionChanged);
    const QImage image = Grab(chooser);
    QCOMPARE(chooser.button.size(), 0);
    QTest::mouseClick(&chooser, Qt::LeftButton, {}, QPoint(100, 40));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(chooser.selectedIndex(), -1);
    QCOMPARE(CountPixels(image, image.rect(), Pixel(image, 0, 0)), 200 * 80);
  }

  void selectionOutsideTheTilesHighlightsNone() {
    ScopedAppearance appearance(false);
    Chooser view;
    view.chooser.setSelectedIndex(12);
    const QImage image = Grab(view.chooser);
    const QRgb selection = ColorExtensions::UIColor(30).rgb();
    for (int i = 0; i < 8; ++i) QVERIFY(Pixel(image, 70 * i + 4, 50) != selection);
    QSignalSpy changed(&view.chooser, &ModuleChooser::SelectionChanged);
    view.Click(0);
    QCOMPARE(changed.size(), 1);
  }

  void tiles_data() {
    AppearanceRows();
  }
  void tiles() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    Chooser view;
    view.chooser.setSelectedIndex(2);
    const QImage image = Grab(view.chooser);
    Keep(image, dark ? "ModuleChooser_dark" : "ModuleChooser_light");
    const QRgb neutral = QColor::fromHsvF(0, 0, dark ? 0.125f : 0.975f).rgb();
    const QRgb selection = ColorExtensions::UIColor(30).rgb();
    QCOMPARE(Pixel(image, 2 * 70 + 4, 50), selection);
    QCOMPARE(Pixel(image, 4, 50), neutral);
    QCOMPARE(Pixel(image, 7 * 70 + 4, 50), neutral);
    // Fitted slots: LED 12 pixels right of the centre; the empty slot has none.
    QCOMPARE(Pixel(image, 31 + 12, 18), QColor(0x00FF44).rgb());
    QCOMPARE(Pixel(image, 7 * 70 + 31 + 12, 18), QColor(0xFF8000).rgb());
    QCOMPARE(CountPixels(image, QRect(70 + 31 + 4, 8, 18, 20), QColor(0xFF0022).rgb()), 0);
    // The selected tile's text is in the highlighted text's colour, readable on the selection.
    const QRect letter(2 * 70 + 8, 4, 30, 30);
    QVERIFY(CountPixels(image, letter, ColorExtensions::UIColor(0).rgb()) > 10);
    const DesktopAppearance::TextSample label = DesktopAppearance::MeasureText(image, QRect(2 * 70 + 2, 70, 58, 30));
    QVERIFY2(label.ratio >= DesktopAppearance::kTextContrast, qPrintable(label.Describe()));
    // The empty slot's letter is centred: ink on both sides of the centre line.
    const QRgb text = ColorExtensions::UIColor(22).rgb();
    QVERIFY(CountPixels(image, QRect(70 + 22, 8, 9, 22), text) > 0);
    QVERIFY(CountPixels(image, QRect(70 + 32, 8, 9, 22), text) > 0);
    // A fitted slot's letter sits left of the centre.
    QCOMPARE(CountPixels(image, QRect(3 * 70 + 31, 8, 9, 22), text), 0);
    QVERIFY(CountPixels(image, QRect(3 * 70 + 10, 8, 18, 22), text) > 0);
    // Thumbnails sit centred on their tile: the RS-232 module's face spans the middle.
    QCOMPARE(Pixel(image, 3 * 70 + 31 - 12, 44), qRgb(0x4a, 0x4a, 0x9a));
    QCOMPARE(Pixel(image, 3 * 70 + 31 + 12, 60), qRgb(0x4a, 0x4a, 0x9a));
    QVERIFY(Pixel(image, 3 * 70 + 31 - 18, 52) != qRgb(0x4a, 0x4a, 0x9a));
    // Labels: one line for the empty slot, two for a module.
    QVERIFY(CountPixels(image, QRect(70 + 4, 104 - 24, 54, 12), text) > 0);
    QCOMPARE(CountPixels(image, QRect(70 + 4, 104 - 40, 54, 10), text), 0);
    QVERIFY(CountPixels(image, QRect(4, 104 - 30, 54, 10), text) > 0);
  }

  // Every label stays on its own tile, clear of the tile's edges: none runs into the gap between
  // tiles or into the next tile, and none is cut off at the tile's side.
  void labelsFitTheirTiles_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("the view's chooser") << 552;
    QTest::newRow("wider") << 700;
  }
  void labelsFitTheirTiles() {
    QFETCH(int, width);
    ScopedAppearance appearance(false);
    Chooser view(width);
    const QImage image = Grab(view.chooser);
    const QRgb neutral = QColor::fromHsvF(0, 0, 0.975f).rgb();
    const QRgb window = QApplication::palette().color(QPalette::Window).rgb();
    for (int i = 0; i < 8; ++i) {
      const QRectF tile = view.chooser.button[i];
      for (int y = 104 - 32; y < 104 - 7; ++y) {
        // The tile's inner edge columns and the gap after it hold no ink.
        for (const int x : {int(tile.left()) + 2, int(tile.left()) + int(tile.width()) - 3})
          QVERIFY2(Pixel(image, x, y) == neutral, qPrintable(QStringLiteral("tile %1 at %2, %3").arg(i).arg(x).arg(y)));
        if (i < 7) {
          for (int x = int(tile.right()) + 1; x < int(view.chooser.button[i + 1].left()); ++x)
            QCOMPARE(Pixel(image, x, y), window);
        }
      }
    }
  }
};

VS_TEST(ModuleChooserTest)
#include "ModuleChooser_test.moc"
