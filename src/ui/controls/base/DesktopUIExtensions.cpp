#include "base/DesktopUIExtensions.h"

#include <algorithm>

namespace DesktopUIExtensions {
qint64 Bottom(const QWidget& control) { return qint64(control.y()) + control.height(); }
qint64 Right(const QWidget& control) { return qint64(control.x()) + control.width(); }
qint64 CenterX(const QWidget& control) { return qint64(double(control.x()) + double(control.width()) / 2); }

void SetLocks(QWidget& control, qint64 lockFlags) {
  if (lockFlags < 0) return;
  control.setProperty("LockLeft", (lockFlags & kLockLeft) != 0);
  control.setProperty("LockTop", (lockFlags & kLockTop) != 0);
  control.setProperty("LockRight", (lockFlags & kLockRight) != 0);
  control.setProperty("LockBottom", (lockFlags & kLockBottom) != 0);
}

void FollowContainerResize(QWidget& container, const QSize& oldSize) {
  const int dx = container.width() - oldSize.width();
  const int dy = container.height() - oldSize.height();
  if (dx == 0 && dy == 0) return;
  for (QWidget* control : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    QRect frame = control->geometry();
    if (control->property("LockRight").toBool()) {
      if (control->property("LockLeft").toBool()) {
        frame.setWidth(std::max(0, frame.width() + dx));
      } else {
        frame.translate(dx, 0);
      }
    }
    if (control->property("LockBottom").toBool()) {
      if (control->property("LockTop").toBool()) {
        frame.setHeight(std::max(0, frame.height() + dy));
      } else {
        frame.translate(0, dy);
      }
    }
    if (frame != control->geometry()) control->setGeometry(frame);
  }
}

void SetPosition(QWidget& control, qint64 left, qint64 top, qint64 right, qint64 bottom, qint64 lockFlags) {
  const qint64 width = right < 0 ? -right : right - left;
  const qint64 height = bottom < 0 ? -bottom : bottom - top;
  control.setGeometry(int(left), int(top), int(width), int(height));
  SetLocks(control, lockFlags);
}

void SetRightBottom(QWidget& control, qint64 right, qint64 bottom, qint64 lockFlags) {
  control.resize(int(right - control.x()), int(bottom - control.y()));
  SetLocks(control, lockFlags);
}

void StretchBottom(QWidget& control, qint64 y) { control.resize(control.width(), int(y - control.y())); }
void StretchRight(QWidget& control, qint64 x) { control.resize(int(x - control.x()), control.height()); }

qint64 SetLeft(QWidget& control, qint64 value, bool delta) {
  const qint64 shift = delta ? value : value - control.x();
  control.setGeometry(int(control.x() + shift), control.y(), int(control.width() - shift), control.height());
  return shift;
}

void CascadeBottomLeftOf(QWidget& control, const QWidget& other, qint64 lockFlags) {
  control.move(other.x(), int(Bottom(other) - 1));
  SetLocks(control, lockFlags);
}

void CascadeRightOf(QWidget& control, const QWidget& other, qint64 lockFlags) {
  control.move(int(Right(other) - 1), other.y());
  SetLocks(control, lockFlags);
}

void CascadeTopLeftOf(QWidget& control, const QWidget& container, qint64 lockFlags) {
  control.move(container.x(), container.y() - control.height() + 1);
  SetLocks(control, lockFlags);
}

void PlaceOnto(QWidget& control, const QWidget& area, qint64 left, qint64 top, qint64 right, qint64 bottom) {
  control.setGeometry(int(area.x() + left), int(area.y() + top), int(area.width() - left - right),
                      int(area.height() - top - bottom));
}
}  // namespace DesktopUIExtensions
