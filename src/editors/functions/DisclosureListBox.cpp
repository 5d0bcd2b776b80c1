#include "DisclosureListBox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ColorExtensions.h"

namespace {
constexpr qint64 kDisclosureStep = 14;
}  // namespace

DisclosureListBox::DisclosureListBox(QWidget* parent) : SuperListBox(parent) {
  connect(this, &SuperListBox::RowCollapsing, this, &DisclosureListBox::RemoveChildren);
}

qint64 DisclosureListBox::TextIndent(qint64 depth) const { return hierarchical ? (depth + 1) * kDisclosureStep : 0; }

bool DisclosureListBox::EmphasizedSelection(const SuperListBox& list, qint64 row) {
  return list.RowSelected(row) && list.isActiveWindow() && list.hasFocus();
}

bool DisclosureListBox::HandlePaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, int width,
                                            int height) {
  if (column != 0) return SuperListBox::HandlePaintCellText(g, row, column, x, y, width, height);
  const qint64 depth = RowDepth(row);
  if (Expandable(row)) {
    // The triangle takes the row's text colour, so it reads on a selection too.
    QColor text, background;
    GetRowColors(RowSelected(row), text, background);
    const double left = double(x + depth * kDisclosureStep);
    const double middle = height / 2.0;
    QPainterPath triangle;
    if (RowExpanded(row)) {
      triangle.moveTo(left, middle - 2.5);
      triangle.lineTo(left + 8, middle - 2.5);
      triangle.lineTo(left + 4, middle + 2.5);
    } else {
      triangle.moveTo(left + 1.5, middle - 4);
      triangle.lineTo(left + 6.5, middle);
      triangle.lineTo(left + 1.5, middle + 4);
    }
    triangle.closeSubpath();
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.fillPath(triangle, RowSelected(row) ? text : ColorExtensions::UIColor(22));
    g.restore();
  }
  return SuperListBox::HandlePaintCellText(g, row, column, x + TextIndent(depth), y, width, height);
}

bool DisclosureListBox::HandleCellPressed(qint64 row, qint64 column, qint64 x, qint64 y) {
  if (row >= 0 && row < RowCount() && column == 0 && Expandable(row)) {
    const qint64 left = RowDepth(row) * kDisclosureStep;
    if (x >= left && x < left + kDisclosureStep + 4) {
      SetLastCell(row, column);
      SetRowExpanded(row, !RowExpanded(row));
      return true;
    }
  }
  return SuperListBox::HandleCellPressed(row, column, x, y);
}

void DisclosureListBox::keyPressEvent(QKeyEvent* event) {
  const qint64 row = selectedRow();
  if (row >= 0 && event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left) && Expandable(row)) {
    const bool expand = event->key() == Qt::Key_Right;
    if (RowExpanded(row) != expand) SetRowExpanded(row, expand);
    return;
  }
  SuperListBox::keyPressEvent(event);
}

void DisclosureListBox::RemoveChildren(qint64 row) {
  const qint64 depth = RowDepth(row);
  while (row + 1 < RowCount() && RowDepth(row + 1) > depth) RemoveRow(row + 1);
}
