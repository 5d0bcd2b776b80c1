#pragma once
// Fonts the drawn controls name by their platform role rather than by family.
#include <QFont>

namespace PlatformFonts {

// The platform's small system font. A size of 0 or less keeps the platform's own size.
QFont SmallSystem(qreal points = 0);

}  // namespace PlatformFonts
