#pragma once
// Second counts, clock times, dates and timecodes as the program shows them. Nothing here
// keeps state except the alert hook below; the 12/24-hour convention is read from QLocale()
// (the system locale unless the application or a test installs another default).
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace StringConversions {
// The locale's medium date and time: the long date without weekday and with abbreviated month
// names, a comma, and the time with seconds but without a time zone ("5 Jun 2025, 15:26:08").
QString MediumDateTime(const QLocale& locale, const QDateTime& when);

// "HH:MM:SS:FF" from a packed timecode (hours in the top byte, frames in the lowest).
QString LTCString(quint32 packedTimecode);

// '2 days, 3 hours, 1 minute[, 5 seconds]': the leading non-zero unit and every unit after it.
QString SecondsToDuration(qint64 seconds, bool includeSeconds);

// '2d 3h 1m[ 5s]': only the units above zero; "0s" (or "0m") when none is.
QString SecondsToShortDuration(qint64 seconds, bool includeSeconds);

// An offset within the hour: '5m30s', '5m', '30s', '0m'.
QString SecondsToHourlyTime(qint64 seconds);

// '02:05' for 125; a negative count is written as '-' before the text of its magnitude.
QString SecondsToMMSS(qint64 seconds);

// Style 0: '01:02:05.50'; any other style: '1 hours 2 minutes 5.50 seconds'. The seconds are
// rounded to hundredths, halves away from zero, and 60.00 carries into the minutes. The decimal
// mark is QLocale()'s. A value that is not a number or infinite is written as 0.
QString TimecodeString(float seconds, qint64 style);
}  // namespace StringConversions

namespace TimeUtilities {
// True when the locale writes its short time without an AM/PM field.
bool Locale24Hour(const QLocale& locale = QLocale());

// The clock time of a second-of-day count: '08:05:09' in the 24-hour convention; '8:05:09 AM'
// in the 12-hour one, or '8:05 AM' when omitZeroSeconds is set and the seconds are 0.
QString SecondsToTime(qint64 secondsOfDay, bool omitZeroSeconds, bool use24Hour);
// The same in the convention of QLocale().
QString SecondsToTime(qint64 secondsOfDay, bool omitZeroSeconds);

// 0 -> 12 AM, 1..11 AM, 12 -> 12 PM, 13..23 -> 1..11 PM. No range check.
void Convert24Hto12H(qint64& hour, bool& pm);
// 12 AM -> 0, 12 PM -> 12, other PM hours + 12. No range check.
void Convert12Hto24H(qint64& hour, bool pm);

// Truncating split; hours are not reduced to a day and every part carries the count's sign.
void ConvertSecondsToHMS(qint64 seconds, qint64& hours, qint64& minutes, qint64& secs);
// Clamps each part into a time of day (sounding the alert once per clamped part) and joins them.
void ConvertHMSToSeconds(qint64& result, qint64 hours, qint64 minutes, qint64 seconds);

// 'Friday, March 15, 2024'; weekday 0 is Sunday. Other weekdays drop the weekday part, other
// months are written "?".
QString DateString(qint64 day, qint64 month, qint64 year, qint64 weekday);

// Name of the controller's sun light state 1..5, else "Unknown".
QString LightString(qint64 lightState);

// The system alert lives in the widgets layer, so the application installs it here
// (QApplication::beep); until then an alert is silent. Returns the previous hook.
using AlertSound = std::function<void()>;
AlertSound SetAlertSound(AlertSound sound);
}  // namespace TimeUtilities
