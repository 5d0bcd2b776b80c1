#include "popovers/HourlySchedule.h"

#include <cmath>

#include "ShowValueNotations.h"
#include "TimeTexts.h"

namespace {
// Minutes and seconds of "m:s" (or minutes alone) in floating point; false for any other count
// of fields.
bool Total(QStringView text, double& total) {
  const QList<QStringView> fields = text.split(u':');
  if (fields.size() == 1) {
    total = StringConversions::LeadingNumber(fields[0]) * 60;
    return true;
  }
  if (fields.size() == 2) {
    total = StringConversions::LeadingNumber(fields[0]) * 60 + StringConversions::LeadingNumber(fields[1]);
    return true;
  }
  return false;
}
}  // namespace

HourlySchedule::Entry HourlySchedule::ReadEntry(QStringView text) {
  double total = 0;
  if (!Total(text, total)) return {0, true, false};
  // Compared in floating point first: a total of any size never reaches an integer conversion.
  if (std::isnan(total) || std::trunc(total) < 0) return {0, true, true};
  if (total > kLastSecond) return {kLastSecond, true, false};
  return {qint64(total), false, false};
}

bool HourlySchedule::ReadRow(QStringView text, qint16& seconds) {
  if (text.count(u':') != 1) return false;
  double total = 0;
  Total(text, total);
  total = std::trunc(total);
  if (!(total >= -32768 && total <= 32767)) return false;
  seconds = qint16(total);
  return true;
}

QString HourlySchedule::Summary(const QList<qint16>& schedule) {
  // A time without a text (a negative one) adds no separator while nothing is written yet.
  QString text;
  for (const qint16 seconds : schedule) {
    if (!text.isEmpty()) text += QStringLiteral(", ");
    text += StringConversions::SecondsToHourlyTime(seconds);
  }
  return text;
}
