// The timers editor against Apache and the fake controller: a timer created, edited in its
// header, time and date panels, renumbered and deleted, read back from the stored files; the
// live column and the live list message; the stacking of the three panels.
#include <QComboBox>
#include <QScrollBar>
#include <QFile>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include "RecordSummaries.h"
#include "RulesEditorTestSupport.h"
#include "ScrollContainer.h"
#include "TestRegistry.h"
#include "TimerPanelDate.h"
#include "TimerPanelHeader.h"
#include "TimerPanelTime.h"
#include "TimerResource.h"
#include "TimersEditorPanel.h"
#include "WindowFit.h"
#include "base/SuperCheckbox.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextField.h"
#include "base/SystemBeep.h"
#include "popovers/DatePattern.h"
#include "popovers/VSDateButton.h"
#include "popovers/VSHourlyScheduleButton.h"
#include "view/VSRuleView.h"

using RulesEditorTest::Decoded;
using RulesEditorTest::Retype;
using RulesEditorTest::Show;

namespace {
QByteArray TimerFile(const QString& name, qint64 seconds) {
  TimerResource timer;
  timer.name = name;
  timer.time = seconds;
  timer.fn = {1, 255};
  timer.param1 = {QStringLiteral("1"), QString()};
  return timer.StringValue();
}

const QList<std::pair<QString, QByteArray>> kTwoTimers = {
    {QStringLiteral("timers/1.timer"), TimerFile("Morning", 8 * 3600)},
    {QStringLiteral("timers/2.timer"), TimerFile("Evening", 20 * 3600)}};

TimersEditorPanel* Timers(ListEditorPanel* panel) { return static_cast<TimersEditorPanel*>(panel); }

std::shared_ptr<TimerResource> Stored(const Show& show, qint64 id) {
  return Decoded<TimerResource>(show.File(QStringLiteral("timers/%1.timer").arg(id)));
}

void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// The summary the Details column draws for the row's record.
QString RowSummary(ListEditorPanel* panel, qint64 row) {
  const auto timer = std::dynamic_pointer_cast<TimerResource>(panel->ObjectList()->rowData(row)->res());
  return timer ? SummaryTexts::Marked(RecordSummaries::Timer(*timer)) : QString();
}

// Collects the parts of a widget that were painted.
class PaintedRegion : public QObject {
 public:
  explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

// Presses and releases the mouse on the row's cell of the live column.
void PressPlay(VSResourceListBox* list, qint64 row) {
  const QPoint at = list->visualRect(list->model()->index(int(row), 0)).center();
  QTest::mouseMove(list->viewport(), at);
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}
}  // namespace

class TimersEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void createEditRenumberDelete();
  void schedulePanelsWriteTheRecord();
  void panelsStackAndFollowTheTimePanel();
  void startShowsAfterGrowingWhileAway();
  void liveColumnAndListMessages();
  void exampleTimer();
  void typedStartTimeIsStored();
  void endGivesAnOffActionOfNone();
  void rowShowsTheEditedAction();
  void playTriangleBeepsOnARecordNotRead();
};

void TimersEditorPanelTest::createEditRenumberDelete() {
  Show show;
  QVERIFY(show.Start(kTwoTimers));
  ListEditorPanel* panel = show.Select(QStringLiteral("Timers"), 2);
  QVERIFY(panel);
  TimerPanelHeader* header = Timers(panel)->panelHeader();
  QCOMPARE(panel->ObjectList()->CellText(1, 2), QStringLiteral("Evening"));

  panel->DoNew(false);
  QCOMPARE(panel->newResource(), 3);
  Retype(header->NameField(), QStringLiteral("Noon"));
  header->EnabledCheckbox()->click();
  panel->ApplyButton_Pressed();
  QVERIFY(show.Told(QStringLiteral("LOAD TIMERS")));
  QVERIFY(EditorTest::WaitIdle(show.window));
  QVERIFY(Stored(show, 3));
  QCOMPARE(Stored(show, 3)->name, QStringLiteral("Noon"));
  QCOMPARE(Stored(show, 3)->enabled, quint8(0));
  QVERIFY(Show::Loaded(panel, 3));

  // Renumber 3 to 9: new file, old file gone, reload told.
  Show::SelectRow(panel, 2);
  QTRY_COMPARE(header->NameField()->mText(), QStringLiteral("Noon"));
  Retype(header->NumberField(), QStringLiteral("9"));
  panel->ApplyButton_Pressed();
  QTRY_VERIFY(Stored(show, 9) && !show.Exists("timers/3.timer"));
  QCOMPARE(Stored(show, 9)->name, QStringLiteral("Noon"));
  QVERIFY(show.Told(QStringLiteral("LOAD TIMERS")));
  QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({1, 2, 9}));

  // Delete tells the controller too.
  QVERIFY(Show::Loaded(panel, 3));
  Show::SelectRow(panel, 0);
  panel->DeleteSelected();
  QTRY_VERIFY(!show.Exists("timers/1.timer"));
  QVERIFY(show.Told(QStringLiteral("LOAD TIMERS")));
  QTRY_COMPARE(Show::Numbers(panel), QList<qint64>({2, 9}));
  QCOMPARE(Stored(show, 2)->name, QStringLiteral("Evening"));
}

void TimersEditorPanelTest::schedulePanelsWriteTheRecord() {
  Show show;
  QVERIFY(show.Start(kTwoTimers));
  ListEditorPanel* panel = show.Select(QStringLiteral("Timers"), 2);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  TimerPanelTime* time = Timers(panel)->panelTime();
  TimerPanelDate* date = Timers(panel)->panelDate();
  QTRY_COMPARE(time->StartTime()->time(), QTime(8, 0));

  // An on/off timer from 30 minutes after sunset for 2 hours.
  Choose(time->StartType(), 1);
  time->StartOffset()->setValue(30);
  Choose(time->EndType(), 2);
  QVERIFY(time->EndTime()->isVisible());
  time->EndTime()->setTime(QTime(2, 0));
  QVERIFY(time->OffAction()->isVisible());
  // Between two dates, then the specific days of a pattern.
  Choose(date->DayType(), 1);
  Choose(date->Month(0), 6);
  date->Day(0)->setValue(1);
  Choose(date->Month(1), 8);
  date->Day(1)->setValue(31);
  QVERIFY(panel->touched());
  panel->ApplyButton_Pressed();
  // Stored once the window has answered its store.
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(Stored(show, 1)->timerType, 1);
  std::shared_ptr<TimerResource> stored = Stored(show, 1);
  QCOMPARE(stored->time, 1800);
  QCOMPARE(stored->offType, 2);
  QCOMPARE(stored->offTime, 7200);
  QCOMPARE(stored->dayType, 1);
  QCOMPARE(stored->day1_months, quint16(5));
  QCOMPARE(stored->day1_days, quint32(0));
  QCOMPARE(stored->day2_months, quint16(7));
  QCOMPARE(stored->day2_days, quint32(30));
  QCOMPARE(stored->day1_year, quint32(0xFFFFFFFF));
  QCOMPARE(stored->Date1Str(), QStringLiteral("6/1"));
  QCOMPARE(stored->name, QStringLiteral("Morning"));
  QVERIFY(Show::Loaded(panel, 2));

  // Specific days: the month pattern's button writes the record's month set.
  Choose(date->DayType(), 2);
  VSDateButton* months = date->Pattern(DatePattern::Months);
  QVERIFY(months->isVisible());
  months->setDate(0x0000C000);  // January and February
  emit months->UserChanged();
  panel->ApplyButton_Pressed();
  // Stored once the window has answered its store.
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(Stored(show, 1)->dayType, 2);
  QCOMPARE(DatePattern::Load(DatePattern::Months, *Stored(show, 1)), qint64(0x0000C000));

  // Repeating hourly: the hourly button shows and the repeat is stored.
  Choose(time->RepeatType(), 2);
  QVERIFY(time->HourlyButton()->isVisible());
  QVERIFY(!time->OffAction()->isVisible());
  panel->ApplyButton_Pressed();
  // Stored once the window has answered its store.
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(Stored(show, 1)->repeatSeconds, qint16(-1));
}

void TimersEditorPanelTest::panelsStackAndFollowTheTimePanel() {
  Show show;
  QVERIFY(show.Start(kTwoTimers));
  ListEditorPanel* panel = show.Select(QStringLiteral("Timers"), 2);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  TimersEditorPanel* timers = Timers(panel);
  QTRY_VERIFY(timers->panelTime()->isEnabled());
  const auto stacked = [&] {
    return timers->panelTime()->y() == timers->panelHeader()->y() + timers->panelHeader()->height() &&
           timers->panelDate()->y() == timers->panelTime()->y() + timers->panelTime()->height();
  };
  QVERIFY(stacked());
  const int before = timers->panelTime()->height();
  // The layout follows at the next turn of the event loop.
  timers->panelTime()->GroupHeader(2)->click();  // fold the actions
  QTRY_VERIFY(timers->panelTime()->height() < before);
  QTRY_VERIFY(stacked());
  timers->panelTime()->GroupHeader(2)->click();
  QTRY_COMPARE(timers->panelTime()->height(), before);
  QTRY_VERIFY(stacked());
  // Folding is no edit.
  QVERIFY(!panel->touched());
}

// The form scrolled to its end at 800×600, the window grown to 1600×1000 while another section is
// shown: back on the timers, the form shows from its top, the Start group whole.
void TimersEditorPanelTest::startShowsAfterGrowingWhileAway() {
  Show show;
  QVERIFY(show.Start(kTwoTimers));
  show.window->resize(800, 600);
  QTRY_COMPARE(show.window->size(), QSize(800, 600));
  ListEditorPanel* panel = show.Select(QStringLiteral("Timers"), 2);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  QTRY_VERIFY(Timers(panel)->panelTime()->isEnabled());
  QScrollBar* bar = panel->ScrollView()->ScrollBarV;
  QTRY_VERIFY(bar->maximum() > 0);
  const auto formTop = [](ListEditorPanel* shown) {
    return Timers(shown)->panelHeader()->mapTo(shown->ScrollView(), QPoint(0, 0)).y();
  };
  const auto startTop = [](ListEditorPanel* shown) {
    return Timers(shown)->panelTime()->GroupHeader(0)->mapTo(shown->ScrollView(), QPoint(0, 0)).y();
  };
  // The form's top within the container while unscrolled (inside its frame).
  const int top = formTop(panel);
  QVERIFY(top >= 0);
  bar->setValue(bar->maximum());
  QCOMPARE(formTop(panel), top - bar->maximum());
  QVERIFY(show.Select(QStringLiteral("Global Rules"), 0));
  show.window->resize(1600, 1000);
  QTRY_COMPARE(show.window->size(), QSize(1600, 1000));
  ListEditorPanel* again = show.Select(QStringLiteral("Timers"), 2);
  QVERIFY(again);
  QTRY_VERIFY(again->ScrollView()->isVisible());
  WindowFit::Settle(*show.window);
  const QToolButton* start = Timers(again)->panelTime()->GroupHeader(0);
  QVERIFY(start->isVisible());
  QCOMPARE(formTop(again), top);
  QVERIFY2(startTop(again) >= 0 && startTop(again) + start->height() <= again->ScrollView()->height(),
           qPrintable(QString::number(startTop(again))));
}

void TimersEditorPanelTest::liveColumnAndListMessages() {
  Show show;
  QVERIFY(show.Start(kTwoTimers, true, true));
  ListEditorPanel* panel = show.Select(QStringLiteral("Timers"), 2);
  QVERIFY(panel);
  // A status record while the show is not the active one hides the column; messages then list
  // nothing.
  show.window->setIsActive(false);
  QVERIFY(show.controller.Command(QStringLiteral("push STAT 1 0")));
  QTRY_VERIFY(!panel->liveColumnVisible());
  const qint64 idle = panel->listingsStarted();
  LiveRecordsSeen notices(*show.vestro, ListEditorPanel::Code("TMLC"));
  QVERIFY(show.controller.Command(QStringLiteral("push notice TMLC")));
  QTRY_COMPARE(notices.seen, 1);
  QCOMPARE(panel->listingsStarted(), idle);

  show.window->setIsActive(true);
  QVERIFY(show.controller.Command(QStringLiteral("push STAT 1 0")));
  QTRY_VERIFY(panel->liveColumnVisible());
  // A changed file is read again after the message; a burst of messages while the list is being
  // read makes at most one more listing.
  QVERIFY(show.apache.WriteFile(show.kShow + QStringLiteral("timers/2.timer"), TimerFile("Late", 22 * 3600)));
  {
    // The listing tells changes by the file's time, in whole seconds.
    QFile changed(show.apache.root() + u'/' + show.kShow + QStringLiteral("timers/2.timer"));
    QVERIFY(changed.open(QIODevice::ReadWrite));
    QVERIFY(changed.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
  }
  QSignalSpy listed(panel->ObjectList(), &VSResourceListBox::DirectoryUpdated);
  notices.seen = 0;
  QVERIFY(show.controller.Command(QStringLiteral("push notice TMLC + notice TMLC + notice TMLC + notice TMLC")));
  QTRY_COMPARE(panel->ObjectList()->CellText(1, 2), QStringLiteral("Late"));
  QTRY_COMPARE(notices.seen, 4);
  QVERIFY(Show::Loaded(panel, 2));
  QVERIFY2(listed.size() <= 2, qPrintable(QString::number(listed.size())));
  QVERIFY(listed.size() >= 1);
}

void TimersEditorPanelTest::exampleTimer() {
  Show show;
  QVERIFY(show.Start({{QStringLiteral("timers/"), QByteArray()}}));
  ListEditorPanel* panel = show.Select(QStringLiteral("Timers"), 0);
  QVERIFY(panel);
  QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("help://timers//example/")));
  panel->ApplyButton_Pressed();
  QTRY_VERIFY(Stored(show, 1));
  const std::shared_ptr<TimerResource> timer = Stored(show, 1);
  QCOMPARE(timer->name, QStringLiteral("Example Timer"));
  QCOMPARE(timer->timerType, 1);
  QCOMPARE(timer->offType, 1);
  QCOMPARE(timer->offTime, 84600);
  QCOMPARE(timer->dayType, 2);
  QCOMPARE(timer->day1_dotw, quint8(0x54));
  QCOMPARE(timer->fn[0], quint8(1));
  QCOMPARE(timer->target[0], quint8(3));
  QCOMPARE(timer->fn[1], quint8(51));
  QCOMPARE(timer->param1[1], QStringLiteral("Playback 1; Clear"));
  QVERIFY(timer->note.endsWith(QStringLiteral("executes the Talvic \"Playback 1; Clear\"")));
}

// A start time typed with its colon is stored as read: hours and minutes, no seconds.
void TimersEditorPanelTest::typedStartTimeIsStored() {
  Show show;
  QVERIFY(show.Start(kTwoTimers));
  ListEditorPanel* panel = show.Select(QStringLiteral("Timers"), 2);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  QTimeEdit* start = Timers(panel)->panelTime()->StartTime();
  QTRY_COMPARE(start->time(), QTime(8, 0));
  start->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(start, QStringLiteral("19:30"));
  QTest::keyClick(start, Qt::Key_Tab);
  panel->ApplyButton_Pressed();
  // Stored once the window has answered its store.
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(Stored(show, 1)->time, 19 * 3600 + 30 * 60);
}

// A new timer given an end has an off action that reads "None", on screen, in its row and once
// stored; never a function the menu does not offer.
void TimersEditorPanelTest::endGivesAnOffActionOfNone() {
  Show show;
  QVERIFY(show.Start(kTwoTimers));
  ListEditorPanel* panel = show.Select(QStringLiteral("Timers"), 2);
  QVERIFY(panel);
  panel->DoNew(false);
  TimerPanelTime* time = Timers(panel)->panelTime();
  Choose(time->EndType(), 1);
  QVERIFY(time->OffAction()->isVisible());
  QCOMPARE(time->OffAction()->timer()->fn[1], quint8(255));
  QVERIFY2(RowSummary(panel, 2).endsWith(QStringLiteral(", On: _<none>_, Off: _<none>_")),
           qPrintable(RowSummary(panel, 2)));
  panel->ApplyButton_Pressed();
  QVERIFY(EditorTest::WaitIdle(show.window));
  QVERIFY(Stored(show, 3));
  QCOMPARE(Stored(show, 3)->fn[1], quint8(255));
  QCOMPARE(Stored(show, 3)->offType, 1);
}

// The Details column is drawn from the record: an action chosen in the time panel shows in the
// row at once, and still after Apply.
void TimersEditorPanelTest::rowShowsTheEditedAction() {
  Show show;
  QVERIFY(show.Start(kTwoTimers));
  ListEditorPanel* panel = show.Select(QStringLiteral("Timers"), 2);
  QVERIFY(panel);
  Show::SelectRow(panel, 0);
  VSRuleView* action = Timers(panel)->panelTime()->OnAction();
  QTRY_VERIFY(!action->parts().isEmpty() && panel->ObjectList()->rowData(0)->res() == action->timer());
  QApplication::processEvents();
  VSResourceListBox* list = panel->ObjectList();
  PaintedRegion region(list->viewport());
  QVERIFY(action->ChangeData(action->parts().first()->phrase, 0, QStringLiteral("52"), true));
  QTRY_VERIFY(!action->parts().isEmpty());
  QVERIFY(action->ChangeData(action->parts().first()->phrase, 2, QStringLiteral("1"), false));
  QVERIFY2(RowSummary(panel, 0).endsWith(QStringLiteral(", Function: ‹Macro 1›")), qPrintable(RowSummary(panel, 0)));
  const QRect details = list->visualRect(list->model()->index(0, 3));
  QTRY_VERIFY(region.painted.intersects(details));
  panel->ApplyButton_Pressed();
  // Stored once the window has answered its store.
  QVERIFY(EditorTest::WaitIdle(show.window));
  QCOMPARE(Stored(show, 1)->fn[0], quint8(52));
  QVERIFY(Show::Loaded(panel, 2));
  QVERIFY2(RowSummary(panel, 0).endsWith(QStringLiteral(", Function: ‹Macro 1›")), qPrintable(RowSummary(panel, 0)));
}

// The play triangle of a row whose record could not be read beeps; on a timer that was read it
// changes nothing, and the selection stays where it was.
void TimersEditorPanelTest::playTriangleBeepsOnARecordNotRead() {
  Show show;
  QVERIFY(
      show.Start({kTwoTimers.at(0), kTwoTimers.at(1), {QStringLiteral("timers/3.timer"), QByteArray("not a timer")}}));
  ListEditorPanel* panel = show.Select(QStringLiteral("Timers"), 3);
  QVERIFY(panel);
  int beeps = 0;
  const std::function<void()> beepBefore = SystemBeep::SetBeep([&beeps] { ++beeps; });
  const auto restoreBeep = qScopeGuard([&beepBefore] { SystemBeep::SetBeep(beepBefore); });
  VSResourceListBox* list = panel->ObjectList();
  QSignalSpy pressed(list, &SuperListBox::HoverAction);
  Show::SelectRow(panel, 0);
  PressPlay(list, 2);
  QCOMPARE(pressed.size(), 1);
  QCOMPARE(beeps, 1);
  PressPlay(list, 1);
  QCOMPARE(pressed.size(), 2);
  QCOMPARE(beeps, 1);
  QCOMPARE(panel->SelectedRow(), 0);
}

VS_TEST(TimersEditorPanelTest)
#include "TimersEditorPanel_test.moc"
