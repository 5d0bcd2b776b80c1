// The grid that puts as many cells a row as its width holds: how many at a width, in which order,
// its least width, and reflowing when a widget asks for more room.
#include <QGridLayout>
#include <QTest>
#include <algorithm>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/FlowGrid.h"

namespace {
constexpr int kFlowCaption = 50, kFlowValue = 70, kFlowGap = 10;

// Five cells of a caption 50 wide and a value 70 wide, at most three a row, 10 apart, no spacing
// of the grid's own: a row of n cells is 120 n + 10 (n - 1) wide. The grid lies in a window, as on
// a page, at the width it is given.
struct FlowFive {
  QWidget window;
  FlowGrid& grid = *new FlowGrid(2, 3, kFlowGap, &window);
  QList<QWidget*> values;
  void Show(int width) {
    window.resize(std::max(width, 400), 300);
    grid.setGeometry(0, 0, width, 200);
    window.show();
  }
  FlowFive() {
    grid.grid()->setSpacing(0);
    for (int i = 0; i < 5; ++i) {
      auto* caption = new QWidget;
      caption->setFixedSize(kFlowCaption, 20);
      auto* value = new QWidget;
      value->setMinimumSize(kFlowValue, 20);
      values << value;
      grid.AddCell({caption, value});
    }
  }
  // The cell's row and column (in cells) of the value of cell i.
  QPoint Place(int i) const {
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid.grid()->getItemPosition(grid.grid()->indexOf(values[i]), &row, &column, &rowSpan, &columnSpan);
    return QPoint(column / 3, row);
  }
};
}  // namespace

class FlowGridTest : public QObject {
  Q_OBJECT
 private slots:
  void cellsARowByWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("three fit exactly") << 380 << 3;
    QTest::newRow("a pixel short of three") << 379 << 2;
    QTest::newRow("two fit exactly") << 250 << 2;
    QTest::newRow("a pixel short of two") << 249 << 1;
    QTest::newRow("wide") << 2000 << 3;
  }
  void cellsARowByWidth() {
    QFETCH(int, width);
    FlowFive five;
    five.Show(width);
    QVERIFY(EventLoopWait::WindowExposed(&five.window));
    QTEST(five.grid.columns(), "columns");
    // Row by row, in the order the cells were added.
    const int columns = five.grid.columns();
    for (int i = 0; i < 5; ++i) QCOMPARE(five.Place(i), QPoint(i % columns, i / columns));
    // Nothing reaches past the grid's width.
    for (const QWidget* value : std::as_const(five.values)) QVERIFY(value->geometry().right() < std::max(width, 120));
  }

  // Its least width is one cell's: a layout may make it that narrow, never needs it wider.
  void leastWidthIsOneCell() {
    FlowFive five;
    QCOMPARE(five.grid.minimumSizeHint().width(), kFlowCaption + kFlowValue);
  }

  // A widget that asks for more room reflows the grid at the width it has.
  void reflowsWhenAWidgetGrows() {
    FlowFive five;
    five.Show(380);
    QVERIFY(EventLoopWait::WindowExposed(&five.window));
    QCOMPARE(five.grid.columns(), 3);
    five.values[4]->setMinimumWidth(kFlowValue + 1);
    QTRY_COMPARE(five.grid.columns(), 2);
  }
};
VS_TEST(FlowGridTest)
#include "FlowGrid_test.moc"
