#pragma once
// Byte-image builders for the record tests: headers written as hexadecimal, texts with their zero
// bytes.
#include <QByteArray>
#include <initializer_list>

namespace RecordBytes {
// `size` bytes: the hexadecimal prefix (spaces allowed), then zeros.
inline QByteArray Header(qsizetype size, const char* hexPrefix) {
  QByteArray bytes = QByteArray::fromHex(hexPrefix);
  bytes.append(size - bytes.size(), '\0');
  return bytes;
}

// The bytes with the hexadecimal value written over them at `offset`.
inline QByteArray Put(QByteArray bytes, qsizetype offset, const char* hex) {
  const QByteArray value = QByteArray::fromHex(hex);
  bytes.replace(offset, value.size(), value);
  return bytes;
}

// Each text followed by one zero byte.
inline QByteArray Texts(std::initializer_list<QByteArray> texts) {
  QByteArray bytes;
  for (const QByteArray& text : texts) bytes += text + '\0';
  return bytes;
}
}  // namespace RecordBytes
