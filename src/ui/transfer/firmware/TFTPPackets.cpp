#include "firmware/TFTPPackets.h"

#include <QtEndian>

namespace TFTPPackets {
namespace {
QByteArray Header(quint16 opcode, quint16 number) {
  QByteArray packet(4, '\0');
  qToBigEndian(opcode, packet.data());
  qToBigEndian(number, packet.data() + 2);
  return packet;
}
}  // namespace

QByteArray WriteRequest(QByteArrayView fileName) {
  QByteArray packet(2, '\0');
  qToBigEndian(quint16(kWriteRequest), packet.data());
  packet.append(fileName).append('\0').append("octet").append('\0');
  return packet;
}

QByteArray Data(quint16 block, QByteArrayView bytes) { return Header(kData, block).append(bytes); }

QByteArray Error(quint16 code, QByteArrayView message) { return Header(kError, code).append(message).append('\0'); }

qint64 BlockCount(qint64 size) { return size / kBlockBytes + 1; }

std::optional<Reply> Read(QByteArrayView datagram) {
  if (datagram.size() < 4) return std::nullopt;
  Reply reply;
  reply.opcode = qFromBigEndian<quint16>(datagram.data());
  reply.number = qFromBigEndian<quint16>(datagram.data() + 2);
  if (reply.opcode == kError) {
    QByteArrayView text = datagram.sliced(4);
    const qsizetype end = text.indexOf('\0');
    if (end >= 0) text = text.first(end);
    reply.message = QString::fromUtf8(text);
  }
  return reply;
}
}  // namespace TFTPPackets
