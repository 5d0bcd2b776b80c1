#include <QTest>

#include "ColorExtensions.h"
#include "DrawnControlTestSupport.h"
#include "LCDView.h"
#include "TestRegistry.h"

using namespace DrawnControlTest;

namespace {
const QRgb kLightInk = qRgb(20, 28, 48);
const QRgb kDarkInk = qRgb(232, 240, 255);
const QRgb kLitBackground = qRgb(242, 250, 255);

QString Spaces(int count) { return QString(count, QLatin1Char(' ')); }
QString Repeat(QChar c, int count) { return QString(count, c); }
}  // namespace

class LCDViewTest : public QObject {
  Q_OBJECT
 private slots:
  void cornerFields_data() {
    QTest::addColumn<QString>("tl");
    QTest::addColumn<QString>("tr");
    QTest::addColumn<QString>("bl");
    QTest::addColumn<QString>("br");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "" << Spaces(80);
    QTest::newRow("two short fields") << Repeat('a', 10) << Repeat('b', 10) << ""
                                      << "" << Repeat('a', 10) + Spaces(20) + Repeat('b', 10) + Spaces(40);
    QTest::newRow("right wins") << Repeat('a', 25) + "xxxxx" << Repeat('b', 15) << ""
                                << "" << Repeat('a', 25) + Repeat('b', 15) + Spaces(40);
    QTest::newRow("right longer than a line") << "left" << Repeat('b', 40) + "zz"
                                              << ""
                                              << "" << Repeat('b', 40) + Spaces(40);
    QTest::newRow("left longer than a line") << Repeat('a', 40) + "zz"
                                             << ""
                                             << ""
                                             << "" << Repeat('a', 40) + Spaces(40);
    QTest::newRow("bottom line") << ""
                                 << ""
                                 << "Cue 1"
                                 << "12:00" << Spaces(40) + "Cue 1" + Spaces(30) + "12:00";
    QTest::newRow("exactly full") << Repeat('a', 20) << Repeat('b', 20) << Repeat('c', 39) << "d"
                                  << Repeat('a', 20) + Repeat('b', 20) + Repeat('c', 39) + "d";
  }
  void cornerFields() {
    QFETCH(QString, tl);
    QFETCH(QString, tr);
    QFETCH(QString, bl);
    QFETCH(QString, br);
    QFETCH(QString, expected);
    LCDView view;
    view.setTextTL(tl);
    view.setTextTR(tr);
    view.setTextBL(bl);
    view.setTextBR(br);
    QCOMPARE(view.text(), expected);
    QCOMPARE(view.text().size(), 80);
    QCOMPARE(view.textTL(), tl);
    QCOMPARE(view.textBR(), br);
  }

  void wholeTextEmptiesTheFieldsAndAFieldReplacesIt() {
    LCDView view;
    view.setTextTR("right");
    const QString whole = "Whole text, longer than eighty characters, is kept as it is " + Repeat('.', 30);
    view.setText(whole);
    QCOMPARE(view.textTR(), QString());
    QCOMPARE(view.text(), whole);
    view.setTextTL("Only");
    QCOMPARE(view.text(), "Only" + Spaces(76));
  }

  void emptyTextDrawsBackgroundAndBorder() {
    LCDView view;
    view.resize(260, 40);
    const QImage image = Grab(view);
    Keep(image, "LCDView_empty");
    const QRgb border = ColorExtensions::UIColor(42).rgb();
    QCOMPARE(Pixel(image, 0, 0), border);
    QCOMPARE(Pixel(image, 259, 39), border);
    for (int y = 1; y < 39; ++y)
      for (int x = 1; x < 259; ++x) QCOMPARE(Pixel(image, x, y), kLitBackground);
  }

  void backlight_data() {
    QTest::addColumn<qint64>("level");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("full") << qint64(255) << QColor(242, 250, 255);
    QTest::newRow("unlit") << qint64(0) << QColor(143, 143, 136);
    QTest::newRow("half") << qint64(128) << QColor(192, 196, 195);
  }
  void backlight() {
    QFETCH(qint64, level);
    QFETCH(QColor, expected);
    LCDView view;
    view.resize(260, 40);
    view.setBacklight(level);
    view.setText("!");
    const QImage image = Grab(view);
    QCOMPARE(Pixel(image, 5, 5), expected.rgb());
    // Brightness 0.56 at the lowest level still takes the light glyphs.
    QCOMPARE(Pixel(image, 14, 12), kLightInk);
  }

  void glyphPlacement_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("size 1, column 0") << qint64(1) << 0 << QPoint(12, 12);
    QTest::newRow("size 1, column 39") << qint64(1) << 39 << QPoint(12 + 6 * 39, 12);
    QTest::newRow("size 1, line 2") << qint64(1) << 40 << QPoint(12, 22);
    QTest::newRow("size 1, line 2 column 5") << qint64(1) << 45 << QPoint(42, 22);
    QTest::newRow("size 2, column 3") << qint64(2) << 3 << QPoint(48, 12);
    QTest::newRow("size 2, line 2") << qint64(2) << 41 << QPoint(24, 32);
    QTest::newRow("size 3, column 2") << qint64(3) << 2 << QPoint(48, 12);
    QTest::newRow("size 3, line 2") << qint64(3) << 40 << QPoint(12, 42);
    QTest::newRow("size 0, no gaps") << qint64(0) << 41 << QPoint(17, 20);
    QTest::newRow("size 4, wide gaps") << qint64(4) << 41 << QPoint(21, 28);
    QTest::newRow("past 80 stays on line 2") << qint64(1) << 81 << QPoint(12 + 6 * 41, 22);
  }
  void glyphPlacement() {
    QFETCH(qint64, size);
    QFETCH(int, position);
    QFETCH(QPoint, cell);
    LCDView view;
    view.resize(760, 120);
    view.size = size;
    QString text = Spaces(position) + "!";
    view.setText(text);
    const QImage image = Grab(view);
    // "!" is a bar in the middle dot column over rows 0-4 and 6, dark in row 5.
    const int scale = size == 2 ? 2 : size == 3 ? 3 : 1;
    const int column = cell.x() + 2 * scale;
    QCOMPARE(Pixel(image, column, cell.y()), kLightInk);
    QCOMPARE(Pixel(image, column + scale - 1, cell.y() + 4 * scale), kLightInk);
    QCOMPARE(Pixel(image, column, cell.y() + 5 * scale), kLitBackground);
    QCOMPARE(Pixel(image, column - 1, cell.y()), kLitBackground);
    QCOMPARE(Pixel(image, column + scale, cell.y()), kLitBackground);
  }

  void substitutedCharactersUseTheirCells_data() {
    QTest::addColumn<uint>("code");
    QTest::addColumn<uint>("cell");
    QTest::newRow("228") << 228u << 23u;
    QTest::newRow("229") << 229u << 24u;
    QTest::newRow("230") << 230u << 27u;
  }
  void substitutedCharactersUseTheirCells() {
    QFETCH(uint, code);
    QFETCH(uint, cell);
    LCDView view;
    view.resize(260, 40);
    view.setText(QString(QChar(char16_t(code))));
    const QImage substituted = Grab(view);
    view.setText(QString(QChar(char16_t(cell))));
    QCOMPARE(substituted, Grab(view));
    view.setText(" ");
    QVERIFY(substituted != Grab(view));
  }

  void darkBackgroundTakesTheDarkGlyphs() {
    LCDView view;
    view.resize(260, 40);
    view.backlightColor = QColor(20, 20, 60);
    view.setText("Dark !");
    const QImage image = Grab(view);
    Keep(image, "LCDView_dark_backlight");
    QCOMPARE(Pixel(image, 5, 5), qRgb(20, 20, 60));
    QCOMPARE(Pixel(image, 12 + 5 * 6 + 2, 12), kDarkInk);
  }

  void blackBacklightColourFollowsTheAppearance_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QRgb>("ink");
    QTest::newRow("light") << false << kLightInk;
    QTest::newRow("dark") << true << kDarkInk;
  }
  void blackBacklightColourFollowsTheAppearance() {
    QFETCH(bool, dark);
    QFETCH(QRgb, ink);
    ScopedAppearance appearance(dark);
    LCDView view;
    view.resize(260, 40);
    view.backlightColor = QColor(Qt::black);
    view.setText("!");
    const QImage image = Grab(view);
    QCOMPARE(Pixel(image, 5, 5), ColorExtensions::UIColor(2).rgb());
    QCOMPARE(Pixel(image, 14, 12), ink);
  }

  // Letters with descenders drop their tails into the cell's last row, below the baseline the
  // other letters and digits sit on, so "g" never reads as "9" nor "q" as "a".
  void descendersDropBelowTheBaseline_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("descends");
    QTest::newRow("descenders") << "gjpqy" << true;
    QTest::newRow("others") << "a9xbQ" << false;
  }
  void descendersDropBelowTheBaseline() {
    QFETCH(QString, text);
    QFETCH(bool, descends);
    for (qint64 size : {1, 2, 3}) {
      LCDView view;
      view.size = size;
      view.resize(760, 90);
      view.setText(text);
      const QImage image = Grab(view);
      const int cellWidth = int(5 * size), cellHeight = int(8 * size);
      for (int i = 0; i < text.size(); ++i) {
        const QRect lastRow(12 + i * (cellWidth + int(size)), 12 + cellHeight - int(size), cellWidth, int(size));
        QVERIFY2(HasPixel(image, lastRow, kLightInk) == descends,
                 qPrintable(QStringLiteral("%1 at size %2").arg(text[i]).arg(size)));
      }
    }
  }

  void pictures_data() { AppearanceRows(); }
  void pictures() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    const QString look = QLatin1Char('-') + DesktopAppearance::Name(dark);
    LCDView view;
    for (qint64 size : {1, 2, 3}) {
      view.size = size;
      view.resize(size == 1 ? 260 : size == 2 ? 502 : 745, size == 1 ? 44 : size == 2 ? 57 : 84);
      view.setTextTL(QString::fromUtf16(u"Vestro VS2 \u00e4\u00e5\u00e6"));
      view.setTextTR("Show: Main");
      view.setTextBL("Cue 12 running");
      view.setTextBR("12:34:56.78");
      const QImage lit = Grab(view);
      Keep(lit, QString("LCDView_size%1").arg(size) + look);
      view.setBacklight(0);
      const QImage unlit = Grab(view);
      Keep(unlit, QString("LCDView_size%1_unlit").arg(size) + look);
      view.setBacklight(255);
      QVERIFY(lit != unlit);
      QCOMPARE(Pixel(lit, 3, 3), kLitBackground);
    }
    // Control characters draw their own cells; code points beyond the sheets draw nothing.
    view.setText(QString(QChar(1)) + QString::fromUcs4(U"\u4e2d\U0001F600"));
    const QImage odd = Grab(view);
    Keep(odd, "LCDView_odd_codes" + look);
    view.setText(QString(QChar(1)));
    QCOMPARE(odd, Grab(view));
  }
};

VS_TEST(LCDViewTest)
#include "LCDView_test.moc"
