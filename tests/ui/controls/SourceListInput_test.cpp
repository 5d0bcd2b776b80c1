#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "EventLoopWait.h"
#include "SourceListTestSupport.h"
#include "TestRegistry.h"

using namespace SourceListTest;

namespace {
constexpr int kWidth = 160;

// Rows: 0 LIVE, 1 Cues (collapsed, children A and B), 2 Groups (collapsible, no children).
struct TriangleList {
  SourceList list;
  SourceListItemPtr cues;
  SourceListItemPtr groups;

  explicit TriangleList(qint64 style) {
    list.Style = style;
    list.resize(kWidth, 300);
    list.AppendSection(QStringLiteral("LIVE"), true, true);
    list.AppendItem(Item(QStringLiteral("Cues")), QStringLiteral("LIVE"), -1, -1);
    list.AppendItem(Item(QStringLiteral("A")), QStringLiteral("LIVE"), 0, -1);
    list.AppendItem(Item(QStringLiteral("B")), QStringLiteral("LIVE"), 0, -1);
    list.AppendItem(Item(QStringLiteral("Groups")), QStringLiteral("LIVE"), -1, -1);
    cues = list.ChildWithParent(QStringLiteral("Cues"), QString());
    groups = list.ChildWithParent(QStringLiteral("Groups"), QString());
  }
};

QPoint InRow(int x, int row, int y) { return QPoint(x, row * 20 + y); }

// Rows: 0 S1, 1 a1, 2 a2, 3 S2, 4 b1, 5 S3 (collapsed; c1), 6 S4, 7 d1.
void BuildKeyTree(SourceList& list) {
  for (const char* name : {"S1", "S2", "S3", "S4"}) list.AppendSection(QString::fromLatin1(name), true, true);
  list.AppendItem(Item(QStringLiteral("a1")), QStringLiteral("S1"), -1, -1);
  list.AppendItem(Item(QStringLiteral("a2")), QStringLiteral("S1"), -1, -1);
  list.AppendItem(Item(QStringLiteral("b1")), QStringLiteral("S2"), -1, -1);
  list.AppendItem(Item(QStringLiteral("c1")), QStringLiteral("S3"), -1, -1);
  list.AppendItem(Item(QStringLiteral("d1")), QStringLiteral("S4"), -1, -1);
  list.CollapseSection(QStringLiteral("S3"));
}

// Rows: 0 S1, 1 A, 2 B, 3 B1, 4 B2, 5 C, 6 D, 7 S2, 8 E.
void BuildDragTree(SourceList& list, bool sectionAllows, bool parentAllows) {
  list.AppendSection(QStringLiteral("S1"), true, sectionAllows);
  list.AppendSection(QStringLiteral("S2"), true, true);
  for (const char* name : {"A", "B", "C", "D"}) {
    list.AppendItem(Item(QString::fromLatin1(name)), QStringLiteral("S1"), -1, -1);
  }
  list.AppendItem(Item(QStringLiteral("B1")), QStringLiteral("S1"), 1, -1);
  list.AppendItem(Item(QStringLiteral("B2")), QStringLiteral("S1"), 1, -1);
  list.AppendItem(Item(QStringLiteral("E")), QStringLiteral("S2"), -1, -1);
  const SourceListItemPtr b = list.ChildWithParent(QStringLiteral("B"), QStringLiteral("S1"));
  b->AllowChildDragReordering = parentAllows;
  list.ExpandItem(b);
}

// Rows: 0 S, then "Item 0" to "Item 29".
void BuildLongList(SourceList& list) {
  list.Style = 2;
  list.resize(kWidth, 100);
  list.AppendSection(QStringLiteral("S"), true, true);
  const SourceListItemPtr section = list.GetSection(QStringLiteral("S"));
  for (int i = 0; i < 30; ++i) list.AppendItem(Item(QStringLiteral("Item %1").arg(i)), section);
  list.Rebuild();
}
}  // namespace

class SourceListInputTest : public QObject {
  Q_OBJECT
 private slots:
  void itemTriangle_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("inside") << 20 << 10 << true;
    QTest::newRow("corner") << 18 << 6 << true;
    QTest::newRow("far corner") << 26 << 14 << true;
    QTest::newRow("below") << 20 << 16 << false;
    QTest::newRow("right of it") << 27 << 10 << false;
  }

  void itemTriangle() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, toggles);
    TriangleList t(2);
    QSignalSpy expanded(&t.list, &SourceList::ExpandedItem);
    QSignalSpy selected(&t.list, &SourceList::SelectedItemChanged);
    Click(&t.list, InRow(x, 1, y));
    QCOMPARE(t.cues->Expanded(), toggles);
    QCOMPARE(expanded.count(), toggles ? 1 : 0);
    QCOMPARE(selected.count(), toggles ? 0 : 1);
    QCOMPARE(t.list.ListIndex(), toggles ? qint64(-1) : qint64(1));
    QCOMPARE(t.list.RowCount(), toggles ? qint64(5) : qint64(3));
    if (toggles) {
      QCOMPARE(Arg(expanded), t.cues);
      QSignalSpy collapsed(&t.list, &SourceList::CollapsedItem);
      Click(&t.list, InRow(x, 1, y));
      QCOMPARE(collapsed.count(), 1);
      QVERIFY(!t.cues->Expanded());
    } else {
      QCOMPARE(Arg(selected), t.cues);
    }
  }

  void pressLeftOfTheIndent() {
    TriangleList t(2);
    QVERIFY(t.list.SelectRow(1));
    QSignalSpy selected(&t.list, &SourceList::SelectedItemChanged);
    Click(&t.list, InRow(10, 1, 10));
    QCOMPARE(t.list.ListIndex(), qint64(-1));
    QCOMPARE(selected.count(), 0);
    // A level-3 item cannot collapse, so the same press selects it.
    t.list.AppendItem(Item(QStringLiteral("deep")), QStringLiteral("LIVE"), 0, 0);
    t.list.ExpandItemAtIndex(true, QStringLiteral("LIVE"), 0, -1);
    QCOMPARE(t.list.RowText(3), QStringLiteral("deep"));
    Click(&t.list, InRow(10, 3, 10));
    QCOMPARE(t.list.ListIndex(), qint64(3));
    QCOMPARE(Arg(selected)->Name, QStringLiteral("deep"));
  }

  void collapsibleItemWithoutChildrenToggles() {
    TriangleList t(2);
    QSignalSpy expanded(&t.list, &SourceList::ExpandedItem);
    Click(&t.list, InRow(20, 2, 10));
    QVERIFY(t.groups->Expanded());
    QCOMPARE(expanded.count(), 1);
  }

  void sectionTriangle_data() {
    QTest::addColumn<qint64>("style");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("style 2 top left") << qint64(2) << 6 << 6 << true;
    QTest::newRow("style 2 bottom right") << qint64(2) << 14 << 14 << true;
    QTest::newRow("style 2 past it") << qint64(2) << 15 << 10 << false;
    QTest::newRow("style 1 left") << qint64(1) << 3 << 10 << true;
    QTest::newRow("style 1 past it") << qint64(1) << 12 << 10 << false;
    QTest::newRow("style 0 show/hide") << qint64(0) << 140 << 10 << true;
    QTest::newRow("style 0 left of area") << qint64(0) << 128 << 10 << false;
    QTest::newRow("style 0 right of area") << qint64(0) << 155 << 10 << false;
  }

  void sectionTriangle() {
    QFETCH(qint64, style);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, toggles);
    TriangleList t(style);
    const SourceListItemPtr live = t.list.GetSection(QStringLiteral("LIVE"));
    QSignalSpy collapsed(&t.list, &SourceList::CollapsedItem);
    QSignalSpy selected(&t.list, &SourceList::SelectedItemChanged);
    Click(&t.list, InRow(x, 0, y));
    QCOMPARE(live->Expanded(), !toggles);
    QCOMPARE(collapsed.count(), toggles ? 1 : 0);
    QCOMPARE(selected.count(), 0);
    // A press that the triangle takes leaves the row unselected; the others let the list box
    // select the section row.
    const bool triangleTook = toggles && style != 0;
    QCOMPARE(t.list.ListIndex(), triangleTook ? qint64(-1) : qint64(0));
  }

  void ejectButton_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("ejects");
    QTest::newRow("inside") << 150 << true;
    QTest::newRow("left bound") << 139 << false;
    QTest::newRow("right bound") << 155 << false;
  }

  void ejectButton() {
    QFETCH(int, x);
    QFETCH(bool, ejects);
    TriangleList t(2);
    t.groups->setEjectButton(true);
    QSignalSpy ejected(&t.list, &SourceList::ClickedEjectButton);
    QSignalSpy selected(&t.list, &SourceList::SelectedItemChanged);
    Click(&t.list, InRow(x, 2, 10));
    QCOMPARE(ejected.count(), ejects ? 1 : 0);
    QCOMPARE(selected.count(), ejects ? 0 : 1);
    QCOMPARE(t.list.ListIndex(), ejects ? qint64(-1) : qint64(2));
  }

  void customButton_data() {
    QTest::addColumn<bool>("eject");
    QTest::addColumn<qint64>("badge");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("plain") << false << qint64(0) << true << true << 145 << true;
    QTest::newRow("plain left bound") << false << qint64(0) << true << true << 139 << false;
    QTest::newRow("inactive") << false << qint64(0) << false << true << 145 << false;
    QTest::newRow("no image") << false << qint64(0) << true << false << 145 << false;
    QTest::newRow("beside eject") << true << qint64(0) << true << true << 125 << true;
    QTest::newRow("beside eject, plain span") << true << qint64(0) << true << true << 145 << false;
    QTest::newRow("beside badge") << false << qint64(3) << true << true << -1 << true;
  }

  void customButton() {
    QFETCH(bool, eject);
    QFETCH(qint64, badge);
    QFETCH(bool, active);
    QFETCH(bool, withImage);
    QFETCH(int, x);
    QFETCH(bool, pressed);
    TriangleList t(2);
    t.groups->Button = true;
    t.groups->ButtonActive = active;
    if (withImage) t.groups->ButtonImage = Solid(16, 16, Qt::green);
    t.groups->setEjectButton(eject);
    t.groups->BadgeCount = badge;
    // Beside the badge: the middle of the span left of it.
    if (x < 0) x = int(kWidth - t.groups->BadgeWidth() - 10 - 8);
    QSignalSpy clicked(&t.list, &SourceList::ClickedButton);
    QSignalSpy ejected(&t.list, &SourceList::ClickedEjectButton);
    QSignalSpy selected(&t.list, &SourceList::SelectedItemChanged);
    Click(&t.list, InRow(x, 2, 10));
    QCOMPARE(clicked.count(), pressed ? 1 : 0);
    if (pressed) QCOMPARE(Arg(clicked), t.groups);
    QCOMPARE(t.list.ListIndex(), pressed || ejected.count() ? qint64(-1) : qint64(2));
    QCOMPARE(selected.count() + clicked.count() + ejected.count(), 1);
  }

  // The pointer resting on a row's badge pictures shows what they mean; elsewhere on the row, or
  // on a row without a meaning given, no tip.
  void badgeToolTip_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<bool>("shown");
    QTest::newRow("on the picture") << kWidth - 6 << "A process is not running." << true;
    QTest::newRow("on the name") << 60 << "A process is not running." << false;
    QTest::newRow("no meaning given") << kWidth - 6 << QString() << false;
  }
  void badgeToolTip() {
    QFETCH(int, x);
    QFETCH(QString, meaning);
    TriangleList t(2);
    t.list.show();
    QVERIFY(EventLoopWait::WindowExposed(&t.list));
    t.groups->BadgeAdd(Solid(12, 12, Qt::yellow), true);
    t.groups->BadgeToolTip = meaning;
    QToolTip::hideText();
    const QPoint at = InRow(x, 2, 10);
    QHelpEvent help(QEvent::ToolTip, at, t.list.mapToGlobal(at));
    QApplication::sendEvent(&t.list, &help);
    QFETCH(bool, shown);
    QCOMPARE(QToolTip::isVisible(), shown);
    if (shown) QCOMPARE(QToolTip::text(), meaning);
    QToolTip::hideText();
  }

  void contextualPressTakesPrecedence_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("rightButton");
    QTest::newRow("triangle, secondary button") << 20 << true;
    QTest::newRow("triangle, control key") << 20 << false;
    QTest::newRow("eject span") << 150 << true;
    QTest::newRow("button span") << 125 << true;
  }

  void contextualPressTakesPrecedence() {
    QFETCH(int, x);
    QFETCH(bool, rightButton);
    TriangleList t(2);
    t.cues->setEjectButton(true);
    t.cues->Button = true;
    t.cues->ButtonImage = Solid(16, 16, Qt::green);
    QVERIFY(t.list.SelectRow(2));
    QSignalSpy context(&t.list, &SourceList::ContextualClickedItem);
    QSignalSpy expanded(&t.list, &SourceList::ExpandedItem);
    QSignalSpy ejected(&t.list, &SourceList::ClickedEjectButton);
    QSignalSpy clicked(&t.list, &SourceList::ClickedButton);
    Click(&t.list, InRow(x, 1, 10), rightButton ? Qt::RightButton : Qt::LeftButton,
          rightButton ? Qt::NoModifier : Qt::ControlModifier);
    QCOMPARE(context.count(), 1);
    QCOMPARE(Arg(context), t.cues);
    QCOMPARE(expanded.count() + ejected.count() + clicked.count(), 0);
    QCOMPARE(t.list.ListIndex(), qint64(-1));
    // The contextual press made Cues the anchor of the arrow keys.
    QVERIFY(Key(&t.list, Qt::Key_Down));
    QCOMPARE(t.list.ListIndex(), qint64(2));
  }

  void pressWhereNothingIsPressable() {
    TriangleList t(2);
    t.list.AppendSection(QStringLiteral("FIXED"), false, true);
    QSignalSpy selected(&t.list, &SourceList::SelectedItemChanged);
    // Before any press nothing gets selected.
    Click(&t.list, InRow(100, 10, 10));
    QCOMPARE(t.list.ListIndex(), qint64(-1));
    Click(&t.list, InRow(100, 2, 10));
    QCOMPARE(selected.count(), 1);
    // The last pressed item, here a contextual press, is what comes back selected.
    for (const QPoint& where : {InRow(100, 10, 10), InRow(100, 3, 10)}) {
      Click(&t.list, InRow(100, 1, 10), Qt::RightButton);
      QCOMPARE(t.list.ListIndex(), qint64(-1));
      Click(&t.list, where);
      QCOMPARE(t.list.ListIndex(), qint64(1));
    }
    QCOMPARE(selected.count(), 1);
  }

  void doublePress() {
    TriangleList t(2);
    QSignalSpy doubled(&t.list, &SourceList::DoubleClickedItem);
    Mouse(&t.list, QEvent::MouseButtonDblClick, InRow(100, 3, 10), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(doubled.count(), 0);
    Click(&t.list, InRow(100, 2, 10));
    Mouse(&t.list, QEvent::MouseButtonDblClick, InRow(100, 2, 10), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(Arg(doubled), t.groups);
  }

  void arrowKeys_data() {
    QTest::addColumn<qint64>("startRow");
    QTest::addColumn<int>("key");
    QTest::addColumn<qint64>("expectedRow");
    QTest::newRow("down with no anchor") << qint64(-1) << int(Qt::Key_Down) << qint64(1);
    QTest::newRow("down within a section") << qint64(1) << int(Qt::Key_Down) << qint64(2);
    QTest::newRow("down over a header") << qint64(2) << int(Qt::Key_Down) << qint64(4);
    QTest::newRow("down against two headers") << qint64(4) << int(Qt::Key_Down) << qint64(4);
    QTest::newRow("down past the end") << qint64(7) << int(Qt::Key_Down) << qint64(7);
    QTest::newRow("up over a header") << qint64(4) << int(Qt::Key_Up) << qint64(2);
    QTest::newRow("up at the top") << qint64(1) << int(Qt::Key_Up) << qint64(1);
    QTest::newRow("up against two headers") << qint64(7) << int(Qt::Key_Up) << qint64(7);
  }

  void arrowKeys() {
    QFETCH(qint64, startRow);
    QFETCH(int, key);
    QFETCH(qint64, expectedRow);
    SourceList list;
    list.resize(kWidth, 300);
    BuildKeyTree(list);
    if (startRow >= 0) QVERIFY(list.SelectRow(startRow));
    QVERIFY(Key(&list, key));
    QCOMPARE(list.ListIndex(), expectedRow);
    QVERIFY(!Key(&list, Qt::Key_A));
  }

  void dragReordering_data() {
    QTest::addColumn<bool>("sectionAllows");
    QTest::addColumn<bool>("parentAllows");
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("toY");
    QTest::addColumn<QStringList>("level1");
    QTest::addColumn<QStringList>("underB");
    const QStringList order({"A", "B", "C", "D"});
    const QStringList bOrder({"B1", "B2"});
    QTest::newRow("first onto third") << true << true << 1 << 110 << QStringList({"B", "C", "A", "D"}) << bOrder;
    QTest::newRow("last onto second") << true << true << 6 << 50 << QStringList({"A", "D", "B", "C"}) << bOrder;
    QTest::newRow("level 2 siblings") << true << true << 3 << 90 << order << QStringList({"B2", "B1"});
    QTest::newRow("other parent") << true << true << 1 << 70 << order << bOrder;
    QTest::newRow("other section") << true << true << 1 << 170 << order << bOrder;
    QTest::newRow("section row") << true << true << 1 << 150 << order << bOrder;
    QTest::newRow("own row") << true << true << 1 << 38 << order << bOrder;
    QTest::newRow("below the last row") << true << true << 1 << 250 << order << bOrder;
    QTest::newRow("section refuses") << false << true << 1 << 110 << order << bOrder;
    QTest::newRow("parent refuses") << true << false << 3 << 90 << order << bOrder;
  }

  void dragReordering() {
    QFETCH(bool, sectionAllows);
    QFETCH(bool, parentAllows);
    QFETCH(int, fromRow);
    QFETCH(int, toY);
    QFETCH(QStringList, level1);
    QFETCH(QStringList, underB);
    SourceList list;
    list.resize(kWidth, 300);
    list.EnableDragReorder = true;
    BuildDragTree(list, sectionAllows, parentAllows);
    const SourceListItemPtr dragged = list.ItemAtRowNumber(fromRow);
    QSignalSpy dragging(&list, &SourceList::DraggingItem);
    Drag(&list, InRow(100, fromRow, 4), QPoint(100, toY));
    QCOMPARE(dragging.count(), 1);
    QCOMPARE(Arg(dragging), dragged);
    const SourceListItemPtr s1 = list.GetSection(QStringLiteral("S1"));
    QCOMPARE(Names(s1), level1);
    QCOMPARE(Names(list.ChildWithParent(QStringLiteral("B"), QStringLiteral("S1"))), underB);
    QCOMPARE(dragged->Level, qint64(fromRow == 3 ? 2 : 1));
    // The rows show the tree as it now is.
    for (qint64 row = 0; row < list.RowCount(); ++row) QCOMPARE(list.RowText(row), list.ItemAtRowNumber(row)->Name);
  }

  void dragNeedsTheHostToAllowIt() {
    SourceList list;
    list.resize(kWidth, 300);
    BuildDragTree(list, true, true);
    QSignalSpy dragging(&list, &SourceList::DraggingItem);
    Drag(&list, InRow(100, 1, 4), QPoint(100, 110));
    QCOMPARE(dragging.count(), 0);
    QCOMPARE(Names(list.GetSection(QStringLiteral("S1"))), QStringList({"A", "B", "C", "D"}));
  }

  void pointerEnterMoveAndLeave() {
    TriangleList t(2);
    QSignalSpy entered(&t.list, &SourceList::MouseEnter);
    QSignalSpy moved(&t.list, &SourceList::MouseMove);
    QSignalSpy left(&t.list, &SourceList::MouseExit);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(t.list.mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(&t.list, &enter);
    MoveTo(&t.list, QPoint(33, 47));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&t.list, &leave);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).value<qint64>(), qint64(33));
    QCOMPARE(moved.at(0).at(1).value<qint64>(), qint64(47));
    QCOMPARE(left.count(), 1);
    // Leaving with no item under the pointer leaves the row lookup's complaint behind.
    QCOMPARE(t.list.ErrorCode(), qint64(0));
    QApplication::sendEvent(&t.list, &leave);
    QCOMPARE(t.list.ErrorCode(), qint64(2));
    QCOMPARE(t.list.ErrorMessage(), QStringLiteral("RowNumberOfItem: item = nil."));
  }

  void focusEvents() {
    TriangleList t(2);
    QSignalSpy got(&t.list, &SourceList::GotFocus);
    QSignalSpy lost(&t.list, &SourceList::LostFocus);
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&t.list, &out);
    QApplication::sendEvent(&t.list, &in);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(got.count(), 1);
  }

  void openIsRaisedOnceWhenShown() {
    SourceList list;
    QSignalSpy opened(&list, &SourceList::Open);
    list.show();
    list.hide();
    list.show();
    QCOMPARE(opened.count(), 1);
  }

  // Rows below the window can be reached and presses hit the row under the pointer.
  void wheelScrollsAndPressesFollow() {
    SourceList list;
    BuildLongList(list);
    Wheel(&list, QPoint(50, 50), -1);
    Click(&list, QPoint(100, 10));
    const int lines = QApplication::wheelScrollLines();
    QCOMPARE(list.SelectedItem()->Name, QStringLiteral("Item %1").arg(lines - 1));
    Wheel(&list, QPoint(50, 50), -100);
    Click(&list, QPoint(100, 90));
    QCOMPARE(list.SelectedItem()->Name, QStringLiteral("Item 29"));
    Wheel(&list, QPoint(50, 50), 100);
    Click(&list, QPoint(100, 30));
    QCOMPARE(list.SelectedItem()->Name, QStringLiteral("Item 0"));
  }

  void selectionComesIntoView() {
    SourceList list;
    BuildLongList(list);
    MoveTo(&list, QPoint(100, 10));
    QVERIFY(list.SelectRow(1));
    for (int i = 0; i < 10; ++i) QVERIFY(Key(&list, Qt::Key_Down));
    QCOMPARE(list.SelectedItem()->Name, QStringLiteral("Item 10"));
    const QImage shot = Snapshot(list);
    const QColor highlight = ColorExtensions::UIColor(47);
    // Left of the scroll bar the long list shows.
    QCOMPARE(shot.pixelColor(100, 95), highlight);
    QVERIFY(shot.pixelColor(100, 5) != highlight);
    // A press without a move in between still finds the row now under the pointer.
    Mouse(&list, QEvent::MouseButtonPress, QPoint(100, 10), Qt::LeftButton, Qt::LeftButton);
    Mouse(&list, QEvent::MouseButtonRelease, QPoint(100, 10), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(list.SelectedItem()->Name, QStringLiteral("Item 6"));

    QVERIFY(list.SelectItem(list.ChildWithParent(QStringLiteral("Item 25"), QString())));
    Click(&list, QPoint(100, 90));
    QCOMPARE(list.SelectedItem()->Name, QStringLiteral("Item 25"));
    QVERIFY(Key(&list, Qt::Key_Up));
    for (int i = 0; i < 30; ++i) Key(&list, Qt::Key_Up);
    Click(&list, QPoint(100, 10));
    QCOMPARE(list.SelectedItem()->Name, QStringLiteral("Item 0"));
  }

  // Rows taller than the list: a scroll bar at its right edge moves the rows, and the rows leave
  // it its room; rows that fit show none.
  void scrollBarWhileRowsOverflow() {
    SourceList list;
    BuildLongList(list);
    list.show();
    QVERIFY(EventLoopWait::WindowExposed(&list));
    auto* bar = list.findChild<QScrollBar*>();
    QVERIFY(bar && bar->isVisible());
    QCOMPARE(bar->geometry().right(), list.width() - 1);
    QCOMPARE(bar->maximum(), int(31 * list.RowHeight() - list.height()));
    bar->setValue(bar->maximum());
    Click(&list, QPoint(50, 90));
    QCOMPARE(list.SelectedItem()->Name, QStringLiteral("Item 29"));
    // Selecting by key brings the row into view, and the bar follows: "Item 0" is row 1.
    for (int i = 0; i < 29; ++i) Key(&list, Qt::Key_Up);
    QCOMPARE(list.SelectedItem()->Name, QStringLiteral("Item 0"));
    QCOMPARE(bar->value(), int(list.RowHeight()));
    list.resize(kWidth, int(31 * list.RowHeight()));
    QTRY_VERIFY(!bar->isVisible());
  }

  // A larger font gives taller rows and a list wide enough for its names.
  void rowsFollowTheFont() {
    SourceList list;
    BuildLongList(list);
    const qint64 normal = list.RowHeight();
    const int normalWidth = list.sizeHint().width();
    QFont font = list.font();
    font.setPixelSize(16);
    list.setFont(font);
    QVERIFY2(list.RowHeight() > normal, qPrintable(QString::number(list.RowHeight())));
    QVERIFY(list.sizeHint().width() > normalWidth);
    QCOMPARE(list.sizeHint().height(), int(31 * list.RowHeight()));
  }
};

VS_TEST(SourceListInputTest)
#include "SourceListInput_test.moc"
