#pragma once
// The building blocks of every binary record file: a fixed-size header of little-endian fields
// (kind letter in byte 0, version character in byte 1), then a tail of fixed-size blocks and UTF-8
// texts, each text ended by one zero byte.
//
// Reading never runs past the data: a header is taken from at most its size of the data and reads
// as zero where the data is shorter; a block is cut to the bytes that are there; a text without its
// zero byte reads as empty.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <QtGlobal>
#include <initializer_list>

namespace RecordImage {

enum class Endian { Little, Big };

// A zero-filled header block with fields at byte offsets. A field outside the header is a fault of
// the record's layout, not of the data, and raises OutOfBoundsException.
class Header {
 public:
  // `size` zero bytes.
  explicit Header(qsizetype size);
  // The first `size` bytes of the image, zero beyond the image's end.
  static Header FromImage(const QByteArray& image, qsizetype size);

  // True when byte 0 is `letter` and byte 1 one of `versions`.
  bool HasKind(char letter, std::initializer_list<char> versions) const;
  char Version() const { return mBytes.at(1); }
  // Byte 0 := letter, byte 1 := version.
  void SetKind(char letter, char version);

  template <typename T>
  T Get(qsizetype offset, Endian endian = Endian::Little) const;
  // Writes the low-order bytes of value that fit T.
  template <typename T>
  void Put(qsizetype offset, T value, Endian endian = Endian::Little);
  float GetFloat(qsizetype offset) const;
  void PutFloat(qsizetype offset, float value);

  // `length` bytes from `offset`.
  QByteArray Block(qsizetype offset, qsizetype length) const;
  // Copies at most `length` bytes of the block to `offset`; the rest of the span keeps its bytes.
  void PutBlock(qsizetype offset, const QByteArray& block, qsizetype length);

  const QByteArray& Bytes() const { return mBytes; }
  qsizetype Size() const { return mBytes.size(); }

 private:
  void Check(qsizetype offset, qsizetype width) const;
  QByteArray mBytes;
};

// Reads the tail of an image from a byte offset (counted from 0) onwards.
class TailReader {
 public:
  TailReader(const QByteArray& image, qsizetype offset);
  // The UTF-8 text up to the next zero byte, the position moving past it; without a zero byte the
  // text is empty and the position moves on by one byte.
  QString NextText();
  // The next `length` bytes, fewer (or none) where the image ends; the position moves on by
  // `length`.
  QByteArray NextBlock(qsizetype length);
  // The next signed 16-bit little-endian number, the position moving on by two; false with the
  // position unchanged when fewer than two bytes are left.
  bool NextInt16(qint16& value);
  // Byte offset (from 0) of the next read.
  qsizetype Offset() const { return qsizetype(mPosition - 1); }

 private:
  const QByteArray& mImage;
  qint64 mPosition;  // counted from 1, as the record readers of ResourceExtensions count
};

// Appends the text's UTF-8 bytes and one zero byte.
void AppendText(QByteArray& image, const QString& text);

template <typename T>
T Header::Get(qsizetype offset, Endian endian) const {
  Check(offset, sizeof(T));
  const char* at = mBytes.constData() + offset;
  return endian == Endian::Little ? qFromLittleEndian<T>(at) : qFromBigEndian<T>(at);
}

template <typename T>
void Header::Put(qsizetype offset, T value, Endian endian) {
  Check(offset, sizeof(T));
  char* at = mBytes.data() + offset;
  if (endian == Endian::Little) {
    qToLittleEndian<T>(value, at);
  } else {
    qToBigEndian<T>(value, at);
  }
}

}  // namespace RecordImage
