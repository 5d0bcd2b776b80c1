// The tool windows: the network information window's listing and status, the station monitor's
// log, filters, limit and marks, fed datagrams directly and, on a venue network of its own, by the
// project's sender.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <functional>

#include "EventLoopWait.h"
#include "LEDIndicator.h"
#include "NetworkWindow.h"
#include "PaviloMonitorWindow.h"
#include "SACNMonitorWindow.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "TestRegistry.h"
#include "ProcessorTime.h"
#include "TestSupport.h"
#include "VenueNamespace.h"
#include "WaitGuard.h"

namespace {
const QHostAddress kStationSender(QStringLiteral("10.0.0.5"));

void Feed(PaviloMonitorWindow& window, const QByteArray& datagram) {
  window.DatagramReceived(datagram, kStationSender);
}
}  // namespace

class ToolWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void networkWindow() {
    QPointer<NetworkWindow> window = new NetworkWindow;
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    QCOMPARE(window->StatusLabel()->text(), QStringLiteral("Checking Internet Status"));
    QVERIFY(window->ProgressIndicator()->isVisible());
    QVERIFY(window->NetworkTextArea()->toPlainText().contains(QStringLiteral("interface")));
    window->ModeMenu()->setCurrentIndex(1);
    QVERIFY(window->NetworkTextArea()->toPlainText().contains(QStringLiteral("Interface 1 (lo):")));
    QVERIFY(window->NetworkTextArea()->toPlainText().contains(QStringLiteral("Loopback")));
    // The check answers some seconds later, one way or the other.
    QVERIFY(EventLoopWait::Until([&] { return !window->ProgressIndicator()->isVisible(); }, 15000));
    QVERIFY(window->StatusLabel()->text() == QStringLiteral("Connected to Internet") ||
            window->StatusLabel()->text() == QStringLiteral("No Internet Connection"));
    QVERIFY(window->StatusLED()->onColor != QColor(0, 0, 0));
  }

  // A window closed before its check has answered: the answer reaches nothing.
  void networkWindowClosedEarly() {
    auto* window = new NetworkWindow;
    window->show();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QThread*> checkers = QCoreApplication::instance()->findChildren<QThread*>();
    QVERIFY(!checkers.isEmpty());
    QVERIFY(
        EventLoopWait::Until([&] { return QCoreApplication::instance()->findChildren<QThread*>().isEmpty(); }, 15000));
  }

  void stationLog() {
    PaviloMonitorWindow window(false);
    QCOMPARE(window.EventLabel()->text(), QStringLiteral("No Events Captured"));
    Feed(window, "#BD0A0203");
    Feed(window, "#BM0A0203");
    Feed(window, "#XX010203");
    Feed(window, "#B");
    Feed(window, "#IS05010203");
    Feed(window, "#BU0A02");
    QCOMPARE(window.events().size(), 4);
    QCOMPARE(window.EventLabel()->text(), QStringLiteral("Showing All 4 Events"));
    QAbstractItemModel* model = window.EventList()->model();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Press"));
    QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("Indicator"));
    QCOMPARE(model->index(3, 4).data().toString(), QStringLiteral("0"));
    QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("10.0.0.5"));
    window.MarkButton()->click();
    QCOMPARE(model->rowCount(), 5);
    QVERIFY(model->index(4, 1).data().toString().isEmpty());
    // Each event but the mark has its bullet, a press another than a release.
    QList<QImage> bullets;
    for (int row = 0; row < 5; ++row) bullets << model->index(row, 1).data(Qt::DecorationRole).value<QPixmap>().toImage();
    for (int row = 0; row < 4; ++row) QVERIFY2(!bullets[row].isNull(), qPrintable(QString::number(row)));
    QVERIFY(bullets[4].isNull());
    QVERIFY(bullets[0] != bullets[3]);

    // Filters: a mark passes everything.
    for (QCheckBox* box : {window.FilterPress(), window.FilterHold(), window.FilterRelease(), window.FilterIndicator()})
      box->setChecked(false);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(window.EventLabel()->text(), QStringLiteral("Showing 1 of 5 Events"));
    QVERIFY(window.ShowAllButton()->isEnabled());
    window.ShowAllButton()->click();
    QCOMPARE(model->rowCount(), 5);
    QVERIFY(!window.ShowAllButton()->isEnabled());

    window.HubIDField()->setText(QStringLiteral("3"));
    QVERIFY(window.FilterHubID()->isChecked());
    QCOMPARE(model->rowCount(), 4);  // the release has hub 0
    window.HubIDField()->clear();
    QVERIFY(!window.FilterHubID()->isChecked());
    QCOMPARE(model->rowCount(), 5);

    // A double click on the indicator narrows to it.
    window.NarrowToRow(2);
    QVERIFY(window.FilterIndicator()->isChecked());
    QVERIFY(!window.FilterPress()->isChecked());
    QCOMPARE(window.SourceField()->text(), QStringLiteral("10.0.0.5"));
    QCOMPARE(window.StationField()->text(), QStringLiteral("1"));
    QCOMPARE(model->rowCount(), 2);  // the indicator and the mark
    // On a mark nothing changes.
    window.NarrowToRow(1);
    QCOMPARE(model->rowCount(), 2);
  }

  // File › Close (and its Ctrl+W) closes each tool window.
  void closeFromTheFileMenu() {
    const QList<std::function<QWidget*()>> makers = {
        [] { return new NetworkWindow; }, [] { return new PaviloMonitorWindow(false); },
        [] { return new SACNMonitorWindow(false); }};
    for (const auto& make : makers) {
      QPointer<QWidget> window = make();
      window->show();
      QVERIFY(window->actions().contains(MainMenuBar::FileClose()));
      window->activateWindow();
      QVERIFY(EventLoopWait::WindowActive(window));
      QVERIFY(MenuDispatcher::Dispatch(QStringLiteral("FileClose")));
      QTRY_VERIFY(!window);
    }
  }

  void stationStopAndLimit() {
    PaviloMonitorWindow window(false);
    window.StartButton()->click();
    QCOMPARE(window.StartButton()->text(), QStringLiteral("Start"));
    Feed(window, "#BD0A0203");
    QCOMPARE(window.events().size(), 0);
    window.MarkButton()->click();
    QCOMPARE(window.events().size(), 1);
    window.StartButton()->click();
    for (int i = 1; i < StationEvents::kLimit; ++i) Feed(window, "#BD0A0203");
    QCOMPARE(window.events().size(), StationEvents::kLimit);
    QVERIFY(!window.LimitLabel()->isVisible() || window.LimitLabel()->isHidden());
    Feed(window, "#BD0A0203");
    QCOMPARE(window.events().size(), StationEvents::kLimit);
    QVERIFY(!window.LimitLabel()->isHidden());
    QCOMPARE(window.LimitLabel()->text(), QStringLiteral("Reached Limit of 9999 Events"));
    QVERIFY(window.stopped());
    window.StartButton()->click();
    QVERIFY(window.stopped());
    window.ClearButton()->click();
    QCOMPARE(window.events().size(), 0);
    QVERIFY(window.LimitLabel()->isHidden());
    window.StartButton()->click();
    QVERIFY(!window.stopped());
    QCOMPARE(window.StartButton()->text(), QStringLiteral("Stop"));
  }

  // Rebuilding the list of 9,999 lines for a filter keystroke takes the interface thread's
  // processor well inside a frame or three.
  void stationRebuildIsQuick() {
    PaviloMonitorWindow window(false);
    window.show();
    for (int i = 0; i < StationEvents::kLimit; ++i)
      Feed(window, QByteArray("#BD") + QByteArray::number(i % 64, 16).rightJustified(2, '0') + "0203");
    const qint64 spent = ProcessorTime::ThreadMsOf([&] {
      window.StationField()->setText(QStringLiteral("1"));
      QCoreApplication::processEvents();
    });
    QVERIFY2(spent < 500, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
    QCOMPARE(window.eventsShown(), qsizetype(157));
  }
};
VS_TEST(ToolWindowsTest)

// The station monitor on a venue network of its own, hearing the project's datagram sender.
class StationMonitorNetworkTest : public QObject {
  Q_OBJECT

  VenueNamespace::VenueNetwork mVenue;

 private slots:
  void initTestCase() {
    VS_ENTER_VENUE(mVenue);
  }

  void hearsStations() {
    PaviloMonitorWindow window;
    QVERIFY2(window.SocketLabel()->isHidden(), qPrintable(window.SocketLabel()->text()));
    QProcess sender;
    sender.start(QStringLiteral("/usr/bin/python3"),
                 {TestSupport::SupportDir() + QStringLiteral("/datagram_sender.py"), "239.255.204.3", "52737",
                  "127.0.0.1", QByteArray("#BD0A0203").toHex(), QByteArray("#B").toHex(),
                  QByteArray("#ZZ01020304").toHex(), QByteArray("#IS05010203").toHex(), QByteArray("#BU0A02").toHex()});
    QVERIFY(sender.waitForFinished(WaitGuard::kGuardMs));
    QVERIFY(EventLoopWait::Until([&] { return window.events().size() == 3; }, 5000));
    QCOMPARE(window.EventList()->model()->index(0, 5).data().toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(window.EventList()->model()->index(1, 1).data().toString(), QStringLiteral("Indicator"));
    QCOMPARE(window.EventList()->model()->index(2, 1).data().toString(), QStringLiteral("Release"));
    // A datagram to the settings group on the same port is no station's.
    sender.start(QStringLiteral("/usr/bin/python3"),
                 {TestSupport::SupportDir() + QStringLiteral("/datagram_sender.py"), "239.255.204.2", "52737",
                  "127.0.0.1", QByteArray("#BD0A0203").toHex()});
    QVERIFY(sender.waitForFinished(WaitGuard::kGuardMs));
    // A station's datagram after it comes after it, and is the only one heard.
    sender.start(QStringLiteral("/usr/bin/python3"),
                 {TestSupport::SupportDir() + QStringLiteral("/datagram_sender.py"), "239.255.204.3", "52737",
                  "127.0.0.1", QByteArray("#BU0A02").toHex()});
    QVERIFY(sender.waitForFinished(WaitGuard::kGuardMs));
    QVERIFY(EventLoopWait::Until([&] { return window.events().size() >= 4; }, 5000));
    QCOMPARE(window.events().size(), 4);
    QCOMPARE(window.EventList()->model()->index(3, 1).data().toString(), QStringLiteral("Release"));
  }

  // No interface can receive multicast: the window says so instead of staying silently empty.
  void saysWhenItCannotJoin() {
    QVERIFY(VenueNamespace::RunIp({"link", "set", "lo", "multicast", "off"}));
    const auto restore = qScopeGuard([] { VenueNamespace::RunIp({"link", "set", "lo", "multicast", "on"}); });
    PaviloMonitorWindow window;
    QVERIFY(!window.SocketLabel()->isHidden());
    QVERIFY2(window.SocketLabel()->text().contains(QStringLiteral("multicast")),
             qPrintable(window.SocketLabel()->text()));
  }
};
VS_TEST(StationMonitorNetworkTest)

#include "ToolWindows_test.moc"
