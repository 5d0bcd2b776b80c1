#pragma once
// What one input does when it is pressed: a station button, a station contact or a shared control
// that buttons and contacts point to. One action (function, target, parameter, level, two fade
// times, options), the indicator's colour in each of its nine states and the test that lights it,
// a keycap label, a zone, a name, a note and rules. The three kinds share one record file, "T" "2"
// (version "1" is read too), and differ only in the file extension, ".button", ".contact" or
// ".control", chosen by resType. Timers use the same kind letter and version: a file is told apart
// by its extension, never by its content.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "IndicatorStates.h"
#include "Resource.h"

class TriggerResource : public Resource {
 public:
  enum Kind : qint64 { kButton = 0, kContact = 1, kControl = 2 };
  static constexpr int kHeaderSize = 64;

  // Every colour cleared, no function (255), parameter "0".
  explicit TriggerResource(qint64 number);

  // The trigger kind that a file extension names ("button", "contact" or "control", with or
  // without its dot, letter case ignored); none for any other extension.
  static std::optional<qint64> KindOfExtension(QString extension);

  // ".button", ".contact" or ".control" by resType; empty for any other value.
  QString FileExtension() const override;
  // True when nothing but the zone, playback, hold time or fade times was set.
  bool IsEmpty() const override;
  std::shared_ptr<Resource> NewInstance() const override;

  // "Channel", "Group", "Submaster", "Cue", "Preset", "Variable"; "?" for any other target.
  QString TargetName() const;
  // Whether the action takes fade times, a parameter, a playback, press/hold level adjustment,
  // press/hold recording, a target or a level; decided by fn and target alone.
  bool UsesFadeTime() const;
  bool UsesParam1() const;
  bool UsesPlaybackIndex() const;
  bool UsesPushHoldAdjust() const;
  bool UsesPushHoldRecord() const;
  bool UsesTarget() const;
  bool UsesValue() const;

  quint8 fn = 255;         // function code, 255 none
  quint8 target = 0;       // 0 channel, 1 group, 2 submaster, 3 cue, 4 preset, 5 variable
  QString param1;          // target number (cue id for cues), Talvic text, or macro/page/definition number
  qint64 value = 0;        // level or step; stored as 32 bits
  qint64 optionFlags = 0;  // 1 level, 2 fade times, 8 press/hold records, 16 press/hold adjusts,
                           // 192 the notation of value; stored as 8 bits
  quint8 playbackIndex = 0;
  float fadeUpTime = 0;
  float fadeDownTime = 0;
  quint8 recordHoldTime = 0;                          // seconds held before a press/hold option acts
  quint8 indicatorMode = 0;                           // 0 non-zero, 1 zero, 2 at value, 3 not at value, 128 RGB value
  std::array<Color, IndicatorStates::kCount> colors;  // by indicator state
  QString keycapStr;
  QString name;
  QString note;
  QString zone;
  QStringList rules;  // at most 255

 protected:
  // Version 2. A parameter that the header cannot carry as a number goes into the texts; fn 0 is
  // written as 255 (none), since a file with fn 0 has another text layout. More than 255 rules or
  // a text with a zero character raise RecordLimitException.
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};
