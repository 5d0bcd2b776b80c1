#include "CueEditorLayout.h"

#include <QtGlobal>

namespace CueEditorLayout {
namespace {
// The list's buttons and caption in a row under the list, each overlapping its neighbour by one
// pixel; the caption reaches the list's right edge.
void PlaceButtonRow(Places& p) {
  p.newButton = QRect(p.list.left(), p.list.bottom(), kButtonWidth, kButtonHeight);
  QRect* row[] = {&p.deleteButton, &p.orientationButton, &p.settingsButton};
  QRect previous = p.newButton;
  for (QRect* button : row) {
    *button = QRect(previous.right(), previous.top(), kButtonWidth, kButtonHeight);
    previous = *button;
  }
  p.caption = QRect(previous.right(), previous.top(), 0, kButtonHeight);
  p.caption.setRight(p.list.right());
}

// The web view over the scroll view one pixel in from its top and right; the tabs overlap the
// detail area's top row by one pixel.
void PlaceDetails(Places& p) {
  p.webView = p.scrollView.adjusted(0, 1, -1, 0);
  p.tabs = QPoint(p.scrollView.left(), p.scrollView.top() - kTabsHeight + 1);
}

void Limits(Places& p, bool tall) {
  if (tall) {
    p.minPosition = p.list.left() + 102;
    p.maxPosition = p.scrollView.right() + 1 - 350;
  } else {
    p.minPosition = p.list.top();
    p.maxPosition = p.scrollView.bottom() + 1;
  }
}

Places Place(bool tall, int width, int height, int position) {
  Places p;
  if (tall) {
    p.splitter = QRect(position, kMargin, kSplitterThickness, height - 56);
    p.list = QRect(kMargin, kListTop, 0, 0);
    p.list.setRight(p.splitter.left() - 2);
    p.list.setBottom(height - kBottomRoom - kButtonHeight);
    PlaceButtonRow(p);
    p.scrollView = QRect(p.splitter.right() + 2, p.list.top(), 0, 0);
    p.scrollView.setRight(width - kMargin - 1);
    p.scrollView.setBottom(p.newButton.bottom());
  } else {
    p.splitter = QRect(kMargin, position, width - 2 * kMargin, kSplitterThickness);
    p.list = QRect(kMargin, kListTop, width - 2 * kMargin, 0);
    p.list.setBottom(p.splitter.top() - 1 - kButtonHeight - 1 - 1);
    PlaceButtonRow(p);
    p.scrollView = QRect(kMargin, p.splitter.bottom() + 2 + kTabsHeight, width - 2 * kMargin, 0);
    p.scrollView.setBottom(height - kBottomRoom - 1);
  }
  PlaceDetails(p);
  return p;
}
}  // namespace

Places Compute(bool tall, int width, int height) {
  Places p = Place(tall, width, height, tall ? width / 2 : height / 2);
  Limits(p, tall);
  return p;
}

Places WithSplitterAt(const Places& places, bool tall, int position) {
  const int width = tall ? places.scrollView.right() + 1 + kMargin : places.splitter.width() + 2 * kMargin;
  const int height = tall ? places.splitter.height() + 56 : places.scrollView.bottom() + 1 + kBottomRoom;
  const int kept = qBound(places.minPosition, position, qMax(places.minPosition, places.maxPosition));
  Places p = Place(tall, width, height, kept);
  p.minPosition = places.minPosition;
  p.maxPosition = places.maxPosition;
  return p;
}
}  // namespace CueEditorLayout
