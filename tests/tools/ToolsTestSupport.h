#pragma once
// What the tools' tests share: E1.31 data packets built as a sender builds them.
#include <QByteArray>
#include <QString>
#include <QtEndian>

namespace ToolsTest {
inline QByteArray E131Datagram(quint16 universe, quint8 priority, quint8 sequence, const QString& name,
                               quint8 startCode, const QByteArray& values) {
  const int size = 126 + int(values.size());
  QByteArray packet(size, '\0');
  char* bytes = packet.data();
  const auto word = [bytes](int offset, quint16 value) { qToBigEndian(value, bytes + offset); };
  const auto longWord = [bytes](int offset, quint32 value) { qToBigEndian(value, bytes + offset); };
  word(0, 0x0010);
  word(2, 0);
  memcpy(bytes + 4, "ASC-E1.17\0\0\0", 12);
  word(16, quint16(0x7000 | (size - 16)));
  longWord(18, 4);
  for (int i = 0; i < 16; ++i) bytes[22 + i] = char(0xA0 + i);
  word(38, quint16(0x7000 | (size - 38)));
  longWord(40, 2);
  const QByteArray utf8 = name.toUtf8().left(63);
  memcpy(bytes + 44, utf8.constData(), size_t(utf8.size()));
  bytes[108] = char(priority);
  bytes[111] = char(sequence);
  word(113, universe);
  word(115, quint16(0x7000 | (size - 115)));
  bytes[117] = 0x02;
  bytes[118] = char(0xA1);
  word(119, 0);
  word(121, 1);
  word(123, quint16(values.size() + 1));
  bytes[125] = char(startCode);
  memcpy(bytes + 126, values.constData(), size_t(values.size()));
  return packet;
}
}  // namespace ToolsTest
