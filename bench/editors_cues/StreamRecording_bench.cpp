// Stream recording on the Capture tab against a fake controller that answers every status request
// and every command line one second late: how many status requests are open at once while the
// Stream page polls (goal: never more than one), how many were sent, the UI thread's longest stall,
// and the time from pressing Stop to the controller receiving "Record Stop" and to the page showing
// the recording ended. VS_BENCH_SECONDS sets how long the recording runs (20 by default). Every
// wait runs the event loop freely.
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <cstdio>

#include "../../tests/editors/cues/CueEditorTestSupport.h"
#include "CueCapturePanel.h"
#include "EventLoopWait.h"
#include "StallProbe.h"
#include "TestRegistry.h"

using namespace CueEditorTest;

namespace {
// Lines of the fake controller that begin with the text, counted since the last call, which
// forgets them.
qint64 LinesStartingWith(ControllerPeer& controller, const QString& start) {
  const QStringList lines = controller.Pending();
  controller.Clear();
  return std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(start); });
}
}  // namespace

class StreamRecordingBench : public QObject {
  Q_OBJECT
 private slots:
  void recordAgainstSlowController() {
    const int seconds = qEnvironmentVariableIntValue("VS_BENCH_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("VS_BENCH_SECONDS")
                            : 20;
    CueResource stream(500);
    stream.type = CueResource::kStreamCue;
    stream.name = QStringLiteral("Stream");
    Show show;
    QVERIFY(show.Start({{"cues/Main/5.00.cue", stream.StringValue()}}));
    QVERIFY(EventLoopWait::Until([&] { return EditorTest::ChildNames(show.window->cuesItem()).contains("Main"); },
                                 10000));
    show.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
    auto* panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel && EventLoopWait::Until([&] { return Show::AllLoaded(panel, 1); }, 10000));
    Show::SelectRow(panel, 0);
    QVERIFY(EventLoopWait::Until([&] { return panel->cue() && panel->cue()->valid; }, 10000));
    QTest::mouseClick(panel->TabButtons(), Qt::LeftButton, {}, panel->TabButtons()->tabRect(2).center());
    CueCapturePanel* capture = panel->CapturePanel();
    QVERIFY(capture && capture->polling());

    QVERIFY(show.controller.Command("rs late 1000"));
    QVERIFY(show.controller.Command("delay 1000"));
    QTest::mouseClick(capture->RecordButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return capture->StatusCaption()->text() == QLatin1String("Recording"); },
                                 10000));
    QVERIFY(show.controller.Command("maxopen"));
    (void)LinesStartingWith(show.controller, QString());
    StallProbe probe;
    probe.Start();
    probe.RunFor(seconds * 1000);
    probe.Stop();
    const qint64 polls = LinesStartingWith(show.controller, QStringLiteral("GET req=rs"));
    const QString most = show.controller.Ask("maxopen", "MAXOPEN");

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(capture->RecordButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return show.controller.Pending().contains(Exe("Record Stop")); }, 10000));
    const double received = double(clock.nsecsElapsed()) / 1e6;
    QVERIFY(EventLoopWait::Until([&] { return capture->recordState() == 0; }, 10000));
    const double shown = double(clock.nsecsElapsed()) / 1e6;

    std::printf("stream recording for %d s, controller 1 s late: status requests open at once %s (goal 1), %lld sent "
                "(%.2f a second), longest UI stall %lld ms; Stop to \"Record Stop\" received %.1f ms, to the page "
                "showing the end %.0f ms\n",
                seconds, qPrintable(most.section(u' ', 1)), qlonglong(polls), double(polls) / seconds,
                qlonglong(probe.LongestGapMs()), received, shown);
    std::fflush(stdout);
  }
};
VS_TEST(StreamRecordingBench)
#include "StreamRecording_bench.moc"
