#pragma once
// The path steps the device lists share: taking the listed folder off a listed path, telling
// whether a listed path stays inside the folder that was listed, and the numbers listed names give.
#include <QString>
#include <QtGlobal>

namespace ListPaths {
// The text with the first occurrence of `part` taken out; unchanged when `part` is empty or absent.
QString WithoutFirst(const QString& text, const QString& part);
// True when the path lies below the folder (letters compared without regard to case) and has no
// "." or ".." component, so that a hostile listing cannot point a row outside the show.
bool StaysInside(const QString& path, const QString& folder);

// Whether a listed name's number lies within what a record can be numbered, either way from 0:
// eight digits, in hundredths for a cue ("12.50.cue" is 1250). A file beyond it is no record of a
// list, so that no next number worked out from a list's highest can overflow.
bool IsListedNumber(qint64 number);
// The number of a listed folder, held within the same bounds (the folder's name names its row).
qint64 ListedFolderNumber(qint64 number);
}  // namespace ListPaths
