#include <QApplication>
#include <QPalette>
#include <QTest>

#include "ColorExtensions.h"
#include "DesktopAppearance.h"
#include "TestRegistry.h"
#include "help/HelpPages.h"

namespace {
using DesktopAppearance::ScopedAppearance;
using Role = QPalette::ColorRole;

QColor Transparent(int r, int g, int b, int transparency) { return QColor(r, g, b, 255 - transparency); }

QColor Active(Role role) { return QApplication::palette().color(QPalette::Active, role); }

// Hue in degrees, or -1 for a grey, as QColor gives it in HSL.
int Hue(const QColor& colour) { return colour.toHsl().hslHue(); }

// Hues a shade apart by no more than rounding to whole channel values moves them.
bool SameHue(const QColor& first, const QColor& second) {
  const int a = Hue(first), b = Hue(second);
  if (a < 0 || b < 0) return a == b;
  const int apart = qAbs(a - b);
  return std::min(apart, 360 - apart) <= 2;
}

// The entries made from palette roles, and the role each one shows as it is.
const std::pair<qint64, Role> kRoleEntries[] = {
    {0, Role::HighlightedText}, {1, Role::AlternateBase}, {2, Role::Base}, {3, Role::Button},
    {21, Role::Highlight},      {44, Role::Base},         {48, Role::Window},
};

// The entries drawn as text, with the role each starts from.
const std::pair<qint64, Role> kTextEntries[] = {
    {4, Role::ButtonText},       {22, Role::WindowText}, {23, Role::Link}, {24, Role::PlaceholderText},
    {28, Role::PlaceholderText}, {33, Role::Text},       {42, Role::WindowText}, {45, Role::Text},
};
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

  // The application's own entries, the find highlight and the meaning colours keep their values.
  void ownAndFixedEntriesKeepTheirValues_data() {
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    QTest::newRow("5 own") << qint64(5) << QColor(224, 224, 224) << QColor(60, 60, 60);
    QTest::newRow("12 own") << qint64(12) << QColor(205, 205, 205) << QColor(206, 206, 206);
    QTest::newRow("17 own") << qint64(17) << QColor(235, 236, 237) << QColor(38, 40, 42);
    QTest::newRow("19 find highlight") << qint64(19) << QColor(255, 255, 85) << QColor(255, 255, 84);
    QTest::newRow("25 popover") << qint64(25) << QColor(0xE5E7E8) << QColor(0x2B2C2E);
    QTest::newRow("35 fixed") << qint64(35) << QColor(0, 0, 255) << QColor(0, 0, 255);
    QTest::newRow("37 fixed") << qint64(37) << QColor(128, 128, 128) << QColor(128, 128, 128);
    QTest::newRow("38 green") << qint64(38) << QColor(0, 255, 0) << QColor(0, 255, 0);
    QTest::newRow("39 orange") << qint64(39) << QColor(255, 128, 0) << QColor(255, 128, 0);
    QTest::newRow("40 red") << qint64(40) << QColor(255, 0, 0) << QColor(255, 0, 0);
    QTest::newRow("41 yellow") << qint64(41) << QColor(255, 255, 0) << QColor(255, 255, 0);
    QTest::newRow("49 outside") << qint64(49) << QColor(255, 128, 0) << QColor(255, 128, 0);
    QTest::newRow("-1 outside") << qint64(-1) << QColor(255, 128, 0) << QColor(255, 128, 0);
    QTest::newRow("huge outside") << std::numeric_limits<qint64>::max() << QColor(255, 128, 0) << QColor(255, 128, 0);
  }
  void ownAndFixedEntriesKeepTheirValues() {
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

  void namedEntriesShowTheirRoles_data() { DesktopAppearance::AppearanceRows(); }
  void namedEntriesShowTheirRoles() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    for (const auto& [index, role] : kRoleEntries) QCOMPARE(ColorExtensions::UIColor(index), Active(role));
    QCOMPARE(ColorExtensions::UIColor(18), QApplication::palette().color(QPalette::Disabled, Role::WindowText));
  }

  // A palette of another theme, set while running, shows at the next call: no entry is cached.
  void entriesFollowAChangeOfPalette() {
    ScopedAppearance appearance(false);
    QList<QColor> before;
    for (qint64 i = 0; i <= 48; ++i) before << ColorExtensions::UIColor(i);
    QPalette tinted = QApplication::palette();
    for (const Role role : {Role::Window, Role::Base, Role::AlternateBase, Role::Button})
      tinted.setColor(role, QColor(222, 236, 250));
    for (const Role role : {Role::WindowText, Role::Text, Role::ButtonText}) tinted.setColor(role, QColor(0, 40, 80));
    tinted.setColor(Role::Highlight, QColor(200, 60, 140));
    tinted.setColor(Role::HighlightedText, QColor(250, 250, 250));
    tinted.setColor(QPalette::Disabled, Role::WindowText, QColor(150, 160, 170));
    ScopedAppearance changed(tinted);
    for (const auto& [index, role] : kRoleEntries) QCOMPARE(ColorExtensions::UIColor(index), Active(role));
    // Grid, fills, separators, selections and labels are made from roles, so all move with them.
    for (const qint64 index : {4, 18, 20, 22, 26, 27, 29, 30, 31, 32, 34, 36, 43, 45, 46, 47})
      QVERIFY2(ColorExtensions::UIColor(index) != before[index], qPrintable(QString::number(index)));
    QVERIFY(SameHue(ColorExtensions::UIColor(30), QColor(200, 60, 140)));
    QVERIFY(SameHue(ColorExtensions::UIColor(36), QColor(222, 236, 250)));
  }

  // Text entries reach the text contrast on the window and on fields; a role that reaches it
  // already is shown as it is, one that does not keeps its hue.
  void textEntriesAreReadable_data() { DesktopAppearance::AppearanceRows(); }
  void textEntriesAreReadable() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    for (const auto& [index, role] : kTextEntries) {
      const QColor colour = ColorExtensions::UIColor(index);
      const QString what = QStringLiteral("entry %1: %2").arg(index).arg(colour.name());
      for (const Role background : {Role::Window, Role::Base}) {
        const double ratio = DesktopAppearance::ContrastRatio(colour, Active(background));
        QVERIFY2(ratio >= DesktopAppearance::kTextContrast, qPrintable(what + QStringLiteral(" %1:1").arg(ratio)));
      }
      const QColor start = Active(role);
      const double least = std::min(DesktopAppearance::ContrastRatio(start, Active(Role::Window)),
                                    DesktopAppearance::ContrastRatio(start, Active(Role::Base)));
      if (index != 42 && least >= ColorExtensions::kTextShading) QCOMPARE(colour, start);
      if (start.toHsl().hslSaturation() >= 60) QVERIFY2(SameHue(colour, start), qPrintable(what));
    }
    // The dimmest text stays apart from ordinary text.
    QVERIFY(ColorExtensions::UIColor(42) != ColorExtensions::UIColor(22));
  }

  // The selection is the theme's highlight, shaded where its highlighted text would not be readable.
  void selectionCarriesReadableText_data() { DesktopAppearance::AppearanceRows(); }
  void selectionCarriesReadableText() {
    QFETCH(bool, dark);
    ScopedAppearance appearance(dark);
    const QColor selection = ColorExtensions::UIColor(30);
    QVERIFY(DesktopAppearance::ContrastRatio(ColorExtensions::UIColor(0), selection) >=
            DesktopAppearance::kTextContrast);
    QVERIFY(SameHue(selection, Active(Role::Highlight)));
    // Neutral selections stand apart from the field and keep its text readable.
    const QColor neutral = ColorExtensions::UIColor(46);
    QVERIFY(DesktopAppearance::ContrastRatio(neutral, Active(Role::Base)) > 1.2);
    QVERIFY(DesktopAppearance::ContrastRatio(ColorExtensions::UIColor(22), neutral) >=
            DesktopAppearance::kTextContrast);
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

  static QString Page(const QString& background, const QString& text, const QString& link, const QString& code,
                      const QString& body) {
    return "<html><head>    <style>      html, body { background:" + background + "; color:" + text +
           "; overflow:hidden; overscroll-behavior:none; -webkit-user-select:none; font-family: system-ui; "
           "font-size:10pt; }      a { color:" +
           link + "; }      div { padding:10px; }      code { color:" + code +
           "; font-family: Monaco,monospace; }      li { "
           "margin-bottom:6px; margin-left:-10px; }    </style></head><body>    <div class='wrapper'>" +
           body + "</div></body></html>";
  }

  // The colour the page gives after the text before it.
  static QColor ColourAfter(const QString& page, const QString& before) {
    const qsizetype at = page.indexOf(before);
    return at < 0 ? QColor() : QColor(page.mid(at + before.size(), 7));
  }

 private slots:
  void pageFollowsTheAppearance_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("text");
    QTest::newRow("light, empty body") << false << "" << "#E5E7E8" << "#232627";
    QTest::newRow("dark, body unchanged") << true << "<p>a & b <code>GO</code></p>" << "#2B2C2E" << "#FCFCFC";
  }
  void pageFollowsTheAppearance() {
    QFETCH(bool, dark);
    QFETCH(QString, body);
    QFETCH(QString, background);
    QFETCH(QString, text);
    ScopedAppearance appearance(dark);
    const QString page = HelpExtensions::HelpTextTemplate(body);
    const QColor link = ColourAfter(page, QStringLiteral("a { color:"));
    const QColor code = ColourAfter(page, QStringLiteral("code { color:"));
    QCOMPARE(page, Page(background, text, link.name().toUpper(), code.name().toUpper(), body));
    // Links keep the theme's hue and code its red, both readable on the page.
    QVERIFY(SameHue(link, Active(Role::Link)));
    QVERIFY(SameHue(code, QColor(255, 0, 0)));
    for (const QColor& colour : {link, code}) {
      QVERIFY2(DesktopAppearance::ContrastRatio(colour, QColor(background)) >= DesktopAppearance::kTextContrast,
               qPrintable(colour.name()));
    }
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
    QVERIFY(light.contains(QStringLiteral("background:#E5E7E8; color:#232627;")));
    QVERIFY(dark.contains(QStringLiteral("background:#2B2C2E; color:#FCFCFC;")));
  }
};

VS_TEST(ColorExtensionsTest)
VS_TEST(HelpPagesTest)
#include "ColorExtensions_test.moc"
