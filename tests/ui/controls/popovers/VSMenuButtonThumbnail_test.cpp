#include <QTest>

#include "../DrawnControlTestSupport.h"
#include "TestRegistry.h"
#include "popovers/VSMenuButtonThumbnail.h"

using namespace DrawnControlTest;

class VSMenuButtonThumbnailTest : public QObject {
  Q_OBJECT
 private slots:
  // A ring in its colour, 3 pixels wide, inside the control; nothing in the middle.
  void ring_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("the panel's 16 x 16") << QSize(16, 16);
    QTest::newRow("wider than high") << QSize(40, 16);
  }
  void ring() {
    QFETCH(QSize, size);
    QWidget form;
    form.setAutoFillBackground(true);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, Qt::white);
    form.setPalette(palette);
    form.resize(size + QSize(20, 20));
    auto* ring = new VSMenuButtonThumbnail(&form);
    ring->borderColor = QColor(0, 136, 255);
    ring->setGeometry(QRect(QPoint(10, 10), size));
    const QImage image = Grab(form);
    const QRgb colour = ring->borderColor.rgb();
    const int cx = 10 + size.width() / 2, cy = 10 + size.height() / 2;
    QCOMPARE(Pixel(image, cx, 11), colour);
    QCOMPARE(Pixel(image, cx, 10 + size.height() - 2), colour);
    QCOMPARE(Pixel(image, 11, cy), colour);
    QCOMPARE(Pixel(image, 10 + size.width() - 2, cy), colour);
    QCOMPARE(Pixel(image, cx, cy), 0xFFFFFFFFu);
    QCOMPARE(Pixel(image, 9, cy), 0xFFFFFFFFu);
    // A new colour shows when the owner redraws.
    ring->borderColor = QColor(238, 0, 255);
    QCOMPARE(Pixel(Grab(form), cx, 11), ring->borderColor.rgb());
  }
};

VS_TEST(VSMenuButtonThumbnailTest)
#include "VSMenuButtonThumbnail_test.moc"
