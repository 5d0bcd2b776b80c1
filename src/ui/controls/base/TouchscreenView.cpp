#include "base/TouchscreenView.h"

#include <QMouseEvent>
#include <cmath>

#include "base/LenientPNG.h"

namespace {
QPoint PixelOf(const QMouseEvent* event) {
  const QPointF position = event->position();
  return QPoint(int(std::floor(position.x())), int(std::floor(position.y())));
}
}  // namespace

TouchscreenView::TouchscreenView(QWidget* parent) : BackdropCanvas(parent) {}

void TouchscreenView::SetPNGData(const QByteArray& data) { setBackdrop(LenientPNG::Decode(data)); }

bool TouchscreenView::Inside(const QPoint& point) const { return rect().contains(point); }

void TouchscreenView::Send(TouchKind kind, const QPoint& point) {
  if (mVestro) mVestro->SendFrontPanelEventMessage(kind, qint16(point.x()), qint16(point.y()));
  mLastX = point.x();
  mLastY = point.y();
}

void TouchscreenView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = PixelOf(event);
  if (Inside(point)) Send(kPress, point);
  // Accepted wherever it lands, so that the moves and the release of this press come here.
  event->accept();
}

void TouchscreenView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = PixelOf(event);
  if (Inside(point) && point != QPoint(mLastX, mLastY)) Send(kDrag, point);
}

void TouchscreenView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint point = PixelOf(event);
  if (Inside(point)) {
    Send(kRelease, point);
  } else {
    Send(kRelease, QPoint(mLastX, mLastY));
  }
}
