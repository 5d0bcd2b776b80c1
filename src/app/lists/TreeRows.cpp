#include "lists/TreeRows.h"

#include "base/SuperListBox.h"

namespace TreeRows {

qint64 End(const SuperListBox& list, qint64 row) {
  const qint64 depth = list.RowDepth(row);
  qint64 end = row + 1;
  while (end < list.RowCount() && list.RowDepth(end) > depth) ++end;
  return end;
}

void RemoveRowsBelow(SuperListBox& list, qint64 row) {
  for (qint64 below = End(list, row) - 1; below > row; --below) list.RemoveRow(below);
}

}  // namespace TreeRows
