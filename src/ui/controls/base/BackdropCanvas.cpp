#include "base/BackdropCanvas.h"

#include <QPainter>

BackdropCanvas::BackdropCanvas(QWidget* parent) : QWidget(parent) {}

void BackdropCanvas::setBackdrop(const QImage& picture) {
  mBackdrop = picture;
  update();
}

void BackdropCanvas::paintEvent(QPaintEvent*) {
  if (mBackdrop.isNull()) return;
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), mBackdrop);
}
