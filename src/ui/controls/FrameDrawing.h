#pragma once
// The outline of a rectangle as the drawn controls mean it: with the current 1-pixel pen, on
// exactly the rectangle's outer pixels (a plain drawRect would reach one pixel further).
#include <QPainter>
#include <QRect>

namespace FrameDrawing {

inline void FrameRect(QPainter& g, const QRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  g.setBrush(Qt::NoBrush);
  g.drawRect(r.x(), r.y(), r.width() - 1, r.height() - 1);
}

}  // namespace FrameDrawing
