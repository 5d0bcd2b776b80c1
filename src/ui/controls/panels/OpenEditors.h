#pragma once
// What the user is still typing into on a page, ended the same way for every page before the
// page is left (another section, Close, Quit, Save), as going elsewhere by hand would end it:
// a popover opened from the page loses activation, the open cell of a list is taken (the list's
// own check applies), and the field with the keyboard focus loses it, so that it hands on what it
// holds.
#include <QString>

class QAbstractItemView;
class QWidget;

namespace OpenEditors {
// False when a list's open cell holds a text the list refuses: the cell stays open with it and
// nothing further is ended; `refusedIn`, when given, is set to that list.
bool End(QWidget& page, QAbstractItemView** refusedIn = nullptr);
// The editor of the list's open cell; none when no cell is open.
QWidget* CellEditor(const QAbstractItemView& list);
// The text in the list's open cell; empty when none is open.
QString OpenCellText(const QAbstractItemView& list);
}  // namespace OpenEditors
