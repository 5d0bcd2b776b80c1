#pragma once
// A show record that a file read can go into. The record kinds belong to the show layer, above
// the device layer, so the file channel reaches them through this interface: a read made with
// QVariant::fromValue<VSWebDAVRecord*>(record) as its object hands the file image to the record
// and then delivers that same variant.
#include <QByteArray>
#include <QMetaType>

class VSWebDAVRecord {
 public:
  virtual ~VSWebDAVRecord() = default;
  // Decodes a file image (the whole file, or the record's byte range of it) into the record.
  virtual void SetStringValue(const QByteArray& image) = 0;
};

Q_DECLARE_METATYPE(VSWebDAVRecord*)
