// The monitors under load. The sACN monitor on a venue network of its own (root only) while the
// project's E1.31 sender sends 10 universes at 44 packets a second each for a minute
// (VS_BENCH_SECONDS shortens it): the packets of the shown universe the monitor missed and the
// processor time it used. The station monitor with 9,999 lines: rebuilding the list for one
// filter keystroke.
#include <sys/resource.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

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
}  // namespace

class MonitorsBench : public QObject {
  Q_OBJECT
 private slots:
  void sacnUnderLoad() {
    VenueNamespace::VenueNetwork venue;
    const QString why = venue.Enter();
    if (!why.isEmpty()) QSKIP(qPrintable(why));
    const int seconds =
        qEnvironmentVariableIsSet("VS_BENCH_SECONDS") ? qEnvironmentVariableIntValue("VS_BENCH_SECONDS") : 60;
    SACNMonitorWindow window;
    window.show();
    window.DisplayUniverse(1);
    QStringList streams;
    for (int universe = 1; universe <= 10; ++universe) streams << QStringLiteral("%1:100").arg(universe);
    QProcess sender;
    QEventLoop loop;
    connect(&sender, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot((seconds + 30) * 1000, &loop, &QEventLoop::quit);
    const double cpuBefore = MonitorCPUSeconds();
    QElapsedTimer wall;
    wall.start();
    sender.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{TestSupport::SupportDir() + QStringLiteral("/sacn_sender.py"), "127.0.0.1",
                             QString::number(seconds), "44", "Console"} +
                     streams);
    loop.exec();
    // The last datagrams still in the socket.
    QEventLoop drain;
    QTimer::singleShot(300, &drain, &QEventLoop::quit);
    drain.exec();
    const double cpu = MonitorCPUSeconds() - cpuBefore;
    const double elapsed = wall.elapsed() / 1000.0;
    const qint64 sent = sender.readAllStandardOutput().trimmed().split(' ').value(1).toLongLong();
    const qint64 sentShown = sent / 10;
    qInfo(
        "sACN: %lld packets sent (%lld of the shown universe), %lld counted, %lld missed; processor %.1f %% of %.1f s",
        sent, sentShown, window.packetsCounted(), sentShown - window.packetsCounted(), 100.0 * cpu / elapsed, elapsed);
    QVERIFY(sent > 0);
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
