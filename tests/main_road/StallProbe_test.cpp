// The stall probe the road and the stall figures rely on: it must see a stall of the UI thread
// wherever it falls, whoever held the thread's processor meanwhile, and a new measurement must not
// carry an old stall.
#include <pthread.h>
#include <sched.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "ProcessorTime.h"
#include "StallProbe.h"
#include "TestRegistry.h"

namespace {
// Runs the event loop until the probe has ticked again: a gap begun before ends at a tick.
bool TicksAgain(const StallProbe& probe) {
  const qint64 ticks = probe.Ticks();
  return StallProbe::RunUntil([&] { return probe.Ticks() > ticks; }, 10000);
}
}  // namespace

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
    QVERIFY(TicksAgain(probe));
    QThread::msleep(150);
    if (loopRunsAfter) QVERIFY(TicksAgain(probe));
    probe.Stop();
    QVERIFY(probe.Ticks() > 0);
    QVERIFY2(probe.LongestGapMs() >= 150, qPrintable(QString::number(probe.LongestGapMs())));
  }

  // A thread of the program's own that keeps the interface thread's processor (one of its pools'
  // workers, say) makes the user wait as surely as the interface's own work: the gap is the whole
  // time the work took, not the part the interface thread ran. Here the thread shares one
  // processor with a spinning thread of the same process, so its 150 ms of work take about twice
  // as long; the probe sees all of it, and notes the thread's own work apart.
  void rivalThreadOfTheProgramIsAStall() {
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
    QVERIFY(TicksAgain(probe));
    QElapsedTimer wall;
    wall.start();
    const qint64 start = ProcessorTime::ThreadMs();
    while (ProcessorTime::ThreadMs() - start < 150) {
    }
    const qint64 took = wall.elapsed();
    QVERIFY(TicksAgain(probe));
    probe.Stop();
    QVERIFY2(took >= 250, qPrintable(QStringLiteral("the work took %1 ms: the processor was not shared").arg(took)));
    // The work lies inside one gap, so the gap is at least as long as the work took.
    QVERIFY2(probe.LongestGapMs() >= took, qPrintable(QStringLiteral("%1 ms of %2").arg(probe.LongestGapMs()).arg(took)));
    QVERIFY2(probe.MostWorkInAGapMs() >= 140 && probe.MostWorkInAGapMs() < took - 50,
             qPrintable(QStringLiteral("%1 ms of work in %2").arg(probe.MostWorkInAGapMs()).arg(took)));
  }

  // A new measurement starts afresh: the longest gap it tells lies inside it.
  void newMeasurementForgetsTheLast() {
    StallProbe probe;
    probe.Start();
    QThread::msleep(200);
    probe.Stop();
    QVERIFY(probe.LongestGapMs() >= 200);
    QVERIFY(probe.MostWorkInAGapMs() < 200);
    const qint64 restartedNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
    QElapsedTimer span;
    span.start();
    probe.Start();
    QVERIFY(TicksAgain(probe));
    probe.Stop();
    const qint64 spanMs = span.elapsed();
    QVERIFY(probe.Ticks() > 0);
    QVERIFY2(probe.LongestGapMs() <= spanMs, qPrintable(QStringLiteral("%1 ms in %2").arg(probe.LongestGapMs()).arg(spanMs)));
    QVERIFY(probe.LongestGapEndSeconds() >= double(restartedNs) / 1e9);
  }
};
VS_TEST(StallProbeTest)

#include "StallProbe_test.moc"
