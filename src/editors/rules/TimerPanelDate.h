#pragma once
// On which days a timer runs: every day, between two dates (each a month, a day and a year, any
// of them "Any"), or on the days that the date patterns pick (weekdays with their occurrence in
// the month, months, days of the month, years). Edits go into the timer at once (DataChanged).
#include <QList>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QSpinBox;
class TimerResource;
class VSDateButton;

class TimerPanelDate : public QWidget {
  Q_OBJECT
 public:
  explicit TimerPanelDate(QWidget* parent = nullptr);

  void ClearFields();
  void CopyFromFields(const std::shared_ptr<TimerResource>&) {}
  void CopyToFields(const std::shared_ptr<TimerResource>& timer, bool refresh);

  std::shared_ptr<TimerResource> timer() const { return mTimer; }
  QComboBox* DayType() const { return mDayType; }
  // Date slot 0 or 1: month (0 Any, 1-12), day (0 Any, 1-31), year (0 Any).
  QComboBox* Month(int slot) const { return mMonth.value(slot); }
  QSpinBox* Day(int slot) const { return mDay.value(slot); }
  QSpinBox* Year(int slot) const { return mYear.value(slot); }
  // The pattern buttons by DatePattern::Kind.
  VSDateButton* Pattern(int kind) const { return mPatterns.value(kind); }

 signals:
  void DataChanged(const std::shared_ptr<TimerResource>& timer, bool refresh);

 private:
  void Show();
  void Layout();
  void Edited();

  std::shared_ptr<TimerResource> mTimer;
  bool mFilling = false;
  QLabel* mDaysLabel = nullptr;
  QComboBox* mDayType = nullptr;
  QList<QLabel*> mDateLabels;
  QList<QComboBox*> mMonth;
  QList<QSpinBox*> mDay;
  QList<QSpinBox*> mYear;
  QList<QLabel*> mPatternLabels;
  QList<VSDateButton*> mPatterns;
};
