#pragma once
// Fixed notations for hexadecimal, IPv4 and Art-Net addresses, colours and version numbers.
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// A colour as the controller keeps it. alpha is a transparency: 0 is opaque (the usual case),
// 255 fully transparent. As one 32-bit word alpha is the top byte, then red, green and blue.
struct Color {
  quint8 red = 0;
  quint8 green = 0;
  quint8 blue = 0;
  quint8 alpha = 0;

  constexpr quint32 Word() const { return quint32(alpha) << 24 | quint32(red) << 16 | quint32(green) << 8 | blue; }
  static constexpr Color FromWord(quint32 word) {
    return {quint8(word >> 16), quint8(word >> 8), quint8(word), quint8(word >> 24)};
  }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

namespace StringConversions {
// Upper-case hexadecimal with leading zeros: 2, 4 and 8 digits.
QString Hex8(quint8 value);
QString Hex16(quint16 value);
QString Hex32(quint32 value);
// Every byte as two digits, without separators (a 16-byte digest gives 32 digits).
QString HexStr(const QByteArray& bytes);

// Dotted decimal, most significant byte first: 0xC0A8010A is "192.168.1.10".
QString IPToString(quint32 address);
// Up to four dotted pieces, each the low 8 bits of its leading whole number; missing pieces
// and pieces without a number are 0, pieces after the fourth are ignored. Never fails.
quint32 StringToIP(QStringView text);

// "net:sub-net:universe" in hexadecimal without leading zeros; bit 15 is not part of the
// address (0x0123 is "1:2:3").
QString AddressToArtNetString(quint16 address);

// RRGGBB, followed by AA only when alpha is not 0; the form in which the controller stores
// station colours.
QString ColorToString(const Color& colour);
// Reads the hexadecimal pairs at characters 1, 3, 5 and 7 as red, green, blue and alpha; a pair
// beyond the end is 0, so "FF8000" is opaque orange and "" opaque black. Empty when a pair holds
// a character that is not a hexadecimal digit (a "#" prefix, for one): colour texts come from the
// controller.
std::optional<Color> StringToColor(QStringView text);

// major.minor.patch[stage letter][build] as major * 1,000,000,000 + minor * 10,000,000 +
// patch * 100,000 + stage * 10,000 + build, stage 0 "d", 1 "a", 2 "b", 3 release (no letter),
// so that a release sorts after its pre-releases. Never fails ("" gives 30,000).
quint64 VersionStringToNumber(QStringView text);
// True for a development, alpha or beta version number.
bool VersionIsPreRelease(quint64 number);
}  // namespace StringConversions
