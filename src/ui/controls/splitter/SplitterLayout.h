#pragma once
// A layout of two areas on either side of a SmartSplitter bar. The bar stays where the user
// dragged it (or where setPosition put it); the area before it takes the room up to the bar and
// the area after it the rest, and both follow the widget's size. The bar spans the layout across
// its axis. While the bar is hidden the area before it takes the whole room.
//
// By default the bar keeps its distance from the near edge when the widget grows or shrinks;
// with keepAfterExtent it keeps its distance from the far edge instead (a console under an editor
// keeps its height). Either way it never leaves the room of the two areas' minimum sizes.
#include <QLayout>
#include <QPointer>

class SmartSplitter;

class SplitterLayout : public QLayout {
  Q_OBJECT

 public:
  // The bar moves along `axis` (Qt::Vertical: a horizontal bar moved up and down) and starts at
  // `position` (its near edge, in the widget's coordinates).
  SplitterLayout(SmartSplitter* bar, Qt::Orientation axis, int position, QWidget* parent = nullptr);
  ~SplitterLayout() override;

  void setBefore(QWidget* area);
  void setAfter(QWidget* area);
  void setKeepAfterExtent(bool keep) { mKeepAfterExtent = keep; }
  // The bar's thickness across its axis of movement.
  void setThickness(int thickness);
  // Turns the bar: the areas swap sides of the axis (a tall and a wide arrangement).
  void setAxis(Qt::Orientation axis, int position);
  Qt::Orientation axis() const { return mAxis; }

  // QLayout
  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override;

 private:
  // The three items in order: before, bar, after (any may be missing).
  QLayoutItem* Item(int slot) const { return mItems[slot]; }
  void SetItem(int slot, QWidget* widget);
  // Sizes along the axis and across it.
  int Along(const QSize& size) const;
  int Across(const QSize& size) const;
  QSize Make(int along, int across) const;
  QSize Combine(QSize (QLayoutItem::*measure)() const) const;
  bool BarShown() const;
  void PlaceBar(int position, const QRect& room);
  void PlaceProvisionally();

  QLayoutItem* mItems[3] = {nullptr, nullptr, nullptr};
  QPointer<SmartSplitter> mBar;
  Qt::Orientation mAxis;
  int mThickness = 10;
  bool mKeepAfterExtent = false;
  bool mPlacing = false;
  int mLastExtent = -1;
};
