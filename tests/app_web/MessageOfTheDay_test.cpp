// The message-of-the-day window: a web page announced by the update service. Its links leave for the
// system's browser; "Don't Show Again" hides the address for later checks.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWebEngineNavigationRequest>

#include "App.h"
#include "AppTestSupport.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "base/SuperHTMLViewer.h"
#include "base/SuperPushButton.h"
#include "menus/MainMenuBar.h"
#include "updates/MOTDWindow.h"
#include "updates/VersionChecker.h"

#if defined(__SANITIZE_ADDRESS__)
#define VS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VS_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef VS_ADDRESS_SANITIZER
// The web engine's own code frees some objects through a base of another size and keeps
// allocations for the life of the process (see the controls' web viewer test).
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libQt6WebEngineCore.so\nleak:libudev.so\n"; }
#endif

using namespace AppTest;

namespace {
// The engine's sandbox cannot start as root in a test; off before the first view.
const bool kSandboxOff = [] {
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  return true;
}();
}  // namespace

namespace {
QByteArray Reply(const QByteArray& available, const QByteArray& beta, const QByteArray& extra = QByteArray()) {
  return "availableVersion=" + available + "\nbetaVersion=" + beta +
         "\nreleaseURL=https://example.test/downloads\nbetaURL=https://example.test/beta\n" + extra;
}

QWidget* Check(bool verbose) {
  QWidget* shown = nullptr;
  bool done = false;
  auto* checker = new VersionChecker(verbose, App::Instance());
  QObject::connect(checker, &VersionChecker::Finished, [&](QWidget* window) {
    shown = window;
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, 10000)) qWarning("the check did not finish");
  return shown;
}

// The open message windows.
QList<MOTDWindow*> MessageWindows() {
  QList<MOTDWindow*> windows;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<MOTDWindow*>(top); found && found->isVisible()) windows.append(found);
  }
  return windows;
}
}  // namespace

class MessageOfTheDayTest : public QObject {
  Q_OBJECT

 private slots:
  // The message of the day opens after the check unless hidden; the Help command shows it anyway.
  void messageOfTheDay() {
    ScopedPreferences preferences;
    RecordingPresenter presenter{DialogPresenter::Button::Cancel};
    App app;
    ServicePeer peer;
    QVERIFY(peer.Start());
    const QString path = QStringLiteral("/_update/vss2.version");
    const QString motd = peer.Root() + "/motd";
    QVERIFY(peer.Route("/motd", 200, "<html><body>News</body></html>"));
    QVERIFY(peer.Route(path, 200, Reply("5.2.4", "5.0.0", ("motdURL=" + motd + "\nmotdTitle=News\n").toUtf8())));
    QVERIFY(!Check(false));
    QCOMPARE(app.motdURL, motd);
    QCOMPARE(app.motdTitle, QString("News"));
    QCOMPARE(MessageWindows().size(), 1);
    QPointer<MOTDWindow> window = MessageWindows().constFirst();
    QCOMPARE(window->windowTitle(), QString("News"));
    window->DontShowButton->click();
    QVERIFY(QTest::qWaitFor([&] { return !window; }));
    QCOMPARE(preferences.prefs().StringValue("MOTDHiddenURLs", ""), motd);

    // Hidden now: no window after the next check, but the Help command still shows it.
    QVERIFY(!Check(false));
    QVERIFY(MessageWindows().isEmpty());
    QVERIFY(app.HelpShowMOTD_Action());
    QCOMPARE(MessageWindows().size(), 1);
    delete MessageWindows().constFirst();

    // An empty announcement clears it: the Help item is disabled again.
    QVERIFY(peer.Route(path, 200, Reply("5.2.4", "5.0.0", "motdURL=\n")));
    QVERIFY(!Check(false));
    app.MenuBarSelected();
    QVERIFY(!MainMenuBar::HelpShowMOTD()->isEnabled());
  }

  // A link followed from the page goes to the browser; the window keeps its page.
  void linksLeaveForTheBrowser() {
    ScopedPreferences preferences;
    DesktopRecorder desktop;
    ServicePeer peer;
    QVERIFY(peer.Start());
    QVERIFY(peer.Route("/motd", 200, "<html><body><a id=l href='https://example.test/more'>more</a></body></html>"));
    MOTDWindow window(peer.Root() + "/motd", "News");
    window.show();
    QVERIFY(QTest::qWaitFor([&] { return window.HTMLView->url().path() == "/motd" && !window.HTMLView->title().isEmpty(); }, 30000));
    QVERIFY(QTest::qWaitFor([&] {
      bool loaded = false;
      window.HTMLView->page()->runJavaScript("document.getElementById('l') !== null", [&](const QVariant& v) { loaded = v.toBool(); });
      QTest::qWait(50);
      return loaded;
    }, 30000));
    window.HTMLView->page()->runJavaScript("document.getElementById('l').click()");
    QVERIFY(QTest::qWaitFor([&] { return !desktop.opened.isEmpty(); }, 10000));
    QCOMPARE(desktop.opened.constFirst(), QUrl("https://example.test/more"));
    QCOMPARE(window.HTMLView->url().path(), QString("/motd"));
    // Escape closes it like Close, and leaves the hidden addresses alone.
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(preferences.prefs().StringValue("MOTDHiddenURLs", ""), QString());
  }
};

VS_TEST(MessageOfTheDayTest)
#include "MessageOfTheDay_test.moc"
