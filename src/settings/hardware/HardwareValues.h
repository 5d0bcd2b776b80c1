#pragma once
// The conversions between the hardware settings of "/show.cfg" and what their pages show: the
// backlight level (0-255) shown as a percentage, and the touchscreen's permission values.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace HardwareValues {
// The percentage a stored backlight level shows as: level × 100 / 255, truncated toward zero. A
// level outside 0-255 gives a percentage outside 0-100, which no slider position matches.
qint64 LevelToPercent(qint64 level);
// The slider position a stored level shows as: LevelToPercent clamped to 0-100.
qint64 ShownPercent(qint64 level);
// The level a percentage is sent and written as: the percentage clamped to 0-100, × 255 / 100,
// truncated toward zero (50 gives 127, 100 gives 255).
qint64 PercentToLevel(qint64 percent);
// The level to write for a page showing `percent` that loaded `storedLevel`: the stored level
// itself while the percentage is still the one it shows as, so that an untouched 127 (shown as
// 49 %) is written back as 127 and not as 124, and a level out of range stays as it is; else
// PercentToLevel(percent).
qint64 LevelToWrite(qint64 storedLevel, qint64 percent);
// The number a field without an input filter stands for: its leading decimal number, with an
// optional minus sign, truncated toward zero; 0 when the text does not start with one. Bounded
// to ±1000000000 so that a long run of digits cannot overflow.
qint64 LeadingNumber(const QString& text);

// A touchscreen permission as its three controls show it: the entry on or off, "Require PIN",
// and the PIN's digits.
struct Permission {
  bool on = true;
  bool requirePIN = false;
  QString pin;
  friend bool operator==(const Permission&, const Permission&) = default;
};
// The stored text: "*" off, "" on without a PIN, any other text the PIN itself.
Permission PermissionFromValue(const QString& value);
// The text to store; empty when "Require PIN" is ticked without a PIN, which would otherwise be
// stored as the open entry.
std::optional<QString> PermissionToValue(const Permission& permission);
}  // namespace HardwareValues
