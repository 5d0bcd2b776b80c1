#pragma once
// Show records on the controller's file channel. The device client knows records only as file
// images (Vestro::RecordImage) and read targets (VSWebDAVRecord); this turns a record into the one
// and wraps a record as the other.
#include <QByteArray>
#include <memory>
#include <optional>

#include "Resource.h"
#include "transport/VSWebDAVRecord.h"
#include "controller/Vestro.h"

namespace ResourceTransfer {
// What storing the record writes: its file image at Path(), over StoreRange() when that names a
// range, whatever number it has been given and not applied (newResID). Raises RecordLimitException
// when the record does not fit its format.
Vestro::RecordImage RecordImageOf(const Resource& record);

// The part of a record's file that a load fetches (its Range()) as the file channel takes it.
std::optional<Vestro::ByteRange> LoadRangeOf(const Resource& record);
}  // namespace ResourceTransfer

// The read target of RequestLoadResource for one record: the file image the read brings is decoded
// into the record. The listener gets this object back as the delivered VSWebDAVRecord*.
class ResourceReader : public VSWebDAVRecord {
 public:
  explicit ResourceReader(std::shared_ptr<Resource> record) : mRecord(std::move(record)) {}

  void SetStringValue(const QByteArray& image) override;
  const std::shared_ptr<Resource>& record() const { return mRecord; }

 private:
  std::shared_ptr<Resource> mRecord;
};
