#include "HardwareValues.h"

#include <algorithm>

#include "ShowValueNotations.h"

namespace HardwareValues {
qint64 LevelToPercent(qint64 level) {
  // Beyond these the product would overflow; such levels show as far out of range anyway.
  level = std::clamp<qint64>(level, -(qint64(1) << 40), qint64(1) << 40);
  return level * 100 / 255;
}

qint64 ShownPercent(qint64 level) { return std::clamp<qint64>(LevelToPercent(level), 0, 100); }

qint64 PercentToLevel(qint64 percent) { return std::clamp<qint64>(percent, 0, 100) * 255 / 100; }

qint64 LevelToWrite(qint64 storedLevel, qint64 percent) {
  if (percent == ShownPercent(storedLevel)) return storedLevel;
  return PercentToLevel(percent);
}

qint64 LeadingNumber(const QString& text) {
  constexpr qint64 kBound = 1000000000;
  return std::clamp<qint64>(StringConversions::LeadingInteger(text), -kBound, kBound);
}

Permission PermissionFromValue(const QString& value) {
  if (value == u"*") return {false, false, QString()};
  if (value.isEmpty()) return {true, false, QString()};
  return {true, true, value};
}

std::optional<QString> PermissionToValue(const Permission& permission) {
  if (!permission.on) return QStringLiteral("*");
  if (!permission.requirePIN) return QString();
  if (permission.pin.isEmpty()) return std::nullopt;
  return permission.pin;
}
}  // namespace HardwareValues
