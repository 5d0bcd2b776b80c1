#pragma once
// Two bars that show a quantity: BarGraph, a passive level bar coloured by thresholds, and
// BarGraphControl, a row of numbered segments of which the user picks one.
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QWidget>

// A framed horizontal bar filled from the left in proportion to a value between 0 and 1. The
// fill is green, yellow or red from the given levels up, and barColor below levelGreen.
class BarGraph : public QWidget {
  Q_OBJECT
 public:
  explicit BarGraph(QWidget* parent = nullptr);

  // 2 draws a second frame inside the first; any other value a single frame.
  qint64 border = 1;
  // Thresholds, inclusive, compared with the unclamped value at each paint.
  float levelGreen = 0.0f;
  float levelRed = 0.85f;
  float levelYellow = 0.6f;

  QColor barColor() const { return mBarColor; }
  void setBarColor(const QColor& colour);
  float value() const { return mValue; }
  // Stored as given: values outside 0..1 still choose the colour, the bar is drawn clamped.
  void setValue(float value);

  // The fill colour the current value gets.
  QColor LevelColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor mBarColor = QColor(0, 0, 0);
  float mValue = 0.0f;
};

// A row of numbered segments (segment i is labelled i + 1), one of them selected and marked by
// arrows above and below it, chosen by clicking or dragging; green runs from the first segment
// to the selected one. Segments above limitIndex are greyed and cannot be chosen: the value
// never exceeds the limit.
class BarGraphControl : public QWidget {
  Q_OBJECT
 public:
  explicit BarGraphControl(QWidget* parent = nullptr);

  // Number of segments; with none the control shows only its background and hits nothing.
  qint64 segments = 0;

  qint64 limitIndex() const { return mlimitIndex; }
  // Lowers a value above the new limit without raising ValueChanged.
  void setLimitIndex(qint64 index);
  qint64 value() const { return mValue; }
  // Clamped to the limit (there is no lower bound); raises ValueChanged only on a change.
  void setValue(qint64 value);

  // The segment's rectangle in the band y 12 to 36; neighbours share their border column.
  QRectF SegmentRect(qint64 index) const;
  // The segment whose column (full height, edges inclusive) holds the point, or -1. A shared
  // column belongs to the lower index; the limit is not considered.
  qint64 FindSegmentForXY(qint64 x, qint64 y) const;
  QPainterPath PolygonDownArrow(const QRect& r) const;
  QPainterPath PolygonUpArrow(const QRect& r) const;
  // The bold label font: a smaller face once the segments are narrower than 18 pixels.
  QFont LabelFont() const;

 signals:
  // The value changed, by the program or by the user.
  void ValueChanged();
  // The user picked another segment with the mouse; raised after the new value was set.
  void UserChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void PickSegment(qint64 segment);

  bool mDragging = false;
  bool mHighlighted = false;
  qint64 mlimitIndex = 0;
  qint64 mValue = 0;
};
