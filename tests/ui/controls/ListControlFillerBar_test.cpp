#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTest>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "ListControlFillerBar.h"
#include "TestRegistry.h"

using namespace DrawnControlTest;

namespace {
// Columns inside the outline holding a pixel that is not the background.
QList<int> InkColumns(const QImage& image) {
  QList<int> columns;
  const QRgb background = Pixel(image, 1, 1);
  for (int x = 1; x < image.width() - 1; ++x)
    for (int y = 1; y < image.height() - 1; ++y)
      if (Pixel(image, x, y) != background) {
        columns << x;
        break;
      }
  return columns;
}
// Rows holding a pixel that is not the background.
QPair<int, int> FillerInkRows(const QImage& image, QRgb background) {
  int top = -1, bottom = -1;
  for (int y = 1; y < image.height() - 1; ++y)
    for (int x = 1; x < image.width() - 1; ++x)
      if (Pixel(image, x, y) != background) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  return {top, bottom};
}
}  // namespace

class ListControlFillerBarTest : public QObject {
  Q_OBJECT
 private slots:
  void backgroundAndOutline_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("outline");
    QTest::newRow("light") << false << QColor(255, 255, 255) << QColor(206, 206, 206);
    QTest::newRow("dark") << true << QColor(29, 29, 29) << QColor(60, 60, 60);
  }
  void backgroundAndOutline() {
    QFETCH(bool, dark);
    QFETCH(QColor, fill);
    QFETCH(QColor, outline);
    ListControlFillerBar bar;
    bar.resize(200, 21);
    // The bar follows an appearance change at its next paint.
    QImage image;
    {
      ScopedAppearance appearance(dark);
      bar.SetText("3 items");
      bar.setAltText("Drop files here");
      image = Grab(bar);
      Keep(image, dark ? "ListControlFillerBar_dark" : "ListControlFillerBar_light");
    }
    const QRgb expectedOutline = ColorExtensions::CorrectSRGB(outline).rgb();
    for (const QPoint& at : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 20), QPoint(199, 20), QPoint(100, 20)})
      QCOMPARE(Pixel(image, at.x(), at.y()), expectedOutline);
    QCOMPARE(Pixel(image, 1, 1), ColorExtensions::CorrectSRGB(fill).rgb());
    QCOMPARE(Pixel(image, 100, 19), ColorExtensions::CorrectSRGB(fill).rgb());
    for (const QRect& caption : {QRect(1, 1, 80, 19), QRect(100, 1, 99, 19)}) {
      const DesktopAppearance::TextSample text = DesktopAppearance::MeasureText(image, caption);
      QVERIFY2(text.ratio >= DesktopAppearance::kTextContrast, qPrintable(text.Describe()));
    }
  }

  void emptyTextsDrawOnlyTheFrame() {
    ListControlFillerBar bar;
    bar.resize(200, 21);
    const QImage image = Grab(bar);
    QCOMPARE(FillerInkRows(image, Pixel(image, 1, 1)), qMakePair(-1, -1));
  }

  void captionsSitTwelvePixelsFromTheEdges() {
    ScopedAppearance appearance(false);
    ListControlFillerBar bar;
    bar.resize(300, 21);
    bar.SetText("Left caption");
    QList<int> columns = InkColumns(Grab(bar));
    QVERIFY(!columns.isEmpty());
    QVERIFY2(columns.first() >= 12 && columns.first() <= 14, qPrintable(QString::number(columns.first())));
    QVERIFY(columns.last() < 150);

    bar.SetText(QString());
    bar.setAltText("Right caption");
    const QImage image = Grab(bar);
    Keep(image, "ListControlFillerBar_alt_only");
    columns = InkColumns(image);
    QVERIFY(!columns.isEmpty());
    QVERIFY(columns.first() > 150);
    QVERIFY2(columns.last() >= 300 - 12 - 3 && columns.last() <= 300 - 12, qPrintable(QString::number(columns.last())));
  }

  // Captions that do not fit are shortened: a long one stops at the margin, and the left one stops
  // short of the right one instead of running into it.
  void longCaptionsAreShortened() {
    ScopedAppearance appearance(false);
    ListControlFillerBar bar;
    bar.resize(60, 21);
    bar.SetText("A caption much longer than the bar is wide");
    QList<int> columns = InkColumns(Grab(bar));
    QVERIFY(!columns.isEmpty());
    QVERIFY2(columns.last() <= 60 - 12, qPrintable(QString::number(columns.last())));
    QCOMPARE(bar.Text(), QString("A caption much longer than the bar is wide"));

    bar.resize(200, 21);
    bar.SetText(QString());
    bar.setAltText("Drop files here");
    const int altLeft = InkColumns(Grab(bar)).first();
    bar.SetText("12 universes with a long description");
    columns = InkColumns(Grab(bar));
    QVERIFY(columns.first() < 20);
    for (int x = altLeft - 6; x < altLeft; ++x) QVERIFY2(!columns.contains(x), qPrintable(QString::number(x)));
  }

  void captionIsCentredVertically() {
    ScopedAppearance appearance(false);
    ListControlFillerBar bar;
    bar.resize(200, 21);
    bar.SetText("Hxg");
    const QImage image = Grab(bar);
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    font.setPointSize(10);
    const QFontMetricsF metrics(font);
    const double baseline = metrics.ascent() + (21 - metrics.height()) / 2;
    const auto [top, bottom] = FillerInkRows(image, Pixel(image, 1, 1));
    // Capital H rises from the baseline; descender of g drops below it.
    QVERIFY(top >= 1 && top < baseline);
    QVERIFY(bottom >= baseline && bottom < 20);
  }
};

VS_TEST(ListControlFillerBarTest)
#include "ListControlFillerBar_test.moc"
