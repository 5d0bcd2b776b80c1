#pragma once
// The faces a keycap is drawn in on the station: "Source Sans 3" and its Black weight. Debian
// packages no Source Sans 3, so the humanist sans Lato (fonts-lato), which has a Black weight
// too, stands in wherever Source Sans 3 is not installed.
#include <QFont>
#include <QtGlobal>

namespace KeycapFonts {
// The face of a keycap's font value (2 the black face, any other value the regular one) at a
// size in pixels, which is the station's unit.
QFont Face(qint64 font, int pixels);
}  // namespace KeycapFonts
