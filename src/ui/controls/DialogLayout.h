#pragma once
// The parts every small dialog is laid out from, so that they all look alike: the column of its
// contents with the margins of the design, and the row of its buttons at the bottom right.
#include <QList>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace DialogLayout {
// The width a dialog button keeps at the least, so that short captions make buttons alike.
constexpr int kButtonWidth = 80;

// The dialog's own column: 20 pixels from its sides, 14 from its top, 16 from its bottom. The
// dialog keeps the height its wrapped texts need at its width (KeepHeightForWidth).
QVBoxLayout* Column(QWidget* dialog);
// Qt sizes a window by its layout's minimum, which leaves out how much taller wrapped text gets
// as the window narrows: the window is kept at least as tall as its layout needs at its width.
void KeepHeightForWidth(QWidget* window);
// The buttons in the order given, at the right end of a row, each at least kButtonWidth wide.
QHBoxLayout* ButtonRow(const QList<QPushButton*>& buttons);
}  // namespace DialogLayout
