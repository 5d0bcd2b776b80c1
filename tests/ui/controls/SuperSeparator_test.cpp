#include <QPainter>
#include <QTest>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "ResourcePictures.h"
#include "TestRegistry.h"
#include "base/SuperSeparator.h"

using namespace DrawnControlTest;

namespace {
const QColor kBackground(128, 128, 128);

// A run of separator columns x0..x1 showing picture columns from column0 on (step 1) or column0
// stretched (step 0).
struct Run {
  int x0, x1, column0, step;
};

// The separator on a plain background, 4 pixels high so the rows below the picture show too.
QImage Drawn(int width) {
  QWidget host;
  host.setAutoFillBackground(true);
  QPalette palette = host.palette();
  palette.setColor(QPalette::Window, kBackground);
  host.setPalette(palette);
  host.resize(std::max(width, 1) + 10, 10);
  SuperSeparator separator(&host);
  separator.setGeometry(0, 0, width, 4);
  host.show();
  if (!EventLoopWait::WindowExposed(&host)) qWarning("window not exposed");
  return Grab(host);
}

// The picture over the same background, as a separator column would show it.
QImage Reference() {
  QImage reference(300, 2, QImage::Format_RGB32);
  reference.fill(kBackground);
  QPainter painter(&reference);
  painter.drawImage(0, 0, ResourcePictures::Picture("Separator_Sprite"));
  return reference;
}
}  // namespace

Q_DECLARE_METATYPE(QList<Run>)

class SuperSeparatorTest : public QObject {
  Q_OBJECT
 private slots:
  void pictureIsThreeHundredByTwo() {
    const QImage picture = ResourcePictures::Picture("Separator_Sprite");
    QCOMPARE(picture.size(), QSize(300, 2));
    // Its ends differ from its middle, so the placement of each column can be seen.
    const QImage reference = Reference();
    QVERIFY(reference.pixel(0, 0) != reference.pixel(150, 0));
    QVERIFY(reference.pixel(299, 1) != reference.pixel(150, 1));
  }

  void columns_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<Run>>("runs");
    QTest::newRow("100") << 100 << QList<Run>{{0, 49, 0, 1}, {50, 99, 250, 1}};
    QTest::newRow("101") << 101 << QList<Run>{{0, 49, 0, 1}, {50, 100, 249, 1}};
    QTest::newRow("300") << 300 << QList<Run>{{0, 149, 0, 1}, {150, 299, 150, 1}};
    QTest::newRow("301") << 301 << QList<Run>{{0, 149, 0, 1}, {150, 150, 150, 0}, {151, 300, 150, 1}};
    QTest::newRow("500") << 500 << QList<Run>{{0, 149, 0, 1}, {150, 349, 150, 0}, {350, 499, 150, 1}};
    QTest::newRow("1") << 1 << QList<Run>{{0, 0, 299, 1}};
    QTest::newRow("0") << 0 << QList<Run>{};
  }
  void columns() {
    QFETCH(int, width);
    QFETCH(QList<Run>, runs);
    const QImage image = Drawn(width);
    const QImage reference = Reference();
    int covered = 0;
    for (const Run& run : runs) {
      for (int x = run.x0; x <= run.x1; ++x) {
        const int column = run.column0 + run.step * (x - run.x0);
        for (int y = 0; y < 2; ++y)
          QVERIFY2(Pixel(image, x, y) == (reference.pixel(column, y) | 0xFF000000u),
                   qPrintable(QString("x %1 row %2 should show column %3").arg(x).arg(y).arg(column)));
        QCOMPARE(Pixel(image, x, 2), kBackground.rgb());  // only the top two rows are drawn
        ++covered;
      }
    }
    QCOMPARE(covered, width);
    QCOMPARE(Pixel(image, width, 0), kBackground.rgb());  // nothing right of the separator
  }

  void sameInBothAppearances() {
    QImage light;
    {
      ScopedAppearance appearance(false);
      light = Drawn(400);
    }
    ScopedAppearance appearance(true);
    QCOMPARE(Drawn(400), light);
  }

  void renderWidths_data() { AppearanceRows(); }
  void renderWidths() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    for (const int width : {100, 300, 500}) {
      QWidget host;
      host.resize(width + 20, 20);
      SuperSeparator separator(&host);
      separator.setGeometry(10, 9, width, 2);
      host.show();
      QVERIFY(EventLoopWait::WindowExposed(&host));
      Keep(Grab(host), QString("SuperSeparator-%1-%2").arg(width).arg(DesktopAppearance::Name(dark)));
    }
  }
};

VS_TEST(SuperSeparatorTest)
#include "SuperSeparator_test.moc"
