#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "ColorExtensions.h"
#include "../DrawnControlTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "WaitGuard.h"
#include "popovers/VSIconLibrary.h"

using namespace DrawnControlTest;

namespace {
QString ShippedFile(qint64 number) {
  return QDir(TestSupport::ResourcesDir()).filePath(QStringLiteral("keycaps/%1.svg").arg(number, 3, 10, QLatin1Char('0')));
}

// The box around every pixel with any ink.
QRect Ink(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
  return box;
}

// Checks the picture's extent in a 64 x 64 rendering: it spans 54 to 64 units in its longer
// direction and lies centred (a pixel of antialiasing either way).
void CheckExtent(const QImage& image, qint64 number) {
  const QRect ink = Ink(image);
  const int longer = qMax(ink.width(), ink.height());
  QVERIFY2(longer >= 54 && longer <= 64, qPrintable(QStringLiteral("%1 spans %2").arg(number).arg(longer)));
  const double cx = ink.left() + ink.width() / 2.0;
  const double cy = ink.top() + ink.height() / 2.0;
  QVERIFY2(qAbs(cx - 32) <= 1.5 && qAbs(cy - 32) <= 1.5,
           qPrintable(QStringLiteral("%1 centred at %2, %3").arg(number).arg(cx).arg(cy)));
}

QImage RenderWithQt(qint64 number, int side, const QColor& colour) {
  QSvgRenderer renderer(VSIconLibrary::SVG(number).toUtf8());
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), colour);
  return image;
}
}  // namespace

class VSIconLibraryTest : public QObject {
  Q_OBJECT
 private slots:
  void numbersWithoutEntry() {
    for (const qint64 number : {qint64(0), qint64(-1), qint64(108), qint64(1000), std::numeric_limits<qint64>::min(),
                                std::numeric_limits<qint64>::max()}) {
      QCOMPARE(VSIconLibrary::SVG(number), QString());
      QCOMPARE(VSIconLibrary::Name(number), QString());
    }
  }

  void names() {
    QCOMPARE(VSIconLibrary::Name(1), QStringLiteral("Home"));
    QCOMPARE(VSIconLibrary::Name(42), QStringLiteral("Stop"));
    QCOMPARE(VSIconLibrary::Name(83), QStringLiteral("Hand"));
    QCOMPARE(VSIconLibrary::Name(107), QStringLiteral("Chevron Down"));
    // Two different pictures share a name.
    QCOMPARE(VSIconLibrary::Name(15), QStringLiteral("Forward"));
    QCOMPARE(VSIconLibrary::Name(47), QStringLiteral("Forward"));
    QVERIFY(VSIconLibrary::SVG(15) != VSIconLibrary::SVG(47));
  }

  // Every document has the one shared form: a single line, an svg root with only its namespace
  // and the 64 x 64 view box, and nothing but paths (d) and circles (cx, cy, r) in it, with
  // coordinates of at most two decimals and no colour anywhere.
  void documentForm() {
    const QRegularExpression tooPrecise(QStringLiteral("\\d\\.\\d{3,}"));
    const QRegularExpression spaceBetween(QStringLiteral(">\\s+<"));
    for (qint64 number = 1; number <= VSIconLibrary::kCount; ++number) {
      const QString text = VSIconLibrary::SVG(number);
      const QString where = QString::number(number);
      QVERIFY2(text.startsWith(QLatin1String("<svg ")) && text.endsWith(QLatin1String("</svg>")), qPrintable(where));
      QVERIFY2(!text.contains(QLatin1Char('\n')) && !text.contains(spaceBetween), qPrintable(where));
      QVERIFY2(!tooPrecise.match(text).hasMatch(), qPrintable(where));
      // The compiled-in table is the shipped file.
      QFile shipped(ShippedFile(number));
      QVERIFY(shipped.open(QIODevice::ReadOnly));
      QCOMPARE(QString::fromUtf8(shipped.readAll()), text);

      QXmlStreamReader xml(text);
      QVERIFY(xml.readNextStartElement());
      QCOMPARE(xml.name(), QLatin1String("svg"));
      QCOMPARE(xml.namespaceUri(), QLatin1String("http://www.w3.org/2000/svg"));
      QCOMPARE(xml.attributes().size(), 1);
      QCOMPARE(xml.attributes().value(QLatin1String("viewBox")), QLatin1String("0 0 64 64"));
      QCOMPARE(xml.namespaceDeclarations().size(), 1);
      int shapes = 0, circles = 0;
      while (xml.readNextStartElement()) {
        ++shapes;
        QStringList attributes;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) attributes << attribute.name().toString();
        attributes.sort();
        if (xml.name() == QLatin1String("path")) {
          QCOMPARE(attributes, QStringList{QStringLiteral("d")});
        } else {
          QCOMPARE(xml.name(), QLatin1String("circle"));
          QCOMPARE(attributes, (QStringList{QStringLiteral("cx"), QStringLiteral("cy"), QStringLiteral("r")}));
          ++circles;
        }
        xml.skipCurrentElement();
      }
      QVERIFY2(!xml.hasError(), qPrintable(where + xml.errorString()));
      QVERIFY2(shapes >= 1 && shapes <= 6, qPrintable(where));
      // The hand's four fingertips are the only circles.
      QCOMPARE(circles, number == 83 ? 4 : 0);
    }
  }

  // An independent renderer draws every picture in its default colour alone, at the margins
  // shared by all pictures.
  void rendersWithRsvg() {
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    QVERIFY2(!rsvg.isEmpty(), "rsvg-convert is missing (librsvg2-bin)");
    QTemporaryDir folder;
    for (qint64 number = 1; number <= VSIconLibrary::kCount; ++number) {
      const QString png = folder.filePath(QStringLiteral("%1.png").arg(number));
      QProcess process;
      process.start(rsvg, {QStringLiteral("-w"), QStringLiteral("64"), QStringLiteral("-h"), QStringLiteral("64"),
                           QStringLiteral("-o"), png, ShippedFile(number)});
      QVERIFY(process.waitForFinished(WaitGuard::kGuardMs));
      QVERIFY2(process.exitCode() == 0, qPrintable(QString::fromUtf8(process.readAllStandardError())));
      const QImage image = QImage(png).convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(image.size(), QSize(64, 64));
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
          if (qAlpha(image.pixel(x, y)) > 0) QCOMPARE(image.pixel(x, y) & 0xFFFFFFu, 0u);
      CheckExtent(image, number);
    }
  }

  // The program's own renderer agrees, and a picture tinted with a colour has that colour only.
  void rendersWithQtInOneColour() {
    const QColor colour(200, 30, 90);
    for (qint64 number = 1; number <= VSIconLibrary::kCount; ++number) {
      const QImage image = RenderWithQt(number, 64, colour).convertToFormat(QImage::Format_ARGB32);
      CheckExtent(image, number);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
          if (qAlpha(image.pixel(x, y)) == 255) QCOMPARE(QColor(image.pixel(x, y)), colour);
    }
  }

  // All 107 in the label colour on the control background, for a person to look at.
  void contactSheet_data() { AppearanceRows(); }
  void contactSheet() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    constexpr int kColumns = 12, kCell = 72, kIcon = 44;
    const int rows = int((VSIconLibrary::kCount + kColumns - 1) / kColumns);
    QImage sheet(kColumns * kCell, rows * kCell, QImage::Format_RGB32);
    sheet.fill(ColorExtensions::UIColor(2));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (qint64 number = 1; number <= VSIconLibrary::kCount; ++number) {
      const int x = int((number - 1) % kColumns) * kCell;
      const int y = int((number - 1) / kColumns) * kCell;
      painter.drawImage(x + (kCell - kIcon) / 2, y + 6, RenderWithQt(number, kIcon, ColorExtensions::UIColor(22)));
      painter.setPen(ColorExtensions::UIColor(28));
      painter.drawText(QRect(x, y + kIcon + 10, kCell, 14), Qt::AlignCenter, QString::number(number));
    }
    painter.end();
    Keep(sheet, dark ? QStringLiteral("keycap_icons_dark") : QStringLiteral("keycap_icons_light"));
    // The sheet holds the label colour's ink in every cell.
    for (qint64 number = 1; number <= VSIconLibrary::kCount; ++number) {
      const QRect cell(int((number - 1) % kColumns) * kCell, int((number - 1) / kColumns) * kCell, kCell, kIcon + 8);
      QVERIFY(HasPixel(sheet, cell, ColorExtensions::UIColor(22).rgb()));
    }
  }
};

VS_TEST(VSIconLibraryTest)
#include "VSIconLibrary_test.moc"
