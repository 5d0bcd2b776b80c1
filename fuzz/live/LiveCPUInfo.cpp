// The CPU information reply comes from the controller: a short one is an error, and no record
// makes a level that is not a number.
#include <QByteArray>
#include <cmath>
#include <cstdlib>

#include "records/CPUInfoReading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(size));
  const CPUInfoReading reading = CPUInfoReading::Read(reply);
  if (reading.outcome == CPUInfoReading::Outcome::Good && reply.size() < 144) std::abort();
  for (const auto& load : reading.loads)
    if (std::isnan(load.bar) || load.text.isEmpty()) std::abort();
  if (std::isnan(reading.memory.bar)) std::abort();
  if (reading.temperature && (reading.temperature->bar < 0.02 || reading.temperature->bar > 1)) std::abort();
  return 0;
}
