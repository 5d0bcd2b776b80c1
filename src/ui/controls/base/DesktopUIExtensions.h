#pragma once
// Placing controls by their edges in code.
// Edge locks are the boolean widget properties "LockLeft", "LockTop", "LockRight" and
// "LockBottom" that the splitters read. Lock flags: negative leaves them alone; otherwise bits
// 0-3 set LockLeft, LockTop, LockRight and LockBottom, a clear bit clearing its lock.
#include <QWidget>

namespace DesktopUIExtensions {
// The bits of lock flags.
constexpr qint64 kLockLeft = 1, kLockTop = 2, kLockRight = 4, kLockBottom = 8;
qint64 Bottom(const QWidget& control);
qint64 Right(const QWidget& control);
qint64 CenterX(const QWidget& control);
// A negative right or bottom is a width or height rather than an edge.
void SetPosition(QWidget& control, qint64 left, qint64 top, qint64 right, qint64 bottom, qint64 lockFlags);
void SetRightBottom(QWidget& control, qint64 right, qint64 bottom, qint64 lockFlags);
void StretchBottom(QWidget& control, qint64 y);
void StretchRight(QWidget& control, qint64 x);
// Moves the left edge keeping the right edge; answers how far it moved (right is positive).
qint64 SetLeft(QWidget& control, qint64 value, bool delta);
void CascadeBottomLeftOf(QWidget& control, const QWidget& other, qint64 lockFlags);
void CascadeRightOf(QWidget& control, const QWidget& other, qint64 lockFlags);
void CascadeTopLeftOf(QWidget& control, const QWidget& container, qint64 lockFlags);
void PlaceOnto(QWidget& control, const QWidget& area, qint64 left, qint64 top, qint64 right, qint64 bottom);
void SetLocks(QWidget& control, qint64 lockFlags);
// The container changed size from oldSize: each child control follows its edge locks (locked to
// both sides it stretches; locked to the far side only it moves; locked to neither far side it
// stays). Controls without locks stay where they are.
void FollowContainerResize(QWidget& container, const QSize& oldSize);
}  // namespace DesktopUIExtensions
