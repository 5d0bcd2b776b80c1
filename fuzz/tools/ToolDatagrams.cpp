// The monitors read datagrams from anyone on the network. Each input goes to both readers: as a
// button-station datagram and as an E1.31 data packet; what they take in must keep its bounds.
#include <QByteArray>
#include <cstdlib>

#include "E131Packets.h"
#include "StationEvents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray datagram(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const auto event = StationEvents::ReadDatagram(datagram)) {
    if (event->station < 0 || event->station > 255 || event->indicator > 255) std::abort();
    if (StationEvents::Cells(*event).size() != 6) std::abort();
  }
  if (const auto packet = E131Packets::ReadDataPacket(datagram)) {
    if (packet->values.size() > 512 || packet->universe < 1 || packet->universe > 63999) std::abort();
    if (126 + packet->values.size() != datagram.size()) std::abort();
  }
  return 0;
}
