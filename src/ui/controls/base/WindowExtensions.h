#pragma once
// Top-level windows: their edges, centring over a parent and the floating layer.
#include <QWidget>

namespace WindowExtensions {
qint64 Bottom(const QWidget& window);
qint64 Right(const QWidget& window);
// Centred across the parent, with its middle a third of the way down it.
void CenterOnParentWindow(QWidget& window, const QWidget& parent);
// Keeps the window above normal windows while true.
void SetIsInFloatingLayer(QWidget& window, bool floating);
}  // namespace WindowExtensions
