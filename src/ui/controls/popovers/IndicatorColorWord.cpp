#include "popovers/IndicatorColorWord.h"

#include <array>

namespace {
struct Pattern {
  const char* name;
  quint8 mask;
};

// "Slow 2", "Medium 2" and "Fast 2" are the complements of "Slow", "Medium" and "Fast" and
// "Double 2" is "Double" four steps later, so partners flashed in phase alternate.
constexpr std::array<Pattern, FlashPatterns::kCount> kPatterns = {{
    {"None", 0xFF},
    {"Slow", 0xF0},
    {"Medium", 0xCC},
    {"Fast", 0xAA},
    {"Short", 0xC0},
    {"Long", 0xFC},
    {"Pulse", 0x80},
    {"Double", 0xA0},
    {"Triple", 0xA8},
    {"Slow Wink", 0x7F},
    {"Fast Wink", 0x77},
    {"Long/Short", 0xE4},
    {"Slow 2", 0x0F},
    {"Medium 2", 0x33},
    {"Fast 2", 0x55},
    {"Double 2", 0x0A},
}};

bool Known(int code) { return code >= 0 && code < FlashPatterns::kCount; }
}  // namespace

QColor IndicatorColorWord::DrawColor(quint32 word) { return QColor::fromRgb(0xFF000000u | Rgb(word)); }

QColor IndicatorColorWord::OutlineColor(const QColor& swatch) {
  return QColor(swatch.red() / 2, swatch.green() / 2, swatch.blue() / 2);
}

QString FlashPatterns::Name(int code) { return Known(code) ? QString::fromLatin1(kPatterns[code].name) : QString(); }

quint8 FlashPatterns::Mask(int code) { return Known(code) ? kPatterns[code].mask : quint8(0xFF); }

bool FlashPatterns::Lit(int code, int step) {
  if (step < 0 || step >= kSteps) return true;
  return (Mask(code) >> (7 - step)) & 1;
}

QString FlashPatterns::PictureName(int code, bool dark) {
  if (!Known(code)) return {};
  return QStringLiteral("Flash_%1%2").arg(code).arg(dark ? QStringLiteral("_Dark") : QString());
}
