#include "popovers/VSMenuButtonThumbnail.h"

#include <QPainter>

namespace {
constexpr qreal kPen = 3;
}  // namespace

VSMenuButtonThumbnail::VSMenuButtonThumbnail(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFocusPolicy(Qt::NoFocus);
}

void VSMenuButtonThumbnail::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(borderColor, kPen));
  g.setBrush(Qt::NoBrush);
  // The whole line inside the control: the ring's outer edge is the control's edge.
  g.drawEllipse(QRectF(kPen / 2, kPen / 2, width() - kPen, height() - kPen));
}
