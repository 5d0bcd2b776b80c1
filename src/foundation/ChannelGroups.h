#pragma once
// Group texts: the members of a channel group or zone ('1-10, 12, 15-20') and their bit mask.
#include <QByteArray>
#include <QString>

namespace StringConversions {
// Reads a group text into a channel mask: member m (1 to 16384) is bit m - 1, most significant bit
// first. Members are separated by "," or "+", ranges joined by "-" or ">", white space is ignored;
// numbers outside 1 to 16384 are skipped, and any other character ends the reading with the members
// read so far. The mask holds the bytes up to the highest member, at least one. Never fails.
QByteArray GroupFromString(const QString& text);

// Where a typed group text stops being one: the index of the first character GroupFromString
// would stop at, or of the first digit of a number outside 1 to 16384; -1 when the whole text
// reads as members.
qsizetype GroupTextFault(const QString& text);

// The set bits of the mask as a group text, bit 0 written as `first`: runs of two or more as
// "a-b", items separated by ", ". Empty when no bit is set. Bits past the first 8192 bytes are not
// read (bit numbers are 16-bit).
QString GroupString(const QByteArray& mask, qint64 first);
}  // namespace StringConversions
