#include "base/FlowGrid.h"

#include <QEvent>
#include <QGridLayout>
#include <QStyle>
#include <QWidgetItem>
#include <algorithm>

FlowGrid::FlowGrid(int parts, int maximumColumns, int gap, QWidget* parent)
    : QWidget(parent), mParts(std::max(1, parts)), mMaximumColumns(std::max(1, maximumColumns)), mGap(gap) {
  mGrid = new QGridLayout(this);
  mGrid->setContentsMargins(0, 0, 0, 0);
}

void FlowGrid::AddCell(const QList<QWidget*>& widgets, int stretch) {
  // The grid takes the widgets in as its own children.
  mCells.append(widgets.first(std::min<qsizetype>(widgets.size(), mParts)));
  mStretches.append(stretch);
  Arrange(mColumns == 0 ? mMaximumColumns : mColumns);
}

int FlowGrid::WidthFor(int columns, bool preferred) const {
  int spacing = mGrid->horizontalSpacing();
  if (spacing < 0) spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this);
  const QMargins margins = mGrid->contentsMargins();
  // As the grid measures a column: the widest of its widgets, as a layout takes each one.
  int width = margins.left() + margins.right() + (columns - 1) * mGap + std::max(0, columns * mParts - 1) * spacing;
  for (int column = 0; column < columns; ++column) {
    for (int part = 0; part < mParts; ++part) {
      int widest = 0;
      for (qsizetype cell = column; cell < mCells.size(); cell += columns)
        if (part < mCells[cell].size()) {
          const QWidgetItem item(mCells[cell][part]);
          widest = std::max(widest, (preferred ? item.sizeHint() : item.minimumSize()).width());
        }
      width += widest;
    }
  }
  return width;
}

int FlowGrid::ColumnsFor(int width) const {
  const int most = int(std::clamp<qsizetype>(mCells.size(), 1, mMaximumColumns));
  for (int columns = most; columns > 1; --columns)
    if (WidthFor(columns, true) <= width) return columns;
  return 1;
}

void FlowGrid::Arrange(int columns) {
  for (const QList<QWidget*>& cell : std::as_const(mCells))
    for (QWidget* widget : cell) mGrid->removeWidget(widget);
  // Each cell takes its parts' columns and one more for the gap after it.
  const int stride = mParts + 1;
  for (int column = 0; column < mMaximumColumns * stride; ++column) {
    mGrid->setColumnStretch(column, 0);
    mGrid->setColumnMinimumWidth(column, 0);
  }
  for (qsizetype i = 0; i < mCells.size(); ++i) {
    const int row = int(i / columns), column = int(i % columns) * stride;
    // A cell that takes no share of the room keeps its own width, at the left of its column.
    const Qt::Alignment align = mStretches[i] == 0 ? Qt::AlignLeft : Qt::Alignment();
    for (qsizetype part = 0; part < mCells[i].size(); ++part)
      mGrid->addWidget(mCells[i][part], row, column + int(part), align);
  }
  for (int column = 0; column < columns; ++column) {
    int stretch = 0;
    for (qsizetype cell = column; cell < mCells.size(); cell += columns) stretch = std::max(stretch, mStretches[cell]);
    mGrid->setColumnStretch(column * stride + mParts - 1, stretch);
    if (column + 1 < columns) mGrid->setColumnMinimumWidth(column * stride + mParts, mGap);
  }
  mColumns = columns;
  updateGeometry();
}

QSize FlowGrid::minimumSizeHint() const {
  // One cell a row at the least; the height of the rows as they are now, which a narrower width
  // changes at the next layout.
  return QSize(WidthFor(1, false), mGrid->minimumSize().height());
}

bool FlowGrid::event(QEvent* event) {
  // A widget that asks for more or less room may change how many cells fit a row.
  if (event->type() == QEvent::LayoutRequest && !mCells.isEmpty()) {
    const int columns = ColumnsFor(width());
    if (columns != mColumns) Arrange(columns);
  }
  return QWidget::event(event);
}

void FlowGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int columns = ColumnsFor(width());
  if (columns != mColumns) Arrange(columns);
}
