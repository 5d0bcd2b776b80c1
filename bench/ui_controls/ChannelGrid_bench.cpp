// Cost of one repaint of the I/O module view's DMX grid with live input, which repaints at the
// packet rate. The figures for a full universe scrolled to the top and to the end should stay
// close: rows below the grid's bottom edge are laid out but never drawn.
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include "ChannelGrid.h"
#include "TestRegistry.h"

class ChannelGridBench : public QObject {
  Q_OBJECT
 private slots:
  void paintFullUniverse_data() {
    QTest::addColumn<int>("startingRow");
    QTest::newRow("top") << 0;
    QTest::newRow("end") << 20;
  }
  void paintFullUniverse() {
    QFETCH(int, startingRow);
    QByteArray levels(512, '\0');
    for (int i = 0; i < 512; ++i) levels[i] = char(i * 37 % 256);
    QScrollBar scrollBar(Qt::Vertical);
    ChannelGrid grid;
    grid.resize(549, 211);
    grid.scrollControl = &scrollBar;
    grid.values = levels;
    grid.setStartingRow(startingRow);
    QImage image(549, 211, QImage::Format_RGB32);
    QBENCHMARK { grid.render(&image); }
  }
};

VS_TEST(ChannelGridBench)
#include "ChannelGrid_bench.moc"
