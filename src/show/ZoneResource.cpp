#include "ZoneResource.h"

#include "RecordTexts.h"

namespace {
constexpr int kZonePlaybackIndex = 2;
constexpr int kMask = 32;
constexpr int kTrailerSize = 4;
}  // namespace

ZoneResource::ZoneResource(qint64 number) : Resource(number), mask(kMaskSize, '\0') {}

std::shared_ptr<Resource> ZoneResource::NewInstance() const { return std::make_shared<ZoneResource>(-1); }

QByteArray ZoneResource::EncodeImage() const {
  RecordImage::Header header = RecordTexts::NewHeader(kHeaderSize, 'Z');
  header.Put<quint8>(kZonePlaybackIndex, playbackIndex);
  header.PutBlock(kMask, mask, kMaskSize);
  return header.Bytes() + QByteArray(kTrailerSize, '\0');
}

void ZoneResource::DecodeImage(const QByteArray& image) {
  const std::optional<RecordImage::Header> header = RecordTexts::OpenHeader(*this, image, kHeaderSize, 'Z');
  if (!header) return;
  playbackIndex = header->Get<quint8>(kZonePlaybackIndex);
  mask = header->Block(kMask, kMaskSize);
}
