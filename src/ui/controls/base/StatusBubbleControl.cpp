#include "base/StatusBubbleControl.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ColorExtensions.h"
#include "ResourcePictures.h"
#include "StringExtensionsTruncate.h"

namespace {
struct Look {
  const char* bullet;
  qint64 uiColour;
};

// Indexed by status.
constexpr Look kLooks[] = {{"Bullet_Green", 38}, {"Bullet_Warning", 41}, {"Bullet_Red", 40}};

// Half circles at both ends: corner arcs as wide and high as the bubble.
QPainterPath Pill(const QRectF& area) {
  QPainterPath path;
  path.addRoundedRect(area, area.height() / 2, area.height() / 2);
  return path;
}
}  // namespace

StatusBubbleControl::StatusBubbleControl(QWidget* parent) : QWidget(parent) {}

void StatusBubbleControl::setCaption(const QString& text) {
  mCaption = text;
  update();
}

void StatusBubbleControl::paintEvent(QPaintEvent*) {
  if (status < kGood || status > kError) return;
  const Look& look = kLooks[status];
  const QImage bullet = ResourcePictures::Picture(QString::fromLatin1(look.bullet));
  const QColor colour = ColorExtensions::UIColor(look.uiColour);
  const QColor outline = QColor::fromHsvF(colour.hsvHueF(), colour.hsvSaturationF(), colour.valueF() * 0.75);

  QPainter painter(this);
  const QFontMetricsF metrics(painter.font());
  const double height = this->height();
  const double margin = (height - bullet.height()) / 2;
  // A bubble that fits its caption is never wider than the control.
  const double width =
      align == kFill ? this->width()
                     : std::min(double(qint64(bullet.width() + metrics.horizontalAdvance(mCaption) + 4 * margin)),
                                double(this->width()));
  double left = 0;
  if (align == kCentre) left = double(qint64((this->width() - width) / 2));
  if (align == kRight) left = double(qint64(this->width() - width));

  painter.setRenderHint(QPainter::Antialiasing);
  QColor tint = colour;
  tint.setAlphaF(0.15f);
  painter.fillPath(Pill(QRectF(left, 0, width, height)), tint);
  // The 1-pixel line runs inside the bubble's edges, as the fill does.
  painter.setPen(QPen(outline, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(Pill(QRectF(left + 0.5, 0.5, width - 1, height - 1)));

  painter.drawImage(QPointF(left + margin, margin), bullet);
  // The caption keeps the bubble's hue, shaded to be readable on the tint; one that does not fit
  // ends in an ellipsis clear of the bubble's rounded end.
  const QColor tinted = ColorExtensions::Mix(palette().color(backgroundRole()), colour, 0.15);
  painter.setPen(ColorExtensions::Legible(outline, tinted));
  const double textLeft = left + margin + bullet.width() + margin;
  const double baseline = metrics.ascent() + (height - metrics.height()) / 2;
  const double end = left + width;
  QString caption = mCaption;
  // A bubble fitted to its caption is cut to whole pixels: a pixel's slack still fits.
  if (metrics.horizontalAdvance(caption) > end - 2 * margin - textLeft + 1) {
    const double room = end - std::max(2 * margin, height / 2) - textLeft;
    caption = StringExtensions::Truncate(caption, painter.fontMetrics(), qint64(std::max(room, 0.0)));
  }
  painter.drawText(QPointF(textLeft, baseline), caption);
}
