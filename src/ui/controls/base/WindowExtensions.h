#pragma once
// Top-level windows: their edges, centring over a parent, the floating layer and keeping them on
// the screen.
#include <QPoint>
#include <QSize>
#include <QWidget>

class QScreen;

namespace WindowExtensions {
qint64 Bottom(const QWidget& window);
qint64 Right(const QWidget& window);
// Centred across the parent, with its middle a third of the way down it.
void CenterOnParentWindow(QWidget& window, const QWidget& parent);
// Keeps the window above normal windows while true.
void SetIsInFloatingLayer(QWidget& window, bool floating);
// The top-left corner nearest to topLeft at which a window of that size lies within the screen's
// available area; a window larger than the area keeps its top-left corner inside it. Without a
// screen the point is kept.
QPoint KeepOnScreen(const QPoint& topLeft, const QSize& size, const QScreen* screen);
}  // namespace WindowExtensions
