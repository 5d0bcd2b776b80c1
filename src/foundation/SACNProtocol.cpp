#include "SACNProtocol.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// Offsets of the record's fields; the numbers marked with a width are swapped by EndianSwap.
enum Offset : qsizetype {
  kPreambleSize = 0,
  kPostambleSize = 2,
  kAcnPacketIdentifier = 4,
  kRootFlagsAndLength = 16,
  kRootVector = 18,
  kCid = 22,
  kFramingFlagsAndLength = 38,
  kFramingVector = 40,
  kSourceName = 44,
  kPriority = 108,
  kSynchronizationAddress = 109,
  kSequenceNumber = 111,
  kOptions = 112,
  kUniverse = 113,
  kDmpFlagsAndLength = 115,
  kDmpVector = 117,
  kAddressTypeAndDataType = 118,
  kFirstPropertyAddress = 119,
  kAddressIncrement = 121,
  kPropertyValueCount = 123,
  kStartCode = 125,
  kData = 126,
};

struct SwappedField {
  qsizetype offset;
  qsizetype width;
};

constexpr SwappedField kSwappedFields[] = {
    {kPreambleSize, 2},          {kPostambleSize, 2},    {kRootFlagsAndLength, 2}, {kRootVector, 4},
    {kFramingFlagsAndLength, 2}, {kFramingVector, 4},    {kUniverse, 2},           {kDmpFlagsAndLength, 2},
    {kFirstPropertyAddress, 2},  {kAddressIncrement, 2}, {kPropertyValueCount, 2},
};

constexpr qsizetype kSourceNameLength = 64;
constexpr qsizetype kDataLength = 512;
static_assert(kData + kDataLength == SACNProtocol::SACNPacket::kSize);
}  // namespace

namespace SACNProtocol {

SACNPacket::SACNPacket() { mBytes.fill(0); }

void SACNPacket::SetStringValue(bool littleEndian, const QByteArray& bytes) {
  const qsizetype length = std::min(bytes.size(), kSize);
  mBytes.fill(0);
  if (length > 0) std::memcpy(mBytes.data(), bytes.constData(), static_cast<size_t>(length));
  if (!littleEndian) EndianSwap();
}

void SACNPacket::EndianSwap() {
  for (const SwappedField& field : kSwappedFields) {
    std::reverse(mBytes.begin() + field.offset, mBytes.begin() + field.offset + field.width);
  }
}

template <typename T>
T SACNPacket::Number(qsizetype offset) const {
  return qFromUnaligned<T>(mBytes.data() + offset);
}

quint8 SACNPacket::Byte(qsizetype offset) const { return static_cast<quint8>(mBytes[offset]); }

QByteArray SACNPacket::Bytes(qsizetype offset, qsizetype length) const {
  return QByteArray(mBytes.data() + offset, length);
}

quint16 SACNPacket::preambleSize() const { return Number<quint16>(kPreambleSize); }
quint16 SACNPacket::postambleSize() const { return Number<quint16>(kPostambleSize); }
QByteArray SACNPacket::acnPacketIdentifier() const { return Bytes(kAcnPacketIdentifier, 12); }
quint16 SACNPacket::rootFlagsAndLength() const { return Number<quint16>(kRootFlagsAndLength); }
quint32 SACNPacket::rootVector() const { return Number<quint32>(kRootVector); }
QByteArray SACNPacket::cid() const { return Bytes(kCid, 16); }
quint16 SACNPacket::framingFlagsAndLength() const { return Number<quint16>(kFramingFlagsAndLength); }
quint32 SACNPacket::framingVector() const { return Number<quint32>(kFramingVector); }

QString SACNPacket::sourceName() const {
  const char* name = mBytes.data() + kSourceName;
  const void* nul = std::memchr(name, 0, kSourceNameLength);
  const qsizetype length = nul ? static_cast<const char*>(nul) - name : kSourceNameLength;
  return QString::fromUtf8(name, length);
}

quint8 SACNPacket::priority() const { return Byte(kPriority); }
QByteArray SACNPacket::synchronizationAddress() const { return Bytes(kSynchronizationAddress, 2); }
quint8 SACNPacket::sequenceNumber() const { return Byte(kSequenceNumber); }
quint8 SACNPacket::options() const { return Byte(kOptions); }
quint16 SACNPacket::universe() const { return Number<quint16>(kUniverse); }
quint16 SACNPacket::dmpFlagsAndLength() const { return Number<quint16>(kDmpFlagsAndLength); }
quint8 SACNPacket::dmpVector() const { return Byte(kDmpVector); }
quint8 SACNPacket::addressTypeAndDataType() const { return Byte(kAddressTypeAndDataType); }
quint16 SACNPacket::firstPropertyAddress() const { return Number<quint16>(kFirstPropertyAddress); }
quint16 SACNPacket::addressIncrement() const { return Number<quint16>(kAddressIncrement); }
quint16 SACNPacket::propertyValueCount() const { return Number<quint16>(kPropertyValueCount); }
quint8 SACNPacket::startCode() const { return Byte(kStartCode); }
QByteArray SACNPacket::data() const { return Bytes(kData, kDataLength); }

}  // namespace SACNProtocol
