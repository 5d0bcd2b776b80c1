#include "RuleNumbers.h"

#include <cmath>
#include <limits>

#include "ShowValueNotations.h"
#include "StringHelpers.h"

double RuleNumbers::Number(const QString& text) {
  if (text.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) {
    const qint64 hex = StringExtensions::HexValue(text.mid(2));
    return hex < 0 ? 0.0 : double(hex);
  }
  return StringConversions::LeadingNumber(text);
}

qint64 RuleNumbers::Truncate(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is the first double past the range; the cast of anything at or beyond it is undefined.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) return std::numeric_limits<qint64>::max();
  if (value < -kLimit) return std::numeric_limits<qint64>::min();
  return qint64(value);
}

qint64 RuleNumbers::Integer(const QString& text) { return Truncate(Number(text)); }

quint8 RuleNumbers::Byte(const QString& text) { return Byte(Integer(text)); }

quint8 RuleNumbers::Byte(qint64 value) { return quint8(quint64(value) & 0xFF); }
