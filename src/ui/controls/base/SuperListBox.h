#pragma once
// The list box every list of the application is built on: a table view over its own rows
// (SuperListRows), which lays out only the rows it shows, one height for every row, whatever
// their number (a hierarchy is shown through row depths, as flat rows). On top of the view:
// section rows (first-column text beginning with "-") that cannot be selected, picture badges in
// the row tag, one hover-lit button per row in the first cell's tag, a hover column whose cells
// act as buttons, a selection change the owner may refuse, a separate report of changes made by
// the user's mouse or keyboard, validated in-place editing, look-ups by name and section, and a
// sort that reports no user change.
//
// Events with an answer are std::function hooks (unset answers false); the others are signals.
#include <QDrag>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QList>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct SuperListBoxButton {
  QPixmap buttonHover;
  QPixmap buttonNormal;
  QPixmap darkButtonHover;   // null: buttonHover serves the dark appearance too
  QPixmap darkButtonNormal;  // null: buttonNormal serves the dark appearance too
  bool hover = false;
};
using SuperListBoxButtonPtr = std::shared_ptr<SuperListBoxButton>;
Q_DECLARE_METATYPE(SuperListBoxButtonPtr)

class SuperListHeader;
class SuperListRow;
class SuperListRows;

class SuperListBox : public QTableView {
  Q_OBJECT
 public:
  explicit SuperListBox(QWidget* parent = nullptr);
  ~SuperListBox() override;

  // How far a cell's text stands from the cell's left edge, and stops short of its right one.
  static constexpr qint64 kTextInset = 4;
  // Measuring every text of a long list would stall the window: a list's column widths measure
  // the texts of its first kMeasuredRows rows, of each column the kMeasuredTexts longest.
  static constexpr int kMeasuredRows = 1000;
  static constexpr int kMeasuredTexts = 32;
  // The work the column widths have done so far: the passes that set them, and the texts measured
  // for them. Rows that come or change are measured once each, and the widths are set again only
  // once what the texts need has changed, once a turn of the event loop however many rows came.
  // Texts and characters are counted where they are handed over to be measured, the texts an
  // owner draws (CellDrawnText) as a cell's own: one text a cell, whatever pieces it is drawn in.
  struct WidthWork {
    qint64 passes = 0;
    qint64 measuredTexts = 0;
    // The characters handed to the font's metrics (each text only as far as the view is wide).
    qint64 measuredCharacters = 0;
  };
  const WidthWork& widthWork() const { return mWidthWork; }

  // Owner-settable state.
  bool dragRealImage = false;
  bool forceUserChanged = false;
  qint64 hoverColumn = -1;
  QPointF hoverDeadZone;
  bool hoverInButton = false;
  qint64 hoverRow = -1;
  bool Indent = false;
  // The cell last pressed or opened, where it is now: rows put in, taken out or sorted above it
  // move it along, so the second half of a double click acts on the row its first half pressed,
  // whatever a reply did to the rows between the two. -1 once that row has gone, or once any of
  // its texts changes (SetRows, SetCellText): a list rebuilt in place gives it another record's
  // texts. A refresh that only changes the same record's own texts drops it too, so the second
  // half then opens nothing; it never opens another record.
  qint64 lastRow() const;
  qint64 lastColumn() const { return mLastColumn; }
  void SetLastCell(qint64 row, qint64 column);
  // The cell being edited (-1: none), where it is now: rows put in, taken out or sorted above it
  // move it along, and it goes with its row.
  qint64 editingColumn() const { return mEditing.isValid() ? mEditing.column() : -1; }
  qint64 editingRow() const { return mEditing.isValid() ? mEditing.row() : -1; }
  qint64 hoverButtonRow() const { return mHoverButton; }

  // Events the owner answers.
  std::function<bool(qint64 row, qint64 column, qint64 x, qint64 y)> CellClick;
  std::function<void(QPainter& g, qint64 row, qint64 column, qint64& x, qint64 y)> CellIconPaint;
  std::function<bool(QDrag& drag, qint64 row)> DragRow;
  std::function<bool()> HandleEditCopy;
  std::function<bool()> HandleEditCut;
  std::function<bool()> HandleEditPaste;
  std::function<bool(const QString& key)> KeyDown;
  std::function<bool(qint64 x, qint64 y)> MouseDown;
  std::function<bool(QPainter& g, qint64 row, qint64 column)> PaintCellBackground;
  std::function<bool(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, bool dragging)> PaintCellText;
  std::function<bool(qint64 first, qint64 second, qint64 column, qint64& result)> RowComparison;
  std::function<bool(qint64 current, qint64 next)> SelectionWillChange;
  std::function<bool(qint64 row, qint64 column, const QString& text)> ValidateCell;
  // What an owner that paints a cell's text itself draws there, where that is not the cell's text
  // in the list's font (another font, other words than a sort key the cell holds, a mark or indent
  // before it): the room of its own first, then its texts in their fonts. The list measures them
  // as it measures its own, each only as far as the view is wide, so a huge value from outside
  // costs no more than the view shows.
  struct DrawnText {
    double lead = 0;
    QList<std::pair<QString, QFont>> texts;
  };
  // The column widths are shared by what the owner draws. None leaves the measure to the list. It
  // is asked for empty cells too: an owner that draws its values from rows of its own, leaving the
  // cells empty, says here what it draws in them (none, or nothing, where it draws nothing).
  std::function<std::optional<DrawnText>(qint64 row, qint64 column)> CellDrawnText;
  // What the owner draws in rows `first` to `last` changed while their cells did not: they are
  // drawn and measured anew (CellDrawnText), and the columns shared again.
  void CellsDrawnAnew(qint64 first, qint64 last);

  // Columns and their headings (the header is hidden until shown).
  QHeaderView* header() const { return horizontalHeader(); }
  int columnCount() const;
  void setColumnCount(int columns);
  // The headings; the columns become at least as many as there are headings.
  void setHeaderLabels(const QStringList& headings);
  QString HeadingText(int column) const;
  void setHeaderHidden(bool hidden);
  bool isHeaderHidden() const;
  // A few words above the rows (below the headings) that say what the rows shown are not, as
  // plain text wrapped to the list's width; empty for none. An empty list says its empty text.
  void setNotice(const QString& text);
  QString notice() const;

  // Rows and cells, as the list keeps them.
  qint64 RowCount() const;
  // The view's model, which holds the rows.
  SuperListRows& rows() const { return *mRows; }
  void AddRow(const QStringList& cells);
  // Inserts one row before row `at`.
  void InsertRow(qint64 at, const QStringList& cells) { InsertRows(at, {cells}, 0, {QVariant()}); }
  void AddRows(const QList<QStringList>& rows);
  // Inserts rows before row `at`, each already at `depth` and holding its tag (`tags` has one per
  // row): a single change of the list however many rows go in.
  void InsertRows(qint64 at, const QList<QStringList>& rows, qint64 depth, const QVariantList& tags);
  void RemoveRow(qint64 row);
  void DeleteAllRows();
  void clear() { DeleteAllRows(); }
  // The rows' texts become `rows`: the rows there keep their items and take only the texts that
  // differ, rows past them are added and those left over removed, each at once. A list rebuilt
  // from its owner's data so makes no item anew and keeps its layout, selection and scroll place;
  // tags and depths stay with the rows. The changed cells are told as one range of the model's
  // dataChanged (no itemChanged for each).
  void SetRows(const QList<QStringList>& rows);
  QString CellText(qint64 row, qint64 column) const;
  void SetCellText(qint64 row, qint64 column, const QString& text);
  QVariant RowTag(qint64 row) const;
  void SetRowTag(qint64 row, const QVariant& tag);
  QVariant CellTag(qint64 row, qint64 column) const;
  void SetCellTag(qint64 row, qint64 column, const QVariant& tag);
  // A cell's other values by role (its tool tip, font, check state), as a view reads them.
  QVariant CellValue(qint64 row, qint64 column, int role) const;
  void SetCellValue(qint64 row, qint64 column, int role, const QVariant& value);
  void SetCellToolTip(qint64 row, qint64 column, const QString& text) {
    SetCellValue(row, column, Qt::ToolTipRole, text.isEmpty() ? QVariant() : QVariant(text));
  }
  // What the user may do with a row's cells (Qt::ItemIsEditable, Qt::ItemIsUserCheckable, ...).
  Qt::ItemFlags RowFlags(qint64 row) const;
  void SetRowFlags(qint64 row, Qt::ItemFlags flags);
  // The row's first cell across every column (a heading row); false: one cell a column.
  void SetRowSpanned(qint64 row, bool spanned);
  bool RowSpanned(qint64 row) const { return Row(row) && columnSpan(int(row), 0) > 1; }
  qint64 RowDepth(qint64 row) const;
  void SetRowDepth(qint64 row, qint64 depth);
  bool RowSelected(qint64 row) const;
  void SetRowSelected(qint64 row, bool selected);
  bool IsSectionRow(qint64 row) const;
  // Where the row stands in the viewport, across its width; empty outside the list.
  QRect RowRect(qint64 row) const;
  qint64 ScrollPosition() const;
  void SetScrollPosition(qint64 row);
  // Each row's height; 0 leaves it to the font.
  void SetDefaultRowHeight(qint64 height);
  qint64 RowHeight() const;
  // What an empty list says in place of rows (in the banner of ListBanner, lines wrapped to its
  // width), telling the user what to do.
  QString emptyText() const { return mEmptyText; }
  void setEmptyText(const QString& text);
  // Comma-separated column widths: pixels, "N%" of the list's width, or "N*" shares of the rest.
  // They are the widths the columns are designed to: a column that cuts its texts takes the room
  // a stretching column holds beyond its own texts, as the rows come and go. A width the user
  // drags a divider to is kept (ColumnWidths holds it), gives no room to another's text and takes
  // none for its own; the others share the rest at once. It holds through later widths the owner
  // sets, which give way to it: the owner's percentages of the other columns share what it leaves
  // of theirs. Only an owner's "0" (the column hidden) or ResetColumnWidths ends it.
  void SetColumnWidths(const QString& widths);
  // The widths as given, whatever the user dragged (another layout of the columns).
  void ResetColumnWidths(const QString& widths);
  QString ColumnWidths() const { return mColumnWidths; }
  // A column is never narrower than its heading (while the header shows) nor than the room `text`
  // takes in the list's font, whatever its width says: a text the column must show whole. Where
  // these need more than the list has, the list scrolls sideways (when it may).
  void SetColumnLeastText(int column, const QString& text);
  // The width the column's heading needs: its text, and beside it the sort indicator wherever the
  // list may be sorted by the column (a pressable heading) or is sorted by it.
  int HeadingWidth(int column) const;
  // The width the list needs to show every column of `widths` (as SetColumnWidths takes them)
  // whole without scrolling sideways: pixel columns at their widths, the others at the least their
  // headings and least texts need, with the frame and the vertical scroll bar.
  int LeastWidth(const QString& widths) const;
  // Expanding or collapsing a row raises RowExpanding or RowCollapsing; the owner adds or removes
  // the rows below it.
  void SetRowExpanded(qint64 row, bool expanded);
  bool RowExpanded(qint64 row) const;

  // Selection.
  qint64 selectedRow() const;
  void setSelectedRow(qint64 row);
  QList<qint64> SelectedRows() const;
  QString GetSelectedItemName() const;
  virtual void MakeSureSelectionIsVisible();
  // Chooses the row as a click of the user's does: the owner may keep the selection where it is
  // (SelectionWillChange), else the row is selected, scrolled to and reported as the user's
  // change. False when the selection was kept.
  bool ChooseRow(qint64 row);

  // Sections: numbering A counts rows above the first section as section -1 and a section row as
  // item -1; numbering B counts them as section 0, and a section row as item 0 of the section
  // it opens.
  virtual qint64 RowSection(qint64 row) const;
  virtual qint64 GetFirstRowOfSection(qint64 section) const;
  virtual void GetSectionAndItemFromRow(qint64 row, qint64& section, qint64& item) const;
  virtual void GetSectionedSelection(qint64& section, qint64& item) const;
  virtual void SetSectionedSelection(qint64 section, qint64 item);

  // Look-ups.
  virtual qint64 FindRowByName(const QString& name, qint64 column) const;
  virtual qint64 FindRowByNameStartsWith(const QString& prefix, qint64 column) const;
  virtual qint64 ExpandableParentForRow(qint64 row) const;

  // Badges, drawn right-aligned with the first rightmost.
  virtual QList<QPixmap> BadgeList(qint64 row) const;
  virtual bool HasBadgeList(qint64 row) const;
  virtual void SetBadgeList(qint64 row, const QList<QPixmap>& pictures);
  virtual void BadgeAdd(qint64 row, const QPixmap& picture, bool first);
  virtual void BadgeRemove(qint64 row, const QPixmap& picture);
  // The room the row's button and badges take at the right of its first cell, each with the gap
  // before it: the cell's text stops short of it, and a first column as wide as its texts holds it.
  int RowMarksWidth(qint64 row) const;

  // Row buttons.
  virtual void ButtonAdd(qint64 row, const QPixmap& normal, const QPixmap& hover, const QPixmap& darkNormal,
                         const QPixmap& darkHover);
  virtual SuperListBoxButtonPtr ButtonObject(qint64 row) const;
  virtual void SetButtonObject(qint64 row, const SuperListBoxButtonPtr& button);
  virtual void ButtonRemove(qint64 row);

  virtual void EditCellBegin(qint64 row, qint64 column);
  // Takes the text of the cell under edit and closes its editor at once (CellAction), as moving
  // to another cell does; nothing while no cell is under edit. A text ValidateCell refuses is not
  // taken: the editor stays open with it, and the answer is false.
  bool EditCellEnd();
  // Closes the editor of the cell under edit without taking its text, and without CellAction: the
  // row it was opened on may no longer be what the owner's rows say. Nothing while none is open.
  void EditCellDrop();
  // Whether a cell's editor is open.
  bool CellOpen() const;
  virtual void InvalidateAllCells();
  void InvalidateCell(qint64 row, qint64 column);
  virtual void GetRowColors(bool selected, QColor& text, QColor& background) const;
  // Sorts by the sort column (the heading's sort indicator; the first column, ascending, when none
  // is shown): rows of one parent among themselves, each row's deeper rows staying under it.
  virtual void SortWithNoUpdates();
  // Moves the rows `rows` (their places now, rows without deeper rows) to `places` (their places
  // after, one for each), the other rows keeping their order; the selection stays with its rows
  // and no user change is reported. Only those rows are taken out and put back.
  void PlaceRows(const QList<qint64>& rows, const QList<qint64>& places);
  // Headings the user may press: a press sorts by that column, a press on the sort column the
  // other way; a heading without text does nothing. Off by default.
  void setHeadingsPressable(bool pressable);
  // The column the list sorts by, -1 when none was chosen (the rows keep their order).
  qint64 sortColumn() const;
  bool sortAscending() const;
  // Chooses the sort column and direction (-1: none) and sorts.
  void SetSort(qint64 column, bool ascending);

  // Draws a cell's text from x on the baseline y, in the cell's own coordinates as the painting
  // handlers and PaintCellText have them, cut with "…" kTextInset short of where the user sees the
  // cell end, and `reserved` pixels shorter still where the cell draws something at its right (the
  // row's badges). The cell's painter is clipped to what shows of it (ShownCellWidth): a column
  // partly scrolled out of the view ends at the view's edge. The one way the list and every owner
  // cut a cell's text. Unclipped (the picture of a dragged row), the text is laid out only as far
  // as the picture shows it.
  static void DrawCellText(QPainter& g, qint64 x, qint64 y, const QString& text, qint64 reserved = 0);
  // The room DrawCellText gives a text drawn from x: to kTextInset short of where the user sees
  // the cell end, `reserved` pixels shorter still; unclipped, as far as the picture reaches. An
  // owner that draws a cell's text in runs of its own ends them there.
  static qint64 CellTextRoom(const QPainter& g, qint64 x, qint64 reserved = 0);
  // Where a line drawn across `row` from x in its cell `first` starts, in that cell's coordinates:
  // at x, or as much further right as the list is scrolled sideways past the cell's start, so that
  // the line reads from the view's left edge. A section's heading and an owner's line across cells
  // start there.
  qint64 LineTextStart(qint64 row, qint64 first, qint64 x) const;
  // The room CellTextRoom gives a line an owner draws across the cells `first` to `last` of `row`
  // from LineTextStart(row, first, x): to kTextInset short of where the user sees the last of them
  // end.
  qint64 LineTextRoom(qint64 row, qint64 first, qint64 last, qint64 x) const;
  // How much of `cell` (in the viewport) shows: up to the view's edge, whether the list scrolls
  // sideways or not. A text drawn across cells ends where what shows of them ends.
  int ShownCellWidth(const QRect& cell) const;

  // Handlers of the list's own events; subclasses may extend them. A cell's text is drawn in the
  // `width` that shows of it (ShownCellWidth), its painter clipped there.
  virtual bool HandlePaintCellBackground(QPainter& g, qint64 row, qint64 column, int width, int height);
  virtual bool HandlePaintCellText(QPainter& g, qint64 row, qint64 column, qint64 x, qint64 y, int width,
                                   int height);
  virtual bool HandleCellPressed(qint64 row, qint64 column, qint64 x, qint64 y);
  virtual bool HandleKeyDown(const QString& key);
  // Chooses the row `next` gives from the chosen one (-1, or the chosen one: none to move to), the
  // open cell taken first, as the arrow keys and Page Up and Page Down move. True: the key was the
  // list's.
  bool MoveChosenRow(const std::function<qint64(qint64 from)>& next);
  virtual bool HandleDragRow(QDrag& drag, qint64 row);
  virtual bool EditCopy();
  virtual bool EditCut();
  virtual bool EditPaste();
  // The picture of a row's cells shown while it is dragged, and what paints it on a painter of
  // that picture's size.
  QPixmap DragPicture(qint64 row);
  void PaintDragPicture(QPainter& g, qint64 row);

 signals:
  void ButtonAction(qint64 row);
  void CellAction(qint64 row, qint64 column);
  void DoublePressed();
  void HoverAction(qint64 row);
  void HoverContextualAction(qint64 row, qint64 x, qint64 y);
  void MouseExit();
  void MouseMove(qint64 x, qint64 y);
  void Opening();
  void RowCollapsing(qint64 row);
  void RowExpanding(qint64 row);
  void SelectionChanged();
  void UserChanged();
  // The user dragged a column divider: ColumnWidths holds the column's new width.
  void ColumnResized(qint64 column);
  // The user pressed a heading and the rows are sorted as sortColumn and sortAscending say.
  void HeadingPressed(qint64 column);

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void changeEvent(QEvent* event) override;
  // A sideways scroll moves the view's edge along the cells, and with it where their texts end.
  void scrollContentsBy(int dx, int dy) override;
  // Rows that go move the current row off them, and the platform chooses the row it lands on
  // (one row chosen at most): with none chosen, that is a row nobody chose. In a list that chooses
  // one row, the current row goes with them there and nothing is chosen.
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  // Home and End go to the first and the last row, Left and Right scroll sideways: the keys move
  // through rows, as in every list, not through cells.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

  // The row at a place, which stays the same object while the row moves; none outside the list.
  const SuperListRow* Row(qint64 row) const;
  // The place of a row of this list; -1 for none.
  qint64 RowOf(const SuperListRow* row) const;

 private:
  friend class SuperListBoxDelegate;
  // Every row is as tall as the first one's cells ask (or the default height): the view needs no
  // height of any other row.
  void UpdateRowHeight();
  // The view's spans stand at row numbers: after a new order of the rows they are set again where
  // their rows went.
  void SpanRowsAgain();
  QSet<const SuperListRow*> mSpannedRows;
  // The row selected as rows began to move.
  qint64 mSelectedBeforeMove = -1;
  qint64 RowAt(const QPoint& point) const;
  qint64 ColumnAt(const QPoint& point) const;
  bool IsSelectionVisible() const;
  void ScrollSelectionToMiddle();
  void ApplyColumnWidths();
  // The width each column's widest text takes as its cells draw it (0 for none): of the first
  // kMeasuredRows rows, the kMeasuredTexts longest texts of each column, each measured as far as
  // the view's width shows it (a text wider than the view needs no exact width). Only the rows
  // that came or changed since the last answer are measured, unless a change leaves the texts
  // measured unable to tell (then all are measured again).
  QList<double> ColumnTextWidths() const;
  // What ColumnTextWidths measured: the view's width it measured to and, of each column, the
  // texts measured with their rows, lengths and widths (the indent left out); a column holding
  // fewer than kMeasuredTexts holds every text of the rows measured. Beside them the rows that
  // came or changed since, not yet measured.
  struct MeasuredText {
    const SuperListRow* row = nullptr;
    qsizetype length = 0;
    double width = 0;
  };
  struct MeasuredTexts {
    bool valid = false;
    int most = 0;
    QList<QList<MeasuredText>> columns;
    // Of each column, the empty cells its owner draws in (CellDrawnText), with the width drawn.
    QList<QHash<const SuperListRow*, double>> drawn;
    QSet<const SuperListRow*> changed;
  };
  mutable MeasuredTexts mMeasured;
  mutable WidthWork mWidthWork;
  // What the texts needed when the widths were last set.
  QList<double> mSharedTextWidths;
  void MeasureAgain();
  // Shares the width again after this turn of the event loop, once for all its changes, where
  // what the texts need has changed.
  void ShareAgain();
  // Rows `first` to `last` changed, came or are about to go: what was measured follows them.
  void NoteChangedRows(int first, int last);
  void NoteRowsCame(int first, int last);
  void NoteRowsLeaving(int first, int last);
  void MeasureAllTexts(int most) const;
  // Measures the changed rows into what was measured; false when that cannot tell the answer.
  bool MeasureChangedRows() const;
  double MeasureText(const SuperListRow& row, int column, const QFontMetricsF& listMetrics) const;
  // Asks the owner how wide it draws in an empty cell, into what was measured.
  void MeasureDrawnCell(const SuperListRow& row, int column) const;
  // The one place a cell's text meets the font's metrics: only as far as the view is wide.
  double Advance(const QFontMetricsF& metrics, const QString& text) const;
  // The width of what the owner draws in the cell (CellDrawnText), none where it leaves it to the
  // list; counted as one text.
  std::optional<double> OwnerDrawnWidth(const SuperListRow& row, int column) const;
  // Moves room a column does not need (a stretching one's first) to the columns that cut their
  // texts, which need `texts` (ColumnTextWidths).
  void GiveStretchedRoom(const QStringList& fields, const QList<double>& texts, QList<double>& widths) const;
  // Narrows the columns where they need more than the list's width: what each holds beyond what
  // it keeps, then the sort indicator's room beside the headings it does not stand on.
  void FitColumnsToView(QList<double>& widths, const QList<double>& texts) const;
  // The last column ends at the view's edge where the list does not scroll sideways, never
  // narrower than its least useful width (UsefulColumnWidths): the others give way first.
  void EndLastColumnInView(QList<double>& widths, const QList<double>& texts) const;
  // Each column's least useful width: its heading's first letters and "…" (while the header shows
  // one), else its cells' first letters and "…" (its texts, measured `texts`, where shorter); a
  // least text (SetColumnLeastText) whole.
  QList<double> UsefulColumnWidths(const QList<double>& texts) const;
  // Whether the owner lets the list scroll sideways (its horizontal scroll bar policy), whatever
  // bar ShowSidewaysBar shows.
  bool ScrollsSideways() const;
  // A list the owner keeps within its width (ScrollBarAlwaysOff) shows its horizontal scroll bar
  // while its columns reach past the view, and hides it again once they fit.
  void ShowSidewaysBar();
  bool mSidewaysBar = false;
  // What each column keeps when it gives room to another or to the view (columns' texts measured
  // `texts`): its texts and its least width (LeastColumnWidths); a column of neither texts nor
  // heading keeps its width.
  // `indicator` as LeastColumnWidths takes it.
  QList<double> KeptColumnWidths(const QList<double>& texts, bool indicator = true) const;
  // The room the sort indicator takes beside a heading.
  double IndicatorRoom() const;
  // Each column's least width: its heading's (while the header shows) and its least text's.
  // `indicator` false leaves out the sort indicator's room beside the headings it does not stand
  // on: room a cut text may take, as the columns are laid out again when the indicator moves.
  QList<double> LeastColumnWidths(bool indicator = true) const;
  // The user dragged the column from `was` pixels wide to `width`.
  void KeepDraggedWidth(int column, int was, int width);
  // A field of the column widths in pixels of the view; none for a share of the rest ("*").
  std::optional<double> FieldPixels(const QString& field) const;
  // The columns given a percentage, but those the user dragged, take or give `freed` pixels
  // alike: what dragged columns leave of the room the owner gave them (or take beyond it). Where
  // a column takes the rest of the width (a share "*", or the last one given no width), it does.
  void ShareFreedRoom(QStringList& fields, double freed) const;
  void HeadingPress(int column);
  void ShowSort(qint64 column, bool ascending);
  void OnPlatformSelectionChanged();
  void ReportSelection(bool doublePressed);
  qint64 MoveOffSectionRow();
  void HandleMouseDrag(const QPoint& point);
  void HandleMouseUp(const QPoint& point);
  void HandleMouseMove(const QPoint& point);
  void HandleMouseExit();
  void ClearHotButton(bool redrawWhenHot);
  // What stands between a row's button, its badges and the cell's edge.
  static constexpr int kMarkGap = 2;
  // The picture a row's button shows now: hovered or not, in the appearance's variant.
  static const QPixmap& ButtonPicture(const SuperListBoxButton& button);
  // Where a row's button lies in its first cell (the cell's coordinates) of which `shown` pixels
  // show (ShownCellWidth): at the right of what shows, in the middle of the row's height. Drawn
  // there, and pressed there only.
  static QRect ButtonRect(const SuperListBoxButton& button, int shown, int height);
  // The row whose button is drawn under `point` (in the viewport), -1 where none is.
  qint64 RowButtonAt(const QPoint& point) const;
  void SelectOnly(const QList<qint64>& rows);

  SuperListRows* mRows;
  SuperListHeader* mHeader;
  QPersistentModelIndex mEditing;
  QPersistentModelIndex mLastPressed;
  qint64 mLastColumn = 0;
  qint64 mHoverButton = -1;
  bool mHoverMouseDown = false;
  bool mKeyboardNav = false;
  // The row last reported selected; rows put in or taken out above it move it along.
  QPersistentModelIndex mLastSelected;
  bool mMouseDown = false;
  qint64 mSurpressUserChanged = 0;
  bool mOpened = false;
  bool mPressConsumed = false;
  bool mMovingOffSection = false;
  qint64 mDefaultRowHeight = 0;
  QString mColumnWidths;
  QHash<int, QString> mLeastTexts;
  QString mEmptyText;
  bool mApplyingWidths = false;
  // The left button is held on the header: a section resized now is the user's drag.
  bool mHeaderHeld = false;
  bool mSharingAgain = false;
  // The columns whose widths the user dragged since the widths were last reset: they keep them,
  // giving way only where the others need the room for their least widths.
  QSet<int> mDraggedColumns;
  QPointer<QLineEdit> mEditor;
  // The cell editor open now, whatever its kind: closes of any other are not this view's.
  QPointer<QWidget> mOpenEditor;
  // The sort column and direction when a heading press began.
  std::pair<qint64, bool> mSortAtPress{-1, true};
};
