#pragma once
// The nine states of an input's indicator (user1..user4, on, off, mixed, locked, recorded) and the
// colours kept for them: trigger records pack one colour per state into 32 bits, the station
// configuration keeps one hexadecimal colour text per state.
#include <QString>
#include <QtGlobal>

#include "NumberNotations.h"

namespace IndicatorStates {
constexpr int kCount = 9;
constexpr int kRecorded = 8;
// Black with alpha 255: the colour of a state that was never set.
constexpr Color kCleared{0, 0, 0, 255};

// red in bits 0-7, green in 8-15, blue in 16-23, alpha in 24-31.
constexpr quint32 PackColor(const Color& colour) {
  return quint32(colour.alpha) << 24 | quint32(colour.blue) << 16 | quint32(colour.green) << 8 | colour.red;
}
constexpr Color UnpackColor(quint32 packed) {
  return {quint8(packed), quint8(packed >> 8), quint8(packed >> 16), quint8(packed >> 24)};
}
}  // namespace IndicatorStates

namespace VestroUIHelpers {
// "user1".."user4", "on", "off", "mixed", "locked" for states 0..7, "recorded" for any other index;
// with `colorSuffix` followed by "Color" ("onColor").
QString GetIndicatorPropertyName(qint64 index, bool colorSuffix);
}  // namespace VestroUIHelpers
