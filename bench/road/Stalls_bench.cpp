// How long the UI thread goes without running its event loop (the stall probe's longest gap)
// while the program's windows do their network work against the controller simulator, and while
// an offline project's folder is listed. The goal is under 50 ms for each. Discovery needs
// multicast, so run it in a venue network under an X server (as root: the sACN monitor's load
// comes from OLA's daemon in a namespace beside it):
//
//   tests/support/venue_network.sh tests/support/private_x_server.sh 1280x1024x24 env QT_QPA_PLATFORM=xcb \
//     build/bench/bench_road
//
// VS_BENCH_SECONDS sets how long the status page's views and the sACN monitor are watched
// (default 60 and 10). bench/road/stall_runs.sh runs it several times and sums the lines up.
//
// A gap is wall-clock time, whatever held the UI thread (other processes' work too). For a quiet
// figure run the bench on cores nothing else uses, e.g. `taskset -c 4-7` with the machine's other
// work kept on the rest; beside each gap the line gives the UI thread's own processor time in its
// busiest gap.
//
// Each line ends with the moment its longest gap ended: run the bench under `perf record -k
// CLOCK_MONOTONIC --call-graph dwarf` and `perf script --tid` of the bench's main thread, with
// `--time` from that moment less the gap to it, shows what the UI thread ran in the gap.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <utility>

#include "App.h"
#include "ControllerSimulator.h"
#include "DMXEditorPanel.h"
#include "DMXFixtureEditorPanel.h"
#include "EventLoopWait.h"
#include "FileHelpers.h"
#include "OLASource.h"
#include "PluginsEditorPanel.h"
#include "PreferencesModule.h"
#include "RecordingPresenter.h"
#include "SACNMonitorWindow.h"
#include "StallProbe.h"
#include "StatusEditorPanel.h"
#include "TestDeviceFiles.h"
#include "TestRegistry.h"
#include "Transfers.h"
#include "base/SuperListBox.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "dialogs/PasswordWindow.h"
#include "editor/ShowEditorWindow.h"
#include "fixtures/FixtureLibrary.h"
#include "navigator/NavigatorWindow.h"
#include "transport/VSWebDAVListener.h"

namespace {
void Report(const char* operation, const char* window, qint64 elapsedMs, const StallProbe& probe) {
  std::printf("stall: %s in %s: longest gap %lld ms (%lld ms in all), ending at %.6f s; the UI thread's own work in "
              "one gap at most %lld ms; in the longest gap it worked %lld ms, was preempted %lld times and waited %lld "
              "times\n",
              operation, window, static_cast<long long>(probe.LongestGapMs()), static_cast<long long>(elapsedMs),
              probe.LongestGapEndSeconds(), static_cast<long long>(probe.MostWorkInAGapMs()),
              static_cast<long long>(probe.LongestGapWorkMs()), static_cast<long long>(probe.LongestGapPreemptions()),
              static_cast<long long>(probe.LongestGapWaits()));
  std::fflush(stdout);
}

// Counts the entries of one listing up to its end item (an empty path) or its error.
class ListingCount : public VSWebDAVListener {
 public:
  explicit ListingCount(Vestro& vestro) : mVestro(vestro) {}
  ~ListingCount() override { mVestro.DequeueRequestsForListener(this); }
  void FILE_ReceiveACK(const QString&, qint64, const QVariant&) override {}
  void FILE_ReceiveDirectoryItem(const QString& path, const QDateTime&, qint64, bool, const QVariant&) override {
    if (path.isEmpty())
      ended = true;
    else
      ++entries;
  }
  void FILE_ReceiveError(qint64 code, const QString&, const QVariant&) override {
    error = code;
    ended = true;
  }
  void FILE_ReceiveObjectData(const QVariant&, const QVariant&) override {}
  qint64 entries = 0;
  qint64 error = 0;
  bool ended = false;

 private:
  Vestro& mVestro;
};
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
          vestro =
              qobject_cast<Vestro*>(navigator.DeviceList()->FindDeviceBySerial(mSimulator.identity().serialNumber));
          return vestro && vestro->onlineState == Device::kStateAnswering;
        },
        20000);
    if (!answering) return nullptr;
    vestro->httpAuthCache = PasswordWindow::Credential(mSimulator.card().userName(), mSimulator.card().password());
    return vestro;
  }

  // Chooses an item of the section in a show editor window as it is shown, before its first
  // frame: a window opened at that item, as the user sees it, with no other page drawn before.
  class ItemAtShowing : public QObject {
   public:
    ItemAtShowing(QString item, QString section) : mItem(std::move(item)), mSection(std::move(section)) {
      QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (auto* editor = qobject_cast<ShowEditorWindow*>(watched); editor && event->type() == QEvent::Show) {
        QCoreApplication::instance()->removeEventFilter(this);
        editor->SelectItemByName(mItem, mSection);
      }
      return QObject::eventFilter(watched, event);
    }

   private:
    const QString mItem, mSection;
  };

  // The show editor window the program opens on a show of the simulated controller, once shown,
  // at 1000 by 760 (the size the program keeps from the user's last editor window, so the window
  // opens at it) and at the item of the section.
  static ShowEditorWindow* OpenEditor(App& app, Vestro* vestro, const QString& show, const QString& item,
                                      const QString& section) {
    if (PreferencesModule::Prefs* prefs = PreferencesModule::Preferences()) {
      prefs->SetIntegerValue(QStringLiteral("EditorWindowPreferredWidth"), 1000);
      prefs->SetIntegerValue(QStringLiteral("EditorWindowPreferredHeight"), 760);
    }
    const ItemAtShowing choose(item, section);
    app.InvokeEditorWindow(vestro, QStringLiteral("shows/") + show + u'/');
    ShowEditorWindow* editor = nullptr;
    EventLoopWait::Until(
        [&] {
          for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<ShowEditorWindow*>(top); window && window->isVisible()) editor = window;
          return editor != nullptr;
        },
        20000);
    return editor;
  }

  // The simulated controller as the program's navigator finds it, logged in; none when it does not come.
  Vestro* RigController(App& app) {
    auto* navigator = dynamic_cast<NavigatorWindow*>(app.NavigatorWindow());
    if (!navigator || !QTest::qWaitForWindowExposed(navigator)) return nullptr;
    return AnsweringController(*navigator);
  }

  // The show "Rig" of the simulated controller open in an editor window showing the item of the
  // section. None when a step does not come.
  static ShowEditorWindow* OpenRigAt(App& app, Vestro* vestro, const QString& item, const QString& section) {
    return vestro ? OpenEditor(app, vestro, QStringLiteral("Rig"), item, section) : nullptr;
  }
  ShowEditorWindow* OpenRigAt(App& app, const QString& item, const QString& section) {
    return OpenRigAt(app, RigController(app), item, section);
  }

  static int Seconds(int fallback) {
    return qEnvironmentVariableIsSet("VS_BENCH_SECONDS") ? qEnvironmentVariableIntValue("VS_BENCH_SECONDS") : fallback;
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
    // The shows the editor windows open: "Rig", the controller's running show, with a patch of
    // 2,000 fixtures of an example definition in the user's library.
    const QString library = FileExtensions::GetDocumentsFolder()->absoluteFilePath() + "/Fixture Definitions";
    QDir().mkpath(library);
    const QDir examples(FileExtensions::GetResourcesFolder().absoluteFilePath() + "/Example Fixtures");
    for (const QString& name : examples.entryList({"*.gdtf"}, QDir::Files))
      QFile::copy(examples.filePath(name), library + "/" + name);
    ControllerSimulator::Identity identity;
    identity.activeShow = QStringLiteral("Rig");
    QVERIFY2(mSimulator.Start(identity, 80), qPrintable(mSimulator.errorText()));
    QByteArray universes;
    for (int u = 0; u < 16; ++u) universes += QByteArray(u ? ", " : "") + "{ channels = 512; }";
    QVERIFY(mSimulator.card().WriteFile(
        QStringLiteral("shows/Rig/show.cfg"),
        "name = \"Rig\";\ndmx = {\n  universeCount = 16;\n  channelCount = 8192;\n  universes = ( " + universes +
            " );\n};\n"));
    QByteArray patch = "patch = (\n";
    for (int i = 0; i < 2000; ++i)
      patch += "  { fixture = " + QByteArray::number(i + 1) + "; channel = " + QByteArray::number(1 + i * 4) +
               "; uuid = \"00001234\"; }" + (i < 1999 ? ",\n" : "\n");
    QVERIFY(mSimulator.card().WriteFile(QStringLiteral("shows/Rig/fixtures/patch.cfg"), patch + ");\n"));
    QVERIFY(mSimulator.card().MakeFolder(QStringLiteral("shows/Rig/plugins")));
    DMXEditorPanel::Register();
    DMXFixtureEditorPanel::Register();
    PluginsEditorPanel::Register();
    StatusEditorPanel::Register();
  }

  // 200 controllers answer the discovery ping at once; the navigator lists them all.
  void discoveryOfTwoHundredControllers() {
    QList<QStringList> replies;
    for (int i = 0; i < 200; ++i) {
      ControllerSimulator::Identity identity;
      identity.serialNumber = QStringLiteral("VS2-%1").arg(30000 + i);
      identity.deviceName = QStringLiteral("Truss %1").arg((i * 7919) % 200);
      identity.macAddress = QStringLiteral("00:1a:2b:00:%1:%2")
                                .arg(i / 256, 2, 16, QLatin1Char('0'))
                                .arg(i % 256, 2, 16, QLatin1Char('0'));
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

  // An offline project's folder of 10,000 to 99,990 files (near the most a project holds), listed
  // to its end item: what the listing's deliveries cost the UI thread, before any list's own work.
  void offlineListings_data() {
    QTest::addColumn<int>("files");
    for (int files : {10000, 80000, 99990}) QTest::newRow(qPrintable(QString::number(files))) << files;
  }
  void offlineListings() {
    QFETCH(int, files);
    QTemporaryDir project;
    QVERIFY(project.isValid() && QDir(project.path()).mkpath(QStringLiteral("cues/Main")));
    const QByteArray folder = QFile::encodeName(project.filePath(QStringLiteral("cues/Main/")));
    for (int n = 1; n <= files; ++n) {
      const int fd = ::open((folder + QByteArray::number(n) + ".00.cue").constData(), O_WRONLY | O_CREAT, 0644);
      QVERIFY(fd >= 0);
      ::close(fd);
    }
    Vestro vestro;
    QVERIFY(vestro.IsOffline());
    ListingCount listing(vestro);
    StallProbe probe;
    QElapsedTimer clock;
    probe.Start();
    clock.start();
    QVERIFY(TestDeviceFiles(vestro).GetDirectoryListingFromPath(project.path() + u'/', QStringLiteral("cues/Main/"),
                                                                &listing, {}));
    QVERIFY(probe.RunUntil([&] { return listing.ended; }, 120000));
    probe.Stop();
    QCOMPARE(listing.error, 0);
    QCOMPARE(listing.entries, qint64(files));
    Report(qPrintable(QStringLiteral("offline listing of %1 files").arg(files)), "a listener on the UI thread",
           clock.elapsed(), probe);
  }

  // The Fixture Patch page opened on a patch of 2,000 fixtures: read, listed and drawn.
  void patchListOfTwoThousandFixtures() {
    std::unique_ptr<App> app = StartProgram();
    ShowEditorWindow* editor = OpenRigAt(*app, QStringLiteral("DMX"), QStringLiteral("SETTINGS"));
    QVERIFY(editor);
    auto* section = dynamic_cast<DMXEditorPanel*>(editor->currentPanel());
    QVERIFY(section && EventLoopWait::Until([&] { return section->config != nullptr; }, 10000));
    QVERIFY(EventLoopWait::Until([&] { return !app->fixtureLibrary().isLoading(); }, 20000));
    SuperListBox* items = section->UniverseListBox();
    StallProbe probe;
    QElapsedTimer clock;
    probe.Start();
    clock.start();
    // The row as the user picks it (the list reads its rows' texts indented).
    qint64 patchRow = -1;
    for (qint64 row = 0; row < items->RowCount(); ++row)
      if (items->CellText(row, 0) == QStringLiteral("  Fixture Patch")) patchRow = row;
    items->forceUserChanged = true;
    items->setSelectedRow(patchRow);
    items->forceUserChanged = false;
    auto* page = dynamic_cast<DMXFixtureEditorPanel*>(section->currentPage());
    QVERIFY(page);
    QVERIFY2(
        probe.RunUntil([&] { return page->patch().size() == 2000 && page->FixtureList()->RowCount() >= 2000; }, 60000),
        qPrintable(QStringLiteral("%1 fixtures").arg(page->patch().size())));
    page->FixtureList()->viewport()->repaint();
    probe.Stop();
    Report("patch list of 2,000 fixtures", "the Fixture Patch page", clock.elapsed(), probe);
    editor->close();
  }

  // The sACN monitor while OLA's daemon sends 10 universes at 44 packets a second each.
  void sacnMonitorUnderLoad() {
    constexpr int kUniverses = 10;
    constexpr int kRate = 44;
    OLASource console;
    const QString why = console.Start(1, QStringLiteral("Console"), kUniverses);
    if (!why.isEmpty()) QSKIP(qPrintable(why));
    QList<int> clients;
    for (int universe = 1; universe <= kUniverses; ++universe) clients << console.Stream(universe - 1, universe, 100);
    QVERIFY(!clients.contains(-1));
    SACNMonitorWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.DisplayUniverse(1);
    qint64 frames = 0;
    QElapsedTimer wall;
    QTimer feed;
    feed.setTimerType(Qt::PreciseTimer);
    QObject::connect(&feed, &QTimer::timeout, [&] {
      for (const qint64 due = wall.elapsed() * kRate / 1000; frames < due; ++frames) {
        QByteArray values(512, '\0');
        for (int slot = 0; slot < values.size(); ++slot) values[slot] = char((frames + slot) & 0xFF);
        for (const int client : clients) console.Send(client, values);
      }
    });
    wall.start();
    feed.start(1000 / kRate);
    QVERIFY(EventLoopWait::Until([&] { return window.UniverseList()->count() == kUniverses; }, 10000));
    StallProbe probe;
    QElapsedTimer clock;
    probe.Start();
    clock.start();
    probe.RunFor(Seconds(10) * 1000);
    probe.Stop();
    feed.stop();
    Report("sACN monitor under 440 packets a second", "the sACN monitor", clock.elapsed(), probe);
  }

  // The Status page of the running show, each of its views in turn for a share of a minute.
  void statusPageViews() {
    std::unique_ptr<App> app = StartProgram();
    Vestro* vestro = RigController(*app);
    QVERIFY(vestro);
    const QStringList views{QStringLiteral("Front Panel"), QStringLiteral("System Clock"),
                            QStringLiteral("Timecode"),    QStringLiteral("Variables"),
                            QStringLiteral("CPU Info"),    QStringLiteral("System Log")};
    const int each = Seconds(60) * 1000 / int(views.size());
    StallProbe probe;
    QElapsedTimer clock;
    // The window's making and first showing (its first whole repaint and the show it loads) are
    // measured on their own: otherwise whichever view comes first is charged with the showing, and
    // no line with the making.
    probe.Start();
    clock.start();
    ShowEditorWindow* editor = OpenRigAt(*app, vestro, QStringLiteral("Status"), QStringLiteral("LIVE"));
    QVERIFY(editor);
    auto* status = dynamic_cast<StatusEditorPanel*>(editor->currentPanel());
    QVERIFY(status);
    // Not QTest::qWaitForWindowExposed: its sleeps between looks would count as gaps.
    QVERIFY(probe.RunUntil([&] { return editor->windowHandle() && editor->windowHandle()->isExposed(); }, 20000));
    probe.RunFor(1000);
    probe.Stop();
    Report("opening the show at its Status page", "the show editor window", clock.elapsed(), probe);
    // Each view's own longest gap, from its choosing to the next one's, names the view that
    // stalls; the views' windows follow one another, so no gap falls outside all of them (the
    // lines are printed after the last).
    struct ViewGap {
      qint64 gapMs, workMs, preempted, waited;
      double endSeconds;
    };
    QList<ViewGap> longest;
    probe.Start();
    clock.start();
    for (const QString& view : views) {
      StallProbe own;
      own.Start();
      status->ShowPanelByName(view);
      probe.RunFor(each);
      own.Stop();
      longest.append({own.LongestGapMs(), own.LongestGapWorkMs(), own.LongestGapPreemptions(), own.LongestGapWaits(),
                      own.LongestGapEndSeconds()});
    }
    probe.Stop();
    for (qsizetype i = 0; i < views.size(); ++i)
      std::printf(
          "stall: the Status page's %s view: longest gap %lld ms, ending at %.6f s; in it the UI thread worked %lld ms, "
          "was preempted %lld times and waited %lld times\n",
          qPrintable(views[i]), static_cast<long long>(longest[i].gapMs), longest[i].endSeconds,
          static_cast<long long>(longest[i].workMs), static_cast<long long>(longest[i].preempted),
          static_cast<long long>(longest[i].waited));
    Report("status page's six views in turn", "the Status page", clock.elapsed(), probe);
    editor->close();
  }

  // A plugin package of 200 files dropped on the Plugins page: from the drop to the reload line.
  void pluginInstallOfTwoHundredFiles() {
    QTemporaryDir source;
    QVERIFY(source.isValid());
    QList<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("meta.json"), R"({"name": "Big", "version": "1.0", "brief": "Big"})"}};
    for (int i = 1; i < 200; ++i)
      files.append({QStringLiteral("lib/%1/file%2.js").arg(i % 10).arg(i), QByteArray(2000, 'x')});
    for (const auto& [file, data] : files) {
      QDir().mkpath(QFileInfo(source.filePath(file)).path());
      QFile out(source.filePath(file));
      QVERIFY(out.open(QIODevice::WriteOnly) && out.write(data) == data.size());
    }
    QProcess tar;
    tar.setWorkingDirectory(source.path());
    tar.start(QStringLiteral("tar"), {QStringLiteral("-cf"), QStringLiteral("-"), QStringLiteral(".")});
    QVERIFY(tar.waitForFinished(30000) && tar.exitCode() == 0);
    const QString package = mHome.filePath(QStringLiteral("Big.v2p"));
    {
      QFile out(package);
      const QByteArray data = QByteArray("Vestro 2 Plugin Package\n") + '\0' + tar.readAllStandardOutput();
      QVERIFY(out.open(QIODevice::WriteOnly) && out.write(data) == data.size());
    }
    std::unique_ptr<App> app = StartProgram();
    ShowEditorWindow* editor = OpenRigAt(*app, QStringLiteral("Plugins"), QStringLiteral("SETTINGS"));
    QVERIFY(editor);
    auto* plugins = dynamic_cast<PluginsEditorPanel*>(editor->currentPanel());
    QVERIFY(plugins && EventLoopWait::Until([&] { return plugins->LoadingPlacard()->isHidden(); }, 15000));
    mSimulator.controller().Clear();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(package)});
    QWidget* viewport = plugins->List()->viewport();
    const QPoint at(viewport->width() / 2, viewport->height() / 2);
    StallProbe probe;
    QElapsedTimer clock;
    probe.Start();
    clock.start();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
    bool told = false;
    QVERIFY(probe.RunUntil(
        [&] {
          told = told ||
                 mSimulator.controller().Pending().contains(QStringLiteral("EXE usr=-1 cmd=[_pluginReload('Big');]"));
          return told;
        },
        300000));
    probe.Stop();
    Report("plugin install of 200 files", "the Plugins page", clock.elapsed(), probe);
    editor->close();
  }
};
VS_TEST(StallsBench)

#include "Stalls_bench.moc"
