#include "RecordKey.h"

RecordKey RecordKey::Number(qint64 number) {
  RecordKey key;
  key.mKind = Kind::kNumber;
  key.mNumber = number;
  return key;
}

RecordKey RecordKey::Name(const QString& name) {
  RecordKey key;
  key.mKind = Kind::kName;
  key.mName = name;
  return key;
}

bool operator==(const RecordKey& a, const RecordKey& b) {
  if (a.mKind != b.mKind) return false;
  if (a.mKind == RecordKey::Kind::kNumber) return a.mNumber == b.mNumber;
  return a.mName.compare(b.mName, Qt::CaseInsensitive) == 0;
}
