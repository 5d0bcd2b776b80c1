#pragma once
// The drawing part of VestroUIHelpers: tiles of the live views and value limits used in layouts.
#include <QtGlobal>
#include <concepts>

class QPainter;

namespace VestroUIHelpers {
// value limited to minimum..maximum. The minimum is tested first, so with minimum > maximum a
// value at or above the minimum gives the maximum.
qint64 Pin(qint64 value, qint64 minimum, qint64 maximum);
// The same for unsigned 32-bit values, compared unsigned.
quint32 Pin(quint32 value, quint32 minimum, quint32 maximum);
// Signed arguments of other widths (int, mixed) take the 64-bit form.
template <std::signed_integral Value, std::signed_integral Minimum, std::signed_integral Maximum>
qint64 Pin(Value value, Minimum minimum, Maximum maximum) {
  return Pin(qint64(value), qint64(minimum), qint64(maximum));
}
// A tile with corners of 10: selected ones in the selection colour, others tinted by hue (0-1,
// negative for neutral grey) and outlined. The painter's pen and brush are restored.
void DrawPanelBackground(QPainter& painter, int left, int top, int width, int height, bool selected, double hue);
}  // namespace VestroUIHelpers
