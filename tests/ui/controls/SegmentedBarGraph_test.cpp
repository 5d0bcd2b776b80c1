#include <QTest>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "graphs/SegmentedBarGraph.h"
#include "TestRegistry.h"

using namespace DrawnControlTest;

namespace {
const QColor kOn(0x00, 0xFF, 0x44);
const QColor kSegmentOff(0x22, 0x22, 0x22);

// The timecode view's audio meter.
struct AudioMeter {
  AudioMeter() {
    meter.resize(133, 18);
    meter.border = true;
    meter.setMinimum(-15);
    meter.setMaximum(0);
    meter.setSegments(32);
    meter.onColor = kOn;
    meter.offColor = kSegmentOff;
    meter.show();
  }
  // Lit segments, read from the picture; fails on a segment in neither colour.
  int Lit() {
    const QImage image = Grab(meter);
    int lit = 0;
    for (int i = 0; i < 32; ++i) {
      const QRgb pixel = Pixel(image, 3 + 4 * i + 1, 9);
      if (pixel == kOn.rgb())
        ++lit;
      else if (pixel != kSegmentOff.rgb())
        return -1;
    }
    return lit;
  }
  SegmentedBarGraph meter;
};
}  // namespace

class SegmentedBarGraphTest : public QObject {
  Q_OBJECT
 private slots:
  void litSegments_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("lit");
    QTest::newRow("maximum lights all but the last") << 0.0f << 31;
    QTest::newRow("above the maximum") << 3.0f << 32;
    QTest::newRow("minimum") << -15.0f << 0;
    QTest::newRow("below the minimum") << -40.0f << 0;
    QTest::newRow("just past the first threshold") << -14.5f << 1;
    QTest::newRow("on the second threshold") << -14.0625f << 1;
    QTest::newRow("middle") << -7.5f << 15;
  }
  void litSegments() {
    QFETCH(float, value);
    QFETCH(int, lit);
    AudioMeter audio;
    audio.meter.setValue(value);
    QCOMPARE(audio.Lit(), lit);
  }

  void defaultRange() {
    SegmentedBarGraph meter;
    meter.resize(160, 10);
    meter.show();
    meter.setValue(0.5f);
    const QImage image = Grab(meter);
    QCOMPARE(meter.segmentWidth(), 4);
    for (int i = 0; i < 32; ++i)
      QCOMPARE(Pixel(image, 5 * i + 1, 5), (i < 15 ? QColor(0, 221, 34) : QColor(24, 24, 24)).rgb());
  }

  void geometryOfTheAudioMeter_data() { AppearanceRows(); }
  void geometryOfTheAudioMeter() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    AudioMeter audio;
    audio.meter.setValue(10);
    QCOMPARE(audio.meter.segmentWidth(), 3);
    const QImage image = Grab(audio.meter);
    Keep(image, "SegmentedBarGraph_full-" + DesktopAppearance::Name(dark));
    const QRgb outline = ColorExtensions::UIColor(42).rgb();
    QCOMPARE(Pixel(image, 0, 0), outline);
    QCOMPARE(Pixel(image, 132, 17), outline);
    for (int x : {3, 5, 7, 127, 129}) QCOMPARE(Pixel(image, x, 3), kOn.rgb());
    for (int x : {6, 126, 130, 131}) QVERIFY(Pixel(image, x, 9) != kOn.rgb());
    QCOMPARE(Pixel(image, 3, 14), kOn.rgb());
    QVERIFY(Pixel(image, 3, 15) != kOn.rgb());
    QVERIFY(Pixel(image, 3, 2) != kOn.rgb());
  }

  void disabledMeterIsGrey_data() { AppearanceRows(); }
  void disabledMeterIsGrey() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    AudioMeter audio;
    audio.meter.setValue(0);
    audio.meter.setEnabled(false);
    const QImage image = Grab(audio.meter);
    Keep(image, "SegmentedBarGraph_disabled-" + DesktopAppearance::Name(dark));
    for (int i = 0; i < 32; ++i) QCOMPARE(Pixel(image, 3 + 4 * i + 1, 9), ColorExtensions::UIColor(42).rgb());
  }

  void narrowMeterShowsNothing() {
    SegmentedBarGraph meter;
    meter.resize(20, 10);
    meter.show();
    meter.setValue(1);
    QCOMPARE(meter.segmentWidth(), 0);
    const QImage image = Grab(meter);
    for (int x = 0; x < 20; ++x) {
      QVERIFY(Pixel(image, x, 5) != QColor(0, 221, 34).rgb());
      QVERIFY(Pixel(image, x, 5) != QColor(24, 24, 24).rgb());
    }
  }

  void resizeKeepsTheSegmentWidthUntilTheCountIsSet() {
    AudioMeter audio;
    audio.meter.resize(261, 18);
    QCOMPARE(audio.meter.segmentWidth(), 3);
    audio.meter.setSegments(32);
    QCOMPARE(audio.meter.segmentWidth(), 7);
    audio.meter.border = false;
    audio.meter.setSegments(10);
    QCOMPARE(audio.meter.segmentWidth(), 25);
  }

  void noSegmentsDrawsOnlyTheBorder_data() {
    QTest::addColumn<qint64>("segments");
    QTest::newRow("none") << qint64(0);
    QTest::newRow("negative") << qint64(-3);
  }
  void noSegmentsDrawsOnlyTheBorder() {
    QFETCH(qint64, segments);
    AudioMeter audio;
    audio.meter.setValue(0);
    audio.meter.setSegments(segments);
    QCOMPARE(audio.meter.segmentWidth(), 0);
    const QImage image = Grab(audio.meter);
    QCOMPARE(Pixel(image, 0, 9), ColorExtensions::UIColor(42).rgb());
    for (int x = 1; x < 132; ++x) {
      QVERIFY(Pixel(image, x, 9) != kOn.rgb());
      QVERIFY(Pixel(image, x, 9) != kSegmentOff.rgb());
    }
  }

  void hugeSegmentCountPaintsOnlyWhatFits() {
    AudioMeter audio;
    audio.meter.setSegments(qint64(1) << 40);
    audio.meter.setValue(1);
    // Segments narrower than a pixel: the paint ends at the right edge with nothing visible.
    const QImage image = Grab(audio.meter);
    QVERIFY(Pixel(image, 4, 9) != kOn.rgb());
    QVERIFY(Pixel(image, 4, 9) != kSegmentOff.rgb());
  }
};

VS_TEST(SegmentedBarGraphTest)
#include "SegmentedBarGraph_test.moc"
