#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <limits>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "PlatformFonts.h"
#include "TestRegistry.h"
#include "graphs/BarGraph.h"

using namespace DrawnControlTest;

namespace {
QColor Background() { return QApplication::palette().color(QPalette::Window); }

// Counts its paints, so tests can tell a redraw from none.
class CountingControl : public BarGraphControl {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    BarGraphControl::paintEvent(event);
  }
};

// The DMX settings panel's selector: 396 by 48 pixels, 32 segments, everything selectable.
void SetUpSelector(BarGraphControl& control) {
  control.resize(396, 48);
  control.segments = 32;
  control.setLimitIndex(31);
}

// Delivered straight to the control, as the window system does while a button is held.
void Mouse(QWidget& widget, QEvent::Type type, int x, int y) {
  const QPointF at(x, y);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, widget.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                    Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// How far two colours lie apart in their largest channel.
int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QRgb Over(const QColor& top, int alpha, const QColor& under) {
  auto mix = [&](int t, int u) { return (t * alpha + u * (255 - alpha)) / 255; };
  return qRgb(mix(top.red(), under.red()), mix(top.green(), under.green()), mix(top.blue(), under.blue()));
}

}  // namespace

class BarGraphTest : public QObject {
  Q_OBJECT
 private slots:
  // The CPU view's 356 by 18 bars; the fill spans 352 pixels from x 2 at full level.
  void levels_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("yellow");
    QTest::addColumn<float>("red");
    QTest::addColumn<float>("green");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<int>("filled");
    const QColor green(0, 255, 68), yellow(255, 221, 0), red(255, 0, 34), recording(229, 1, 28);
    QTest::newRow("zero is green") << 0.0f << 0.6f << 0.85f << 0.0f << green << 0;
    QTest::newRow("half") << 0.5f << 0.6f << 0.85f << 0.0f << green << 176;
    QTest::newRow("yellow threshold is inclusive") << 0.6f << 0.6f << 0.85f << 0.0f << yellow << 211;
    QTest::newRow("just under yellow") << 0.5625f << 0.6f << 0.85f << 0.0f << green << 198;
    QTest::newRow("red threshold is inclusive") << 0.85f << 0.6f << 0.85f << 0.0f << red << 299;
    QTest::newRow("above one is full and red") << 1.5f << 0.6f << 0.85f << 0.0f << red << 352;
    QTest::newRow("not a number is empty")
        << std::numeric_limits<float>::quiet_NaN() << 0.6f << 0.85f << 0.0f << recording << 0;
    QTest::newRow("below zero is empty") << -0.2f << 0.6f << 0.85f << 0.0f << recording << 0;
    QTest::newRow("temperature yellow") << 0.5f << 0.5f << 0.71f << 0.0f << yellow << 176;
    // 249.92 pixels: the fill covers the pixels whose centres it covers.
    QTest::newRow("temperature red threshold") << 0.71f << 0.5f << 0.71f << 0.0f << red << 250;
    QTest::newRow("temperature red") << 0.75f << 0.5f << 0.71f << 0.0f << red << 264;
    QTest::newRow("recording never changes colour") << 0.75f << 2.0f << 2.0f << 2.0f << recording << 264;
    QTest::newRow("recording full") << 1.0f << 2.0f << 2.0f << 2.0f << recording << 352;
  }
  void levels() {
    QFETCH(float, value);
    QFETCH(float, yellow);
    QFETCH(float, red);
    QFETCH(float, green);
    QFETCH(QColor, expected);
    QFETCH(int, filled);
    ScopedAppearance light(false);
    BarGraph bar;
    bar.resize(356, 18);
    bar.levelYellow = yellow;
    bar.levelRed = red;
    bar.levelGreen = green;
    bar.setBarColor(QColor(229, 1, 28));
    bar.setValue(value);
    QCOMPARE(bar.value(), value);  // stored unclamped
    QCOMPARE(bar.LevelColor(), expected);
    const QImage image = Grab(bar);
    for (int y : {2, 9, 15}) {
      if (filled > 0) {
        QCOMPARE(Pixel(image, 2, y), expected.rgb());
        QCOMPARE(Pixel(image, 1 + filled, y), expected.rgb());
      }
      if (filled < 352) QCOMPARE(Pixel(image, 2 + filled, y), Background().rgb());
    }
    // The fill never covers the frame or the gap inside it.
    QCOMPARE(Pixel(image, 1, 9), Background().rgb());
    QCOMPARE(Pixel(image, 354, 9), Background().rgb());
    QCOMPARE(Pixel(image, 100, 1), Background().rgb());
    QCOMPARE(Pixel(image, 100, 16), Background().rgb());
  }

  void frames_data() {
    QTest::addColumn<int>("border");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("second");
    QTest::newRow("0 light") << 0 << false << false;
    QTest::newRow("1 light") << 1 << false << false;
    QTest::newRow("2 light") << 2 << false << true;
    QTest::newRow("3 light") << 3 << false << false;
    QTest::newRow("1 dark") << 1 << true << false;
    QTest::newRow("2 dark") << 2 << true << true;
  }
  void frames() {
    QFETCH(int, border);
    QFETCH(bool, dark);
    QFETCH(bool, second);
    ScopedAppearance appearance(dark);
    BarGraph bar;
    bar.resize(179, 16);
    bar.border = border;
    const QImage image = Grab(bar);
    // The frame keeps the drawing colour a painter starts with on the control: its text colour.
    const QRgb frame = bar.palette().color(bar.foregroundRole()).rgb();
    const QRgb background = Background().rgb();
    QVERIFY(frame != background);
    for (const QPoint& p : {QPoint(0, 0), QPoint(178, 0), QPoint(0, 15), QPoint(178, 15), QPoint(90, 0), QPoint(0, 8)})
      QCOMPARE(Pixel(image, p.x(), p.y()), frame);
    for (const QPoint& p : {QPoint(1, 1), QPoint(177, 14), QPoint(90, 1), QPoint(1, 8), QPoint(177, 8)})
      QCOMPARE(Pixel(image, p.x(), p.y()), second ? frame : background);
    QCOMPARE(Pixel(image, 2, 8), background);
  }

  void pictures() {
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      const QString suffix = dark ? "-dark" : "-light";
      BarGraph bar;
      bar.resize(356, 18);
      for (const float value : {0.3f, 0.6f, 0.9f}) {
        bar.setValue(value);
        Keep(Grab(bar), QString("BarGraph-%1%2").arg(int(value * 100)).arg(suffix));
      }
      BarGraph recording;
      recording.resize(179, 16);
      recording.border = 2;
      recording.levelGreen = recording.levelYellow = recording.levelRed = 2.0f;
      recording.setBarColor(QColor(229, 1, 28));
      recording.setValue(0.4f);
      const QImage image = Grab(recording);
      Keep(image, "BarGraph-recording" + suffix);
      QCOMPARE(Pixel(image, 40, 8), qRgb(229, 1, 28));
    }
  }
};

class BarGraphControlTest : public QObject {
  Q_OBJECT
 private slots:
  void segmentRects_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("396/32 first") << 396 << 32 << 0 << QRectF(0, 12, 13, 24);
    QTest::newRow("396/32 second") << 396 << 32 << 1 << QRectF(12, 12, 13, 24);
    QTest::newRow("396/32 third") << 396 << 32 << 2 << QRectF(24, 12, 14, 24);
    QTest::newRow("396/32 last ends at the edge") << 396 << 32 << 31 << QRectF(383, 12, 13, 24);
    QTest::newRow("one segment") << 100 << 1 << 0 << QRectF(0, 12, 100, 24);
    // 100 / 3 in single precision is just under a third: the last column stops at 99.
    QTest::newRow("100/3 last") << 100 << 3 << 2 << QRectF(66, 12, 33, 24);
    QTest::newRow("543/32 first") << 543 << 32 << 0 << QRectF(0, 12, 17, 24);
    QTest::newRow("544/32 first") << 544 << 32 << 0 << QRectF(0, 12, 18, 24);
    QTest::newRow("negative index") << 396 << 32 << -1 << QRectF(-12, 12, 13, 24);
  }
  void segmentRects() {
    QFETCH(int, width);
    QFETCH(int, segments);
    QFETCH(int, index);
    QFETCH(QRectF, expected);
    BarGraphControl control;
    control.resize(width, 48);
    control.segments = segments;
    QCOMPARE(control.SegmentRect(index), expected);
  }

  void hitTest_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("segment");
    QTest::newRow("left edge") << 0 << 0 << 0;
    QTest::newRow("shared column belongs to the lower") << 12 << 24 << 0;
    QTest::newRow("right edge of the first, inclusive") << 13 << 24 << 0;
    QTest::newRow("second") << 14 << 24 << 1;
    QTest::newRow("arrow band counts") << 30 << 2 << 2;
    QTest::newRow("bottom edge inclusive") << 200 << 48 << 16;
    QTest::newRow("last column") << 396 << 24 << 31;
    QTest::newRow("below the control") << 200 << 49 << -1;
    QTest::newRow("above the control") << 200 << -1 << -1;
    QTest::newRow("left of the control") << -1 << 24 << -1;
    QTest::newRow("right of the control") << 397 << 24 << -1;
  }
  void hitTest() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, segment);
    BarGraphControl control;
    SetUpSelector(control);
    control.setLimitIndex(3);  // hitting ignores the limit
    QCOMPARE(control.FindSegmentForXY(x, y), qint64(segment));
  }

  void arrows() {
    BarGraphControl control;
    const QPainterPath down = control.PolygonDownArrow(QRect(12, 0, 13, 12));
    const QPainterPath up = control.PolygonUpArrow(QRect(12, 36, 13, 12));
    const QList<QPointF> downPoints{{13, 0}, {23, 0}, {18, 12}, {13, 0}};
    const QList<QPointF> upPoints{{13, 48}, {23, 48}, {18, 36}, {13, 48}};
    QCOMPARE(down.elementCount(), 4);
    QCOMPARE(up.elementCount(), 4);
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(QPointF(down.elementAt(i)), downPoints[i]);
      QCOMPARE(QPointF(up.elementAt(i)), upPoints[i]);
    }
  }

  void labelFont_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("small");
    QTest::newRow("396, the application's") << 396 << true;
    QTest::newRow("543") << 543 << true;
    QTest::newRow("544") << 544 << false;
    QTest::newRow("1000") << 1000 << false;
  }
  void labelFont() {
    QFETCH(int, width);
    QFETCH(bool, small);
    BarGraphControl control;
    control.resize(width, 48);
    control.segments = 32;
    const QFont font = control.LabelFont();
    QVERIFY(font.bold());
    QCOMPARE(font.family(), small ? QString("Helvetica Neue") : PlatformFonts::SmallSystem().family());
    QCOMPARE(font.pointSizeF(), small ? 9.0 : 10.0);
  }

  void valueIsClampedToTheLimit() {
    BarGraphControl control;
    SetUpSelector(control);
    control.setLimitIndex(5);
    QSignalSpy changed(&control, &BarGraphControl::ValueChanged);
    control.setValue(10);
    QCOMPARE(control.value(), 5);
    QCOMPARE(changed.count(), 1);
    control.setValue(5);
    QCOMPARE(changed.count(), 1);
    // No lower bound: the program may select nothing.
    control.setValue(-3);
    QCOMPARE(control.value(), -3);
    QCOMPARE(changed.count(), 2);
  }

  void loweringTheLimitLowersTheValueQuietly() {
    BarGraphControl control;
    SetUpSelector(control);
    control.setValue(20);
    QSignalSpy changed(&control, &BarGraphControl::ValueChanged);
    control.setLimitIndex(7);
    QCOMPARE(control.limitIndex(), 7);
    QCOMPARE(control.value(), 7);
    control.setLimitIndex(25);
    QCOMPARE(control.value(), 7);
    QCOMPARE(changed.count(), 0);
  }

  void sameValueCausesNoRedraw() {
    CountingControl control;
    SetUpSelector(control);
    control.setValue(4);
    control.show();
    QVERIFY(EventLoopWait::WindowExposed(&control));
    QCoreApplication::processEvents();
    const int before = control.paints;
    QSignalSpy changed(&control, &BarGraphControl::ValueChanged);
    control.setValue(4);
    QCoreApplication::processEvents();
    QCOMPARE(control.paints, before);
    QCOMPARE(changed.count(), 0);
    control.setValue(5);
    QCoreApplication::processEvents();
    QCOMPARE(control.paints, before + 1);
  }

  void clickPicksASegment() {
    BarGraphControl control;
    SetUpSelector(control);
    QStringList order;
    connect(&control, &BarGraphControl::ValueChanged, [&] { order << "value"; });
    connect(&control, &BarGraphControl::UserChanged, [&] { order << QString("user %1").arg(control.value()); });
    Mouse(control, QEvent::MouseButtonPress, 14, 24);
    Mouse(control, QEvent::MouseButtonRelease, 14, 24);
    QCOMPARE(order, QStringList({"value", "user 1"}));
    // The selected segment again changes nothing.
    Mouse(control, QEvent::MouseButtonPress, 20, 24);
    Mouse(control, QEvent::MouseButtonRelease, 20, 24);
    QCOMPARE(order.size(), 2);
  }

  void clickAboveTheLimitAtTheLimit() {
    BarGraphControl control;
    SetUpSelector(control);
    control.setLimitIndex(7);
    control.setValue(7);
    QSignalSpy changed(&control, &BarGraphControl::ValueChanged);
    QSignalSpy user(&control, &BarGraphControl::UserChanged);
    Mouse(control, QEvent::MouseButtonPress, 200, 24);
    QCOMPARE(control.value(), 7);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(user.count(), 1);
    Mouse(control, QEvent::MouseButtonRelease, 200, 24);
  }

  void pressOutsideStartsNoDrag() {
    BarGraphControl control;
    SetUpSelector(control);
    control.setValue(3);
    QSignalSpy user(&control, &BarGraphControl::UserChanged);
    Mouse(control, QEvent::MouseButtonPress, 200, 49);
    Mouse(control, QEvent::MouseMove, 100, 24);
    Mouse(control, QEvent::MouseButtonRelease, 100, 24);
    QCOMPARE(control.value(), 3);
    QCOMPARE(user.count(), 0);
  }

  void dragging() {
    BarGraphControl control;
    SetUpSelector(control);
    QSignalSpy user(&control, &BarGraphControl::UserChanged);
    Mouse(control, QEvent::MouseButtonPress, 5, 24);
    QCOMPARE(control.value(), 0);
    QCOMPARE(user.count(), 0);
    Mouse(control, QEvent::MouseMove, 105, 24);
    QCOMPARE(control.value(), 8);
    QCOMPARE(user.count(), 1);
    // Outside every segment the value stays.
    Mouse(control, QEvent::MouseMove, 105, 60);
    Mouse(control, QEvent::MouseMove, 500, 24);
    QCOMPARE(control.value(), 8);
    QCOMPARE(user.count(), 1);
    Mouse(control, QEvent::MouseMove, 200, 30);
    QCOMPARE(control.value(), 16);
    QCOMPARE(user.count(), 2);
    Mouse(control, QEvent::MouseButtonRelease, 200, 30);
    // After the release, moves choose nothing.
    Mouse(control, QEvent::MouseMove, 300, 30);
    QCOMPARE(control.value(), 16);
    QCOMPARE(user.count(), 2);
  }

  // Segment fills sampled clear of frame and label: limit 9, value 3 unless a row says otherwise.
  // Green runs up to the value, so that it reads as the count; what may still be chosen beyond it
  // is plain, and a value that selects no segment colours none.
  void segmentColours_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("expected");
    auto hsv = [](double h, double s, double v) { return QColor::fromHsvF(float(h), float(s), float(v)).toRgb(); };
    QTest::newRow("light selected") << false << false << 3 << 3 << hsv(0.3333, 1.0, 1.0);
    QTest::newRow("light selected pressed") << false << true << 3 << 3 << hsv(0.3333, 1.0, 0.75);
    QTest::newRow("light below the value") << false << false << 3 << 1 << hsv(0.3333, 0.25, 1.0);
    QTest::newRow("light beyond the value") << false << false << 3 << 5 << hsv(0.3333, 0, 1.0);
    QTest::newRow("light beyond the value while pressed") << false << true << 3 << 5 << hsv(0.3333, 0, 1.0);
    QTest::newRow("light above the limit") << false << false << 3 << 12 << hsv(0, 0, 0.9);
    QTest::newRow("light, nothing selected") << false << false << -1 << 0 << hsv(0.3333, 0, 1.0);
    QTest::newRow("dark selected") << true << false << 3 << 3 << hsv(0.3333, 1.0, 0.75);
    QTest::newRow("dark selected pressed") << true << true << 3 << 3 << hsv(0.3333, 1.0, 0.6);
    QTest::newRow("dark below the value") << true << false << 3 << 0 << hsv(0.3333, 0.35, 0.75);
    QTest::newRow("dark beyond the value") << true << false << 3 << 6 << hsv(0.3333, 0, 0.75);
    QTest::newRow("dark above the limit") << true << false << 3 << 31 << hsv(0, 0, 0.225);
    QTest::newRow("dark, nothing selected") << true << false << -1 << 0 << hsv(0.3333, 0, 0.75);
  }
  void segmentColours() {
    QFETCH(bool, dark);
    QFETCH(bool, pressed);
    QFETCH(int, value);
    QFETCH(int, index);
    QFETCH(QColor, expected);
    ScopedAppearance appearance(dark);
    BarGraphControl control;
    SetUpSelector(control);
    control.setLimitIndex(9);
    control.setValue(value);
    if (pressed) Mouse(control, QEvent::MouseButtonPress, 45, 24);  // on segment 3
    const QImage image = Grab(control);
    const int left = int(control.SegmentRect(index).left());
    QCOMPARE(Pixel(image, left + 2, 14), expected.rgb());
    QCOMPARE(Pixel(image, left + 2, 33), expected.rgb());
    // Frames: opaque label colour up to the limit, faded above it.
    const QColor label = ColorExtensions::UIColor(22);
    // Top and bottom edges: the left column is shared with the neighbour, which draws over it.
    const QRgb frame = Pixel(image, left + 5, 12);
    if (index <= 9) {
      QCOMPARE(frame, label.rgb());
    } else {
      QVERIFY2(Distance(frame, Over(label, 64, expected)) <= 1, qPrintable(QColor(frame).name()));
    }
    QCOMPARE(Pixel(image, left + 5, 35), frame);
    // Background of the arrow bands away from the arrows.
    QCOMPARE(Pixel(image, 300, 2), ColorExtensions::UIColor(48).rgb());
    QCOMPARE(Pixel(image, 300, 45), ColorExtensions::UIColor(48).rgb());
  }

  void releaseRestoresTheSelectedColour() {
    ScopedAppearance light(false);
    BarGraphControl control;
    SetUpSelector(control);
    Mouse(control, QEvent::MouseButtonPress, 45, 24);
    QCOMPARE(Pixel(Grab(control), 39, 14), QColor::fromHsvF(0.3333f, 1.0f, 0.75f).rgb());
    Mouse(control, QEvent::MouseButtonRelease, 45, 24);
    QCOMPARE(Pixel(Grab(control), 39, 14), QColor::fromHsvF(0.3333f, 1.0f, 1.0f).rgb());
  }

  void arrowsMarkTheValue_data() {
    AppearanceRows();
  }
  void arrowsMarkTheValue() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    BarGraphControl control;
    SetUpSelector(control);
    control.setValue(2);  // (24, 12, 14, 24): centre x 31
    const QImage image = Grab(control);
    const QRgb arrow = ColorExtensions::UIColor(22).rgb();
    const QRgb background = ColorExtensions::UIColor(48).rgb();
    for (const QPoint& p :
         {QPoint(31, 1), QPoint(27, 1), QPoint(34, 1), QPoint(31, 8), QPoint(31, 40), QPoint(27, 46), QPoint(34, 46)})
      QCOMPARE(Pixel(image, p.x(), p.y()), arrow);
    for (const QPoint& p :
         {QPoint(24, 1), QPoint(38, 1), QPoint(24, 46), QPoint(38, 46), QPoint(19, 1), QPoint(19, 46)})
      QCOMPARE(Pixel(image, p.x(), p.y()), background);
  }

  void labels() {
    ScopedAppearance light(false);
    BarGraphControl control;
    SetUpSelector(control);
    control.setLimitIndex(9);
    const QImage image = Grab(control);
    Keep(image, "BarGraphControl-labels");
    const QRgb dark = qRgb(39, 39, 39);
    // Selectable segments carry their number in the fixed dark grey, greyed ones never.
    QVERIFY(HasPixel(image, QRect(1, 13, 11, 22), dark));
    QVERIFY(HasPixel(image, QRect(112, 13, 11, 22), dark));
    QVERIFY(!HasPixel(image, QRect(124, 13, 271, 22), dark));
    // Greyed numbers are faded label colour, darker than their grey fill.
    const QColor grey = QColor::fromHsvF(0, 0, 0.9f);
    bool faded = false;
    for (int y = 13; y < 35 && !faded; ++y)
      for (int x = 384; x < 395; ++x)
        if (qGray(Pixel(image, x, y)) < qGray(grey.rgb()) - 20) faded = true;
    QVERIFY(faded);
  }

  // Two-digit numbers in the application's 396-pixel selector stay inside their segments, so the
  // lines between segments are never drawn over and neighbouring numbers never touch; they are
  // readable on their fill.
  void numbersStayInsideTheirSegments_data() { AppearanceRows(); }
  void numbersStayInsideTheirSegments() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    BarGraphControl control;
    SetUpSelector(control);
    control.setValue(12);
    const QImage image = Grab(control);
    const QRgb frame = ColorExtensions::UIColor(22).rgb();
    for (qint64 i = 0; i < control.segments; ++i) {
      const QRect r = control.SegmentRect(i).toRect();
      for (int y = r.top(); y < r.top() + r.height(); ++y) {
        QCOMPARE(Pixel(image, r.left(), y), frame);
        if (i == control.segments - 1) QCOMPARE(Pixel(image, r.left() + r.width() - 1, y), frame);
      }
      const DesktopAppearance::TextSample number =
          DesktopAppearance::MeasureText(image, QRect(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2));
      QVERIFY2(number.ratio >= DesktopAppearance::kTextContrast, qPrintable(number.Describe()));
    }
  }

  void withoutSegments() {
    ScopedAppearance light(false);
    BarGraphControl control;
    control.resize(200, 48);
    QCOMPARE(control.SegmentRect(0), QRectF());
    QCOMPARE(control.FindSegmentForXY(10, 10), -1);
    QSignalSpy user(&control, &BarGraphControl::UserChanged);
    Mouse(control, QEvent::MouseButtonPress, 10, 10);
    Mouse(control, QEvent::MouseButtonRelease, 10, 10);
    QCOMPARE(user.count(), 0);
    const QImage image = Grab(control);
    for (const QPoint& p : {QPoint(0, 0), QPoint(100, 1), QPoint(5, 24), QPoint(199, 47)})
      QCOMPARE(Pixel(image, p.x(), p.y()), ColorExtensions::UIColor(48).rgb());
  }

  void pictures() {
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      const QString suffix = dark ? "-dark" : "-light";
      BarGraphControl universes;
      SetUpSelector(universes);
      universes.setLimitIndex(23);
      universes.setValue(5);
      Keep(Grab(universes), "BarGraphControl-limited" + suffix);
      Mouse(universes, QEvent::MouseButtonPress, 80, 24);
      Keep(Grab(universes), "BarGraphControl-pressed" + suffix);
      Mouse(universes, QEvent::MouseButtonRelease, 80, 24);
      BarGraphControl wide;
      wide.resize(640, 48);
      wide.segments = 32;
      wide.setLimitIndex(31);
      wide.setValue(31);
      Keep(Grab(wide), "BarGraphControl-wide" + suffix);
    }
  }
};

VS_TEST(BarGraphTest)
VS_TEST(BarGraphControlTest)
#include "BarGraph_test.moc"
