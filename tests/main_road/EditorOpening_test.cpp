// A show of a simulated controller opened at its Status page as the program opens it, under a
// real X server: while the window makes its first frames and the page starts its views, the
// interface thread makes no disk sync, which on a busy disk holds it for hundreds of milliseconds
// — not for the program's preferences, which the window's place changes, and not for the
// toolkit's cache of the shaders the window's first frame compiles.
//
// The class runs first of the area's (by name): the toolkit keeps the shaders it compiled in
// memory for the later windows of the process, which then compile and store none.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "App.h"
#include "AppIdentity.h"
#include "ControllerSimulator.h"
#include "DiskCalls.h"
#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "RoadTestSupport.h"
#include "StatusEditorPanel.h"
#include "TestRegistry.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "dialogs/PasswordWindow.h"
#include "editor/ShowEditorWindow.h"
#include "navigator/NavigatorWindow.h"
#include "editor/EditorPanelRegistry.h"

class EditorOpeningTest : public QObject {
  Q_OBJECT

  QTemporaryDir mHome;
  ControllerSimulator mSimulator;
  RecordingPresenter mPresenter{DialogPresenter::Button::Cancel};

  QByteArray PreferencesText() const {
    const QString name = QLatin1String(AppIdentity::kPreferencesName);
    QFile file(mHome.filePath(QStringLiteral("config/") + name + u'/' + name + QStringLiteral(".pref")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

 private slots:
  void initTestCase() {
    // The preferences and the toolkit's caches in a home of the test's own, empty at first.
    qputenv("XDG_CONFIG_HOME", mHome.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", mHome.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("HOME", mHome.path().toUtf8());
    ControllerSimulator::Identity identity;
    identity.activeShow = QStringLiteral("Rig");
    QVERIFY2(mSimulator.Start(identity, 80), qPrintable(mSimulator.errorText()));
    QVERIFY(mSimulator.card().WriteFile(QStringLiteral("shows/Rig/show.cfg"), "name = \"Rig\";\n"));
    StatusEditorPanel::Register();
  }

  void cleanupTestCase() { EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kStatus), nullptr); }

  void openingAtTheStatusPageSyncsNoDisk() {
    App::Services services;
    services.internetTest = [] { return false; };
    App app(std::move(services));
    app.Event_Opening();
    auto* navigator = dynamic_cast<NavigatorWindow*>(app.NavigatorWindow());
    QVERIFY(navigator && EventLoopWait::WindowExposed(navigator));
    Vestro* vestro = nullptr;
    QVERIFY(EventLoopWait::Until(
        [&] {
          vestro =
              qobject_cast<Vestro*>(navigator->DeviceList()->FindDeviceBySerial(mSimulator.identity().serialNumber));
          return vestro && vestro->onlineState == Device::kStateAnswering;
        },
        20000));
    vestro->httpAuthCache = PasswordWindow::Credential(mSimulator.card().userName(), mSimulator.card().password());

    const DiskCalls::Count calls;
    app.InvokeEditorWindow(vestro, QStringLiteral("shows/Rig/"));
    QVERIFY(EventLoopWait::Until([] { return Road::Window<ShowEditorWindow>() != nullptr; }, 20000));
    ShowEditorWindow* editor = Road::Window<ShowEditorWindow>();
    editor->SelectItemByName(QStringLiteral("Status"), QStringLiteral("LIVE"));
    QVERIFY(dynamic_cast<StatusEditorPanel*>(editor->currentPanel()));
    QVERIFY(EventLoopWait::WindowExposed(editor));
    // The window's place has reached the preferences file meanwhile.
    QVERIFY(EventLoopWait::Until([&] { return PreferencesText().contains("SplitterPositionConsole"); }, 10000));
    QCOMPARE(calls.Syncs(), 0);
    QVERIFY2(mPresenter.shown.isEmpty(), qPrintable(mPresenter.messages().join(u'\n')));
    editor->close();
  }
};

VS_TEST(EditorOpeningTest)
#include "EditorOpening_test.moc"
