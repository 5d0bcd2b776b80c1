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
// The named system colours are read from the application palette at each call: text,
// secondary text, links, selection, window, field, control and fill colours follow the
// desktop's theme. Text entries (4, 22-24, 28, 33, 42, 45) are shaded where needed to reach
// kTextShading on the window and on field backgrounds, and the selection fill (30) so that
// the highlighted text (0) reaches it on the selection. The application's own entries, the find
// highlight and the colours that carry meaning (35, 37-41) keep their RGB values.
QColor UIColor(qint64 index);

// The contrast text needs against what it is drawn on (WCAG level AA for body text), and the one
// marks that are not text need to be seen (triangles, outlines of controls).
constexpr double kTextContrast = 4.5;
constexpr double kGraphicContrast = 3.0;
// What text colours are shaded to: a little above kTextContrast, because the antialiased strokes
// of small text come out a shade nearer the background than the colour they are drawn in.
constexpr double kTextShading = 5.0;

// Contrast ratio of two colours, 1 to 21, from their relative luminance; transparency ignored.
double ContrastRatio(const QColor& first, const QColor& second);

// The colour as text on the background: unchanged when it reaches the contrast, otherwise with
// its hue and saturation kept and its lightness moved away from the background just far enough
// (darker on a light background, lighter on a dark one). Where even black or white cannot reach
// the contrast, the one of them that comes closest. Always opaque. Shading a coloured shape
// against the fixed text drawn on it works the same way (the ratio is symmetric).
QColor Legible(const QColor& colour, const QColor& background, double contrast = kTextShading);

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
