#include <QFontMetricsF>
#include <QTest>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "ResourcePictures.h"
#include "TestRegistry.h"
#include "base/StatusBubbleControl.h"

using namespace DrawnControlTest;

namespace {
// Counts its paints, so tests can tell a redraw from none.
class CountingBubble : public StatusBubbleControl {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    StatusBubbleControl::paintEvent(event);
  }
};

// The bubble's colour at 15 percent over the background, allowing for rounding in the blend.
void CompareTint(QRgb seen, QRgb background, const QColor& colour) {
  const auto mix = [](int under, int over) { return under * 0.85 + over * 0.15; };
  QVERIFY2(qAbs(qRed(seen) - mix(qRed(background), colour.red())) <= 1 &&
               qAbs(qGreen(seen) - mix(qGreen(background), colour.green())) <= 1 &&
               qAbs(qBlue(seen) - mix(qBlue(background), colour.blue())) <= 1,
           qPrintable(QColor(seen).name()));
}

QRgb Background(QWidget& widget) { return widget.palette().color(QPalette::Window).rgb(); }

struct Bubble {
  int left;
  int width;
};

// Where the bubble should be, from the bullet's width, the caption's width and the margin; never
// wider than the control.
Bubble Expected(const StatusBubbleControl& control, qint64 align, int bulletWidth, int bulletHeight) {
  const double margin = (control.height() - bulletHeight) / 2.0;
  const double caption = QFontMetricsF(control.font()).horizontalAdvance(control.caption());
  const int width = align == 0 ? control.width() : qMin(int(bulletWidth + caption + 4 * margin), control.width());
  int left = 0;
  if (align == 2) left = (control.width() - width) / 2;
  if (align == 3) left = control.width() - width;
  return {left, width};
}
}  // namespace

class StatusBubbleControlTest : public QObject {
  Q_OBJECT
 private slots:
  void bulletPicturesExist() {
    for (const char* name : {"Bullet_Green", "Bullet_Warning", "Bullet_Red"})
      QCOMPARE(ResourcePictures::Picture(QString::fromLatin1(name)).size(), QSize(16, 16));
  }

  // The bubble's extent on its middle row: the pixel just outside each end is background, the
  // end pixels are not.
  void placement_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("caption");
    QTest::newRow("fill, short caption") << 0 << 300 << "OK";
    QTest::newRow("fill, long caption") << 0 << 300 << "Selected model does not match live hardware.";
    QTest::newRow("left") << 1 << 400 << "Selected model matches live hardware.";
    QTest::newRow("centre") << 2 << 400 << "Selected model matches live hardware.";
    QTest::newRow("centre, odd space") << 2 << 401 << "Fits";
    QTest::newRow("right") << 3 << 400 << "Selected model matches live hardware.";
    QTest::newRow("right, empty caption") << 3 << 120 << "";
    QTest::newRow("left, caption wider than the control") << 1 << 200 << "Selected model does not match live hardware.";
    QTest::newRow("fill, caption wider than the control") << 0 << 200 << "Selected model does not match live hardware.";
  }
  void placement() {
    QFETCH(int, align);
    QFETCH(int, width);
    QFETCH(QString, caption);
    StatusBubbleControl control;
    control.resize(width, 20);
    control.align = align;
    control.setCaption(caption);
    const Bubble bubble = Expected(control, align, 16, 16);
    if (align == 0) QCOMPARE(bubble.width, width);
    const QImage image = Grab(control);
    Keep(image, QStringLiteral("StatusBubbleControl-align%1-%2").arg(align).arg(QTest::currentDataTag()));
    const QRgb background = Background(control);
    const int middle = 10;
    QVERIFY(Pixel(image, bubble.left, middle) != background);
    QVERIFY(Pixel(image, bubble.left + bubble.width - 1, middle) != background);
    if (bubble.left > 0) QCOMPARE(Pixel(image, bubble.left - 1, middle), background);
    if (bubble.left + bubble.width < width) QCOMPARE(Pixel(image, bubble.left + bubble.width, middle), background);
    // The straight top edge of the outline runs between the two half circles.
    QVERIFY(Pixel(image, bubble.left + bubble.width / 2, 0) != background);
    // A caption that does not fit is shortened: nothing is drawn in the bubble's rounded end.
    if (QFontMetricsF(control.font()).horizontalAdvance(caption) + 24 <= width) return;
    const QRgb tint = Pixel(image, bubble.left + bubble.width - 5, middle);
    for (int x = bubble.left + bubble.width - 10; x < bubble.left + bubble.width - 5; ++x) {
      for (int y = 5; y < 15; ++y) QCOMPARE(Pixel(image, x, y), tint);
    }
  }

  // With a 16-pixel bullet in a 20-pixel-high control the margin is 2 pixels: the bullet's
  // opaque pixels appear at (left + 2, 2), the caption starts 2 pixels after it.
  void bulletAndCaptionPositions() {
    StatusBubbleControl control;
    control.resize(400, 20);
    control.align = 2;
    control.status = 1;
    control.setCaption(QStringLiteral("Selected model does not match live hardware."));
    const Bubble bubble = Expected(control, 2, 16, 16);
    const QImage image = Grab(control);
    const QImage bullet = ResourcePictures::Picture(QStringLiteral("Bullet_Warning"));
    int opaque = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        if (qAlpha(bullet.pixel(x, y)) != 255) continue;
        ++opaque;
        QCOMPARE(Pixel(image, bubble.left + 2 + x, 2 + y), bullet.pixel(x, y) | 0xFF000000u);
      }
    }
    QVERIFY(opaque > 100);
    // The caption starts 2 pixels right of the bullet and not before.
    const QColor tint(Pixel(image, bubble.left + 18, 10));
    int firstTextColumn = -1;
    for (int x = bubble.left + 18; x < bubble.left + bubble.width - 2 && firstTextColumn < 0; ++x) {
      for (int y = 3; y < 17; ++y) {
        if (DesktopAppearance::ContrastRatio(QColor(Pixel(image, x, y)), tint) > 2) {
          firstTextColumn = x;
          break;
        }
      }
    }
    QVERIFY(firstTextColumn >= bubble.left + 20);
    QVERIFY(firstTextColumn <= bubble.left + 24);
  }

  // Fill at 85 percent transparency in the status colour; outline in that colour at three quarters
  // of its brightness; the caption in the outline's hue, shaded where needed to be readable.
  void colours_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("outline");
    QTest::newRow("good") << 0 << false << ColorExtensions::UIColor(38) << QColor(0, 191, 0);
    QTest::newRow("warning") << 1 << false << ColorExtensions::UIColor(41) << QColor(191, 191, 0);
    QTest::newRow("error") << 2 << false << ColorExtensions::UIColor(40) << QColor(191, 0, 0);
    QTest::newRow("good, dark") << 0 << true << ColorExtensions::UIColor(38) << QColor(0, 191, 0);
    QTest::newRow("warning, dark") << 1 << true << ColorExtensions::UIColor(41) << QColor(191, 191, 0);
    QTest::newRow("error, dark") << 2 << true << ColorExtensions::UIColor(40) << QColor(191, 0, 0);
  }
  void colours() {
    QFETCH(int, status);
    QFETCH(bool, dark);
    QFETCH(QColor, colour);
    QFETCH(QColor, outline);
    ScopedAppearance appearance(dark);
    StatusBubbleControl control;
    control.resize(300, 20);
    control.status = status;
    control.setCaption(QStringLiteral("Selected model matches live hardware."));
    const QImage image = Grab(control);
    Keep(image, QStringLiteral("StatusBubbleControl-%1").arg(QString(QTest::currentDataTag()).replace(", ", "-")));
    CompareTint(Pixel(image, 280, 10), Background(control), colour);
    QCOMPARE(Pixel(image, 150, 0), outline.rgb());
    QCOMPARE(Pixel(image, 150, 19), outline.rgb());
    // The caption's glyphs are smoothed: each pixel lies between the bubble's tint and the
    // caption colour, and the strongest come near that colour.
    const QRgb tint = Pixel(image, 280, 10);
    const QColor caption = ColorExtensions::Legible(outline, QColor(tint));
    QCOMPARE(caption.toHsv().hsvHue(), outline.toHsv().hsvHue());
    const auto between = [](int value, int a, int b) { return value >= qMin(a, b) - 2 && value <= qMax(a, b) + 2; };
    for (int x = 20; x < 260; ++x) {
      for (int y = 2; y < 18; ++y) {
        const QRgb p = Pixel(image, x, y);
        QVERIFY(between(qRed(p), qRed(tint), caption.red()));
        QVERIFY(between(qGreen(p), qGreen(tint), caption.green()));
        QVERIFY(between(qBlue(p), qBlue(tint), caption.blue()));
      }
    }
    const DesktopAppearance::TextSample text = DesktopAppearance::MeasureText(image, QRect(20, 2, 240, 16));
    QVERIFY2(text.ratio >= DesktopAppearance::kTextContrast, qPrintable(text.Describe()));
  }

  void otherStatusDrawsNothing_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("3") << 3;
    QTest::newRow("-1") << -1;
  }
  void otherStatusDrawsNothing() {
    QFETCH(int, status);
    StatusBubbleControl control;
    control.resize(200, 20);
    control.status = status;
    control.setCaption(QStringLiteral("Anything"));
    const QImage image = Grab(control);
    QImage blank(image.size(), image.format());
    blank.fill(Background(control));
    QCOMPARE(image, blank);
  }

  void onlyTheCaptionRedraws() {
    CountingBubble control;
    control.resize(200, 20);
    control.setCaption(QStringLiteral("Same"));
    control.show();
    QVERIFY(EventLoopWait::WindowExposed(&control));
    QCoreApplication::processEvents();
    const int before = control.paints;
    control.status = 2;
    control.align = 1;
    QCoreApplication::processEvents();
    QCOMPARE(control.paints, before);
    control.setCaption(QStringLiteral("Same"));
    QTRY_COMPARE(control.paints, before + 1);
    QCOMPARE(control.caption(), QStringLiteral("Same"));
  }
};

VS_TEST(StatusBubbleControlTest)
#include "StatusBubbleControl_test.moc"
