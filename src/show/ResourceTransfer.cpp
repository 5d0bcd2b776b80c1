#include "ResourceTransfer.h"

namespace {
std::optional<Vestro::ByteRange> DeviceRange(const std::optional<ByteRange>& range) {
  if (!range) return std::nullopt;
  return Vestro::ByteRange{range->start, range->length};
}
}  // namespace

Vestro::RecordImage ResourceTransfer::RecordImageOf(const Resource& record) {
  return {record.Path(), record.StringValue(), DeviceRange(record.StoreRange())};
}

std::optional<Vestro::ByteRange> ResourceTransfer::LoadRangeOf(const Resource& record) {
  return DeviceRange(record.Range());
}

void ResourceReader::SetStringValue(const QByteArray& image) {
  if (mRecord) mRecord->SetStringValue(image);
}
