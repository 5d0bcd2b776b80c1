#pragma once
// The indicator colour word: the 32-bit value in which an indicator state's colour travels with
// its flash pattern. Bits 31-24 hold the pattern code 0-15, or 255 for "no colour set" (shown as
// "Default"); bits 23-0 hold red, green and blue. Records keep it in the packed form of
// IndicatorStates::PackColor and configuration files in the text form of
// StringConversions::ColorToString; both carry the top byte unchanged, so Color::FromWord and
// Color::Word are the only conversions needed.
#include <QColor>
#include <QString>
#include <QtGlobal>

namespace IndicatorColorWord {
// The word of a state without a colour; any word whose top byte is 255 means the same.
constexpr quint32 kNoColor = 0xFF000000u;

constexpr quint8 FlashCode(quint32 word) { return quint8(word >> 24); }
constexpr bool HasColor(quint32 word) { return FlashCode(word) != 255; }
constexpr quint32 Rgb(quint32 word) { return word & 0xFFFFFFu; }
constexpr quint32 WithFlashCode(quint32 word, quint8 code) { return Rgb(word) | quint32(code) << 24; }

// The word's red, green and blue as an opaque colour.
QColor DrawColor(quint32 word);
// The swatch outline: each channel of the drawn colour halved.
QColor OutlineColor(const QColor& swatch);
}  // namespace IndicatorColorWord

namespace FlashPatterns {
// Codes 0 to 15 have a pattern; every other code is steady light.
constexpr int kCount = 16;
// The flasher moves one step every 125 ms, so the eight steps of a pattern take a second.
constexpr int kStepMilliseconds = 125;
constexpr int kSteps = 8;

// The menu name of a code ("None", "Slow", ... "Double 2"); empty for codes without a pattern.
QString Name(int code);
// The eight steps, most significant bit first, a set bit lit; 0xFF (steady) for codes without
// a pattern.
quint8 Mask(int code);
// Whether a colour with the code is lit in step 0-7.
bool Lit(int code, int step);
// The resource picture of a code: "Flash_<code>", with "_Dark" in the dark appearance; empty
// for codes without a pattern.
QString PictureName(int code, bool dark);
}  // namespace FlashPatterns
