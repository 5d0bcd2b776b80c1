#include <QDir>
#include <QTest>

#include "SourceListTestSupport.h"
#include "TestRegistry.h"
#include "TestSupport.h"

using namespace SourceListTest;

namespace {
constexpr int kPaintWidth = 160;

QColor Hex(QRgb value) { return QColor::fromRgb(value); }

// Rows: 0 LIVE, 1 the item under test.
SourceListItemPtr OneItem(SourceList& list, qint64 style, const QString& name = QStringLiteral("Disk")) {
  list.Style = style;
  list.resize(kPaintWidth, 100);
  list.AppendSection(QStringLiteral("LIVE"), true, true);
  list.AppendItem(Item(name), QStringLiteral("LIVE"), -1, -1);
  return list.ChildWithParent(name, QString());
}

bool Reddish(QColor c) { return c.red() > 200 && c.green() < 150 && c.blue() < 150; }

// How the list shows a colour of its design: text readable on what it is drawn on, marks visible,
// and a shape under white digits or a white glyph dark enough for them.
QColor AsText(QColor design, QColor background) { return ColorExtensions::Legible(design, background); }
QColor AsMark(QColor design, QColor background) {
  return ColorExtensions::Legible(design, background, ColorExtensions::kGraphicContrast);
}
QColor UnderWhite(QColor shape) { return ColorExtensions::Legible(shape, Hex(0xFFFFFF)); }

void SetFocus(SourceList& list, bool focused) {
  QFocusEvent focus(focused ? QEvent::FocusIn : QEvent::FocusOut);
  QApplication::sendEvent(&list, &focus);
}

bool HasDarkPixel(const QImage& image, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixelColor(x, y).lightness() < 128) return true;
    }
  }
  return false;
}

// A list with most of what a row can show, for looking at.
void BuildShowcase(SourceList& list) {
  list.AppendSection(QStringLiteral("LIVE"), true, true);
  list.AppendSection(QStringLiteral("RESOURCES"), false, true);
  list.AppendSection(QStringLiteral("TRIGGERS"), true, true);
  list.AppendItem(Item(QStringLiteral("Stage")), QStringLiteral("LIVE"), -1, -1);
  list.AppendItem(Item(QStringLiteral("Playbacks")), QStringLiteral("LIVE"), -1, -1);
  list.AppendItem(Item(QStringLiteral("Cue lists")), QStringLiteral("RESOURCES"), -1, -1);
  list.AppendItem(Item(QStringLiteral("Main stack")), QStringLiteral("RESOURCES"), 0, -1);
  list.AppendItem(Item(QStringLiteral("Cue 1")), QStringLiteral("RESOURCES"), 0, 0);
  list.AppendItem(Item(QStringLiteral("Encore stack")), QStringLiteral("RESOURCES"), 0, -1);
  list.AppendItem(Item(QStringLiteral("SD card with a very long name")), QStringLiteral("RESOURCES"), -1, -1);
  list.AppendItem(Item(QStringLiteral("Timers")), QStringLiteral("TRIGGERS"), -1, -1);
  list.AppendItem(Item(QStringLiteral("Inputs")), QStringLiteral("TRIGGERS"), -1, -1);
  const SourceListItemPtr stage = list.ChildWithParent(QStringLiteral("Stage"), QString());
  stage->BadgeCount = 3;
  const SourceListItemPtr playbacks = list.ChildWithParent(QStringLiteral("Playbacks"), QString());
  playbacks->Button = true;
  playbacks->ButtonImage = Solid(16, 16, QColor(0x30, 0xA0, 0x30));
  const SourceListItemPtr main = list.ChildWithParent(QStringLiteral("Main stack"), QString());
  main->BadgeCount = 1234;
  main->ChildWithName(QStringLiteral("Cue 1"))->BadgeCount = 7;
  const SourceListItemPtr card = list.ChildWithParent(QStringLiteral("SD card with a very long name"), QString());
  card->setEjectButton(true);
  const SourceListItemPtr timers = list.ChildWithParent(QStringLiteral("Timers"), QString());
  timers->BadgeAdd(Solid(12, 12, QColor(0x20, 0x60, 0xE0)), false);
  timers->BadgeAdd(Solid(10, 10, QColor(0xE0, 0x80, 0x20)), false);
  list.ChildWithParent(QStringLiteral("Inputs"), QString())->BadgeCount = 12;
  list.ExpandItemAtIndex(false, QStringLiteral("RESOURCES"), 0, -1);
  list.SelectItem(list.ChildWithParent(QStringLiteral("Encore stack"), QString()));
}
}  // namespace

class SourceListPaintingTest : public QObject {
  Q_OBJECT
 private slots:
  // The fill: system fill (36) in a light active list, secondary fill (29) in a dark active or a
  // light inactive one, tertiary fill (43) in a dark inactive one.
  void background_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qint64>("base");
    QTest::newRow("light, active") << false << true << qint64(36);
    QTest::newRow("light, disabled") << false << false << qint64(29);
    QTest::newRow("dark, active") << true << true << qint64(29);
    QTest::newRow("dark, disabled") << true << false << qint64(43);
  }

  void background() {
    QFETCH(bool, dark);
    QFETCH(bool, enabled);
    QFETCH(qint64, base);
    ScopedAppearance appearance(dark);
    const QColor fill = ColorExtensions::UIColor(base);
    SourceList list;
    BuildShowTree(list);
    list.setEnabled(enabled);
    QVERIFY(ShowActive(list, kPaintWidth, 240));
    SetFocus(list, false);
    QVERIFY(list.SelectRow(5));
    QImage shot = Snapshot(list);
    // Past the last row, the right-hand divider, the neutral highlight of a selected item.
    QCOMPARE(shot.pixelColor(100, 225), fill);
    QCOMPARE(shot.pixelColor(kPaintWidth - 1, 225), ColorExtensions::UIColor(20));
    QCOMPARE(shot.pixelColor(kPaintWidth - 1, 105), ColorExtensions::UIColor(20));
    QCOMPARE(shot.pixelColor(150, 105), ColorExtensions::UIColor(47));
    QCOMPARE(shot.pixelColor(150, 85), fill);
    // With the focus, the selection takes the accent colour; a disabled list cannot show it.
    SetFocus(list, true);
    QCOMPARE(Snapshot(list).pixelColor(150, 105), ColorExtensions::UIColor(enabled ? 30 : 47));
    SetFocus(list, false);
    // A selected section row keeps the base colour.
    Click(&list, QPoint(100, 70));
    QCOMPARE(list.ListIndex(), qint64(enabled ? 3 : 5));
    if (enabled) {
      shot = Snapshot(list);
      QCOMPARE(shot.pixelColor(150, 65), fill);
      QCOMPARE(shot.pixelColor(150, 105), fill);
    }
  }

  void itemLayout_data() {
    QTest::addColumn<qint64>("style");
    QTest::addColumn<qint64>("level");
    QTest::addColumn<int>("triangle");
    QTest::addColumn<int>("icon");
    QTest::newRow("style 2, level 1") << qint64(2) << qint64(1) << 18 << 29;
    QTest::newRow("style 2, level 2") << qint64(2) << qint64(2) << 32 << 43;
    QTest::newRow("style 2, level 3") << qint64(2) << qint64(3) << 48 << 59;
    QTest::newRow("style 1, level 3") << qint64(1) << qint64(3) << 35 << 46;
    QTest::newRow("style 0, level 2") << qint64(0) << qint64(2) << 19 << 30;
    QTest::newRow("style 3, level 3") << qint64(3) << qint64(3) << 3 << 14;
  }

  void itemLayout() {
    QFETCH(qint64, style);
    QFETCH(qint64, level);
    QFETCH(int, triangle);
    QFETCH(int, icon);
    SourceList list;
    SourceListItemPtr item = OneItem(list, style, QStringLiteral("L1"));
    for (qint64 l = 2; l <= level; ++l) {
      const SourceListItemPtr child = Item(QStringLiteral("L%1").arg(l));
      list.AppendItem(child, item);
      item->setExpanded(true);
      item = child;
    }
    // A child makes the triangle show, even one below the rows' last level.
    list.AppendItem(Item(QStringLiteral("below")), item);
    list.Rebuild();
    const int y = int(level) * 20;
    QImage shot = Snapshot(list);
    const QColor background = shot.pixelColor(kPaintWidth - 20, y + 10);
    QCOMPARE(shot.pixelColor(triangle + 2, y + 10), AsMark(Hex(0x818F9D), background));
    QCOMPARE(shot.pixelColor(triangle - 1, y + 10), background);
    QVERIFY(Reddish(shot.pixelColor(icon, y + 5)));
    QVERIFY(!Reddish(shot.pixelColor(icon - 1, y + 5)));
    // Expanded and selected without the focus: the downward triangle on the neutral selection.
    item->setExpanded(true);
    list.Rebuild();
    QVERIFY(list.SelectRow(level));
    shot = Snapshot(list);
    QCOMPARE(shot.pixelColor(triangle + 4, y + 8), AsMark(Hex(0x818F9D), ColorExtensions::UIColor(47)));
  }

  void sectionRow_data() {
    QTest::addColumn<qint64>("style");
    QTest::addColumn<bool>("collapsible");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<QPoint>("triangle");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("nameLeft");
    // An invalid colour here stands for the name's own colour.
    QTest::newRow("style 2 expanded") << qint64(2) << true << true << QPoint(10, 8) << QColor() << 18;
    QTest::newRow("style 2 collapsed") << qint64(2) << true << false << QPoint(8, 10) << QColor() << 18;
    QTest::newRow("style 1 collapsed") << qint64(1) << true << false << QPoint(5, 10) << Hex(0x818F9D) << 15;
    QTest::newRow("style 1 expanded") << qint64(1) << true << true << QPoint(7, 8) << Hex(0x818F9D) << 15;
    QTest::newRow("style 1 fixed") << qint64(1) << false << true << QPoint() << QColor() << 1;
    QTest::newRow("style 2 fixed") << qint64(2) << false << true << QPoint() << QColor() << 7;
    QTest::newRow("style 0") << qint64(0) << true << true << QPoint() << QColor() << 1;
  }

  void sectionRow() {
    QFETCH(qint64, style);
    QFETCH(bool, collapsible);
    QFETCH(bool, expanded);
    QFETCH(QPoint, triangle);
    QFETCH(QColor, colour);
    QFETCH(int, nameLeft);
    ScopedAppearance light(false);
    SourceList list;
    list.Style = style;
    list.resize(kPaintWidth, 60);
    list.AppendSection(QStringLiteral("S"), collapsible, true);
    if (!expanded) list.CollapseSection(QStringLiteral("S"));
    const QImage shot = Snapshot(list);
    const QColor background = shot.pixelColor(kPaintWidth - 10, 19);
    // The name: in the tertiary label colour in style 2, 515F6E otherwise, readable, from its own x on.
    const QColor name = AsText(style == 2 ? ColorExtensions::UIColor(42) : Hex(0x515F6E), background);
    if (!triangle.isNull()) QCOMPARE(shot.pixelColor(triangle), colour.isValid() ? AsMark(colour, background) : name);
    QVERIFY(HasColour(shot, QRect(nameLeft, 0, 7, 20), name, 12));
    const QRect beforeName(qMax(0, nameLeft - 3), 0, qMin(3, nameLeft), 20);
    QVERIFY(!HasColour(shot, beforeName, name, 12));
  }

  void unknownStyleLeavesSectionsEmpty() {
    SourceList list;
    list.Style = 7;
    list.resize(kPaintWidth, 60);
    list.AppendSection(QStringLiteral("SECTION"), true, true);
    const QImage shot = Snapshot(list);
    const QColor background = shot.pixelColor(100, 30);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < kPaintWidth - 1; ++x) QCOMPARE(shot.pixelColor(x, y), background);
    }
  }

  void showHideLabelInStyle0() {
    SourceList list;
    list.Style = 0;
    list.resize(kPaintWidth, 60);
    list.AppendSection(QStringLiteral("OPEN"), true, true);
    list.AppendSection(QStringLiteral("FIXED"), false, true);
    const QRect label(100, 0, 56, 20);
    const QColor colour = Hex(0x727481);
    MoveTo(&list, QPoint(60, 30));
    QVERIFY(!HasColour(Snapshot(list), label, colour, 16));
    QVERIFY(!HasColour(Snapshot(list), label.translated(0, 20), colour, 16));
    MoveTo(&list, QPoint(60, 10));
    const QImage hide = Snapshot(list);
    QVERIFY(HasColour(hide, label, colour, 16));
    list.CollapseSection(QStringLiteral("OPEN"));
    const QImage show = Snapshot(list);
    QVERIFY(HasColour(show, label, colour, 16));
    QVERIFY(hide.copy(label) != show.copy(label));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&list, &leave);
    QVERIFY(!HasColour(Snapshot(list), label, colour, 16));
  }

  void inactiveFadesOnlyIconAndName() {
    ScopedAppearance light(false);
    SourceList list;
    const SourceListItemPtr item = OneItem(list, 2);
    list.AppendItem(Item(QStringLiteral("child")), item);
    list.setEnabled(false);
    const QImage shot = Snapshot(list);
    const QColor background = shot.pixelColor(kPaintWidth - 10, 30);
    const QColor icon = shot.pixelColor(35, 30);
    QVERIFY(qAbs(icon.red() - (0xFF + background.red()) / 2) <= 2);
    QVERIFY(qAbs(icon.green() - background.green() / 2) <= 2);
    QCOMPARE(shot.pixelColor(20, 30), AsMark(Hex(0x818F9D), background));
    // The name fades too, but no further than it stays readable.
    const DesktopAppearance::TextSample name = DesktopAppearance::MeasureText(shot, QRect(50, 20, 60, 20));
    QVERIFY2(name.ratio >= DesktopAppearance::kTextContrast, qPrintable(name.Describe()));
    QVERIFY2(name.ratio < DesktopAppearance::ContrastRatio(ColorExtensions::UIColor(22), background),
             qPrintable(name.Describe()));
  }

  void countBadge_data() {
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<qint64>("style");
    // The design's colours: white digits darken the bubble under them where needed, coloured
    // digits on a white bubble are darkened themselves.
    QTest::addColumn<QColor>("bubble");
    QTest::addColumn<QColor>("digits");
    QTest::newRow("unselected") << false << true << qint64(2) << Hex(0x99AAC5) << Hex(0xFFFFFF);
    QTest::newRow("selected, focused, style 2") << true << true << qint64(2) << Hex(0xFFFFFF) << Hex(0x8296B6);
    QTest::newRow("selected, unfocused, style 2") << true << false << qint64(2) << Hex(0xFFFFFF) << Hex(0x9C9C9C);
    QTest::newRow("selected, focused, style 0") << true << true << qint64(0) << Hex(0xFFFFFF) << Hex(0x1C58AE);
    QTest::newRow("selected, unfocused, style 1") << true << false << qint64(1) << Hex(0xFFFFFF) << Hex(0x9B9B9B);
  }

  void countBadge() {
    QFETCH(bool, selected);
    QFETCH(bool, focused);
    QFETCH(qint64, style);
    QFETCH(QColor, bubble);
    QFETCH(QColor, digits);
    SourceList list;
    const SourceListItemPtr item = OneItem(list, style);
    item->BadgeCount = 8;
    QVERIFY(ShowActive(list, kPaintWidth, 100));
    SetFocus(list, focused);
    if (selected) QVERIFY(list.SelectRow(1));
    const QImage shot = Snapshot(list);
    const int left = int(kPaintWidth - 5 - item->BadgeWidth());
    const QRect area(left, 20, int(item->BadgeWidth()), 20);
    const bool whiteDigits = digits == Hex(0xFFFFFF);
    QCOMPARE(shot.pixelColor(left + 3, 30), whiteDigits ? UnderWhite(bubble) : bubble);
    QCOMPARE(shot.pixelColor(left - 2, 30), shot.pixelColor(left - 10, 30));
    QVERIFY(HasColour(shot, area, whiteDigits ? digits : AsText(digits, bubble), 10));
  }

  void badgeCountsAndPlaces() {
    ScopedAppearance light(false);
    SourceList list;
    const SourceListItemPtr item = OneItem(list, 2);
    item->BadgeCount = 2;
    const SourceListItemPtr child = Item(QStringLiteral("child"));
    child->BadgeCount = 3;
    list.AppendItem(child, item);
    list.Rebuild();
    const auto bubbleAt = [&](const QImage& shot, const SourceListItemPtr& of, int row) {
      const int left = int(kPaintWidth - 5 - of->BadgeWidth());
      return shot.pixelColor(left + 3, row * 20 + 10) == UnderWhite(Hex(0x99AAC5)) &&
             shot.pixelColor(left - 2, row * 20 + 10) != UnderWhite(Hex(0x99AAC5));
    };
    QCOMPARE(item->BadgeWidth(), QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("5")) + 15);
    QVERIFY(bubbleAt(Snapshot(list), item, 1));
    item->setExpanded(true);
    list.Rebuild();
    QImage shot = Snapshot(list);
    QVERIFY(bubbleAt(shot, item, 1));
    QVERIFY(bubbleAt(shot, child, 2));
    // Expanded with no count of its own: no bubble, the child shows its count.
    item->BadgeCount = 0;
    shot = Snapshot(list);
    QCOMPARE(shot.pixelColor(kPaintWidth - 10, 30), shot.pixelColor(kPaintWidth - 40, 30));
    QVERIFY(bubbleAt(shot, child, 2));
    // A large count is written in full: the bubble widens.
    child->BadgeCount = 1234;
    QVERIFY(child->BadgeWidth() > QFontMetrics(QGuiApplication::font()).horizontalAdvance(QStringLiteral("999")) + 15);
    QVERIFY(bubbleAt(Snapshot(list), child, 2));
    // An eject button takes the place of the count.
    child->setEjectButton(true);
    shot = Snapshot(list);
    QVERIFY(!HasColour(shot, QRect(0, 40, kPaintWidth, 20), UnderWhite(Hex(0x99AAC5))));
    // Custom colour; hidden when ShowBadge is off.
    child->setEjectButton(false);
    child->setBadgeColor(QColor(0x10, 0x80, 0x40));
    QCOMPARE(Snapshot(list).pixelColor(int(kPaintWidth - 5 - child->BadgeWidth() + 3), 50), QColor(0x10, 0x80, 0x40));
    child->ShowBadge = false;
    QVERIFY(!HasColour(Snapshot(list), QRect(0, 40, kPaintWidth, 20), QColor(0x10, 0x80, 0x40)));
  }

  void badgePictures() {
    SourceList list;
    const SourceListItemPtr item = OneItem(list, 2);
    const QColor green(0, 200, 0), blue(0, 0, 200), magenta(200, 0, 200);
    item->BadgeAdd(Solid(16, 8, green), false);
    item->BadgeAdd(Solid(12, 8, blue), false);
    item->BadgeAdd(Solid(16, 8, magenta), false);
    QImage shot = Snapshot(list);
    const QColor background = shot.pixelColor(100, 30);
    QCOMPARE(shot.pixelColor(142, 30), green);
    QCOMPARE(shot.pixelColor(157, 30), green);
    QCOMPARE(shot.pixelColor(158, 30), background);
    QCOMPARE(shot.pixelColor(141, 30), background);
    QCOMPARE(shot.pixelColor(128, 30), blue);
    QCOMPARE(shot.pixelColor(139, 30), blue);
    QCOMPARE(shot.pixelColor(110, 30), magenta);
    QCOMPARE(shot.pixelColor(125, 30), magenta);
    QCOMPARE(shot.pixelColor(110, 25), background);
    // The count badge is drawn over the rightmost pictures.
    item->BadgeCount = 4;
    shot = Snapshot(list);
    QCOMPARE(shot.pixelColor(int(kPaintWidth - 5 - item->BadgeWidth() + 3), 30), UnderWhite(Hex(0x99AAC5)));
  }

  void ejectButton_data() {
    QTest::addColumn<qint64>("style");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("pointerX");
    QTest::addColumn<QColor>("circle");
    QTest::addColumn<QColor>("glyph");
    const int w = kPaintWidth;
    QTest::newRow("0, plain") << qint64(0) << false << -1 << Hex(0x99AAC5) << Hex(0xFFFFFF);
    QTest::newRow("0, hover") << qint64(0) << false << w - 10 << Hex(0x6482A0) << Hex(0xFFFFFF);
    QTest::newRow("0, at right bound") << qint64(0) << false << w - 7 << Hex(0x99AAC5) << Hex(0xFFFFFF);
    QTest::newRow("0, at left bound") << qint64(0) << false << w - 20 << Hex(0x99AAC5) << Hex(0xFFFFFF);
    QTest::newRow("0, selected") << qint64(0) << true << -1 << Hex(0xFFFFFF) << Hex(0x1C58AE);
    QTest::newRow("0, selected, hover") << qint64(0) << true << w - 10 << Hex(0x1C58AE) << Hex(0xFFFFFF);
    QTest::newRow("2, plain") << qint64(2) << false << -1 << QColor() << Hex(0x4D4F51);
    QTest::newRow("2, hover") << qint64(2) << false << w - 10 << Hex(0x7F8285) << Hex(0xFFFFFF);
    QTest::newRow("2, selected") << qint64(2) << true << -1 << QColor() << Hex(0x4D4F51);
    QTest::newRow("2, selected, hover") << qint64(2) << true << w - 10 << Hex(0x365A7C) << Hex(0xFFFFFF);
    QTest::newRow("1, hover") << qint64(1) << false << w - 10 << Hex(0x7F8285) << Hex(0xFFFFFF);
  }

  void ejectButton() {
    QFETCH(qint64, style);
    QFETCH(bool, selected);
    QFETCH(int, pointerX);
    QFETCH(QColor, circle);
    QFETCH(QColor, glyph);
    SourceList list;
    const SourceListItemPtr item = OneItem(list, style);
    item->setEjectButton(true);
    if (selected) QVERIFY(list.SelectRow(1));
    MoveTo(&list, pointerX < 0 ? QPoint(100, 10) : QPoint(pointerX, 30));
    const QImage shot = Snapshot(list);
    const QPoint inCircle = style == 0 ? QPoint(kPaintWidth - 14, 35) : QPoint(kPaintWidth - 13, 37);
    const QColor row = shot.pixelColor(130, 37);
    const bool whiteGlyph = glyph == Hex(0xFFFFFF);
    QCOMPARE(shot.pixelColor(inCircle), !circle.isValid() ? row : whiteGlyph ? UnderWhite(circle) : circle);
    QVERIFY(HasColour(shot, QRect(kPaintWidth - 22, 20, 20, 20),
                      whiteGlyph ? glyph : AsText(glyph, circle.isValid() ? circle : row), 10));
  }

  void ejectFaceStaysForTheName() {
    SourceList list;
    const SourceListItemPtr item = OneItem(list, 2);
    list.AppendItem(Item(QStringLiteral("Plain")), QStringLiteral("LIVE"), -1, -1);
    item->setEjectButton(true);
    QMap<qint64, QString> faces;
    connect(&list, &SourceList::CellTextPaint, &list,
            [&](QPainter* g, qint64 row, qint64, qint64, qint64) { faces[row] = g->font().families().value(0); });
    Snapshot(list);
    QCOMPARE(faces.value(1), QStringLiteral("Lucida Grande"));
    QVERIFY(faces.value(2) != QStringLiteral("Lucida Grande"));
    // An unknown style draws no eject button and leaves the size alone.
    list.Style = 3;
    const QImage shot = Snapshot(list);
    QCOMPARE(shot.pixelColor(kPaintWidth - 10, 30), shot.pixelColor(kPaintWidth - 40, 30));
    QVERIFY(!HasColour(shot, QRect(kPaintWidth - 22, 20, 20, 20), Hex(0x4D4F51), 40));
  }

  void customButton_data() {
    QTest::addColumn<bool>("eject");
    QTest::addColumn<qint64>("badge");
    QTest::addColumn<bool>("withHover");
    QTest::addColumn<bool>("withDark");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("pointerX");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << false << qint64(0) << true << false << false << -1 << "light";
    QTest::newRow("plain, hover") << false << qint64(0) << true << false << false << 145 << "hover";
    QTest::newRow("plain, hover without picture") << false << qint64(0) << false << false << false << 145 << "light";
    QTest::newRow("dark") << false << qint64(0) << true << true << true << -1 << "dark";
    QTest::newRow("dark without dark picture") << false << qint64(0) << true << false << true << -1 << "light";
    QTest::newRow("beside eject") << true << qint64(3) << true << false << false << -1 << "light";
    QTest::newRow("beside badge") << false << qint64(3) << true << false << false << -1 << "light";
    QTest::newRow("beside badge, hover") << false << qint64(3) << true << false << false << -2 << "hover";
  }

  void customButton() {
    QFETCH(bool, eject);
    QFETCH(qint64, badge);
    QFETCH(bool, withHover);
    QFETCH(bool, withDark);
    QFETCH(bool, dark);
    QFETCH(int, pointerX);
    QFETCH(QString, shown);
    ScopedAppearance appearance(dark);
    SourceList list;
    const SourceListItemPtr item = OneItem(list, 2);
    const QMap<QString, QColor> colours{
        {QStringLiteral("light"), QColor(0, 200, 0)},
        {QStringLiteral("hover"), QColor(0, 0, 200)},
        {QStringLiteral("dark"), QColor(200, 200, 0)},
    };
    item->Button = true;
    item->ButtonImage = Solid(16, 16, colours.value(QStringLiteral("light")));
    if (withHover) item->ButtonHoverImage = Solid(16, 16, colours.value(QStringLiteral("hover")));
    if (withDark) item->DarkButtonImage = Solid(16, 16, colours.value(QStringLiteral("dark")));
    item->setEjectButton(eject);
    item->BadgeCount = badge;
    const int gap = eject ? 26 : badge > 0 ? int(item->BadgeWidth()) + 10 : 5;
    const int left = kPaintWidth - 16 - gap;
    if (pointerX == -2) pointerX = left + 8;
    MoveTo(&list, pointerX < 0 ? QPoint(100, 10) : QPoint(pointerX, 30));
    const QImage shot = Snapshot(list);
    QCOMPARE(shot.pixelColor(left, 29), colours.value(shown));
    QCOMPARE(shot.pixelColor(left + 15, 29), colours.value(shown));
    QVERIFY(shot.pixelColor(left - 1, 29) != colours.value(shown));
    QVERIFY(shot.pixelColor(left + 16, 29) != colours.value(shown));
  }

  void nameWidth_data() {
    QTest::addColumn<bool>("showBadge");
    QTest::addColumn<int>("firstFree");
    // Name from x 50: up to 160 - 5 without a badge, ending in "…" before the edge; with room
    // kept for a badge, room 160 - 15 - 47 = 98 from x 50.
    QTest::newRow("room kept for a badge") << true << 50 + 98;
    QTest::newRow("whole width") << false << 160 - 5;
  }

  void nameWidth() {
    QFETCH(bool, showBadge);
    QFETCH(int, firstFree);
    SourceList list;
    const SourceListItemPtr item = OneItem(list, 2, QString(40, QLatin1Char('W')));
    item->ShowBadge = showBadge;
    const QImage shot = Snapshot(list);
    QVERIFY(HasDarkPixel(shot, QRect(50, 20, 40, 20)));
    QVERIFY(HasDarkPixel(shot, QRect(firstFree - 20, 20, 20, 20)));
    QVERIFY(!HasDarkPixel(shot, QRect(firstFree, 20, kPaintWidth - firstFree, 20)));
  }

  void hostPaintsOnTop() {
    SourceList list;
    OneItem(list, 2);
    QVERIFY(ShowActive(list, kPaintWidth, 100));
    QList<QList<qint64>> textCalls;
    QList<qint64> backgroundRows;
    connect(&list, &SourceList::CellBackgroundPaint, &list,
            [&](QPainter*, qint64 row, qint64 column) { backgroundRows << row << column; });
    connect(&list, &SourceList::CellTextPaint, &list, [&](QPainter* g, qint64 row, qint64 column, qint64 x, qint64 y) {
      textCalls << QList<qint64>{row, column, x, y};
      if (row == 1) g->fillRect(0, 0, 3, 3, Qt::magenta);
    });
    const QImage shot = Snapshot(list);
    QCOMPARE(shot.pixelColor(1, 21), QColor(Qt::magenta));
    QCOMPARE(shot.pixelColor(1, 1) == QColor(Qt::magenta), false);
    QCOMPARE(textCalls, (QList<QList<qint64>>{{0, 0, 0, 14}, {1, 0, 0, 14}}));
    // Every row slot of the list gets its background, also past the last row.
    QCOMPARE(backgroundRows, (QList<qint64>{0, 0, 1, 0, 2, 0, 3, 0, 4, 0}));
  }

  void staleRowPaintsOnlyItsBackground() {
    SourceList list;
    BuildShowTree(list);
    list.resize(kPaintWidth, 180);
    list.RemoveItem(list.ChildWithParent(QStringLiteral("Groups"), QString()));
    QList<qint64> textRows;
    connect(&list, &SourceList::CellTextPaint, &list,
            [&](QPainter*, qint64 row, qint64, qint64, qint64) { textRows << row; });
    const QImage shot = Snapshot(list);
    QCOMPARE(list.ErrorCode(), qint64(2));
    QCOMPARE(list.ErrorMessage(), QStringLiteral("CellTextPaint: item = nil."));
    QCOMPARE(textRows, (QList<qint64>{0, 1, 2, 3, 4, 5, 6, 7}));
    const QColor background = shot.pixelColor(100, 175);
    for (int x = 0; x < kPaintWidth - 1; x += 3) QCOMPARE(shot.pixelColor(x, 170), background);
  }

  // Renders the main looks for a person to check.
  void renderLooks_data() {
    QTest::addColumn<qint64>("style");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("enabled");
    for (qint64 style : {0, 1, 2}) {
      QTest::addRow("style%lld-light", style) << style << false << true;
      QTest::addRow("style%lld-dark", style) << style << true << true;
      QTest::addRow("style%lld-inactive", style) << style << false << false;
    }
  }

  void renderLooks() {
    QFETCH(qint64, style);
    QFETCH(bool, dark);
    QFETCH(bool, enabled);
    ScopedAppearance appearance(dark);
    SourceList list;
    list.Style = style;
    BuildShowcase(list);
    list.setEnabled(enabled);
    QVERIFY(ShowActive(list, 200, 300));
    // Hover over the eject button of the card and over the first section.
    MoveTo(&list, QPoint(190, int(list.RowNumberOfItem(
                                  list.ChildWithParent(QStringLiteral("SD card with a very long name"), QString()))) *
                                      20 +
                                  10));
    const QString name = QStringLiteral("SourceList-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(Snapshot(list).save(QDir(TestSupport::OutputDir()).filePath(name)));
  }
};

VS_TEST(SourceListPaintingTest)
#include "SourceListPainting_test.moc"
