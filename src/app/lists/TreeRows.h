#pragma once
// The rows below a row of a list that shows a tree through row depths: those that follow it
// with a greater depth.
#include <QtGlobal>

class SuperListBox;

namespace TreeRows {
// The first row after `row` that is not below it (the row count when none).
qint64 End(const SuperListBox& list, qint64 row);
// Removes the rows below `row`, as a collapsed row drops them.
void RemoveRowsBelow(SuperListBox& list, qint64 row);
}  // namespace TreeRows
