// A show of a simulated controller opened at its Status page as the program opens it, under a
// real X server: while the window makes its first frames and the page starts its views, the
// interface thread makes no disk sync, which on a busy disk holds it for hundreds of milliseconds
// — not for the program's preferences, which the window's place changes, and not for the
// toolkit's cache of the shaders the window's first frame compiles.
//
// The class runs first of the area's (by name): the toolkit keeps the shaders it compiled in
// memory for the later windows of the process, which then compile and store none.
//
// The window's first frame is drawn in a turn of its own: the window system's second expose and
// the activation, which each draw the window again, come after the events of that turn.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "App.h"
#include "AppIdentity.h"
#include "ControllerSimulator.h"
#include "DesktopAppearance.h"
#include "DiskCalls.h"
#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "RoadTestSupport.h"
#include "StatusEditorPanel.h"
#include "TestRegistry.h"
#include "TestSupport.h"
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

  // The simulated controller as the program's navigator lists it, answering and logged in; none
  // when it does not come.
  Vestro* AnsweringController(App& app) {
    auto* navigator = dynamic_cast<NavigatorWindow*>(app.NavigatorWindow());
    if (!navigator || !EventLoopWait::WindowExposed(navigator)) return nullptr;
    Vestro* vestro = nullptr;
    if (!EventLoopWait::Until(
            [&] {
              vestro = qobject_cast<Vestro*>(
                  navigator->DeviceList()->FindDeviceBySerial(mSimulator.identity().serialNumber));
              return vestro && vestro->onlineState == Device::kStateAnswering;
            },
            20000))
      return nullptr;
    vestro->httpAuthCache = PasswordWindow::Credential(mSimulator.card().userName(), mSimulator.card().password());
    return vestro;
  }

  static App::Services Offline() {
    App::Services services;
    services.internetTest = [] { return false; };
    return services;
  }

  // What reaches a show editor window from its showing on: the exposes the window sees and those
  // it handles, its activation, and a mark posted as it handles its first expose, which arrives
  // once the events of that turn have been handled.
  class WindowLog : public QObject {
   public:
    QStringList events;

    WindowLog() { QCoreApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
      const QEvent::Type type = event->type();
      if (auto* editor = qobject_cast<ShowEditorWindow*>(watched)) {
        // Watched from its showing, before the program watches its native window: this filter
        // then sees only the exposes the window handles.
        if (type == QEvent::Show && !mWindow && editor->windowHandle()) {
          mWindow = editor->windowHandle();
          mWindow->installEventFilter(&mHandled);
        }
        if (type == QEvent::WindowActivate) events << QStringLiteral("activated");
      } else if (watched == mWindow && type == QEvent::Expose) {
        events << QStringLiteral("exposed");
      }
      return QObject::eventFilter(watched, event);
    }
    bool event(QEvent* event) override {
      if (event->type() != kTurnEnded) return QObject::event(event);
      events << QStringLiteral("turn ended");
      return true;
    }

   private:
    static constexpr QEvent::Type kTurnEnded = QEvent::Type(QEvent::User + 1);

    class Handled : public QObject {
     public:
      explicit Handled(WindowLog& log) : mLog(log) {}
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
          if (!mLog.events.contains(QStringLiteral("handled")))
            QCoreApplication::postEvent(&mLog, new QEvent(kTurnEnded));
          mLog.events << QStringLiteral("handled");
        }
        return QObject::eventFilter(watched, event);
      }

     private:
      WindowLog& mLog;
    };

    QWindow* mWindow = nullptr;
    Handled mHandled{*this};
  };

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
    App app(Offline());
    app.Event_Opening();
    Vestro* vestro = AnsweringController(app);
    QVERIFY(vestro);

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

  void firstFrameHasATurnOfItsOwn_data() { DesktopAppearance::AppearanceRows(); }
  void firstFrameHasATurnOfItsOwn() {
    QFETCH(bool, dark);
    const DesktopAppearance::ScopedAppearance appearance(dark);
    App app(Offline());
    app.Event_Opening();
    Vestro* vestro = AnsweringController(app);
    QVERIFY(vestro);
    const WindowLog log;
    app.InvokeEditorWindow(vestro, QStringLiteral("shows/Rig/"));
    QVERIFY(EventLoopWait::Until([] { return Road::Window<ShowEditorWindow>() != nullptr; }, 20000));
    ShowEditorWindow* editor = Road::Window<ShowEditorWindow>();
    QVERIFY(EventLoopWait::WindowActive(editor, 20000));
    QVERIFY(EventLoopWait::Until([&] { return log.events.contains(QStringLiteral("turn ended")); }, 10000));
    const QString told = log.events.join(QStringLiteral(", "));
    const qsizetype first = log.events.indexOf(QStringLiteral("handled"));
    const qsizetype ended = log.events.indexOf(QStringLiteral("turn ended"));
    QVERIFY2(first >= 0, qPrintable(told));
    // Nothing else is drawn or activated in the first frame's turn.
    const QStringList turn = log.events.mid(first + 1, ended - first - 1);
    QVERIFY2(!turn.contains(QStringLiteral("handled")) && !turn.contains(QStringLiteral("activated")),
             qPrintable(told));
    // An expose held in that turn is handled after it, and the window is activated after that.
    if (turn.contains(QStringLiteral("exposed")))
      QVERIFY2(log.events.indexOf(QStringLiteral("handled"), ended) > ended, qPrintable(told));
    QVERIFY2(log.events.indexOf(QStringLiteral("activated")) > ended, qPrintable(told));
    // The Status page as the display shows it, active, to be looked at.
    editor->SelectItemByName(QStringLiteral("Status"), QStringLiteral("LIVE"));
    QVERIFY(dynamic_cast<StatusEditorPanel*>(editor->currentPanel()));
    QVERIFY(EventLoopWait::PostedHandled());
    const QImage shown = editor->screen()->grabWindow(editor->winId()).toImage();
    QVERIFY(shown.save(TestSupport::OutputDir() + QStringLiteral("/editor-opened-status-") +
                       (dark ? QStringLiteral("dark") : QStringLiteral("light")) + QStringLiteral(".png")));
    editor->close();
  }
};

VS_TEST(EditorOpeningTest)
#include "EditorOpening_test.moc"
