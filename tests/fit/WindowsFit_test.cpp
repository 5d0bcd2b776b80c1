// The fit table of the application's own windows: the navigator, the show editor window with no
// editor in its section and with the macros page, preferences, the password and firmware windows,
// the transfers, the crash reporter, the small dialogs and every popover.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "App.h"
#include "FitRows.h"
#include "MacrosEditorPanel.h"
#include "TestRegistry.h"
#include "TransferProgressWindow.h"
#include "VSShowConfig.h"
#include "ViewportChooserWindow.h"
#include "catalogue/Node.h"
#include "controller/Vestro.h"
#include "crash/ErrorReporterWindow.h"
#include "devices/NodeWindow.h"
#include "devices/WaitForConnectionWindow.h"
#include "dialogs/FileQueueProgressWindow.h"
#include "dialogs/IdentifyWindow.h"
#include "dialogs/LogDebugWindow.h"
#include "dialogs/LogTextWindow.h"
#include "dialogs/PasswordWindow.h"
#include "dialogs/SetThresholdWindow.h"
#include "editor/DuplicateWindow.h"
#include "editor/EditorPanelRegistry.h"
#include "editor/ShowEditorWindow.h"
#include "firmware/FirmwareUpdateWindow.h"
#include "navigator/AddRemoteWindow.h"
#include "navigator/NavigatorWindow.h"
#include "navigator/NewOrRenameShowWindow.h"
#include "navigator/SendCommandWindow.h"
#include "password/ChangePasswordWindow.h"
#include "popovers/ColorPropertyWindow.h"
#include "popovers/NewCueStackWindow.h"
#include "popovers/VSDateWindow.h"
#include "popovers/VSFadeWindow.h"
#include "popovers/VSHeaderWindow.h"
#include "popovers/VSHourlyScheduleWindow.h"
#include "popovers/VSKeycapString.h"
#include "popovers/VSKeycapWindow.h"
#include "popovers/VSScriptWindow.h"
#include "queue/AsyncProgressWindow.h"
#include "updates/UpdateWindow.h"
#include "windows/LegalWindow.h"
#include "windows/PreferencesWindow.h"

using FitRows::Made;

namespace {
// A transfer window as its kinds make it, without a transfer behind it.
class FitTransferWindow : public TransferProgressWindow {
 public:
  FitTransferWindow()
      : TransferProgressWindow(QStringLiteral("Download Show"),
                               QStringLiteral("Downloading the show \"Gala Night\" from Stage Left"),
                               QStringLiteral("Downloaded 1.2 MB of 3.4 MB"), false, nullptr) {}
  void Start() override {}
  void CancelButton_Pressed() override {}
  void RaiseCompletion() override {}
};

// The window a popover belongs to, shown, and the control that opens it.
struct FitPopoverHost {
  FitPopoverHost() : window(new QWidget), anchor(new QWidget(window)) {
    window->resize(800, 600);
    anchor->setGeometry(20, 20, 116, 20);
    window->show();
  }
  QWidget* window;
  QWidget* anchor;
};
}  // namespace

class WindowsFitTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    mApp = std::make_unique<App>(std::move(services));
    mVestro.serialNumber = QStringLiteral("V-100");
    mVestro.deviceName = QStringLiteral("Stage Left");
    mVestro.setIPAddress(QStringLiteral("127.0.0.1"));
    QVERIFY(mProject.isValid());
    QVERIFY(QDir().mkpath(mProject.filePath(QStringLiteral("Gala Night"))));
    QFile config(mProject.filePath(QStringLiteral("Gala Night/show.cfg")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(
        "name = \"Gala Night\";\npreferredModel = 0;\ndmx = {\n    universeCount = 1;\n    channelCount = 512;\n};\n");
    config.close();
    mProjectVestro.setIsRealDevice(false);
    mProjectVestro.localFile = mProject.filePath(QStringLiteral("Gala Night.vs2"));
    MacrosEditorPanel::Register();
  }

  void cleanupTestCase() {
    EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kMacros), nullptr);
    // The shared windows close with the application object.
    mApp.reset();
  }

  void fits_data() { AddWindows(FitRows::Sizes()); }
  void fits() { FitRows::Check(); }

  // The same windows on a large screen: they grow with it, and their pictures are looked at.
  void large_data() { AddWindows({QSize(1600, 1000)}, {10.0}); }
  void large() { FitRows::Check(); }

  void popovers_data() {
    FitRows::Columns();
    const QList<QSize> own = {QSize()};
    FitRows::Add(
        QStringLiteral("fade"),
        [] {
          FitPopoverHost host;
          ResourceExtensions::FadeTimes times;
          times.upTime = 2.5;
          times.downDelay = 1;
          return Made(host.window, new VSFadeWindow(host.anchor, times));
        },
        own);
    for (const qint64 kind : {0, 1, 2, 3}) {
      FitRows::Add(
          QStringLiteral("date-%1").arg(kind),
          [kind] {
            FitPopoverHost host;
            return Made(host.window, new VSDateWindow(host.anchor, kind, kind == 1 ? 0xE800 : 380));
          },
          own);
    }
    FitRows::Add(
        QStringLiteral("header"),
        [] {
          FitPopoverHost host;
          return Made(host.window, new VSHeaderWindow(host.anchor, 1026 | 32768));
        },
        own);
    FitRows::Add(
        QStringLiteral("hourly"),
        [] {
          FitPopoverHost host;
          return Made(host.window, new VSHourlyScheduleWindow(host.anchor, {90, 1800, 2700}));
        },
        own);
    FitRows::Add(
        QStringLiteral("keycap"),
        [] {
          FitPopoverHost host;
          auto keycap = std::make_shared<VSKeycapString>();
          keycap->setStr(QStringLiteral("%size:3;icon:44;font:2%Play"));
          return Made(host.window, new VSKeycapWindow(host.anchor, keycap));
        },
        own);
    FitRows::Add(
        QStringLiteral("indicator-colours"),
        [] {
          FitPopoverHost host;
          auto colours = std::make_shared<QList<quint32>>(QList<quint32>{0x00FF0000u, 0x030000FFu, 0xFF000000u});
          auto* window = new ColorPropertyWindow(host.anchor,
                                                 {QStringLiteral("On"), QStringLiteral("Off"), QStringLiteral("Mixed")},
                                                 colours, {0, 1, 2}, true, false);
          window->SelectProperty(0);
          return Made(host.window, window);
        },
        own);
    FitRows::Add(
        QStringLiteral("script"),
        [] {
          FitPopoverHost host;
          auto* window = new VSScriptWindow(host.anchor, QStringLiteral("GO 1"), true, 0, 0, -1, -1, false, QVariant());
          // The word a test leaves beside Test is part of what must fit.
          window->TestScript = [](const QString& script) { return script.isEmpty(); };
          window->TestButton_Pressed();
          return Made(host.window, window);
        },
        own);
    FitRows::Add(
        QStringLiteral("new-cue-stack"),
        [] {
          FitPopoverHost host;
          return Made(host.window, new NewCueStackWindow(true, host.window));
        },
        own);
  }
  void popovers() { FitRows::Check(); }

 private:
  void AddWindows(const QList<QSize>& sizes, const QList<qreal>& points = FitRows::PointSizes()) {
    FitRows::Columns();
    FitRows::Add(
        QStringLiteral("navigator"), [] { return Made(new NavigatorWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("show-editor-no-editor"), [this] { return Made(OpenProject()); }, sizes, points);
    // The section column beside a page, in the room the window gives both.
    FitRows::Add(
        QStringLiteral("show-editor-macros"),
        [this] {
          ShowEditorWindow* window = OpenProject();
          if (window) window->SelectItemByName(QStringLiteral("Macros"), QStringLiteral("RESOURCES"));
          return Made(window);
        },
        sizes, points);
    FitRows::Add(
        QStringLiteral("preferences"), [] { return Made(PreferencesWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("password"),
        [this] { return Made(new PasswordWindow(&mVestro, QStringLiteral("shows/Gala/"), QVariant())); }, sizes,
        points);
    FitRows::Add(
        QStringLiteral("change-password"), [this] { return Made(new ChangePasswordWindow(&mVestro)); }, sizes, points);
    FitRows::Add(
        QStringLiteral("firmware"), [] { return Made(new FirmwareUpdateWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("transfer"), [] { return Made(new FitTransferWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("crash-reporter"), [] { return Made(new ErrorReporterWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("add-remote"), [] { return Made(AddRemoteWindow::Shared(nullptr)); }, sizes, points);
    FitRows::Add(
        QStringLiteral("new-show"), [this] { return Made(new NewOrRenameShowWindow(&mVestro, QString(), false)); },
        sizes);
    FitRows::Add(
        QStringLiteral("rename-show"),
        [this] { return Made(new NewOrRenameShowWindow(&mVestro, QStringLiteral("Gala Night"), true)); }, sizes,
        points);
    FitRows::Add(
        QStringLiteral("send-command"), [] { return Made(SendCommandWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("identify"), [] { return Made(IdentifyWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("log-debug"), [] { return Made(LogDebugWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("log-text"), [] { return Made(new LogTextWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("threshold"), [] { return Made(new SetThresholdWindow([](qint64) { return true; }, 40)); }, sizes, points);
    FitRows::Add(
        QStringLiteral("file-queue"), [] { return Made(new FileQueueProgressWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("update"), [] { return Made(new UpdateWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("legal"), [] { return Made(LegalWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("duplicate"), [] { return Made(DuplicateWindow::Shared()); }, sizes, points);
    FitRows::Add(
        QStringLiteral("viewport-chooser"), [] { return Made(new ViewportChooserWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("async-progress"), [] { return Made(new AsyncProgressWindow); }, sizes, points);
    FitRows::Add(
        QStringLiteral("wait-for-connection"),
        [this] { return Made(new WaitForConnectionWindow(&mVestro, QStringLiteral("shows/Gala/"))); }, sizes, points);
    FitRows::Add(
        QStringLiteral("node"), [this] { return Made(new NodeWindow(&mNode)); }, sizes, points);
  }
  ShowEditorWindow* OpenProject() {
    const QString folder = mProject.filePath(QStringLiteral("Gala Night")) + QLatin1Char('/');
    auto* config = new VSShowConfig(&mProjectVestro, folder, QString());
    QSignalSpy loaded(config, &VSShowConfig::ConfigLoaded);
    config->ReadConfig();
    if (!loaded.wait(10000)) {
      delete config;
      return nullptr;
    }
    return new ShowEditorWindow(&mProjectVestro, folder, config);
  }

  std::unique_ptr<App> mApp;
  Vestro mVestro;
  Vestro mProjectVestro;
  Node mNode;
  QTemporaryDir mProject;
};
VS_TEST(WindowsFitTest)
#include "WindowsFit_test.moc"
