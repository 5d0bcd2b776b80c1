#include "devicelist/ListBanner.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "ColorExtensions.h"

namespace ListBanner {
void Paint(QWidget& viewport, const QString& firstLine, const QString& secondLine) {
  QPainter g(&viewport);
  g.setRenderHint(QPainter::Antialiasing, true);
  // The list's own font, bold and italic; the band holds its two lines, each cut with "…" to the
  // band's width when the list is narrow.
  QFont font = viewport.font();
  font.setBold(true);
  font.setItalic(true);
  g.setFont(font);
  const QFontMetricsF metrics(font);
  const qreal line = metrics.height();
  const QRectF box(20, 12, viewport.width() - 40, 2 * line + 9);
  QColor green = ColorExtensions::UIColor(38);
  green.setAlpha(64);
  g.setPen(Qt::NoPen);
  g.setBrush(green);
  g.drawRoundedRect(box, 16, 16);
  // The band's green over the list's own background, so the text is judged on what shows.
  const QColor behind =
      ColorExtensions::Mix(viewport.palette().color(QPalette::Base), ColorExtensions::UIColor(38), 0.25);
  g.setPen(ColorExtensions::Legible(ColorExtensions::UIColor(22), behind));
  const qreal room = std::max<qreal>(0, box.width() - 24);
  g.drawText(QRectF(box.left(), box.top() + 4, box.width(), line), Qt::AlignCenter,
             metrics.elidedText(firstLine, Qt::ElideRight, room));
  g.drawText(QRectF(box.left(), box.top() + 4 + line, box.width(), line), Qt::AlignCenter,
             metrics.elidedText(secondLine, Qt::ElideRight, room));
}
}  // namespace ListBanner
