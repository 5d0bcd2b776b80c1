#include "TimersEditorPanel.h"

#include <QVBoxLayout>

#include <QAction>

#include "ListWords.h"
#include "RecordSummaries.h"
#include "ScrollContainer.h"
#include "TimerPanelDate.h"
#include "TimerPanelHeader.h"
#include "TimerPanelTime.h"
#include "TimerResource.h"
#include "base/SystemBeep.h"
#include "EditorWindow.h"
#include "editor/ShowWindowLists.h"
#include "lists/VSResourceListBox.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

namespace {
ListEditorPanel::Kind TimersKind() {
  ListEditorPanel::Kind kind;
  kind.title = QStringLiteral("Timers");
  kind.helpTopic = QStringLiteral("timers");
  kind.icon = QStringLiteral("Nav_Trigger_Timer");
  kind.folder = QStringLiteral("timers/");
  kind.extension = QStringLiteral("timer");
  kind.className = QStringLiteral("TimerResource");
  kind.resourceName = QStringLiteral("Timer");
  kind.columnWidths = QStringLiteral("30,72,30%");
  kind.splitterKey = QStringLiteral("SplitterPositionTimer");
  kind.caption = {ListWords::Empty(QStringLiteral("Timers"), QStringLiteral("Timer")), QStringLiteral(" timer"),
                  QStringLiteral(" timers")};
  kind.reloadLine = QStringLiteral("LOAD TIMERS");
  kind.reloadAfterDelete = true;
  kind.liveCodes = {ListEditorPanel::Code("STAT"), ListEditorPanel::Code("TMLC")};
  return kind;
}

std::shared_ptr<TimerResource> AsTimer(const std::shared_ptr<Resource>& record) {
  return std::dynamic_pointer_cast<TimerResource>(record);
}
}  // namespace

TimersEditorPanel::TimersEditorPanel(QWidget* parent) : ListEditorPanel(TimersKind(), parent) {
  connect(ObjectList(), &SuperListBox::HoverAction, this, &TimersEditorPanel::DoExecuteTimerInRow);
  MenuDispatcher::SetMenuBarSelected(this, [] {
    if (QAction* item = MainMenuBar::FileNew()) {
      item->setEnabled(true);
      item->setText(QStringLiteral("New Timer…"));
    }
  });
}

TimersEditorPanel::~TimersEditorPanel() = default;

std::shared_ptr<Resource> TimersEditorPanel::MakeRecord(qint64 id) const {
  auto timer = std::make_shared<TimerResource>();
  timer->resID = id;
  return timer;
}

std::shared_ptr<Resource> TimersEditorPanel::NewRecord(qint64 id, bool example) const {
  auto timer = std::make_shared<TimerResource>();
  timer->resID = id;
  timer->name = example ? QStringLiteral("Example Timer") : QStringLiteral("Untitled Timer");
  if (example) {
    // At sunset on Mondays, Wednesdays and Fridays cue 1 runs in playback 1; at 11:30 PM the
    // playback is cleared.
    timer->note = QStringLiteral(
        "This example Timer turns on at Sunset and off at 11:30PM only on Monday, Wednesday and "
        "Friday. When the timer turns on, it executes Cue 1 in Playback 1. When the timer "
        "turns off, it executes the Talvic \"Playback 1; Clear\"");
    timer->timerType = 1;
    timer->offType = 1;
    timer->dayType = 2;
    timer->offTime = 84600;
    timer->day1_dotw = 0x54;
    timer->day1_months = 0xFFF0;
    timer->day1_days = 0xFFFFFFFE;
    timer->day1_year = 0xFFFFFFFF;
    timer->fn[0] = 1;
    timer->target[0] = 3;
    timer->param1[0] = QStringLiteral("100");
    timer->fn[1] = 51;
    timer->param1[1] = QStringLiteral("Playback 1; Clear");
  }
  return timer;
}

void TimersEditorPanel::DoExecuteTimerInRow(qint64 row) {
  // The controller has no command that runs one timer's action: a timer that was read sends
  // nothing, and a row whose timer has not been read (or could not be) beeps.
  const VSResourceListRowDataPtr rd = ObjectList()->rowData(row);
  const std::shared_ptr<TimerResource> timer = rd && !rd->loading ? AsTimer(rd->res()) : nullptr;
  if (!timer || !timer->valid) SystemBeep::Beep();
}

QString TimersEditorPanel::RecordName(qint64 id) const { return QStringLiteral("Timer ") + QString::number(id); }

QString TimersEditorPanel::NameOf(const Resource& record) const {
  const auto* timer = dynamic_cast<const TimerResource*>(&record);
  return timer ? timer->name : QString();
}

void TimersEditorPanel::CreateEditors() {
  mLists = std::make_unique<ShowWindowLists>(editorWindow());
  mHeader = new TimerPanelHeader();
  connect(mHeader, &RecordHeaderPanel::DataChanged, this,
          [this](const std::shared_ptr<Resource>& record, bool refresh) { DataChangedHandler(record, refresh); });
  connect(mHeader, &RecordHeaderPanel::RequestApply, this, [this] { DoApply(SelectedRow()); });
  mTime = new TimerPanelTime();
  mTime->setEditorWindow(mLists.get());
  connect(mTime, &TimerPanelTime::DataChanged, this,
          [this](const std::shared_ptr<TimerResource>& timer, bool refresh) { DataChangedHandler(timer, refresh); });
  mTime->TestScript = [this](const QString& script) { return TestScriptHandler(script); };
  mDate = new TimerPanelDate();
  connect(mDate, &TimerPanelDate::DataChanged, this,
          [this](const std::shared_ptr<TimerResource>& timer, bool refresh) { DataChangedHandler(timer, refresh); });
  // The three panels one below the other, scrolled as one.
  auto* stack = new QWidget;
  auto* column = new QVBoxLayout(stack);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (QWidget* panel : std::initializer_list<QWidget*>{mHeader, mTime, mDate}) {
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(panel);
  }
  column->addStretch(1);
  ScrollView()->EmbedPanel(stack, 0, 0, true);
}

void TimersEditorPanel::ShowInEditors(const std::shared_ptr<Resource>& record, bool refresh) {
  const std::shared_ptr<TimerResource> timer = AsTimer(record);
  if (!mHeader) return;
  mHeader->CopyToFields(timer, refresh);
  mTime->CopyToFields(timer, refresh);
  mDate->CopyToFields(timer, refresh);
}

void TimersEditorPanel::ClearEditors() {
  if (!mHeader) return;
  mHeader->ClearFields();
  mTime->ClearFields();
  mDate->ClearFields();
}

SuperTextField* TimersEditorPanel::NameField() const { return mHeader ? mHeader->NameField() : nullptr; }

RecordNumberField* TimersEditorPanel::NumberField() const { return mHeader ? mHeader->NumberField() : nullptr; }

SummaryText TimersEditorPanel::Summary(const Resource& record) const {
  const auto* timer = dynamic_cast<const TimerResource*>(&record);
  return timer ? RecordSummaries::Timer(*timer) : SummaryText();
}

bool TimersEditorPanel::SummaryMarked(const Resource& record) const {
  const auto* timer = dynamic_cast<const TimerResource*>(&record);
  return timer && timer->enabled == 0;
}

void TimersEditorPanel::LiveMessage(quint32 id) {
  if (id == Code("STAT")) {
    ShowLiveColumn(editorWindow() && editorWindow()->isActive());
  } else if (id == Code("TMLC") && liveColumnVisible()) {
    // The list merges requests made while it lists into one more listing after it.
    RefreshList();
  }
}
