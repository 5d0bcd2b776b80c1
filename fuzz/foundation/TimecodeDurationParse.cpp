// Throws arbitrary counts, floats (NaN, infinities, extremes) and packed timecodes at the clock,
// duration and timecode writers: they must never trip the sanitizers and must keep their forms.
#include <fuzzer/FuzzedDataProvider.h>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "TimeTexts.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool localeSet = [] {
    QLocale::setDefault(QLocale::c());
    return true;
  }();
  (void)localeSet;
  FuzzedDataProvider input(data, size);
  const qint64 count = input.ConsumeIntegral<qint64>();
  const bool flag = input.ConsumeBool();
  const uint32_t floatBits = input.ConsumeIntegral<uint32_t>();
  float seconds;
  std::memcpy(&seconds, &floatBits, sizeof seconds);
  const qint64 style = input.ConsumeIntegralInRange<qint64>(-1, 1);
  const qint64 hours = input.ConsumeIntegral<qint64>();
  const qint64 minutes = input.ConsumeIntegral<qint64>();
  const qint64 secs = input.ConsumeIntegral<qint64>();

  Require(!StringConversions::SecondsToDuration(count, flag).isEmpty());
  // Only parts above zero are written, so no sign ever shows.
  Require(!StringConversions::SecondsToShortDuration(count, flag).contains(u'-'));
  StringConversions::SecondsToHourlyTime(count);
  Require(StringConversions::SecondsToMMSS(count).contains(u':'));
  Require(StringConversions::LTCString(uint32_t(count)).count(u':') == 3);

  const QString timecode = StringConversions::TimecodeString(seconds, style);
  if (style == 0) {
    Require(timecode.count(u':') == 2 && timecode.size() >= 11 && timecode[timecode.size() - 3] == u'.');
  } else {
    Require(timecode.endsWith(QStringLiteral(" seconds")));
  }

  qint64 h, m, s;
  TimeUtilities::ConvertSecondsToHMS(count, h, m, s);
  Require(h * 3600 + m * 60 + s == count);
  Require(!TimeUtilities::SecondsToTime(count, flag, true).isEmpty());
  const QString twelve = TimeUtilities::SecondsToTime(count, flag, false);
  Require(twelve.endsWith(QStringLiteral(" AM")) || twelve.endsWith(QStringLiteral(" PM")));

  qint64 joined = -1;
  TimeUtilities::ConvertHMSToSeconds(joined, hours, minutes, secs);
  Require(joined >= 0 && joined <= 86399);

  qint64 hour = hours;
  bool pm = flag;
  TimeUtilities::Convert24Hto12H(hour, pm);
  TimeUtilities::Convert12Hto24H(hour, pm);
  if (hours >= 0 && hours <= 23) Require(hour == hours);

  TimeUtilities::DateString(count, hours, minutes, secs);
  TimeUtilities::LightString(count);
  return 0;
}
