#include "ActionPhrase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "NumberNotations.h"
#include "RecordActions.h"
#include "RuleNumbers.h"
#include "ShowValueNotations.h"
#include "StringHelpers.h"

namespace ActionPhrase {

QString TargetText(quint8 target, const QString& param1) {
  if (target != RecordActions::kCue || !StringExtensions::IsANumber(param1)) return param1;
  const qint64 id = RuleNumbers::Integer(param1);
  const qint32 held =
      qint32(std::clamp<qint64>(id, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
  return StringConversions::CueNumberFromID(held);
}

QString Param1FromText(quint8 target, const QString& text) {
  if (target != RecordActions::kCue || !StringExtensions::IsANumber(text)) return text;
  return QString::number(RuleNumbers::Truncate(std::round(RuleNumbers::Number(text) * 100)));
}

QString LevelText(qint64 value, qint64 optionFlags) {
  const quint8 low = RuleNumbers::Byte(value);
  switch (optionFlags & RecordActions::kNotationMask) {
    case RecordActions::kHex:
      return QLatin1Char('$') + StringConversions::Hex8(low);
    case RecordActions::kDecimal:
      return QLatin1Char('#') + QString::number(value);
    case RecordActions::kFull:
      return StringConversions::ValueToPercent(low);
    default: {
      const QString percent = StringConversions::ValueToPercent(low);
      return percent == QLatin1String("FL") ? QStringLiteral("100") : percent;
    }
  }
}

std::optional<Level> ReadLevel(const QString& text) {
  constexpr qint64 kLow = std::numeric_limits<qint32>::min();
  constexpr qint64 kHigh = std::numeric_limits<qint32>::max();
  if (text.startsWith(u'#')) {
    const qint64 value = RuleNumbers::Integer(text.mid(1));
    if (value < kLow || value > kHigh) return std::nullopt;
    return Level{qint32(value), RecordActions::kDecimal};
  }
  if (text.startsWith(u'$')) {
    // No digit at all reads as 0, as "$" alone does while it is being typed.
    const QString digits = text.mid(1);
    const bool none = digits.isEmpty() || !std::isxdigit(digits.front().toLatin1());
    const qint64 value = none ? 0 : StringExtensions::HexValue(digits);
    if (value < 0 || value > 0xFF) return std::nullopt;
    return Level{qint32(value), RecordActions::kHex};
  }
  if (text.compare(QLatin1String("FL"), Qt::CaseInsensitive) == 0 ||
      text.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0) {
    return Level{255, RecordActions::kFull};
  }
  if (text.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0) return Level{0, RecordActions::kPercent};
  const double percent = RuleNumbers::Number(text);
  if (percent < 0 || percent > 100) return std::nullopt;
  return Level{qint32(RuleNumbers::Truncate(percent * 255 / 100)), RecordActions::kPercent};
}

QString PlaybackText(quint8 playbackIndex) { return QString::number(int(playbackIndex) + 1); }

quint8 PlaybackIndexFromText(const QString& text) {
  // In byte arithmetic, so that no number typed can overflow.
  return quint8(RuleNumbers::Byte(text) - 1);
}

QString FadeText(float upTime, float downTime) {
  ResourceExtensions::FadeTimes times;
  times.upTime = upTime;
  times.downTime = downTime;
  return StringConversions::FadeTimeString(times);
}

void FadeFromText(const QString& text, float& upTime, float& downTime) {
  const ResourceExtensions::FadeTimes times = StringConversions::FadeTimesFromString(text);
  upTime = times.upTime;
  downTime = times.downTime;
}

}  // namespace ActionPhrase
