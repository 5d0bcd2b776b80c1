// The cue stack editor against Apache (file channel) and the fake controller: repainting a list of
// 1,000 cues, applying 100 edited cues one after another (Apply to the controller's "LOAD CUES"),
// and polling the cue-stack-info record over a long run (requests per second, and the process's
// resident memory early and late in the run). VS_BENCH_POLL_SECONDS sets the polling run's length
// (600 by default).
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdio>

#include "../../tests/editors/cues/CueEditorTestSupport.h"
#include "CuePropertiesPanel.h"
#include "TestRegistry.h"
#include "base/SuperTextField.h"

using namespace CueEditorTest;

namespace {
// The polling run outlasts Qt Test's five minutes per function unless told otherwise.
[[maybe_unused]] const bool kLongFunctionsAllowed =
    qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT") || qputenv("QTEST_FUNCTION_TIMEOUT", "3600000");

QList<std::pair<QString, QByteArray>> CueFiles(int count) {
  QList<std::pair<QString, QByteArray>> files;
  for (int n = 1; n <= count; ++n)
    files.append({QStringLiteral("cues/Main/%1.00.cue").arg(n), CueFile(n * 100, QStringLiteral("Cue number %1").arg(n))});
  return files;
}

// Waits, with the event loop running, until every row of the list has its record.
bool AllLoaded(CuesEditorPanel* panel, int rows, int ms) {
  return QTest::qWaitFor([&] { return Show::Loaded(panel, rows); }, ms);
}

double Median(QList<double> values) {
  std::sort(values.begin(), values.end());
  return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Resident memory of this process in kB.
qint64 ResidentKB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

// The cue-stack-info requests among the lines the fake controller printed since the last call.
qint64 PollRequests(ControllerPeer& controller) {
  const QStringList lines = controller.Pending();
  controller.Clear();
  return std::count_if(lines.begin(), lines.end(), [](const QString& line) { return line.contains("req=csi"); });
}
}  // namespace

class CuesEditorBench : public QObject {
  Q_OBJECT
 private slots:
  void repaintThousandCues() {
    constexpr int kCues = 1000;
    Show show;
    QVERIFY(show.Start(CueFiles(kCues)));
    QVERIFY(show.controller.Command("csi 0 0 100:1 200:2 200:3 1073742124:4"));
    QVERIFY(QTest::qWaitFor([&] { return EditorTest::ChildNames(show.window->cuesItem()).contains("Main"); }, 10000));
    show.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
    auto* panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(AllLoaded(panel, kCues, 300000));
    VSResourceListBox* list = panel->ObjectList();
    QList<double> page;
    for (int run = 0; run < 21; ++run) {
      QElapsedTimer timer;
      timer.start();
      list->viewport()->repaint();
      page << double(timer.nsecsElapsed()) / 1e6;
    }
    // Every row once: page by page from the top to the bottom.
    QList<double> whole;
    QScrollBar* bar = list->verticalScrollBar();
    for (int run = 0; run < 5; ++run) {
      QElapsedTimer timer;
      timer.start();
      for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->pageStep())) {
        bar->setValue(value);
        list->viewport()->repaint();
      }
      whole << double(timer.nsecsElapsed()) / 1e6;
      bar->setValue(0);
    }
    std::printf("cue list of %d cues: repaint of the visible rows %.2f ms (median of %lld), every row page by page "
                "%.1f ms (median of %lld)\n",
                kCues, Median(page), qlonglong(page.size()), Median(whole), qlonglong(whole.size()));
  }

  void applyHundredCues() {
    constexpr int kCues = 100;
    Show show;
    QVERIFY(show.Start(CueFiles(kCues)));
    auto* panel = show.Select("Main", "Cues", kCues);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    show.controller.Clear();
    QList<double> each;
    QElapsedTimer total;
    total.start();
    for (int row = 0; row < kCues; ++row) {
      list->scrollTo(list->model()->index(row, 2));
      Show::SelectRow(panel, row);
      QVERIFY(QTest::qWaitFor([&] { return panel->cue() && panel->cue()->resID == (row + 1) * 100; }, 10000));
      SuperTextField* name = panel->PropertiesPanel()->NameField();
      name->setFocus();
      QTest::keyClick(name, Qt::Key_End);
      QTest::keyClick(name, Qt::Key_A);
      QVERIFY(panel->touched());
      QElapsedTimer timer;
      timer.start();
      panel->ApplyButton_Pressed();
      QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=LOAD CUES"), 10000));
      each << double(timer.nsecsElapsed()) / 1e6;
    }
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    QCOMPARE(Decoded(show.File(QStringLiteral("cues/Main/100.00.cue")))->name, QStringLiteral("Cue number 100a"));
    std::printf("applying %d cues one after another: %.2f s in all (with selecting and typing), Apply to \"LOAD CUES\" "
                "median %.1f ms, slowest %.1f ms\n",
                kCues, seconds, Median(each), *std::max_element(each.begin(), each.end()));
  }

  void pollingOverTime() {
    const int seconds = qEnvironmentVariableIsSet("VS_BENCH_POLL_SECONDS")
                            ? qEnvironmentVariableIntValue("VS_BENCH_POLL_SECONDS")
                            : 600;
    Show show;
    QVERIFY(show.Start(CueFiles(20)));
    QVERIFY(show.controller.Command("csi 0 0 100:1 200:2 300:3 1073742224:4"));
    auto* panel = show.Select("Main", "Cues", 20);
    QVERIFY(panel);
    QVERIFY(QTest::qWaitFor([&] { return panel->ObjectList()->CellText(1, 0) == QLatin1String("2"); }, 10000));
    // The first tenth of the run settles allocations; memory is compared from there on.
    const int tenth = std::max(1, seconds / 10);
    QTest::qWait(tenth * 1000);
    PollRequests(show.controller);
    const qint64 early = ResidentKB();
    qint64 requests = 0;
    qint64 highest = early;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < qint64(seconds - tenth) * 1000) {
      QTest::qWait(1000);
      requests += PollRequests(show.controller);
      highest = std::max(highest, ResidentKB());
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    const qint64 late = ResidentKB();
    std::printf("cue-stack-info polling over %d s: %.1f requests per second; resident memory %lld kB after %d s, "
                "%lld kB at the end (highest %lld kB)\n",
                seconds, double(requests) / elapsed, qlonglong(early), tenth, qlonglong(late), qlonglong(highest));
    QVERIFY(requests > 0);
  }
};
VS_TEST(CuesEditorBench)
#include "CuesEditor_bench.moc"
