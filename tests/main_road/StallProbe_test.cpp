// The stall probe the road and the stall figures rely on: it must see a stall of the UI thread
// wherever it falls, and a new measurement must not carry an old stall.
#include <QTest>
#include <QThread>

#include "EventLoopWait.h"
#include "StallProbe.h"
#include "TestRegistry.h"

class StallProbeTest : public QObject {
  Q_OBJECT

 private slots:
  void stallIsMeasured_data() {
    QTest::addColumn<bool>("loopRunsAfter");
    QTest::newRow("between two ticks") << true;
    QTest::newRow("before the probe stops") << false;
  }
  void stallIsMeasured() {
    QFETCH(bool, loopRunsAfter);
    StallProbe probe;
    probe.Start();
    EventLoopWait::Pause(20);
    QThread::msleep(150);
    if (loopRunsAfter) EventLoopWait::Pause(20);
    probe.Stop();
    QVERIFY(probe.Ticks() > 0);
    QVERIFY2(probe.LongestGapMs() >= 150, qPrintable(QString::number(probe.LongestGapMs())));
  }

  void newMeasurementForgetsTheLast() {
    StallProbe probe;
    probe.Start();
    QThread::msleep(200);
    probe.Stop();
    QVERIFY(probe.LongestGapMs() >= 200);
    probe.Start();
    EventLoopWait::Pause(50);
    probe.Stop();
    QVERIFY2(probe.LongestGapMs() < 200, qPrintable(QString::number(probe.LongestGapMs())));
  }
};
VS_TEST(StallProbeTest)

#include "StallProbe_test.moc"
