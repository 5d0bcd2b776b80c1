// The value buttons of the property editors as their forms hold them in numbers: a page of
// flashing indicator colour buttons left alone (what it costs to keep them flashing), and a grid
// of keycap previews redrawn at once (what an appearance change or a scroll costs).
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <ctime>

#include "TestRegistry.h"
#include "popovers/ColorPropertyButton.h"
#include "popovers/VSKeycapButton.h"

namespace {
// Runs the event loop for the time given and nothing else (QTest::qWait would sleep between
// rounds, and a checking timer would cost processor time of its own).
void IdleFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}
}  // namespace

class PopoverButtonsBench : public QObject {
  Q_OBJECT
 private slots:
  // 50 buttons of nine states each, every state flashing with a pattern, shown and idle for
  // three seconds: the process's CPU time per second of wall time.
  void flashingColourButtonsIdle() {
    QWidget form;
    form.resize(500, 1100);
    for (int i = 0; i < 50; ++i) {
      auto* button = new ColorPropertyButton(&form);
      button->propertyNames = {"On", "Off", "Mixed", "Locked", "Recorded", "User 1", "User 2", "User 3", "User 4"};
      button->propertyIndices = {4, 5, 6, 7, 8, 0, 1, 2, 3};
      for (int state = 0; state < 9; ++state) button->propertyColors->append(quint32((1 + (i + state) % 15) << 24 | 0xFF8000));
      button->setGeometry(4, 4 + 22 * i, 490, 20);
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    IdleFor(200);
    const std::clock_t cpuStart = std::clock();
    QElapsedTimer wall;
    wall.start();
    IdleFor(3000);
    const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double seconds = wall.elapsed() / 1000.0;
    qInfo("50 flashing colour buttons, idle: %.1f ms CPU per second (%.0f ms over %.2f s)", cpuMs / seconds, cpuMs,
          seconds);
  }

  // 100 keycap previews (icon and label, two-line labels, number pairs) drawn into one picture.
  void keycapButtonsRepaint() {
    QWidget form;
    form.resize(10 * 124, 10 * 66);
    const QStringList keycaps = {"%icon:44%Play", "Page\n3", "%size:2%Go\nBack", "%font:2;size:4%GO", "%icon:70%"};
    for (int i = 0; i < 100; ++i) {
      auto* button = new VSKeycapButton(&form);
      button->setKeycapStr(keycaps[i % keycaps.size()]);
      button->setGeometry(2 + 124 * (i % 10), 2 + 66 * (i / 10), 120, 62);
    }
    QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
    form.render(&image);
    QBENCHMARK { form.render(&image); }
  }
};

VS_TEST(PopoverButtonsBench)
#include "PopoverButtons_bench.moc"
