#include "TimerPanelTime.h"

#include <QComboBox>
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
constexpr int kTimeRow = 22;
constexpr int kTimePitch = 28;
constexpr int kTimeGroupHeader = 24;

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
    connect(view, &VSRuleView::SizeChanged, this, [this] { Layout(); });
  }
  resize(596, 300);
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
    case 1: t.repeatSeconds = qint16(mRepeatSeconds->value()); break;
    case 2: t.repeatSeconds = -1; break;
    default: t.repeatSeconds = 0; break;
  }
  t.hourlySchedule = mHourly->schedule();
}

void TimerPanelTime::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void TimerPanelTime::Layout() {
  const int fieldWidth = std::max(60, width() - kTimeField - 12);
  const bool sunStart = mStartType->currentIndex() != 0;
  const int end = mEndType->currentIndex();
  const int repeat = mRepeatType->currentIndex();
  const bool onOff = end != 0 && repeat == 0;
  int top = 4;
  const auto place = [&](QWidget* w, int left, int width, bool visible) {
    w->setVisible(visible);
    if (visible) w->setGeometry(left, top, width, kTimeRow);
  };
  // Start
  mHeaders[0]->setGeometry(kTimeLeft, top, 200, kTimeGroupHeader);
  top += kTimeGroupHeader + 4;
  const bool start = mOpen[0];
  place(mStartType, kTimeField, 140, start);
  place(mStartTime, kTimeField + 150, 100, start && !sunStart);
  place(mStartOffset, kTimeField + 150, 80, start && sunStart);
  place(mStartOffsetLabel, kTimeField + 240, std::max(60, fieldWidth - 240), start && sunStart);
  if (start) top += kTimePitch;
  // End and repeat
  mHeaders[1]->setGeometry(kTimeLeft, top, 200, kTimeGroupHeader);
  top += kTimeGroupHeader + 4;
  const bool endOpen = mOpen[1];
  place(mEndType, kTimeField, 140, endOpen);
  place(mEndTime, kTimeField + 150, 100, endOpen && (end == 1 || end == 2));
  place(mEndOffset, kTimeField + 150, 80, endOpen && end >= 3);
  place(mEndOffsetLabel, kTimeField + 240, std::max(60, fieldWidth - 240), endOpen && end >= 3);
  if (endOpen) top += kTimePitch;
  place(mRepeatType, kTimeField, 140, endOpen && end != 0);
  place(mRepeatSeconds, kTimeField + 150, 100, endOpen && end != 0 && repeat == 1);
  place(mHourly, kTimeField + 150, std::max(60, fieldWidth - 150), endOpen && end != 0 && repeat == 2);
  if (endOpen && end != 0) top += kTimePitch;
  // Actions
  mHeaders[2]->setGeometry(kTimeLeft, top, 200, kTimeGroupHeader);
  top += kTimeGroupHeader;
  const bool actions = mOpen[2];
  mOnLabel->setVisible(actions);
  mOnAction->setVisible(actions);
  mOffLabel->setVisible(actions && onOff);
  mOffAction->setVisible(actions && onOff);
  mOnLabel->setText(onOff ? QStringLiteral("On Action:") : QStringLiteral("Action:"));
  if (actions) {
    mOnLabel->setGeometry(kTimeLeft, top + 12, kTimeField - 12 - kTimeLeft - 4, kTimeRow);
    mOnAction->setGeometry(kTimeField - 12, top, fieldWidth + 12, mOnAction->height());
    top += mOnAction->height();
    if (onOff) {
      mOffLabel->setGeometry(kTimeLeft, top + 12, kTimeField - 12 - kTimeLeft - 4, kTimeRow);
      mOffAction->setGeometry(kTimeField - 12, top, fieldWidth + 12, mOffAction->height());
      top += mOffAction->height();
    }
  }
  top += 4;
  if (height() != top) {
    resize(width(), top);
    emit HeightChanged();
  }
}
