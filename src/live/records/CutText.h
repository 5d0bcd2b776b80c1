#pragma once
// Text from a controller as a live view shows it: at most a given number of bytes of UTF-8, cut at
// a character's start and ended by "…" when cut, so a view never converts or lays out a line
// longer than it can show.
#include <QByteArrayView>
#include <QString>

namespace CutText {
// What a cut text ends in.
inline const QChar kEllipsis(0x2026);
// The bytes as text; longer than maximumBytes: their first maximumBytes (less the bytes of a
// character cut in two) and "…".
QString FromUtf8(QByteArrayView bytes, qsizetype maximumBytes);
}  // namespace CutText
