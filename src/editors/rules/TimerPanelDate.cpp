#include "TimerPanelDate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>

#include "TimerResource.h"
#include "popovers/DatePattern.h"
#include "popovers/VSDateButton.h"

namespace {
constexpr int kDateLeft = 12;
constexpr int kDateField = 110;
constexpr quint32 kDateAnyDay = 0xFFFFFFFF;
constexpr quint16 kDateAnyMonth = 0xFFFF;
constexpr quint32 kDateAnyYear = 0xFFFFFFFF;

QLabel* DateLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}
}  // namespace

TimerPanelDate::TimerPanelDate(QWidget* parent) : QWidget(parent) {
  mDaysLabel = DateLabel(QStringLiteral("Runs:"), this);
  mDayType = new QComboBox(this);
  mDayType->addItems(
      {QStringLiteral("Every Day"), QStringLiteral("Between Two Dates"), QStringLiteral("On Specific Days")});
  connect(mDayType, &QComboBox::activated, this, [this] { Edited(); });
  for (int slot = 0; slot < 2; ++slot) {
    mDateLabels << DateLabel(slot == 0 ? QStringLiteral("From:") : QStringLiteral("To:"), this);
    auto* month = new QComboBox(this);
    month->addItem(QStringLiteral("Any Month"));
    for (int m = 1; m <= 12; ++m) month->addItem(QLocale::c().monthName(m));
    auto* day = new QSpinBox(this);
    day->setRange(0, 31);
    day->setSpecialValueText(QStringLiteral("Any Day"));
    auto* year = new QSpinBox(this);
    year->setRange(1999, 2155);
    year->setSpecialValueText(QStringLiteral("Any Year"));
    connect(month, &QComboBox::activated, this, [this] { Edited(); });
    connect(day, &QSpinBox::valueChanged, this, [this] { Edited(); });
    connect(year, &QSpinBox::valueChanged, this, [this] { Edited(); });
    mMonth << month;
    mDay << day;
    mYear << year;
  }
  const QStringList names = {QStringLiteral("Weekdays:"), QStringLiteral("Months:"), QStringLiteral("Days:"),
                             QStringLiteral("Years:")};
  for (int kind = 0; kind < 4; ++kind) {
    mPatternLabels << DateLabel(names.at(kind), this);
    auto* button = new VSDateButton(this);
    button->dateType = kind;
    connect(button, &VSDateButton::UserChanged, this, [this] { Edited(); });
    mPatterns << button;
  }
  // Captions right-aligned before the fields, which start at the design's field edge.
  auto* form = new QGridLayout(this);
  form->setContentsMargins(kDateLeft, 8, 12, 4);
  form->setHorizontalSpacing(8);
  form->setVerticalSpacing(6);
  form->setColumnMinimumWidth(0, kDateField - kDateLeft - form->horizontalSpacing());
  form->setColumnStretch(1, 1);
  mDayType->setMinimumWidth(180);
  const auto row = [](std::initializer_list<QWidget*> controls, bool stretchLast) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    for (QWidget* control : controls) line->addWidget(control, stretchLast && control == *(controls.end() - 1) ? 1 : 0);
    if (!stretchLast) line->addStretch(1);
    return line;
  };
  form->addWidget(mDaysLabel, 0, 0);
  form->addLayout(row({mDayType}, false), 0, 1);
  for (int slot = 0; slot < 2; ++slot) {
    mMonth[slot]->setMinimumWidth(130);
    mDay[slot]->setMinimumWidth(90);
    mYear[slot]->setMinimumWidth(100);
    form->addWidget(mDateLabels[slot], 1 + slot, 0);
    form->addLayout(row({mMonth[slot], mDay[slot], mYear[slot]}, false), 1 + slot, 1);
  }
  for (int kind = 0; kind < 4; ++kind) {
    mPatterns[kind]->setMinimumWidth(120);
    form->addWidget(mPatternLabels[kind], 3 + kind, 0);
    form->addWidget(mPatterns[kind], 3 + kind, 1);
  }
  form->setRowStretch(7, 1);
  ClearFields();
}

void TimerPanelDate::ClearFields() {
  mTimer.reset();
  setEnabled(false);
  Layout();
}

void TimerPanelDate::CopyToFields(const std::shared_ptr<TimerResource>& timer, bool refresh) {
  if (!refresh) mTimer = timer;
  Show();
}

void TimerPanelDate::Show() {
  if (!mTimer) {
    ClearFields();
    return;
  }
  setEnabled(true);
  mFilling = true;
  const TimerResource& t = *mTimer;
  mDayType->setCurrentIndex(int(std::clamp<qint64>(t.dayType, 0, 2)));
  const quint32 days[2] = {t.day1_days, t.day2_days};
  const quint16 months[2] = {t.day1_months, t.day2_months};
  const quint32 years[2] = {t.day1_year, t.day2_year};
  for (int slot = 0; slot < 2; ++slot) {
    mMonth[slot]->setCurrentIndex(months[slot] < 12 ? months[slot] + 1 : 0);
    mDay[slot]->setValue(days[slot] < 31 ? int(days[slot]) + 1 : 0);
    mYear[slot]->setValue(years[slot] == kDateAnyYear || years[slot] > 255 ? 1999 : int(years[slot]) + 1900);
  }
  for (int kind = 0; kind < 4; ++kind) mPatterns[kind]->setDate(DatePattern::Load(kind, t));
  mFilling = false;
  Layout();
}

void TimerPanelDate::Edited() {
  if (!mTimer || mFilling) return;
  TimerResource& t = *mTimer;
  t.dayType = mDayType->currentIndex();
  if (t.dayType == 1) {
    quint32* days[2] = {&t.day1_days, &t.day2_days};
    quint16* months[2] = {&t.day1_months, &t.day2_months};
    quint32* years[2] = {&t.day1_year, &t.day2_year};
    for (int slot = 0; slot < 2; ++slot) {
      *days[slot] = mDay[slot]->value() == 0 ? kDateAnyDay : quint32(mDay[slot]->value() - 1);
      *months[slot] = mMonth[slot]->currentIndex() == 0 ? kDateAnyMonth : quint16(mMonth[slot]->currentIndex() - 1);
      *years[slot] = mYear[slot]->value() == 1999 ? kDateAnyYear : quint32(mYear[slot]->value() - 1900);
    }
  } else if (t.dayType == 2) {
    for (int kind = 0; kind < 4; ++kind) DatePattern::Store(kind, mPatterns[kind]->date(), t);
  }
  emit DataChanged(mTimer, false);
  Layout();
}

void TimerPanelDate::Layout() {
  // Only the rows of the chosen kind of days are shown; the form closes up around them.
  const int type = mDayType->currentIndex();
  for (int slot = 0; slot < 2; ++slot)
    for (QWidget* w : std::initializer_list<QWidget*>{mDateLabels[slot], mMonth[slot], mDay[slot], mYear[slot]})
      w->setVisible(type == 1);
  for (int kind = 0; kind < 4; ++kind) {
    mPatternLabels[kind]->setVisible(type == 2);
    mPatterns[kind]->setVisible(type == 2);
  }
}
