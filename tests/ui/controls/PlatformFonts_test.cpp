#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

#include "PlatformFonts.h"
#include "TestRegistry.h"

namespace {
QFont Bold(int pixels) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(true);
  return font;
}

double Advance(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }
}  // namespace

class PlatformFontsTest : public QObject {
  Q_OBJECT
 private slots:
  // A text that fits keeps its font; one that does not is narrowed first, then made smaller a
  // pixel at a time, no further than needed; below the smallest size the caller shortens it.
  void fittedToWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("room");  // a multiple of the text's width in the given font
    QTest::addColumn<bool>("condensed");
    QTest::addColumn<bool>("smaller");
    QTest::addColumn<bool>("fits");
    QTest::newRow("fits as it is") << "32" << 1.0 << false << false << true;
    QTest::newRow("narrower letters are enough") << "32" << 0.9 << true << false << true;
    QTest::newRow("narrower and smaller") << "8 Channel" << 0.6 << true << true << true;
    QTest::newRow("not even the smallest fits") << "RS-232 Module" << 0.1 << true << true << false;
  }
  void fittedToWidth() {
    QFETCH(QString, text);
    QFETCH(double, room);
    QFETCH(bool, condensed);
    QFETCH(bool, smaller);
    QFETCH(bool, fits);
    const QFont font = Bold(13);
    const double width = Advance(font, text) * room;
    const QFont fitted = PlatformFonts::FittedToWidth(font, text, width, 8);
    QCOMPARE(fitted.bold(), true);
    QCOMPARE(fitted.family(), font.family());
    QCOMPARE(fitted.stretch() == QFont::Condensed, condensed);
    const int pixels = QFontInfo(fitted).pixelSize();
    QCOMPARE(pixels < 13, smaller);
    QVERIFY(pixels >= 8);
    QCOMPARE(Advance(fitted, text) <= width, fits);
    // No larger size of the narrowed font would have fitted.
    if (smaller && fits) {
      QFont larger = fitted;
      larger.setPixelSize(pixels + 1);
      QVERIFY(Advance(larger, text) > width);
    }
  }
};

VS_TEST(PlatformFontsTest)
#include "PlatformFonts_test.moc"
