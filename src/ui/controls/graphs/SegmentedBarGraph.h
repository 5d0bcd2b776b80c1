#pragma once
// A horizontal level meter of equal segments that light from left to right. A segment lights once
// the value has passed its whole share of the range (strictly above its upper edge).
#include <QColor>
#include <QWidget>

class SegmentedBarGraph : public QWidget {
  Q_OBJECT
 public:
  explicit SegmentedBarGraph(QWidget* parent = nullptr);

  // Outline in user-interface colour 42 and segments inset by 3 pixels; read at each paint.
  bool border = false;
  QColor onColor = QColor(0, 221, 34);
  QColor offColor = QColor(24, 24, 24);

  double minimum() const { return mMinimum; }
  void setMinimum(double value);
  double maximum() const { return mMaximum; }
  void setMaximum(double value);
  float value() const { return mValue; }
  void setValue(float value);
  qint64 segments() const { return mSegments; }
  // Also recomputes the segment width for the current size.
  void setSegments(qint64 count);
  qint64 segmentWidth() const { return mSegmentWidth; }
  // The segment width from the current width, segment count and border. Runs when the meter is
  // first shown and when the count is set; a later resize keeps the old width.
  void CalcSegmentWidth();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  double mMinimum = 0;
  double mMaximum = 1;
  float mValue = 0;
  qint64 mSegments = 32;
  qint64 mSegmentWidth = 0;
  bool mOpened = false;
};
