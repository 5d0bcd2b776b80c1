#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "PlatformFonts.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "decorations/DrawnDecorations.h"

using namespace DrawnControlTest;

namespace {
QRgb WindowRgb() { return QApplication::palette().color(QPalette::Window).rgb(); }

// Pixels that a text or line drew, told apart from the background by their brightness.
bool Ink(const QImage& image, int x, int y) { return std::abs(qGray(Pixel(image, x, y)) - qGray(WindowRgb())) > 60; }

// The longest horizontal run of ink in the row.
int LongestRun(const QImage& image, int y) {
  int best = 0, run = 0;
  for (int x = 0; x < image.width(); ++x) {
    run = Ink(image, x, y) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The ink of the rows top..bottom (inclusive), as a bounding rectangle.
QRect InkBox(const QImage& image, int top, int bottom) {
  QRect box;
  for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Ink(image, x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

QPixmap TwoTonePixmap(const QColor& left, const QColor& right) {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, left.rgb());
  image.setPixel(1, 0, right.rgb());
  return QPixmap::fromImage(image);
}

// The small system font as measured by a painter on a grabbed canvas, so that the expected
// positions use the same resolution as the picture.
QFontMetricsF GrabbedMetrics() {
  struct Canvas : QWidget {
    QFont font;
    void paintEvent(QPaintEvent*) override {
      QPainter g(this);
      g.setFont(PlatformFonts::SmallSystem());
      font = g.font();
    }
  } canvas;
  canvas.resize(10, 10);
  Grab(canvas);
  return QFontMetricsF(canvas.font);
}

struct Probe {
  QPoint at;
  QRgb colour;
};
}  // namespace
Q_DECLARE_METATYPE(QList<Probe>)

class DrawnDecorationsTest : public QObject {
  Q_OBJECT
 private slots:
  void borderBox_data() { AppearanceRows(); }
  void borderBox() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    BorderBox box;
    box.resize(60, 40);
    const QImage image = Grab(box);
    Keep(image, dark ? "BorderBox-dark" : "BorderBox-light");
    const QRgb frame = ColorExtensions::UIColor(18).rgb();
    for (const QPoint& p : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 39), QPoint(59, 39), QPoint(30, 0), QPoint(59, 20)})
      QCOMPARE(Pixel(image, p.x(), p.y()), frame);
    for (const QPoint& p : {QPoint(1, 1), QPoint(58, 38), QPoint(30, 20)})
      QCOMPARE(Pixel(image, p.x(), p.y()), WindowRgb());
  }

  void focusRing_data() { AppearanceRows(); }
  void focusRing() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    FocusRing ring;
    ring.resize(50, 30);
    const QImage image = Grab(ring);
    Keep(image, dark ? "FocusRing-dark" : "FocusRing-light");
    const QRgb colour = ColorExtensions::UIColor(21).rgb();
    for (int d = 0; d < 3; ++d) {
      QCOMPARE(Pixel(image, d, 15), colour);
      QCOMPARE(Pixel(image, 49 - d, 15), colour);
      QCOMPARE(Pixel(image, 25, d), colour);
      QCOMPARE(Pixel(image, 25, 29 - d), colour);
    }
    for (const QPoint& p : {QPoint(3, 15), QPoint(46, 15), QPoint(25, 3), QPoint(25, 26), QPoint(3, 3)})
      QCOMPARE(Pixel(image, p.x(), p.y()), WindowRgb());
  }

  void darkPlacard_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QList<Probe>>("probes");
    const QRgb outer = qRgb(194, 194, 194), inner = qRgb(221, 221, 221), fill = qRgb(34, 34, 34);
    const QList<Probe> probes{{{0, 0}, outer},  {{99, 0}, outer},  {{0, 29}, outer},  {{99, 29}, outer},
                              {{50, 0}, outer}, {{0, 15}, outer},  {{1, 1}, inner},   {{98, 1}, inner},
                              {{1, 28}, inner}, {{98, 28}, inner}, {{50, 28}, inner}, {{2, 2}, fill},
                              {{97, 2}, fill},  {{2, 27}, fill},   {{97, 27}, fill},  {{20, 15}, fill}};
    QTest::newRow("light") << false << probes;
    QTest::newRow("dark") << true << probes;
  }
  void darkPlacard() {
    QFETCH(bool, dark);
    QFETCH(QList<Probe>, probes);
    ScopedAppearance appearance(dark);
    DarkPlacard placard;
    placard.resize(100, 30);
    int paints = 0;
    connect(&placard, &DarkPlacard::DrawDecorations, [&](QPainter& g) {
      ++paints;
      g.fillRect(40, 10, 20, 10, Qt::white);
    });
    const QImage image = Grab(placard);
    Keep(image, dark ? "DarkPlacard-dark" : "DarkPlacard-light");
    QCOMPARE(paints, 1);
    for (const Probe& probe : probes) QCOMPARE(Pixel(image, probe.at.x(), probe.at.y()), probe.colour);
    // The owner's drawing lies on top of the placard.
    QCOMPARE(Pixel(image, 50, 15), qRgb(255, 255, 255));
  }

  void darkModeCanvas_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("withDark");
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");
    QTest::newRow("light") << false << true << QColor(Qt::red) << QColor(Qt::green);
    QTest::newRow("dark with a dark picture") << true << true << QColor(Qt::blue) << QColor(Qt::yellow);
    QTest::newRow("dark without one") << true << false << QColor(Qt::red) << QColor(Qt::green);
  }
  void darkModeCanvas() {
    QFETCH(bool, dark);
    QFETCH(bool, withDark);
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    ScopedAppearance appearance(dark);
    DarkModeCanvas canvas;
    canvas.resize(40, 20);
    canvas.backdrop = TwoTonePixmap(Qt::red, Qt::green);
    if (withDark) canvas.darkModeBackgrop = TwoTonePixmap(Qt::blue, Qt::yellow);
    const QImage image = Grab(canvas);
    Keep(image, QString("DarkModeCanvas-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    // Stretched over the whole canvas: each source pixel covers one half.
    for (const QPoint& p : {QPoint(0, 0), QPoint(5, 10), QPoint(0, 19)})
      QCOMPARE(Pixel(image, p.x(), p.y()), left.rgb());
    for (const QPoint& p : {QPoint(39, 0), QPoint(34, 10), QPoint(39, 19)})
      QCOMPARE(Pixel(image, p.x(), p.y()), right.rgb());
  }

  void darkModeCanvasWithoutPicture() {
    DarkModeCanvas canvas;
    canvas.resize(40, 20);
    const QImage image = Grab(canvas);
    QCOMPARE(Pixel(image, 0, 0), WindowRgb());
    QCOMPARE(Pixel(image, 20, 10), WindowRgb());
  }

  void headingLines_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("alignment");
    QTest::newRow("centred light") << false << 0;
    QTest::newRow("centred dark") << true << 0;
    QTest::newRow("left light") << false << 1;
  }
  void headingLines() {
    QFETCH(bool, dark);
    QFETCH(int, alignment);
    ScopedAppearance appearance(dark);
    HeadingLabel heading;
    heading.resize(200, 40);
    heading.alignment = alignment;
    // A wide top line over a narrow bottom one, so that an underline is told from the letters.
    const QString top = "Start Channel Number";
    const QString bottom = "Ch";
    heading.setLabel(top + "\\n" + bottom);
    QCOMPARE(heading.label(), top + "\\n" + bottom);
    const QImage image = Grab(heading);
    Keep(image, QString("HeadingLabel-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    const QFontMetricsF metrics = GrabbedMetrics();
    const int baseline = 37;
    const int topBaseline = int(std::trunc(baseline - (metrics.height() - 2)));
    const int topWidth = int(metrics.horizontalAdvance(top));
    const int bottomWidth = int(metrics.horizontalAdvance(bottom));

    // The bottom line's letters stand on the baseline; it is underlined just below, across its letters.
    const QRect bottomInk = InkBox(image, topBaseline + 2, baseline);
    QVERIFY(bottomInk.isValid());
    QVERIFY(bottomInk.bottom() >= baseline - 1);
    QVERIFY(bottomInk.width() >= bottomWidth / 2);
    int underline = 0;
    for (int y = baseline + 1; y <= std::min(baseline + 2, 39); ++y)
      underline = std::max(underline, LongestRun(image, y));
    QVERIFY2(underline >= bottomInk.width() - 1, qPrintable(QString("%1 of %2").arg(underline).arg(bottomInk.width())));
    // The top line stands one line height minus 2 higher, without underline.
    const QRect topInk = InkBox(image, 0, topBaseline);
    QVERIFY(topInk.isValid());
    QVERIFY2(qAbs(topInk.bottom() - (topBaseline - 1)) <= 1, qPrintable(QString::number(topInk.bottom())));
    QVERIFY(topInk.width() >= topWidth - 4);
    for (int y = topBaseline + 1; y <= topBaseline + 2; ++y)
      QVERIFY2(LongestRun(image, y) < topWidth / 2, qPrintable(QString::number(y)));
    // Each line on its own alignment.
    for (const QRect& ink : {topInk, bottomInk}) {
      if (alignment == 0) {
        QVERIFY2(qAbs(ink.center().x() - 100) <= 2, qPrintable(QString::number(ink.center().x())));
      } else {
        QVERIFY2(ink.left() <= 2, qPrintable(QString::number(ink.left())));
      }
    }
  }

  void headingSingleLineIsUnderlined() {
    ScopedAppearance light(false);
    HeadingLabel heading;
    heading.resize(120, 20);
    heading.setLabel("Universe");
    const QImage image = Grab(heading);
    Keep(image, "HeadingLabel-single");
    const QRect ink = InkBox(image, 0, 17);
    QVERIFY(ink.width() > 20);
    int underline = 0;
    for (int y = 18; y <= 19; ++y) underline = std::max(underline, LongestRun(image, y));
    QVERIFY2(underline >= ink.width() - 1, qPrintable(QString::number(underline)));
  }

  // Laid out beside a field that takes all the room it gets, in a window far too small, a heading
  // keeps the room its lines need: it draws the same ink as one with room to spare.
  void headingKeepsItsLinesRoomInALayout_data() {
    QTest::addColumn<QString>("label");
    QTest::newRow("one line") << QStringLiteral("Function");
    QTest::newRow("two lines") << QStringLiteral("Name/\\nChannels");
  }
  void headingKeepsItsLinesRoomInALayout() {
    QFETCH(QString, label);
    ScopedAppearance light(false);
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    auto* heading = new HeadingLabel;
    heading->setLabel(label);
    row->addWidget(heading);
    auto* field = new QWidget;
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(field, 1);
    window.resize(1, 1);
    window.layout()->activate();
    QVERIFY2(heading->width() >= heading->LinesWidth(),
             qPrintable(QString("%1 of %2").arg(heading->width()).arg(heading->LinesWidth())));
    HeadingLabel roomy;
    roomy.setLabel(label);
    roomy.resize(heading->LinesWidth() + 40, heading->height() + 30);
    const QImage laid = Grab(*heading);
    const QImage spare = Grab(roomy);
    const QSize laidInk = InkBox(laid, 0, laid.height() - 1).size();
    const QSize spareInk = InkBox(spare, 0, spare.height() - 1).size();
    QVERIFY2(laidInk == spareInk, qPrintable(QString("%1×%2 of %3×%4")
                                                 .arg(laidInk.width())
                                                 .arg(laidInk.height())
                                                 .arg(spareInk.width())
                                                 .arg(spareInk.height())));
  }

  // A heading takes its widget's font as every label does: the application's point size, which
  // it follows while shown, or a font given to it. It draws its lines in that font and asks for
  // the room they take in it.
  void headingFollowsTheApplicationsFont_data() {
    QTest::addColumn<qreal>("points");
    QTest::addColumn<qreal>("own");  // the heading's own font's size; none: the application's
    QTest::newRow("10 pt") << 10.0 << 0.0;
    QTest::newRow("12 pt") << 12.0 << 0.0;
    QTest::newRow("16 pt") << 16.0 << 0.0;
    QTest::newRow("its own 14 pt in 10 pt") << 10.0 << 14.0;
  }
  void headingFollowsTheApplicationsFont() {
    QFETCH(qreal, points);
    QFETCH(qreal, own);
    ScopedAppearance light(false);
    HeadingLabel heading;
    heading.setLabel(QStringLiteral("Name/\\nChannels"));
    heading.show();
    const WindowFit::ScopedFontSize font(points);
    if (own > 0) {
      QFont given = heading.font();
      given.setPointSizeF(own);
      heading.setFont(given);
    }
    heading.resize(heading.sizeHint());
    const QList<WindowFit::DrawnText> drawn = WindowFit::DrawnTexts(heading);
    QCOMPARE(drawn.size(), 2);
    for (const WindowFit::DrawnText& line : drawn) {
      QCOMPARE(line.font.pointSizeF(), own > 0 ? own : points);
      QVERIFY2(line.box.right() <= heading.width() + 0.5 && line.box.top() >= -0.5,
               qPrintable(QString("'%1' at %2 to %3 of %4").arg(line.text).arg(line.box.top()).arg(line.box.right()).arg(heading.width())));
    }
  }

  void headingOtherAlignmentsDrawNothing_data() {
    QTest::addColumn<int>("alignment");
    QTest::newRow("2") << 2;
    QTest::newRow("-1") << -1;
    QTest::newRow("100") << 100;
  }
  void headingOtherAlignmentsDrawNothing() {
    QFETCH(int, alignment);
    HeadingLabel heading;
    heading.resize(120, 40);
    heading.alignment = alignment;
    heading.setLabel("Start\\nChannel");
    QVERIFY(!InkBox(Grab(heading), 0, 39).isValid());
  }
};

VS_TEST(DrawnDecorationsTest)
#include "DrawnDecorations_test.moc"
