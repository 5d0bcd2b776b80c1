// The fit check of a wide list whose cells cut their texts: 20 columns of 100 px in a window
// 2,400 px wide, every row's texts ending in "…" but in the last column, which stretches and has
// room to spare (so each cut cell is a line). One Problems() call, in milliseconds, with the count
// of the lines it found and a checksum of them (the fit table runs it for every window at four
// sizes and fonts).
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "TestRegistry.h"
#include "WindowFit.h"

class WindowFitBench : public QObject {
  Q_OBJECT
 private slots:
  void wideListOfCutCells() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QTreeWidget;
    constexpr int kColumns = 20;
    list->setColumnCount(kColumns);
    QStringList headings;
    for (int column = 0; column < kColumns; ++column) headings << QStringLiteral("Column %1").arg(column);
    list->setHeaderLabels(headings);
    list->header()->setStretchLastSection(true);
    for (int column = 0; column < kColumns; ++column) list->setColumnWidth(column, 100);
    QList<QTreeWidgetItem*> items;
    for (int row = 0; row < 200; ++row) {
      QStringList cells;
      for (int column = 0; column < kColumns; ++column)
        cells << (column + 1 < kColumns ? QStringLiteral("Row %1, column %2 and more").arg(row).arg(column)
                                        : QString::number(row));
      items << new QTreeWidgetItem(cells);
    }
    list->addTopLevelItems(items);
    layout->addWidget(list);
    window.resize(kColumns * 120, 1000);
    window.show();
    WindowFit::Settle(window);
    QElapsedTimer timer;
    timer.start();
    const QStringList problems = WindowFit::Problems(window);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    qInfo("Problems() of %d columns at %d px: %.1f ms, %lld lines (checksum %08x)", kColumns, window.width(), ms,
          static_cast<long long>(problems.size()), unsigned(qHash(problems.join(QLatin1Char('\n')), 0)));
  }
};

VS_TEST(WindowFitBench)
#include "WindowFit_bench.moc"
