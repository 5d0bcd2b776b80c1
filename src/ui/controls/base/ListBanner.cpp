#include "base/ListBanner.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QWidget>
#include <algorithm>

#include "ColorExtensions.h"

namespace {
// Draws the band with the lines, wrapped or cut to its width.
void PaintBanner(QWidget& viewport, const QStringList& lines, bool wrap) {
  QPainter g(&viewport);
  g.setRenderHint(QPainter::Antialiasing, true);
  // The list's own font, bold and italic.
  QFont font = viewport.font();
  font.setBold(true);
  font.setItalic(true);
  g.setFont(font);
  const QFontMetricsF metrics(font);
  const qreal width = std::max<qreal>(0, viewport.width() - 40);
  const qreal room = std::max<qreal>(0, width - 24);
  QList<QRectF> places;
  qreal height = 0;
  for (const QString& line : lines) {
    const qreal tall = wrap ? metrics.boundingRect(QRectF(0, 0, room, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, line)
                                  .height()
                            : metrics.height();
    places.append(QRectF(20 + 12, 12 + 4 + height, room, std::max(tall, metrics.height())));
    height += places.constLast().height();
  }
  const QRectF box(20, 12, width, height + 9);
  QColor green = ColorExtensions::UIColor(38);
  green.setAlpha(64);
  g.setPen(Qt::NoPen);
  g.setBrush(green);
  g.drawRoundedRect(box, 16, 16);
  // The band's green over the list's own background, so the text is judged on what shows.
  const QColor behind =
      ColorExtensions::Mix(viewport.palette().color(QPalette::Base), ColorExtensions::UIColor(38), 0.25);
  g.setPen(ColorExtensions::Legible(ColorExtensions::UIColor(22), behind));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (wrap)
      g.drawText(places.at(i), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, lines.at(i));
    else
      g.drawText(places.at(i), Qt::AlignCenter, metrics.elidedText(lines.at(i), Qt::ElideRight, room));
  }
}
}  // namespace

namespace ListBanner {
void Paint(QWidget& viewport, const QString& firstLine, const QString& secondLine) {
  PaintBanner(viewport, {firstLine, secondLine}, false);
}

void PaintText(QWidget& viewport, const QString& text) { PaintBanner(viewport, text.split(QLatin1Char('\n')), true); }
}  // namespace ListBanner
