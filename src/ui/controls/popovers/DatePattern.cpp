#include "popovers/DatePattern.h"

#include <array>

#include "NamedRuns.h"
#include "TimerResource.h"

namespace DatePattern {
namespace {
struct Named {
  qint64 value;
  const char* text;
};

// Whole values with names of their own, tested in this order before the range text. The
// 32-bit constants are non-negative 64-bit values: a day-of-week value with a negative
// occurrence (bits 16-63 set) never matches.
constexpr Named kWeekNames[] = {{130, "Weekends"}, {124, "Weekdays"}};
constexpr Named kMonthNames[] = {{43680, "Odd Months"},  {21840, "Even Months"}, {57344, "1st Quarter"},
                                 {7168, "2nd Quarter"},  {896, "3rd Quarter"},   {112, "4th Quarter"}};
constexpr Named kDayNames[] = {{2863311530, "Odd Days"}, {1431655764, "Even Days"}};
constexpr Named kYearNames[] = {{1431655765, "Odd Years"},
                                {2863311530, "Even Years"},
                                {572662306, "Leap Years"},
                                {3722304989, "Non-Leap Years"}};
// The value that includes every item: its text is empty.
constexpr qint64 kEvery[] = {254, 65520, 4294967294, 4294967295};

constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

template <size_t N>
QString NameOf(const Named (&table)[N], qint64 value) {
  for (const Named& named : table)
    if (named.value == value) return QString::fromLatin1(named.text);
  return {};
}

QString Ordinal(int day) {
  const int lastTwo = day % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    switch (day % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return QString::number(day) + QLatin1String(suffix);
}

// The item names as the range text writes them, one per line.
QString RangeNames(qint64 kind) {
  QStringList names;
  for (int i = 0; i < ItemCount(kind); ++i) names << (kind == DaysOfMonth ? Ordinal(i + 1) : ItemCaption(kind, i));
  return names.join(QLatin1Char('\n'));
}

QString RangeText(qint64 kind, qint64 value) {
  return StringConversions::MakeRangeString(value, RangeNames(kind), ItemCount(kind), FirstBit(kind));
}

QList<Preset> Build(std::initializer_list<std::pair<const char*, quint32>> rows) {
  QList<Preset> presets;
  for (const auto& [name, value] : rows) presets.append({QString::fromLatin1(name), value});
  return presets;
}

// Frequency menu rows and the bytes they stand for.
constexpr std::array<std::pair<const char*, quint8>, 13> kFrequencyRows = {{{"Any", 0},
                                                                            {"-", 0},
                                                                            {"1st", 1},
                                                                            {"2nd", 2},
                                                                            {"3rd", 3},
                                                                            {"4th", 4},
                                                                            {"5th", 5},
                                                                            {"-", 0},
                                                                            {"Last", 0xFF},
                                                                            {"2nd from Last", 0xFE},
                                                                            {"3rd from Last", 0xFD},
                                                                            {"4th from Last", 0xFC},
                                                                            {"5th from Last", 0xFB}}};
}  // namespace

bool KnownKind(qint64 kind) { return kind >= DaysOfWeek && kind <= Years; }

int ItemCount(qint64 kind) {
  switch (kind) {
    case DaysOfWeek:
      return 7;
    case Months:
      return 12;
    case DaysOfMonth:
      return 31;
    case Years:
      return 32;
    default:
      return 0;
  }
}

int FirstBit(qint64 kind) {
  switch (kind) {
    case DaysOfWeek:
      return 24;
    case Months:
      return 16;
    default:
      return 0;
  }
}

QString ItemCaption(qint64 kind, int item) {
  if (item < 0 || item >= ItemCount(kind)) return {};
  switch (kind) {
    case DaysOfWeek:
      return QString::fromLatin1(kWeekdays[item]);
    case Months:
      return QString::fromLatin1(kMonths[item]);
    case DaysOfMonth:
      return QString::number(item + 1);
    default:
      return QString::number(2014 + item);
  }
}

bool BitTest(quint32 value, int bit) { return bit >= 0 && bit < 32 && (value & (0x80000000u >> bit)); }

void BitSet(quint32& value, int bit, bool on) {
  if (bit < 0 || bit >= 32) return;
  const quint32 mask = 0x80000000u >> bit;
  value = on ? value | mask : value & ~mask;
}

QString FrequencyPrefix(quint8 byte) {
  static const QString kPrefixes[] = {QString(),           QStringLiteral("1st "),
                                      QStringLiteral("2nd "), QStringLiteral("3rd "),
                                      QStringLiteral("4th "), QStringLiteral("5th ")};
  if (byte <= 5) return kPrefixes[byte];
  if (byte == 0xFF) return QStringLiteral("Last ");
  if (byte >= 0xFB) return Ordinal(0x100 - byte) + QStringLiteral(" from Last ");
  return QStringLiteral("? ");
}

QString Text(qint64 kind, qint64 value) {
  if (!KnownKind(kind)) return QStringLiteral("Unknown Type (%1)").arg(kind);
  if (value == kEvery[kind]) return {};
  QString named;
  switch (kind) {
    case DaysOfWeek: {
      named = NameOf(kWeekNames, value);
      const QString base = named.isEmpty() ? RangeText(kind, value) : named;
      const quint8 frequency = FrequencyByte(value);
      if (frequency == 0) return base;
      return FrequencyPrefix(frequency) + base + QStringLiteral(" of the Month");
    }
    case Months:
      named = NameOf(kMonthNames, value);
      break;
    case DaysOfMonth:
      named = NameOf(kDayNames, value);
      break;
    default:
      named = NameOf(kYearNames, value);
      break;
  }
  return named.isEmpty() ? RangeText(kind, value) : named;
}

QString AnyText(qint64 kind) {
  switch (kind) {
    case DaysOfWeek:
      return QStringLiteral("Any Day of the Week");
    case Months:
      return QStringLiteral("Any Month");
    case DaysOfMonth:
      return QStringLiteral("Any Day");
    case Years:
      return QStringLiteral("Any Year");
    default:
      return QStringLiteral("Any (%1)").arg(kind);
  }
}

QList<Preset> Presets(qint64 kind) {
  switch (kind) {
    case DaysOfWeek:
      return Build({{"Every Day of the Week", 254}, {"-", 0}, {"Weekdays", 124}, {"Weekends", 130}, {"-", 0},
                    {"None", 0}});
    case Months:
      return Build({{"Every Month", 65520},
                    {"-", 0},
                    {"Odd Months", 43680},
                    {"Even Months", 21840},
                    {"-", 0},
                    {"1st Quarter", 57344},
                    {"2nd Quarter", 7168},
                    {"3rd Quarter", 896},
                    {"4th Quarter", 112},
                    {"-", 0},
                    {"None", 0}});
    case DaysOfMonth:
      return Build({{"Every Day", 0xFFFFFFFEu}, {"-", 0}, {"Odd Days", 0xAAAAAAAAu}, {"Even Days", 0x55555554u},
                    {"-", 0}, {"None", 0}});
    case Years:
      return Build({{"Every Year", 0xFFFFFFFFu},
                    {"-", 0},
                    {"Odd Years", 0x55555555u},
                    {"Even Years", 0xAAAAAAAAu},
                    {"-", 0},
                    {"Leap Years", 0x22222222u},
                    {"Non-Leap Years", 0xDDDDDDDDu},
                    {"-", 0},
                    {"None", 0}});
    default:
      return {};
  }
}

QStringList FrequencyRows() {
  QStringList rows;
  for (const auto& [text, byte] : kFrequencyRows) rows << QString::fromLatin1(text);
  return rows;
}

int FrequencyRow(quint8 byte) {
  if (byte == 0) return 0;
  for (size_t row = 0; row < kFrequencyRows.size(); ++row)
    if (kFrequencyRows[row].second == byte) return int(row);
  return 0;
}

quint8 FrequencyOfRow(int row) { return row >= 0 && row < int(kFrequencyRows.size()) ? kFrequencyRows[row].second : 0; }

void Store(qint64 kind, qint64 value, TimerResource& timer) {
  switch (kind) {
    case DaysOfWeek:
      timer.day1_dotw = quint8(value & 0xFE);
      timer.day1_weeks = qint8(FrequencyByte(value));
      break;
    case Months:
      timer.day1_months = quint16(value);
      break;
    case DaysOfMonth:
      timer.day1_days = quint32(value);
      break;
    case Years:
      timer.day1_year = quint32(value);
      break;
    default:
      break;
  }
}

qint64 Load(qint64 kind, const TimerResource& timer) {
  switch (kind) {
    case DaysOfWeek:
      // The signed occurrence is sign-extended: a negative one sets bits 16-63.
      return qint64(timer.day1_weeks) * 256 + (timer.day1_dotw & 0xFE);
    case Months:
      return timer.day1_months & 0xFFF0;
    case DaysOfMonth:
      return timer.day1_days & 0xFFFFFFFEu;
    case Years:
      return timer.day1_year;
    default:
      return 0;
  }
}
}  // namespace DatePattern
