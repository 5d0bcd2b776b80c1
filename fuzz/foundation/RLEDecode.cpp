// Packed live-channel buffers come from the network: decoding any bytes into any destination must end
// in the decoded bytes or an out-of-range error, never a write or read outside either block. A plain
// byte-at-a-time decoder here is the yardstick for what was written before an error.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "RunLengthEncoding.h"
#include "RuntimeException.h"

namespace {
// Decodes byte by byte with every index checked; answers false where a run cannot be completed.
bool Reference(QByteArray& out, const QByteArray& in) {
  qsizetype from = 0;
  qsizetype to = 0;
  while (from < in.size()) {
    const quint8 control = static_cast<quint8>(in[from++]);
    if (control & 0x80) {
      for (int k = 0; k <= (control & 0x7F); ++k) {
        if (from >= in.size() || to >= out.size()) return false;
        out[to++] = in[from++];
      }
    } else {
      if (from >= in.size()) return false;
      const char value = in[from++];
      for (int k = 0; k < control + 2; ++k) {
        if (to >= out.size()) return false;
        out[to++] = value;
      }
    }
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes size the destination, the rest is the packed source.
  const qsizetype destinationSize = (data[0] << 8 | data[1]) % 4096;
  const QByteArray source(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
  QByteArray destination(destinationSize, '\x5A');
  QByteArray expected = destination;
  const bool expectedOk = Reference(expected, source);
  bool ok = true;
  try {
    RunLengthEncoding::RLEDecode(destination, source);
  } catch (const OutOfBoundsException&) {
    ok = false;
  }
  if (ok != expectedOk || destination != expected) std::abort();
  return 0;
}
