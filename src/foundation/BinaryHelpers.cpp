#include "BinaryHelpers.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <array>
#include <bit>
#include <limits>

#include "DebugExtensions.h"
#include "FileHelpers.h"

namespace {
constexpr int kTableSize = 256;
using BitCountTable = std::array<quint8, kTableSize>;

QByteArray ReadShippedTable() {
  try {
    QFile file(QDir(FileExtensions::GetResourcesFolder().filePath()).filePath(QStringLiteral("BitCounts")));
    return file.open(QIODevice::ReadOnly) ? file.read(kTableSize) : QByteArray();
  } catch (const RuntimeException&) {
    return QByteArray();  // no resources folder to be found
  }
}

// The counts ship as the resource file "BitCounts" (byte b holds the count of b). A missing or
// short file must not leave the table half filled, so the counts are then worked out here.
BitCountTable LoadBitCountTable() {
  BitCountTable table{};
  const QByteArray bytes = ReadShippedTable();
  if (bytes.size() == kTableSize) {
    for (int b = 0; b < kTableSize; ++b) table[b] = static_cast<quint8>(bytes[b]);
    return table;
  }
  DebugExtensions::Log(QStringLiteral("BitCounts resource unreadable; counting bits instead"));
  for (int b = 0; b < kTableSize; ++b) table[b] = static_cast<quint8>(std::popcount(static_cast<unsigned>(b)));
  return table;
}

const BitCountTable& Table() {
  static const BitCountTable table = LoadBitCountTable();
  return table;
}

constexpr quint8 MaskOfBit(qint64 bit) { return static_cast<quint8>(0x80u >> (bit % 8)); }
}  // namespace

bool MemoryBlockExtensions::BitTest(const QByteArray& block, quint16 bit) {
  const qsizetype index = bit / 8;
  if (index >= block.size()) return false;
  return (static_cast<quint8>(block[index]) & MaskOfBit(bit)) != 0;
}

void MemoryBlockExtensions::BitSet(QByteArray& block, qint64 bit, bool value) {
  if (bit < 0) return;
  const qint64 index = bit / 8;
  if (index >= block.size()) return;
  char& byte = block[index];
  if (value) {
    byte = static_cast<char>(static_cast<quint8>(byte) | MaskOfBit(bit));
  } else {
    byte = static_cast<char>(static_cast<quint8>(byte) & static_cast<quint8>(~MaskOfBit(bit)));
  }
}

qint64 MemoryBlockExtensions::BitCount(const QByteArray& block) {
  const BitCountTable& table = Table();
  qint64 count = 0;
  for (const char byte : block) count += table[static_cast<quint8>(byte)];
  return count;
}

QByteArray MemoryBlockExtensions::StringValue(const QByteArray& block) { return block; }

bool IntegerExtensions::BitTest(qint64 value, qint64 bit) {
  if (bit < 0 || bit >= 32) return false;
  return (static_cast<quint32>(value) & (0x80000000u >> bit)) != 0;
}

qint64 IntegerExtensions::FromHexSAFE(const QString& text) {
  if (text.isEmpty()) return 0;
  constexpr qsizetype kMaxDigits = 16;
  if (text.size() > kMaxDigits) throw ParseException(QStringLiteral("Hexadecimal number too long: %1").arg(text));
  quint64 value = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    int digit;
    if (u >= u'0' && u <= u'9') {
      digit = u - u'0';
    } else if (u >= u'a' && u <= u'f') {
      digit = u - u'a' + 10;
    } else if (u >= u'A' && u <= u'F') {
      digit = u - u'A' + 10;
    } else {
      throw ParseException(QStringLiteral("Not a hexadecimal number: %1").arg(text));
    }
    value = (value << 4) | static_cast<quint64>(digit);
  }
  return static_cast<qint64>(value);
}

void IntegerExtensions::MakeAscending(qint64& a, qint64& b) {
  if (b < a) std::swap(a, b);
}

qint64 BinaryExtensions::BitmaskSet(qint64 value, qint64 mask, bool set) { return set ? value | mask : value & ~mask; }

double ArrayExtensions::Average(const QList<float>& values) {
  if (values.isEmpty()) return std::numeric_limits<double>::quiet_NaN();
  double sum = 0;
  for (const float v : values) sum += static_cast<double>(v);
  return sum / static_cast<double>(values.size());
}

QByteArray ResourceExtensions::GetNextCString(const QByteArray& data, qint64& position) {
  const qint64 start = position < 1 ? 1 : position;
  const qsizetype nul = start > data.size() ? -1 : data.indexOf('\0', start - 1);
  if (nul < 0) {
    position += 1;
    return QByteArray();
  }
  position = nul + 2;
  return data.mid(start - 1, nul - (start - 1));
}

qint16 ResourceExtensions::GetNextInt16(const QByteArray& data, qint64& position, qint64 defaultValue) {
  if (position < 1 || position > data.size() - 1) return static_cast<qint16>(defaultValue);
  const qint16 value = qFromLittleEndian<qint16>(data.constData() + position - 1);
  position += 2;
  return value;
}
