#include "TimerPanelDate.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>

#include "TimerResource.h"
#include "popovers/DatePattern.h"
#include "popovers/VSDateButton.h"

namespace {
constexpr int kDateLeft = 12;
constexpr int kDateField = 110;
constexpr int kDateRow = 22;
constexpr int kDatePitch = 28;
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
  mDayType->addItems({QStringLiteral("Every Day"), QStringLiteral("Between Two Dates"), QStringLiteral("On Specific Days")});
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
  resize(596, 100);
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
  const int type = mDayType->currentIndex();
  int top = 8;
  mDaysLabel->setGeometry(kDateLeft, top, kDateField - kDateLeft - 8, kDateRow);
  mDayType->setGeometry(kDateField, top, 180, kDateRow);
  top += kDatePitch;
  for (int slot = 0; slot < 2; ++slot) {
    const bool shown = type == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{mDateLabels[slot], mMonth[slot], mDay[slot], mYear[slot]})
      w->setVisible(shown);
    if (!shown) continue;
    mDateLabels[slot]->setGeometry(kDateLeft, top, kDateField - kDateLeft - 8, kDateRow);
    mMonth[slot]->setGeometry(kDateField, top, 130, kDateRow);
    mDay[slot]->setGeometry(kDateField + 138, top, 90, kDateRow);
    mYear[slot]->setGeometry(kDateField + 236, top, 100, kDateRow);
    top += kDatePitch;
  }
  for (int kind = 0; kind < 4; ++kind) {
    const bool shown = type == 2;
    mPatternLabels[kind]->setVisible(shown);
    mPatterns[kind]->setVisible(shown);
    if (!shown) continue;
    mPatternLabels[kind]->setGeometry(kDateLeft, top, kDateField - kDateLeft - 8, kDateRow);
    mPatterns[kind]->setGeometry(kDateField, top, std::max(120, width() - kDateField - 12), kDateRow);
    top += kDatePitch;
  }
  if (height() != top + 4) resize(width(), top + 4);
}
