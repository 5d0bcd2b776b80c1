#include <QTest>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/UniverseVisualizer.h"

using namespace DrawnControlTest;
using Mode = UniverseVisualizer::DisplayType;

namespace {

// A run of equal, non-background pixels along one row: one swatch when neighbours differ.
struct ColourRun {
  int x;
  int width;
  QRgb colour;
  bool operator==(const ColourRun& o) const { return x == o.x && width == o.width && colour == o.colour; }
};

QList<ColourRun> ColourRuns(const QImage& image, int row) {
  const QRgb background = ColorExtensions::UIColor(2).rgb();
  QList<ColourRun> runs;
  for (int x = 1; x < 515; ++x) {
    const QRgb pixel = Pixel(image, x, row);
    if (pixel == background) continue;
    if (!runs.isEmpty() && runs.last().x + runs.last().width == x && runs.last().colour == pixel)
      ++runs.last().width;
    else
      runs.append({x, 1, pixel});
  }
  return runs;
}

QImage Draw(const QByteArray& data, Mode mode) {
  UniverseVisualizer visualizer;
  visualizer.resize(516, 39);
  visualizer.setData(data);
  visualizer.setMode(mode);
  return Grab(visualizer);
}

// 512 channels whose pixels alternate between two colours, so that neighbouring swatches differ.
QByteArray Alternating(int perPixel) {
  QByteArray data(512, '\0');
  for (int i = 0; i < 512; ++i) {
    const int pixel = i / perPixel, channel = i % perPixel;
    if (channel == (pixel % 2 == 0 ? 0 : 2)) data[i] = char(200);
  }
  return data;
}

QByteArray Ramp(int size) {
  QByteArray data(size, '\0');
  for (int i = 0; i < size; ++i) data[i] = char((i * 37) % 256);
  return data;
}

// Paints counted, to see that a setter asked for a redraw.
class CountingVisualizer : public UniverseVisualizer {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    UniverseVisualizer::paintEvent(event);
  }
};

}  // namespace

class UniverseVisualizerTest : public QObject {
  Q_OBJECT
 private slots:
  // Whatever the data, the strip is the filled, framed rectangle (0, 2, 516, 37).
  void emptyStrip_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("mode");
    for (const bool dark : {false, true}) {
      const char* appearance = dark ? "dark" : "light";
      QTest::addRow("%s, no data", appearance) << dark << QByteArray() << 0;
      QTest::addRow("%s, empty block", appearance) << dark << QByteArray("") << 1;
      QTest::addRow("%s, display type 5", appearance) << dark << Ramp(512) << 5;
      QTest::addRow("%s, display type -1", appearance) << dark << Ramp(512) << -1;
    }
  }
  void emptyStrip() {
    QFETCH(bool, dark);
    QFETCH(QByteArray, data);
    QFETCH(int, mode);
    ScopedAppearance appearance(dark);
    const QImage image = Draw(data, Mode(mode));
    const QRgb fill = ColorExtensions::UIColor(2).rgb(), frame = ColorExtensions::UIColor(42).rgb();
    for (int x = 0; x < 516; ++x) {
      QCOMPARE(Pixel(image, x, 2), frame);
      QCOMPARE(Pixel(image, x, 38), frame);
    }
    for (int y = 2; y < 39; ++y) {
      QCOMPARE(Pixel(image, 0, y), frame);
      QCOMPARE(Pixel(image, 515, y), frame);
    }
    for (int y = 3; y < 38; ++y)
      for (int x = 1; x < 515; ++x) QCOMPARE(Pixel(image, x, y), fill);
    // The two rows above the strip stay untouched.
    for (int y = 0; y < 2; ++y) QCOMPARE(Pixel(image, 10, y), QApplication::palette().window().color().rgb());
  }

  void barHeights_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("top");
    QTest::newRow("silent channel keeps its foot") << 0 << 36;
    QTest::newRow("under one step") << 7 << 35;
    QTest::newRow("one step") << 8 << 35;
    QTest::newRow("just over one step") << 9 << 34;
    QTest::newRow("half") << 128 << 20;
    QTest::newRow("full reaches 31.875 up") << 255 << 4;
  }
  void barHeights() {
    QFETCH(int, value);
    QFETCH(int, top);
    ScopedAppearance appearance(false);
    QByteArray data(3, '\0');
    data[1] = char(value);
    const QImage image = Draw(data, Mode::Bars);
    const QRgb label = ColorExtensions::UIColor(22).rgb(), fill = ColorExtensions::UIColor(2).rgb();
    for (int y = 3; y < 38; ++y) {
      QCOMPARE(Pixel(image, 3, y), y >= top && y <= 36 ? label : fill);
      QCOMPARE(Pixel(image, 2, y), y == 36 ? label : fill);
    }
  }

  void barCount_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("bars");
    QTest::newRow("one channel") << 1 << 1;
    QTest::newRow("full universe") << 512 << 512;
    QTest::newRow("longer block shows its first 512") << 600 << 512;
  }
  void barCount() {
    QFETCH(int, size);
    QFETCH(int, bars);
    ScopedAppearance appearance(true);
    const QByteArray data(size, char(255));
    const QImage image = Draw(data, Mode::Bars);
    const QList<ColourRun> runs = ColourRuns(image, 20);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0], (ColourRun{2, bars, ColorExtensions::UIColor(22).rgb()}));
    // Each bar is one pixel wide: a checkerboard of channels shows as separate runs.
    QByteArray alternate(size, '\0');
    for (int i = 0; i < size; i += 2) alternate[i] = char(255);
    QCOMPARE(ColourRuns(Draw(alternate, Mode::Bars), 20).size(), (bars + 1) / 2);
  }

  // Short blocks, channel by channel: x, width and colour of every swatch.
  void swatches_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<ColourRun>>("expected");
    QTest::newRow("RGB, one pixel") << 1 << QByteArray("\x0a\x14\x1e", 3) << QList<ColourRun>{{2, 3, qRgb(10, 20, 30)}};
    QTest::newRow("RGB, a fourth channel alone still shows")
        << 1 << QByteArray("\x0a\x14\x1e\x28", 4) << QList<ColourRun>{{2, 3, qRgb(10, 20, 30)}, {5, 3, qRgb(40, 0, 0)}};
    QTest::newRow("RGB, short last pixel has blue 0")
        << 1 << QByteArray("\x0a\x14\x1e\x28\x32", 5)
        << QList<ColourRun>{{2, 3, qRgb(10, 20, 30)}, {5, 3, qRgb(40, 50, 0)}};
    QTest::newRow("RGB, one channel") << 1 << QByteArray("\x64", 1) << QList<ColourRun>{{2, 3, qRgb(100, 0, 0)}};
    QTest::newRow("RGBW, white only") << 2 << QByteArray("\x00\x00\x00\x80", 4)
                                      << QList<ColourRun>{{2, 4, ColorExtensions::RGBWToColor(0, 0, 0, 128).rgb()}};
    QTest::newRow("RGBW, channel order") << 2 << QByteArray("\x10\x20\x30\x40", 4)
                                         << QList<ColourRun>{
                                                {2, 4, ColorExtensions::RGBWToColor(0x10, 0x20, 0x30, 0x40).rgb()}};
    QTest::newRow("RGBA, channel order") << 3 << QByteArray("\x10\x20\x30\x40\x00\x00\xff", 7)
                                         << QList<ColourRun>{
                                                {2, 4, ColorExtensions::RGBAToColor(0x10, 0x20, 0x30, 0x40).rgb()},
                                                {6, 4, ColorExtensions::RGBAToColor(0, 0, 255, 0).rgb()}};
    QTest::newRow("RGBAW, channel order")
        << 4 << QByteArray("\x10\x20\x30\x40\x50\x60", 6)
        << QList<ColourRun>{{2, 5, ColorExtensions::RGBAWToColor(0x10, 0x20, 0x30, 0x40, 0x50).rgb()},
                            {7, 5, ColorExtensions::RGBAWToColor(0x60, 0, 0, 0, 0).rgb()}};
  }
  void swatches() {
    QFETCH(int, mode);
    QFETCH(QByteArray, data);
    QFETCH(QList<ColourRun>, expected);
    // The dark strip, so that a white swatch stands out from it.
    ScopedAppearance appearance(true);
    const QImage image = Draw(data, Mode(mode));
    const QRgb fill = ColorExtensions::UIColor(2).rgb();
    for (const int row : {4, 20, 36}) QCOMPARE(ColourRuns(image, row), expected);
    for (const ColourRun& run : expected) {
      QCOMPARE(Pixel(image, run.x, 3), fill);
      QCOMPARE(Pixel(image, run.x, 37), fill);
    }
  }

  // A full universe: the number of swatches, their pitch and the last one's place and width.
  void fullUniverse_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("perPixel");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastX");
    QTest::addColumn<int>("lastWidth");
    QTest::newRow("RGB") << 1 << 3 << 3 << 171 << 512 << 2;
    QTest::newRow("RGBW") << 2 << 4 << 4 << 128 << 510 << 4;
    QTest::newRow("RGBA") << 3 << 4 << 4 << 128 << 510 << 4;
    QTest::newRow("RGBAW") << 4 << 5 << 5 << 103 << 512 << 2;
  }
  void fullUniverse() {
    QFETCH(int, mode);
    QFETCH(int, perPixel);
    QFETCH(int, width);
    QFETCH(int, count);
    QFETCH(int, lastX);
    QFETCH(int, lastWidth);
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      const QImage image = Draw(Alternating(perPixel), Mode(mode));
      const QList<ColourRun> runs = ColourRuns(image, 20);
      QCOMPARE(runs.size(), count);
      for (int i = 0; i < count - 1; ++i) {
        QCOMPARE(runs[i].x, 2 + perPixel * i);
        QCOMPARE(runs[i].width, width);
      }
      QCOMPARE(runs.last().x, lastX);
      QCOMPARE(runs.last().width, lastWidth);
      QCOMPARE(runs.last().x + runs.last().width, 514);
      // The last pixel is read from channels 511 and 512; the missing levels are 0.
      const QRgb red = runs[0].colour;
      QCOMPARE(runs.last().colour, count % 2 == 1 ? red : runs[1].colour);
    }
  }

  void rgbSwatchColoursOfAFullUniverse() {
    ScopedAppearance appearance(false);
    const QByteArray data = Ramp(512);
    const QList<ColourRun> runs = ColourRuns(Draw(data, Mode::RGB), 20);
    auto level = [&](int i) { return int(quint8(data[i])); };
    QCOMPARE(runs.first().colour, qRgb(level(0), level(1), level(2)));
    QCOMPARE(runs.last().colour, qRgb(level(510), level(511), 0));
  }

  void settingRedraws() {
    CountingVisualizer visualizer;
    visualizer.resize(516, 39);
    visualizer.show();
    QVERIFY(EventLoopWait::WindowExposed(&visualizer));
    const QByteArray data = Ramp(512);
    visualizer.setData(data);
    QTRY_VERIFY(visualizer.paints > 0);
    for (int i = 0; i < 2; ++i) {
      const int before = visualizer.paints;
      visualizer.setData(data);
      QTRY_VERIFY(visualizer.paints > before);
    }
    const int before = visualizer.paints;
    visualizer.setMode(Mode::RGB);
    QTRY_VERIFY(visualizer.paints > before);
    QCOMPARE(visualizer.mode(), Mode::RGB);
    QCOMPARE(visualizer.data(), data);
  }

  void defaults() {
    UniverseVisualizer visualizer;
    QCOMPARE(visualizer.mode(), Mode::Bars);
    QVERIFY(visualizer.data().isNull());
  }

  void pictures() {
    const QByteArray data = Ramp(512);
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
      Keep(Draw(QByteArray(), Mode::Bars), QStringLiteral("UniverseVisualizer-empty") + suffix);
      Keep(Draw(data, Mode::Bars), QStringLiteral("UniverseVisualizer-bars") + suffix);
      Keep(Draw(data, Mode::RGB), QStringLiteral("UniverseVisualizer-rgb") + suffix);
      Keep(Draw(data, Mode::RGBW), QStringLiteral("UniverseVisualizer-rgbw") + suffix);
      Keep(Draw(data, Mode::RGBA), QStringLiteral("UniverseVisualizer-rgba") + suffix);
      Keep(Draw(data, Mode::RGBAW), QStringLiteral("UniverseVisualizer-rgbaw") + suffix);
    }
    const QImage kept(QDir(TestSupport::OutputDir()).filePath(QStringLiteral("UniverseVisualizer-rgb-dark.png")));
    QCOMPARE(kept.size(), QSize(516, 39));
  }
};

VS_TEST(UniverseVisualizerTest)
#include "UniverseVisualizer_test.moc"
