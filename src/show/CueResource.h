#pragma once
// One cue of a cue stack, one stream cue (recorded output played back as a stream) or one preset of
// a zone, and its record file "C" "1": a 64-byte header, the channel mask, the levels (cues and
// presets) and the texts; a stream cue has no levels and carries its stream from byte 4096 on.
//
// Cue and stream cue numbers are cue ids (cue number x 100: cue 1.5 is 150); a preset's number is
// the preset number itself.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "RecordTexts.h"
#include "Resource.h"
#include "ShowValueNotations.h"

class ZoneResource;

class CueResource : public Resource {
 public:
  enum Type : qint64 { kCue = 0, kStreamCue = 1, kPreset = 2 };
  enum StreamMode : qint64 { kFollow = 0, kLoop = 1, kNone = 2, kRelease = 3 };

  static constexpr int kHeaderSize = 64;
  // The rule count is one byte.
  static constexpr int kMaxRules = RecordTexts::kMaxRules;
  // Where a stream cue's stream data starts; its header, mask and texts must end before it.
  static constexpr int kStreamOffset = 4096;
  // Lists load only this much of every cue file, so everything but stream data must lie within it.
  static constexpr int kLoadRange = 24576;

  // Number 0, 2048 channels, empty mask and levels, no link.
  CueResource() : CueResource(0) {}
  explicit CueResource(qint64 number);
  // Takes the other cue's number and decodes its file image.
  CueResource(const CueResource& other);
  CueResource& operator=(const CueResource&) = delete;

  // ".preset" for a preset, else ".cue".
  QString FileExtension() const override;
  // Preset: "12.preset". Cue: the id / 100 with exactly two decimals and "." whatever the locale:
  // id 150 is "1.50.cue", id 5 "0.05.cue".
  QString FileName() const override;
  // Preset: the number. Cue: id / 100, shortest ("1.5", "12").
  QString IDString() const override;
  std::shared_ptr<Resource> NewInstance() const override;
  // True when the stream data was cut at the end of the load range.
  bool PartiallyLoaded() const override;
  // Start 0, 24576 bytes, for every type.
  std::optional<ByteRange> Range() const override;
  // A stream cue may be written over the start of its file only while its stream is the one loaded:
  // a re-recorded stream replaces the whole file.
  bool PartialStoreAllowed() const override;

  ResourceExtensions::FadeTimes fadeTimes() const;
  void setFadeTimes(const ResourceExtensions::FadeTimes& times);

  // -1 for a stream cue. A channel outside 1..channels: -1 without a zone, 0 with one. Otherwise -1
  // when the channel's bit is clear in the zone's mask (the cue's own mask without a zone), else the
  // channel's level 0..255.
  qint64 ChannelValue(qint64 channel, const ZoneResource* zone = nullptr) const;

  qint64 type = kCue;
  qint64 channels = 2048;  // channels that mask and levels cover
  QByteArray mask;         // channels / 8 bytes, channel n at bit 0x80 >> ((n-1) % 8) of byte (n-1) / 8
  QByteArray levels;       // one byte per channel; cues and presets only
  float fadeUpTime = 0;
  float fadeUpDelay = 0;
  float fadeDownTime = 0;
  float fadeDownDelay = 0;
  float followTime = 0;
  qint64 linkCue = -1;  // cue id of the linked cue; -1 for none
  QString name;
  QString effectStr;  // the cue's effects, kept as an opaque text
  QStringList rules;  // at most kMaxRules
  QString note;
  std::optional<QByteArray> streamData;  // stream cues only
  qint64 streamDuration = 0;             // frames of 1/40 second
  qint64 streamTrimBegin = 0;
  qint64 streamTrimEnd = 0;
  qint64 streamMode = kFollow;
  bool newResource = false;  // kept by the cue list editor; neither stored nor cloned

 protected:
  // Raises RecordLimitException for more than kMaxRules rules, a stream cue whose header, mask and
  // texts pass kStreamOffset, or a cue or preset whose texts pass kLoadRange: a later load would not
  // read them back.
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};
