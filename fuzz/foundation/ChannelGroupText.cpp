// Group texts are typed by people and read from show files. Any text must read into a mask of 1 to
// 2048 bytes whose written form reads back the same; any mask must be written and, within the
// channel range, read back to the same members.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "ChannelGroups.h"

namespace {
// The mask without the zero bytes after its last set bit, at least one byte.
QByteArray Trimmed(QByteArray mask) {
  qsizetype size = mask.size();
  while (size > 1 && mask[size - 1] == '\0') --size;
  mask.truncate(size);
  if (mask.isEmpty()) mask = QByteArray(1, '\0');
  return mask;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  const QByteArray mask = StringConversions::GroupFromString(QString::fromUtf8(bytes));
  if (mask.isEmpty() || mask.size() > 2048) std::abort();
  const QString written = StringConversions::GroupString(mask, 1);
  if (StringConversions::GroupFromString(written) != mask) std::abort();

  // The same bytes taken as a mask.
  const QString members = StringConversions::GroupString(bytes, 1);
  if (bytes.size() <= 2048 && StringConversions::GroupFromString(members) != Trimmed(bytes)) std::abort();
  return 0;
}
