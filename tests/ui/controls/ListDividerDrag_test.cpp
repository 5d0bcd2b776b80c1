// A column divider the user drags with the mouse shares the list's width again at once, as a resize
// does: a column that cuts its text takes the room the drag frees, the last column ends at the
// list's edge, and the dragged column keeps the width the user gave it wherever that leaves the
// others room, a cut text beside it taking none of it. Where it does not, the others keep at least
// their headings' first letters and "…". The width holds through the widths its owner sets
// afterwards, until the owner hides the column or resets them. A list kept within its width shows
// its scroll bar while its columns' least widths reach past it.
#include <QFontMetricsF>
#include <QHeaderView>
#include <QList>
#include <QPoint>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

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

// Drags the divider right of `column` by `by` px, as a user's mouse does.
void DragDivider(SuperListBox& list, int by, int column = 0) {
  QWidget* header = list.header()->viewport();
  const int divider = list.header()->sectionViewportPosition(column + 1);
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(divider - 1, 8));
  QTest::mouseMove(header, QPoint(divider - 1 + by / 2, 8));
  QTest::mouseMove(header, QPoint(divider - 1 + by, 8));
  QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(divider - 1 + by, 8));
}

// Makes the change and waits until the list has shared its width again for it, however late that
// comes: a width that holds is checked after what would undo it.
bool SharedAgain(SuperListBox& list, const std::function<void()>& change) {
  const qint64 passes = list.widthWork().passes;
  change();
  return EventLoopWait::Until([&] { return list.widthWork().passes > passes; });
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
    QVERIFY(SharedAgain(list, [&] { list.resize(kDragListWidth + 1, 200); }));
    QVERIFY(SharedAgain(list, [&] { list.resize(kDragListWidth, 200); }));
    QCOMPARE(DragWidths(list), widths);
  }

  // The owner sets its widths again after the drag (its own, or the widths as shown, as shares of
  // the list): the dragged column keeps the user's width, the owner's percentages sharing what it
  // leaves, and a cut name coming afterwards takes none of it. Hiding the column or a reset ends
  // the user's width.
  void ownerWidthsLeaveTheDraggedWidth_data() {
    QTest::addColumn<QString>("widths");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("kept");
    // The name column's share of the list, where the owner gives one of its own.
    QTest::addColumn<double>("namePercent");
    const QString design = QStringLiteral("%1,40%").arg(kDragChannel);
    QTest::newRow("the design again") << design << false << true << 0.0;
    QTest::newRow("the widths shown, as shares") << QString() << false << true << 0.0;
    QTest::newRow("another share for the name, the rest its own")
        << QStringLiteral("%1,30%").arg(kDragChannel) << false << true << 30.0;
    QTest::newRow("shares for every other column")
        << QStringLiteral("%1,30%,35%").arg(kDragChannel) << false << true << 30.0;
    QTest::newRow("reset") << design << true << false << 0.0;
    QTest::newRow("hidden") << QStringLiteral("0,40%") << false << false << 0.0;
  }
  void ownerWidthsLeaveTheDraggedWidth() {
    QFETCH(QString, widths);
    QFETCH(bool, reset);
    QFETCH(bool, kept);
    QFETCH(double, namePercent);
    SuperListBox list;
    DragSetUp(list, false);
    QVERIFY(EventLoopWait::WindowExposed(&list));
    constexpr int by = 40;
    DragDivider(list, by);
    const int dragged = list.columnWidth(0);
    QCOMPARE(dragged, kDragChannel + by);
    const int view = list.viewport()->width();
    if (widths.isEmpty()) {
      QStringList shares;
      for (const int width : DragWidths(list)) shares << QString::number(100.0 * width / view, 'f', 1) + u'%';
      widths = shares.join(u',');
    }
    if (reset)
      list.ResetColumnWidths(widths);
    else
      list.SetColumnWidths(widths);
    const bool hidden = widths.startsWith(QLatin1String("0,"));
    QCOMPARE(list.columnWidth(0), kept ? dragged : hidden ? 0 : kDragChannel);
    if (namePercent > 0) {
      // The room the drag took beyond the owner's width comes from the column taking the rest,
      // else from the owner's shares alike.
      const QStringList fields = widths.split(u',');
      double shares = 0;
      for (const QString& field : fields.mid(1)) shares += field.chopped(1).toDouble();
      const double name = fields.size() < kDragColumns
                              ? view * namePercent / 100
                              : view * namePercent / 100 * (view * shares / 100 - by) / (view * shares / 100);
      QVERIFY2(std::abs(list.columnWidth(1) - name) <= 1,
               qPrintable(QStringLiteral("the name column is %1 px wide, not %2").arg(list.columnWidth(1)).arg(name)));
    }
    // A name cut in its column takes room from the columns beside it, but not from the user's: the
    // widths shared again for it, however late that comes.
    const QList<int> before = DragWidths(list);
    QVERIFY(SharedAgain(list, [&] {
      list.SetCellText(1, 1, QStringLiteral("Desk by the stage door, with a long name for the house crew"));
    }));
    QVERIFY2(list.columnWidth(1) > before[1], "the cut name took no room");
    if (kept) QCOMPARE(list.columnWidth(0), dragged);
    QCOMPARE(list.header()->sectionViewportPosition(2) + list.columnWidth(2), view);
    // Once hidden, the user's width is gone: the column comes back at the owner's.
    if (hidden) {
      list.SetColumnWidths(QStringLiteral("%1,40%").arg(kDragChannel));
      QVERIFY(list.columnWidth(0) < dragged);
    }
  }

  // A column dragged narrower than its text cuts it, as the user chose, rather than taking the
  // room back from the columns beside it when the list shares its width again: for a longer name,
  // for a resize.
  void cutColumnDraggedNarrowerStays() {
    SuperListBox list;
    DragSetUp(list, true);
    QVERIFY(EventLoopWait::WindowExposed(&list));
    const int before = list.columnWidth(1);
    constexpr int by = -60;
    DragDivider(list, by, 1);
    QCOMPARE(list.columnWidth(1), before + by);
    QVERIFY(SharedAgain(list, [&] {
      list.SetCellText(0, 1, QStringLiteral("Stage door with a longer name for the house crew and the desk"));
    }));
    QCOMPARE(list.columnWidth(1), before + by);
    QVERIFY(SharedAgain(list, [&] { list.resize(kDragListWidth + 1, 200); }));
    QVERIFY(SharedAgain(list, [&] { list.resize(kDragListWidth, 200); }));
    QCOMPARE(list.columnWidth(1), before + by);
    QCOMPARE(list.header()->sectionViewportPosition(2) + list.columnWidth(2), list.viewport()->width());
  }

  // Narrower than its columns' least widths, a list kept within its width shows its scroll bar, and
  // the mouse reaches the last column's end by it; wide enough again, the bar goes.
  void narrowListShowsItsScrollBar() {
    SuperListBox list;
    DragSetUp(list, true);
    QVERIFY(EventLoopWait::WindowExposed(&list));
    QScrollBar* bar = list.horizontalScrollBar();
    QVERIFY(!bar->isVisible());
    list.resize(60, 200);
    QVERIFY(EventLoopWait::Until([&] { return bar->isVisible(); }));
    const auto lastEnd = [&] { return list.header()->sectionViewportPosition(2) + list.columnWidth(2); };
    QVERIFY(lastEnd() > list.viewport()->width());
    // The bar's right arrow, pressed as often as the columns are wide in steps.
    const int presses = list.header()->length() / std::max(1, bar->singleStep()) + 1;
    for (int press = 0; press < presses && bar->value() < bar->maximum(); ++press)
      QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY2(lastEnd() <= list.viewport()->width(),
             qPrintable(QStringLiteral("the last column ends at %1 px in %2 px").arg(lastEnd()).arg(list.viewport()->width())));
    list.resize(kDragListWidth, 200);
    QVERIFY(EventLoopWait::Until([&] { return !bar->isVisible(); }));
    QCOMPARE(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(lastEnd(), list.viewport()->width());
  }
};

VS_TEST(ListDividerDragTest)
#include "ListDividerDrag_test.moc"
