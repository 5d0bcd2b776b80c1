#include "TimerPanelDate.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>

#include "TimerResource.h"
#include "popovers/DatePattern.h"
#include "popovers/VSDateButton.h"

namespace {
constexpr int kLeft = 12;
constexpr int kField = 110;
constexpr int kRow = 22;
constexpr int kPitch = 28;
constexpr quint32 kAnyDay = 0xFFFFFFFF;
constexpr quint16 kAnyMonth = 0xFFFF;
constexpr quint32 kAnyYear = 0xFFFFFFFF;

QLabel* Label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}
}  // namespace

TimerPanelDate::TimerPanelDate(QWidget* parent) : QWidget(parent) {
  mDaysLabel = Label(QStringLiteral("Runs:"), this);
  mDayType = new QComboBox(this);
  mDayType->addItems({QStringLiteral("Every Day"), QStringLiteral("Between Two Dates"), QStringLiteral("On Specific Days")});
  connect(mDayType, &QComboBox::activated, this, [this] { Edited(); });
  for (int slot = 0; slot < 2; ++slot) {
    mDateLabels << Label(slot == 0 ? QStringLiteral("From:") : QStringLiteral("To:"), this);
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
    mPatternLabels << Label(names.at(kind), this);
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
    mYear[slot]->setValue(years[slot] == kAnyYear || years[slot] > 255 ? 1999 : int(years[slot]) + 1900);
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
      *days[slot] = mDay[slot]->value() == 0 ? kAnyDay : quint32(mDay[slot]->value() - 1);
      *months[slot] = mMonth[slot]->currentIndex() == 0 ? kAnyMonth : quint16(mMonth[slot]->currentIndex() - 1);
      *years[slot] = mYear[slot]->value() == 1999 ? kAnyYear : quint32(mYear[slot]->value() - 1900);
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
  mDaysLabel->setGeometry(kLeft, top, kField - kLeft - 8, kRow);
  mDayType->setGeometry(kField, top, 180, kRow);
  top += kPitch;
  for (int slot = 0; slot < 2; ++slot) {
    const bool shown = type == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{mDateLabels[slot], mMonth[slot], mDay[slot], mYear[slot]})
      w->setVisible(shown);
    if (!shown) continue;
    mDateLabels[slot]->setGeometry(kLeft, top, kField - kLeft - 8, kRow);
    mMonth[slot]->setGeometry(kField, top, 130, kRow);
    mDay[slot]->setGeometry(kField + 138, top, 90, kRow);
    mYear[slot]->setGeometry(kField + 236, top, 100, kRow);
    top += kPitch;
  }
  for (int kind = 0; kind < 4; ++kind) {
    const bool shown = type == 2;
    mPatternLabels[kind]->setVisible(shown);
    mPatterns[kind]->setVisible(shown);
    if (!shown) continue;
    mPatternLabels[kind]->setGeometry(kLeft, top, kField - kLeft - 8, kRow);
    mPatterns[kind]->setGeometry(kField, top, std::max(120, width() - kField - 12), kRow);
    top += kPitch;
  }
  if (height() != top + 4) resize(width(), top + 4);
}
