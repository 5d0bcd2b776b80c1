// The live views beside a running show, against the fake controller: the front panel with ten
// touchscreen pictures and one status record a second, shown and hidden (processor time, pictures
// decoded); the timecode view against a controller that answers at once (requests a second,
// processor time); the system log of 5 MB on the poll route (the UI's longest stall per poll); a
// flood of ten variable notices a second (requests open at once). VS_BENCH_SECONDS sets how long
// each runs (default 10).
#include <sys/resource.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>

#include "../../tests/live/LiveViewTestSupport.h"
#include "EventLoopWait.h"
#include "StallProbe.h"
#include "TestRegistry.h"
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
    const qsizetype requests = controller.Printed(QStringLiteral("GET req=smpte"), 200).size();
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
    for (int poll = 0; poll < 4; ++poll) {
      // A log that changes between polls, so that each reply replaces the text.
      const int size = 5000000 - 1000 * poll;
      QVERIFY(controller.peer.Command(QStringLiteral("live log size %1").arg(size)));
      probe.Start();
      if (poll == 0) view->ActivatePanel();
      const int before = replaced;
      probe.RunUntil([&] { return replaced > before; }, 20000);
      probe.Stop();
      qInfo("log of %d bytes, poll %d: longest stall %lld ms", size, poll + 1,
            static_cast<long long>(probe.LongestGapMs()));
    }
    view->DeactivatePanel();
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
    const qsizetype requests = controller.Printed(QStringLiteral("GET req=var"), 100).size();
    controller.peer.Clear();
    const QString most = controller.peer.Ask(QStringLiteral("livemax"), QStringLiteral("LIVEMAX"));
    qInfo("variables: %d notices in %d s, %lld requests, most open at once: %s", LiveBenchSeconds() * 10,
          LiveBenchSeconds(), static_cast<long long>(requests), qPrintable(most));
    view->DeactivatePanel();
  }
};
VS_TEST(LiveViewsBench)

#include "LiveViews_bench.moc"
