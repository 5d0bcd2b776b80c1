// The application object: its opening step in order (the TLS backend loaded off the UI thread,
// preferences, firmware files, the internet test off the UI thread, help texts, discovery), the
// appearance listeners, the documents handed over at launch, the application's menu items, and
// saving the preferences at quit.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <ctime>
#include <memory>

#include "App.h"
#include "AppTestSupport.h"
#include "RecordingPresenter.h"
#include "ColorExtensions.h"
#include "PreferencesModule.h"
#include "ScopedLog.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "VestroProjectArchiver.h"
#include "WaitGuard.h"
#include "WorkingFolders.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "windows/LegalWindow.h"
#include "windows/PreferencesWindow.h"

using namespace AppTest;

namespace {
struct Listener : AppearanceListener {
  void AppearanceChanged() override { ++calls; }
  int calls = 0;
};

// A navigator double that writes down what it was handed.
class RecordingNavigator : public NavigatorWindowBase {
 public:
  QWidget* window() override { return &widget; }
  void AddFolderItemToProjectList(const QFileInfo& item, bool openEditor) override {
    handed << item.fileName() + (openEditor ? "+open" : "");
  }
  QWidget widget;
  QStringList handed;
};

struct ScopedResources {
  ScopedResources() : previous(qgetenv("VESTRO_RESOURCES")) { qputenv("VESTRO_RESOURCES", folder.path().toUtf8()); }
  ~ScopedResources() { qputenv("VESTRO_RESOURCES", previous); }
  void AddFirmware(const QString& name) {
    QDir().mkpath(folder.filePath("Firmware"));
    QFile file(folder.filePath("Firmware/" + name));
    if (file.open(QIODevice::WriteOnly)) file.write("firmware");
  }
  QTemporaryDir folder;
  QByteArray previous;
};
}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // The internet test answers later, from a worker: the opening step does not wait for it.
  void openingDoesNotWaitForTheInternet() {
    ScopedPreferences preferences;
    ScopedResources resources;
    resources.AddFirmware("VESTRO5.1.0b3.V2F");
    resources.AddFirmware("vestro5.2.4.v3f");
    ScopedLog log;
    int managers = 0;
    App::Services services;
    // The test answers only once the opening step has returned; an opening step that waited for
    // it would find it answered (after its own bound, so that nothing hangs).
    struct Gate {
      QSemaphore released;
      std::atomic<bool> answered{false};
    };
    const auto gate = std::make_shared<Gate>();
    services.internetTest = [gate] {
      (void)gate->released.tryAcquire(1, 20000);
      gate->answered = true;
      return true;
    };
    services.makeDeviceManager = [&](App&) { return ++managers, nullptr; };
    App app(services);
    QSignalSpy finished(&app, &App::InternetTestFinished);
    app.Event_Opening();
    const bool answeredDuringOpening = gate->answered;
    gate->released.release();
    QVERIFY(!answeredDuringOpening);
    QVERIFY(!app.internetTestFinished);
    QCOMPARE(managers, 1);
    QCOMPARE(app.version500, quint64(5000000001));
    QCOMPARE(app.vestro2VersionStr, QString("5.1.0b3"));
    QCOMPARE(app.vestro2Version, quint64(5010020003));
    QCOMPARE(app.vestro3VersionStr, QString("5.2.4"));
    QVERIFY(!app.tarbelFirmwareFile);
    QCOMPARE(app.tarbelVersion, quint64(0));
    QVERIFY(log.lines.contains("tarbelFirmwareFile is nil"));
    QVERIFY(log.lines.indexOf("tarbelFirmwareFile is nil") < log.lines.indexOf("nodeFirmwareFile is nil"));
    QVERIFY(!log.lines.contains("vestro2FirmwareFile is nil"));
    QVERIFY(EventLoopWait::Signalled(finished, 5000));
    QVERIFY(app.internetIsReachable);
    QVERIFY(PreferencesModule::Preferences());
    QCOMPARE(QCoreApplication::applicationVersion(), QString("5.2.4"));
  }

  // A listener is told once when it registers and at every switch between light and dark.
  // The first secure socket of a process loads Qt's TLS backend on the thread that makes it (some
  // 15 ms); the opening step has it loaded on a worker, so the interface thread's first socket (a
  // controller's live channel, a transfer) finds it ready. Run in a process of its own, where no
  // socket was made before.
  void openingLoadsTheTLSBackendOffTheInterfaceThread() {
    if (qEnvironmentVariableIsSet("VS_TLS_STARTUP_RUN")) {
      ScopedPreferences preferences;
      App::Services services;
      services.internetTest = [] { return false; };
      services.makeDeviceManager = [](App&) { return nullptr; };
      App app(services);
      app.Event_Opening();
      QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
      const auto threadMs = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
      };
      const double before = threadMs();
      const QSslSocket socket;
      const double spent = threadMs() - before;
      qInfo("the first secure socket took %.2f ms of the interface thread", spent);
      QVERIFY2(spent < 3, qPrintable(QString::number(spent)));
      return;
    }
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VS_TLS_STARTUP_RUN"), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("-class"), QStringLiteral("StartupTest"),
               QStringLiteral("openingLoadsTheTLSBackendOffTheInterfaceThread")});
    QVERIFY(run.waitForStarted(WaitGuard::kGuardMs));
    const bool ended = run.waitForFinished(60000);
    if (!ended) run.kill();
    QVERIFY(ended);
    const QByteArray output = run.readAllStandardOutput();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : StartupTest::openingLoadsTheTLSBackendOffTheInterfaceThread()"),
             output.constData());
  }

  void appearanceListenersFollowThePalette() {
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(QPalette(QColor(236, 236, 236)));
    App app;
    Listener first, second;
    app.AddAppearanceListener(&first);
    app.AddAppearanceListener(&second);
    app.AddAppearanceListener(&first);
    QCOMPARE(first.calls, 2);
    QApplication::setPalette(QPalette(QColor(40, 40, 40)));
    QCOMPARE(first.calls, 4);
    QCOMPARE(second.calls, 2);
    // Another dark palette is no switch.
    QApplication::setPalette(QPalette(QColor(30, 30, 30)));
    QCOMPARE(second.calls, 2);
    app.RemoveAppearanceListener(&first);
    app.RemoveAppearanceListener(&first);
    app.RemoveAppearanceListener(&second);
    QApplication::setPalette(saved);
    QCOMPARE(first.calls, 4);
  }

  // Documents handed over before the main window wait, oldest first; afterwards they go straight in.
  void launchDocumentsWaitForTheMainWindow() {
    RecordingNavigator* navigator = new RecordingNavigator;
    App::Services services;
    services.makeNavigatorWindow = [&] { return navigator; };
    App app(services);
    app.Event_DocumentOpened(QFileInfo("/shows/First.vs2"));
    app.Event_DocumentOpened(QFileInfo("/shows/Second.vs2"));
    QCOMPARE(app.launchDocuments.size(), 2);
    QVERIFY(!app.OpenNavigatorWindow());
    QCOMPARE(app.NavigatorWindow(), navigator);
    QCOMPARE(navigator->handed, QStringList({"First.vs2+open", "Second.vs2+open"}));
    QVERIFY(app.launchComplete);
    QVERIFY(app.launchDocuments.isEmpty());
    app.Event_DocumentOpened(QFileInfo("/shows/Third.vs2"));
    QCOMPARE(navigator->handed.constLast(), QString("Third.vs2+open"));
    QCOMPARE(app.NavigatorWindow(), navigator);
    delete navigator;
  }

  // At start each project with work a program left unpacked is opened once, as a document handed
  // over (its gate then offers the work back); work this running program holds is not.
  void leftWorkIsOpenedAtStart() {
    ScopedPreferences preferences;
    ScopedDataHome data;
    QTemporaryDir work;
    QVERIFY(WriteShow(work.filePath("Show")));
    QStringList files;
    for (const char* name : {"First.vs2", "Second.vs2", "Held.vs2"}) {
      files << work.filePath(name);
      QVERIFY(VestroProjectArchiver::PackProject(work.filePath("Show"), files.constLast()));
    }
    QStringList left = {LeftWork(files[0], "one"), LeftWork(files[0], "two"), LeftWork(files[1], "three")};
    QVERIFY(!left.contains(QString()));
    const QString held = WorkingFolders::Make(files[2]);
    QVERIFY(WorkingFolders::Record(held, files[2], QDateTime::currentDateTimeUtc().addSecs(-60)));
    RecordingNavigator* navigator = new RecordingNavigator;
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    services.makeNavigatorWindow = [&] { return navigator; };
    App app(services);
    app.Event_Opening();
    QVERIFY(EventLoopWait::Until([&] { return app.launchDocuments.size() == 2; }));
    // The look at the left work has ended, and what it posted has run: no more are handed over.
    QVERIFY(EventLoopWait::Until([] { return WorkingFolders::Workers().activeThreadCount() == 0; }, 20000));
    QVERIFY(EventLoopWait::Turn());
    QCOMPARE(app.launchDocuments.size(), 2);
    QCOMPARE(app.NavigatorWindow(), navigator);
    navigator->handed.sort();
    QCOMPARE(navigator->handed, QStringList({"First.vs2+open", "Second.vs2+open"}));
    // Nothing was removed on the way.
    for (const QString& show : left << held) {
      QVERIFY(QFileInfo::exists(show));
      WorkingFolders::Remove(show);
    }
    delete navigator;
  }

  // The application's items reach it whatever window is in front; "Show Message of the Day…"
  // only while one is announced.
  void applicationItems() {
    ScopedPreferences preferences;
    ScriptedChooser chooser;
    DesktopRecorder desktop;
    App app;
    QWidget front;
    front.show();
    QApplication::setActiveWindow(&front);
    for (const char* name : {"HelpPreferences", "FileOpen", "AboutMenuItem", "HelpCheckUpdates", "HelpSupport",
                             "DiagnosticsUnpackVS2"}) {
      QVERIFY2(MenuDispatcher::HasHandler(QLatin1String(name)), name);
    }
    QVERIFY(!MenuDispatcher::HasHandler("FileSave"));
    app.MenuBarSelected();
    QVERIFY(!MainMenuBar::HelpShowMOTD()->isEnabled());
    app.motdURL = "https://m.test/news";
    app.MenuBarSelected();
    QVERIFY(MainMenuBar::HelpShowMOTD()->isEnabled());
    app.motdURL.clear();

    // Open, cancelled: handled, nothing changes. A chosen file that is no project: the alert.
    QVERIFY(MenuDispatcher::Dispatch("FileOpen"));
    QCOMPARE(chooser.requests.constFirst().title, QString("Open Show"));
    chooser.answers = {QStringLiteral("/tmp/notes.txt")};
    QVERIFY(MenuDispatcher::Dispatch("FileOpen"));
    QCOMPARE(desktop.beeps, 1);

    // Documentation pages and example folders go to the desktop.
    QVERIFY(MenuDispatcher::Dispatch("HelpUsersManual"));
    QCOMPARE(desktop.opened.constLast().path(), QString("/manuals/vs2/"));
    QCOMPARE(desktop.opened.constLast().scheme(), QString("https"));
    QVERIFY(MenuDispatcher::Dispatch("HelpExampleFixtures"));
    QCOMPARE(desktop.opened.constLast(), QUrl::fromLocalFile(TestSupport::ResourcesDir() + "/Example Fixtures"));
    // A diagnostic tool without its window: the alert, handled all the same.
    QVERIFY(MenuDispatcher::Dispatch("DiagnosticsSACN"));
    QCOMPARE(desktop.beeps, 2);

    // Shared windows: asking twice gives the same one.
    QVERIFY(MenuDispatcher::Dispatch("HelpLegalNotices"));
    QVERIFY(MenuDispatcher::Dispatch("HelpLegalNotices"));
    QVERIFY(LegalWindow::Open());
    QVERIFY(MenuDispatcher::Dispatch("HelpPreferences"));
    QPointer<PreferencesWindow> preferencesWindow = PreferencesWindow::Open();
    QVERIFY(preferencesWindow);
    QVERIFY(MenuDispatcher::Dispatch("HelpPreferences"));
    QCOMPARE(PreferencesWindow::Open(), preferencesWindow.data());
    delete LegalWindow::Open();
    delete preferencesWindow;
  }

  // Quitting saves the preferences; a failure is told and the quit goes on.
  void closingSavesThePreferences() {
    ScopedPreferences preferences;
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    App app;
    preferences.prefs().SetStringValue("RegisteredName", "Ana");
    app.Event_Closing();
    PreferencesModule::Initialize("Vestro Studio Test");
    PreferencesModule::Preferences()->Load();
    QCOMPARE(PreferencesModule::Preferences()->StringValue("RegisteredName", ""), QString("Ana"));
    QVERIFY(presenter.shown.isEmpty());
    // The file's place taken by a folder: it cannot be written.
    const QString file = preferences.folder.filePath("Vestro Studio Test/Vestro Studio Test.pref");
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file + "/blocked"));
    app.Event_Closing();
    QCOMPARE(presenter.messages(), QStringList({"Could not save application preferences."}));
  }
};

VS_TEST(StartupTest)
#include "Startup_test.moc"
