#include "WebLibPopovers.h"

#include <QEvent>

namespace WebLibPopovers {

Side SideOf(const QString& location) {
  if (location == QLatin1String("top")) return Side::Top;
  if (location == QLatin1String("right")) return Side::Right;
  if (location == QLatin1String("left")) return Side::Left;
  return Side::Bottom;
}

QPoint Placement(const QPoint& anchor, const QSize& size, Side side, const QRect& room) {
  QPoint topLeft;
  switch (side) {
    case Side::Top: topLeft = QPoint(anchor.x() - size.width() / 2, anchor.y() - size.height()); break;
    case Side::Right: topLeft = QPoint(anchor.x(), anchor.y() - size.height() / 2); break;
    case Side::Left: topLeft = QPoint(anchor.x() - size.width(), anchor.y() - size.height() / 2); break;
    case Side::Bottom: topLeft = QPoint(anchor.x() - size.width() / 2, anchor.y()); break;
  }
  if (room.isValid()) {
    topLeft.setX(qBound(room.left(), topLeft.x(), qMax(room.left(), room.right() + 1 - size.width())));
    topLeft.setY(qBound(room.top(), topLeft.y(), qMax(room.top(), room.bottom() + 1 - size.height())));
  }
  return topLeft;
}

namespace {
class DeactivationCloser : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && event->type() == QEvent::WindowDeactivate && window->isVisible()) window->close();
    return false;
  }
};
}  // namespace

void CloseOnDeactivation(QWidget& window) {
  const QString name = QStringLiteral("closeOnDeactivation");
  if (window.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* closer = new DeactivationCloser(&window);
  closer->setObjectName(name);
  window.installEventFilter(closer);
}

}  // namespace WebLibPopovers
