#pragma once
// Named runs of set bits: the weekdays, months, days or years a bit field selects, as a list text
// ("Monday-Wednesday, Friday").
#include <QString>

namespace StringConversions {
// Names the items whose bits are set: item i is bit firstBit + i of the low 32 bits of value,
// counted from the most significant end, and is named by line i + 1 of `names` (lines end with a
// line feed; a missing line is an empty name). Runs of consecutive items are written "first-last",
// runs separated by ", ". With no item set: "Unknown (value)".
QString MakeRangeString(qint64 value, const QString& names, qint64 count, qint64 firstBit);
}  // namespace StringConversions
