#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <limits>
#include <utility>

#include "../../show/ShowTestDoubles.h"
#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "DesktopAppearance.h"
#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "IndicatorStates.h"
#include "ScopedLog.h"
#include "ShowConfig.h"
#include "TestRegistry.h"
#include "VSShowConfig.h"
#include "VestroUIHelpersDrawing.h"
#include "base/VestroUIHelpers.h"

using namespace DrawnControlTest;

namespace {
// A window that is a show editor window, and nothing more.
class FakeEditorWindow : public QWidget, public NullEditorWindow {};

std::shared_ptr<ShowConfig> Configuration(const QByteArray& text) {
  auto parsed = LibConfig::ParseText<ShowConfig>(text, QStringLiteral("show.cfg"));
  if (!parsed.tree) qFatal("test configuration does not parse");
  return parsed.tree;
}

// Rows 0 at 512 channels, 1 without a count, 2 at 100.
const QByteArray kThreeUniverses =
    "dmx = { universeCount = 3; universes = ( { channels = 512; }, { name = \"B\"; }, { channels = 100; } ); };";

// src at the given opacity over dst, per channel.
QRgb Over(QColor src, double opacity, QColor dst) {
  auto mix = [opacity](int s, int d) { return int(std::lround(d + (s - d) * opacity)); };
  return qRgb(mix(src.red(), dst.red()), mix(src.green(), dst.green()), mix(src.blue(), dst.blue()));
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
}
}  // namespace

class VestroUIHelpersTest : public QObject {
  Q_OBJECT
 private slots:
  void targetKinds_data() {
    QTest::addColumn<qint64>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("baseIndex");
    QTest::addColumn<bool>("playbackColor");
    const struct {
      qint64 kind;
      const char* name;
      qint64 base;
      bool playback;
    } rows[] = {{0, "", 1, false},           {1, "Channel", 1, true},     {2, "Button", 1, false},
                {3, "Contact", 1, false},    {4, "Output", 1, false},     {5, "Fixture", 1, true},
                {6, "Device", 1, false},     {7, "Group", 0, true},       {8, "Playback", 1, true},
                {9, "Station", 0, false},    {10, "Indicator", 1, false}, {11, "Universe", 1, false},
                {12, "Interface", 0, false}, {13, "Preset", 1, true},     {14, "Page", 0, false},
                {15, "?", 1, false},         {16, "?", 1, false},         {17, "Group", 0, true},
                {18, "Effect", 1, true},     {19, "Control", 1, false},   {20, "?", 1, false},
                {996, "?", 1, false},        {997, "Fixture*", 1, true},  {998, "Prop/Channel", 1, true},
                {999, "Channel*", 1, true},  {1000, "?", 1, false},       {-1, "?", 1, false}};
    for (const auto& row : rows)
      QTest::addRow("kind %lld", row.kind) << row.kind << QString::fromLatin1(row.name) << row.base << row.playback;
  }
  void targetKinds() {
    QFETCH(qint64, kind);
    QFETCH(QString, name);
    QFETCH(qint64, baseIndex);
    QFETCH(bool, playbackColor);
    QCOMPARE(VestroUIHelpers::GetTargetName(kind), name);
    QCOMPARE(VestroUIHelpers::GetTargetBaseIndex(kind), baseIndex);
    QCOMPARE(VestroUIHelpers::TargetUsesPlaybackColor(kind), playbackColor);
  }

  void indicatorKeys_data() {
    QTest::addColumn<qint64>("state");
    QTest::addColumn<QString>("key");
    const char* keys[] = {"user1", "user2", "user3", "user4", "on", "off", "mixed", "locked", "recorded"};
    for (qint64 state = 0; state < 9; ++state) QTest::addRow("%s", keys[state]) << state << QString(keys[state]);
  }
  void indicatorKeys() {
    QFETCH(qint64, state);
    QFETCH(QString, key);
    QCOMPARE(VestroUIHelpers::GetIndicatorPropertyName(state, false), key);
    QCOMPARE(VestroUIHelpers::GetIndicatorPropertyName(state, true), key + "Color");
  }

  void sourceColors_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<QColor>("colour");
    const int table[33][3] = {
        {136, 136, 136}, {64, 219, 255}, {86, 255, 64},  {255, 64, 242}, {255, 172, 64}, {64, 255, 147}, {229, 255, 64},
        {124, 64, 255},  {255, 64, 64},  {64, 255, 219}, {159, 255, 64}, {194, 64, 255}, {64, 112, 255}, {255, 64, 133},
        {255, 134, 64},  {64, 255, 112}, {255, 242, 64}, {64, 254, 255}, {124, 255, 64}, {232, 64, 255}, {255, 99, 64},
        {64, 255, 77},   {255, 64, 171}, {89, 64, 255},  {64, 255, 185}, {255, 207, 64}, {255, 64, 207}, {64, 181, 255},
        {64, 77, 255},   {255, 64, 99},  {159, 64, 255}, {64, 146, 255}, {194, 255, 64}};
    for (int source = 0; source < 33; ++source)
      QTest::addRow("source %d", source) << source << QColor(table[source][0], table[source][1], table[source][2]);
    QTest::newRow("33 unknown") << 33 << QColor(255, 0, 0);
    QTest::newRow("128 unknown") << 128 << QColor(255, 0, 0);
    QTest::newRow("254 unknown") << 254 << QColor(255, 0, 0);
    QTest::newRow("255 white") << 255 << QColor(255, 255, 255);
  }
  void sourceColors() {
    QFETCH(int, source);
    QFETCH(QColor, colour);
    const QColor actual = VestroUIHelpers::GetSourceColor(quint8(source));
    QCOMPARE(actual.rgba(), colour.rgba());  // opaque as well
  }

  void midiKeyNames_data() {
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("20") << 20 << "";
    QTest::newRow("21") << 21 << "A0";
    QTest::newRow("22") << 22 << "A#0";
    QTest::newRow("23") << 23 << "B0";
    QTest::newRow("24") << 24 << "C1";
    QTest::newRow("59") << 59 << "B3";
    QTest::newRow("60") << 60 << "C4";
    QTest::newRow("61") << 61 << "C#4";
    QTest::newRow("66") << 66 << "F#4";
    QTest::newRow("127") << 127 << "G9";
    QTest::newRow("128") << 128 << "";
    QTest::newRow("255") << 255 << "";
  }
  void midiKeyNames() {
    QFETCH(int, note);
    QFETCH(QString, name);
    QCOMPARE(VestroUIHelpers::MIDINoteNumberToKeyName(quint8(note)), name);
  }

  void codeFont() { QCOMPARE(VestroUIHelpers::CODE_FONT(), QString("Bitstream Vera Sans Mono")); }

  void calcColumns_data() {
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QList<qint64>>("specs");
    QTest::addColumn<QList<qint64>>("edges");
    QTest::newRow("fixed and halves") << qint64(500) << QList<qint64>{100, -50, -50} << QList<qint64>{100, 300, 500};
    QTest::newRow("thirds") << qint64(400) << QList<qint64>{-33, -33, -34} << QList<qint64>{132, 264, 400};
    QTest::newRow("empty") << qint64(400) << QList<qint64>{} << QList<qint64>{};
    QTest::newRow("zero columns") << qint64(100) << QList<qint64>{0, 50, 0} << QList<qint64>{0, 50, 50};
    QTest::newRow("fixed after share") << qint64(100) << QList<qint64>{-50, 60} << QList<qint64>{20, 80};
    QTest::newRow("truncated") << qint64(101) << QList<qint64>{-50, -50} << QList<qint64>{50, 100};
    QTest::newRow("overfull") << qint64(100) << QList<qint64>{150, -50} << QList<qint64>{150, 125};
  }
  void calcColumns() {
    QFETCH(qint64, total);
    QFETCH(QList<qint64>, specs);
    QFETCH(QList<qint64>, edges);
    QCOMPARE(VestroUIHelpers::CalcColumns(total, specs), edges);
  }

  void channelsForUniverse_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<qint64>("universe");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("count");
    QTest::newRow("first") << kThreeUniverses << qint64(1) << qint64(0) << qint64(512);
    QTest::newRow("absent count is full") << kThreeUniverses << qint64(2) << qint64(512) << qint64(512);
    QTest::newRow("last") << kThreeUniverses << qint64(3) << qint64(1024) << qint64(100);
    QTest::newRow("past the count") << kThreeUniverses << qint64(4) << qint64(-1) << qint64(-1);
    QTest::newRow("universe 0") << kThreeUniverses << qint64(0) << qint64(-1) << qint64(-1);
    QTest::newRow("negative universe") << kThreeUniverses << qint64(-2) << qint64(-1) << qint64(-1);
    QTest::newRow("no dmx section") << QByteArray("show = { name = \"x\"; };") << qint64(1) << qint64(-1) << qint64(-1);
    QTest::newRow("negative count is full")
        << QByteArray("dmx = { universeCount = 2; universes = ( { channels = -4; }, { channels = 24; } ); };")
        << qint64(2) << qint64(512) << qint64(24);
    // Counts beyond a universe read as full universes where they are read: no sum overflows.
    QTest::newRow("huge counts are full universes")
        << QByteArray(
               "dmx = { universeCount = 3; universes = ( { channels = 9000000000000000000; }, "
               "{ channels = 9000000000000000000; }, { channels = 7; } ); };")
        << qint64(3) << qint64(1024) << qint64(7);
  }
  void channelsForUniverse() {
    QFETCH(QByteArray, config);
    QFETCH(qint64, universe);
    QFETCH(qint64, first);
    QFETCH(qint64, count);
    qint64 actualFirst = 77;
    qint64 actualCount = 77;
    VestroUIHelpers::GetChannelsForUniverse(*Configuration(config), universe, actualFirst, actualCount);
    QCOMPARE(actualFirst, first);
    QCOMPARE(actualCount, count);
  }

  // The channel ranges and the show configuration's list of universes in use read every row
  // alike, whatever its count says.
  void channelsAgreeWithTheShowConfiguration_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::newRow("counts, missing and zero")
        << QByteArray("dmx = { universeCount = 4; universes = ( { channels = 24; }, { }, { channels = 0; }, "
                      "{ channels = 100; } ); };");
    QTest::newRow("negative counts")
        << QByteArray("dmx = { universeCount = 3; universes = ( { channels = -1; }, { channels = -5; }, "
                      "{ channels = 7; } ); };");
    QTest::newRow("count beyond the list") << QByteArray("dmx = { universeCount = 2; universes = ( ); };");
    QTest::newRow("no universes") << QByteArray("name = \"x\";");
  }
  void channelsAgreeWithTheShowConfiguration() {
    QFETCH(QByteArray, config);
    FakeVestro vestro;
    VSShowConfig show(&vestro, "/shows/a/", QString());
    QVERIFY(show.UpdateConfigData(config));
    QList<qint64> inUse;
    for (qint64 universe = 1; universe <= show.Universes(); ++universe) {
      qint64 first = 0, count = 0;
      VestroUIHelpers::GetChannelsForUniverse(*show.config(), universe, first, count);
      if (count > 0) inUse << count;
    }
    QCOMPARE(inUse, show.UniverseChannels());
  }

  void universeNumberByIndex_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<qint64>("row");
    QTest::addColumn<qint64>("number");
    const QByteArray rows =
        "dmx = { universeCount = 3; universes = ( { channels = 512; }, { channels = 0; }, { channels = 512; } ); };";
    QTest::newRow("row 0") << rows << qint64(0) << qint64(1);
    QTest::newRow("empty row shares the number before") << rows << qint64(1) << qint64(1);
    QTest::newRow("row 2") << rows << qint64(2) << qint64(2);
    QTest::newRow("past the count") << rows << qint64(3) << qint64(0);
    QTest::newRow("negative row") << rows << qint64(-1) << qint64(-1);
    QTest::newRow("absent counts count") << kThreeUniverses << qint64(2) << qint64(3);
    QTest::newRow("empty first row")
        << QByteArray("dmx = { universeCount = 2; universes = ( { channels = 0; }, { channels = 8; } ); };")
        << qint64(0) << qint64(0);
  }
  void universeNumberByIndex() {
    QFETCH(QByteArray, config);
    QFETCH(qint64, row);
    QFETCH(qint64, number);
    QCOMPARE(VestroUIHelpers::UniverseNumberByIndex(*Configuration(config), row), number);
  }

  void singleLineScripts_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("line");
    QTest::newRow("crlf lines") << "  a\r\n\r\nb\t" << QString("a\u21A9 b");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("one line trimmed") << " \t go 1 \t"
                                      << "go 1";
    QTest::newRow("cr only") << "a\rb" << QString("a\u21A9 b");
    QTest::newRow("blank lines dropped") << "a\n \t \n\nb\n" << QString("a\u21A9 b");
    QTest::newRow("inner spaces kept") << "x  y\n  z" << QString("x  y\u21A9 z");
    QTest::newRow("only blanks") << " \r\n\t\n"
                                 << "";
  }
  void singleLineScripts() {
    QFETCH(QString, script);
    QFETCH(QString, line);
    QCOMPARE(VestroUIHelpers::MakeSingleLineTalvic(script), line);
  }

  void pinSigned_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("minimum");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<qint64>("pinned");
    QTest::newRow("inside") << qint64(5) << qint64(1) << qint64(10) << qint64(5);
    QTest::newRow("below") << qint64(-5) << qint64(-3) << qint64(3) << qint64(-3);
    QTest::newRow("above") << qint64(50) << qint64(-3) << qint64(3) << qint64(3);
    QTest::newRow("crossed limits, below") << qint64(5) << qint64(10) << qint64(1) << qint64(10);
    QTest::newRow("crossed limits, above") << qint64(15) << qint64(10) << qint64(1) << qint64(1);
    QTest::newRow("64-bit") << std::numeric_limits<qint64>::min() << qint64(-(1LL << 40)) << qint64(0)
                            << qint64(-(1LL << 40));
  }
  void pinSigned() {
    QFETCH(qint64, value);
    QFETCH(qint64, minimum);
    QFETCH(qint64, maximum);
    QFETCH(qint64, pinned);
    QCOMPARE(VestroUIHelpers::Pin(value, minimum, maximum), pinned);
    if (value == int(value) && minimum == int(minimum) && maximum == int(maximum))
      QCOMPARE(VestroUIHelpers::Pin(int(value), int(minimum), int(maximum)), pinned);
  }

  void pinUnsigned_data() {
    QTest::addColumn<quint32>("value");
    QTest::addColumn<quint32>("minimum");
    QTest::addColumn<quint32>("maximum");
    QTest::addColumn<quint32>("pinned");
    QTest::newRow("largest value") << 0xFFFFFFFFu << 0u << 10u << 10u;
    QTest::newRow("below") << 0u << 1u << 0xFFFFFFFFu << 1u;
    QTest::newRow("top bit is large") << 0x80000000u << 0u << 0x7FFFFFFFu << 0x7FFFFFFFu;
    QTest::newRow("top bit minimum") << 0x7FFFFFFFu << 0x80000000u << 0xFFFFFFFFu << 0x80000000u;
    QTest::newRow("crossed limits") << 15u << 10u << 1u << 1u;
  }
  void pinUnsigned() {
    QFETCH(quint32, value);
    QFETCH(quint32, minimum);
    QFETCH(quint32, maximum);
    QFETCH(quint32, pinned);
    QCOMPARE(VestroUIHelpers::Pin(value, minimum, maximum), pinned);
  }

  void popupButtonColors_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qint64>("part");
    QTest::addColumn<double>("hue");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("text");
    // "grey" v, "hue" s v (of the row's hue), "ui" index or "black".
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    const double h = 0.6;
    auto row = [](const char* name, bool dark, qint64 part, double hue, bool enabled, bool pressed, const QString& text,
                  const char* kind, double a, double b = 0) {
      QTest::newRow(name) << dark << part << hue << enabled << pressed << text << QString(kind) << a << b;
    };
    // fill
    row("fill dark disabled", true, 0, h, false, false, "x", "grey", 0.45);
    row("fill dark hue", true, 0, h, true, false, "x", "hue", 0.75, 0.5);
    row("fill dark hue pressed", true, 0, h, true, true, "x", "hue", 0.65, 0.7);
    row("fill dark plain", true, 0, -1, true, false, "x", "ui", 5);
    row("fill dark plain pressed", true, 0, -1, true, true, "x", "ui", 7);
    row("fill light disabled", false, 0, h, false, false, "x", "grey", 0.9);
    row("fill light hue", false, 0, h, true, false, "x", "hue", 0.15, 1.0);
    row("fill light hue pressed", false, 0, h, true, true, "x", "hue", 0.6, 1.0);
    row("fill light plain", false, 0, -1, true, false, "x", "ui", 5);
    row("fill light plain pressed", false, 0, -1, true, true, "", "ui", 7);
    // border
    row("border dark disabled", true, 1, -1, false, false, "x", "grey", 0.4);
    row("border dark hue", true, 1, h, true, false, "x", "hue", 0.5, 0.6);
    row("border dark hue pressed", true, 1, h, true, true, "x", "hue", 0.4, 0.8);
    row("border dark plain", true, 1, -1, true, false, "x", "ui", 9);
    row("border dark plain pressed", true, 1, -1, true, true, "x", "ui", 11);
    row("border light disabled", false, 1, h, false, true, "x", "grey", 0.8);
    row("border light hue", false, 1, h, true, false, "x", "hue", 0.15, 0.7);
    row("border light hue pressed", false, 1, h, true, true, "x", "hue", 0.6, 0.7);
    row("border light plain", false, 1, -1, true, false, "x", "ui", 9);
    row("border light plain pressed", false, 1, -1, true, true, "x", "ui", 11);
    // text
    row("text dark disabled", true, 2, h, false, false, "x", "grey", 0.7);
    row("text dark disabled empty", true, 2, h, false, false, "", "grey", 0.3);
    row("text dark hue", true, 2, h, true, false, "x", "hue", 0.15, 0.9);
    row("text dark hue empty", true, 2, h, true, false, "", "hue", 0.5, 0.65);
    row("text dark hue pressed", true, 2, h, true, true, "x", "hue", 0.15, 0.95);
    row("text dark hue pressed empty", true, 2, h, true, true, "", "hue", 0.5, 0.75);
    row("text dark plain", true, 2, -1, true, true, "x", "ui", 22);
    row("text dark plain empty", true, 2, -1, true, false, "", "ui", 18);
    row("text light disabled", false, 2, -1, false, false, "x", "grey", 0.3);
    row("text light disabled empty", false, 2, -1, false, false, "", "grey", 0.7);
    row("text light hue", false, 2, h, true, false, "x", "hue", 0.75, 0.2);
    row("text light hue empty", false, 2, h, true, false, "", "hue", 0.15, 0.7);
    row("text light hue pressed", false, 2, h, true, true, "x", "hue", 0.75, 0.2);
    row("text light hue pressed empty", false, 2, h, true, true, "", "hue", 0.35, 0.5);
    row("text light plain", false, 2, -1, true, false, "x", "ui", 22);
    row("text light plain empty", false, 2, -1, true, true, "", "ui", 18);
    // other parts and hues
    row("part 3", false, 3, h, true, false, "x", "black", 0);
    row("part -1 dark", true, -1, -1, true, false, "x", "black", 0);
    row("whole turns dropped", false, 0, 1.6, true, false, "x", "hue", 0.15, 1.0);
    row("not a number is no hue", false, 0, std::nan(""), true, false, "x", "ui", 5);
  }
  void popupButtonColors() {
    QFETCH(bool, dark);
    QFETCH(qint64, part);
    QFETCH(double, hue);
    QFETCH(bool, enabled);
    QFETCH(bool, pressed);
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(double, a);
    QFETCH(double, b);
    ScopedAppearance appearance(dark);
    QColor expected;
    if (kind == "grey") expected = QColor::fromHsvF(0, 0, float(a));
    if (kind == "hue") expected = QColor::fromHsvF(float(0.6), float(a), float(b));
    if (kind == "ui") expected = ColorExtensions::UIColor(qint64(a));
    if (kind == "black") expected = QColor(0, 0, 0);
    QCOMPARE(VestroUIHelpers::GetPopupButtonColor(part, hue, enabled, pressed, text).rgba(), expected.rgba());
  }

  // A pill's text reads on its fill in both appearances, whatever the hue and however pressed; the
  // fill and border are the popup button's.
  void pillTextReadsOnItsFill_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<double>("hue");
    QTest::addColumn<bool>("pressed");
    const QList<std::pair<const char*, double>> hues{
        {"no action", VestroUIHelpers::kNoActionHue}, {"green", 0.3}, {"blue", 0.6}, {"plain", -1}};
    for (const bool dark : {false, true})
      for (const auto& [name, hue] : hues)
        for (const bool pressed : {false, true})
          QTest::addRow("%s %s%s", dark ? "dark" : "light", name, pressed ? " pressed" : "") << dark << hue << pressed;
  }
  void pillTextReadsOnItsFill() {
    QFETCH(bool, dark);
    QFETCH(double, hue);
    QFETCH(bool, pressed);
    ScopedAppearance appearance(dark);
    const QString text = QStringLiteral("None");
    const VestroUIHelpers::PillColors colors = VestroUIHelpers::GetPillColors(hue, true, pressed, text);
    QCOMPARE(colors.fill, VestroUIHelpers::GetPopupButtonColor(0, hue, true, pressed, text));
    QCOMPARE(colors.border, VestroUIHelpers::GetPopupButtonColor(1, hue, true, pressed, text));
    const double ratio = DesktopAppearance::ContrastRatio(colors.text, colors.fill);
    QVERIFY2(ratio >= DesktopAppearance::kTextContrast,
             qPrintable(QStringLiteral("%1 on %2: %3").arg(colors.text.name(), colors.fill.name()).arg(ratio)));
  }

  void globalCoordinatesOfNestedWidgets() {
    QWidget window;
    window.setGeometry(100, 50, 300, 200);
    QWidget container(&window);
    container.setGeometry(10, 20, 200, 100);
    QWidget control(&container);
    control.setGeometry(5, 6, 40, 20);
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    int x = 1;
    int y = 2;
    VestroUIHelpers::ConvertToGlobalCoordinates(&control, x, y);
    QCOMPARE(QPoint(x, y), window.mapToGlobal(QPoint(16, 28)));
    QCOMPARE(QPoint(x, y), QPoint(116, 78));
    x = 1;
    y = 2;
    VestroUIHelpers::ConvertToGlobalCoordinates(window.windowHandle(), x, y);
    QCOMPARE(QPoint(x, y), QPoint(101, 52));
  }

  void globalCoordinatesOfOtherObjects() {
    ScopedLog log;
    QObject plain;
    int x = 3;
    int y = 4;
    VestroUIHelpers::ConvertToGlobalCoordinates(&plain, x, y);
    QCOMPARE(QPoint(x, y), QPoint(3, 4));
    QCOMPARE(log.lines, QStringList{"Unexpected object type in ConvertToGlobalCoordinates"});
    VestroUIHelpers::ConvertToGlobalCoordinates(nullptr, x, y);
    QCOMPARE(QPoint(x, y), QPoint(3, 4));
    QCOMPARE(log.lines.size(), 1);
  }

  void editorWindowOfAControl() {
    FakeEditorWindow window;
    QWidget panel(&window);
    QWidget canvas(&panel);
    QWidget elsewhere;
    QWidget inside(&elsewhere);
    QCOMPARE(VestroUIHelpers::GetEditorWindow(&canvas), static_cast<EditorWindow*>(&window));
    QCOMPARE(VestroUIHelpers::GetEditorWindow(&panel), static_cast<EditorWindow*>(&window));
    QCOMPARE(VestroUIHelpers::GetEditorWindow(&window), static_cast<EditorWindow*>(&window));
    QCOMPARE(VestroUIHelpers::GetEditorWindow(&inside), nullptr);
    QCOMPARE(VestroUIHelpers::GetEditorWindow(nullptr), nullptr);
  }

  void selectSubmenu_data() {
    QTest::addColumn<qint64>("index");
    QTest::addColumn<QList<bool>>("checks");
    QTest::newRow("first") << qint64(0) << QList<bool>{true, false, false};
    QTest::newRow("middle") << qint64(1) << QList<bool>{false, true, false};
    QTest::newRow("past the end") << qint64(3) << QList<bool>{false, false, false};
    QTest::newRow("negative") << qint64(-1) << QList<bool>{false, false, false};
  }
  void selectSubmenu() {
    QFETCH(qint64, index);
    QFETCH(QList<bool>, checks);
    QMenu menu;
    menu.addAction("One");
    menu.addAction("Two")->setCheckable(true);
    menu.addAction("Three");
    menu.actions()[2]->setCheckable(true);
    menu.actions()[2]->setChecked(true);
    VestroUIHelpers::SelectSubmenu(&menu, index);
    QList<bool> actual;
    for (QAction* item : menu.actions()) actual << item->isChecked();
    QCOMPARE(actual, checks);
  }

  void bringAppFrontmostActivatesAWindow() {
    QWidget window;
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    {
      // A second window takes the activation and leaves with it.
      QWidget passing;
      passing.show();
      passing.activateWindow();
      QTRY_COMPARE(QApplication::activeWindow(), &passing);
    }
    QTRY_COMPARE(QApplication::activeWindow(), nullptr);
    VestroUIHelpers::BringAppFrontmost();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
  }

  void panelBackgrounds() {
    const QColor background(255, 255, 255);
    for (const bool dark : {false, true}) {
      ScopedAppearance appearance(dark);
      QImage image(300, 40, QImage::Format_RGB32);
      image.fill(background);
      QPainter painter(&image);
      const QPen pen(QColor(1, 2, 3), 3);
      painter.setPen(pen);
      VestroUIHelpers::DrawPanelBackground(painter, 0, 0, 100, 40, true, 0.3);
      VestroUIHelpers::DrawPanelBackground(painter, 100, 0, 100, 40, false, 0.3);
      VestroUIHelpers::DrawPanelBackground(painter, 200, 0, 100, 40, false, -1);
      QCOMPARE(painter.pen(), pen);  // restored
      painter.end();
      Keep(image, dark ? "VestroUIHelpers-panels-dark" : "VestroUIHelpers-panels-light");

      QCOMPARE(Pixel(image, 50, 20), ColorExtensions::UIColor(30).rgb());
      const QColor tint = QColor::fromHsvF(0.3f, 0.9f, 0.9f);
      QVERIFY2(Near(Pixel(image, 150, 20), Over(tint, 0.25, background)), "tinted fill at 75 percent transparency");
      const QColor edge = QColor::fromHsvF(0.3f, 0.9f, 0.75f);
      QVERIFY2(Near(Pixel(image, 100, 20), Over(edge, 0.25, background)) ||
                   Near(Pixel(image, 199, 20), Over(edge, 0.25, background)),
               "tinted outline at 75 percent transparency");
      QCOMPARE(Pixel(image, 250, 20), QColor::fromHsvF(0, 0, dark ? 0.125f : 0.975f).rgb());
      QCOMPARE(Pixel(image, 200, 20), QColor::fromHsvF(0, 0, dark ? 0.25f : 0.85f).rgb());
      QCOMPARE(Pixel(image, 200, 0), background.rgb());  // rounded corner left open
    }
  }
};

VS_TEST(VestroUIHelpersTest)
#include "VestroUIHelpers_test.moc"
