#pragma once
// A grid of like cells (each a few widgets side by side, as a caption and its value) that puts as
// many cells beside each other as its width holds with each at the size it asks for, up to a bound,
// and the others in further rows: a narrow page shows fewer cells a row, never a sideways scroll
// bar. Cells keep their order, read row by row. Its least width is that of one cell a row at the
// least width of its widgets (a wrapping text its longest word); it reflows whenever its width or
// the room its widgets ask for changes.
#include <QList>
#include <QWidget>

class QGridLayout;

class FlowGrid : public QWidget {
  Q_OBJECT
 public:
  // Cells of `parts` widgets each, at most `maximumColumns` cells a row, `gap` pixels between
  // cells beside each other.
  FlowGrid(int parts, int maximumColumns, int gap, QWidget* parent = nullptr);

  // Adds a cell of `parts` widgets, left to right; the last of them takes a share of the room the
  // row has left by `stretch` (a column of cells takes the largest share of its cells). A cell of
  // stretch 0 keeps its widgets' own width at the left of its column.
  void AddCell(const QList<QWidget*>& widgets, int stretch = 1);
  // Cells beside each other now.
  int columns() const { return mColumns; }
  QGridLayout* grid() const { return mGrid; }

  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The width the cells need at `columns` cells a row: at the size their widgets ask for
  // (`preferred`), or at their least.
  int WidthFor(int columns, bool preferred) const;
  // The most cells a row that `width` holds, at least one.
  int ColumnsFor(int width) const;
  void Arrange(int columns);

  QGridLayout* mGrid;
  int mParts;
  int mMaximumColumns;
  int mGap;
  int mColumns = 0;
  QList<QList<QWidget*>> mCells;
  QList<int> mStretches;
};
