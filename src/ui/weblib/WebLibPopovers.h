#pragma once
// Where a window the page opens beside itself goes, for an anchor point and a side, and how the
// help popover closes when the user turns to another window.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace WebLibPopovers {
enum class Side { Bottom, Top, Right, Left };
// "top", "right" and "left"; any other word is the bottom.
Side SideOf(const QString& location);
// The window's top left, in global coordinates, for a popover of `size` opening on `side` of the
// global anchor point, kept inside `room` where it fits.
QPoint Placement(const QPoint& anchor, const QSize& size, Side side, const QRect& room);
// Makes the window close when the user turns to another window, as a popover does.
void CloseOnDeactivation(QWidget& window);
}  // namespace WebLibPopovers
