#include "TimerPanelTime.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>

#include "RecordActions.h"
#include "TimerResource.h"
#include "base/TimeOfDayEdit.h"
#include "popovers/VSHourlyScheduleButton.h"
#include "view/VSRuleView.h"

namespace {
constexpr int kTimeLeft = 12;
constexpr int kTimeField = 110;

QToolButton* GroupButton(const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setCheckable(true);
  button->setChecked(true);
  button->setArrowType(Qt::DownArrow);
  return button;
}

int Seconds(const QTime& time) { return time.msecsSinceStartOfDay() / 1000; }
QTime TimeOf(qint64 seconds) { return QTime(0, 0).addSecs(int(std::clamp<qint64>(seconds, 0, 86399))); }
}  // namespace

TimerPanelTime::TimerPanelTime(QWidget* parent) : QWidget(parent) {
  const QStringList groups = {QStringLiteral("Start"), QStringLiteral("End and Repeat"), QStringLiteral("Actions")};
  for (int i = 0; i < groups.size(); ++i) {
    QToolButton* header = GroupButton(groups.at(i), this);
    connect(header, &QToolButton::toggled, this, [this, i, header](bool open) {
      mOpen[i] = open;
      header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
      Layout();
    });
    mHeaders << header;
  }
  mStartType = new QComboBox(this);
  mStartType->addItems({QStringLiteral("Time of Day"), QStringLiteral("Sunset"), QStringLiteral("Sunrise")});
  mStartTime = new TimeOfDayEdit(this);
  mStartOffsetLabel = new QLabel(QStringLiteral("minutes after (negative: before)"), this);
  mStartOffset = new QSpinBox(this);
  mStartOffset->setRange(-720, 720);
  mEndType = new QComboBox(this);
  mEndType->addItems({QStringLiteral("No End"), QStringLiteral("At a Time of Day"), QStringLiteral("After a Duration"),
                      QStringLiteral("At Sunset"), QStringLiteral("At Sunrise")});
  mEndTime = new TimeOfDayEdit(this);
  mEndOffsetLabel = new QLabel(QStringLiteral("minutes after (negative: before)"), this);
  mEndOffset = new QSpinBox(this);
  mEndOffset->setRange(-720, 720);
  mRepeatType = new QComboBox(this);
  mRepeatType->addItems({QStringLiteral("Once"), QStringLiteral("Every n Seconds"), QStringLiteral("Hourly")});
  mRepeatSeconds = new QSpinBox(this);
  mRepeatSeconds->setRange(1, 32767);
  mRepeatSeconds->setSuffix(QStringLiteral(" s"));
  mHourly = new VSHourlyScheduleButton(this);
  mOnLabel = new QLabel(QStringLiteral("Action:"), this);
  mOffLabel = new QLabel(QStringLiteral("Off Action:"), this);
  for (QLabel* label : {mOnLabel, mOffLabel}) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  mOnAction = new VSRuleView(this);
  mOnAction->resIndex = 0;
  mOnAction->setAccessibleName(QStringLiteral("Timer action"));
  mOffAction = new VSRuleView(this);
  mOffAction->resIndex = 1;
  mOffAction->setAccessibleName(QStringLiteral("Timer off action"));

  const auto edited = [this] { Edited(); };
  connect(mStartType, &QComboBox::activated, this, edited);
  connect(mStartTime, &QTimeEdit::timeChanged, this, edited);
  connect(mStartOffset, &QSpinBox::valueChanged, this, edited);
  connect(mEndType, &QComboBox::activated, this, edited);
  connect(mEndTime, &QTimeEdit::timeChanged, this, edited);
  connect(mEndOffset, &QSpinBox::valueChanged, this, edited);
  connect(mRepeatType, &QComboBox::activated, this, edited);
  connect(mRepeatSeconds, &QSpinBox::valueChanged, this, edited);
  connect(mHourly, &VSHourlyScheduleButton::UserChanged, this, edited);
  // Both views edit the one timer, each its own slot; each reports the timer as it now stands.
  for (VSRuleView* view : {mOnAction, mOffAction}) {
    view->TestScript = [this](const QString& line) { return TestScript && TestScript(line); };
    connect(view, &VSRuleView::UserChanged, this, [this, view](bool) {
      if (!mTimer || mFilling) return;
      view->timer();
      emit DataChanged(mTimer, false);
    });
  }

  // Each group's header, then its rows: captions right-aligned before fields that start at the
  // design's field edge; a row's controls side by side, the last one taking what is left.
  auto* form = new QGridLayout(this);
  form->setContentsMargins(kTimeLeft, 4, 12, 4);
  form->setHorizontalSpacing(8);
  form->setVerticalSpacing(6);
  form->setColumnMinimumWidth(0, kTimeField - kTimeLeft - form->horizontalSpacing());
  form->setColumnStretch(1, 1);
  for (QComboBox* kind : {mStartType, mEndType, mRepeatType}) kind->setMinimumWidth(140);
  for (QWidget* value : std::initializer_list<QWidget*>{mStartTime, mEndTime, mRepeatSeconds})
    value->setMinimumWidth(100);
  for (QSpinBox* offset : {mStartOffset, mEndOffset}) offset->setMinimumWidth(80);
  mHourly->setMinimumWidth(60);
  const auto row = [](std::initializer_list<QWidget*> controls, QWidget* stretched) {
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    // The stretched control takes the room left; while it is hidden the others keep their size.
    for (QWidget* control : controls) line->addWidget(control, control == stretched ? 100 : 0);
    line->addStretch(1);
    return line;
  };
  form->addWidget(mHeaders[0], 0, 0, 1, 2, Qt::AlignLeft);
  form->addLayout(row({mStartType, mStartTime, mStartOffset, mStartOffsetLabel}, mStartOffsetLabel), 1, 1);
  form->addWidget(mHeaders[1], 2, 0, 1, 2, Qt::AlignLeft);
  form->addLayout(row({mEndType, mEndTime, mEndOffset, mEndOffsetLabel}, mEndOffsetLabel), 3, 1);
  form->addLayout(row({mRepeatType, mRepeatSeconds, mHourly}, mHourly), 4, 1);
  form->addWidget(mHeaders[2], 5, 0, 1, 2, Qt::AlignLeft);
  form->addWidget(mOnLabel, 6, 0);
  form->addWidget(mOnAction, 6, 1);
  form->addWidget(mOffLabel, 7, 0);
  form->addWidget(mOffAction, 7, 1);
  for (QLabel* label : {mOnLabel, mOffLabel}) label->setContentsMargins(0, VSRuleView::kMargin, 0, 0);
  for (QLabel* label : {mStartOffsetLabel, mEndOffsetLabel}) label->setWordWrap(true);
  form->setRowStretch(8, 1);
  ClearFields();
}

void TimerPanelTime::setEditorWindow(EditorWindowLists* lists) {
  mOnAction->editorWindow = lists;
  mOffAction->editorWindow = lists;
}

void TimerPanelTime::ClearFields() {
  mTimer.reset();
  mOnAction->setTimer(nullptr);
  mOffAction->setTimer(nullptr);
  setEnabled(false);
  Layout();
}

void TimerPanelTime::CopyToFields(const std::shared_ptr<TimerResource>& timer, bool refresh) {
  if (!refresh) {
    mTimer = timer;
    mFilling = true;
    mOnAction->setTimer(mTimer);
    mOffAction->setTimer(mTimer);
    mFilling = false;
  }
  Show();
}

void TimerPanelTime::Show() {
  if (!mTimer) {
    ClearFields();
    return;
  }
  setEnabled(true);
  mFilling = true;
  const TimerResource& t = *mTimer;
  mStartType->setCurrentIndex(int(std::clamp<qint64>(t.timerType, 0, 2)));
  if (t.timerType == 0)
    mStartTime->setTime(TimeOf(t.time));
  else
    mStartOffset->setValue(int(t.time / 60));
  mEndType->setCurrentIndex(int(std::clamp<qint64>(t.offType, 0, 4)));
  if (t.offType == 1 || t.offType == 2)
    mEndTime->setTime(TimeOf(t.offTime));
  else
    mEndOffset->setValue(int(t.offTime / 60));
  mRepeatType->setCurrentIndex(t.repeatSeconds > 0 ? 1 : t.repeatSeconds == -1 ? 2 : 0);
  if (t.repeatSeconds > 0) mRepeatSeconds->setValue(t.repeatSeconds);
  mHourly->setSchedule(t.hourlySchedule);
  mFilling = false;
  Layout();
}

void TimerPanelTime::Edited() {
  if (!mTimer || mFilling) return;
  const quint8 offFunction = mTimer->fn[1];
  ReadControls();
  if (mTimer->fn[1] != offFunction) {
    // The off action's view shows the function it now has.
    mFilling = true;
    mOffAction->setTimer(mTimer);
    mFilling = false;
  }
  emit DataChanged(mTimer, false);
  Layout();
}

void TimerPanelTime::ReadControls() {
  TimerResource& t = *mTimer;
  t.timerType = mStartType->currentIndex();
  t.time = t.timerType == 0 ? Seconds(mStartTime->time()) : qint64(mStartOffset->value()) * 60;
  t.offType = mEndType->currentIndex();
  // A new timer's off action holds function 0, which no menu offers: given an end, the timer has
  // an off action, and until one is chosen it does nothing.
  if (t.offType != 0 && t.fn[1] == 0) t.fn[1] = RecordActions::kNone;
  if (t.offType == 0)
    t.offTime = 0;
  else if (t.offType == 1 || t.offType == 2)
    t.offTime = Seconds(mEndTime->time());
  else
    t.offTime = qint64(mEndOffset->value()) * 60;
  switch (mRepeatType->currentIndex()) {
    case 1:
      t.repeatSeconds = qint16(mRepeatSeconds->value());
      break;
    case 2:
      t.repeatSeconds = -1;
      break;
    default:
      t.repeatSeconds = 0;
      break;
  }
  t.hourlySchedule = mHourly->schedule();
}

void TimerPanelTime::Layout() {
  // Only the rows the chosen kinds of start, end and repeat use are shown; the form closes up.
  const bool sunStart = mStartType->currentIndex() != 0;
  const int end = mEndType->currentIndex();
  const int repeat = mRepeatType->currentIndex();
  const bool onOff = end != 0 && repeat == 0;
  const bool start = mOpen[0];
  mStartType->setVisible(start);
  mStartTime->setVisible(start && !sunStart);
  mStartOffset->setVisible(start && sunStart);
  mStartOffsetLabel->setVisible(start && sunStart);
  const bool endOpen = mOpen[1];
  mEndType->setVisible(endOpen);
  mEndTime->setVisible(endOpen && (end == 1 || end == 2));
  mEndOffset->setVisible(endOpen && end >= 3);
  mEndOffsetLabel->setVisible(endOpen && end >= 3);
  mRepeatType->setVisible(endOpen && end != 0);
  mRepeatSeconds->setVisible(endOpen && end != 0 && repeat == 1);
  mHourly->setVisible(endOpen && end != 0 && repeat == 2);
  const bool actions = mOpen[2];
  mOnLabel->setVisible(actions);
  mOnAction->setVisible(actions);
  mOffLabel->setVisible(actions && onOff);
  mOffAction->setVisible(actions && onOff);
  mOnLabel->setText(onOff ? QStringLiteral("On Action:") : QStringLiteral("Action:"));
}
