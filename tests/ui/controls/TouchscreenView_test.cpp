#include <QBuffer>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include "../../device/ControllerPeer.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/LenientPNG.h"
#include "base/TouchscreenView.h"

using namespace DrawnControlTest;

namespace {
// A picture of noise, so that its compressed rows spread evenly over the file.
QImage Noise(int width, int height, quint32 seed) {
  QImage image(width, height, QImage::Format_RGBA8888);
  QRandomGenerator random(seed);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) line[x] = random.generate() | 0xFF000000u;
  }
  return image;
}

QByteArray ToPNG(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= quint8(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QByteArray BigEndian32(quint32 value) {
  QByteArray out(4, '\0');
  qToBigEndian(value, out.data());
  return out;
}

QByteArray Chunk(const QByteArray& type, const QByteArray& body) {
  return BigEndian32(quint32(body.size())) + type + body + BigEndian32(Crc32(type + body));
}

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

// A PNG written by hand: the header, optional chunks before the data, and the raw filtered
// rows (each starting with its filter byte) compressed as one zlib stream.
QByteArray HandMadePNG(quint32 width, quint32 height, quint8 depth, quint8 colourType, quint8 interlace,
                       const QByteArray& rows, const QByteArray& extraChunks = {}) {
  QByteArray header = BigEndian32(width) + BigEndian32(height);
  header += char(depth);
  header += char(colourType);
  header += '\0';
  header += '\0';
  header += char(interlace);
  // qCompress puts a 4-byte length in front of the zlib stream.
  const QByteArray zlib = qCompress(rows).mid(4);
  return kSignature + Chunk("IHDR", header) + extraChunks + Chunk("IDAT", zlib) + Chunk("IEND", {});
}

// The raw rows of the seven interlace passes of an RGBA picture, unfiltered.
QByteArray Adam7Rows(const QImage& image) {
  struct Pass {
    int x0, y0, dx, dy;
  };
  const Pass passes[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  QByteArray rows;
  for (const Pass& p : passes) {
    if (p.x0 >= image.width()) continue;
    for (int y = p.y0; y < image.height(); y += p.dy) {
      rows += '\0';
      for (int x = p.x0; x < image.width(); x += p.dx)
        rows.append(reinterpret_cast<const char*>(image.constScanLine(y)) + 4 * x, 4);
    }
  }
  return rows;
}

// Rows that decoded completely, from the top; the rest must be fully transparent.
int DecodedRows(const QImage& decoded, const QImage& original) {
  int rows = 0;
  while (rows < decoded.height() &&
         memcmp(decoded.constScanLine(rows), original.constScanLine(rows), size_t(original.bytesPerLine())) == 0)
    ++rows;
  return rows;
}

bool TransparentFrom(const QImage& image, int row) {
  for (int y = row; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != 0) return false;
    }
  }
  return true;
}

// Offset of the first byte of the first IDAT chunk's data.
qsizetype IDATData(const QByteArray& png) { return png.indexOf("IDAT") + 4; }
}  // namespace

class LenientPNGTest : public QObject {
  Q_OBJECT
 private slots:
  void wholePictureDecodesUnchanged() {
    const QImage original = Noise(37, 23, 1);
    const QImage decoded = LenientPNG::Decode(ToPNG(original));
    QCOMPARE(decoded.format(), QImage::Format_RGBA8888);
    QCOMPARE(decoded, original);
  }

  // Each colour type and depth, written by hand with one 2-pixel row.
  void formats_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("colourType");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QRgb>("first");
    QTest::addColumn<QRgb>("second");
    QTest::newRow("grey 8") << 8 << 0 << QByteArray("\x00\x40\xC0", 3) << QByteArray() << qRgba(0x40, 0x40, 0x40, 255)
                            << qRgba(0xC0, 0xC0, 0xC0, 255);
    QTest::newRow("grey 1") << 1 << 0 << QByteArray("\x00\x40", 2) << QByteArray() << qRgba(0, 0, 0, 255)
                            << qRgba(255, 255, 255, 255);
    QTest::newRow("grey alpha") << 8 << 4 << QByteArray("\x00\x10\x80\x20\xFF", 5) << QByteArray()
                                << qRgba(0x10, 0x10, 0x10, 0x80) << qRgba(0x20, 0x20, 0x20, 0xFF);
    QTest::newRow("rgb 16") << 16 << 2 << QByteArray("\x00\x12\x34\x56\x78\x9A\xBC\xFF\xFF\x00\x00\x80\x00", 13)
                            << QByteArray() << qRgba(0x12, 0x56, 0x9A, 255) << qRgba(0xFF, 0x00, 0x80, 255);
    QTest::newRow("palette with transparency")
        << 8 << 3 << QByteArray("\x00\x01\x00", 3)
        << Chunk("PLTE", QByteArray("\x11\x22\x33\x44\x55\x66", 6)) + Chunk("tRNS", QByteArray("\x40", 1))
        << qRgba(0x44, 0x55, 0x66, 255) << qRgba(0x11, 0x22, 0x33, 0x40);
    // A gamma of 0.5 in the file must not change the stored values.
    QTest::newRow("gamma chunk ignored") << 8 << 2 << QByteArray("\x00\x40\x80\xC0\x01\x02\x03", 7)
                                         << Chunk("gAMA", BigEndian32(50000)) << qRgba(0x40, 0x80, 0xC0, 255)
                                         << qRgba(1, 2, 3, 255);
  }
  void formats() {
    QFETCH(int, depth);
    QFETCH(int, colourType);
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, extra);
    QFETCH(QRgb, first);
    QFETCH(QRgb, second);
    const QImage decoded = LenientPNG::Decode(HandMadePNG(2, 1, quint8(depth), quint8(colourType), 0, row, extra));
    QCOMPARE(decoded.size(), QSize(2, 1));
    QCOMPARE(decoded.pixel(0, 0), first);
    QCOMPARE(decoded.pixel(1, 0), second);
  }

  void interlacedPicture() {
    const QImage original = Noise(13, 11, 2);
    const QByteArray png = HandMadePNG(13, 11, 8, 6, 1, Adam7Rows(original));
    QCOMPARE(LenientPNG::Decode(png), original);
    // Cut inside the later passes: the first pass's pixels are there, nothing is overrun.
    const QImage partial = LenientPNG::Decode(png.left(png.size() * 2 / 3));
    QCOMPARE(partial.size(), original.size());
    QCOMPARE(partial.pixel(0, 0), original.pixel(0, 0));
    QCOMPARE(partial.pixel(8, 8), original.pixel(8, 8));
  }

  // Cut anywhere in the data: the complete rows decode, everything below stays transparent.
  void truncatedData_data() {
    QTest::addColumn<double>("fraction");
    QTest::newRow("a quarter") << 0.25;
    QTest::newRow("half") << 0.5;
    QTest::newRow("most") << 0.9;
    QTest::newRow("all but the end chunk") << -12.0;
  }
  void truncatedData() {
    QFETCH(double, fraction);
    const QImage original = Noise(64, 64, 3);
    const QByteArray png = ToPNG(original);
    const qsizetype keep = fraction < 0 ? png.size() + qsizetype(fraction) : qsizetype(double(png.size()) * fraction);
    const QImage decoded = LenientPNG::Decode(png.left(keep));
    QCOMPARE(decoded.size(), original.size());
    const int rows = DecodedRows(decoded, original);
    QVERIFY(TransparentFrom(decoded, rows));
    if (fraction < 0) {
      QCOMPARE(rows, 64);
    } else {
      // Noise hardly compresses: the rows decoded follow the bytes kept.
      QVERIFY2(qAbs(rows - int(64 * fraction)) <= 4, qPrintable(QString::number(rows)));
    }
  }

  void badChecksumsAreUsed() {
    const QImage original = Noise(40, 30, 4);
    QByteArray png = ToPNG(original);
    // The CRC of the header and of the data chunk, and the zlib stream's own check.
    png[8 + 8 + 13] = char(png[8 + 8 + 13] ^ 0x5A);
    const qsizetype idatLength = qFromBigEndian<quint32>(png.constData() + IDATData(png) - 8);
    png[IDATData(png) + idatLength] = char(png[IDATData(png) + idatLength] ^ 0xFF);
    png[IDATData(png) + idatLength - 1] = char(png[IDATData(png) + idatLength - 1] ^ 0xFF);
    QCOMPARE(LenientPNG::Decode(png), original);
  }

  void damagedDataKeepsTheRowsBefore() {
    const QImage original = Noise(64, 64, 5);
    QByteArray png = ToPNG(original);
    const qsizetype at = IDATData(png) + (png.size() - IDATData(png)) / 2;
    for (qsizetype i = at; i < at + 64; ++i) png[i] = char(0xFF);
    const QImage decoded = LenientPNG::Decode(png);
    QCOMPARE(decoded.size(), original.size());
    const int rows = DecodedRows(decoded, original);
    QVERIFY(rows >= 20);
    QVERIFY(rows < 64);
  }

  void undecodable_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a picture at all");
    QTest::newRow("signature only") << kSignature;
    QTest::newRow("signature and half a header") << ToPNG(Noise(4, 4, 6)).left(20);
    QTest::newRow("JPEG start") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    QTest::newRow("zero width") << HandMadePNG(0, 4, 8, 6, 0, QByteArray(4, '\0'));
    QTest::newRow("too wide") << HandMadePNG(100000, 1, 8, 6, 0, QByteArray(1, '\0'));
    QTest::newRow("too high") << HandMadePNG(1, LenientPNG::kMaxSide + 1, 8, 0, 0, QByteArray(2, '\0'));
    QTest::newRow("bad colour type") << HandMadePNG(2, 2, 8, 5, 0, QByteArray(10, '\0'));
    QTest::newRow("bad depth") << HandMadePNG(2, 2, 7, 2, 0, QByteArray(10, '\0'));
  }
  void undecodable() {
    QFETCH(QByteArray, data);
    QVERIFY(LenientPNG::Decode(data).isNull());
  }

  void garbageNeverCrashes() {
    QRandomGenerator random(7);
    const QByteArray png = ToPNG(Noise(16, 16, 8));
    for (int i = 0; i < 300; ++i) {
      QByteArray bytes = png;
      // Damage a few bytes anywhere after the signature, then cut at a random length.
      for (int k = 0; k < 4; ++k) bytes[8 + random.bounded(int(bytes.size()) - 8)] = char(random.bounded(256));
      bytes.truncate(random.bounded(int(bytes.size()) + 1));
      const QImage decoded = LenientPNG::Decode(bytes);
      if (!decoded.isNull())
        QVERIFY(decoded.width() <= LenientPNG::kMaxSide && decoded.height() <= LenientPNG::kMaxSide);
    }
  }
};

class TouchscreenViewTest : public QObject {
  Q_OBJECT

  ControllerPeer mPeer;
  Vestro* mVestro = nullptr;

  // The touch events the peer received before a marker record sent now on the live channel.
  QStringList Received() {
    QStringList before;
    if (!LiveToldSoFar(*mVestro, mPeer, before)) return {QStringLiteral("(the marker never came)")};
    QStringList events;
    for (const QString& line : std::as_const(before)) {
      if (line.startsWith(QStringLiteral("FPEV")) || line.startsWith(QStringLiteral("BAD"))) events << line;
    }
    return events;
  }

  // Waits for the events in order; then nothing else may have arrived.
  void Expect(const QStringList& expected) {
    for (const QString& line : expected) QVERIFY2(mPeer.WaitFor(line), qPrintable(line));
    QCOMPARE(Received(), QStringList());
  }

 private slots:
  void initTestCase() {
    QVERIFY(mPeer.Start());
    mVestro = new Vestro;
    // A controller whose firmware has the live channel.
    mVestro->model = 100;
    mVestro->firmware = QStringLiteral("5.2.4");
    mVestro->setIPAddress(mPeer.Address());
    QVERIFY(mPeer.WaitFor(QStringLiteral("OPEN")));
    QTRY_VERIFY(mVestro->hasWebSocket());
  }
  void cleanupTestCase() { delete mVestro; }
  void init() { Received(); }

  // Gestures made through the window system, in view coordinates: P press, M move with the
  // button held, R release. The view is 320 by 240 at (20, 20) in a larger window, so points
  // outside the view are still in the window.
  void gestures_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("press, drag, same point again, release")
        << "P10,20 M11,20 M11,20 R12,21" << QStringList{"FPEV 1 10 20", "FPEV 2 11 20", "FPEV 0 12 21"};
    QTest::newRow("dragged out, released outside")
        << "P10,20 M-5,20 R-5,20" << QStringList{"FPEV 1 10 20", "FPEV 0 10 20"};
    QTest::newRow("out and back in at a new point")
        << "P10,20 M330,20 M30,40 R30,40" << QStringList{"FPEV 1 10 20", "FPEV 2 30 40", "FPEV 0 30 40"};
    QTest::newRow("out and back in at the last point")
        << "P10,20 M10,-3 M10,20 R10,20" << QStringList{"FPEV 1 10 20", "FPEV 0 10 20"};
    QTest::newRow("right edge") << "P319,0 M320,0 R320,0" << QStringList{"FPEV 1 319 0", "FPEV 0 319 0"};
    QTest::newRow("bottom edge") << "P0,239 M0,240 R0,240" << QStringList{"FPEV 1 0 239", "FPEV 0 0 239"};
    QTest::newRow("last point of the previous gesture")
        << "P50,60 R50,60 P7,8 M7,250 R7,250"
        << QStringList{"FPEV 1 50 60", "FPEV 0 50 60", "FPEV 1 7 8", "FPEV 0 7 8"};
  }
  void gestures() {
    QFETCH(QString, gesture);
    QFETCH(QStringList, sent);
    QWidget window;
    window.resize(400, 300);
    auto* view = new TouchscreenView(&window);
    view->setGeometry(20, 20, 320, 240);
    view->setVestro(mVestro);
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    // Through the window system, so that the window finds the view and keeps sending it the
    // moves and the release of its press.
    QWindow* handle = window.windowHandle();
    for (const QString& step : gesture.split(' ')) {
      const QStringList xy = step.mid(1).split(',');
      const QPoint point = view->mapTo(&window, QPoint(xy[0].toInt(), xy[1].toInt()));
      if (step[0] == 'P') QTest::mousePress(handle, Qt::LeftButton, {}, point);
      if (step[0] == 'M') QTest::mouseMove(handle, point);
      if (step[0] == 'R') QTest::mouseRelease(handle, Qt::LeftButton, {}, point);
    }
    Expect(sent);
  }

  // A press outside the view (delivered to it directly) is still taken, so that its release
  // comes back here; it sends nothing, and the release goes to the last point sent (0, 0 at first).
  void pressOutsideIsTaken() {
    TouchscreenView view;
    view.resize(320, 240);
    view.setVestro(mVestro);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(-1, 5), QPointF(-1, 5), Qt::LeftButton, Qt::LeftButton, {});
    press.setAccepted(false);
    QApplication::sendEvent(&view, &press);
    QVERIFY(press.isAccepted());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(330, 5), QPointF(330, 5), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(&view, &release);
    Expect({"FPEV 0 0 0"});
  }

  // Without a controller nothing is sent, but the point is still remembered: the release of a
  // press made before the controller was set goes to that point.
  void withoutControllerNothingIsSent() {
    TouchscreenView view;
    view.resize(100, 100);
    view.show();
    QVERIFY(EventLoopWait::WindowExposed(&view));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseMove(&view, QPoint(7, 8));
    QCOMPARE(view.vestro(), nullptr);
    QCOMPARE(Received(), QStringList());
    view.setVestro(mVestro);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(-1, 50));
    Expect({"FPEV 0 7 8"});

    // A controller the device list removed is let go of.
    auto* gone = new Vestro;
    view.setVestro(gone);
    delete gone;
    QCOMPARE(view.vestro(), nullptr);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(Received(), QStringList());
  }

  // The picture sits unscaled at the top-left corner: a larger one is cut off, a smaller one
  // leaves the rest of the view empty.
  void pictures_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger") << QSize(400, 300);
    QTest::newRow("smaller") << QSize(100, 50);
    QTest::newRow("same") << QSize(320, 240);
  }
  void pictures() {
    QFETCH(QSize, size);
    TouchscreenView view;
    view.resize(320, 240);
    const QImage empty = Grab(view);
    const QRgb background = Pixel(empty, 0, 0);
    const QImage picture = Noise(size.width(), size.height(), 9);
    view.SetPNGData(ToPNG(picture));
    const QImage shown = Grab(view);
    Keep(shown, QStringLiteral("TouchscreenView-%1x%2").arg(size.width()).arg(size.height()));
    for (const QPoint& p : {QPoint(0, 0), QPoint(99, 49), QPoint(150, 100), QPoint(319, 239)}) {
      const bool covered = p.x() < size.width() && p.y() < size.height();
      QCOMPARE(Pixel(shown, p.x(), p.y()), covered ? Pixel(picture, p.x(), p.y()) : background);
    }
  }

  void damagedPictureShowsWhatDecodes() {
    TouchscreenView view;
    view.resize(320, 240);
    const QImage background = Grab(view);
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x60, 0xA0));
    for (int y = 0; y < 240; y += 2) picture.setPixel((y * 3) % 320, y, qRgb(255, 255, 0));
    const QByteArray png = ToPNG(picture);
    view.SetPNGData(png.left(png.size() / 2));
    const QImage shown = Grab(view);
    Keep(shown, QStringLiteral("TouchscreenView-damaged"));
    QCOMPARE(Pixel(shown, 5, 0), qRgb(0x20, 0x60, 0xA0));
    QCOMPARE(Pixel(shown, 5, 239), Pixel(background, 5, 239));

    // Garbage replaces the picture with none.
    view.SetPNGData(QByteArray("garbage"));
    QVERIFY(view.backdrop().isNull());
    QCOMPARE(Grab(view), background);
  }
};

VS_TEST(LenientPNGTest)
VS_TEST(TouchscreenViewTest)
#include "TouchscreenView_test.moc"
