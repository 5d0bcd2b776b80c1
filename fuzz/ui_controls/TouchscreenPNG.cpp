// Screen pictures from a controller's live channel: any bytes must decode or be refused
// without a crash, an overrun or an oversized allocation.
#include <cstddef>
#include <cstdint>

#include "base/LenientPNG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QImage image =
      LenientPNG::Decode(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!image.isNull() && (image.width() > LenientPNG::kMaxSide || image.height() > LenientPNG::kMaxSide))
    __builtin_trap();
  return 0;
}
