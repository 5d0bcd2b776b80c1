// How a list shares its width when a text needs more than its column has: a column cuts its text
// only where the others keep nothing beyond their headings and cells, the sort indicator's room
// beside the headings it does not stand on included; and where the columns that stretch cut their
// own texts too, the columns designed to a width show theirs first.
#include <QFontMetrics>
#include <QTest>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"

namespace {
// The room a cell's text takes in the list's font.
int TextNeed(const SuperListBox& list, const QString& text) {
  return QFontMetrics(list.font()).horizontalAdvance(text) + 2 * int(SuperListBox::kTextInset);
}

int WidestText(const SuperListBox& list, int column) {
  int widest = 0;
  for (qint64 row = 0; row < list.RowCount(); ++row) widest = std::max(widest, TextNeed(list, list.CellText(row, column)));
  return widest;
}

void Fill(SuperListBox& list, const QStringList& headings, const QList<QStringList>& rows, const QString& widths,
          int width) {
  list.setColumnCount(int(headings.size()));
  list.setHeaderLabels(headings);
  list.setHeaderHidden(false);
  list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list.AddRows(rows);
  list.resize(width, 200);
  list.SetColumnWidths(widths);
}
}  // namespace

class SuperListBoxSharingTest : public QObject {
  Q_OBJECT
 private slots:
  // A name longer than the list beside a number and a short member list, under headings the user
  // may press: the name takes all the others do not need for their headings' texts and their
  // cells; the heading the list is sorted by keeps the indicator's room, and so does another one
  // once the list is sorted by it.
  void cutTextTakesTheIndicatorsRoom_data() {
    QTest::addColumn<int>("sortedBy");
    QTest::newRow("sorted by number") << 0;
    QTest::newRow("not sorted") << -1;
    QTest::newRow("sorted by name") << 1;
  }
  void cutTextTakesTheIndicatorsRoom() {
    QFETCH(int, sortedBy);
    const QStringList headings{QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Channels/Fixtures")};
    const QList<QStringList> rows{
        {QStringLiteral("1"), QStringLiteral("Front wash from the balcony rail, the side booms and the ladders"),
         QStringLiteral("C: 1-4")},
        {QStringLiteral("2"), QStringLiteral("Movers"), QStringLiteral("C: 3-4")}};
    // The headings' own room, beside no indicator.
    SuperListBox plain;
    Fill(plain, headings, rows, QStringLiteral("72,40%"), 500);
    SuperListBox list;
    Fill(list, headings, rows, QStringLiteral("72,40%"), 500);
    list.setHeadingsPressable(true);
    list.show();
    QVERIFY(EventLoopWait::WindowExposed(&list));
    list.SetSort(sortedBy, true);
    QCOMPARE(list.viewport()->width(), 500);
    QCOMPARE(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2), 500);
    QVERIFY2(list.columnWidth(1) < WidestText(list, 1), "the name is whole: the test shows nothing");
    for (const int column : {0, 2}) {
      // What the column keeps: its cells, its heading, and the indicator where it stands on it.
      const int keeps = std::max(WidestText(list, column),
                                 column == sortedBy ? list.HeadingWidth(column) : plain.HeadingWidth(column));
      QVERIFY2(plain.HeadingWidth(column) < list.HeadingWidth(column), "the indicator takes no room");
      QCOMPARE(list.columnWidth(column), keeps);
    }
    // Sorted by the member list, its heading has the indicator's room again, from the name.
    const int name = list.columnWidth(1);
    list.SetSort(2, false);
    QCOMPARE(list.columnWidth(2), list.HeadingWidth(2));
    QCOMPARE(list.columnWidth(1), name - (list.HeadingWidth(2) - plain.HeadingWidth(2)) +
                                      (sortedBy == 0 ? list.HeadingWidth(0) - plain.HeadingWidth(0) : 0));
  }

  // A log's dated times in a column designed to the time alone, beside messages that stretch and
  // are longer than the rest of the list: the times show whole, the messages give what they hold
  // beyond their headings, and the columns still fill the list.
  void designedColumnsShowTheirTextsFirst_data() {
    QTest::addColumn<QString>("widths");
    QTest::addColumn<int>("stretching");
    QTest::newRow("two sharing the rest") << "120,1*,1*" << 2;
    QTest::newRow("one sharing the rest") << "120,1*" << 1;
  }
  void designedColumnsShowTheirTextsFirst() {
    QFETCH(QString, widths);
    QFETCH(int, stretching);
    QStringList headings{QStringLiteral("Time")};
    QList<QStringList> rows;
    for (int row = 0; row < 4; ++row) {
      QStringList cells{QStringLiteral("11/14/23 10:1%1:20 PM").arg(row)};
      for (int column = 0; column < stretching; ++column)
        cells << QStringLiteral("Note On 64 @ 100, then the long system message %1").arg(row);
      rows << cells;
    }
    for (int column = 0; column < stretching; ++column) headings << QStringLiteral("Message %1").arg(column + 1);
    SuperListBox list;
    Fill(list, headings, rows, widths, 400);
    list.show();
    QVERIFY(EventLoopWait::WindowExposed(&list));
    QVERIFY2(TextNeed(list, list.CellText(0, 0)) > 120, "the time fits its designed width: the test shows nothing");
    QCOMPARE(list.columnWidth(0), WidestText(list, 0));
    int total = list.columnWidth(0);
    for (int column = 1; column <= stretching; ++column) {
      QVERIFY(list.columnWidth(column) < WidestText(list, column));
      QVERIFY(list.columnWidth(column) >= list.HeadingWidth(column));
      total += list.columnWidth(column);
    }
    QVERIFY2(std::abs(total - list.viewport()->width()) <= stretching, qPrintable(QString::number(total)));
  }
};

VS_TEST(SuperListBoxSharingTest)
#include "SuperListBoxSharing_test.moc"
