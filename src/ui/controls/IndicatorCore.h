#pragma once
// Drawing and decoding of indicator lamps: the LEDs of the live views and of the controller's
// board indicators.
#include <QColor>
#include <QtGlobal>

class QPainter;

namespace IndicatorCore {
// An LED filling the painter's device: a disc inset by 1 pixel in the colour, ringed in #333333
// with a 2-pixel pen. The painter's state is restored afterwards.
void DrawLED(QPainter& painter, const QColor& colour);
// An LED as a circle of the radius centred on (x, y), all three cut to whole pixels.
void DrawLED(QPainter& painter, const QColor& colour, double x, double y, double radius);
// Whether an LED of the flash type is lit in phase step (0-7 in a one-second cycle of eight):
// 1 slow, 2 medium, 3 fast, 4 on with two short gaps; any other type is always lit.
bool GetLEDFlashState(quint8 flashType, qint64 step);
// Decodes a board indicator byte into the lit colour, the colour of the dark phases and the
// flash type. Unknown codes give a steady brown-orange.
void GetLEDInfoFromPCBValue(quint8 value, QColor& onColour, QColor& offColour, quint8& flashType);
}  // namespace IndicatorCore
