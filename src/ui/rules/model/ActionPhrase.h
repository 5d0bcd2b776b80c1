#pragma once
// The single action phrase ("*:") through which the editor edits one timer action or one trigger
// function, and the conversions of its parameters to and from the record fields they stand for.
// Timers use parameters 0-5, triggers 0-7.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace ActionPhrase {
enum Parameter : qsizetype {
  kFunction = 0,   // function code
  kTarget = 1,     // target kind
  kParam = 2,      // target number (a cue by its number), script, macro, page or definition
  kLevel = 3,      // level text in its notation
  kPlayback = 4,   // playback counted from 1
  kFade = 5,       // fade-time text
  kIndicator = 6,  // trigger: indicator mode
  kHold = 7,       // trigger: hold time in seconds
};
inline constexpr qsizetype kTimerParameters = 6;
inline constexpr qsizetype kTriggerParameters = 8;

// The target text shown for param1: a cue's number for a cue target whose param1 is a number
// (its id / 100), param1 itself otherwise.
QString TargetText(quint8 target, const QString& param1);
// param1 from the target text: for a cue target a number becomes its id (number x 100, rounded to
// a whole id), any other text is kept as it is.
QString Param1FromText(quint8 target, const QString& text);

// The level text of a value in the notation of the option bits (0xC0): percent ("FL" shown as
// "100"), "$" and two hexadecimal digits of the low byte, "#" and the whole value, or percent with
// "FL" for full.
QString LevelText(qint64 value, qint64 optionFlags);

struct Level {
  qint32 value = 0;
  quint8 notation = 0;  // one of RecordActions::Notation
};
// The value and notation a level text stores: "#n", "$hh", "FL" or "ON" (full), "OFF" (0), else a
// percentage. None for a text that would not read back as typed: a percentage outside 0-100, a
// "$" value above FF, a "#" value beyond 32 bits.
std::optional<Level> ReadLevel(const QString& text);

// The playback shown counted from 1 ("256" for 255); and back, counted from 0 (1 gives 0, an empty
// text or 0 gives 255).
QString PlaybackText(quint8 playbackIndex);
quint8 PlaybackIndexFromText(const QString& text);

// The fade-time text of an up and a down time without delays, and the two times read back.
QString FadeText(float upTime, float downTime);
void FadeFromText(const QString& text, float& upTime, float& downTime);
}  // namespace ActionPhrase
