#include "base/WindowExtensions.h"

#include <QScreen>

namespace WindowExtensions {
qint64 Bottom(const QWidget& window) { return qint64(window.y()) + window.height(); }
qint64 Right(const QWidget& window) { return qint64(window.x()) + window.width(); }

void CenterOnParentWindow(QWidget& window, const QWidget& parent) {
  const qint64 left = qint64(double(parent.x()) + double(parent.width()) / 2 - double(window.width()) / 2);
  const qint64 top = qint64(double(parent.y()) + double(parent.height()) / 3 - double(window.height()) / 2);
  window.move(int(left), int(top));
}

void SetIsInFloatingLayer(QWidget& window, bool floating) {
  const bool wasVisible = window.isVisible();
  window.setWindowFlag(Qt::WindowStaysOnTopHint, floating);
  // Changing a window flag hides the window; bring it back as it was.
  if (wasVisible) window.show();
}

QPoint KeepOnScreen(const QPoint& topLeft, const QSize& size, const QScreen* screen) {
  if (!screen) return topLeft;
  const QRect room = screen->availableGeometry();
  return QPoint(qBound(room.x(), topLeft.x(), qMax(room.x(), room.x() + room.width() - size.width())),
                qBound(room.y(), topLeft.y(), qMax(room.y(), room.y() + room.height() - size.height())));
}
}  // namespace WindowExtensions
