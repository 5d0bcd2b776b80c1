// The message-of-the-day window: a web page announced by the update service. Its links leave for the
// system's browser; "Don't Show Again" hides the address for later checks.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <memory>
#include <optional>
#include <QWebEngineNavigationRequest>

#include "App.h"
#include "AppTestSupport.h"
#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "WebEngineTest.h"
#include "base/SuperHTMLViewer.h"
#include "base/SuperPushButton.h"
#include "menus/MainMenuBar.h"
#include "updates/MOTDWindow.h"
#include "updates/VersionChecker.h"

using namespace AppTest;

namespace {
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
    QVERIFY(peer.Route(path, 200, UpdateReply("5.2.4", "5.0.0", ("motdURL=" + motd + "\nmotdTitle=News\n").toUtf8())));
    QVERIFY(!RunVersionCheck(false));
    QCOMPARE(app.motdURL, motd);
    QCOMPARE(app.motdTitle, QString("News"));
    QCOMPARE(MessageWindows().size(), 1);
    QPointer<MOTDWindow> window = MessageWindows().constFirst();
    QCOMPARE(window->windowTitle(), QString("News"));
    window->DontShowButton->click();
    QVERIFY(EventLoopWait::Until([&] { return !window; }));
    QCOMPARE(preferences.prefs().StringValue("MOTDHiddenURLs", ""), motd);

    // Hidden now: no window after the next check, but the Help command still shows it.
    QVERIFY(!RunVersionCheck(false));
    QVERIFY(MessageWindows().isEmpty());
    QVERIFY(app.HelpShowMOTD_Action());
    QCOMPARE(MessageWindows().size(), 1);
    delete MessageWindows().constFirst();

    // An empty announcement clears it: the Help item is disabled again.
    QVERIFY(peer.Route(path, 200, UpdateReply("5.2.4", "5.0.0", "motdURL=\n")));
    QVERIFY(!RunVersionCheck(false));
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
    QVERIFY(EventLoopWait::Until(
        [&] { return window.HTMLView->url().path() == "/motd" && !window.HTMLView->title().isEmpty(); }, 30000));
    // Asked again until the page answers that the link is there; each answer is waited for.
    QVERIFY(EventLoopWait::Until(
        [&] {
          const auto answer = std::make_shared<std::optional<bool>>();
          window.HTMLView->page()->runJavaScript("document.getElementById('l') !== null",
                                                 [answer](const QVariant& v) { *answer = v.toBool(); });
          return EventLoopWait::Until([&] { return answer->has_value(); }, 30000) && **answer;
        },
        30000));
    window.HTMLView->page()->runJavaScript("document.getElementById('l').click()");
    QVERIFY(EventLoopWait::Until([&] { return !desktop.opened.isEmpty(); }, 10000));
    QCOMPARE(desktop.opened.constFirst(), QUrl("https://example.test/more"));
    QCOMPARE(window.HTMLView->url().path(), QString("/motd"));
    // Escape closes it like Close, and leaves the hidden addresses alone.
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(preferences.prefs().StringValue("MOTDHiddenURLs", ""), QString());
  }
};

VS_TEST(MessageOfTheDayTest)
#include "MessageOfTheDay_test.moc"
