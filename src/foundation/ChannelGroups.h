#pragma once
// List texts: the members of a channel group or zone ('1-10, 12, 15-20') and their bit mask, named
// runs of set bits (weekdays, months, days, years), and the size and kind of a file in a listing.
#include <QByteArray>
#include <QString>

namespace StringConversions {
// Reads a group text into a channel mask: member m (1 to 16384) is bit m - 1, most significant bit
// first. Members are separated by "," or "+", ranges joined by "-" or ">", white space is ignored;
// numbers outside 1 to 16384 are skipped, and any other character ends the reading with the members
// read so far. The mask holds the bytes up to the highest member, at least one. Never fails.
QByteArray GroupFromString(const QString& text);

// The set bits of the mask as a group text, bit 0 written as `first`: runs of two or more as
// "a-b", items separated by ", ". Empty when no bit is set. Bits past the first 8192 bytes are not
// read (bit numbers are 16-bit).
QString GroupString(const QByteArray& mask, qint64 first);

// Names the items whose bits are set: item i is bit firstBit + i of the low 32 bits of value,
// counted from the most significant end, and is named by line i + 1 of `names` (lines end with a
// line feed; a missing line is an empty name). Runs of consecutive items are written "first-last",
// runs separated by ", ". With no item set: "Unknown (value)".
QString MakeRangeString(qint64 value, const QString& names, qint64 count, qint64 firstBit);

// The byte count in bytes, KB, MB or GB (steps of 1000, one decimal): "999 bytes", "1.5KB".
QString FileSizeString(qint64 bytes);

// The kind of file or folder the path names, from its extension: "Folder", "PNG Image",
// "CFG Document", ...
QString FileTypeFromPath(const QString& path);
}  // namespace StringConversions
