// A stream-recording status reply as a controller might send it. Only a reply of at least 16 bytes
// beginning "VS" version 1 is valid; a valid one reads back the same from the bytes it writes, and
// every reply gives the page's texts without reading past it.
#include <cstddef>
#include <cstdint>

#include "RecordStreamInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const RecordStreamInfo info = RecordStreamInfo::Read(bytes);
  if (info.valid) {
    if (bytes.size() < RecordStreamInfo::kSize || !bytes.startsWith("VS")) __builtin_trap();
    const RecordStreamInfo again = RecordStreamInfo::Read(info.Bytes());
    if (!again.valid || again.state != info.state || again.elapsed != info.elapsed) __builtin_trap();
  }
  (void)StreamStatus::DisplayText(info);
  (void)StreamStatus::Backlight(info);
  (void)StreamStatus::Caption(info.state, QString::fromLatin1(bytes.left(4)), QString::fromLatin1(bytes.mid(4, 4)));
  (void)StreamStatus::ButtonIcon(info.state, true);
  return 0;
}
