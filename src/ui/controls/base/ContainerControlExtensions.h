#pragma once
// Placing a container control by its edges; its edge locks as DesktopUIExtensions sets them.
#include <QWidget>

namespace ContainerControlExtensions {
// Right and bottom are always edges.
void SetPosition(QWidget& container, qint64 left, qint64 top, qint64 right, qint64 bottom, qint64 lockFlags);
}  // namespace ContainerControlExtensions
