// A column divider the user drags with the mouse shares the list's width again at once, as a resize
// does: a column that cuts its text takes the room the drag frees, the last column ends at the
// list's edge, and the dragged column keeps the width the user gave it wherever that leaves the
// others room, a cut text beside it taking none of it. Where it does not, the others keep at least
// their headings' first letters and "…".
#include <QFontMetricsF>
#include <QHeaderView>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"

namespace {
constexpr int kDragColumns = 3;
constexpr int kDragChannel = 140;
constexpr int kDragListWidth = 420;

// A list that does not scroll sideways, whose details have room to spare in the rest; with a long
// name the name column cuts it in its share and takes what the number column holds beyond its
// heading.
void DragSetUp(SuperListBox& list, bool longName) {
  list.setColumnCount(kDragColumns);
  list.setHeaderLabels({QStringLiteral("Channel"), QStringLiteral("Name"), QStringLiteral("Details")});
  list.setHeaderHidden(false);
  list.header()->setMinimumSectionSize(0);
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list.AddRows({{QStringLiteral("1"),
                 longName ? QStringLiteral("Stage door with a long name for the house crew") : QStringLiteral("Stage"),
                 QStringLiteral("On")},
                {QStringLiteral("2"), QStringLiteral("Desk"), QStringLiteral("Off")}});
  list.resize(kDragListWidth, 200);
  list.SetColumnWidths(QStringLiteral("%1,40%").arg(kDragChannel));
  list.show();
}

QList<int> DragWidths(const SuperListBox& list) {
  QList<int> widths;
  for (int column = 0; column < kDragColumns; ++column) widths << list.columnWidth(column);
  return widths;
}

// Drags the divider right of the first column by `by` px, as a user's mouse does.
void DragDivider(SuperListBox& list, int by) {
  QWidget* header = list.header()->viewport();
  const int divider = list.header()->sectionViewportPosition(1);
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(divider - 1, 8));
  QTest::mouseMove(header, QPoint(divider - 1 + by / 2, 8));
  QTest::mouseMove(header, QPoint(divider - 1 + by, 8));
  QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(divider - 1 + by, 8));
}
}  // namespace

class ListDividerDragTest : public QObject {
  Q_OBJECT
 private slots:
  void dragSharesTheWidthAgain_data() {
    QTest::addColumn<bool>("longName");
    QTest::addColumn<int>("by");
    QTest::addColumn<bool>("fits");
    QTest::newRow("narrower") << false << -50 << true;
    QTest::newRow("wider, within the room") << false << 40 << true;
    QTest::newRow("wider than the list") << false << 600 << false;
    QTest::newRow("beside a cut name, wider") << true << 60 << true;
    QTest::newRow("beside a cut name, wider than the list") << true << 600 << false;
  }
  void dragSharesTheWidthAgain() {
    QFETCH(bool, longName);
    QFETCH(int, by);
    QFETCH(bool, fits);
    SuperListBox list;
    DragSetUp(list, longName);
    QVERIFY(EventLoopWait::WindowExposed(&list));
    const int before = list.columnWidth(0);
    DragDivider(list, by);
    const QList<int> widths = DragWidths(list);
    const int view = list.viewport()->width();
    const int lastEnd = list.header()->sectionViewportPosition(2) + widths[2];
    QVERIFY2(lastEnd == view, qPrintable(QStringLiteral("the last column ends at %1 px in %2 px").arg(lastEnd).arg(view)));
    const QFontMetricsF headings(list.header()->font());
    for (int column = 1; column < kDragColumns; ++column) {
      const QString cut = list.HeadingText(column).left(2) + QChar(0x2026);
      QVERIFY2(widths[column] >= headings.horizontalAdvance(cut),
               qPrintable(QStringLiteral("column %1 is %2 px wide").arg(column).arg(widths[column])));
    }
    if (fits) {
      QCOMPARE(widths[0], before + by);
    } else {
      // The user's width gives way only as far as the others need.
      QVERIFY2(widths[0] > before && widths[0] < before + by,
               qPrintable(QStringLiteral("the dragged column is %1 px wide").arg(widths[0])));
    }
    // The widths are shared as a resize shares them: one there and back changes none.
    list.resize(kDragListWidth + 1, 200);
    list.resize(kDragListWidth, 200);
    QCOMPARE(DragWidths(list), widths);
  }
};

VS_TEST(ListDividerDragTest)
#include "ListDividerDrag_test.moc"
