#pragma once
// When a timer fires and what it does, in three collapsible groups: the start (a time of day, or
// an offset from sunset or sunrise), the end and repetition (none, a time, a duration or a sun
// event; every n seconds or at moments of each hour) and the on and off actions, each in a rule
// view in timer mode. Edits go into the timer at once (DataChanged). The panel's layout shows the
// rows its groups and choices use.
#include <QWidget>
#include <functional>
#include <memory>

class EditorWindowLists;
class QComboBox;
class QLabel;
class QSpinBox;
class QTimeEdit;
class QToolButton;
class TimerResource;
class VSHourlyScheduleButton;
class VSRuleView;

class TimerPanelTime : public QWidget {
  Q_OBJECT
 public:
  explicit TimerPanelTime(QWidget* parent = nullptr);

  void ClearFields();
  void CopyFromFields(const std::shared_ptr<TimerResource>&) {}
  void CopyToFields(const std::shared_ptr<TimerResource>& timer, bool refresh);
  void setEditorWindow(EditorWindowLists* lists);
  std::function<bool(const QString& script)> TestScript;

  std::shared_ptr<TimerResource> timer() const { return mTimer; }
  // Controls, for the keyboard order and tests.
  QComboBox* StartType() const { return mStartType; }
  QTimeEdit* StartTime() const { return mStartTime; }
  QSpinBox* StartOffset() const { return mStartOffset; }
  QComboBox* EndType() const { return mEndType; }
  QTimeEdit* EndTime() const { return mEndTime; }
  QSpinBox* EndOffset() const { return mEndOffset; }
  QComboBox* RepeatType() const { return mRepeatType; }
  QSpinBox* RepeatSeconds() const { return mRepeatSeconds; }
  VSHourlyScheduleButton* HourlyButton() const { return mHourly; }
  VSRuleView* OnAction() const { return mOnAction; }
  VSRuleView* OffAction() const { return mOffAction; }
  // The group headers: start, end, actions.
  QToolButton* GroupHeader(int group) const { return mHeaders.value(group); }

 signals:
  void DataChanged(const std::shared_ptr<TimerResource>& timer, bool refresh);

 private:
  void Show();
  void Layout();
  void Edited();
  void ReadControls();

  std::shared_ptr<TimerResource> mTimer;
  bool mFilling = false;
  QList<QToolButton*> mHeaders;
  QList<bool> mOpen{true, true, true};
  QComboBox* mStartType = nullptr;
  QTimeEdit* mStartTime = nullptr;
  QSpinBox* mStartOffset = nullptr;
  QLabel* mStartOffsetLabel = nullptr;
  QComboBox* mEndType = nullptr;
  QTimeEdit* mEndTime = nullptr;
  QSpinBox* mEndOffset = nullptr;
  QLabel* mEndOffsetLabel = nullptr;
  QComboBox* mRepeatType = nullptr;
  QSpinBox* mRepeatSeconds = nullptr;
  VSHourlyScheduleButton* mHourly = nullptr;
  QLabel* mOnLabel = nullptr;
  QLabel* mOffLabel = nullptr;
  VSRuleView* mOnAction = nullptr;
  VSRuleView* mOffAction = nullptr;
};
