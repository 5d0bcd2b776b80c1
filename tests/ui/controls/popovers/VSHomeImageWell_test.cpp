#include <QBuffer>
#include <QImageWriter>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "../DrawnControlTestSupport.h"
#include "ColorExtensions.h"
#include "PopoverTestSupport.h"
#include "TestRegistry.h"
#include "popovers/VSHomeImageWell.h"

using namespace DrawnControlTest;
using namespace PopoverTest;

namespace {
// A picture whose every pixel differs from its neighbours, so a scaled copy would show.
QImage Pattern(int width, int height, QImage::Format format = QImage::Format_RGB32) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x ^ y) % 256, 255 - x % 3));
  return image.convertToFormat(format);
}

QByteArray Encode(const QImage& image, const char* format, int quality = -1) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  writer.write(image);
  return data;
}

QString Save(const QTemporaryDir& folder, const QString& name, const QImage& image) {
  const QString path = folder.filePath(name);
  image.save(path);
  return path;
}

// The well of the touchscreen settings panel, 256 x 74.
struct ImageWellFixture {
  ImageWellFixture() : changed(&well, &VSHomeImageWell::UserChanged) {}
  RecordingPresenter messages;
  Host<VSHomeImageWell> host{QRect(20, 20, 256, 74)};
  VSHomeImageWell& well = *host.widget;
  QSignalSpy changed;
  QTemporaryDir folder;
};
}  // namespace

class VSHomeImageWellTest : public QObject {
  Q_OBJECT
 private slots:
  void importChecksTheSize_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("png") << "splash.png" << QSize(480, 128) << true;
    QTest::newRow("jpeg") << "splash.jpg" << QSize(480, 128) << true;
    QTest::newRow("a row short") << "short.jpg" << QSize(480, 127) << false;
    QTest::newRow("a column wide") << "wide.jpg" << QSize(481, 128) << false;
    QTest::newRow("the touchscreen's own size") << "screen.png" << QSize(800, 480) << false;
    QTest::newRow("a png named jpeg") << "named.jpeg" << QSize(480, 128) << true;
  }
  void importChecksTheSize() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(bool, taken);
    ImageWellFixture f;
    const QImage before = Pattern(480, 128);
    f.well.setP(before);
    const QImage picture = Pattern(size.width(), size.height()).mirrored(true, false);
    f.well.ImportImage(Save(f.folder, file, picture));
    QCOMPARE(f.changed.size(), taken ? 1 : 0);
    QCOMPARE(f.messages.messages(),
             taken ? QStringList() : QStringList{"Splash screens only support resolutions of 480 x 128."});
    QCOMPARE(f.well.p().size(), QSize(480, 128));
    if (!taken) QCOMPARE(f.well.p(), before.convertToFormat(f.well.p().format()));
  }

  void notAPictureIsIgnored() {
    ImageWellFixture f;
    f.well.setP(Pattern(480, 128));
    const QString path = f.folder.filePath(QStringLiteral("notes.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("these are not pixels");
    file.close();
    f.well.ImportImage(path);
    f.well.ImportImage(f.folder.filePath(QStringLiteral("missing.png")));
    QCOMPARE(f.changed.size(), 0);
    QCOMPARE(f.messages.messages(), QStringList());
    QVERIFY(!f.well.p().isNull());
  }

  // A 480 x 128 file saved at 144 pixels per inch is taken pixel for pixel.
  void resolutionIsIgnored() {
    ImageWellFixture f;
    QImage picture = Pattern(480, 128);
    picture.setDotsPerMeterX(5669);
    picture.setDotsPerMeterY(5669);
    f.well.ImportImage(Save(f.folder, QStringLiteral("retina.png"), picture));
    QCOMPARE(f.changed.size(), 1);
    QCOMPARE(f.well.p().convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    QCOMPARE(f.well.p().dotsPerMeterX(), 2835);
  }

  // Reading the data gives PNG; reading it again, or after putting back what was read, gives the
  // same bytes, whatever the picture was made of.
  void rawDataIsByteStable_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("opaque png") << Encode(Pattern(480, 128), "png");
    QTest::newRow("png with alpha") << Encode(Pattern(480, 128, QImage::Format_ARGB32), "png");
    QTest::newRow("grey png") << Encode(Pattern(480, 128, QImage::Format_Grayscale8), "png");
    QTest::newRow("indexed png") << Encode(Pattern(60, 16, QImage::Format_Indexed8), "png");
    QTest::newRow("16-bit png") << Encode(Pattern(480, 128, QImage::Format_RGBA64), "png");
    QTest::newRow("jpeg") << Encode(Pattern(480, 128), "jpg", 90);
    QTest::newRow("another size") << Encode(Pattern(800, 480), "png");
  }
  void rawDataIsByteStable() {
    QFETCH(QByteArray, data);
    ImageWellFixture f;
    f.well.setRawData(data);
    const QByteArray first = f.well.rawData();
    QVERIFY(first.startsWith("\x89PNG"));
    QCOMPARE(f.well.rawData(), first);
    ImageWellFixture other;
    other.well.setRawData(first);
    QCOMPARE(other.well.rawData(), first);
    // The same picture through another decode gives the same bytes too.
    other.well.setP(QImage::fromData(data));
    QCOMPARE(other.well.rawData(), first);
    QCOMPARE(f.changed.size() + other.changed.size(), 0);
    QCOMPARE(f.messages.messages(), QStringList());
  }

  void emptyAndBrokenData() {
    ImageWellFixture f;
    QCOMPARE(f.well.rawData(), QByteArray());
    f.well.setRawData(Encode(Pattern(480, 128), "png"));
    QVERIFY(!f.well.p().isNull());
    f.well.setRawData(QByteArray());
    QVERIFY(f.well.p().isNull());
    QCOMPARE(f.well.rawData(), QByteArray());
    f.well.setRawData(QByteArray("\x89PNG\r\n\x1a\n broken", 16));
    QVERIFY(f.well.p().isNull());
    QCOMPARE(f.changed.size(), 0);
  }

  void dropTakesTheFirstFile() {
    ImageWellFixture f;
    const QString first = Save(f.folder, QStringLiteral("first.png"), Pattern(480, 128));
    const QString second = Save(f.folder, QStringLiteral("second.png"), Pattern(480, 128).mirrored());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.well, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.well, &drop);
    QCOMPARE(f.changed.size(), 1);
    QCOMPARE(f.well.p().convertToFormat(QImage::Format_RGB32), Pattern(480, 128));
    // Other kinds of file are not taken.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(f.folder.filePath(QStringLiteral("notes.txt")))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QCoreApplication::sendEvent(&f.well, &refused);
    QVERIFY(!refused.isAccepted());
  }

  void clickChoosesAFile() {
    ImageWellFixture f;
    QString answer;
    int asked = 0;
    f.well.ChooseFile = [&] {
      ++asked;
      return answer;
    };
    f.host.Click(30, 30);
    QCOMPARE(asked, 1);
    QCOMPARE(f.changed.size(), 0);
    answer = Save(f.folder, QStringLiteral("chosen.jpg"), Pattern(480, 128));
    f.host.Click(30, 30);
    QCOMPARE(f.changed.size(), 1);
  }

  void drawing_data() { AppearanceRows(); }
  void drawing() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    ImageWellFixture f;
    QImage red(480, 128, QImage::Format_RGB32);
    red.fill(QColor(200, 0, 0));
    f.well.setP(red);
    const QImage image = Grab(f.well);
    QCOMPARE(Pixel(image, 0, 30), ColorExtensions::UIColor(42).rgb());
    QCOMPARE(Pixel(image, 4, 30), ColorExtensions::UIColor(2).rgb());
    // The picture fills the area inset by 8, its proportions not kept.
    QCOMPARE(Pixel(image, 8, 8), 0xFFC80000u);
    QCOMPARE(Pixel(image, 247, 65), 0xFFC80000u);
    QCOMPARE(Pixel(image, 248, 66), ColorExtensions::UIColor(2).rgb());
  }
};

VS_TEST(VSHomeImageWellTest)
#include "VSHomeImageWell_test.moc"
