#pragma once
// Reads one datagram as an ANSI E1.31 (sACN) data packet, checking what the sACN monitor relies on
// before it uses a byte: the preamble and packet identifier, the root, framing and DMP vectors, the
// address type, the three layers' lengths against the datagram's, and a property value count of
// 1 to 513 that the datagram holds. Anything else is no data packet. Numbers travel big-endian.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace E131Packets {
constexpr quint16 kPort = 5568;
// The multicast group of a universe: 239.255.hi.lo.
QString UniverseGroup(quint16 universe);

struct DataPacket {
  QByteArray cid;
  QString sourceName;
  quint8 priority = 0;
  quint8 sequence = 0;
  quint8 options = 0;
  quint16 universe = 0;
  quint8 startCode = 0;
  // The slot values after the start code: 0 to 512 bytes.
  QByteArray values;
};

std::optional<DataPacket> ReadDataPacket(const QByteArray& datagram);
}  // namespace E131Packets
