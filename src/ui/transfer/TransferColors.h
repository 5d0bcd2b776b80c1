#pragma once
// The colours that carry meaning in the transfer windows: the red of a failure and the green of
// a success, each kept readable on the background it is drawn on.
#include <QColor>

namespace TransferColors {
// The colour with its hue kept and its lightness moved away from the background until it reads as
// text there (4.5:1); unchanged when it already does.
QColor Readable(const QColor& colour, const QColor& background);

// RGB DC 00 05, the transfer windows' error red and the firmware log's error lines.
QColor ErrorText(const QColor& background);
// RGB CC 00 00, the firmware log's time-out line.
QColor TimeoutText(const QColor& background);
// RGB 00 CC 00, the firmware log's "Success" line.
QColor SuccessText(const QColor& background);
}  // namespace TransferColors
