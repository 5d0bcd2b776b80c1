#pragma once
// What the controller does when something arrives on one of its inputs: a DMX input channel
// (DMXTrigResource, "dmxtriggers/"), a MIDI message (MIDIResource, "midi/"), a string on a serial
// port (SerialResource, "serial/") or a timecode position (TimecodeResource, "timecode/"). Each file
// is a 16-byte header (kind letter, version "1", little-endian fields) followed by UTF-8 texts ended
// by a zero byte.
//
// `name` is the display name kept inside the file, not the file-name override resName. An encoder
// raises RecordLimitException for a text with a zero character, which the format cannot carry.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "Resource.h"

// "4.dmxtrig": "D" "1". Mode 0 runs rules when the level enters or leaves a range, mode 1 drives a
// submaster with the level, mode 2 runs commands when the level changes. Only the current mode's
// settings are stored.
class DMXTrigResource : public Resource {
 public:
  enum Mode : qint64 { kRange = 0, kSubmaster = 1, kChange = 2 };
  static constexpr int kHeaderSize = 16;

  // Number -1, mode 0 over the range 128 to 255.
  DMXTrigResource();

  QString FileExtension() const override { return QStringLiteral(".dmxtrig"); }
  std::shared_ptr<Resource> NewInstance() const override;

  QString name;
  QString note;
  qint64 mode = kRange;   // stored as 8 bits
  qint64 channel = 0;     // the DMX input channel; 16 bits
  qint64 rangeLow = 128;  // mode 0; 16 bits, written in ascending order
  qint64 rangeHigh = 255;
  QStringList rules;    // mode 0; at most 255
  qint64 playback = 0;  // mode 1: the submaster; 16 bits
  bool invert = false;  // mode 1
  QString action;       // mode 2: Talvic commands
  qint64 delay = 0;     // mode 2: milliseconds; 16 bits

 protected:
  // More than 255 rules in mode 0 raise RecordLimitException.
  QByteArray EncodeImage() const override;
  // Fields of the other modes keep their values; rules are emptied outside mode 0.
  void DecodeImage(const QByteArray& image) override;
};

// "4.midi": "I" "1"; name, commands, note.
class MIDIResource : public Resource {
 public:
  static constexpr int kHeaderSize = 16;

  // Number -1, note 60 on on any channel.
  MIDIResource();

  QString FileExtension() const override { return QStringLiteral(".midi"); }
  std::shared_ptr<Resource> NewInstance() const override;

  QString name;
  QString action;
  QString note;
  quint8 channel = 0;  // 0 any, 1..16
  quint8 command = 9;  // the status byte's high nibble: 9 note on, 8 note off, 12 program change
  quint8 data1 = 60;   // note or program number
  quint8 data2 = 0;
  bool disabled = false;

 protected:
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};

// "4.serial": "E" "1"; name, trigger string, commands, note.
class SerialResource : public Resource {
 public:
  static constexpr int kHeaderSize = 16;
  using Resource::Resource;

  QString FileExtension() const override { return QStringLiteral(".serial"); }
  std::shared_ptr<Resource> NewInstance() const override;

  QString name;
  QString search;  // looked for in the received characters
  QString action;
  QString note;
  quint8 port = 0;  // 0 any, 1..8 COM1..COM8
  bool disabled = false;

 protected:
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};

// A timecode position's commands. The number is the position, hours * 1000000 + minutes * 10000 +
// seconds * 100 + frames, and names the file "01020304.tcevent": "L" "1", a header without fields;
// name, commands, note.
class TimecodeResource : public Resource {
 public:
  static constexpr int kHeaderSize = 16;

  // Number -1.
  TimecodeResource();

  QString FileExtension() const override { return QStringLiteral(".tcevent"); }
  // The number with at least eight digits, zero-padded; resName is not used.
  QString FileName() const override;
  // "HH:MM:SS:FF".
  QString IDString() const override;
  // The number as a packed timecode (hours in the top byte, frames in the lowest); each part keeps
  // its low 8 bits. And back: each byte a part, without a range check.
  static quint32 PackedTimecode(qint64 number);
  static qint64 NumberOfTimecode(quint32 packed);
  std::shared_ptr<Resource> NewInstance() const override;

  QString name;
  QString action;
  QString note;

 protected:
  QByteArray EncodeImage() const override;
  void DecodeImage(const QByteArray& image) override;
};
