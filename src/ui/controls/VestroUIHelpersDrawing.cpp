#include "VestroUIHelpersDrawing.h"

#include <QPainter>

#include "ColorExtensions.h"

namespace VestroUIHelpers {

qint64 Pin(qint64 value, qint64 minimum, qint64 maximum) {
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

quint32 Pin(quint32 value, quint32 minimum, quint32 maximum) {
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

void DrawPanelBackground(QPainter& painter, int left, int top, int width, int height, bool selected, double hue) {
  const QPen pen = painter.pen();
  const QBrush brush = painter.brush();
  QColor fill, outline;
  if (selected) {
    fill = ColorExtensions::UIColor(30);
  } else if (hue >= 0) {
    fill = QColor::fromHsvF(float(hue), 0.9f, 0.9f, 0.25f);
    outline = QColor::fromHsvF(float(hue), 0.9f, 0.75f, 0.25f);  // the tint's transparency holds for both
  } else {
    const bool dark = ColorExtensions::IsDarkAppearance();
    fill = QColor::fromHsvF(0, 0, dark ? 0.125f : 0.975f);
    outline = QColor::fromHsvF(0, 0, dark ? 0.25f : 0.85f);
  }
  painter.setPen(outline.isValid() ? QPen(outline, 1) : QPen(Qt::NoPen));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(left + 0.5, top + 0.5, width - 1, height - 1), 5, 5);
  painter.setPen(pen);
  painter.setBrush(brush);
}

}  // namespace VestroUIHelpers
