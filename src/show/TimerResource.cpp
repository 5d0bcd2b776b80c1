#include "TimerResource.h"

#include <cstdlib>

#include "NamedRuns.h"
#include "RecordActions.h"
#include "RecordImage.h"
#include "RecordTexts.h"
#include "ShowValueNotations.h"
#include "TimeTexts.h"

using RecordImage::Endian;

namespace {
// Header offsets.
constexpr int kTimerType = 2;
constexpr int kOffType = 3;
constexpr int kEnabled = 4;
constexpr int kDayType = 5;
constexpr int kRepeatSeconds = 6;
constexpr int kTime = 8;
constexpr int kOffTime = 12;
constexpr int kDateSlots[2] = {16, 32};
constexpr int kActionBlocks[2] = {48, 80};
constexpr int kVersion1Tail = 48;

// Offsets within a date slot.
constexpr int kDotw = 0;
constexpr int kWeeks = 1;
constexpr int kMonths = 2;
constexpr int kDays = 4;
constexpr int kYear = 8;

// Offsets within an action block.
constexpr int kFn = 0;
constexpr int kTarget = 1;
constexpr int kOptionFlags = 2;
constexpr int kPlaybackIndex = 3;
constexpr int kParam = 4;
constexpr int kValue = 8;
constexpr int kFadeUp = 12;
constexpr int kFadeDown = 16;

constexpr qint16 kHourlyEnd = -1;

constexpr quint32 kAnyDay = 0xFFFFFFFF;
constexpr quint16 kAnyMonth = 0xFFFF;
constexpr quint32 kAnyYear = 0xFFFFFFFF;
constexpr quint8 kEveryWeekday = 0xFE;
constexpr quint16 kEveryMonth = 0xFFF0;
constexpr quint32 kEveryDay = 0xFFFFFFFE;
constexpr quint32 kEveryYear = 0xFFFFFFFF;

struct DateSlot {
  quint32* days;
  quint8* dotw;
  quint16* months;
  qint8* weeks;
  quint32* year;
};

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "1st" .. "31st" for day 1 .. 31.
QString Ordinal(qint64 day) {
  const qint64 tens = day % 100 / 10;
  const qint64 units = day % 10;
  const char* suffix = "th";
  if (tens != 1 && units == 1) suffix = "st";
  if (tens != 1 && units == 2) suffix = "nd";
  if (tens != 1 && units == 3) suffix = "rd";
  return QString::number(day) + QLatin1String(suffix);
}

QString LineList(QStringList names) { return names.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

const QString& MonthLines() {
  static const QString lines = [] {
    QStringList names;
    for (const char* name : kMonthNames) names << QLatin1String(name);
    return LineList(names);
  }();
  return lines;
}

const QString& DayLines() {
  static const QString lines = [] {
    QStringList names;
    for (int day = 1; day <= 31; ++day) names << Ordinal(day);
    return LineList(names);
  }();
  return lines;
}

const QString& YearLines() {
  static const QString lines = [] {
    QStringList names;
    for (int year = 2014; year <= 2045; ++year) names << QString::number(year);
    return LineList(names);
  }();
  return lines;
}

QString LongWeekdayName(quint8 set) {
  switch (set) {
    case 0x80:
      return QStringLiteral("Sundays");
    case 0x40:
      return QStringLiteral("Mondays");
    case 0x20:
      return QStringLiteral("Tuesdays");
    case 0x10:
      return QStringLiteral("Wednesdays");
    case 0x08:
      return QStringLiteral("Thursdays");
    case 0x04:
      return QStringLiteral("Fridays");
    case 0x02:
      return QStringLiteral("Saturdays");
    case 0x82:
      return QStringLiteral("Weekends");
    case 0x7C:
      return QStringLiteral("Weekdays");
    default:
      return QString();
  }
}

QString ShortWeekdayName(quint8 set) {
  switch (set) {
    case 0xFE:
      return QStringLiteral("Week");
    case 0x80:
      return QStringLiteral("Sun");
    case 0x40:
      return QStringLiteral("Mon");
    case 0x20:
      return QStringLiteral("Tue");
    case 0x10:
      return QStringLiteral("Wed");
    case 0x08:
      return QStringLiteral("Thu");
    case 0x04:
      return QStringLiteral("Fri");
    case 0x02:
      return QStringLiteral("Sat");
    case 0x82:
      return QStringLiteral("Weekend");
    case 0x7C:
      return QStringLiteral("Weekdays");
    default:
      return QString();
  }
}

// One letter per weekday from Sunday, "-" for a day not in the set.
QString WeekdayLetters(quint8 set) {
  static const char kLetters[] = "SMTWTFS";
  QString text;
  for (int day = 0; day < 7; ++day) text += (set & (0x80 >> day)) ? QLatin1Char(kLetters[day]) : QLatin1Char('-');
  return text;
}

QString NamedOrLetters(const QString& name, quint8 set) { return name.isEmpty() ? WeekdayLetters(set) : name; }

QString WeekPrefix(qint8 weeks) {
  switch (weeks) {
    case 1:
      return QStringLiteral("1st ");
    case 2:
      return QStringLiteral("2nd ");
    case 3:
      return QStringLiteral("3rd ");
    case 4:
      return QStringLiteral("4th ");
    case 5:
      return QStringLiteral("5th ");
    case -1:
      return QStringLiteral("Last ");
    case -2:
      return QStringLiteral("2nd from Last ");
    case -3:
      return QStringLiteral("3rd from Last ");
    case -4:
      return QStringLiteral("4th from Last ");
    case -5:
      return QStringLiteral("5th from Last ");
    default:
      return QStringLiteral("? ");
  }
}

// "Sunset+15", "Sunrise-1.5", "Sunset": minutes with at most two decimals.
QString SunOffset(const QString& word, qint64 seconds) {
  if (seconds == 0) return word;
  return word + (seconds > 0 ? QLatin1Char('+') : QLatin1Char('-')) +
         StringConversions::FloatString(double(std::llabs(seconds)) / 60.0, 2, false);
}

QString MonthName(quint16 month) { return month < 12 ? QLatin1String(kMonthNames[month]) : QString(); }

QString DateText(quint32 days, quint16 months, quint32 year) {
  const bool anyDay = days == kAnyDay;
  const bool anyMonth = months == kAnyMonth;
  const bool anyYear = year == kAnyYear;
  const QString fullYear = QString::number(qint64(year) + 1900);
  if (anyDay && anyMonth && anyYear) return QStringLiteral("*");
  if (anyDay && anyYear) return MonthName(months);
  if (anyMonth && anyYear) return days < 31 ? Ordinal(qint64(days) + 1) : QString::number(qint64(days) + 1) + "th";
  if (anyDay && anyMonth) return fullYear;
  if (anyDay) return MonthName(months) + QLatin1Char(' ') + fullYear;
  QString text = anyMonth ? QStringLiteral("*/") : QString::number(months + 1) + QLatin1Char('/');
  text += QString::number(qint64(days) + 1);
  if (!anyYear) {
    const qint64 shortYear = qint64(year) - 100;
    text += QLatin1Char('/') + QLatin1String(shortYear < 0 ? "-" : "") +
            QStringLiteral("%1").arg(std::llabs(shortYear), 2, 10, QLatin1Char('0'));
  }
  return text;
}
}  // namespace

TimerResource::TimerResource() : Resource(-1) {}

std::shared_ptr<Resource> TimerResource::NewInstance() const { return std::make_shared<TimerResource>(); }

QString TimerResource::Time1Str() const {
  if (timerType == 0) return TimeUtilities::SecondsToTime(time, true);
  const char* word = timerType == 1 ? "Sunset" : timerType == 2 ? "Sunrise" : "";
  return SunOffset(QLatin1String(word), time);
}

QString TimerResource::Time2Str() const {
  if (offType == 1) return TimeUtilities::SecondsToTime(offTime, true);
  if (offType == 2) return StringConversions::SecondsToShortDuration(offTime, true);
  const char* word = offType == 3 ? "Sunset" : offType == 4 ? "Sunrise" : "";
  return SunOffset(QLatin1String(word), offTime);
}

QString TimerResource::Date1Str() const { return DateText(day1_days, day1_months, day1_year); }

QString TimerResource::Date2Str() const { return DateText(day2_days, day2_months, day2_year); }

QString TimerResource::DOTWStr() const {
  if (day1_weeks != 0 || day1_dotw == kEveryWeekday) return QString();
  return NamedOrLetters(LongWeekdayName(day1_dotw), day1_dotw);
}

QString TimerResource::DaysStr() const {
  QStringList parts;
  if (day1_weeks == 0 && day1_dotw != kEveryWeekday) {
    parts << NamedOrLetters(LongWeekdayName(day1_dotw), day1_dotw);
  } else if (day1_weeks != 0) {
    parts << WeekPrefix(day1_weeks) + NamedOrLetters(ShortWeekdayName(day1_dotw), day1_dotw);
  }

  if (day1_months != kEveryMonth) {
    switch (day1_months) {
      case 0xAAA0:
        parts << QStringLiteral("Odd Months");
        break;
      case 0x5550:
        parts << QStringLiteral("Even Months");
        break;
      case 0xE000:
        parts << QStringLiteral("1st Quarter");
        break;
      case 0x1C00:
        parts << QStringLiteral("2nd Quarter");
        break;
      case 0x0380:
        parts << QStringLiteral("3rd Quarter");
        break;
      case 0x0070:
        parts << QStringLiteral("4th Quarter");
        break;
      // January is bit 15 of the 16-bit mask, which is bit 16 counted from the top of 32.
      default:
        parts << StringConversions::MakeRangeString(day1_months, MonthLines(), 12, 16);
    }
  }

  if (day1_days != kEveryDay) {
    switch (day1_days) {
      case 0xAAAAAAAA:
        parts << QStringLiteral("Odd Days");
        break;
      case 0x55555554:
        parts << QStringLiteral("Even Days");
        break;
      default:
        parts << StringConversions::MakeRangeString(day1_days, DayLines(), 31, 0);
    }
  }

  if (day1_year != kEveryYear) {
    switch (day1_year) {
      case 0x55555555:
        parts << QStringLiteral("Odd Years");
        break;
      case 0xAAAAAAAA:
        parts << QStringLiteral("Even Years");
        break;
      case 0x22222222:
        parts << QStringLiteral("Leap Years");
        break;
      case 0xDDDDDDDD:
        parts << QStringLiteral("Non-Leap Years");
        break;
      default:
        parts << StringConversions::MakeRangeString(day1_year, YearLines(), 32, 0);
    }
  }
  return parts.join(QStringLiteral(", "));
}

namespace {
bool SlotIndex(int index) { return index == 0 || index == 1; }
}  // namespace

bool TimerResource::UsesTarget(int index) const { return SlotIndex(index) && RecordActions::UsesTarget(fn[index]); }

bool TimerResource::UsesParam1(int index) const { return SlotIndex(index) && RecordActions::UsesParam1(fn[index]); }

bool TimerResource::UsesPlaybackIndex(int index) const {
  return SlotIndex(index) && RecordActions::UsesPlaybackIndex(fn[index], target[index]);
}

bool TimerResource::UsesValue(int index) const {
  return SlotIndex(index) && RecordActions::UsesValue(fn[index], target[index]);
}

bool TimerResource::UsesFadeTime(int index) const {
  return SlotIndex(index) && RecordActions::UsesFadeTime(fn[index], target[index]);
}

QByteArray TimerResource::EncodeImage() const {
  RecordImage::Header header = RecordTexts::NewHeader(kHeaderSize, 'T', '2');
  header.Put<quint8>(kTimerType, quint8(timerType));
  header.Put<quint8>(kOffType, quint8(offType));
  header.Put<quint8>(kEnabled, enabled);
  header.Put<quint8>(kDayType, quint8(dayType));
  header.Put<qint16>(kRepeatSeconds, repeatSeconds);
  header.Put<qint32>(kTime, qint32(time));
  header.Put<qint32>(kOffTime, qint32(offTime));

  const Endian dateOrder = dayType == 2 ? Endian::Big : Endian::Little;
  const quint32 days[2] = {day1_days, day2_days};
  const quint8 dotw[2] = {day1_dotw, day2_dotw};
  const quint16 months[2] = {day1_months, day2_months};
  const qint8 weeks[2] = {day1_weeks, day2_weeks};
  const quint32 years[2] = {day1_year, day2_year};
  for (int i = 0; i < 2; ++i) {
    const int slot = kDateSlots[i];
    header.Put<quint8>(slot + kDotw, dotw[i]);
    header.Put<qint8>(slot + kWeeks, weeks[i]);
    header.Put<quint16>(slot + kMonths, months[i], dateOrder);
    header.Put<quint32>(slot + kDays, days[i], dateOrder);
    header.Put<quint32>(slot + kYear, years[i], dateOrder);
  }

  std::optional<qint32> parameters[2];
  for (int i = 0; i < 2; ++i) {
    const int block = kActionBlocks[i];
    parameters[i] = RecordActions::HeaderParameter(param1[i]);
    header.Put<quint8>(block + kFn, fn[i]);
    header.Put<quint8>(block + kTarget, target[i]);
    header.Put<quint8>(block + kOptionFlags, optionFlags[i]);
    header.Put<quint8>(block + kPlaybackIndex, playbackIndex[i]);
    header.Put<qint32>(block + kParam, parameters[i].value_or(RecordActions::kParamInText));
    header.Put<qint32>(block + kValue, value[i]);
    header.PutFloat(block + kFadeUp, fadeUpTime[i]);
    header.PutFloat(block + kFadeDown, fadeDownTime[i]);
  }

  QByteArray image = header.Bytes();
  RecordTexts::Append(image, {name, parameters[0] ? QString() : param1[0], parameters[1] ? QString() : param1[1]});
  if (repeatSeconds == -1) {
    for (qint16 offset : hourlySchedule) {
      if (offset == kHourlyEnd) {
        throw RecordLimitException(QStringLiteral("An hourly timer cannot fire at the offset -1."));
      }
      char bytes[2];
      qToLittleEndian<qint16>(offset, bytes);
      image.append(bytes, 2);
    }
    image.append("\xFF\xFF", 2);
  }
  RecordTexts::Append(image, {note});
  return image;
}

void TimerResource::DecodeImage(const QByteArray& image) {
  const std::optional<RecordImage::Header> opened = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'T', {'1', '2'});
  if (!opened) return;
  const RecordImage::Header& header = *opened;

  timerType = header.Get<quint8>(kTimerType);
  offType = header.Get<quint8>(kOffType);
  enabled = header.Get<quint8>(kEnabled);
  dayType = header.Get<quint8>(kDayType);
  repeatSeconds = header.Get<qint16>(kRepeatSeconds);
  time = header.Get<qint32>(kTime);
  offTime = header.Get<qint32>(kOffTime);

  const Endian dateOrder = dayType == 2 ? Endian::Big : Endian::Little;
  const DateSlot dateSlot[2] = {{&day1_days, &day1_dotw, &day1_months, &day1_weeks, &day1_year},
                                {&day2_days, &day2_dotw, &day2_months, &day2_weeks, &day2_year}};
  for (int i = 0; i < 2; ++i) {
    const int slot = kDateSlots[i];
    *dateSlot[i].dotw = header.Get<quint8>(slot + kDotw);
    *dateSlot[i].weeks = header.Get<qint8>(slot + kWeeks);
    *dateSlot[i].months = header.Get<quint16>(slot + kMonths, dateOrder);
    *dateSlot[i].days = header.Get<quint32>(slot + kDays, dateOrder);
    *dateSlot[i].year = header.Get<quint32>(slot + kYear, dateOrder);
  }

  if (header.Version() == '1') {
    // Version 1 has no action blocks: the on and off actions are Talvic command texts.
    RecordImage::TailReader tail(image, kVersion1Tail);
    name = tail.NextText();
    for (int i = 0; i < 2; ++i) {
      const QString command = tail.NextText();
      if (command.isEmpty()) {
        fn[i] = RecordActions::kNone;
      } else {
        fn[i] = RecordActions::kPerformTalvic;
        param1[i] = command;
      }
    }
    DecodeHourlyAndNote(tail);
    return;
  }

  qint32 parameters[2];
  for (int i = 0; i < 2; ++i) {
    const int block = kActionBlocks[i];
    fn[i] = header.Get<quint8>(block + kFn);
    target[i] = header.Get<quint8>(block + kTarget);
    optionFlags[i] = header.Get<quint8>(block + kOptionFlags);
    playbackIndex[i] = header.Get<quint8>(block + kPlaybackIndex);
    parameters[i] = header.Get<qint32>(block + kParam);
    value[i] = header.Get<qint32>(block + kValue);
    fadeUpTime[i] = header.GetFloat(block + kFadeUp);
    fadeDownTime[i] = header.GetFloat(block + kFadeDown);
    param1[i] = QString::number(parameters[i]);
  }
  RecordImage::TailReader tail(image, kHeaderSize);
  name = tail.NextText();
  for (int i = 0; i < 2; ++i) {
    const QString text = tail.NextText();
    if (parameters[i] == RecordActions::kParamInText) param1[i] = text;
  }
  DecodeHourlyAndNote(tail);
}

void TimerResource::DecodeHourlyAndNote(RecordImage::TailReader& tail) {
  hourlySchedule.clear();
  if (repeatSeconds == -1) {
    qint16 offset;
    while (tail.NextInt16(offset) && offset != kHourlyEnd) hourlySchedule.append(offset);
  }
  note = tail.NextText();
}
