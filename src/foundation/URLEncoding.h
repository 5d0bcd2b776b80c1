#pragma once
// Percent-encoding of paths and values on the controller's HTTP interface and file channel.
// A character up to code 255 travels as one escape of its code ('é' is '%E9'), which is what
// the controller expects. A character above 255 has no such escape; it travels as the escapes
// of its UTF-8 bytes ('€' is '%E2%82%AC'), and the decoder joins such a run back into the one
// character, so every text survives encoding and decoding.
#include <QString>

namespace URLEncoding {
// Keeps letters, digits, "-", ".", "_", "~", "/" and "'"; everything else is escaped.
QString URLEncodePath(const QString& text);

// Keeps letters, digits, "-", ".", "_" and "~", writes a blank as "+", escapes the rest.
QString URLEncodeString(const QString& text);

// "+" becomes a blank and each escape its character. Never fails: "%" takes the next two
// characters whatever they are and reads the hexadecimal digits at their start ('%4g' is code 4,
// '%zz' and a final "%" are code 0). Only a complete run of escapes that is valid UTF-8 for a
// character above code 255 is joined; '%C3%A9' stays two characters.
QString URLDecode(const QString& text);
}  // namespace URLEncoding
