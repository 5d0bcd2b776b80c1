#pragma once
// The action that timer and trigger records carry: a function code applied to a target kind, with a
// parameter, a level and fade times. Both record kinds keep the same codes and ask the same
// questions of them.
#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>

namespace RecordActions {
// Function codes (255 none, 1 turn on ... 11 mimic, 51 perform Talvic, 52 perform macro, 53 switch
// to page, 91..93 point to a shared control, button or contact definition) and target kinds.
enum Function : quint8 { kTurnOn = 1, kMimic = 11, kPerformTalvic = 51, kNone = 255 };
enum Target : quint8 { kChannel = 0, kGroup = 1, kSubmaster = 2, kCue = 3, kPreset = 4, kVariable = 5 };

// Option bits of the action: a level and fade times of its own, the indicator rule of a trigger
// (set exactly while the function has a target), press/hold recording or level adjustment of a
// trigger, and in the top two bits the notation in which the level is written.
enum Option : quint8 {
  kLevelOption = 0x01,
  kFadeOption = 0x02,
  kIndicatorOption = 0x04,
  kHoldRecordOption = 0x08,
  kHoldAdjustOption = 0x10,
  kNotationMask = 0xC0,
};
// The level notations: percent, "$" hexadecimal, "#" decimal, percent with "FL" for full.
enum Notation : quint8 { kPercent = 0x00, kHex = 0x40, kDecimal = 0x80, kFull = 0xC0 };

// The header value of a parameter that is kept as text after the header.
constexpr qint32 kParamInText = std::numeric_limits<qint32>::min();

// The parameter as the header carries it: an integer text ("-" or a digit, then digits) whose value
// fits 32 bits and is not kParamInText; none when the parameter has to go into the texts.
std::optional<qint32> HeaderParameter(const QString& param1);

bool UsesTarget(quint8 fn);
bool UsesParam1(quint8 fn);
bool UsesPlaybackIndex(quint8 fn, quint8 target);
bool UsesValue(quint8 fn, quint8 target);
bool UsesFadeTime(quint8 fn, quint8 target);
}  // namespace RecordActions
