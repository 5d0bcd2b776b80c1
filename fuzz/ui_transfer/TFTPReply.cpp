// Datagrams a TFTP client receives come from the network. A datagram too short for an opcode and
// its number is refused; any other is read with the opcode and number it holds, and an error's
// message never reaches past its first 0 byte.
#include <QtEndian>
#include <cstdlib>

#include "firmware/TFTPPackets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray datagram(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::optional<TFTPPackets::Reply> reply = TFTPPackets::Read(datagram);
  if (reply.has_value() != (size >= 4)) std::abort();
  if (!reply) return 0;
  if (reply->opcode != qFromBigEndian<quint16>(data) || reply->number != qFromBigEndian<quint16>(data + 2))
    std::abort();
  if (reply->opcode != TFTPPackets::kError && !reply->message.isEmpty()) std::abort();
  if (reply->message.contains(QChar(0))) std::abort();
  return 0;
}
