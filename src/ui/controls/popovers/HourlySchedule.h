#pragma once
// An hourly schedule: the times within the hour, in seconds past the full hour, at which a timer
// fires, in the user's order. The editor shows each as "MM:SS" (StringConversions::SecondsToMMSS)
// and the button lists them as "1m30s" (StringConversions::SecondsToHourlyTime).
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace HourlySchedule {
// The last second of the hour.
constexpr qint64 kLastSecond = 3599;

// What an edited entry of the editor becomes. A bare number is minutes, "m:s" minutes and
// seconds (either may be empty or carry a fraction, read as decimal numbers); seconds of 60 or
// more carry into the minutes. Any other count of ":" beeps and gives 0, a total past the hour
// beeps and gives the last second, and a negative total is refused: the entry keeps the text it
// had (beep).
struct Entry {
  qint64 seconds = 0;
  bool beep = false;
  bool refused = false;
};
Entry ReadEntry(QStringView text);

// The seconds of a row of the editor's list ("MM:SS"); none for a row without exactly one ":"
// or with a value outside the signed 16-bit range of the record.
bool ReadRow(QStringView text, qint16& seconds);

// The button's summary: the times in order, ", "-separated; empty for an empty schedule.
QString Summary(const QList<qint16>& schedule);
}  // namespace HourlySchedule
