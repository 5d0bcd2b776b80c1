#include <QApplication>
#include <QPalette>
#include <QTest>

#include "ColorExtensions.h"
#include "help/HelpPages.h"
#include "TestRegistry.h"

namespace {
QPalette Appearance(bool dark, QColor text) {
  QPalette palette(dark ? QColor(50, 50, 50) : QColor(236, 236, 236));
  palette.setColor(QPalette::WindowText, text);
  return palette;
}

// Switches the application between the light and the dark appearance for one test.
struct ScopedAppearance {
  ScopedAppearance(bool dark, QColor text = QColor()) : previous(QApplication::palette()) {
    if (!text.isValid()) text = dark ? Qt::white : Qt::black;
    QApplication::setPalette(Appearance(dark, text));
  }
  ~ScopedAppearance() { QApplication::setPalette(previous); }
  QPalette previous;
};

QColor Transparent(int r, int g, int b, int transparency) { return QColor(r, g, b, 255 - transparency); }
}  // namespace

class ColorExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void appearanceFollowsThePalette() {
    {
      ScopedAppearance dark(true);
      QVERIFY(ColorExtensions::IsDarkAppearance());
    }
    ScopedAppearance light(false);
    QVERIFY(!ColorExtensions::IsDarkAppearance());
  }

  void uiColorTable_data() {
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    QTest::newRow("0 fixed white") << qint64(0) << QColor(255, 255, 255) << QColor(255, 255, 255);
    QTest::newRow("1") << qint64(1) << QColor(244, 244, 244) << QColor(39, 41, 43);
    QTest::newRow("4") << qint64(4) << QColor(39, 39, 39) << QColor(220, 220, 220);
    QTest::newRow("5 own") << qint64(5) << QColor(224, 224, 224) << QColor(60, 60, 60);
    QTest::newRow("12 own") << qint64(12) << QColor(205, 205, 205) << QColor(206, 206, 206);
    QTest::newRow("17 own") << qint64(17) << QColor(235, 236, 237) << QColor(38, 40, 42);
    QTest::newRow("19") << qint64(19) << QColor(255, 255, 85) << QColor(255, 255, 84);
    QTest::newRow("23 link") << qint64(23) << QColor(0x2A66D3) << QColor(0x599AF7);
    QTest::newRow("25 popover") << qint64(25) << QColor(0xE5E7E8) << QColor(0x2B2C2E);
    QTest::newRow("32") << qint64(32) << QColor(186, 214, 252) << QColor(71, 98, 136);
    QTest::newRow("35 fixed") << qint64(35) << QColor(0, 0, 255) << QColor(0, 0, 255);
    QTest::newRow("36") << qint64(36) << QColor(235, 235, 235) << QColor(47, 48, 50);
    QTest::newRow("37 fixed") << qint64(37) << QColor(128, 128, 128) << QColor(128, 128, 128);
    QTest::newRow("38 green") << qint64(38) << QColor(0, 255, 0) << QColor(0, 255, 0);
    QTest::newRow("39 orange") << qint64(39) << QColor(255, 128, 0) << QColor(255, 128, 0);
    QTest::newRow("40 red") << qint64(40) << QColor(255, 0, 0) << QColor(255, 0, 0);
    QTest::newRow("41 yellow") << qint64(41) << QColor(255, 255, 0) << QColor(255, 255, 0);
    QTest::newRow("42") << qint64(42) << QColor(189, 189, 189) << QColor(85, 86, 88);
    QTest::newRow("44") << qint64(44) << QColor(255, 255, 255) << QColor(30, 30, 30);
    QTest::newRow("47") << qint64(47) << QColor(220, 220, 220) << QColor(70, 70, 70);
    QTest::newRow("48 last") << qint64(48) << QColor(236, 236, 236) << QColor(50, 50, 50);
    QTest::newRow("49 outside") << qint64(49) << QColor(255, 128, 0) << QColor(255, 128, 0);
    QTest::newRow("-1 outside") << qint64(-1) << QColor(255, 128, 0) << QColor(255, 128, 0);
    QTest::newRow("huge outside") << std::numeric_limits<qint64>::max() << QColor(255, 128, 0) << QColor(255, 128, 0);
  }

  void uiColorTable() {
    QFETCH(qint64, index);
    QFETCH(QColor, light);
    QFETCH(QColor, dark);
    {
      ScopedAppearance appearance(false);
      QCOMPARE(ColorExtensions::UIColor(index), light);
    }
    ScopedAppearance appearance(true);
    QCOMPARE(ColorExtensions::UIColor(index), dark);
  }

  void textEntriesFollowThePalettesText_data() {
    QTest::addColumn<qint64>("index");
    QTest::newRow("22 label") << qint64(22);
    QTest::newRow("33 selected text") << qint64(33);
    QTest::newRow("45 text") << qint64(45);
  }

  void textEntriesFollowThePalettesText() {
    QFETCH(qint64, index);
    {
      ScopedAppearance appearance(false, QColor(10, 20, 30));
      QCOMPARE(ColorExtensions::UIColor(index), QColor(10, 20, 30));
    }
    ScopedAppearance appearance(true, QColor(200, 201, 202, 100));
    QCOMPARE(ColorExtensions::UIColor(index), QColor(200, 201, 202));
  }

  void makeWebColor_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("allowAlpha");
    QTest::addColumn<QString>("expected");
    QTest::newRow("opaque") << QColor(18, 52, 86) << false << "#123456";
    QTest::newRow("opaque, alpha allowed") << QColor(10, 171, 255) << true << "#0AABFF";
    QTest::newRow("half, darkened") << Transparent(255, 255, 255, 128) << false << "#7F7F7F";
    QTest::newRow("half, rgba") << Transparent(255, 0, 0, 128) << true << "rgba(255,0,0,.5)";
    QTest::newRow("slight, rgba") << Transparent(1, 2, 3, 1) << true << "rgba(1,2,3,1)";
    QTest::newRow("quarter, rgba") << Transparent(4, 5, 6, 191) << true << "rgba(4,5,6,.25)";
    QTest::newRow("clear, darkened") << Transparent(255, 255, 255, 255) << false << "#000000";
    QTest::newRow("clear, rgba") << Transparent(9, 9, 9, 255) << true << "rgba(9,9,9,0)";
  }

  void makeWebColor() {
    QFETCH(QColor, colour);
    QFETCH(bool, allowAlpha);
    QFETCH(QString, expected);
    QCOMPARE(ColorExtensions::MakeWebColor(colour, allowAlpha), expected);
  }

  void webColor_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("short with mark") << "#abc" << QColor(170, 187, 204);
    QTest::newRow("short") << "ABC" << QColor(170, 187, 204);
    QTest::newRow("six digits") << "123456" << QColor(18, 52, 86);
    QTest::newRow("six with mark") << "#fFeE01" << QColor(255, 238, 1);
    QTest::newRow("seven digits") << "#1234567" << QColor(0, 0, 0);
    QTest::newRow("empty") << "" << QColor(0, 0, 0);
    QTest::newRow("mark only") << "#" << QColor(0, 0, 0);
    QTest::newRow("two marks") << "##abc" << QColor(0, 0, 0);
    QTest::newRow("stops at a non-digit") << "12zz56" << QColor(0, 0, 0x12);
    QTest::newRow("no digit") << "xyz" << QColor(0, 0, 0);
  }

  void webColor() {
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    QCOMPARE(ColorExtensions::WebColor(text), expected);
  }

  void mix_data() {
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("half") << QColor(0, 0, 0) << QColor(255, 255, 255) << 0.5 << QColor(127, 127, 127);
    QTest::newRow("none") << QColor(10, 20, 30) << QColor(200, 100, 0) << 0.0 << QColor(10, 20, 30);
    QTest::newRow("all") << QColor(10, 20, 30) << QColor(200, 100, 0) << 1.0 << QColor(200, 100, 0);
    QTest::newRow("quarter") << QColor(100, 0, 200) << QColor(200, 100, 0) << 0.25 << QColor(125, 25, 150);
    QTest::newRow("transparency ignored")
        << Transparent(0, 0, 0, 200) << Transparent(255, 255, 255, 10) << 0.5 << QColor(127, 127, 127);
  }

  void mix() {
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, fraction);
    QFETCH(QColor, expected);
    QCOMPARE(ColorExtensions::Mix(first, second, fraction), expected);
  }

  void emitterMixes_data() {
    QTest::addColumn<QString>("mix");
    QTest::addColumn<QList<qint64>>("levels");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("red and amber") << "RGBA" << QList<qint64>{255, 0, 0, 255} << QColor(255, 63, 0);
    QTest::newRow("amber only") << "RGBA" << QList<qint64>{0, 0, 0, 100} << QColor(254, 127, 0);
    QTest::newRow("all RGBA off") << "RGBA" << QList<qint64>{0, 0, 0, 0} << QColor(0, 0, 0);
    QTest::newRow("white only") << "RGBW" << QList<qint64>{0, 0, 0, 100} << QColor(254, 254, 254);
    QTest::newRow("dim blue") << "RGBW" << QList<qint64>{10, 20, 40, 0} << QColor(63, 127, 255);
    QTest::newRow("all RGBAW off") << "RGBAW" << QList<qint64>{0, 0, 0, 0, 0} << QColor(0, 0, 0);
    QTest::newRow("RGBAW mixed") << "RGBAW" << QList<qint64>{0, 0, 100, 50, 50} << QColor(170, 127, 255);
    QTest::newRow("levels held to a byte") << "RGBW" << QList<qint64>{-5, 1000, 0, 0} << QColor(0, 255, 0);
  }

  void emitterMixes() {
    QFETCH(QString, mix);
    QFETCH(QList<qint64>, levels);
    QFETCH(QColor, expected);
    QColor result;
    if (mix == QLatin1String("RGBA"))
      result = ColorExtensions::RGBAToColor(levels[0], levels[1], levels[2], levels[3]);
    else if (mix == QLatin1String("RGBW"))
      result = ColorExtensions::RGBWToColor(levels[0], levels[1], levels[2], levels[3]);
    else
      result = ColorExtensions::RGBAWToColor(levels[0], levels[1], levels[2], levels[3], levels[4]);
    QCOMPARE(result, expected);
  }

  void packedColour_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<quint32>("packed");
    QTest::newRow("opaque") << QColor(1, 2, 3) << quint32(197121);
    QTest::newRow("transparent") << Transparent(0xAB, 0xCD, 0xEF, 0x80) << quint32(0x80EFCDAB);
    QTest::newRow("clear white") << Transparent(255, 255, 255, 255) << quint32(0xFFFFFFFF);
    QTest::newRow("black") << QColor(0, 0, 0) << quint32(0);
  }

  void packedColour() {
    QFETCH(QColor, colour);
    QFETCH(quint32, packed);
    QCOMPARE(Colors::ColorToUInt32(colour), packed);
    QCOMPARE(Colors::UInt32ToColor(packed), colour);
  }

  void correctSRGBKeepsTheComponents() {
    const QColor colour = Transparent(12, 200, 99, 40);
    QCOMPARE(ColorExtensions::CorrectSRGB(colour), colour);
  }
};

class HelpPagesTest : public QObject {
  Q_OBJECT

  static QString Page(const QString& background, const QString& text, const QString& link, const QString& body) {
    return "<html><head>    <style>      html, body { background:" + background + "; color:" + text +
           "; overflow:hidden; overscroll-behavior:none; -webkit-user-select:none; font-family: system-ui; "
           "font-size:10pt; }      a { color:" +
           link +
           "; }      div { padding:10px; }      code { color:#FF0000; font-family: Monaco,monospace; }      li { "
           "margin-bottom:6px; margin-left:-10px; }    </style></head><body>    <div class='wrapper'>" +
           body + "</div></body></html>";
  }

 private slots:
  void pageFollowsTheAppearance_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("light, empty body") << false << "" << Page("#E5E7E8", "#102030", "#2A66D3", "");
    QTest::newRow("dark, body unchanged") << true << "<p>a & b <code>GO</code></p>"
                                          << Page("#2B2C2E", "#102030", "#599AF7", "<p>a & b <code>GO</code></p>");
  }

  void pageFollowsTheAppearance() {
    QFETCH(bool, dark);
    QFETCH(QString, body);
    QFETCH(QString, expected);
    ScopedAppearance appearance(dark, QColor(0x10, 0x20, 0x30));
    QCOMPARE(HelpExtensions::HelpTextTemplate(body), expected);
  }

  void pageTakesNewColoursAtEachCall() {
    QString light, dark;
    {
      ScopedAppearance appearance(false);
      light = HelpExtensions::HelpTextTemplate(QStringLiteral("x"));
    }
    {
      ScopedAppearance appearance(true);
      dark = HelpExtensions::HelpTextTemplate(QStringLiteral("x"));
    }
    QVERIFY(light.contains(QStringLiteral("background:#E5E7E8; color:#000000;")));
    QVERIFY(dark.contains(QStringLiteral("background:#2B2C2E; color:#FFFFFF;")));
  }
};

VS_TEST(ColorExtensionsTest)
VS_TEST(HelpPagesTest)
#include "ColorExtensions_test.moc"
