#include <QTest>
#include <QTimer>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "IndicatorCore.h"
#include "LEDIndicator.h"
#include "TestRegistry.h"

using namespace DrawnControlTest;

namespace {
// Counts its paints, so tests can tell a redraw from none.
class CountingLED : public LEDIndicator {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    LEDIndicator::paintEvent(event);
  }
};

// Runs TimerAction through one cycle and returns the colour of each phase.
QList<QColor> Cycle(LEDIndicator& led) {
  QList<QColor> colours;
  for (int i = 0; i < 8; ++i) {
    led.TimerAction();
    colours << led.color();
  }
  return colours;
}
}  // namespace

class LEDIndicatorTest : public QObject {
  Q_OBJECT
 private slots:
  void flashPatterns_data() {
    QTest::addColumn<int>("flashType");
    QTest::addColumn<QString>("lit");
    QTest::newRow("steady") << 0 << "11111111";
    QTest::newRow("slow") << 1 << "11110000";
    QTest::newRow("medium") << 2 << "11001100";
    QTest::newRow("fast") << 3 << "10101010";
    QTest::newRow("gaps") << 4 << "11111010";
    QTest::newRow("5 is steady") << 5 << "11111111";
    QTest::newRow("255 is steady") << 255 << "11111111";
  }
  void flashPatterns() {
    QFETCH(int, flashType);
    QFETCH(QString, lit);
    LEDIndicator led;
    led.onColor = QColor(0xFF0022);
    led.offColor = QColor(0x181818);
    led.flashType = quint8(flashType);
    QString seen;
    for (const QColor& colour : Cycle(led)) seen += colour == led.onColor ? '1' : '0';
    QCOMPARE(seen, lit);
    QCOMPARE(led.flashStep(), 0);
  }

  void boardCodes_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QColor>("on");
    QTest::addColumn<QColor>("off");
    QTest::addColumn<int>("flash");
    const QColor unlit(0x181818);
    QTest::newRow("0 unlit") << 0 << unlit << unlit << 0;
    QTest::newRow("1 red") << 1 << QColor(0xFF0022) << unlit << 0;
    QTest::newRow("2 red fast") << 2 << QColor(0xFF0022) << unlit << 3;
    QTest::newRow("6 yellow/green fast") << 6 << QColor(0xFFFF22) << QColor(0x00FF44) << 3;
    QTest::newRow("9 yellow/red fast") << 9 << QColor(0xFFFF22) << QColor(0xFF0022) << 3;
    QTest::newRow("13 yellow/red slow") << 13 << QColor(0xFFFF22) << QColor(0xFF0022) << 1;
    QTest::newRow("19 magenta/blue slow") << 19 << QColor(0xFF22FF) << QColor(0x0066FF) << 1;
    QTest::newRow("20 cyan") << 20 << QColor(0x22FFFF) << unlit << 0;
    QTest::newRow("21 white") << 21 << QColor(0xFFFFFF) << unlit << 0;
    QTest::newRow("42 white fast") << 42 << QColor(0xFFFFFF) << unlit << 3;
    QTest::newRow("63 white slow") << 63 << QColor(0xFFFFFF) << unlit << 1;
    QTest::newRow("11 unknown") << 11 << QColor(0x804000) << unlit << 0;
    QTest::newRow("255 unknown") << 255 << QColor(0x804000) << unlit << 0;
  }
  void boardCodes() {
    QFETCH(int, code);
    QFETCH(QColor, on);
    QFETCH(QColor, off);
    QFETCH(int, flash);
    LEDIndicator led;
    led.SetFromPCBIndicatorValue(quint8(code), true);
    QCOMPARE(led.onColor, on);
    QCOMPARE(led.offColor, off);
    QCOMPARE(int(led.flashType), flash);
  }

  void twoColourCodeAlternates() {
    LEDIndicator led;
    led.SetFromPCBIndicatorValue(7, false);
    const QList<QColor> colours = Cycle(led);
    QCOMPARE(colours.first(), QColor(0xFFFF22));
    QCOMPARE(colours.last(), QColor(0x00FF44));
  }

  void openingShowsTheColourAtOnce() {
    LEDIndicator led;
    led.resize(20, 20);
    led.onColor = QColor(0x666666);
    led.show();
    QCOMPARE(led.color(), QColor(0x666666));
    QCOMPARE(led.flashStep(), 1);
    const QImage image = Grab(led);
    Keep(image, "LEDIndicator_grey");
    QCOMPARE(Pixel(image, 10, 10), qRgb(0x66, 0x66, 0x66));
    // The ring, its smoothed outer edge a shade off its colour.
    for (const QPoint& ring : {QPoint(0, 10), QPoint(10, 19)}) {
      const QRgb seen = Pixel(image, ring.x(), ring.y());
      QVERIFY2(qAbs(qRed(seen) - 0x33) <= 12 && qAbs(qGreen(seen) - 0x33) <= 12 && qAbs(qBlue(seen) - 0x33) <= 12,
               qPrintable(QColor(seen).name()));
    }
  }

  void pictures_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("red") << 1;
    QTest::newRow("green") << 4;
    QTest::newRow("unknown") << 99;
    QTest::newRow("unlit") << 0;
  }
  void pictures() {
    QFETCH(int, code);
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      LEDIndicator led;
      led.resize(20, 20);
      led.SetFromPCBIndicatorValue(quint8(code), false);
      led.show();
      const QImage image = Grab(led);
      Keep(image, QString("LEDIndicator_code%1-%2").arg(code).arg(DesktopAppearance::Name(dark)));
      QCOMPARE(Pixel(image, 10, 10), led.onColor.rgb());
    }
  }

  void sameValueCausesNoRedraw() {
    CountingLED led;
    led.resize(20, 20);
    led.onColor = QColor(0x00FF44);
    led.show();
    QVERIFY(EventLoopWait::WindowExposed(&led));
    QCoreApplication::processEvents();
    const int before = led.paints;
    led.SetFromPCBIndicatorValue(4, false);
    led.TimerAction();
    led.SetFromPCBIndicatorValue(4, false);
    led.TimerAction();
    QCoreApplication::processEvents();
    QCOMPARE(led.paints, before);
    led.SetFromPCBIndicatorValue(1, false);
    led.TimerAction();
    QCoreApplication::processEvents();
    QCOMPARE(led.paints, before + 1);
  }

  void steadyCodeShowsWithinATick() {
    LEDIndicator led;
    led.resize(20, 20);
    led.SetFromPCBIndicatorValue(3, false);  // red, slow
    led.show();
    QTRY_COMPARE_WITH_TIMEOUT(led.color(), QColor(0x181818), 10000);
    const int step = led.flashStep();
    led.SetFromPCBIndicatorValue(4, false);
    QCOMPARE(led.flashStep(), step);
    // One tick, whichever phase it shows.
    led.TimerAction();
    QCOMPARE(led.color(), QColor(0x00FF44));
  }

  void shownLEDsTickTogetherOnOneTimer() {
    QWidget panel;
    QList<LEDIndicator*> leds;
    for (int i = 0; i < 27; ++i) {
      auto* led = new LEDIndicator(&panel);
      led->setGeometry(22 * i, 0, 20, 20);
      led->SetFromPCBIndicatorValue(2, false);
      leds << led;
    }
    const int timersBefore = panel.findChildren<QTimer*>().size();
    panel.show();
    // No LED owns a timer of its own.
    QCOMPARE(panel.findChildren<QTimer*>().size(), timersBefore);
    for (LEDIndicator* led : leds) QCOMPARE(led->flashStep(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(leds.first()->flashStep() != 1, 10000);
    const int step = leds.first()->flashStep();
    for (LEDIndicator* led : leds) QCOMPARE(led->flashStep(), step);
    // A hidden lamp stops ticking; the others go on: two ticks after the hiding, it has not moved.
    leds.first()->hide();
    const int frozen = leds.first()->flashStep();
    const int shownStep = leds.last()->flashStep();
    QTRY_VERIFY_WITH_TIMEOUT((leds.last()->flashStep() - shownStep + 8) % 8 >= 2, 10000);
    QCOMPARE(leds.first()->flashStep(), frozen);
    // A lamp deleted while shown leaves the ticker: the next tick reaches only the others.
    delete leds.takeLast();
    const int before = leds.last()->flashStep();
    QTRY_VERIFY_WITH_TIMEOUT(leds.last()->flashStep() != before, 10000);
  }
};

VS_TEST(LEDIndicatorTest)
#include "LEDIndicator_test.moc"
