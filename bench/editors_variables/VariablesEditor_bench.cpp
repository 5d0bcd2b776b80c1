// The variables page on the running show while the controller sends a list of 500 variables ten
// times a second for a minute (VS_BENCH_SECONDS shortens it), each record with changed values:
// the time the page takes to merge one record into its rows, and the longest stall of the UI
// thread meanwhile. Every wait runs the event loop freely.
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <algorithm>

#include "../../tests/editors/variables/VariablesEditorTestSupport.h"
#include "StallProbe.h"
#include "TestRegistry.h"
#include "live/LiveRecords.h"

namespace {
constexpr int kVariablesCount = 500;

// A record as the controller aligns it: 400 volatile variables, then 100 non-volatile ones.
QByteArray VariablesBenchRecord(int round) {
  QByteArray list;
  for (int i = 0; i < kVariablesCount; ++i) {
    if (i == 400) list += QByteArray("*\0*\0", 4);
    QByteArray entry =
        QByteArrayLiteral("var") + QByteArray::number(i) + '\0' + QByteArray::number(round * 7 + i) + '\0';
    entry += QByteArray((4 - entry.size() % 4) % 4, '\0');
    list += entry;
  }
  list += QByteArray(4, '\0');
  QByteArray record("VARL\0\0\0\0\0\0\0\0", 12);
  qToBigEndian<quint32>(quint32(12 + list.size()), record.data() + 4);
  return record + list;
}
}  // namespace

class VariablesEditorBench : public QObject {
  Q_OBJECT
 private slots:
  void liveLists() {
    VariablesTest::Show show;
    QVERIFY(show.Start({}, true, false));
    VariablesEditorPanel* panel = show.Variables();
    QVERIFY(panel);
    const int seconds =
        qEnvironmentVariableIsSet("VS_BENCH_SECONDS") ? qEnvironmentVariableIntValue("VS_BENCH_SECONDS") : 60;
    QList<double> merges;
    int round = 0;
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const QByteArray record = VariablesBenchRecord(round++);
      QElapsedTimer clock;
      clock.start();
      panel->WebSocketMessage(LiveRecords::kVARL, record);
      merges << double(clock.nsecsElapsed()) / 1e6;
    });
    StallProbe probe;
    probe.Start();
    tick.start();
    probe.RunUntil([&] { return round >= seconds * 10; }, seconds * 1000 + 5000);
    tick.stop();
    probe.Stop();
    QCOMPARE(panel->table().rows.size(), kVariablesCount);
    std::sort(merges.begin(), merges.end());
    double total = 0;
    for (const double ms : merges) total += ms;
    qInfo("VARL merges: %lld records of %d variables; per record mean %.2f ms, median %.2f ms, max %.2f ms",
          qint64(merges.size()), kVariablesCount, total / double(merges.size()), merges[merges.size() / 2],
          merges.last());
    qInfo("UI thread's longest stall: %lld ms", qint64(probe.LongestGapMs()));
  }
};

VS_TEST(VariablesEditorBench)
#include "VariablesEditor_bench.moc"
