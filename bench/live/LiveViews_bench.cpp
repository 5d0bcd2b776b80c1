// The live views beside a running show, against the fake controller: the front panel with ten
// touchscreen pictures and one status record a second, shown and hidden (processor time, pictures
// decoded); the timecode view against a controller that answers at once (requests a second,
// processor time); the system log of 5 MB on the poll route (the UI's longest stall per poll); one
// live log record of 0.16, 1.6 and 16 MB from the turn it comes in until it is in the field (the
// longest turn's processor time, beside reading and converting the same text at once); a flood of
// ten variable notices a second (requests open at once). VS_BENCH_SECONDS sets how long each of
// the timed runs lasts (default 10).
#include <sys/resource.h>
#include <time.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>

#include "../../tests/live/LiveRecordBytes.h"
#include "../../tests/live/LiveViewTestSupport.h"
#include "EventLoopWait.h"
#include "StallProbe.h"
#include "TestRegistry.h"
#include "live/LiveRecords.h"
#include "records/LogTextReader.h"
#include "views/LogViewPanel.h"
#include "views/StatusViewPanel.h"
#include "views/TimecodeViewPanel.h"
#include "views/VariableViewPanel.h"

namespace {
double LiveBenchCPUSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor time of this thread in milliseconds.
double LiveBenchThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

int LiveBenchSeconds() {
  return qEnvironmentVariableIsSet("VS_BENCH_SECONDS") ? qEnvironmentVariableIntValue("VS_BENCH_SECONDS") : 10;
}

template <typename View>
std::unique_ptr<View> LiveBenchView(Vestro* vestro) {
  auto view = std::make_unique<View>();
  view->setVestro(vestro);
  view->resize(620, 520);
  view->setVisible(false);
  view->EmbedWithin(nullptr);
  view->setVisible(true);
  view->show();
  return view;
}

// Processor time of this process as a share of the wall time while the event loop runs for
// `seconds`. The loop is left by one timer: a wait that checks every millisecond would itself
// wake the process a thousand times a second and be counted as the view's work.
double LiveBenchLoad(int seconds) {
  const double cpu = LiveBenchCPUSeconds();
  QElapsedTimer wall;
  wall.start();
  QEventLoop loop;
  QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
  loop.exec();
  return 100.0 * (LiveBenchCPUSeconds() - cpu) / (double(wall.elapsed()) / 1000.0);
}
}  // namespace

// The log view, handed records as its controller's live channel hands them.
class LogViewBench : public LogViewPanel {
 public:
  using LogViewPanel::Record;
};

class LiveViewsBench : public QObject {
  Q_OBJECT
 private slots:
  void frontPanelPictures() {
    LiveController controller;
    QVERIFY(controller.Start(0x2001));
    auto view = LiveBenchView<StatusViewPanel>(controller.vestro.get());
    view->ActivatePanel(true);
    QTimer pictures, status;
    QObject::connect(&pictures, &QTimer::timeout, [&] { controller.peer.WriteLine(QStringLiteral("push FBUF good")); });
    QObject::connect(&status, &QTimer::timeout,
                     [&] { controller.peer.WriteLine(QStringLiteral("push STATUS 0x2001 0 0 0 0xFFF 0")); });
    pictures.start(100);
    status.start(1000);
    for (const bool shown : {true, false}) {
      view->setVisible(shown);
      const int before = view->picturesDecoded();
      const double load = LiveBenchLoad(LiveBenchSeconds());
      qInfo("front panel %s: %.1f %% processor time, %d pictures decoded in %d s", shown ? "shown" : "hidden", load,
            view->picturesDecoded() - before, LiveBenchSeconds());
      controller.peer.Clear();
    }
    view->ActivatePanel(false);
  }

  void timecodeRequests() {
    LiveController controller;
    QVERIFY(controller.Start());
    auto view = LiveBenchView<TimecodeViewPanel>(controller.vestro.get());
    controller.peer.Clear();
    view->ActivatePanel();
    const double load = LiveBenchLoad(LiveBenchSeconds());
    view->DeactivatePanel();
    const qsizetype requests = controller.Printed(QStringLiteral("GET req=smpte")).size();
    qInfo("timecode: %.1f requests a second, %.1f %% processor time", double(requests) / LiveBenchSeconds(), load);
  }

  void logOnThePollRoute() {
    LiveController controller;
    QVERIFY(controller.Start(100, false));
    auto view = LiveBenchView<LogViewPanel>(controller.vestro.get());
    view->timer()->setInterval(1000);
    int replaced = 0;
    QObject::connect(view->LogField(), &QPlainTextEdit::textChanged, [&] { ++replaced; });
    StallProbe probe;
    // On a loaded machine a gap may be time the thread waited for a processor: beside each gap's
    // wall time, the processor time the thread used in it.
    double lastCPU = LiveBenchThreadMs();
    double busiest = 0;
    QTimer busy;
    busy.setTimerType(Qt::PreciseTimer);
    busy.setInterval(1);
    QObject::connect(&busy, &QTimer::timeout, [&] {
      const double now = LiveBenchThreadMs();
      busiest = std::max(busiest, now - lastCPU);
      lastCPU = now;
    });
    for (int poll = 0; poll < 4; ++poll) {
      // A log that changes between polls, so that each reply replaces the text.
      const int size = 5000000 - 1000 * poll;
      QVERIFY(controller.peer.Command(QStringLiteral("live log size %1").arg(size)));
      probe.Start();
      busiest = 0;
      lastCPU = LiveBenchThreadMs();
      busy.start();
      if (poll == 0) view->ActivatePanel();
      const int before = replaced;
      probe.RunUntil([&] { return replaced > before && !view->filling(); }, 20000);
      probe.Stop();
      busy.stop();
      qInfo("log of %d bytes, poll %d: longest stall %lld ms, longest busy gap %.1f ms of processor", size, poll + 1,
            static_cast<long long>(probe.LongestGapMs()), busiest);
    }
    view->DeactivatePanel();
  }

  // Lines of 4,000 bytes, every one of which the field shows: the most a record's turns read and
  // put in. The anchors, in the same run: the text converted at once, and read at once as the
  // field shows it (as a record's turn did before it was read in slices).
  void logRecordTurns_data() {
    QTest::addColumn<int>("lines");
    QTest::newRow("1x: 0.16 MB") << 40;
    QTest::newRow("10x: 1.6 MB") << 400;
    QTest::newRow("100x: 16 MB") << 4000;
  }
  void logRecordTurns() {
    QFETCH(int, lines);
    LiveController controller;
    QVERIFY(controller.Start());
    auto view = LiveBenchView<LogViewBench>(controller.vestro.get());
    const QByteArray text = (QByteArray(3999, 'x') + '\n').repeated(lines);
    double start = LiveBenchThreadMs();
    const QString converted = QString::fromUtf8(text);
    const double convertedMs = LiveBenchThreadMs() - start;
    LogTextReader whole(LogViewPanel::kMaximumLines);
    whole.Add(text);
    start = LiveBenchThreadMs();
    const qsizetype read = whole.Rest().text.size();
    const double readMs = LiveBenchThreadMs() - start;
    // A status record of a new log revision asks for the log; the record answers.
    LiveRecordBytes::StatusFields status;
    status.revision = 1;
    view->Record(LiveRecords::kSTAT, LiveRecordBytes::Status(status));
    QVERIFY(view->logRequested());
    const QByteArray record = LiveRecordBytes::LogRecord(3, "pos-1", text);
    start = LiveBenchThreadMs();
    view->Record(LiveRecords::kLOGR, record);
    const double recordTurnMs = LiveBenchThreadMs() - start;
    // Each turn of the loop, measured from one tick of a timer due at every turn to the next.
    double longestMs = recordTurnMs;
    double allMs = recordTurnMs;
    qint64 longestRead = 0;
    int turns = 0;
    double last = LiveBenchThreadMs();
    qint64 readBefore = view->logBytesRead();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const double now = LiveBenchThreadMs();
      longestMs = std::max(longestMs, now - last);
      allMs += now - last;
      last = now;
      longestRead = std::max(longestRead, view->logBytesRead() - readBefore);
      readBefore = view->logBytesRead();
      ++turns;
      if (!view->filling()) loop.quit();
    });
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    tick.start();
    loop.exec();
    QVERIFY(!view->filling());
    QCOMPARE(view->LogField()->document()->characterCount() - 1, converted.size());
    qInfo(
        "log record of %.2f MB: the record's turn %.2f ms, longest turn %.2f ms of processor (at most %lld bytes "
        "read), %d turns, %.1f ms in all; anchors: converted at once %.1f ms, read at once as shown %.1f ms "
        "(%lld characters)",
        text.size() / 1048576.0, recordTurnMs, longestMs, static_cast<long long>(longestRead), turns, allMs,
        convertedMs, readMs, static_cast<long long>(read));
  }

  void variableNoticeFlood() {
    LiveController controller;
    QVERIFY(controller.Start());
    QVERIFY(controller.peer.Command(QStringLiteral("live var late 300")));
    QVERIFY(controller.peer.Command(QStringLiteral("livemax")));
    auto view = LiveBenchView<VariableViewPanel>(controller.vestro.get());
    view->ActivatePanel();
    controller.peer.Clear();
    QTimer notices;
    QObject::connect(&notices, &QTimer::timeout,
                     [&] { controller.peer.WriteLine(QStringLiteral("push notice VARC")); });
    notices.start(100);
    EventLoopWait::Pause(LiveBenchSeconds() * 1000);
    notices.stop();
    EventLoopWait::Until([&] { return !view->requestOutstanding(); }, 2000);
    const qsizetype requests = controller.Printed(QStringLiteral("GET req=var")).size();
    controller.peer.Clear();
    const QString most = controller.peer.Ask(QStringLiteral("livemax"), QStringLiteral("LIVEMAX"));
    qInfo("variables: %d notices in %d s, %lld requests, most open at once: %s", LiveBenchSeconds() * 10,
          LiveBenchSeconds(), static_cast<long long>(requests), qPrintable(most));
    view->DeactivatePanel();
  }
};
VS_TEST(LiveViewsBench)

#include "LiveViews_bench.moc"
