#pragma once
// Orders names the way a person reads them: runs of digits count as numbers, so "item2" comes
// before "item10", and letters compare without regard to case.
#include <QString>
#include <QtGlobal>

namespace NaturalOrder {
// -1 when a sorts before b, 0 when they count as equal, 1 when a sorts after b.
//
// Spaces are removed first; the rest splits into runs of ASCII letters and runs of ASCII digits,
// every other character only separating runs. Runs compare pairwise: two digit runs by value
// (read through double precision, leading zeros ignored), otherwise as text ignoring case, a
// digit before any letter. When all pairs up to the shorter list agree, fewer runs sort first.
// Digit runs beyond the signed 64-bit range all count as its largest value.
qint64 NaturalSort(const QString& a, const QString& b);
}  // namespace NaturalOrder
