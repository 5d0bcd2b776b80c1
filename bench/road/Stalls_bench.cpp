// How long the UI thread goes without running its event loop (the stall probe's longest gap)
// while the program's windows do their network work against the controller simulator. The goal
// is under 50 ms for each. Discovery needs multicast, so run it in a venue network under an X
// server:
//
//   tests/support/venue_network.sh xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/bench_road
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "App.h"
#include "ControllerSimulator.h"
#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "StallProbe.h"
#include "TestRegistry.h"
#include "Transfers.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "dialogs/PasswordWindow.h"
#include "navigator/NavigatorWindow.h"

namespace {
void Report(const char* operation, const char* window, qint64 elapsedMs, const StallProbe& probe) {
  std::printf("stall: %s in %s: longest gap %lld ms (%lld ms in all)\n", operation, window,
              static_cast<long long>(probe.LongestGapMs()), static_cast<long long>(elapsedMs));
  std::fflush(stdout);
}
}  // namespace

class StallsBench : public QObject {
  Q_OBJECT

  QTemporaryDir mHome;
  ControllerSimulator mSimulator;
  RecordingPresenter mPresenter{DialogPresenter::Button::Cancel};

  // The program's application object as it starts, with no internet test.
  // The simulated controller once the navigator lists it with its live channel up, logged in.
  Vestro* AnsweringController(NavigatorWindow& navigator) {
    Vestro* vestro = nullptr;
    const bool answering = EventLoopWait::Until(
        [&] {
          vestro = qobject_cast<Vestro*>(navigator.DeviceList()->FindDeviceBySerial(mSimulator.identity().serialNumber));
          return vestro && vestro->onlineState == Device::kStateAnswering;
        },
        20000);
    if (!answering) return nullptr;
    vestro->httpAuthCache = PasswordWindow::Credential(mSimulator.card().userName(), mSimulator.card().password());
    return vestro;
  }

  static std::unique_ptr<App> StartProgram() {
    App::Services services;
    services.internetTest = [] { return false; };
    auto app = std::make_unique<App>(std::move(services));
    app->Event_Opening();
    return app;
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", mHome.filePath(QStringLiteral("config")).toUtf8());
    qputenv("HOME", mHome.path().toUtf8());
    QVERIFY2(mSimulator.Start({}, 80), qPrintable(mSimulator.errorText()));
  }

  // 200 controllers answer the discovery ping at once; the navigator lists them all.
  void discoveryOfTwoHundredControllers() {
    QList<QStringList> replies;
    for (int i = 0; i < 200; ++i) {
      ControllerSimulator::Identity identity;
      identity.serialNumber = QStringLiteral("VS2-%1").arg(30000 + i);
      identity.deviceName = QStringLiteral("Truss %1").arg((i * 7919) % 200);
      identity.macAddress = QStringLiteral("00:1a:2b:00:%1:%2").arg(i / 256, 2, 16, QLatin1Char('0')).arg(i % 256, 2, 16, QLatin1Char('0'));
      replies << ControllerSimulator::DiscoveryReply(identity, mSimulator.address());
    }
    mSimulator.AnswerDiscoveryWith({});
    std::unique_ptr<App> app = StartProgram();
    auto* navigator = dynamic_cast<NavigatorWindow*>(app->NavigatorWindow());
    QVERIFY(navigator && QTest::qWaitForWindowExposed(navigator));
    StallProbe probe;
    QElapsedTimer clock;
    probe.Start();
    clock.start();
    mSimulator.AnswerDiscoveryWith(replies);
    QVERIFY2(probe.RunUntil([&] { return navigator->DeviceList()->RowCount() == 200; }, 60000),
             qPrintable(QStringLiteral("%1 rows").arg(navigator->DeviceList()->RowCount())));
    navigator->DeviceList()->viewport()->repaint();
    probe.Stop();
    Report("discovery of 200 controllers", "the navigator", clock.elapsed(), probe);
    mSimulator.AnswerDiscoveryAsItself();
  }

  // A show holding a 64 MB sound file, downloaded as one bundle: the transfer window streams it to
  // disk while it shows the progress.
  void transferOfSixtyFourMegabytes() {
    QByteArray sound(64 << 20, '\0');
    for (qsizetype i = 0; i < sound.size(); i += 4096) sound[i] = char(i / 4096);
    QVERIFY(mSimulator.card().WriteFile(QStringLiteral("shows/Big/show.cfg"), "name = \"Big\";\n"));
    QVERIFY(mSimulator.card().WriteFile(QStringLiteral("shows/Big/sounds/overture.wav"), sound));
    std::unique_ptr<App> app = StartProgram();
    Vestro vestro;
    vestro.setIPAddress(mSimulator.address());
    vestro.httpAuthCache = PasswordWindow::Credential(mSimulator.card().userName(), mSimulator.card().password());
    QTemporaryDir folder;
    QString written;
    StallProbe probe;
    QElapsedTimer clock;
    probe.Start();
    clock.start();
    Transfers::DownloadBundle(&vestro, QStringLiteral("shows/Big/"), folder.path(),
                              [&](const QString& file) { written = file; });
    QVERIFY(probe.RunUntil([&] { return !written.isEmpty(); }, 120000));
    probe.Stop();
    QVERIFY(QFileInfo(written).size() > sound.size());
    Report("transfer of a 64 MB show bundle", "the download window", clock.elapsed(), probe);
  }

  // The controller's card holds 10,000 shows; opening its row in the navigator lists them all.
  void listingOfTenThousandShows() {
    for (int i = 0; i < 10000; ++i)
      QVERIFY(mSimulator.card().MakeFolder(QStringLiteral("shows/Show %1").arg(i, 5, 10, QLatin1Char('0'))));
    std::unique_ptr<App> app = StartProgram();
    auto* navigator = dynamic_cast<NavigatorWindow*>(app->NavigatorWindow());
    QVERIFY(navigator && QTest::qWaitForWindowExposed(navigator));
    VSDeviceListBox& list = *navigator->DeviceList();
    Vestro* vestro = AnsweringController(*navigator);
    QVERIFY(vestro);
    // Every show on the card, those of the benchmarks before included, and the controller's row
    // (counted before the probe starts: reading 10,000 folders stalls the bench itself).
    const qsizetype rows =
        QDir(mSimulator.card().root() + QStringLiteral("/shows")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() +
        1;
    StallProbe probe;
    QElapsedTimer clock;
    probe.Start();
    clock.start();
    list.SetRowExpanded(list.RowForDevice(vestro), true);
    QVERIFY2(probe.RunUntil([&] { return list.RowCount() == rows; }, 120000),
             qPrintable(QStringLiteral("%1 rows").arg(list.RowCount())));
    list.viewport()->repaint();
    probe.Stop();
    Report("listing of 10,000 shows", "the navigator", clock.elapsed(), probe);
  }
};
VS_TEST(StallsBench)

#include "Stalls_bench.moc"
