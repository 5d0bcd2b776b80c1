#include "base/ContainerControlExtensions.h"

#include "base/DesktopUIExtensions.h"

namespace ContainerControlExtensions {
void SetPosition(QWidget& container, qint64 left, qint64 top, qint64 right, qint64 bottom, qint64 lockFlags) {
  container.setGeometry(int(left), int(top), int(right - left), int(bottom - top));
  DesktopUIExtensions::SetLocks(container, lockFlags);
}
}  // namespace ContainerControlExtensions
