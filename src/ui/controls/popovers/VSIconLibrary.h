#pragma once
// The 107 single-colour pictures a keycap can show, numbered 1 to 107. Each is a complete SVG
// document (a 64 x 64 view box, filled paths and circles without any colour of their own, so
// it takes the colour it is rendered in), compiled into the program from resources/keycaps.
#include <QString>
#include <QtGlobal>

namespace VSIconLibrary {
constexpr qint64 kCount = 107;

// The document of an entry; empty for every number outside 1 to 107.
QString SVG(qint64 number);
// The name the keycap editor lists ("Home" ... "Chevron Down"); empty outside 1 to 107. Two
// entries share the name "Forward".
QString Name(qint64 number);
}  // namespace VSIconLibrary
