// The settings pages' live previews and animation, against Apache and the fake controller:
// - a 200-step drag of the touchscreen brightness slider while the controller answers every
//   request 50 ms late: the requests sent, the most in flight at once, and the time from the
//   release to the controller receiving the last value (goal: within 200 ms);
// - the indicators page shown with its 125 ms flash running: the processor time the program
//   uses (goal: below 5 % of one core), beside the same time with the page hidden.
// Every wait runs the event loop freely.
#include <sys/resource.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "../../tests/settings_pages/SettingsPagesTestSupport.h"
#include "EventLoopWait.h"
#include "GeneralEditorPanel.h"
#include "HardwareEditorPanel.h"
#include "LivePreview.h"
#include "StationEditorPanel.h"
#include "TestRegistry.h"
#include "TouchscreenEditorPanel.h"

using SettingsTest::Section;

namespace {
constexpr int kDragSteps = 200;
constexpr int kStepMilliseconds = 5;
constexpr int kReplyDelay = 50;

double SettingsCPUSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int SecondsToMeasure() {
  const int seconds = qEnvironmentVariableIntValue("VS_BENCH_SECONDS");
  return seconds > 0 ? seconds : 10;
}
}  // namespace

class SettingsPagesBench : public QObject {
  Q_OBJECT
 private slots:
  void brightnessDrag() {
    Section section(EditorPanelRegistry::kHardware, &HardwareEditorPanel::Register);
    QVERIFY(section.Start("name = \"Demo\";\npreferredModel = 8256;\nlcd = { backlight = 255; };\n"));
    auto* panel = section.Open<HardwareEditorPanel>(QStringLiteral("Hardware"));
    QVERIFY(panel);
    Section::Click(panel->SettingListBox(), HardwareEditorPanel::kDisplayRow);
    auto* page = dynamic_cast<TouchscreenEditorPanel*>(panel->currentPage());
    QVERIFY(page);
    QVERIFY(section.controller.WaitFor(QStringLiteral("SET dst=lcd&backlight=255"), 5000));
    QVERIFY(section.controller.Command(QStringLiteral("delay %1").arg(kReplyDelay)));
    section.controller.Clear();
    LivePreview& preview = LivePreview::For(*section.vestro);

    // Down from 100 % to 0 % and back up, a step every 5 ms as a hand drags.
    int mostInFlight = 0;
    int value = 100;
    for (int step = 0; step < kDragSteps; ++step) {
      value = step < kDragSteps / 2 ? 99 - step : step - kDragSteps / 2 + 1;
      page->BrightnessSlider()->setValue(value);
      mostInFlight = std::max(mostInFlight, preview.inFlight());
      EventLoopWait::Until(
          [&] {
            mostInFlight = std::max(mostInFlight, preview.inFlight());
            return false;
          },
          kStepMilliseconds);
    }
    QElapsedTimer released;
    released.start();
    const QString last = QStringLiteral("SET dst=lcd&backlight=%1").arg(value * 255 / 100);
    QVERIFY(EventLoopWait::Until([&] { return section.controller.Pending().contains(last); }, 10000));
    const qint64 lastArrived = released.elapsed();
    QVERIFY(EventLoopWait::Until([&] { return preview.inFlight() == 0 && preview.waiting() == 0; }, 10000));
    const QStringList sent =
        SettingsTest::Requests(section.controller.Pending(), QStringLiteral("SET dst=lcd&backlight="));
    const int peerMostOpen =
        section.controller.Ask(QStringLiteral("maxopen"), QStringLiteral("MAXOPEN ")).mid(8).toInt();
    qInfo(
        "brightness drag of %d steps, replies %d ms late: %lld requests sent, at most %d in flight (%d "
        "connections open at the controller), last value %s arrived %lld ms after the release",
        kDragSteps, kReplyDelay, qint64(sent.size()), mostInFlight, peerMostOpen,
        qPrintable(sent.value(sent.size() - 1)), lastArrived);
  }

  void indicatorFlash() {
    Section section(EditorPanelRegistry::kGeneral, &GeneralEditorPanel::Register);
    QVERIFY(section.Start("name = \"Demo\";\n"));
    auto* panel = section.Open<GeneralEditorPanel>(QStringLiteral("General"));
    QVERIFY(panel);
    Section::Click(panel->SettingListBox(), GeneralEditorPanel::kWebRow);
    const int seconds = SecondsToMeasure();
    const auto measure = [seconds] {
      const double cpu = SettingsCPUSeconds();
      QElapsedTimer wall;
      wall.start();
      // One timer ends the wait, so that the wait itself costs nothing.
      QEventLoop loop;
      QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
      loop.exec();
      return 100.0 * (SettingsCPUSeconds() - cpu) / (double(wall.elapsed()) / 1000.0);
    };
    const double without = measure();
    Section::Click(panel->SettingListBox(), GeneralEditorPanel::kIndicatorsRow);
    auto* page = dynamic_cast<StationEditorPanel*>(panel->currentPage());
    QVERIFY(page);
    QVERIFY(page->animating());
    const double with = measure();
    qInfo(
        "indicators page, %d s each: %.2f %% of one core with its flash running, %.2f %% with the web page "
        "shown instead",
        seconds, with, without);
  }
};

VS_TEST(SettingsPagesBench)
#include "SettingsPages_bench.moc"
