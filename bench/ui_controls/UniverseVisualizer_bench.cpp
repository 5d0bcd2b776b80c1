// Cost of the network monitor's live strip: it repaints the universe visualiser for every frame it
// shows.
#include <QImage>
#include <QTest>

#include "TestRegistry.h"
#include "base/UniverseVisualizer.h"

class UniverseVisualizerBench : public QObject {
  Q_OBJECT
 private slots:
  void paintFullUniverse_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("bars") << 0;
    QTest::newRow("RGB") << 1;
    QTest::newRow("RGBAW") << 4;
  }
  void paintFullUniverse() {
    QFETCH(int, mode);
    QByteArray data(512, '\0');
    for (int i = 0; i < 512; ++i) data[i] = char(i * 37 % 256);
    UniverseVisualizer visualizer;
    visualizer.resize(516, 39);
    visualizer.setData(data);
    visualizer.setMode(UniverseVisualizer::DisplayType(mode));
    QImage image(516, 39, QImage::Format_RGB32);
    QBENCHMARK { visualizer.render(&image); }
  }
};

VS_TEST(UniverseVisualizerBench)
#include "UniverseVisualizer_bench.moc"
