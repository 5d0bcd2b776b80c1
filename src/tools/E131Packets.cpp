#include "E131Packets.h"

#include <QtEndian>

namespace E131Packets {
namespace {
// Offsets of the data packet's fields.
constexpr qsizetype kPreamble = 0, kPostamble = 2, kIdentifier = 4, kRootLength = 16, kRootVector = 18, kCID = 22,
                    kFramingLength = 38, kFramingVector = 40, kSourceName = 44, kPriority = 108, kSequence = 111,
                    kOptions = 112, kUniverse = 113, kDMPLength = 115, kDMPVector = 117, kAddressType = 118,
                    kFirstAddress = 119, kIncrement = 121, kValueCount = 123, kStartCode = 125;
constexpr char kPacketIdentifier[12] = {'A', 'S', 'C', '-', 'E', '1', '.', '1', '7', 0, 0, 0};

quint16 E131Word(const QByteArray& bytes, qsizetype offset) {
  return qFromBigEndian<quint16>(bytes.constData() + offset);
}
quint32 E131Long(const QByteArray& bytes, qsizetype offset) {
  return qFromBigEndian<quint32>(bytes.constData() + offset);
}
// A layer's flags must be 0x7 and its length the bytes from its start to the datagram's end.
bool E131LayerFits(const QByteArray& bytes, qsizetype offset) {
  const quint16 flagsAndLength = E131Word(bytes, offset);
  return (flagsAndLength >> 12) == 0x7 && (flagsAndLength & 0x0FFF) == bytes.size() - offset;
}
}  // namespace

QString UniverseGroup(quint16 universe) {
  return QStringLiteral("239.255.%1.%2").arg(universe >> 8).arg(universe & 0xFF);
}

std::optional<DataPacket> ReadDataPacket(const QByteArray& datagram) {
  // The smallest packet carries the start code and no slot values.
  if (datagram.size() < kStartCode + 1 || datagram.size() > kStartCode + 513) return std::nullopt;
  if (E131Word(datagram, kPreamble) != 0x0010 || E131Word(datagram, kPostamble) != 0) return std::nullopt;
  if (datagram.mid(kIdentifier, 12) != QByteArray(kPacketIdentifier, 12)) return std::nullopt;
  if (!E131LayerFits(datagram, kRootLength) || E131Long(datagram, kRootVector) != 0x00000004) return std::nullopt;
  if (!E131LayerFits(datagram, kFramingLength) || E131Long(datagram, kFramingVector) != 0x00000002) return std::nullopt;
  if (!E131LayerFits(datagram, kDMPLength) || quint8(datagram.at(kDMPVector)) != 0x02 ||
      quint8(datagram.at(kAddressType)) != 0xA1 || E131Word(datagram, kFirstAddress) != 0 ||
      E131Word(datagram, kIncrement) != 1)
    return std::nullopt;
  const quint16 count = E131Word(datagram, kValueCount);
  // The count includes the start code and must be exactly what the datagram holds.
  if (count < 1 || count > 513 || kStartCode + count != datagram.size()) return std::nullopt;
  const quint16 universe = E131Word(datagram, kUniverse);
  if (universe < 1 || universe > 63999) return std::nullopt;
  DataPacket packet;
  packet.cid = datagram.mid(kCID, 16);
  const QByteArray name = datagram.mid(kSourceName, 64);
  const qsizetype end = name.indexOf('\0');
  packet.sourceName = QString::fromUtf8(end < 0 ? name : name.left(end));
  packet.priority = quint8(datagram.at(kPriority));
  packet.sequence = quint8(datagram.at(kSequence));
  packet.options = quint8(datagram.at(kOptions));
  packet.universe = universe;
  packet.startCode = quint8(datagram.at(kStartCode));
  packet.values = datagram.mid(kStartCode + 1, count - 1);
  return packet;
}
}  // namespace E131Packets
