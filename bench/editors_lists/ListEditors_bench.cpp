// The macros and groups editors on a controller that answers every request 20 ms late (Apache
// behind the delaying proxy): the time from selecting the item to a list of 500 loaded records,
// and a minute of group change messages at 10 Hz (VS_BENCH_SECONDS shortens it) with the
// listings they started and the processor time the program used. Waits run the event loop freely.
#include <sys/resource.h>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "../../tests/editors/lists/ListEditorTestSupport.h"
#include "EventLoopWait.h"
#include "GroupsEditorPanel.h"
#include "ListFiles.h"
#include "MacrosEditorPanel.h"
#include "TestRegistry.h"

namespace {
constexpr int kRecords = 500;
constexpr int kDelay = 20;

double CPUSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QList<std::pair<QString, QByteArray>> Files(bool groups) { return ListBench::Files(groups, kRecords); }

struct Show : ListEditorTest::Show {
  Show()
      : ListEditorTest::Show(
            [] {
              MacrosEditorPanel::Register();
              GroupsEditorPanel::Register();
            },
            {EditorPanelRegistry::kMacros, EditorPanelRegistry::kGroups}) {}
};
}  // namespace

class ListEditorsBench : public QObject {
  Q_OBJECT
 private slots:
  void loading_data() {
    QTest::addColumn<bool>("groups");
    QTest::newRow("macros") << false;
    QTest::newRow("groups") << true;
  }
  void loading() {
    QFETCH(bool, groups);
    Show show;
    show.replyDelay = kDelay;
    QVERIFY(show.Start(Files(groups)));
    QElapsedTimer clock;
    clock.start();
    show.window->SelectItemByName(groups ? QStringLiteral("Groups") : QStringLiteral("Macros"),
                                  QStringLiteral("RESOURCES"));
    auto* panel = dynamic_cast<ListEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return Show::AllLoaded(panel, kRecords); }, 120000));
    qInfo("%d %s loaded with %d ms per reply: %lld ms (goal 4000 ms)", kRecords, groups ? "groups" : "macros", kDelay,
          clock.elapsed());
  }

  void groupChangeFlood() {
    const int seconds =
        qEnvironmentVariableIsSet("VS_BENCH_SECONDS") ? qEnvironmentVariableIntValue("VS_BENCH_SECONDS") : 60;
    Show show;
    show.replyDelay = kDelay;
    QVERIFY(show.Start(Files(true), true, true));
    show.window->SelectItemByName(QStringLiteral("Groups"), QStringLiteral("RESOURCES"));
    auto* panel = dynamic_cast<ListEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return Show::AllLoaded(panel, kRecords); }, 120000));
    show.window->setIsActive(true);
    QVERIFY(show.controller.Command(QStringLiteral("push STAT 1 0")));
    QVERIFY(EventLoopWait::Until([&] { return panel->liveColumnVisible(); }, 5000));
    QSignalSpy listings(panel->ObjectList(), &VSResourceListBox::DirectoryUpdated);
    const qint64 asked = panel->listingsStarted();
    const double cpu = CPUSeconds();
    int sent = 0;
    QTimer ticker;
    ticker.setInterval(100);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      show.controller.WriteLine(QStringLiteral("push notice GRLC"));
      ++sent;
    });
    QElapsedTimer clock;
    clock.start();
    ticker.start();
    EventLoopWait::Pause(seconds * 1000);
    ticker.stop();
    const double used = CPUSeconds() - cpu;
    QVERIFY(EventLoopWait::Until([&] { return Show::AllLoaded(panel, kRecords); }, 60000));
    qInfo(
        "%d group change messages in %lld ms: %lld refreshes asked, %lld listings completed, %.2f s of processor "
        "time (%.1f%%)",
        sent, clock.elapsed(), panel->listingsStarted() - asked, qint64(listings.size()), used,
        100.0 * used / (double(clock.elapsed()) / 1000.0));
  }
};

VS_TEST(ListEditorsBench)
#include "ListEditors_bench.moc"
