#include "ResourceTransfer.h"

namespace {
std::optional<Vestro::ByteRange> DeviceRange(const std::optional<ByteRange>& range) {
  if (!range) return std::nullopt;
  return Vestro::ByteRange{range->start, range->length};
}
}  // namespace

Vestro::RecordImage ResourceTransfer::RecordImageOf(const Resource& record) {
  Vestro::RecordImage result{record.Path(), record.StringValue(), DeviceRange(record.StoreRange()), QString()};
  if (record.newResID != -1 && record.newResID != record.resID) {
    // The file name may depend on the content (a preset is named differently from a cue), so the
    // new path is the one a copy carrying the new number would have.
    const std::shared_ptr<Resource> renumbered = record.Clone();
    if (renumbered) {
      renumbered->resID = record.newResID;
      result.oldPath = result.path;
      result.path = renumbered->Path();
    }
  }
  return result;
}

std::optional<Vestro::ByteRange> ResourceTransfer::LoadRangeOf(const Resource& record) {
  return DeviceRange(record.Range());
}

void ResourceReader::SetStringValue(const QByteArray& image) {
  if (mRecord) mRecord->SetStringValue(image);
}
