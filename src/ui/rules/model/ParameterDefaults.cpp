#include "ParameterDefaults.h"

#include <initializer_list>

#include "RuleNumbers.h"
#include "StringHelpers.h"
#include "TimeTexts.h"

namespace {
// Stand-ins for the clock values of the moment the item is chosen.
constexpr char kHour[] = "%hour";
constexpr char kMinute[] = "%minute";
constexpr char kSecond[] = "%second";
constexpr char kPM[] = "%pm";
constexpr char kMonth[] = "%month";
constexpr char kDay[] = "%day";
constexpr char kYear[] = "%year";

struct Item {
  qint64 id;
  std::initializer_list<const char*> parameters;  // after the id
};

// Every item of the phrase rows, with what follows its id.
const Item kItems[] = {
    {101, {"1"}},
    {102, {"1"}},
    {111, {"1"}},
    {112, {"1"}},
    {113, {"0"}},
    {114, {"0"}},
    {115, {"0"}},
    {116, {"1"}},
    {121, {"1", "1"}},
    {122, {"1", "1"}},
    {123, {"1", "1"}},
    {161, {"1", "1"}},
    {162, {"1", "1"}},
    {171, {"1"}},
    {501, {"0", kHour, kMinute, kSecond, kPM}},
    {502, {"1"}},
    {503, {"0", kMonth, kDay, kYear}},
    {504, {"0", kMonth}},
    {505, {"0", kDay}},
    {506, {"0", kYear}},
    {507, {"0", kHour, kPM}},
    {508, {"0", kMinute}},
    {509, {"0", kSecond}},
    {521, {"1", "1"}},
    {522, {"1", "1"}},
    {523, {"1", "1"}},
    {524, {"1", "1"}},
    {531, {"0"}},
    {532, {"0"}},
    {533, {"0"}},
    {541, {"x", "0", "y"}},
    {801, {"1"}},
    {802, {"1"}},
    {803, {"1"}},
    {804, {"1"}},
    {901, {""}},
    {902, {"1"}},
    {910, {"1", "*"}},
    {911, {"*"}},
    {912, {"*"}},
    {913, {"*"}},
    {914, {"100", "*", "*"}},
    {915, {"1"}},
    {916, {"1", "*"}},
    {920, {"1", "100", "*", "*"}},
    {921, {"1", "*"}},
    {922, {"1", "100", "*", "*"}},
    {923, {"1", "*"}},
    {930, {"1", "*"}},
    {931, {"1", "*"}},
    {932, {"1", "*"}},
    {933, {"1", "*"}},
    {940, {"1", "ON", "*"}},
    {941, {"1", "ON", "*"}},
    {942, {"<string>", "10.0.1.99"}},
    {943, {"<variable>", "<value>"}},
};

// An integer text whose value lies in minimum..maximum.
bool IntegerWithin(const QString& text, qint64 minimum, qint64 maximum) {
  if (!StringExtensions::IsAnInteger(text)) return false;
  const qint64 value = RuleNumbers::Integer(text);
  return value >= minimum && value <= maximum;
}

QString ClockValue(const QString& value, const QDateTime& now) {
  const QDate date = now.date();
  const QTime time = now.time();
  qint64 hour = time.hour();
  bool pm = false;
  TimeUtilities::Convert24Hto12H(hour, pm);
  if (value == QLatin1String(kHour)) return QString::number(hour);
  if (value == QLatin1String(kPM)) return pm ? QStringLiteral("1") : QStringLiteral("0");
  if (value == QLatin1String(kMinute)) return QString::number(time.minute());
  if (value == QLatin1String(kSecond)) return QString::number(time.second());
  if (value == QLatin1String(kMonth)) return QString::number(date.month());
  if (value == QLatin1String(kDay)) return QString::number(date.day());
  if (value == QLatin1String(kYear)) return QString::number(date.year());
  return value;
}
}  // namespace

void ParameterDefaults::Apply(QStringList& params, const QString& lastParam1, const QDateTime& now) {
  if (params.isEmpty()) return;
  const qint64 id = RuleNumbers::Integer(params[0]);
  if (id >= 1 && id <= 11) {
    if (params.size() > 1 && !lastParam1.isEmpty()) params[1] = lastParam1;
    if (params.size() > 2 && !IntegerWithin(params[2], 1, 16384)) params[2] = QStringLiteral("1");
    return;
  }
  if (id >= 51 && id <= 53) {
    if (params.size() <= 2) return;
    if (id == 51) {
      if (StringExtensions::IsAnInteger(params[2])) params[2].clear();
    } else if (!IntegerWithin(params[2], 1, id == 52 ? 99999 : 999)) {
      params[2] = QStringLiteral("1");
    }
    return;
  }
  for (const Item& item : kItems) {
    if (item.id != id) continue;
    params.resize(1);
    for (const char* value : item.parameters) params.append(ClockValue(QString::fromUtf8(value), now));
    return;
  }
}

QString ParameterDefaults::StaticObjectName(qint64 code, bool cueIdiom) {
  switch (code) {
    case 111:
      return QStringLiteral("This Button");
    case 112:
      return QStringLiteral("This Contact");
    case 113:
      return cueIdiom ? QStringLiteral("This Cue") : QStringLiteral("This Preset");
    case 114:
      return QStringLiteral("This DMX Trigger");
    case 115:
      return QStringLiteral("This Page");
    case 116:
      return QStringLiteral("This Control");
    default:
      return QString();
  }
}
