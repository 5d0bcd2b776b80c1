// The stall probe the road and the stall figures rely on: it must see a stall of the UI thread
// wherever it falls, not count the thread's wait for a processor, and a new measurement must not
// carry an old stall.
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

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

  // On a busy machine the thread stands ready while others run: that wait is no stall of its
  // own. Here it shares one processor with a spinning thread, so its 150 ms of work take about
  // twice as long; the probe sees the 150 ms.
  void waitForAProcessorIsNoStall() {
    if (!QFile::exists(QStringLiteral("/proc/thread-self/schedstat")))
      QSKIP("this kernel does not count a thread's wait for a processor");
    cpu_set_t before;
    QCOMPARE(::pthread_getaffinity_np(::pthread_self(), sizeof before, &before), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    QCOMPARE(::pthread_setaffinity_np(::pthread_self(), sizeof one, &one), 0);
    std::atomic<bool> stop{false};
    std::thread rival([&] {
      ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one);
      while (!stop.load(std::memory_order_relaxed)) {
      }
    });
    const auto restore = qScopeGuard([&] {
      stop = true;
      rival.join();
      ::pthread_setaffinity_np(::pthread_self(), sizeof before, &before);
    });
    StallProbe probe;
    probe.Start();
    EventLoopWait::Pause(20);
    QElapsedTimer wall;
    wall.start();
    const auto ranMs = [] {
      timespec now{};
      ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
      return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    const qint64 start = ranMs();
    while (ranMs() - start < 150) {
    }
    const qint64 took = wall.elapsed();
    EventLoopWait::Pause(20);
    probe.Stop();
    QVERIFY2(took >= 250, qPrintable(QStringLiteral("the work took %1 ms: the processor was not shared").arg(took)));
    QVERIFY2(probe.LongestGapMs() >= 140 && probe.LongestGapMs() < took - 50,
             qPrintable(QStringLiteral("%1 ms of %2").arg(probe.LongestGapMs()).arg(took)));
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
