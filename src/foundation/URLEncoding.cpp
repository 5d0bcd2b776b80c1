#include "URLEncoding.h"

#include <QList>
#include <optional>

namespace {
enum class Set { Path, Value };

bool Kept(char32_t c, Set set) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  if (c == '-' || c == '.' || c == '_' || c == '~') return true;
  return set == Set::Path && (c == '/' || c == '\'');
}

void AppendEscape(QString& out, unsigned byte) {
  static const char kHex[] = "0123456789ABCDEF";
  out += u'%';
  out += QLatin1Char(kHex[(byte >> 4) & 0xF]);
  out += QLatin1Char(kHex[byte & 0xF]);
}

// Escapes of the UTF-8 bytes of a character above code 255 (up to four bytes).
void AppendUtf8Escapes(QString& out, char32_t c) {
  if (c < 0x800) {
    AppendEscape(out, 0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    AppendEscape(out, 0xE0 | (c >> 12));
    AppendEscape(out, 0x80 | ((c >> 6) & 0x3F));
  } else {
    AppendEscape(out, 0xF0 | (c >> 18));
    AppendEscape(out, 0x80 | ((c >> 12) & 0x3F));
    AppendEscape(out, 0x80 | ((c >> 6) & 0x3F));
  }
  AppendEscape(out, 0x80 | (c & 0x3F));
}

QString Encode(const QString& text, Set set) {
  QString out;
  out.reserve(text.size());
  // toUcs4 pairs surrogates and turns an unpaired one into U+FFFD.
  for (char32_t c : text.toUcs4()) {
    if (Kept(c, set))
      out += QChar(char16_t(c));
    else if (c == ' ' && set == Set::Value)
      out += u'+';
    else if (c <= 0xFF)
      AppendEscape(out, c);
    else
      AppendUtf8Escapes(out, c);
  }
  return out;
}

int HexValue(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  return -1;
}

// The byte of a complete escape "%XX" at position i, if there is one.
std::optional<unsigned> EscapeAt(const QList<uint>& cps, qsizetype i) {
  if (i + 2 >= cps.size() || cps[i] != '%') return std::nullopt;
  const int high = HexValue(cps[i + 1]);
  const int low = HexValue(cps[i + 2]);
  if (high < 0 || low < 0) return std::nullopt;
  return unsigned(high * 16 + low);
}

// A run of escapes at i that is the UTF-8 form of one character above code 255: that
// character, and the run's length in characters.
std::optional<std::pair<char32_t, qsizetype>> Utf8RunAt(const QList<uint>& cps, qsizetype i) {
  const std::optional<unsigned> lead = EscapeAt(cps, i);
  if (!lead) return std::nullopt;
  int length;
  char32_t c;
  if (*lead >= 0xC4 && *lead <= 0xDF) {  // C2 and C3 lead to codes 128..255, which stay single.
    length = 2;
    c = *lead & 0x1F;
  } else if (*lead >= 0xE0 && *lead <= 0xEF) {
    length = 3;
    c = *lead & 0x0F;
  } else if (*lead >= 0xF0 && *lead <= 0xF4) {
    length = 4;
    c = *lead & 0x07;
  } else {
    return std::nullopt;
  }
  for (int k = 1; k < length; ++k) {
    const std::optional<unsigned> next = EscapeAt(cps, i + 3 * k);
    if (!next || (*next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (*next & 0x3F);
  }
  // Overlong forms, surrogates and codes beyond Unicode are not characters.
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
    return std::nullopt;
  return std::make_pair(c, qsizetype(3 * length));
}

void AppendCodePoint(QString& out, char32_t c) {
  if (QChar::requiresSurrogates(c)) {
    out += QChar(QChar::highSurrogate(c));
    out += QChar(QChar::lowSurrogate(c));
  } else {
    out += QChar(char16_t(c));
  }
}
}  // namespace

namespace URLEncoding {
QString URLEncodePath(const QString& text) { return Encode(text, Set::Path); }

QString URLEncodeString(const QString& text) { return Encode(text, Set::Value); }

QString URLDecode(const QString& text) {
  const QList<uint> cps = text.toUcs4();
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < cps.size()) {
    const char32_t c = cps[i];
    if (c == '+') {
      out += u' ';
      ++i;
    } else if (c != '%') {
      AppendCodePoint(out, c);
      ++i;
    } else if (const auto run = Utf8RunAt(cps, i)) {
      AppendCodePoint(out, run->first);
      i += run->second;
    } else {
      // A malformed escape still consumes up to two characters; its value is the digits read.
      const qsizetype taken = std::min<qsizetype>(2, cps.size() - i - 1);
      unsigned value = 0;
      for (qsizetype k = 1; k <= taken; ++k) {
        const int digit = HexValue(cps[i + k]);
        if (digit < 0) break;
        value = value * 16 + unsigned(digit);
      }
      out += QChar(char16_t(value));
      i += 1 + taken;
    }
  }
  return out;
}
}  // namespace URLEncoding
