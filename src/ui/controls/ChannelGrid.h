#pragma once
// The levels of a DMX input as a grid of small cells, one per channel, each with the channel
// number above its level (0-255). Rows that do not fit are reached with a separate scroll bar
// that the owner attaches and that the grid keeps in step with its content.
#include <QByteArray>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

class ChannelGrid : public QWidget {
  Q_OBJECT
 public:
  explicit ChannelGrid(QWidget* parent = nullptr);

  // The scroll bar whose range follows the rows. Without one the grid still draws; only the
  // range is not passed on.
  QPointer<QScrollBar> scrollControl;
  // One byte per channel, channel 1 first; empty says no input is present.
  QByteArray values;

  qint64 startingRow() const { return mStartingRow; }
  // The first row drawn; not clamped (past the last row the grid shows only its frame).
  void setStartingRow(qint64 row);

  // Rows laid out and whole rows that fit, as of the last paint.
  qint64 rowCount() const { return mRowCount; }
  qint64 visibleRows() const { return mVisibleRows; }

  // Sets the scroll bar's range to the rows that do not fit and its page step to a screenful.
  void UpdateScrollBar();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qint64 mRowCount = 0;
  qint64 mStartingRow = 0;
  qint64 mVisibleRows = 0;
};
