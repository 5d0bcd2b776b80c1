// The timecode reply comes from the controller: any bytes give a display text, and only a whole
// record of the known format is valid.
#include <QByteArray>
#include <cstdlib>

#include "records/SMPTEInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
  const SMPTEInfo info = SMPTEInfo::Read(reply);
  if (info.display.isEmpty()) std::abort();
  if (info.valid && reply.size() < SMPTEInfo::kSize) std::abort();
  if (info.valid) {
    const double volume = SMPTEInfo::VolumeFromRange(info.levelLow, info.levelHigh);
    SMPTEInfo::LevelText(double(SMPTEInfo::WholeDecibels(volume)), info.signal);
  }
  return 0;
}
