#pragma once
// The path steps the device lists share: taking the listed folder off a listed path, and telling
// whether a listed path stays inside the folder that was listed.
#include <QString>

namespace ListPaths {
// The text with the first occurrence of `part` taken out; unchanged when `part` is empty or absent.
QString WithoutFirst(const QString& text, const QString& part);
// True when the path lies below the folder (letters compared without regard to case) and has no
// "." or ".." component, so that a hostile listing cannot point a row outside the show.
bool StaysInside(const QString& path, const QString& folder);
}  // namespace ListPaths
