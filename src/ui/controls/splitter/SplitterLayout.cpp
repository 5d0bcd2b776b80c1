#include "splitter/SplitterLayout.h"

#include <QWidget>
#include <algorithm>

#include "splitter/SmartSplitter.h"

namespace {
enum SplitterLayoutSlot { kBefore = 0, kBar = 1, kAfter = 2 };
}  // namespace

SplitterLayout::SplitterLayout(SmartSplitter* bar, Qt::Orientation axis, int position, QWidget* parent)
    : QLayout(parent), mBar(bar), mAxis(axis) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
  SetItem(kBar, bar);
  // The bar takes its shape before it first measures itself: its shape tells it its axis.
  PlaceBar(position, QRect(0, 0, 100, 100));
  // A move of the bar (a drag, setPosition, its limits) lays the areas out again at once.
  connect(bar, &SmartSplitter::Moved, this, [this] {
    if (!mPlacing && geometry().isValid()) setGeometry(geometry());
  });
}

SplitterLayout::~SplitterLayout() {
  for (QLayoutItem*& item : mItems) {
    delete item;
    item = nullptr;
  }
}

void SplitterLayout::SetItem(int slot, QWidget* widget) {
  delete mItems[slot];
  mItems[slot] = nullptr;
  if (!widget) return;
  addChildWidget(widget);
  mItems[slot] = new QWidgetItem(widget);
  invalidate();
  PlaceProvisionally();
}

void SplitterLayout::PlaceProvisionally() {
  // Until the widget is first laid out, each area already lies on its own side of the bar: the
  // bar tells the two sides apart by where its areas are when it first measures itself.
  QWidget* host = parentWidget();
  if (!host || !mBar) return;
  const int position = int(mAxis == Qt::Vertical ? mBar->y() : mBar->x());
  const QLayoutItem* after = mItems[kAfter];
  const int afterMin = after ? Along(after->minimumSize()) : 0;
  const QMargins margins = contentsMargins();
  const int farMargin = mAxis == Qt::Vertical ? margins.bottom() : margins.right();
  const QSize room =
      host->size().expandedTo(minimumSize()).expandedTo(Make(position + mThickness + afterMin + farMargin + 1, 1));
  setGeometry(QRect(QPoint(0, 0), room));
  mLastExtent = -1;
}

void SplitterLayout::setBefore(QWidget* area) { SetItem(kBefore, area); }
void SplitterLayout::setAfter(QWidget* area) { SetItem(kAfter, area); }

void SplitterLayout::setThickness(int thickness) {
  mThickness = std::max(1, thickness);
  invalidate();
}

void SplitterLayout::setAxis(Qt::Orientation axis, int position) {
  mAxis = axis;
  mLastExtent = -1;
  PlaceBar(position, geometry().isValid() ? contentsRect() : QRect(0, 0, 100, 100));
  invalidate();
}

void SplitterLayout::addItem(QLayoutItem* item) {
  // The areas are given by name; an item added another way goes after the bar if that is free.
  if (!mItems[kAfter]) {
    mItems[kAfter] = item;
  } else if (!mItems[kBefore]) {
    mItems[kBefore] = item;
  } else {
    delete item;
  }
}

QLayoutItem* SplitterLayout::itemAt(int index) const {
  int seen = 0;
  for (QLayoutItem* item : mItems) {
    if (!item) continue;
    if (seen++ == index) return item;
  }
  return nullptr;
}

QLayoutItem* SplitterLayout::takeAt(int index) {
  int seen = 0;
  for (QLayoutItem*& item : mItems) {
    if (!item) continue;
    if (seen++ == index) {
      QLayoutItem* taken = item;
      item = nullptr;
      return taken;
    }
  }
  return nullptr;
}

int SplitterLayout::count() const {
  return int(std::count_if(std::begin(mItems), std::end(mItems), [](const QLayoutItem* item) { return item; }));
}

int SplitterLayout::Along(const QSize& size) const { return mAxis == Qt::Vertical ? size.height() : size.width(); }
int SplitterLayout::Across(const QSize& size) const { return mAxis == Qt::Vertical ? size.width() : size.height(); }
QSize SplitterLayout::Make(int along, int across) const {
  return mAxis == Qt::Vertical ? QSize(across, along) : QSize(along, across);
}

bool SplitterLayout::BarShown() const { return mItems[kBar] && !mItems[kBar]->isEmpty(); }

QSize SplitterLayout::Combine(QSize (QLayoutItem::*measure)() const) const {
  int along = 0;
  int across = 0;
  for (const int slot : {kBefore, kAfter}) {
    const QLayoutItem* item = mItems[slot];
    if (!item || item->isEmpty()) continue;
    const QSize size = (item->*measure)();
    along += Along(size);
    across = std::max(across, Across(size));
  }
  if (BarShown()) along += mThickness;
  const QMargins margins = contentsMargins();
  return QSize(margins.left() + margins.right(), margins.top() + margins.bottom()) + Make(along, across);
}

QSize SplitterLayout::sizeHint() const { return Combine(&QLayoutItem::sizeHint); }
QSize SplitterLayout::minimumSize() const { return Combine(&QLayoutItem::minimumSize); }

Qt::Orientations SplitterLayout::expandingDirections() const { return Qt::Horizontal | Qt::Vertical; }

void SplitterLayout::PlaceBar(int position, const QRect& room) {
  if (!mBar) return;
  const bool wasPlacing = mPlacing;
  mPlacing = true;
  if (mAxis == Qt::Vertical)
    mBar->setGeometry(room.left(), position, room.width(), mThickness);
  else
    mBar->setGeometry(position, room.top(), mThickness, room.height());
  mPlacing = wasPlacing;
}

void SplitterLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect room = contentsRect();
  const bool vertical = mAxis == Qt::Vertical;
  const int start = vertical ? room.top() : room.left();
  const int extent = Along(room.size());
  QLayoutItem* before = mItems[kBefore];
  QLayoutItem* after = mItems[kAfter];
  const auto span = [&](QLayoutItem* item, int from, int length) {
    if (!item) return;
    length = std::max(0, length);
    item->setGeometry(vertical ? QRect(room.left(), from, room.width(), length)
                               : QRect(from, room.top(), length, room.height()));
  };
  if (!BarShown()) {
    span(before, start, extent);
    mLastExtent = extent;
    return;
  }
  int position = int(vertical ? mBar->y() : mBar->x());
  if (mKeepAfterExtent && mLastExtent > 0) position += extent - mLastExtent;
  mLastExtent = extent;
  // Each area keeps at least its minimum size where the room allows; the area before the bar
  // wins when it does not.
  const int beforeMin = before && !before->isEmpty() ? Along(before->minimumSize()) : 0;
  const int afterMin = after && !after->isEmpty() ? Along(after->minimumSize()) : 0;
  position = std::min(position, start + extent - mThickness - afterMin);
  position = std::max(position, start + beforeMin);
  PlaceBar(position, room);
  span(before, start, position - start);
  span(after, position + mThickness, start + extent - position - mThickness);
}
