#pragma once
// The show editor window's navigator: a one-column list of named sections with items up to three
// levels below them, every row drawn by the control (disclosure triangles, icons, names, count
// badges, badge pictures, eject and custom buttons), opened, closed, selected and reordered by
// the user.
//
// The host builds the tree with the operations below. None of them throws on bad input: each
// clears the error state, and a failure leaves a code and a message in ErrorCode and
// ErrorMessage. Codes: 1 section name in use, 2 bad row lookup, 3 empty section name, 4 no such
// section, 5 no item, 6 section cannot collapse, 7 bad index above the target level, 8 empty item
// name, 9 item without icon, 10 bad position, 11 no item at a position, 12 removing the root,
// 13 nothing to remove from, 14 item not in the tree.
//
// Rows: one per visible node, depth first (a section, then its visible descendants, then the next
// section); a node's children are visible while it is visible and expanded, down to level 3.
// Rows are plain entries holding the node's name; the item of a row is found by counting over the
// tree. Rows follow the tree only when an operation rebuilds them (each operation says so) or the
// host calls Rebuild.
//
// Rows are 20 pixels high and names 11 pixels at the desktop's 10 point font, both growing with a
// larger font. A list taller than its room shows a scroll bar at its right edge and scrolls with
// the wheel, and selecting a row brings it into view; pointer positions are taken in list
// coordinates (scroll included), so a press always acts on the row under the pointer.
//
// Styles (Style): 0, 1 and 2 are three looks; the show editor uses 2. Any other value leaves
// section rows empty and draws items without indent or eject button.
#include <QList>
#include <QString>
#include <QWidget>

#include "SourceListItem.h"

class QPainter;
class QScrollBar;

class SourceList : public QWidget {
  Q_OBJECT
 public:
  explicit SourceList(QWidget* parent = nullptr);
  ~SourceList() override;

  // Drawing style 0, 1 or 2; read at each paint.
  qint64 Style = 0;
  // Lets the user drag an item among its siblings (off by default).
  bool EnableDragReorder = false;

  qint64 ErrorCode() const { return mErrorCode; }
  QString ErrorMessage() const { return mErrorMessage; }
  // Position within its parent of the node last appended, or of the section last inserted.
  qint64 LastItemIndex() const { return mLastItemIndex; }
  // The eject symbol U+23CF.
  static QString EjectIcon();

  // Building the tree.
  // Links item as the parent's last child (Level = parent's + 1, collapsible); rows untouched,
  // error state untouched.
  void AppendItem(const SourceListItemPtr& item, const SourceListItemPtr& parent);
  // The parent by path: (-1, -1) the section, (i, -1) its level-1 item i, (i, j) that item's
  // child j. The item needs a name and an icon; level-3 items cannot collapse. Rebuilds.
  void AppendItem(const SourceListItemPtr& item, const QString& sectionName, qint64 level1Index, qint64 level2Index);
  // Links item in front of the first child that sorts after it in natural order; rows and
  // LastItemIndex untouched.
  void AppendItemSorted(const SourceListItemPtr& item, const SourceListItemPtr& parent);
  // A new, expanded section after the last one, and its row at the end of the list.
  void AppendSection(const QString& name, bool collapsible, bool allowChildDragReordering);
  // The first node named name under a node named parentName (any parent when empty).
  SourceListItemPtr ChildWithParent(const QString& name, const QString& parentName) const;
  // Removes every section and row.
  void Clear();
  SourceListItemPtr GetSection(const QString& name);
  // A new section without items at a section index (0 .. number of sections).
  void InsertEmptySection(const QString& name, qint64 index, bool collapsible);
  // A prepared section item (its fields and children as the caller made them) at a section index.
  void InsertSection(const SourceListItemPtr& section, qint64 index);
  // Inserts at level 1 (level2Index -1), 2 (level3Index -1) or 3 of a section. Rebuilds.
  void InsertItem(const SourceListItemPtr& item, const QString& sectionName, qint64 level1Index, qint64 level2Index,
                  qint64 level3Index);
  // Removes an item (or a section) wherever it lies; the rows stay until Rebuild.
  void RemoveItem(const SourceListItemPtr& item);
  // Removes the item at a position (level 1 when level2Index is -1, level 2 when level3Index is
  // -1). Rebuilds.
  void RemoveItem(const QString& sectionName, qint64 level1Index, qint64 level2Index, qint64 level3Index);
  void RemoveSection(const QString& name);

  // Collapsing and expanding; each rebuilds the rows when it changes something.
  // By the node's own path: (i, -1) a level-1 item, (i, j) a level-2 item. No event.
  void CollapseItemAtIndex(bool collapseChildren, const QString& sectionName, qint64 level1Index, qint64 level2Index);
  void ExpandItemAtIndex(bool expandChildren, const QString& sectionName, qint64 level1Index, qint64 level2Index);
  // Always rebuild and raise CollapsedItem / ExpandedItem, with null for a row without item.
  void CollapseItemAtRow(qint64 row);
  void ExpandItemAtRow(qint64 row);
  void CollapseSection(const QString& name);
  void ExpandSection(const QString& name);
  // Expands the item (not its ancestors), rebuilds, raises ExpandedItem.
  void ExpandItem(const SourceListItemPtr& item);

  // Rows and selection.
  // Null for a row without item; code 2 for a row below 0 or past the row count.
  SourceListItemPtr ItemAtRowNumber(qint64 row);
  // -1 when the item has no row.
  qint64 RowNumberOfItem(const SourceListItemPtr& item);
  void Rebuild();
  qint64 SectionCount();
  bool SectionWithNameExists(const QString& name);
  // Expand the item's collapsed ancestors, raise SelectedItemChanged and select its row; false
  // for no item or a section.
  bool SelectItem(const SourceListItemPtr& item);
  bool SelectRow(qint64 row);
  // The item of the selected row, null when none is selected.
  SourceListItemPtr SelectedItem();

  qint64 RowCount() const { return mRows.size(); }
  // A row's height at the list's font.
  qint64 RowHeight() const;
  // The width every row's name needs without being cut, with the scroll bar's room.
  QSize sizeHint() const override;
  // The text of a row's cell (the node's name when the row was added); empty past the last row.
  QString RowText(qint64 row) const;
  // The selected row, -1 when none.
  qint64 ListIndex() const { return mListIndex; }

 signals:
  // Raised after the control has painted a cell's background or content; the painter is
  // translated and clipped to the cell, so a handler paints on top in cell coordinates.
  void CellBackgroundPaint(QPainter* g, qint64 row, qint64 column);
  void CellTextPaint(QPainter* g, qint64 row, qint64 column, qint64 x, qint64 y);
  void ClickedButton(const SourceListItemPtr& item);
  void ClickedEjectButton(const SourceListItemPtr& item);
  void CollapsedItem(const SourceListItemPtr& item);
  void ContextualClickedItem(const SourceListItemPtr& item);
  void DoubleClickedItem(const SourceListItemPtr& item);
  void DraggingItem(const SourceListItemPtr& item);
  void ExpandedItem(const SourceListItemPtr& item);
  void GotFocus();
  void LostFocus();
  void MouseEnter();
  void MouseExit();
  // In control coordinates.
  void MouseMove(qint64 x, qint64 y);
  // Raised when the list is first shown; the tree exists from construction.
  void Open();
  // The event "SelectedItem" (the name belongs to the method above): an item was selected by a
  // press, the arrow keys, SelectItem or SelectRow, also when it was selected already.
  void SelectedItemChanged(const SourceListItemPtr& item);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // The tool tip of a row's badge pictures (BadgeToolTip) while the pointer rests on them; a
  // repaint when the window is activated or deactivated.
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The visible nodes in row order, recomputed only when the tree has changed since.
  struct VisibleRows;

  // A size of the design (at the 10 point font) at the list's font.
  int Scaled(qint64 designSize) const;
  // The rows' width: the list's less the scroll bar's while it shows.
  qint64 CellWidth() const;
  // Shows the scroll bar while the rows are taller than the list, with their range.
  void UpdateScrollBar();

  void ResetErrors();
  void SetError(qint64 code, const QString& message);
  void Initialise();
  const VisibleRows& Visible();
  SourceListItemPtr FindSection(const QString& name) const;
  SourceListItemPtr NodeAtIndex(const QString& sectionName, qint64 level1Index, qint64 level2Index);
  void AnnounceSelection(const SourceListItemPtr& item);
  void SetSelectedRow(qint64 row);
  void InsertRow(qint64 row, const QString& text);
  SourceListItemPtr ItemUnderMouse();

  // Input.
  // Whether the list box selected the pressed row (no step consumed the press).
  bool PressAt(const QPoint& position, bool contextual);
  bool MouseDown();
  bool CellPressed(qint64 row, qint64 x, qint64 y, bool contextual);
  void DeselectAndRepaint(qint64 row);
  bool DragReorderRows(qint64 newPosition);
  void StorePointer(const QPoint& position);
  void TrackPointer(const QPoint& position);
  qint64 RowAtListY(qint64 y) const;

  // Painting; the painter is translated to the cell, whose size is given.
  void PaintCellBackground(QPainter& g, qint64 row, qint64 column, const QSize& cell);
  void PaintCellText(QPainter& g, qint64 row, qint64 column, const QSize& cell);
  void DrawSection(const SourceListItemPtr& item, QPainter& g, const QSize& cell);
  void DrawItem(const SourceListItemPtr& item, QPainter& g, qint64 row, const QSize& cell);
  void DrawBadge(const SourceListItemPtr& item, QPainter& g, bool selected, const QSize& cell);
  void DrawBadgeList(QPainter& g, const SourceListItemPtr& item, const QSize& cell);
  void DrawEjectButton(QPainter& g, const SourceListItemPtr& item, bool selected, const QSize& cell);
  void DrawCustomButton(QPainter& g, const SourceListItemPtr& item, const QSize& cell);
  void HighlightRow(QPainter& g, const QSize& cell);
  bool Active() const;
  // The selection shows in the accent colour while the list has the focus in an active window.
  bool Emphasized() const;
  // Whether the row shows the selection: a selected item row (a selected section does not).
  bool ShowsSelection(qint64 row);
  // What a row is filled with: the list's base colour, or the selection's.
  QColor BaseColour() const;
  QColor RowBackground(qint64 row);

  // Scrolling.
  void ScrollTo(qint64 offset);
  void ScrollRowIntoView(qint64 row);
  void RepaintRow(qint64 row);

  SourceListItemPtr Root;
  SourceListItemPtr LastItemClicked;
  SourceListItemPtr ItemBeingDragged;
  qint64 LastRowInvalidated = 0;
  qint64 mMouseX = 0;
  qint64 mMouseY = 0;
  bool HasFocus = false;
  qint64 mErrorCode = 0;
  QString mErrorMessage;
  qint64 mLastItemIndex = 0;

  QList<QString> mRows;
  qint64 mListIndex = -1;
  qint64 mScrollY = 0;
  QScrollBar* mScrollBar = nullptr;
  bool mOpened = false;
  // A left press on a row that may become a drag: the row, where it began, whether it started.
  qint64 mDragRow = -1;
  QPoint mDragStart;
  bool mDragging = false;
  std::unique_ptr<VisibleRows> mVisible;
};
