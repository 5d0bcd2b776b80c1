// Costs of the navigator list at show size: rebuilding every row from the tree and painting every
// row. Both must grow with the number of rows only: a row is never found by walking the tree from
// its top, so the cost per row printed for 500 and 2,000 items stays the same.
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <cstdio>

#include "TestRegistry.h"
#include "sourcelist/SourceList.h"

namespace {
constexpr int kSections = 20;
constexpr int kWidth = 220;

// Items in groups of five per section: a level-1 item holding four level-2 items, expanded,
// with counts, an eject button and a custom button sprinkled in.
void Build(SourceList& list, int items) {
  QPixmap icon(16, 16);
  icon.fill(Qt::red);
  QPixmap button(16, 16);
  button.fill(Qt::darkGreen);
  list.Style = 2;
  for (int s = 0; s < kSections; ++s) {
    const QString sectionName = QStringLiteral("SECTION %1").arg(s);
    list.AppendSection(sectionName, true, true);
    const SourceListItemPtr section = list.GetSection(sectionName);
    SourceListItemPtr group;
    for (int i = 0; i < items / kSections; ++i) {
      auto item = std::make_shared<SourceListItem>();
      item->Name = QStringLiteral("Item %1 of section %2").arg(i).arg(s);
      item->Icon = icon;
      item->BadgeCount = i % 3;
      item->setEjectButton(i % 17 == 0);
      item->Button = i % 7 == 0;
      item->ButtonImage = button;
      if (i % 5 == 0) {
        list.AppendItem(item, section);
        item->setExpanded(true);
        group = item;
      } else {
        list.AppendItem(item, group);
      }
    }
  }
  list.Rebuild();
}

// Collapsing and expanding a section changes the tree, so each rebuilds every row after a fresh
// walk of the tree.
void RebuildTwice(SourceList& list) {
  const QString last = QStringLiteral("SECTION %1").arg(kSections - 1);
  list.CollapseSection(last);
  list.ExpandSection(last);
}

void Repaint(SourceList& list, QImage& image) { list.render(&image); }

// Average nanoseconds per row of one operation over a few rounds.
template <typename Operation>
double NanosecondsPerRow(SourceList& list, int rounds, Operation operation) {
  QElapsedTimer timer;
  timer.start();
  for (int round = 0; round < rounds; ++round) operation();
  return double(timer.nsecsElapsed()) / rounds / double(list.RowCount());
}
}  // namespace

class SourceListBench : public QObject {
  Q_OBJECT
 private slots:
  void rebuild_data() {
    QTest::addColumn<int>("items");
    QTest::newRow("500 items") << 500;
    QTest::newRow("2000 items") << 2000;
  }

  void rebuild() {
    QFETCH(int, items);
    SourceList list;
    Build(list, items);
    QCOMPARE(list.RowCount(), qint64(items + kSections));
    QBENCHMARK { RebuildTwice(list); }
    QCOMPARE(list.RowCount(), qint64(items + kSections));
  }

  void fullRepaint_data() { rebuild_data(); }

  void fullRepaint() {
    QFETCH(int, items);
    SourceList list;
    Build(list, items);
    list.resize(kWidth, int(list.RowCount() * 20));
    QImage image(list.size(), QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK { Repaint(list, image); }
    QCOMPARE(list.ErrorCode(), qint64(0));
  }

  // The cost per row for both sizes side by side: equal figures show that both grow linearly.
  void costPerRow() {
    std::printf("%-8s %-6s %-24s %-24s\n", "items", "rows", "rebuild, ns per row", "repaint, ns per row");
    for (int items : {500, 2000}) {
      SourceList list;
      Build(list, items);
      list.resize(kWidth, int(list.RowCount() * 20));
      QImage image(list.size(), QImage::Format_ARGB32_Premultiplied);
      Repaint(list, image);
      const double rebuild = NanosecondsPerRow(list, 20, [&] { RebuildTwice(list); }) / 2;
      const double repaint = NanosecondsPerRow(list, 5, [&] { Repaint(list, image); });
      std::printf("%-8d %-6lld %-24.0f %-24.0f\n", items, static_cast<long long>(list.RowCount()), rebuild, repaint);
      QCOMPARE(list.RowCount(), qint64(items + kSections));
    }
  }
};

VS_TEST(SourceListBench)
#include "SourceList_bench.moc"
