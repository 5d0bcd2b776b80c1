// The work a list's column widths do while its rows come, change and go a turn of the event loop
// at a time, as a show's records load one reply after another: each text is measured once as it
// comes, the widths are set again only once what the texts need has changed, and they end as a
// list made at once with the same rows has them.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"

namespace {
constexpr int kWidthsColumns = 3;

// A text of `length` characters; texts of one length are the same text, so that which of them a
// list measures does not change the width it finds.
QString WidthsText(int length) {
  static const QString words = QStringLiteral("Fade up the stage wash, then the specials on the second act. ").repeated(8);
  return words.left(length);
}

QStringList WidthsRow(int row) {
  return {WidthsText(row % 61 + 1), WidthsText(row % 37 + 5), WidthsText(row % 7 + 1)};
}

// A list whose first two columns are designed narrower than their longest texts and take what
// those need from the last one, which has room to spare: their widths are what the texts measured
// need. Its scroll bar always shows, so that only the texts change what the columns get.
void WidthsSetUp(SuperListBox& list) {
  list.setColumnCount(kWidthsColumns);
  list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list.resize(1000, 200);
  list.SetColumnWidths(QStringLiteral("100,100"));
  list.show();
  QVERIFY(EventLoopWait::WindowExposed(&list));
}

QStringList WidthsTexts(const SuperListBox& list, qint64 row) {
  QStringList texts;
  for (int column = 0; column < kWidthsColumns; ++column) texts << list.CellText(row, column);
  return texts;
}

// The column widths of a list made at once with the rows `list` holds now.
QList<int> WidthsOfFreshList(const SuperListBox& list) {
  SuperListBox fresh;
  QList<QStringList> rows;
  for (qint64 row = 0; row < list.RowCount(); ++row) rows << WidthsTexts(list, row);
  fresh.AddRows(rows);
  WidthsSetUp(fresh);
  QCoreApplication::processEvents();
  QList<int> widths;
  for (int column = 0; column < kWidthsColumns; ++column) widths << fresh.columnWidth(column);
  return widths;
}

QList<int> WidthsOf(const SuperListBox& list) {
  QList<int> widths;
  for (int column = 0; column < kWidthsColumns; ++column) widths << list.columnWidth(column);
  return widths;
}
}  // namespace

class SuperListBoxWidthsTest : public QObject {
  Q_OBJECT
 private slots:
  // Rows come or are filled one a turn; or, in a list longer than the rows measured, rows come at
  // its top and push the longest text past them; or the longest texts, as many as are measured of
  // a column, are shortened or taken away one a turn, so that texts not measured before come to
  // count. The widths are those of a list made at once; rows that come or are filled have each of
  // their texts measured once at most.
  void widthsFollowTheRowsATurnAtATime_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("turns");
    QTest::newRow("rows come one a turn") << "come" << 0 << 300;
    QTest::newRow("rows filled one a turn") << "fill" << 300 << 300;
    QTest::newRow("rows come at the top of a long list") << "top" << SuperListBox::kMeasuredRows + 10 << 10;
    QTest::newRow("the longest texts shortened") << "shorten" << SuperListBox::kMeasuredTexts + 8
                                                 << SuperListBox::kMeasuredTexts;
    QTest::newRow("the longest texts taken away") << "take away" << SuperListBox::kMeasuredTexts + 8
                                                  << SuperListBox::kMeasuredTexts;
  }
  void widthsFollowTheRowsATurnAtATime() {
    QFETCH(QString, road);
    QFETCH(int, rows);
    QFETCH(int, turns);
    SuperListBox list;
    QList<QStringList> texts;
    for (int row = 0; row < rows; ++row) {
      texts << (road == u"fill" ? QStringList(kWidthsColumns) : WidthsRow(row));
      // Rows as many as are measured of a column, longer than the few after them.
      if (road == u"shorten" || road == u"take away")
        texts.last()[0] = WidthsText(row < SuperListBox::kMeasuredTexts ? 40 + row : 30);
    }
    // The longest name sits just above the last row measured.
    if (road == u"top") texts[SuperListBox::kMeasuredRows - 5][0] = WidthsText(90);
    list.AddRows(texts);
    WidthsSetUp(list);
    QCoreApplication::processEvents();
    const QList<int> atFirst = WidthsOf(list);
    const qint64 before = list.widthWork().measuredTexts;
    for (int turn = 0; turn < turns; ++turn) {
      if (road == u"come") list.AddRow(WidthsRow(turn));
      if (road == u"fill")
        for (int column = 0; column < kWidthsColumns; ++column) list.SetCellText(turn, column, WidthsRow(turn)[column]);
      if (road == u"top") list.InsertRows(0, {WidthsRow(turn)}, 0, {QVariant()});
      if (road == u"shorten") list.SetCellText(turn, 0, WidthsText(5));
      if (road == u"take away") list.RemoveRow(0);
      QCoreApplication::processEvents();
    }
    const QList<int> widths = WidthsOf(list);
    QCOMPARE(widths, WidthsOfFreshList(list));
    // The roads that take the longest texts away narrow the first column.
    if (road != u"come" && road != u"fill") QVERIFY2(widths[0] < atFirst[0], qPrintable(QString::number(widths[0])));
    if (road == u"come" || road == u"fill") {
      const qint64 measured = list.widthWork().measuredTexts - before;
      QVERIFY2(measured <= qint64(turns) * kWidthsColumns,
               qPrintable(QStringLiteral("%1 texts measured for %2 rows").arg(measured).arg(turns)));
    }
  }

  // Rows set in place keep their items and tell the cells that changed as one range: the widths
  // follow them as they do one change at a time, and the rows left over go.
  void rowsSetInPlaceShareTheWidthAgain() {
    SuperListBox list;
    QList<QStringList> rows;
    for (int row = 0; row < 40; ++row) rows << WidthsRow(row);
    list.AddRows(rows);
    WidthsSetUp(list);
    QCoreApplication::processEvents();
    const QTreeWidgetItem* first = list.topLevelItem(0);
    QList<QStringList> next = rows.mid(0, 30);
    next[3][0] = WidthsText(90);
    next[7][1] = WidthsText(2);
    QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
    list.SetRows(next);
    QCOMPARE(list.topLevelItem(0), first);
    QCOMPARE(list.RowCount(), qint64(30));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 3);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 7);
    QCOMPARE(WidthsTexts(list, 3), next[3]);
    QCoreApplication::processEvents();
    QCOMPARE(WidthsOf(list), WidthsOfFreshList(list));
  }

  // Rows of the same texts come one a turn: once the first is in, what the texts need stays the
  // same, and the widths are not set again; only the first of a column's longest texts are
  // measured.
  void widthsStayWhileTheTextsNeedNoMore() {
    SuperListBox list;
    WidthsSetUp(list);
    const SuperListBox::WidthWork before = list.widthWork();
    for (int row = 0; row < 300; ++row) {
      list.AddRow({QStringLiteral("Cue"), QStringLiteral("Fade up the stage wash"), QStringLiteral("3.00")});
      QCoreApplication::processEvents();
    }
    QCOMPARE(list.widthWork().passes - before.passes, qint64(1));
    QCOMPARE(list.widthWork().measuredTexts - before.measuredTexts, qint64(kWidthsColumns * SuperListBox::kMeasuredTexts));
    QCOMPARE(WidthsOf(list), WidthsOfFreshList(list));
  }
};

VS_TEST(SuperListBoxWidthsTest)
#include "SuperListBoxWidths_test.moc"
