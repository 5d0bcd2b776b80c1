#pragma once
// Fonts the drawn controls name by their platform role rather than by family, and fonts fitted
// to the room a drawn label has.
#include <QFont>
#include <QString>

namespace PlatformFonts {

// The platform's small system font. A size of 0 or less keeps the platform's own size.
QFont SmallSystem(qreal points = 0);

// The font as it is when the text fits `width` pixels; otherwise its condensed form, then that
// form a pixel smaller at a time down to `smallestPixels`, whichever fits first. When none fits,
// the smallest: the caller shortens the text itself.
QFont FittedToWidth(QFont font, const QString& text, qreal width, int smallestPixels = 8);

}  // namespace PlatformFonts
