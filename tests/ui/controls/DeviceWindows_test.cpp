#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "DrawnControlTestSupport.h"
#include "EventLoopWait.h"
#include "MarkupProbe.h"
#include "TestRegistry.h"
#include "TimeoutWatch.h"
#include "catalogue/Node.h"
#include "devices/NodeWindow.h"
#include "devices/WaitForConnectionWindow.h"

class WaitForConnectionWindowTest : public QObject {
  Q_OBJECT

  Vestro mController;

 private slots:
  void init() {
    mController.deviceName = QStringLiteral("Main Stage");
    mController.setIPAddress(QStringLiteral("10.0.0.5"));
    mController.onlineState = Device::kStateNoLiveChannel;
  }

  void layout() {
    WaitForConnectionWindow window(&mController, "/sdcard/show1");
    window.show();
    QCOMPARE(window.windowTitle(), QString("Waiting for Connection"));
    // The design width at the least, and the height its lines need.
    QVERIFY(window.width() >= 600);
    QVERIFY(window.rect().contains(window.CancelButton->geometry()));
    QCOMPARE(window.TitleLabel->text(), QString("Waiting for connection to \"Main Stage\" at 10.0.0.5."));
    QCOMPARE(window.CancelButton->text(), QString("Cancel"));
    QCOMPARE(window.ProgressIndicator->maximum(), window.ProgressIndicator->minimum());
  }

  void picture_data() { DrawnControlTest::AppearanceRows(); }
  void picture() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    WaitForConnectionWindow window(&mController, "/sdcard/show1");
    window.show();
    QVERIFY(EventLoopWait::WindowExposed(&window));
    const QImage image = DrawnControlTest::Grab(window);
    DrawnControlTest::Keep(image, "WaitForConnectionWindow-" + DesktopAppearance::Name(dark));
    const DesktopAppearance::TextSample title = DesktopAppearance::MeasureText(image, window.TitleLabel->geometry());
    QVERIFY2(title.ratio >= DesktopAppearance::kTextContrast, qPrintable(title.Describe()));
  }

  void nameWithPlaceholderText() {
    mController.deviceName = QStringLiteral("Odd %2 name");
    WaitForConnectionWindow window(&mController, "/sdcard/show1");
    window.show();
    QCOMPARE(window.TitleLabel->text(), QString("Waiting for connection to \"Odd %2 name\" at 10.0.0.5."));
  }

  // The name is the one the controller gave itself in its discovery reply: it shows as it is, and
  // no file it names is read.
  void hostileNameShowsAsText_data() { MarkupProbe::AddHostileRows(false, "name"); }
  void hostileNameShowsAsText() {
    QFETCH(QString, name);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    mController.deviceName = name;
    WaitForConnectionWindow window(&mController, "/sdcard/show1");
    window.show();
    const MarkupProbe::Shown shown = MarkupProbe::Of(*window.TitleLabel);
    QCOMPARE(shown.text, QStringLiteral("Waiting for connection to \"%1\" at 10.0.0.5.").arg(name));
    QVERIFY(shown.asked.isEmpty());
    QVERIFY(window.height() < MarkupProbe::kPictureSide);
  }

  // Whatever state the controller leaves "answering without live channel" for, the opener is
  // told once, with the controller and the show, and the dialog closes.
  void stateLeavesWaiting_data() {
    QTest::addColumn<qint64>("state");
    QTest::newRow("connected") << qint64(Device::kStateAnswering);
    QTest::newRow("timed out") << qint64(Device::kStateNotAnswering);
    QTest::newRow("pinging off") << qint64(Device::kStatePingDisabled);
  }
  void stateLeavesWaiting() {
    QFETCH(qint64, state);
    WaitForConnectionWindow window(&mController, "/sdcard/show1");
    QSignalSpy spy(&window, &WaitForConnectionWindow::DeviceBecameConnected);
    TimeoutWatch timeouts;
    window.open();
    const QList<QTimer*> timers = window.findChildren<QTimer*>();
    QCOMPARE(timers.size(), 1);
    // Three polls have looked at the state, and left it waiting (or one told early).
    QTRY_VERIFY_WITH_TIMEOUT(timeouts.intervals(timers.first()).size() >= 3 || !spy.isEmpty(), 20000);
    QCOMPARE(spy.size(), 0);
    QVERIFY(window.isVisible());
    mController.onlineState = state;
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().at(0).value<Vestro*>(), &mController);
    QCOMPARE(spy.first().at(1).toString(), QString("/sdcard/show1"));
    QCOMPARE(window.result(), int(QDialog::Accepted));
  }

  // Connected already when it opens, the window still tells at its first poll, never from the
  // opening itself: the poll runs at its interval, and the event comes from its first timeout.
  void notWaitingAtOpening() {
    mController.onlineState = Device::kStateAnswering;
    WaitForConnectionWindow window(&mController, "/sdcard/show1");
    window.open();
    const QList<QTimer*> timers = window.findChildren<QTimer*>();
    QCOMPARE(timers.size(), 1);
    QTimer* poll = timers.first();
    TimeoutWatch timeouts;
    QList<QList<int>> pollsWhenTold;
    connect(&window, &WaitForConnectionWindow::DeviceBecameConnected, this, [&] {
      pollsWhenTold << (timeouts.last() == poll ? timeouts.intervals(poll) : QList<int>());
    });
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(pollsWhenTold, QList<QList<int>>{{WaitForConnectionWindow::kPollMs}});
  }

  // A handler that shows its own modal message keeps the event loop running: the event must
  // not come a second time meanwhile.
  void handlerRunningItsOwnLoop() {
    WaitForConnectionWindow window(&mController, "/sdcard/show1");
    int calls = 0;
    bool pollingInHandler = true;
    QPointer<QTimer> poll;
    connect(&window, &WaitForConnectionWindow::DeviceBecameConnected, this, [&] {
      ++calls;
      // A loop of its own, as a message box runs: the poll that would raise the event again is
      // not running by then.
      QVERIFY(EventLoopWait::PostedHandled());
      pollingInHandler = poll && poll->isActive();
    });
    window.open();
    const QList<QTimer*> timers = window.findChildren<QTimer*>();
    QCOMPARE(timers.size(), 1);
    poll = timers.first();
    mController.onlineState = Device::kStateAnswering;
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(calls, 1);
    QVERIFY(!pollingInHandler);
  }

  void cancelAndEscape_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("cancel button") << false;
    QTest::newRow("escape key") << true;
  }
  void cancelAndEscape() {
    QFETCH(bool, escape);
    WaitForConnectionWindow window(&mController, "/sdcard/show1");
    QSignalSpy spy(&window, &WaitForConnectionWindow::DeviceBecameConnected);
    window.open();
    const QList<QTimer*> timers = window.findChildren<QTimer*>();
    QCOMPARE(timers.size(), 1);
    const QPointer<QTimer> poll = timers.first();
    if (escape) {
      QTest::keyClick(&window, Qt::Key_Escape);
    } else {
      window.CancelButton->click();
    }
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    mController.onlineState = Device::kStateAnswering;
    // Closed, it polls no more: nothing is left that could tell.
    QVERIFY(!poll || !poll->isActive());
    QVERIFY(EventLoopWait::PostedHandled());
    QCOMPARE(spy.size(), 0);
  }

  void controllerGoneWhileWaiting() {
    auto* controller = new Vestro;
    controller->onlineState = Device::kStateNoLiveChannel;
    WaitForConnectionWindow window(controller, "/sdcard/show1");
    QSignalSpy spy(&window, &WaitForConnectionWindow::DeviceBecameConnected);
    window.open();
    delete controller;
    QTRY_VERIFY(!window.isVisible());
    QCOMPARE(spy.size(), 0);
  }
};
VS_TEST(WaitForConnectionWindowTest)

class NodeWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void picture_data() { DrawnControlTest::AppearanceRows(); }
  void picture() {
    QFETCH(bool, dark);
    DrawnControlTest::ScopedAppearance appearance(dark);
    Node node;
    node.deviceName = QStringLiteral("Truss Left");
    QPointer<NodeWindow> window = new NodeWindow(&node);
    QVERIFY(EventLoopWait::WindowExposed(window));
    const QImage image = DrawnControlTest::Grab(*window);
    DrawnControlTest::Keep(image, "NodeWindow-" + DesktopAppearance::Name(dark));
    const DesktopAppearance::TextSample text = DesktopAppearance::MeasureText(image, window->Label1->geometry());
    QVERIFY2(text.ratio >= DesktopAppearance::kTextContrast, qPrintable(text.Describe()));
    window->close();
    QTRY_VERIFY(!window);
  }

  void twoWindowsForOneNode() {
    Node node;
    node.deviceName = QStringLiteral("Truss Left");
    QPointer<NodeWindow> first = new NodeWindow(&node);
    QPointer<NodeWindow> second = new NodeWindow(&node);
    QVERIFY(first->isVisible());
    QVERIFY(second->isVisible());
    QCOMPARE(first->windowTitle(), QString("Truss Left"));
    QCOMPARE(second->windowTitle(), QString("Truss Left"));
    QCOMPARE(first->node(), &node);
    QCOMPARE(first->size(), QSize(400, 200));
    QVERIFY(first->Label1->text().startsWith("A future version of Vestro Studio"));
    // The File menu's Close item closes the window, which goes away.
    auto* close = first->findChild<QAction*>(QStringLiteral("FileClose"));
    QVERIFY(close);
    close->trigger();
    QTRY_VERIFY(!first);
    QVERIFY(second);
    second->close();
    QTRY_VERIFY(!second);
  }
};
VS_TEST(NodeWindowTest)

#include "DeviceWindows_test.moc"
