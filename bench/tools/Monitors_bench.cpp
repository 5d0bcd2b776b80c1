// The monitors under load. The sACN monitor on a venue network of its own (root only) while OLA's
// daemon sends 10 universes at 44 packets a second each for a minute
// (VS_BENCH_SECONDS shortens it): the packets of the shown universe the monitor missed and the
// processor time it used. The station monitor with 9,999 lines: rebuilding the list for one
// filter keystroke.
#include <sys/resource.h>
#include <time.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "EventLoopWait.h"
#include "OLASource.h"
#include "PaviloMonitorWindow.h"
#include "SACNMonitorWindow.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "VenueNamespace.h"

namespace {
double MonitorCPUSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
double ThreadCPUSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
}  // namespace

class MonitorsBench : public QObject {
  Q_OBJECT
 private slots:
  void sacnUnderLoad() {
    VenueNamespace::VenueNetwork venue;
    QString why = venue.Enter();
    if (!why.isEmpty()) QSKIP(qPrintable(why));
    const int seconds =
        qEnvironmentVariableIsSet("VS_BENCH_SECONDS") ? qEnvironmentVariableIntValue("VS_BENCH_SECONDS") : 60;
    constexpr int kUniverses = 10;
    constexpr int kRate = 44;
    OLASource console;
    why = console.Start(1, QStringLiteral("Console"), kUniverses);
    if (!why.isEmpty()) QSKIP(qPrintable(why));
    QList<int> clients;
    for (int universe = 1; universe <= kUniverses; ++universe) clients << console.Stream(universe - 1, universe, 100);
    QVERIFY(!clients.contains(-1));

    SACNMonitorWindow window;
    window.show();
    window.DisplayUniverse(1);
    // Frames go out at the rate on the elapsed time, so that a late timer catches up.
    qint64 frames = 0;
    double feedCPU = 0;
    QElapsedTimer wall;
    QTimer feed;
    feed.setTimerType(Qt::PreciseTimer);
    QObject::connect(&feed, &QTimer::timeout, [&] {
      const double start = ThreadCPUSeconds();
      for (const qint64 due = wall.elapsed() * kRate / 1000; frames < due; ++frames) {
        QByteArray values(512, '\0');
        for (int slot = 0; slot < values.size(); ++slot) values[slot] = char((frames + slot) & 0xFF);
        for (const int client : clients) console.Send(client, values);
      }
      feedCPU += ThreadCPUSeconds() - start;
    });
    // Until the monitor hears the shown universe, then quiet, so that no frame is in flight when
    // the count starts.
    wall.start();
    feed.start(1000 / kRate);
    QVERIFY(EventLoopWait::Until([&] { return window.packetsCounted() > 0; }, 10000));
    feed.stop();
    EventLoopWait::Pause(300);
    const qint64 countedBefore = window.packetsCounted();

    const double cpuBefore = MonitorCPUSeconds();
    frames = 0;
    feedCPU = 0;
    wall.start();
    feed.start(1000 / kRate);
    EventLoopWait::Until([&] { return frames >= qint64(seconds) * kRate; }, (seconds + 30) * 1000);
    feed.stop();
    const double elapsed = wall.elapsed() / 1000.0;
    // The last datagrams still on their way.
    EventLoopWait::Pause(300);
    // Feeding OLA runs on the monitor's thread but is not the monitor's work.
    const double cpu = MonitorCPUSeconds() - cpuBefore - feedCPU;
    const qint64 counted = window.packetsCounted() - countedBefore;
    qInfo(
        "sACN from olad: %lld packets sent (%lld of the shown universe), %lld counted, %lld missed; monitor's "
        "processor use %.1f "
        "%% of %.1f s (feeding OLA took %.1f %% more)",
        frames * kUniverses, frames, counted, frames - counted, 100.0 * cpu / elapsed, elapsed,
        100.0 * feedCPU / elapsed);
    QVERIFY(frames > 0);
  }

  void stationRebuild() {
    PaviloMonitorWindow window(false);
    window.show();
    const QHostAddress sender(QStringLiteral("10.0.0.5"));
    for (int line = 0; line < 9999; ++line)
      window.DatagramReceived(QByteArray("#BD") + QByteArray::number(line % 64, 16).rightJustified(2, '0') + "0203",
                              sender);
    QElapsedTimer clock;
    qint64 worst = 0;
    qint64 worstRebuild = 0;
    for (const char* text : {"1", "12", "1", "", "3"}) {
      clock.start();
      window.StationField()->setText(QString::fromLatin1(text));
      worstRebuild = qMax(worstRebuild, clock.elapsed());
      QEventLoop paint;
      QTimer::singleShot(0, &paint, &QEventLoop::quit);
      paint.exec();
      worst = qMax(worst, clock.elapsed());
    }
    qInfo("station monitor, 9,999 lines: the slowest filter keystroke took %lld ms, %lld of them rebuilding the list",
          worst, worstRebuild);
  }
};
VS_TEST(MonitorsBench)

#include "Monitors_bench.moc"
