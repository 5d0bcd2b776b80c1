// The rules and timers editors on a controller that answers every request 10 ms late (Apache
// behind the delaying proxy): the time from selecting the item to a list of 500 loaded records,
// and a minute of live list messages at 10 Hz (VS_BENCH_SECONDS shortens it) with the listings
// they started and the processor time the program used. Every wait runs the event loop freely.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <sys/resource.h>

#include "../../tests/editors/rules/RulesEditorTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "TimerResource.h"

namespace {
constexpr int kRecords = 500;
constexpr int kDelay = 10;

double CPUSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QList<std::pair<QString, QByteArray>> Files(bool timers) {
  QList<std::pair<QString, QByteArray>> files;
  for (int id = 1; id <= kRecords; ++id) {
    if (timers) {
      TimerResource timer;
      timer.name = QStringLiteral("Timer %1").arg(id);
      timer.time = id * 60;
      files.append({QStringLiteral("timers/%1.timer").arg(id), timer.StringValue()});
    } else {
      RuleResource rule(id);
      rule.name = QStringLiteral("Rule %1").arg(id);
      files.append({QStringLiteral("rules/%1.rule").arg(id), rule.StringValue()});
    }
  }
  return files;
}
}  // namespace

class RulesEditorsBench : public QObject {
  Q_OBJECT
 private slots:
  void loading_data() {
    QTest::addColumn<bool>("timers");
    QTest::newRow("rules") << false;
    QTest::newRow("timers") << true;
  }
  void loading() {
    QFETCH(bool, timers);
    RulesEditorTest::Show show;
    show.replyDelay = kDelay;
    QVERIFY(show.Start(Files(timers)));
    QElapsedTimer clock;
    clock.start();
    show.window->SelectItemByName(timers ? QStringLiteral("Timers") : QStringLiteral("Global Rules"),
                                  QStringLiteral("TRIGGERS"));
    auto* panel = dynamic_cast<ListEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return RulesEditorTest::Show::AllLoaded(panel, kRecords); }, 120000));
    qInfo("%d %s loaded with %d ms per reply: %lld ms", kRecords, timers ? "timers" : "rules", kDelay,
          clock.elapsed());
  }

  void listMessageFlood() {
    const int seconds = qEnvironmentVariableIsSet("VS_BENCH_SECONDS") ? qEnvironmentVariableIntValue("VS_BENCH_SECONDS") : 60;
    RulesEditorTest::Show show;
    show.replyDelay = kDelay;
    QVERIFY(show.Start(Files(true), true, true));
    show.window->SelectItemByName(QStringLiteral("Timers"), QStringLiteral("TRIGGERS"));
    auto* panel = dynamic_cast<ListEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return RulesEditorTest::Show::AllLoaded(panel, kRecords); }, 120000));
    QSignalSpy listings(panel->ObjectList(), &VSResourceListBox::DirectoryUpdated);
    const qint64 asked = panel->listingsStarted();
    const double cpu = CPUSeconds();
    int sent = 0;
    QTimer ticker;
    ticker.setInterval(100);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      if (show.controller.Command(QStringLiteral("push notice TMLC"))) ++sent;
    });
    QElapsedTimer clock;
    clock.start();
    ticker.start();
    EventLoopWait::Pause(seconds * 1000);
    ticker.stop();
    const double used = CPUSeconds() - cpu;
    QVERIFY(EventLoopWait::Until([&] { return RulesEditorTest::Show::AllLoaded(panel, kRecords); }, 15000));
    qInfo("%d live list messages in %lld ms: %lld refreshes asked, %lld listings completed, %.2f s of processor "
          "time (%.1f%%)",
          sent, clock.elapsed(), panel->listingsStarted() - asked, qint64(listings.size()), used,
          100.0 * used / (double(clock.elapsed()) / 1000.0));
  }
};

VS_TEST(RulesEditorsBench)
#include "RulesEditors_bench.moc"
