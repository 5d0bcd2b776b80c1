// The clock settings dialog against the fake controller: its time information read into the
// menus, the settings written back by "/set.cgi?dst=time" for a controller added by address, and
// the "#TIME|" command heard by the project's receiver on a venue network of its own.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "../device/ControllerPeer.h"
#include "EventLoopWait.h"
#include "HelpExtensions.h"
#include "ScopedLocale.h"
#include "SettingsTestSupport.h"
#include "TestRegistry.h"
#include "TimeSettingsWindow.h"
#include "base/SuperPopupMenu.h"
#include "controller/Vestro.h"
#include "help/HelpRegionControl.h"

namespace {
void PointClock(Vestro& vestro, const QString& address) {
  vestro.model = 8192;
  vestro.firmware = QStringLiteral("4.0.0");
  vestro.serialNumber = QStringLiteral("S1");
  vestro.deviceName = QStringLiteral("Main Stage");
  vestro.isRemote = true;
  vestro.formatFlags = 20;
  if (!address.isEmpty()) vestro.setIPAddress(address);
}

// 31 March 2025, 18:05:09 in the manual menus, the live clock stopped.
void SetManualTime(TimeSettingsWindow* window) {
  QTest::mouseClick(window->YearPopup(), Qt::LeftButton);
  window->YearPopup()->hidePopup();
  window->YearPopup()->setCurrentIndex(2025 - TimeSettingsWindow::kFirstYear);
  window->MonthPopup()->setCurrentIndex(2);
  window->DayPopup()->setCurrentIndex(30);
  if (window->uses24HourLocale()) {
    window->HourPopup()->setCurrentIndex(18);
  } else {
    window->HourPopup()->setCurrentIndex(5);
    window->AMPMPopup()->setCurrentIndex(1);
  }
  window->MinutePopup()->setCurrentIndex(5);
  window->SecondPopup()->setCurrentIndex(9);
}
}  // namespace

class TimeSettingsWindowTest : public QObject {
  Q_OBJECT

  ControllerPeer mPeer;

  QPointer<TimeSettingsWindow> Open(Vestro& vestro, const QString& timeInfo) {
    [&] { QVERIFY(mPeer.Command(QStringLiteral("timeinfo ") + timeInfo)); }();
    mPeer.Clear();
    PointClock(vestro, mPeer.Address());
    QPointer<TimeSettingsWindow> window = new TimeSettingsWindow(&vestro);
    window->show();
    return window;
  }

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start()); }

  void timeInfo_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("timesyncd");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("servers");
    QTest::addColumn<QString>("interval");
    QTest::newRow("manual, server lines") << "|Europe/Paris" << false << false << "Europe/Paris"
                                          << ""
                                          << "";
    QTest::newRow("manual, host list") << "+1024|America/New_York" << false << true << "America/New_York"
                                       << ""
                                       << "";
    QTest::newRow("NTP, host list") << "a.example b.example+2048|Europe/Berlin" << true << true << "Europe/Berlin"
                                    << "a.example\nb.example"
                                    << "34 minutes";
    QTest::newRow("NTP, server lines") << "server t.example iburst minpoll 6 maxpoll 12\\n|Etc/UTC" << true << false
                                       << "Etc/UTC"
                                       << "t.example"
                                       << "1 hour";
    QTest::newRow("three-part zone") << "|America/Argentina/Cordoba" << false << false << "America/Argentina/Cordoba"
                                     << ""
                                     << "";
    QTest::newRow("zone in other case") << "|europe/paris" << false << false << "Europe/Paris"
                                        << ""
                                        << "";
  }
  void timeInfo() {
    QFETCH(QString, reply);
    QFETCH(bool, automatic);
    QFETCH(bool, timesyncd);
    QFETCH(QString, zone);
    QFETCH(QString, servers);
    QFETCH(QString, interval);
    Vestro vestro;
    QPointer<TimeSettingsWindow> window = Open(vestro, reply);
    const auto close = qScopeGuard([&] { delete window; });
    QVERIFY(mPeer.WaitFor(QStringLiteral("GET req=ti")));
    QVERIFY(EventLoopWait::Until([&] { return window->timeInfoArrived(); }, 5000));
    QCOMPARE(window->GetTimezone(), zone);
    QCOMPARE(window->NTPGroup()->isHidden(), !automatic);
    QCOMPARE(window->ManualGroup()->isHidden(), automatic);
    QCOMPARE(window->SetTimePopup()->currentIndex(), automatic ? 0 : 1);
    QCOMPARE(window->usesTimesyncd(), timesyncd);
    QCOMPARE(window->FormatGroup()->isHidden(), !timesyncd);
    QCOMPARE(window->FormatDatePopup()->currentIndex(), 4);
    QCOMPARE(window->FormatTimePopup()->currentIndex(), 1);
    if (automatic) {
      QCOMPARE(window->NTPServersField()->toPlainText(), servers);
      QCOMPARE(window->NTPIntervalPopup()->currentText(), interval);
    }
  }

  // Switching to NTP with an empty list fills in the global pool and "1 hour"; the server-line form
  // follows what the controller reported.
  void ntpDefaultsAndSend() {
    Vestro vestro;
    QPointer<TimeSettingsWindow> window = Open(vestro, QStringLiteral("|Europe/Berlin"));
    QVERIFY(EventLoopWait::Until([&] { return window && window->timeInfoArrived(); }, 5000));
    window->SetTimePopup()->setCurrentIndex(0);
    emit window->SetTimePopup()->activated(0);
    QCOMPARE(window->NTPServersField()->toPlainText(),
             QStringLiteral("0.pool.ntp.org\n1.pool.ntp.org\n2.pool.ntp.org\n3.pool.ntp.org"));
    QCOMPARE(window->NTPIntervalPopup()->currentText(), QStringLiteral("1 hour"));
    window->NTPServersField()->setPlainText(QStringLiteral("time.example\nnot a host"));
    mPeer.Clear();
    window->OKButton()->click();
    QVERIFY2(mPeer.WaitFor(QStringLiteral("SET dst=time&ntpList=server+time.example+iburst+minpoll+6+maxpoll+12%0A"
                                          "&timezone=Europe%2FBerlin&format=20")),
             qPrintable(mPeer.Pending().join(u'\n')));
    QVERIFY(EventLoopWait::Until([&] { return !window || !window->isVisible(); }, 5000));
    delete window;
  }

  // Every menu of the dialog is reached with Tab, and the way the clock is set is chosen with an
  // arrow key: the NTP section replaces the manual one.
  void menusFromTheKeyboard() {
    Vestro vestro;
    QPointer<TimeSettingsWindow> window = Open(vestro, QStringLiteral("|Europe/Berlin"));
    const auto close = qScopeGuard([&] { delete window; });
    QVERIFY(EventLoopWait::Until([&] { return window && window->timeInfoArrived(); }, 5000));
    QVERIFY(window->NTPGroup()->isHidden());
    window->activateWindow();
    QVERIFY(EventLoopWait::WindowActive(window));
    window->RegionPopup()->setFocus(Qt::TabFocusReason);
    QSet<QWidget*> reached;
    for (int press = 0; press < 40; ++press) {
      reached << QApplication::focusWidget();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QList<QComboBox*> menus = {window->RegionPopup(), window->CityPopup(),   window->SetTimePopup(),
                                     window->MonthPopup(),  window->DayPopup(),    window->YearPopup(),
                                     window->HourPopup(),   window->MinutePopup(), window->SecondPopup()};
    for (QComboBox* menu : menus) QVERIFY2(reached.contains(menu), qPrintable(menu->currentText()));
    window->SetTimePopup()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->SetTimePopup(), Qt::Key_Up);
    QCOMPARE(window->SetTimePopup()->itemIndex(), 0);
    QVERIFY(!window->NTPGroup()->isHidden());
    QVERIFY(window->ManualGroup()->isHidden());
    QCOMPARE(window->NTPIntervalPopup()->currentText(), QStringLiteral("1 hour"));
  }

  void manualSend_data() {
    QTest::addColumn<bool>("twelveHour");
    QTest::newRow("24-hour locale") << false;
    QTest::newRow("12-hour locale") << true;
  }
  void manualSend() {
    QFETCH(bool, twelveHour);
    ScopedLocale locale(twelveHour ? QLocale(QLocale::English, QLocale::UnitedStates)
                                   : QLocale(QLocale::German, QLocale::Germany));
    Vestro vestro;
    QPointer<TimeSettingsWindow> window = Open(vestro, QStringLiteral("|America/New_York"));
    QVERIFY(EventLoopWait::Until([&] { return window && window->timeInfoArrived(); }, 5000));
    QCOMPARE(window->uses24HourLocale(), !twelveHour);
    QCOMPARE(window->HourPopup()->count(), twelveHour ? 12 : 24);
    QCOMPARE(window->AMPMPopup()->isVisibleTo(window), twelveHour);
    SetManualTime(window);
    QVERIFY(window->liveClockStopped());
    QCOMPARE(window->GetHour(), qint64(18));
    mPeer.Clear();
    // "Set Time Now", then OK: sent once.
    window->SetTimeButton()->click();
    QVERIFY(
        mPeer.WaitFor(QStringLiteral("SET dst=time&year=2025&month=3&day=31&hour=18&minute=5&second=9"
                                     "&timezone=America%2FNew_York&format=20")));
    QVERIFY(EventLoopWait::Until([&] { return window->sentTimeManually(); }, 5000));
    window->OKButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return !window || !window->isVisible(); }, 5000));
    delete window;
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(toldSoFar.filter(QStringLiteral("dst=time")).isEmpty());
  }

  // The time information cannot be read: the dialog says so and OK sends nothing with an empty zone.
  void timeInfoFails() {
    Vestro vestro;
    QVERIFY(mPeer.Command(QStringLiteral("timeinfo fail")));
    const auto restore = qScopeGuard([&] { mPeer.Command(QStringLiteral("timeinfo |Etc/UTC")); });
    mPeer.Clear();
    PointClock(vestro, mPeer.Address());
    QPointer<TimeSettingsWindow> window = new TimeSettingsWindow(&vestro);
    const auto close = qScopeGuard([&] { delete window; });
    window->show();
    // The note names the reason the controller gave, not a bare number.
    QVERIFY(EventLoopWait::Until(
        [&] { return window->NoteLabel()->text().contains(QStringLiteral("HTTP status 500 (Internal Server Error)")); },
        5000));
    QVERIFY(window->NoteLabel()->text().contains(QStringLiteral("Choose the time zone")));
    QVERIFY(window->NTPGroup()->isHidden());
    QVERIFY(window->ManualGroup()->isHidden());
    QCOMPARE(window->GetTimezone(), QStringLiteral("/"));
    window->OKButton()->click();
    QVERIFY(window->isVisible());
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(toldSoFar.filter(QStringLiteral("dst=time")).isEmpty());
    // Once the user has chosen a zone and a mode, the settings go.
    window->SetTimezone(QStringLiteral("Europe/Rome"));
    window->ChangeNTPMode(false);
    SetManualTime(window);
    window->OKButton()->click();
    QVERIFY(
        mPeer.WaitFor(QStringLiteral("SET dst=time&year=2025&month=3&day=31&hour=18&minute=5&second=9"
                                     "&timezone=Europe%2FRome&format=20")));
  }

  // An answer that says nothing shows nothing as said: no zone is chosen, a blank zone beside a
  // reported way of setting the clock is not replaced by another, and OK sends nothing until the
  // user has chosen.
  void emptyAnswerIsNotReported_data() {
    QTest::addColumn<QString>("reply");
    // Whether the way of setting the clock was reported (by hand, through timesyncd).
    QTest::addColumn<bool>("modeReported");
    QTest::newRow("empty body") << "" << false;
    QTest::newRow("empty fields") << "|" << false;
    QTest::newRow("blank fields") << " | " << false;
    QTest::newRow("zone left out") << "+1024|" << true;
  }
  void emptyAnswerIsNotReported() {
    QFETCH(QString, reply);
    QFETCH(bool, modeReported);
    Vestro vestro;
    QPointer<TimeSettingsWindow> window = Open(vestro, reply);
    const auto close = qScopeGuard([&] { delete window; });
    const auto restore = qScopeGuard([&] { mPeer.Command(QStringLiteral("timeinfo |Etc/UTC")); });
    QVERIFY(mPeer.WaitFor(QStringLiteral("GET req=ti")));
    QVERIFY(EventLoopWait::Until([&] { return window->timeInfoArrived(); }, 5000));
    QVERIFY2(window->NoteLabel()->isVisibleTo(window) &&
                 window->NoteLabel()->text().contains(QStringLiteral("did not report")),
             qPrintable(window->NoteLabel()->text()));
    QCOMPARE(window->GetTimezone(), QStringLiteral("/"));
    QCOMPARE(window->ManualGroup()->isHidden(), !modeReported);
    QVERIFY(window->NTPGroup()->isHidden());
    QCOMPARE(window->usesTimesyncd(), modeReported);
    mPeer.Clear();
    window->OKButton()->click();
    QVERIFY(window->isVisible());
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(toldSoFar.filter(QStringLiteral("dst=time")).isEmpty());
  }

  void setRequestFails() {
    Vestro vestro;
    QPointer<TimeSettingsWindow> window = Open(vestro, QStringLiteral("|Europe/Paris"));
    const auto close = qScopeGuard([&] { delete window; });
    QVERIFY(EventLoopWait::Until([&] { return window->timeInfoArrived(); }, 5000));
    QVERIFY(mPeer.Command(QStringLiteral("reply fail")));
    const auto restore = qScopeGuard([&] { mPeer.Command(QStringLiteral("reply ok")); });
    window->OKButton()->click();
    QVERIFY(
        EventLoopWait::Until([&] { return window->NoteLabel()->text().contains(QStringLiteral("did not")); }, 5000));
    QVERIFY(window->isVisible());
    QVERIFY(window->OKButton()->isEnabled());
  }

  // A year the menu does not offer is never sent as another one.
  void yearOutOfRange() {
    Vestro vestro;
    QPointer<TimeSettingsWindow> window = Open(vestro, QStringLiteral("|Europe/Paris"));
    const auto close = qScopeGuard([&] { delete window; });
    QVERIFY(EventLoopWait::Until([&] { return window->timeInfoArrived(); }, 5000));
    QTest::mouseClick(window->YearPopup(), Qt::LeftButton);
    window->YearPopup()->hidePopup();
    window->YearPopup()->setCurrentIndex(-1);
    mPeer.Clear();
    window->OKButton()->click();
    QVERIFY(window->isVisible());
    QVERIFY(window->NoteLabel()->text().contains(QStringLiteral("year")));
    QStringList toldSoFar;
    QVERIFY(ToldSoFar(vestro, mPeer, toldSoFar));
    QVERIFY(toldSoFar.filter(QStringLiteral("dst=time")).isEmpty());
  }

  // The reply comes after Cancel: nothing happens to anything.
  void lateReplyAfterCancel() {
    QVERIFY(mPeer.Command(QStringLiteral("timeinfo late 400")));
    const auto restore = qScopeGuard([&] { mPeer.Command(QStringLiteral("timeinfo late 0")); });
    Vestro vestro;
    PointClock(vestro, mPeer.Address());
    QPointer<TimeSettingsWindow> window = new TimeSettingsWindow(&vestro);
    window->show();
    QVERIFY(mPeer.WaitFor(QStringLiteral("GET req=ti")));
    window->CancelButton()->click();
    QVERIFY(EventLoopWait::Until(
        [&] {
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          return !window;
        },
        5000));
    // The late reply has come, or its request was let go.
    QTRY_VERIFY_WITH_TIMEOUT(Answered(vestro), 5000);
  }

  void helpRegions() {
    Vestro vestro;
    QPointer<TimeSettingsWindow> window = Open(vestro, QStringLiteral("|Europe/Paris"));
    const auto close = qScopeGuard([&] { delete window; });
    QStringList topics;
    for (HelpRegionControl* region : window->findChildren<HelpRegionControl*>()) topics << region->uri();
    topics.sort();
    // Every topic is one of the shipped help table.
    HelpExtensions::HelpTextDatabaseInit();
    for (const QString& topic : std::as_const(topics))
      QVERIFY2(HelpExtensions::HelpTextDatabase().contains(topic), qPrintable(topic));
    QCOMPARE(topics, (QStringList{"time-date", "time-date-format", "time-interval", "time-location", "time-ntp",
                                  "time-region", "time-source", "time-time", "time-time-format"}));
  }

  // The live clock follows the computer until a date or time menu is touched.
  void liveClock() {
    Vestro vestro;
    QPointer<TimeSettingsWindow> window = Open(vestro, QStringLiteral("|Europe/Paris"));
    const auto close = qScopeGuard([&] { delete window; });
    // The minute may have turned since the tick.
    const int minute = window->MinutePopup()->currentIndex();
    QVERIFY(minute == QTime::currentTime().minute() || minute == (QTime::currentTime().minute() + 59) % 60);
    QTest::mouseClick(window->SecondPopup(), Qt::LeftButton);
    window->SecondPopup()->hidePopup();
    window->SecondPopup()->setCurrentIndex(0);
    window->TimerAction();
    QCOMPARE(window->SecondPopup()->currentIndex(), 0);
  }
};
VS_TEST(TimeSettingsWindowTest)

// The "#TIME|" command, heard by the project's receiver on a venue network of its own.
class TimeSettingsMulticastTest : public QObject {
  Q_OBJECT

  VenueNamespace::VenueNetwork mVenue;

 private slots:
  void initTestCase() {
    VS_ENTER_VENUE(mVenue);
  }

  void manualClock() {
    ScopedLocale locale(QLocale(QLocale::German, QLocale::Germany));
    Vestro vestro;
    PointClock(vestro, QString());
    vestro.isRemote = false;
    QPointer<TimeSettingsWindow> window = new TimeSettingsWindow(&vestro);
    window->show();
    window->SetTimezone(QStringLiteral("America/New_York"));
    window->ChangeNTPMode(false);
    SetManualTime(window);
    // Listening starts just before the send; what it hears came before a marker sent after.
    SettingsTest::CommandReceiver receiver;
    QVERIFY(receiver.Start(mVenue));
    window->OKButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return !window || !window->isVisible(); }, 5000));
    delete window;
    QCOMPARE(receiver.Datagrams(), QList<QByteArray>{"#TIME|S1|2025|03|31|18|05|09||America/New_York|20"});
  }

  void ntpClock() {
    Vestro vestro;
    PointClock(vestro, QString());
    vestro.isRemote = false;
    QPointer<TimeSettingsWindow> window = new TimeSettingsWindow(&vestro);
    window->show();
    window->SetTimezone(QStringLiteral("Europe/Berlin"));
    window->SetNTPServersFromString(QStringLiteral("a.example b.example+4096"));
    window->ChangeNTPMode(true);
    // Listening starts just before the send; what it hears came before a marker sent after.
    SettingsTest::CommandReceiver receiver;
    QVERIFY(receiver.Start(mVenue));
    window->OKButton()->click();
    QVERIFY(EventLoopWait::Until([&] { return !window || !window->isVisible(); }, 5000));
    delete window;
    const QList<QByteArray> datagrams = receiver.Datagrams();
    QCOMPARE(datagrams.size(), 1);
    const QList<QByteArray> fields = datagrams.first().split('|');
    QCOMPARE(fields.size(), 11);
    QCOMPARE(fields.at(8), QByteArray("a.example b.example+4096"));
    QCOMPARE(fields.at(9), QByteArray("Europe/Berlin"));
  }
};
VS_TEST(TimeSettingsMulticastTest)

#include "TimeSettingsWindow_test.moc"
