#include "base/WindowScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {
// The frame a window was last fitted with, so it is fitted again only when its frame changes.
constexpr const char* kFittedFrame = "vsFittedFrame";

bool WindowScreenFitWanted(const QWidget& window) {
  if (!window.isWindow()) return false;
  const Qt::WindowType type = window.windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

QMargins WindowScreenFitOwnFrame(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}
}  // namespace

namespace WindowScreenFit {

QMargins Frame(const QWidget& window) {
  const QMargins own = WindowScreenFitOwnFrame(window);
  if (!own.isNull() || window.windowFlags().testFlag(Qt::FramelessWindowHint)) return own;
  QMargins largest;
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible() || !WindowScreenFitWanted(*other) ||
        other->windowFlags().testFlag(Qt::FramelessWindowHint))
      continue;
    const QMargins frame = WindowScreenFitOwnFrame(*other);
    largest = QMargins(std::max(largest.left(), frame.left()), std::max(largest.top(), frame.top()),
                       std::max(largest.right(), frame.right()), std::max(largest.bottom(), frame.bottom()));
  }
  return largest;
}

QScreen* ScreenOf(const QWidget& window) {
  if (QScreen* at = QGuiApplication::screenAt(window.frameGeometry().center())) return at;
  if (QScreen* own = window.screen()) return own;
  return QGuiApplication::primaryScreen();
}

QSize Room(const QScreen& screen, const QMargins& frame) {
  return screen.availableGeometry().size().shrunkBy(frame).expandedTo(QSize(1, 1));
}

void Fit(QWidget& window) {
  if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QScreen* screen = ScreenOf(window);
  if (!screen) return;
  const QMargins frame = Frame(window);
  window.setProperty(kFittedFrame, QVariant::fromValue(frame));
  const QSize room = Room(*screen, frame);
  const QSize least = window.minimumSize();
  if (least.width() > room.width() || least.height() > room.height()) window.setMinimumSize(least.boundedTo(room));
  if (window.width() > room.width() || window.height() > room.height()) window.resize(window.size().boundedTo(room));
  // The window's position is its frame's corner; a window already wholly on the area stays where
  // the program or the window system put it.
  const QRect area = screen->availableGeometry();
  const QRect outer(window.pos(), window.size().grownBy(frame));
  if (area.contains(outer)) return;
  const QPoint corner(std::clamp(outer.x(), area.x(), std::max(area.x(), area.right() + 1 - outer.width())),
                      std::clamp(outer.y(), area.y(), std::max(area.y(), area.bottom() + 1 - outer.height())));
  window.move(corner);
}

Filter::Filter(QObject* owner) : QObject(owner) {
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

bool Filter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Show && type != QEvent::Move && type != QEvent::WindowActivate)
    return QObject::eventFilter(watched, event);
  auto* window = qobject_cast<QWidget*>(watched);
  if (!window || !WindowScreenFitWanted(*window)) return QObject::eventFilter(watched, event);
  if (type == QEvent::Show) {
    Fit(*window);
  } else if (window->isVisible()) {
    // The window system frames a window after it is shown: fitted then with another window's
    // frame (or none), it is fitted again with its own.
    const QMargins own = WindowScreenFitOwnFrame(*window);
    if (own != window->property(kFittedFrame).value<QMargins>()) Fit(*window);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace WindowScreenFit
