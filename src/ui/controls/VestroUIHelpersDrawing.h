#pragma once
// The drawing part of VestroUIHelpers: tiles of the live views and value limits used in layouts.
#include <QtGlobal>

class QPainter;

namespace VestroUIHelpers {
// value limited to minimum..maximum.
qint64 Pin(qint64 value, qint64 minimum, qint64 maximum);
// A tile with corners of 10: selected ones in the selection colour, others tinted by hue (0-1,
// negative for neutral grey) and outlined. The painter's pen and brush are restored.
void DrawPanelBackground(QPainter& painter, int left, int top, int width, int height, bool selected, double hue);
}  // namespace VestroUIHelpers
