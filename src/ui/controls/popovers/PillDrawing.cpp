#include "popovers/PillDrawing.h"

#include <QPainter>

#include "StringExtensionsTruncate.h"

int PillDrawing::PillWidth(const QPainter& g, const QString& text, int controlWidth) {
  const int width = int(g.fontMetrics().horizontalAdvance(text) + 16 + 4);
  return qMin(width, controlWidth);
}

void PillDrawing::DrawPill(QPainter& g, int width, int height, int corner, const QColor& fill, const QColor& border) {
  g.save();
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(border);
  g.setBrush(fill);
  const qreal radius = corner / 2.0;
  g.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), radius, radius);
  g.restore();
}

void PillDrawing::DrawPillText(QPainter& g, const QString& text, int width, int height, const QColor& colour) {
  const QFontMetrics metrics = g.fontMetrics();
  const QString shown = StringExtensions::Truncate(text, metrics, width - 16);
  g.setPen(colour);
  g.drawText(8, int(metrics.ascent() + (height - metrics.height()) / 2.0), shown);
}
