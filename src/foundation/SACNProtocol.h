#pragma once
// One ANSI E1.31 (sACN) data packet as the sACN monitor receives it: the 638-byte image of the root,
// framing and DMP layers. Multi-byte numbers travel big-endian; once a received datagram has been
// assigned in network order, the numeric fields read below hold host-order numbers.
#include <QByteArray>
#include <QString>
#include <array>

namespace SACNProtocol {
class SACNPacket {
 public:
  static constexpr qsizetype kSize = 638;

  // A packet of zero bytes.
  SACNPacket();

  // Assignment of received bytes: copies at most kSize of them from offset 0 and zeroes the rest of
  // the record. Bytes in network order (littleEndian false) are then turned to host order.
  void SetStringValue(bool littleEndian, const QByteArray& bytes);
  // Reverses the byte order of every multi-byte number of the record in place; twice restores it.
  void EndianSwap();

  quint16 preambleSize() const;
  quint16 postambleSize() const;
  QByteArray acnPacketIdentifier() const;
  quint16 rootFlagsAndLength() const;
  quint32 rootVector() const;
  QByteArray cid() const;
  quint16 framingFlagsAndLength() const;
  quint32 framingVector() const;
  // The sender's name, UTF-8, up to the NUL bytes that pad it.
  QString sourceName() const;
  quint8 priority() const;
  // Reserved in the 2009 edition; the two bytes as received, never reordered.
  QByteArray synchronizationAddress() const;
  quint8 sequenceNumber() const;
  quint8 options() const;
  quint16 universe() const;
  quint16 dmpFlagsAndLength() const;
  quint8 dmpVector() const;
  quint8 addressTypeAndDataType() const;
  quint16 firstPropertyAddress() const;
  quint16 addressIncrement() const;
  quint16 propertyValueCount() const;
  quint8 startCode() const;
  // The 512 DMX slot values, zero bytes included.
  QByteArray data() const;

 private:
  template <typename T>
  T Number(qsizetype offset) const;
  quint8 Byte(qsizetype offset) const;
  QByteArray Bytes(qsizetype offset, qsizetype length) const;

  std::array<char, kSize> mBytes;
};
}  // namespace SACNProtocol
