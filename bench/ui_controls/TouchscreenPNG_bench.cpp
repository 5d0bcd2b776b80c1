// Cost of showing one touchscreen picture: decoding an 800-by-480 screen with the lenient
// decoder beside Qt's own PNG reader on the same bytes, for a typical screen (flat areas and
// text-like detail) and for noise, the worst case for the decompressor.
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include "TestRegistry.h"
#include "base/LenientPNG.h"

namespace {
QByteArray Encode(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QByteArray Screen() {
  QImage image(800, 480, QImage::Format_RGB32);
  image.fill(QColor(30, 30, 36));
  QPainter painter(&image);
  for (int i = 0; i < 12; ++i) {
    painter.fillRect(20 + (i % 4) * 190, 40 + (i / 4) * 140, 170, 120, QColor(60 + i * 10, 90, 160));
    painter.setPen(Qt::white);
    painter.drawText(30 + (i % 4) * 190, 70 + (i / 4) * 140, QStringLiteral("Playback %1").arg(i + 1));
  }
  painter.end();
  return Encode(image);
}

QByteArray Noise() {
  QImage image(800, 480, QImage::Format_RGB32);
  QRandomGenerator random(11);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = random.generate() | 0xFF000000u;
  }
  return Encode(image);
}
}  // namespace

class TouchscreenPNGBench : public QObject {
  Q_OBJECT
 private slots:
  void decode_data() {
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<bool>("lenient");
    const QByteArray screen = Screen(), noise = Noise();
    QTest::newRow("screen, lenient") << screen << true;
    QTest::newRow("screen, Qt reader") << screen << false;
    QTest::newRow("noise, lenient") << noise << true;
    QTest::newRow("noise, Qt reader") << noise << false;
  }
  void decode() {
    QFETCH(QByteArray, png);
    QFETCH(bool, lenient);
    QImage image;
    QBENCHMARK { image = lenient ? LenientPNG::Decode(png) : QImage::fromData(png, "PNG"); }
    QCOMPARE(image.size(), QSize(800, 480));
  }
};

VS_TEST(TouchscreenPNGBench)
#include "TouchscreenPNG_bench.moc"
