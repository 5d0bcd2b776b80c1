#pragma once
// Everything the interface does with colour values: the table of user-interface colours
// for the light and dark appearance, web colour text, mixing, the display colour of
// multi-emitter fixtures and the packed form stored in trigger records.
// A colour's transparency is 255 minus its QColor alpha.
#include <QColor>
#include <QString>

namespace ColorExtensions {

// True while the application palette's window colour is dark. Read at each call, so a
// palette change shows at the next paint without any listener.
bool IsDarkAppearance();

// Entry 0-48 of the user-interface colour table for the current appearance; any other
// index gives RGB 255, 128, 0. Indices are stored by callers: the order never changes.
QColor UIColor(qint64 index);

// The colour of sRGB components as drawn on this display.
QColor CorrectSRGB(const QColor& colour);

// "#RRGGBB" for an opaque colour. With transparency: "rgba(r,g,b,o)" when allowAlpha, else
// "#RRGGBB" of the channels darkened toward black by the opacity.
QString MakeWebColor(const QColor& colour, bool allowAlpha);

// "#RRGGBB", "RRGGBB", "#RGB" or "RGB" (either case) to an opaque colour; any other length
// gives black. Reading stops at the first character that is not a hexadecimal digit.
QColor WebColor(const QString& text);

// first·(1 − fraction) + second·fraction per channel, truncated; always opaque.
QColor Mix(const QColor& first, const QColor& second, double fraction);

// The hue of a fixture's emitters (DMX levels 0-255) at full brightness; black when all are 0.
QColor RGBAToColor(qint64 red, qint64 green, qint64 blue, qint64 amber);
QColor RGBWToColor(qint64 red, qint64 green, qint64 blue, qint64 white);
QColor RGBAWToColor(qint64 red, qint64 green, qint64 blue, qint64 amber, qint64 white);

}  // namespace ColorExtensions

namespace Colors {
// Red in bits 0-7, green 8-15, blue 16-23, transparency 24-31 (the form of show records).
quint32 ColorToUInt32(const QColor& colour);
QColor UInt32ToColor(quint32 value);
}  // namespace Colors
