#pragma once
// Placing controls and windows by their edges in code, and a few list look-ups.
// Edge locks are the boolean widget properties "LockLeft", "LockTop", "LockRight" and
// "LockBottom" that the splitters read. Lock flags: negative leaves them alone; otherwise bits
// 0-3 set LockLeft, LockTop, LockRight and LockBottom, a clear bit clearing its lock.
#include <QComboBox>
#include <QString>
#include <QTreeWidget>
#include <QVariant>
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
}  // namespace DesktopUIExtensions

namespace ContainerControlExtensions {
// Right and bottom are always edges.
void SetPosition(QWidget& container, qint64 left, qint64 top, qint64 right, qint64 bottom, qint64 lockFlags);
}  // namespace ContainerControlExtensions

namespace WindowExtensions {
qint64 Bottom(const QWidget& window);
qint64 Right(const QWidget& window);
// Centred across the parent, with its middle a third of the way down it.
void CenterOnParentWindow(QWidget& window, const QWidget& parent);
// Keeps the window above normal windows while true.
void SetIsInFloatingLayer(QWidget& window, bool floating);
}  // namespace WindowExtensions

namespace ListBoxExtensions {
// Where a list's rows keep their row tag and their cells keep their cell tags.
constexpr int kRowTagRole = Qt::UserRole + 100;
constexpr int kCellTagRole = Qt::UserRole + 101;

qint64 FirstSelectedRow(const QTreeWidget& list);
// Equal numbers, the same object, or texts equal apart from letter case.
qint64 RowWithTag(const QTreeWidget& list, const QVariant& value);
bool TagsEqual(const QVariant& a, const QVariant& b);
void SelectByText(QComboBox& popup, const QString& text);
}  // namespace ListBoxExtensions
