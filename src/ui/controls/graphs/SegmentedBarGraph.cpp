#include "graphs/SegmentedBarGraph.h"

#include <QPainter>
#include <algorithm>

#include "ColorExtensions.h"

SegmentedBarGraph::SegmentedBarGraph(QWidget* parent) : QWidget(parent) {}

void SegmentedBarGraph::setMinimum(double value) {
  mMinimum = value;
  update();
}

void SegmentedBarGraph::setMaximum(double value) {
  mMaximum = value;
  update();
}

void SegmentedBarGraph::setValue(float value) {
  mValue = value;
  update();
}

void SegmentedBarGraph::setSegments(qint64 count) {
  mSegments = count;
  CalcSegmentWidth();
  update();
}

void SegmentedBarGraph::CalcSegmentWidth() {
  // Without segments there is nothing to divide the width among.
  if (mSegments <= 0) {
    mSegmentWidth = 0;
    return;
  }
  const double available = border ? width() - 3.0 : double(width());
  mSegmentWidth = qint64(available / double(mSegments) - 1.0);
}

void SegmentedBarGraph::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mOpened) return;
  mOpened = true;
  CalcSegmentWidth();
}

void SegmentedBarGraph::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor disabled = ColorExtensions::UIColor(42);
  int x = 0, y = 0, segmentHeight = height();
  if (border) {
    painter.setPen(disabled);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    x = 3;
    y = 3;
    segmentHeight = height() - 6;
  }
  if (mSegments <= 0) return;
  const double step = (mMaximum - mMinimum) / double(mSegments);
  double threshold = mMinimum + step;
  // A width computed while the meter had no size yet can be negative: such segments are empty.
  const int segmentWidth = int(std::max<qint64>(mSegmentWidth, 0));
  // Segments past the right edge cannot be seen; a huge count must not stall the paint.
  for (qint64 i = 0; i < mSegments && x < width(); ++i) {
    const QColor colour = !isEnabled() ? disabled : double(mValue) > threshold ? onColor : offColor;
    if (segmentWidth > 0) painter.fillRect(x, y, segmentWidth, segmentHeight, colour);
    x += segmentWidth + 1;
    threshold += step;
  }
}
