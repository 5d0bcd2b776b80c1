#include "RecordImage.h"

#include <cstring>

#include "BinaryHelpers.h"
#include "RuntimeException.h"

namespace RecordImage {

Header::Header(qsizetype size) : mBytes(size, '\0') {}

Header Header::FromImage(const QByteArray& image, qsizetype size) {
  Header header(size);
  std::memcpy(header.mBytes.data(), image.constData(), size_t(qMin(size, image.size())));
  return header;
}

bool Header::HasKind(char letter, std::initializer_list<char> versions) const {
  if (mBytes.size() < 2 || mBytes.at(0) != letter) return false;
  for (char version : versions) {
    if (mBytes.at(1) == version) return true;
  }
  return false;
}

void Header::SetKind(char letter, char version) {
  Check(0, 2);
  mBytes[0] = letter;
  mBytes[1] = version;
}

float Header::GetFloat(qsizetype offset) const {
  const quint32 bits = Get<quint32>(offset);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void Header::PutFloat(qsizetype offset, float value) {
  quint32 bits;
  std::memcpy(&bits, &value, sizeof bits);
  Put<quint32>(offset, bits);
}

QByteArray Header::Block(qsizetype offset, qsizetype length) const {
  Check(offset, length);
  return mBytes.mid(offset, length);
}

void Header::PutBlock(qsizetype offset, const QByteArray& block, qsizetype length) {
  Check(offset, length);
  std::memcpy(mBytes.data() + offset, block.constData(), size_t(qMin(length, block.size())));
}

void Header::Check(qsizetype offset, qsizetype width) const {
  if (offset < 0 || width < 0 || offset > mBytes.size() - width) {
    throw OutOfBoundsException(QStringLiteral("Header field at %1 (%2 bytes) lies outside a %3-byte header")
                                   .arg(offset)
                                   .arg(width)
                                   .arg(mBytes.size()));
  }
}

TailReader::TailReader(const QByteArray& image, qsizetype offset) : mImage(image), mPosition(offset + 1) {}

QString TailReader::NextText() { return QString::fromUtf8(ResourceExtensions::GetNextCString(mImage, mPosition)); }

QByteArray TailReader::NextBlock(qsizetype length) {
  const qint64 start = mPosition - 1;
  mPosition += length;
  if (start >= mImage.size() || length <= 0) return QByteArray();
  return mImage.mid(start, qMin<qint64>(length, mImage.size() - start));
}

bool TailReader::NextInt16(qint16& value) {
  const qint64 before = mPosition;
  value = ResourceExtensions::GetNextInt16(mImage, mPosition, 0);
  return mPosition != before;
}

void AppendText(QByteArray& image, const QString& text) {
  image += text.toUtf8();
  image += '\0';
}

}  // namespace RecordImage
