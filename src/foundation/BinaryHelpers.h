#pragma once
// Bits and bytes: bit masks over byte blocks and integers, and the readers of the binary show records.
//
// Bit masks over byte blocks number their bits most significant bit first: bit n lies in byte n / 8
// under the mask 0x80 >> (n % 8). The channel masks of groups, cues and zones are kept in this order.
#include <QByteArray>
#include <QList>
#include <QString>

#include "RuntimeException.h"

// A text that does not read as the number asked for.
class ParseException : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

namespace MemoryBlockExtensions {
// True when byte bit / 8 lies inside the block and the bit is set; false beyond the block's end.
bool BitTest(const QByteArray& block, quint16 bit);
// Sets or clears one bit; a bit outside the block changes nothing and is not an error.
void BitSet(QByteArray& block, qint64 bit, bool value);
// The number of set bits of the whole block, counted a byte at a time through the shipped table.
qint64 BitCount(const QByteArray& block);
// The block's whole content as a byte string.
QByteArray StringValue(const QByteArray& block);
}  // namespace MemoryBlockExtensions

namespace IntegerExtensions {
// Bit b of the low 32 bits counted from the most significant end (bit 0 has the weight 2^31);
// bits outside 0..31 are never set.
bool BitTest(qint64 value, qint64 bit);
// 0 for the empty text, else the text read as hexadecimal digits (either case, at most 16,
// taken as a 64-bit pattern); any other text raises ParseException.
qint64 FromHexSAFE(const QString& text);
// Exchanges a and b when b is less than a.
void MakeAscending(qint64& a, qint64& b);
}  // namespace IntegerExtensions

namespace BinaryExtensions {
// value | mask when set is true, value & ~mask otherwise.
qint64 BitmaskSet(qint64 value, qint64 mask, bool set);
}  // namespace BinaryExtensions

namespace ArrayExtensions {
// The mean of the values, summed in double in index order; NaN for an empty list.
double Average(const QList<float>& values);
}  // namespace ArrayExtensions

// Byte-string readers of the binary show records. Positions are 1-based and move as they read.
namespace ResourceExtensions {
// The bytes from position up to the next NUL; position then stands after the NUL. Without a NUL the
// result is empty and position moves on by one. A position of 0 or less reads from the first byte.
QByteArray GetNextCString(const QByteArray& data, qint64& position);
// The little-endian 16-bit number at position, and position moves on by two; when the two bytes are
// not both inside the data, defaultValue (cut to 16 bits) with position unchanged.
qint16 GetNextInt16(const QByteArray& data, qint64& position, qint64 defaultValue);
}  // namespace ResourceExtensions
