#include "InputTriggerResources.h"

#include "RecordTexts.h"
#include "TimeTexts.h"

using RecordImage::Header;
using RecordImage::TailReader;

namespace {
constexpr int kFlags = 2;  // MIDI and serial: bit 7 disabled
constexpr quint8 kDisabled = 0x80;

constexpr int kDMXMode = 2;
constexpr int kDMXChannel = 4;
constexpr int kDMXSetting = 6;  // range low, playback or delay by mode
constexpr int kDMXRangeHigh = 8;
constexpr int kDMXInvert = 10;
constexpr int kDMXRuleCount = 15;

constexpr int kMIDIChannel = 3;
constexpr int kMIDICommand = 4;
constexpr int kMIDIData1 = 5;
constexpr int kMIDIData2 = 6;

constexpr int kSerialPort = 3;

constexpr int kTimecodeDigits = 8;
}  // namespace

DMXTrigResource::DMXTrigResource() : Resource(-1) {}

std::shared_ptr<Resource> DMXTrigResource::NewInstance() const { return std::make_shared<DMXTrigResource>(); }

QByteArray DMXTrigResource::EncodeImage() const {
  Header header = RecordTexts::NewHeader(kHeaderSize, 'D');
  // The byte written decides the layout, so that a mode beyond 8 bits reads back consistently.
  const quint8 storedMode = quint8(mode);
  header.Put<quint8>(kDMXMode, storedMode);
  header.Put<quint16>(kDMXChannel, quint16(channel));
  QStringList texts{name};
  switch (storedMode) {
    case kRange:
      header.Put<quint16>(kDMXSetting, quint16(qMin(rangeLow, rangeHigh)));
      header.Put<quint16>(kDMXRangeHigh, quint16(qMax(rangeLow, rangeHigh)));
      header.Put<quint8>(kDMXRuleCount, RecordTexts::RuleCount(rules));
      texts += rules;
      break;
    case kSubmaster:
      header.Put<quint16>(kDMXSetting, quint16(playback));
      header.Put<quint8>(kDMXInvert, invert ? 1 : 0);
      break;
    case kChange:
      header.Put<quint16>(kDMXSetting, quint16(delay));
      texts << action;
      break;
    default:
      break;
  }
  texts << note;
  return RecordTexts::Compose(header, texts);
}

void DMXTrigResource::DecodeImage(const QByteArray& image) {
  const std::optional<Header> header = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'D');
  if (!header) return;
  channel = header->Get<quint16>(kDMXChannel);
  mode = header->Get<quint8>(kDMXMode);
  quint8 ruleCount = 0;
  switch (mode) {
    case kRange:
      rangeLow = header->Get<quint16>(kDMXSetting);
      rangeHigh = header->Get<quint16>(kDMXRangeHigh);
      ruleCount = header->Get<quint8>(kDMXRuleCount);
      break;
    case kSubmaster:
      playback = header->Get<quint16>(kDMXSetting);
      invert = header->Get<quint8>(kDMXInvert) != 0;
      break;
    case kChange:
      delay = header->Get<quint16>(kDMXSetting);
      break;
    default:
      break;
  }
  TailReader reader(image, kHeaderSize);
  name = reader.NextText();
  rules = RecordTexts::Read(reader, ruleCount);
  if (mode == kChange) action = reader.NextText();
  note = reader.NextText();
}

MIDIResource::MIDIResource() : Resource(-1) {}

std::shared_ptr<Resource> MIDIResource::NewInstance() const { return std::make_shared<MIDIResource>(); }

QByteArray MIDIResource::EncodeImage() const {
  Header header = RecordTexts::NewHeader(kHeaderSize, 'I');
  header.Put<quint8>(kFlags, disabled ? kDisabled : 0);
  header.Put<quint8>(kMIDIChannel, channel);
  header.Put<quint8>(kMIDICommand, command);
  header.Put<quint8>(kMIDIData1, data1);
  header.Put<quint8>(kMIDIData2, data2);
  return RecordTexts::Compose(header, {name, action, note});
}

void MIDIResource::DecodeImage(const QByteArray& image) {
  const std::optional<Header> header = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'I');
  if (!header) return;
  disabled = (header->Get<quint8>(kFlags) & kDisabled) != 0;
  channel = header->Get<quint8>(kMIDIChannel);
  command = header->Get<quint8>(kMIDICommand);
  data1 = header->Get<quint8>(kMIDIData1);
  data2 = header->Get<quint8>(kMIDIData2);
  TailReader reader(image, kHeaderSize);
  RecordTexts::ReadInto(reader, {&name, &action, &note});
}

std::shared_ptr<Resource> SerialResource::NewInstance() const { return std::make_shared<SerialResource>(-1); }

QByteArray SerialResource::EncodeImage() const {
  Header header = RecordTexts::NewHeader(kHeaderSize, 'E');
  header.Put<quint8>(kFlags, disabled ? kDisabled : 0);
  header.Put<quint8>(kSerialPort, port);
  return RecordTexts::Compose(header, {name, search, action, note});
}

void SerialResource::DecodeImage(const QByteArray& image) {
  const std::optional<Header> header = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'E');
  if (!header) return;
  disabled = (header->Get<quint8>(kFlags) & kDisabled) != 0;
  port = header->Get<quint8>(kSerialPort);
  TailReader reader(image, kHeaderSize);
  RecordTexts::ReadInto(reader, {&name, &search, &action, &note});
}

TimecodeResource::TimecodeResource() : Resource(-1) {}

QString TimecodeResource::FileName() const {
  return QStringLiteral("%1").arg(resID, kTimecodeDigits, 10, QLatin1Char('0')) + FileExtension();
}

QString TimecodeResource::IDString() const { return StringConversions::LTCString(PackedTimecode(resID)); }

quint32 TimecodeResource::PackedTimecode(qint64 number) {
  const quint32 hours = quint32(number / 1000000);
  const quint32 minutes = quint32(number / 10000 % 100);
  const quint32 seconds = quint32(number / 100 % 100);
  const quint32 frames = quint32(number % 100);
  return (hours & 0xFF) << 24 | (minutes & 0xFF) << 16 | (seconds & 0xFF) << 8 | (frames & 0xFF);
}

qint64 TimecodeResource::NumberOfTimecode(quint32 packed) {
  return qint64(packed >> 24) * 1000000 + qint64(packed >> 16 & 0xFF) * 10000 + qint64(packed >> 8 & 0xFF) * 100 +
         qint64(packed & 0xFF);
}

std::shared_ptr<Resource> TimecodeResource::NewInstance() const { return std::make_shared<TimecodeResource>(); }

QByteArray TimecodeResource::EncodeImage() const {
  return RecordTexts::Compose(RecordTexts::NewHeader(kHeaderSize, 'L'), {name, action, note});
}

void TimecodeResource::DecodeImage(const QByteArray& image) {
  if (!RecordTexts::OpenHeader(*this, image, kHeaderSize, 'L')) return;
  TailReader reader(image, kHeaderSize);
  RecordTexts::ReadInto(reader, {&name, &action, &note});
}
