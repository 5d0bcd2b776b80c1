#include "TimeTexts.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
QString Signed(bool negative, QString digits, int width) {
  digits = digits.rightJustified(width, u'0');
  return negative ? QLatin1Char('-') + digits : digits;
}

// At least `width` digits after the sign; INT64_MIN included.
QString Padded(qint64 value, int width) {
  const bool negative = value < 0;
  const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
  return Signed(negative, QString::number(magnitude), width);
}

// The same for a whole number held in a double (timecode hours exceed 64 bits for huge floats).
QString Padded(double wholeNumber, int width) {
  return Signed(wholeNumber < 0, QString::number(std::fabs(wholeNumber), 'f', 0), width);
}

struct DayParts {
  qint64 days, hours, minutes, seconds;
};

DayParts Split(qint64 count) {
  DayParts parts;
  parts.days = count / 86400;
  qint64 rest = count % 86400;
  parts.hours = rest / 3600;
  rest %= 3600;
  parts.minutes = rest / 60;
  parts.seconds = rest % 60;
  return parts;
}

QString Counted(qint64 number, const char* unit) {
  return QString::number(number) + QLatin1Char(' ') + QLatin1String(unit) +
         (number == 1 ? QString() : QStringLiteral("s"));
}

TimeUtilities::AlertSound& Alert() {
  static TimeUtilities::AlertSound sound;
  return sound;
}

void SoundAlert() {
  if (Alert()) Alert()();
}

// Clamps a part into [0, max]; an out-of-range part sounds the alert.
qint64 ClampPart(qint64 value, qint64 max) {
  if (value >= 0 && value <= max) return value;
  SoundAlert();
  return value < 0 ? 0 : max;
}

// True when a QLocale time pattern has an AM/PM field outside its quoted literals.
bool HasDayPeriod(const QString& pattern) {
  bool quoted = false;
  for (QChar c : pattern) {
    if (c == u'\'')
      quoted = !quoted;
    else if (!quoted && (c == u'a' || c == u'A'))
      return true;
  }
  return false;
}
}  // namespace

namespace StringConversions {
QString MediumDateTime(const QLocale& locale, const QDateTime& when) {
  QString dateFormat = locale.dateFormat(QLocale::LongFormat);
  dateFormat.remove(QRegularExpression(QStringLiteral("d{4}[^dMy']*")));
  dateFormat.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QRegularExpression(QStringLiteral("\\s*t+")));
  return locale.toString(when.date(), dateFormat.trimmed()) + QStringLiteral(", ") +
         locale.toString(when.time(), timeFormat.trimmed());
}

QString LTCString(quint32 packedTimecode) {
  QStringList fields;
  for (int shift = 24; shift >= 0; shift -= 8) fields << Padded(qint64((packedTimecode >> shift) & 0xFF), 2);
  return fields.join(u':');
}

QString SecondsToDuration(qint64 seconds, bool includeSeconds) {
  const DayParts p = Split(seconds);
  QStringList parts;
  if (p.days > 0) parts << Counted(p.days, "day");
  if (!parts.isEmpty() || p.hours > 0) parts << Counted(p.hours, "hour");
  if (!parts.isEmpty() || p.minutes > 0 || !includeSeconds) parts << Counted(p.minutes, "minute");
  if (includeSeconds) parts << Counted(p.seconds, "second");
  return parts.join(QStringLiteral(", "));
}

QString SecondsToShortDuration(qint64 seconds, bool includeSeconds) {
  const DayParts p = Split(seconds);
  QStringList parts;
  if (p.days > 0) parts << QString::number(p.days) + u'd';
  if (p.hours > 0) parts << QString::number(p.hours) + u'h';
  if (p.minutes > 0) parts << QString::number(p.minutes) + u'm';
  if (includeSeconds && p.seconds > 0) parts << QString::number(p.seconds) + u's';
  if (parts.isEmpty()) return includeSeconds ? QStringLiteral("0s") : QStringLiteral("0m");
  return parts.join(u' ');
}

QString SecondsToHourlyTime(qint64 seconds) {
  const qint64 minutes = seconds / 60;
  const qint64 rest = seconds % 60;
  QString text;
  if (minutes > 0 || rest == 0) text += QString::number(minutes) + u'm';
  if (rest > 0) text += QString::number(rest) + u's';
  return text;
}

QString SecondsToMMSS(qint64 seconds) {
  const bool negative = seconds < 0;
  const quint64 magnitude = negative ? quint64(0) - quint64(seconds) : quint64(seconds);
  const QString text = Padded(qint64(magnitude / 60), 2) + u':' + Padded(qint64(magnitude % 60), 2);
  return negative ? QLatin1Char('-') + text : text;
}

QString TimecodeString(float seconds, qint64 style) {
  if (!std::isfinite(seconds)) seconds = 0;
  // The split works on whole numbers held in doubles: a float can exceed every integer type.
  double hours = std::trunc(double(seconds) / 3600.0);
  const float rest = float(double(seconds) - 3600.0 * hours);
  double minutes = std::trunc(double(rest) / 60.0);
  const float secs = float(double(rest) - 60.0 * minutes);
  double hundredths = std::round(double(secs) * 100.0);
  // All parts share the sign of the value, so a carry moves away from zero.
  if (std::fabs(hundredths) >= 6000) {
    const double sign = hundredths < 0 ? -1 : 1;
    hundredths -= sign * 6000;
    minutes += sign;
    if (std::fabs(minutes) >= 60) {
      minutes -= sign * 60;
      hours += sign;
    }
  }
  // The sign comes from the hundredths: -0.50 has a whole part of 0.
  const bool negative = hundredths < 0;
  const double whole = std::trunc(std::fabs(hundredths) / 100);
  const double fraction = std::clamp(std::fabs(hundredths) - whole * 100, 0.0, 99.0);
  const QString decimals = QLocale().decimalPoint() + Padded(qint64(fraction), 2);
  const QString wholeDigits = QString::number(whole, 'f', 0);

  if (style == 0)
    return Padded(hours, 2) + u':' + Padded(minutes, 2) + u':' + Signed(negative, wholeDigits, 2) + decimals;
  QString text;
  if (hours > 0) text += Padded(hours, 1) + QStringLiteral(" hours ");
  if (hours > 0 || minutes > 0) text += Padded(minutes, 1) + QStringLiteral(" minutes ");
  return text + Signed(negative, wholeDigits, 1) + decimals + QStringLiteral(" seconds");
}
}  // namespace StringConversions

namespace TimeUtilities {
bool Locale24Hour(const QLocale& locale) {
  // The pattern tells what the locale writes; looking for an "M" in the written time would
  // take Korean, Arabic or Greek day periods for a 24-hour clock.
  return !HasDayPeriod(locale.timeFormat(QLocale::ShortFormat));
}

QString SecondsToTime(qint64 secondsOfDay, bool omitZeroSeconds, bool use24Hour) {
  qint64 hours, minutes, seconds;
  ConvertSecondsToHMS(secondsOfDay, hours, minutes, seconds);
  if (use24Hour) return Padded(hours, 2) + u':' + Padded(minutes, 2) + u':' + Padded(seconds, 2);
  bool pm = false;
  Convert24Hto12H(hours, pm);
  QString text = QString::number(hours) + u':' + Padded(minutes, 2);
  if (!(omitZeroSeconds && seconds == 0)) text += u':' + Padded(seconds, 2);
  return text + (pm ? QStringLiteral(" PM") : QStringLiteral(" AM"));
}

QString SecondsToTime(qint64 secondsOfDay, bool omitZeroSeconds) {
  return SecondsToTime(secondsOfDay, omitZeroSeconds, Locale24Hour());
}

void Convert24Hto12H(qint64& hour, bool& pm) {
  if (hour <= 12) {
    pm = hour == 12;
    if (hour == 0) hour = 12;
  } else {
    hour -= 12;
    pm = true;
  }
}

void Convert12Hto24H(qint64& hour, bool pm) {
  if (pm) {
    // Saturates rather than overflow for absurd hours; real ones are 1..12.
    if (hour != 12)
      hour = hour > std::numeric_limits<qint64>::max() - 12 ? std::numeric_limits<qint64>::max() : hour + 12;
  } else if (hour == 12) {
    hour = 0;
  }
}

void ConvertSecondsToHMS(qint64 seconds, qint64& hours, qint64& minutes, qint64& secs) {
  hours = seconds / 3600;
  minutes = (seconds % 3600) / 60;
  secs = seconds % 60;
}

void ConvertHMSToSeconds(qint64& result, qint64 hours, qint64 minutes, qint64 seconds) {
  seconds = ClampPart(seconds, 59);
  minutes = ClampPart(minutes, 59);
  hours = ClampPart(hours, 23);
  result = 3600 * hours + 60 * minutes + seconds;
}

QString DateString(qint64 day, qint64 month, qint64 year, qint64 weekday) {
  static const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  QString text;
  if (weekday >= 0 && weekday <= 6) text = QLatin1String(kWeekdays[weekday]) + QStringLiteral(", ");
  text += month >= 1 && month <= 12 ? QLatin1String(kMonths[month - 1]) : QLatin1String("?");
  return text + u' ' + QString::number(day) + QStringLiteral(", ") + QString::number(year);
}

QString LightString(qint64 lightState) {
  switch (lightState) {
    case 1:
      return QStringLiteral("Dark");
    case 2:
      return QStringLiteral("Twilight");
    case 3:
      return QStringLiteral("Nautical Twilight");
    case 4:
      return QStringLiteral("Civil Twilight");
    case 5:
      return QStringLiteral("Daylight");
    default:
      return QStringLiteral("Unknown");
  }
}

AlertSound SetAlertSound(AlertSound sound) {
  AlertSound previous = std::move(Alert());
  Alert() = std::move(sound);
  return previous;
}
}  // namespace TimeUtilities
