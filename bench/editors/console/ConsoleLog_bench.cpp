// The console receiving 100,000 command replies, a hundred to each turn of the event loop: the
// time per appended line (until the last one is written), the UI thread's longest stall, the time
// the feeding turns take and the memory once the log's bound is reached (it must stay flat from
// there on).
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "ConsoleContainer.h"
#include "ConsoleLog.h"
#include "EventLoopWait.h"
#include "PeakMemory.h"
#include "PreferencesModule.h"
#include "StallProbe.h"
#include "TestRegistry.h"

class ConsoleLogBench : public QObject {
  Q_OBJECT
 private slots:
  void hundredThousandReplies() {
    PreferencesModule::Initialize(QStringLiteral("VestroStudioConsoleBench"));
    constexpr int kReplies = 100000;
    constexpr int kPerTurn = 100;
    ConsoleContainer console;
    console.resize(800, 300);
    console.show();
    PeakMemory memory;
    qint64 growthAtBound = -1;
    qint64 growthAtHalf = -1;
    int sent = 0;
    QTimer feeder;
    feeder.setInterval(0);
    qint64 longestTurn = 0;
    int longestTurnAt = 0;
    QList<qint64> turns;
    connect(&feeder, &QTimer::timeout, &feeder, [&] {
      QElapsedTimer turn;
      turn.start();
      for (int i = 0; i < kPerTurn && sent < kReplies; ++i) {
        ++sent;
        console.TalvicLogField()->AppendCommand(sent, QStringLiteral("Cue %1 GO").arg(sent));
        console.HTTP_ReceiveResponse(QStringLiteral("OK Cue %1 GO").arg(sent).toUtf8(), 1, QVariant(qint64(sent)), 0);
      }
      turns << turn.elapsed();
      if (turn.elapsed() > longestTurn) {
        longestTurn = turn.elapsed();
        longestTurnAt = sent;
      }
      if (sent == ConsoleLog::kConsoleLogLines * 2) growthAtBound = memory.GrowthBytes();
      if (sent == kReplies / 2) growthAtHalf = memory.GrowthBytes();
    });
    StallProbe probe;
    QElapsedTimer clock;
    clock.start();
    probe.Start();
    feeder.start();
    QVERIFY(EventLoopWait::Until([&] { return sent >= kReplies && console.TalvicLogField()->queued() == 0; }, 600000));
    feeder.stop();
    EventLoopWait::Pause(50);
    probe.Stop();
    const double total = double(clock.elapsed());
    QCOMPARE(console.TalvicLogField()->document()->blockCount(), ConsoleLog::kConsoleLogLines);
    qInfo("100000 replies: %.1f s, %.1f us a line, longest stall %lld ms", total / 1000.0, total * 1000.0 / kReplies,
          qint64(probe.LongestGapMs()));
    qInfo("longest turn of %d replies: %lld ms, ending at reply %d", kPerTurn, longestTurn, longestTurnAt);
    std::sort(turns.begin(), turns.end());
    qInfo("turns of %d replies: median %lld ms, 99th percentile %lld ms", kPerTurn, turns.at(turns.size() / 2),
          turns.at(turns.size() * 99 / 100));
    qInfo("memory growth: %.1f MB at %d lines, %.1f MB at 50000, %.1f MB at 100000", growthAtBound / 1048576.0,
          ConsoleLog::kConsoleLogLines * 2, growthAtHalf / 1048576.0, memory.GrowthBytes() / 1048576.0);
  }
};

VS_TEST(ConsoleLogBench)
#include "ConsoleLog_bench.moc"
