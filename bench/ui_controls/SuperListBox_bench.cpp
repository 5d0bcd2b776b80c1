// Costs of the list box every list is built on, at 10,000 rows, beside a plain QTreeWidget doing
// the same work in the same run: filling, finding rows by name, selecting by section and item,
// painting every row, and sorting in natural order. The ratio shows what the list box's own
// painting and bookkeeping cost beside the item widget Qt offers for rows. Then a list that shares its
// width among its columns (3 columns, 20,000 rows) with one cell of 100,000 and of 1,000,000
// characters: a change of another cell, and a resize, each until the list has repainted (goal
// < 50 ms).
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <random>

#include "NaturalOrder.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"

namespace {
constexpr int kRows = 10000;
constexpr int kRowsPerSection = 100;  // a section row, then 99 items
constexpr int kSectionCount = kRows / kRowsPerSection;
constexpr int kLookups = 100;
constexpr int kSelections = 100;
constexpr int kRowHeight = 20;
constexpr QSize kWindow(480, 640);

QString ItemName(int number) { return QStringLiteral("Cue %1").arg(number); }

// 100 sections of 99 items; the item names are numbered in a shuffled order so that a natural
// sort has real work to do (a plain text sort would put "Cue 10" before "Cue 9").
QList<QStringList> MakeRows() {
  std::vector<int> numbers(kRows - kSectionCount);
  std::iota(numbers.begin(), numbers.end(), 1);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(20261216));
  QList<QStringList> rows;
  rows.reserve(kRows);
  auto number = numbers.begin();
  for (int row = 0; row < kRows; ++row) {
    if (row % kRowsPerSection == 0) {
      rows.append({QStringLiteral("-Section %1").arg(row / kRowsPerSection), QString(), QString()});
    } else {
      rows.append({ItemName(*number++), QString::number(row), QStringLiteral("comment %1").arg(row % 37)});
    }
  }
  return rows;
}

// Names looked up, spread from the top to the bottom of the list.
QStringList LookupNames(const QList<QStringList>& rows) {
  QStringList names;
  for (int i = 0; i < kLookups; ++i) {
    const int row = int(qint64(kRows - 1) * (i + 1) / kLookups) | 1;  // odd rows are never section rows
    names.append(rows[row][0]);
  }
  return names;
}

// The same work done by either widget.
class ListUnderTest {
 public:
  virtual ~ListUnderTest() = default;
  virtual QAbstractItemView& Widget() = 0;
  virtual qint64 Rows() = 0;
  virtual QString FirstText(int row) = 0;
  virtual void Fill(const QList<QStringList>& rows) = 0;
  virtual qint64 Find(const QString& name) = 0;
  // Selects the item of the section (a section row and the first item row below it are both
  // item 0, so item n is n + 1 rows below the section row) and reads
  // the selection back as section and item; answers the row selected.
  virtual qint64 SelectSectioned(qint64 section, qint64 item) = 0;
  virtual void Sort(Qt::SortOrder order) = 0;

  // Every row painted once: the window is scrolled a page at a time and rendered.
  qint64 RepaintAllRows(QImage& image) {
    QScrollBar* bar = Widget().verticalScrollBar();
    qint64 pages = 0;
    for (int value = 0;; value += bar->pageStep()) {
      bar->setValue(value);
      Widget().render(&image);
      ++pages;
      if (value >= bar->maximum()) break;
    }
    return pages;
  }

 protected:
  static void Prepare(QAbstractItemView& widget) {
    widget.setSelectionMode(QAbstractItemView::SingleSelection);
    widget.resize(kWindow);
    widget.show();
  }
};

class SuperListBoxUnderTest : public ListUnderTest {
 public:
  SuperListBoxUnderTest() {
    mList.setColumnCount(3);
    mList.setHeaderHidden(true);
    Prepare(mList);
    mList.SetDefaultRowHeight(kRowHeight);
    mList.SetColumnWidths(QStringLiteral("50%,80,*"));
    mList.RowComparison = [this](qint64 first, qint64 second, qint64 column, qint64& result) {
      result = NaturalOrder::NaturalSort(mList.CellText(first, column), mList.CellText(second, column));
      return true;
    };
  }
  QAbstractItemView& Widget() override { return mList; }
  qint64 Rows() override { return mList.RowCount(); }
  QString FirstText(int row) override { return mList.CellText(row, 0); }
  void Fill(const QList<QStringList>& rows) override {
    mList.DeleteAllRows();
    mList.AddRows(rows);
  }
  qint64 Find(const QString& name) override { return mList.FindRowByName(name, 0); }
  qint64 SelectSectioned(qint64 section, qint64 item) override {
    mList.SetSectionedSelection(section, item);
    qint64 readSection = 0;
    qint64 readItem = 0;
    mList.GetSectionedSelection(readSection, readItem);
    return readSection == section && readItem == item ? mList.selectedRow() : -1;
  }
  void Sort(Qt::SortOrder order) override {
    mList.header()->setSortIndicatorShown(true);
    mList.header()->setSortIndicator(0, order);
    mList.SortWithNoUpdates();
  }

 private:
  SuperListBox mList;
};

// A row of the plain tree widget that orders itself naturally by the first column.
class NaturalItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override {
    return NaturalOrder::NaturalSort(text(0), other.text(0)) < 0;
  }
};

class PlainTreeUnderTest : public ListUnderTest {
 public:
  PlainTreeUnderTest() {
    mTree.setColumnCount(3);
    mTree.setUniformRowHeights(true);
    mTree.setRootIsDecorated(false);
    mTree.setHeaderHidden(true);
    Prepare(mTree);
    mTree.setColumnWidth(0, kWindow.width() / 2);
    mTree.setColumnWidth(1, 80);
  }
  QAbstractItemView& Widget() override { return mTree; }
  qint64 Rows() override { return mTree.topLevelItemCount(); }
  QString FirstText(int row) override { return mTree.topLevelItem(row)->text(0); }
  void Fill(const QList<QStringList>& rows) override {
    mTree.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& cells : rows) items.append(new NaturalItem(cells));
    mTree.addTopLevelItems(items);
  }
  qint64 Find(const QString& name) override {
    const QList<QTreeWidgetItem*> found = mTree.findItems(name, Qt::MatchFixedString, 0);
    return found.isEmpty() ? -1 : mTree.indexOfTopLevelItem(found.first());
  }
  qint64 SelectSectioned(qint64 section, qint64 item) override {
    qint64 target = -1;
    Walk([&](int row, qint64 s, qint64 i) {
      if (s == section && i == item) target = row;
      return target < 0;
    });
    if (target < 0) return -1;
    mTree.setCurrentItem(mTree.topLevelItem(int(target)));
    QTreeWidgetItem* selected = mTree.currentItem();
    qint64 readSection = -1;
    qint64 readItem = -1;
    Walk([&](int row, qint64 s, qint64 i) {
      readSection = s;
      readItem = i;
      return mTree.topLevelItem(row) != selected;
    });
    return readSection == section && readItem == item ? target : -1;
  }
  void Sort(Qt::SortOrder order) override { mTree.sortItems(0, order); }

 private:
  // Rows as section and item; visit answers false to stop.
  template <typename Visit>
  void Walk(Visit visit) const {
    qint64 section = -1;
    qint64 item = -1;
    bool previousSection = false;
    for (int row = 0; row < mTree.topLevelItemCount(); ++row) {
      const bool isSection = mTree.topLevelItem(row)->text(0).startsWith(u'-');
      if (!previousSection) {
        if (isSection) {
          ++section;
          item = 0;
        } else {
          ++item;
        }
      }
      section = std::max<qint64>(section, 0);
      previousSection = isSection;
      if (!visit(row, section, item)) return;
    }
  }

  QTreeWidget mTree;
};

std::unique_ptr<ListUnderTest> MakeList(const QString& kind) {
  if (kind == QLatin1String("SuperListBox")) return std::make_unique<SuperListBoxUnderTest>();
  return std::make_unique<PlainTreeUnderTest>();
}

// One measured operation: `prepare` runs untimed before each round, `run` is timed; `units` is
// how many of the things the figure is given per (rows, look-ups, ...).
struct Operation {
  const char* name;
  const char* unit;
  double units;
  std::function<void(ListUnderTest&)> prepare;
  std::function<void(ListUnderTest&)> run;
};

QList<Operation> Operations() {
  static const QList<QStringList> rows = MakeRows();
  static const QStringList names = LookupNames(rows);
  const auto fill = [](ListUnderTest& list) { list.Fill(rows); };
  const auto nothing = [](ListUnderTest&) {};
  return {
      {"fill (clear, then 10,000 rows)", "row", kRows, nothing, fill},
      {"find by name", "look-up", kLookups, fill,
       [](ListUnderTest& list) {
         for (const QString& name : names) list.Find(name);
       }},
      {"sectioned selection", "selection", kSelections, fill,
       [](ListUnderTest& list) {
         for (int i = 0; i < kSelections; ++i) list.SelectSectioned(i * 37 % kSectionCount, 1 + i * 13 % 98);
       }},
      {"full repaint", "row", kRows, fill,
       [](ListUnderTest& list) {
         QImage image(list.Widget().size(), QImage::Format_ARGB32_Premultiplied);
         list.RepaintAllRows(image);
       }},
      // Ascending, then descending: every round reorders all rows twice.
      {"natural sort (up and down)", "sort", 2, fill,
       [](ListUnderTest& list) {
         list.Sort(Qt::AscendingOrder);
         list.Sort(Qt::DescendingOrder);
       }},
  };
}

const QStringList kKinds = {QStringLiteral("SuperListBox"), QStringLiteral("QTreeWidget")};

double SuperListBoxBenchMedian(QList<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Mean nanoseconds of one round of the operation.
double MeanNanoseconds(ListUnderTest& list, const Operation& operation, int rounds) {
  qint64 total = 0;
  for (int round = 0; round < rounds; ++round) {
    operation.prepare(list);
    QElapsedTimer timer;
    timer.start();
    operation.run(list);
    total += timer.nsecsElapsed();
  }
  return double(total) / rounds;
}
}  // namespace

class SuperListBoxBench : public QObject {
  Q_OBJECT
 private slots:
  // Both widgets give the same answers, so the figures compare equal work.
  void sameAnswers() {
    const QList<QStringList> rows = MakeRows();
    SuperListBoxUnderTest super;
    PlainTreeUnderTest plain;
    super.Fill(rows);
    plain.Fill(rows);
    QCOMPARE(super.Rows(), kRows);
    QCOMPARE(plain.Rows(), kRows);
    for (const QString& name : LookupNames(rows)) {
      QVERIFY(super.Find(name) > 0);
      QCOMPARE(super.Find(name), plain.Find(name));
    }
    QCOMPARE(super.SelectSectioned(42, 7), qint64(42 * kRowsPerSection + 8));
    QCOMPARE(plain.SelectSectioned(42, 7), qint64(42 * kRowsPerSection + 8));
    QImage image(kWindow, QImage::Format_ARGB32_Premultiplied);
    const qint64 pages = super.RepaintAllRows(image);
    QVERIFY2(pages * (kWindow.height() / kRowHeight) >= kRows, "the list scrolled through only part of the rows");
    super.Sort(Qt::AscendingOrder);
    plain.Sort(Qt::AscendingOrder);
    for (int row = 0; row < kRows; row += 997) {
      QCOMPARE(super.FirstText(row), plain.FirstText(row));
    }
    // Natural order: "Cue 1", "Cue 2", ... "Cue 10", then the sections ("-" only separates runs).
    QCOMPARE(super.FirstText(0), ItemName(1));
    QCOMPARE(super.FirstText(9), ItemName(10));
    QCOMPARE(super.FirstText(kRows - kSectionCount), QStringLiteral("-Section 0"));
  }

  void operations_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("kind");
    const QList<Operation> operations = Operations();
    for (int i = 0; i < operations.size(); ++i) {
      for (const QString& kind : kKinds) {
        QTest::addRow("%s, %s", operations[i].name, qPrintable(kind)) << i << kind;
      }
    }
  }

  void operations() {
    QFETCH(int, operation);
    QFETCH(QString, kind);
    const Operation op = Operations()[operation];
    const std::unique_ptr<ListUnderTest> list = MakeList(kind);
    op.prepare(*list);
    QBENCHMARK { op.run(*list); }
    QCOMPARE(list->Rows(), kRows);
  }

  void longCellText_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("100,000 characters") << 100000;
    QTest::newRow("1,000,000 characters") << 1000000;
  }
  void longCellText() {
    QFETCH(int, length);
    SuperListBox list;
    list.setColumnCount(3);
    list.resize(kWindow);
    list.SetColumnWidths(QStringLiteral("30%,*,80"));
    QList<QStringList> rows;
    rows.reserve(20000);
    for (int row = 0; row < 20000; ++row)
      rows.append({ItemName(row), QStringLiteral("comment %1").arg(row % 37), QString::number(row)});
    rows[5][1] = QString(length, u'w');
    list.AddRows(rows);
    list.show();
    QCoreApplication::processEvents();
    QList<double> changes;
    for (int i = 0; i < 10; ++i) {
      QElapsedTimer timer;
      timer.start();
      list.SetCellText(12000 + i, 2, QString::number(i));
      QCoreApplication::processEvents();
      list.viewport()->repaint();
      changes << double(timer.nsecsElapsed()) / 1e6;
    }
    QList<double> resizes;
    for (int i = 0; i < 10; ++i) {
      QElapsedTimer timer;
      timer.start();
      list.resize(kWindow + QSize(i % 2 ? 0 : 40, 0));
      QCoreApplication::processEvents();
      list.viewport()->repaint();
      resizes << double(timer.nsecsElapsed()) / 1e6;
    }
    qInfo("one cell of %d characters: a change of another cell %.1f ms, a resize %.1f ms (medians, goal < 50 ms)",
          length, SuperListBoxBenchMedian(changes), SuperListBoxBenchMedian(resizes));
    QCOMPARE(list.CellText(5, 1).size(), qsizetype(length));
  }

  // Both widgets side by side, per unit of work, and how many times the list box takes.
  void comparison() {
    const std::unique_ptr<ListUnderTest> super = MakeList(kKinds[0]);
    const std::unique_ptr<ListUnderTest> plain = MakeList(kKinds[1]);
    const int rounds = 5;
    std::printf("%d rows, mean of %d rounds\n", kRows, rounds);
    std::printf("%-32s %-10s %16s %16s %8s\n", "operation", "per", "SuperListBox ns", "QTreeWidget ns", "ratio");
    for (const Operation& op : Operations()) {
      const double superNs = MeanNanoseconds(*super, op, rounds) / op.units;
      const double plainNs = MeanNanoseconds(*plain, op, rounds) / op.units;
      std::printf("%-32s %-10s %16.0f %16.0f %8.2f\n", op.name, op.unit, superNs, plainNs, superNs / plainNs);
    }
    QCOMPARE(super->Rows(), kRows);
  }
};

VS_TEST(SuperListBoxBench)
#include "SuperListBox_bench.moc"
