#include "CueResource.h"

#include "BinaryHelpers.h"
#include "DebugExtensions.h"
#include "RecordImage.h"
#include "RecordTexts.h"
#include "ZoneResource.h"

namespace {
constexpr int kDefaultChannels = 2048;

// Header offsets.
constexpr int kType = 2;
constexpr int kFadeUpTime = 4;
constexpr int kFadeUpDelay = 8;
constexpr int kFadeDownTime = 12;
constexpr int kFadeDownDelay = 16;
constexpr int kFollowTime = 20;
constexpr int kLinkCue = 24;
constexpr int kStreamDuration = 32;
constexpr int kStreamTrimBegin = 36;
constexpr int kStreamTrimEnd = 40;
constexpr int kStreamMode = 44;
constexpr int kRuleCount = 61;
constexpr int kChannels = 62;

// A block at exactly `size` bytes: cut, or padded with zero bytes.
QByteArray Sized(const QByteArray& block, qsizetype size) {
  QByteArray sized = block.left(size);
  if (sized.size() < size) sized.append(size - sized.size(), '\0');
  return sized;
}

// Cue ids are hundredths of the cue number; the integer arithmetic keeps the digits exact.
struct CueNumber {
  bool negative;
  quint64 whole;
  quint64 hundredths;
};

CueNumber SplitCueID(qint64 id) {
  const quint64 magnitude = id < 0 ? 0 - quint64(id) : quint64(id);
  return {id < 0, magnitude / 100, magnitude % 100};
}
}  // namespace

CueResource::CueResource(qint64 number)
    : Resource(number), mask(kDefaultChannels / 8, '\0'), levels(kDefaultChannels, '\0') {}

CueResource::CueResource(const CueResource& other) : CueResource(other.resID) { SetStringValue(other.StringValue()); }

QString CueResource::FileExtension() const {
  return type == kPreset ? QStringLiteral(".preset") : QStringLiteral(".cue");
}

QString CueResource::FileName() const {
  if (type == kPreset) return QString::number(resID) + FileExtension();
  const CueNumber number = SplitCueID(resID);
  return QStringLiteral("%1%2.%3")
             .arg(number.negative ? QStringLiteral("-") : QString())
             .arg(number.whole)
             .arg(number.hundredths, 2, 10, QLatin1Char('0')) +
         FileExtension();
}

QString CueResource::IDString() const {
  if (type == kPreset) return QString::number(resID);
  const CueNumber number = SplitCueID(resID);
  QString text = (number.negative ? QStringLiteral("-") : QString()) + QString::number(number.whole);
  if (number.hundredths % 10 != 0) {
    text += QStringLiteral(".%1").arg(number.hundredths, 2, 10, QLatin1Char('0'));
  } else if (number.hundredths != 0) {
    text += QStringLiteral(".%1").arg(number.hundredths / 10);
  }
  return text;
}

std::shared_ptr<Resource> CueResource::NewInstance() const { return std::make_shared<CueResource>(-1); }

bool CueResource::PartiallyLoaded() const { return streamData && streamData->size() == kLoadRange - kStreamOffset; }

std::optional<ByteRange> CueResource::Range() const { return ByteRange{0, kLoadRange}; }

bool CueResource::PartialStoreAllowed() const {
  if (!Resource::PartialStoreAllowed()) return false;
  if (type != kStreamCue) return true;
  return streamData.value_or(QByteArray()) == LoadedImage()->mid(kStreamOffset);
}

ResourceExtensions::FadeTimes CueResource::fadeTimes() const {
  return {fadeUpTime, fadeUpDelay, fadeDownTime, fadeDownDelay};
}

void CueResource::setFadeTimes(const ResourceExtensions::FadeTimes& times) {
  fadeUpTime = times.upTime;
  fadeUpDelay = times.upDelay;
  fadeDownTime = times.downTime;
  fadeDownDelay = times.downDelay;
}

qint64 CueResource::ChannelValue(qint64 channel, const ZoneResource* zone) const {
  if (type == kStreamCue) return -1;
  if (channel < 1 || channel > channels) return zone ? 0 : -1;
  const QByteArray& members = zone ? zone->mask : mask;
  if (!MemoryBlockExtensions::BitTest(members, quint16(channel - 1))) return -1;
  // Levels cut short by a short file read as 0.
  return channel <= levels.size() ? quint8(levels.at(channel - 1)) : 0;
}

QByteArray CueResource::EncodeImage() const {
  if (type != kCue && type != kStreamCue && type != kPreset) {
    DebugExtensions::Log(QStringLiteral("Unknown cue type"));
    return QByteArray();
  }
  RecordImage::Header header = RecordTexts::NewHeader(kHeaderSize, 'C');
  header.Put<quint8>(kType, quint8(type));
  header.PutFloat(kFadeUpTime, fadeUpTime);
  header.PutFloat(kFadeUpDelay, fadeUpDelay);
  header.PutFloat(kFadeDownTime, fadeDownTime);
  header.PutFloat(kFadeDownDelay, fadeDownDelay);
  header.PutFloat(kFollowTime, followTime);
  header.Put<qint32>(kLinkCue, qint32(linkCue));
  header.Put<quint32>(kStreamDuration, quint32(streamDuration));
  header.Put<quint32>(kStreamTrimBegin, quint32(streamTrimBegin));
  header.Put<quint32>(kStreamTrimEnd, quint32(streamTrimEnd));
  header.Put<quint8>(kStreamMode, quint8(streamMode));
  header.Put<quint8>(kRuleCount, RecordTexts::RuleCount(rules));
  header.Put<quint16>(kChannels, quint16(channels));

  // The blocks are written at the sizes the header declares, so that the texts after them are read
  // back from where they were written.
  const quint16 channelCount = quint16(channels);
  QByteArray image = header.Bytes();
  image += Sized(mask, channelCount / 8);
  if (type != kStreamCue) image += Sized(levels, channelCount);
  RecordTexts::Append(image, QStringList{name, effectStr} + rules + QStringList{note});

  if (type == kStreamCue) {
    if (image.size() > kStreamOffset) {
      throw RecordLimitException(
          QStringLiteral("The channels, name, effects, rules and note of a stream cue must fit in %1 bytes; "
                         "these take %2.")
              .arg(kStreamOffset)
              .arg(image.size()));
    }
    image.append(kStreamOffset - image.size(), '\0');
    if (streamData) image += *streamData;
  } else if (image.size() > kLoadRange) {
    throw RecordLimitException(
        QStringLiteral("The channels, name, effects, rules and note of a cue must fit in %1 bytes; these take %2.")
            .arg(kLoadRange)
            .arg(image.size()));
  }
  return image;
}

void CueResource::DecodeImage(const QByteArray& image) {
  const std::optional<RecordImage::Header> opened = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'C');
  if (!opened) return;
  const RecordImage::Header& header = *opened;

  channels = header.Get<quint16>(kChannels);
  fadeUpTime = header.GetFloat(kFadeUpTime);
  fadeUpDelay = header.GetFloat(kFadeUpDelay);
  fadeDownTime = header.GetFloat(kFadeDownTime);
  fadeDownDelay = header.GetFloat(kFadeDownDelay);
  followTime = header.GetFloat(kFollowTime);
  linkCue = header.Get<qint32>(kLinkCue);
  streamDuration = header.Get<quint32>(kStreamDuration);
  streamMode = header.Get<quint8>(kStreamMode);
  streamTrimBegin = header.Get<quint32>(kStreamTrimBegin);
  streamTrimEnd = header.Get<quint32>(kStreamTrimEnd);
  type = header.Get<quint8>(kType);
  const int ruleCount = header.Get<quint8>(kRuleCount);

  RecordImage::TailReader tail(image, kHeaderSize);
  mask = tail.NextBlock(channels / 8);
  if (type == kCue || type == kPreset) levels = tail.NextBlock(channels);
  RecordTexts::ReadInto(tail, {&name, &effectStr});
  rules = RecordTexts::Read(tail, ruleCount);
  note = tail.NextText();

  if (type == kStreamCue) {
    streamData = image.size() > kStreamOffset ? image.mid(kStreamOffset) : QByteArray();
  } else {
    streamData.reset();
  }
}
