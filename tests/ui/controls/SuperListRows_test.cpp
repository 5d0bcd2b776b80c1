// The rows of a list: seeded random histories of rows put in, taken out, moved, placed and put in
// a new order, checked step by step against a plain list of what was done (every row at its
// place, each found by its place and its place by it, a kept index following its row, each change
// told as the one signal it is told as); and what placing rows costs, counted in the steps the
// order took, for lists of 1,000 to 100,000 rows.
#include <QList>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "TestRegistry.h"
#include "base/SuperListRows.h"

namespace {
QList<SuperListRows::NewRow> Made(qint64& next, qint64 count) {
  QList<SuperListRows::NewRow> rows;
  for (qint64 i = 0; i < count; ++i) rows.append({{QStringLiteral("r%1").arg(next++)}, {}});
  return rows;
}

// Where the rows at `rows` go when placed at `places`: the rows that stay in their order, each
// place filled by the moved row whose place it is (or one whose place has passed), else by the
// next row that stays.
QStringList Placed(const QStringList& before, const QList<qint64>& rows, const QList<qint64>& places) {
  QList<std::pair<qint64, qint64>> moved;
  for (qsizetype i = 0; i < rows.size(); ++i) moved.append({places.at(i), rows.at(i)});
  std::sort(moved.begin(), moved.end());
  QStringList after;
  qsizetype next = 0;
  for (qint64 row = 0; after.size() < before.size();) {
    if (next < moved.size() && (moved.at(next).first <= after.size() || row >= before.size())) {
      after.append(before.at(moved.at(next++).second));
      continue;
    }
    if (!rows.contains(row)) after.append(before.at(row));
    ++row;
  }
  return after;
}

// Distinct places among `count`, `many` of them, in a random order.
QList<qint64> Distinct(QRandomGenerator& random, qint64 count, qint64 many) {
  QList<qint64> places;
  while (places.size() < std::min(many, count)) {
    const qint64 place = random.bounded(count);
    if (!places.contains(place)) places.append(place);
  }
  return places;
}
}  // namespace

class SuperListRowsTest : public QObject {
  Q_OBJECT

 private slots:
  void historiesKeepEveryRowInPlace_data() {
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 20270102u, 77u, 4242u, 9001u}) QTest::addRow("seed %u", seed) << seed;
  }
  void historiesKeepEveryRowInPlace() {
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    SuperListRows rows;
    QStringList expected;
    qint64 next = 0;
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&rows, &QAbstractItemModel::rowsMoved);
    QSignalSpy layouts(&rows, &QAbstractItemModel::layoutChanged);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    // An index kept as the selection keeps its: it follows its row wherever it goes.
    QPersistentModelIndex kept;
    QString keptText;
    for (int step = 0; step < 600; ++step) {
      const qint64 count = expected.size();
      const QList<int> before{int(inserted.count()), int(removed.count()), int(moved.count()), int(layouts.count()),
                              int(resets.count())};
      QList<int> told(5, 0);
      const int kind = count == 0 ? 0 : int(random.bounded(count > 300 ? 7 : 6));
      QString what;
      if (kind == 0) {
        const qint64 at = random.bounded(count + 1);
        const qint64 many = 1 + random.bounded(count < 20 ? 40 : 8);
        const QList<SuperListRows::NewRow> made = Made(next, many);
        rows.Insert(at, made);
        for (qint64 i = 0; i < many; ++i) expected.insert(at + i, made.at(i).texts.first());
        told[0] = 1;
        what = QStringLiteral("insert %1 at %2").arg(many).arg(at);
      } else if (kind == 1) {
        const qint64 at = random.bounded(count);
        const qint64 many = 1 + random.bounded(std::min<qint64>(count - at, 6));
        const SuperListRow* leaving = rows.Row(at);
        rows.Remove(at, many);
        expected.remove(at, many);
        // Taken out: no longer one of the rows (asked before anything else is made).
        QCOMPARE(rows.PlaceOf(leaving), qint64(-1));
        told[1] = 1;
        what = QStringLiteral("remove %1 at %2").arg(many).arg(at);
      } else if (kind == 2) {
        const qint64 from = random.bounded(count);
        const qint64 to = random.bounded(count);
        rows.Move(from, to);
        expected.move(from, to);
        told[2] = from != to ? 1 : 0;
        what = QStringLiteral("move %1 to %2").arg(from).arg(to);
      } else if (kind == 3 || kind == 4) {
        const QList<qint64> from = Distinct(random, count, 2 + random.bounded(12));
        QList<qint64> to;
        // Places anywhere, some taken twice, some past the end.
        for (qsizetype i = 0; i < from.size(); ++i) to.append(random.bounded(count + 3));
        const QStringList after = Placed(expected, from, to);
        rows.Place(from, to);
        told[3] = after != expected ? 1 : 0;
        expected = after;
        what = QStringLiteral("place %1").arg(from.size());
      } else if (kind == 5) {
        QList<qint64> order;
        for (qint64 i = 0; i < count; ++i) order.append(i);
        // Now a shuffle of all, now a few swapped.
        if (random.bounded(2) == 0) {
          std::shuffle(order.begin(), order.end(), random);
        } else {
          for (int swaps = 0; swaps < 3; ++swaps) order.swapItemsAt(random.bounded(count), random.bounded(count));
        }
        QStringList after;
        for (qint64 place : std::as_const(order)) after.append(expected.at(place));
        rows.Reorder(order);
        told[3] = after != expected ? 1 : 0;
        expected = after;
        what = QStringLiteral("reorder");
      } else {
        rows.Clear();
        expected.clear();
        told[4] = 1;
        what = QStringLiteral("clear");
      }
      const QString where = QStringLiteral("step %1 (%2)").arg(step).arg(what);
      const QList<int> after{int(inserted.count()), int(removed.count()), int(moved.count()), int(layouts.count()),
                             int(resets.count())};
      for (int signal = 0; signal < 5; ++signal)
        QVERIFY2(after.at(signal) - before.at(signal) == told.at(signal), qPrintable(where));
      QCOMPARE(rows.RowCount(), qint64(expected.size()));
      QCOMPARE(rows.rowCount(), int(expected.size()));
      // Walked in order, and found by place and by row.
      for (qint64 place = 0; place < expected.size(); ++place) {
        QVERIFY2(rows.TextOf(place, 0) == expected.at(place), qPrintable(where + QStringLiteral(" at %1").arg(place)));
        QVERIFY2(rows.PlaceOf(rows.Row(place)) == place, qPrintable(where));
      }
      // Asked out of order: from the end back, and at random.
      for (qint64 place = qint64(expected.size()) - 1; place >= 0; place -= 1 + random.bounded(7))
        QVERIFY2(rows.Text(place, 0) == expected.at(place), qPrintable(where));
      QVERIFY(!rows.Row(-1) && !rows.Row(expected.size()));
      if (kept.isValid()) {
        QVERIFY2(expected.contains(keptText), qPrintable(where));
        QVERIFY2(kept.row() == expected.indexOf(keptText), qPrintable(where));
      } else {
        QVERIFY2(!expected.contains(keptText) || keptText.isEmpty(), qPrintable(where));
      }
      if (!expected.isEmpty() && (!kept.isValid() || random.bounded(20) == 0)) {
        const qint64 place = random.bounded(qint64(expected.size()));
        kept = QPersistentModelIndex(rows.index(int(place), 0));
        keptText = expected.at(place);
      }
    }
  }

  // Rows placed among many: each placement costs what its rows cost, some log n steps each, not a
  // step for each row of the list; rows put in, taken out or moved alike. A new order of them all
  // costs a step for each row.
  void placingCostsTheRowsPlaced_data() {
    QTest::addColumn<int>("count");
    for (int count : {1000, 10000, 100000}) QTest::addRow("%d rows", count) << count;
  }
  void placingCostsTheRowsPlaced() {
    QFETCH(int, count);
    constexpr qint64 kPlaced = 16;
    QRandomGenerator random(20270102);
    SuperListRows rows;
    qint64 next = 0;
    // Put in as a listing puts them: a few at a time.
    while (rows.RowCount() < count)
      rows.Insert(random.bounded(rows.RowCount() + 1), Made(next, std::min(kPlaced, count - rows.RowCount())));
    const qint64 depth = qint64(std::ceil(std::log2(double(count))));
    // Each row placed passes some log n rows on its way out and as many on its way back.
    const qint64 bound = 16 * kPlaced * depth;
    qint64 most = 0;
    QString over;  // the first change past the bound
    const auto note = [&](qint64 steps, const char* what) {
      most = std::max(most, steps);
      if (steps > bound && over.isEmpty())
        over = QStringLiteral("%1 among %2 rows took %3 steps").arg(QLatin1String(what)).arg(count).arg(steps);
    };
    for (int round = 0; round < 50; ++round) {
      const QList<qint64> from = Distinct(random, count, kPlaced);
      QList<qint64> to;
      for (qsizetype i = 0; i < from.size(); ++i) to.append(random.bounded(count));
      qint64 before = rows.orderSteps();
      rows.Place(from, to);
      note(rows.orderSteps() - before, "placing 16");
      before = rows.orderSteps();
      rows.Insert(random.bounded(rows.RowCount() + 1), Made(next, kPlaced));
      note(rows.orderSteps() - before, "putting 16 in");
      before = rows.orderSteps();
      rows.Remove(random.bounded(rows.RowCount() - kPlaced), kPlaced);
      note(rows.orderSteps() - before, "taking out 16");
      before = rows.orderSteps();
      for (qint64 i = 0; i < kPlaced; ++i) rows.Move(random.bounded(rows.RowCount()), random.bounded(rows.RowCount()));
      note(rows.orderSteps() - before, "moving 16");
    }
    QCOMPARE(rows.RowCount(), qint64(count));
    QVERIFY2(over.isEmpty(), qPrintable(over));
    qInfo("%d rows: at most %lld steps to place, put in, take out or move 16 (bound %lld)", count, most, bound);
  }
};

VS_TEST(SuperListRowsTest)
#include "SuperListRows_test.moc"
