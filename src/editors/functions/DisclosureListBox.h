#pragma once
// A list box whose rows form a hierarchy by depth: a row the owner calls expandable draws a
// disclosure triangle before its text (indented by its depth); a click on the triangle, Right
// and Left (or a double press handled by the owner) expand and collapse it. Expanding raises
// RowExpanding, in which the owner inserts the children; collapsing raises RowCollapsing and
// then removes the rows below it that are deeper than it.
#include <functional>

#include "base/SuperListBox.h"

class DisclosureListBox : public SuperListBox {
  Q_OBJECT
 public:
  explicit DisclosureListBox(QWidget* parent = nullptr);

  // False: a flat list, whose rows take no room for triangles.
  bool hierarchical = true;
  // Answered by the owner; unset: no row is expandable.
  std::function<bool(qint64 row)> IsRowExpandable;

  // The x at which a row's own text begins (after indentation and triangle).
  qint64 TextIndent(qint64 depth) const;
  // Whether a selected row is drawn in the emphasized selection (white text and pictures).
  static bool EmphasizedSelection(const SuperListBox& list, qint64 row);

 protected:
  bool HandlePaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, int width, int height) override;
  bool HandleCellPressed(qint64 row, qint64 column, qint64 x, qint64 y) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool Expandable(qint64 row) const { return IsRowExpandable && IsRowExpandable(row); }
  void RemoveChildren(qint64 row);
};
