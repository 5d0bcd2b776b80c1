#pragma once
// A developer's overlay for laying out windows with splitters: a transparent widget over a whole
// window that marks a splitter's rectangle, the range its position may take, its two limit
// offsets, and single controls. Built only with VS_SPLITTER_DEBUG.
//
// The marks are drawn into a buffer as large as the main screen, whose alpha channel holds
// their opacity; painting copies the part of it that holds outlines. Marks pile up until the
// next clear; the first paint and every paint after a size change clear.
#ifdef VS_SPLITTER_DEBUG
#include <QImage>
#include <QWidget>

class SmartSplitter;

class SmartSplitterDebugger : public QWidget {
  Q_OBJECT
 public:
  // Covers the window and follows its size.
  explicit SmartSplitterDebugger(QWidget* window);

  // The overlay works only while this is set.
  bool debug = false;

  virtual void clearP();
  // Outlines the control, crossed out when it is hidden.
  virtual void markControl(QWidget* control);
  // Limits are positions of the splitter's left (vertical) or top edge.
  virtual void markSplitter(SmartSplitter* splitter, qint64 minLimit, qint64 maxLimit, bool vertical);

  // The buffer (null until the overlay has drawn with debug set) and the part of it painted.
  const QImage& p() const { return mP; }
  QRect drawnRect() const;
  qint64 boxHeight() const { return mBoxHeight; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // True when there is no buffer to draw into.
  bool createP();
  void drawBox(QWidget* control);
  // align: 0 left, 1 centred on x, 2 ending at x.
  void drawBoxedString(const QString& text, qint64 x, qint64 y, qint64 align);
  void drawLine(qint64 x1, qint64 y1, qint64 x2, qint64 y2);
  void drawRect(qint64 x, qint64 y, qint64 width, qint64 height);
  void drawX(QWidget* control);

  QImage mP;
  QColor mColour;
  qint64 mBoxHeight = 0;
  qint64 mMinXdrawn = 0;
  qint64 mMinYdrawn = 0;
  qint64 mMaxXdrawn = 0;
  qint64 mMaxYdrawn = 0;
  qint64 mLastWidth = 0;
  qint64 mLastHeight = 0;
  bool mAlreadyWarned = false;
};
#endif
