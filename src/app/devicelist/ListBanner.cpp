#include "devicelist/ListBanner.h"

#include <QPainter>
#include <QWidget>

#include "ColorExtensions.h"

namespace ListBanner {
void Paint(QWidget& viewport, const QString& firstLine, const QString& secondLine) {
  QPainter g(&viewport);
  g.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box(20, 12, viewport.width() - 40, 43);
  QColor green = ColorExtensions::UIColor(38);
  green.setAlpha(64);
  g.setPen(Qt::NoPen);
  g.setBrush(green);
  g.drawRoundedRect(box, 16, 16);
  QFont font = g.font();
  font.setPixelSize(12);
  font.setBold(true);
  font.setItalic(true);
  g.setFont(font);
  // The band's green over the list's own background, so the text is judged on what shows.
  const QColor behind =
      ColorExtensions::Mix(viewport.palette().color(QPalette::Base), ColorExtensions::UIColor(38), 0.25);
  g.setPen(ColorExtensions::Legible(ColorExtensions::UIColor(22), behind));
  g.drawText(QRectF(box.left(), box.top() + 4, box.width(), 18), Qt::AlignCenter, firstLine);
  g.drawText(QRectF(box.left(), box.top() + 21, box.width(), 18), Qt::AlignCenter, secondLine);
}
}  // namespace ListBanner
