#include "NumberNotations.h"

#include <QList>

#include "BinaryHelpers.h"
#include "ShowValueNotations.h"

namespace StringConversions {
namespace {
constexpr quint64 kReleaseStage = 3;
// Pre-release stages in the order of their numbers: development, alpha, beta.
constexpr char16_t kStageLetters[] = {u'd', u'a', u'b'};
// A stage letter counts only among the first characters of the patch piece ("100b3" has none).
constexpr qsizetype kStageLetterReach = 3;

QString HexDigits(quint32 value, int width) {
  return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

QString UpperHex(uint value) { return QString::number(value, 16).toUpper(); }

// The leading number of a text cut toward zero; beyond the 64-bit range it stays at the bound.
qint64 WholeNumber(QStringView text) {
  return BoundedInteger(LeadingNumber(text));
}

// Negative numbers are outside the notation; they wrap as two's complement.
quint64 UnsignedWholeNumber(QStringView text) { return static_cast<quint64>(WholeNumber(text)); }

// One or two hexadecimal digits; an empty pair is 0.
std::optional<quint8> HexPair(QStringView pair) {
  try {
    return quint8(IntegerExtensions::FromHexSAFE(pair.toString()));
  } catch (const ParseException&) {
    return std::nullopt;
  }
}
}  // namespace

QString Hex8(quint8 value) { return HexDigits(value, 2); }
QString Hex16(quint16 value) { return HexDigits(value, 4); }
QString Hex32(quint32 value) { return HexDigits(value, 8); }

QString HexStr(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

QString IPToString(quint32 address) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(address >> 24 & 255)
      .arg(address >> 16 & 255)
      .arg(address >> 8 & 255)
      .arg(address & 255);
}

quint32 StringToIP(QStringView text) {
  const QList<QStringView> pieces = text.split(u'.');
  quint32 address = 0;
  for (qsizetype i = 0; i < 4; ++i) {
    const quint32 byte = i < pieces.size() ? UnsignedWholeNumber(pieces[i]) & 255 : 0;
    address = address << 8 | byte;
  }
  return address;
}

QString AddressToArtNetString(quint16 address) {
  return QStringLiteral("%1:%2:%3")
      .arg(UpperHex(address >> 8 & 0x7F), UpperHex(address >> 4 & 0xF), UpperHex(address & 0xF));
}

QString ColorToString(const Color& colour) {
  QString text = Hex8(colour.red) + Hex8(colour.green) + Hex8(colour.blue);
  if (colour.alpha != 0) text += Hex8(colour.alpha);
  return text;
}

std::optional<Color> StringToColor(QStringView text) {
  quint8 channels[4] = {};
  for (int i = 0; i < 4; ++i) {
    const std::optional<quint8> value = HexPair(text.mid(2 * i, 2));
    if (!value) return std::nullopt;
    channels[i] = *value;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

quint64 VersionStringToNumber(QStringView text) {
  const QList<QStringView> pieces = text.split(u'.');
  const quint64 major = UnsignedWholeNumber(pieces[0]);
  const quint64 minor = pieces.size() > 1 ? UnsignedWholeNumber(pieces[1]) : 0;
  quint64 patch = 0;
  quint64 stage = kReleaseStage;
  quint64 build = 0;
  if (pieces.size() > 2) {
    const QStringView third = pieces[2];
    patch = UnsignedWholeNumber(third);
    for (quint64 s = 0; s < std::size(kStageLetters); ++s) {
      const qsizetype at = third.indexOf(QChar(kStageLetters[s]), 0, Qt::CaseInsensitive);
      if (at >= 0 && at < kStageLetterReach) {
        stage = s;
        build = UnsignedWholeNumber(third.mid(at + 1));
        break;
      }
    }
  }
  // Plain unsigned arithmetic: an oversized field carries into the next one.
  return major * 1'000'000'000 + minor * 10'000'000 + patch * 100'000 + stage * 10'000 + build;
}

bool VersionIsPreRelease(quint64 number) { return number % 100'000 / 10'000 < kReleaseStage; }
}  // namespace StringConversions
