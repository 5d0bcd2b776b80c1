#pragma once
// The colours that carry meaning in the transfer windows: the red of a failure and the green of
// a success, each shaded to read as text on the background it is drawn on
// (ColorExtensions::Legible).
#include <QColor>

class QProgressBar;

namespace TransferColors {
// RGB DC 00 05, the transfer windows' error red and the firmware log's error lines.
QColor ErrorText(const QColor& background);
// RGB CC 00 00, the firmware log's time-out line.
QColor TimeoutText(const QColor& background);
// RGB 00 CC 00, the firmware log's "Success" line.
QColor SuccessText(const QColor& background);
// Ends a transfer's bar in the failed state: filled where it stopped, in the failure's red rather
// than the palette's progress blue. Ended (true) gives it back its normal colour and fills it.
void EndBar(QProgressBar& bar, bool succeeded);
}  // namespace TransferColors
