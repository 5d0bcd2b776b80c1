#pragma once
// Where the cue stack editor's splitter stands, in its two layouts: tall (the list left of a
// vertical splitter, the details right of it) and wide (the list above a horizontal splitter, the
// details below). Positions are the splitter's left edge (tall) or top edge (wide) in the area
// that holds the list, the splitter and the details.
#include <QSize>

namespace CueEditorLayout {
// Sizes of the form's fixed parts.
inline constexpr int kMargin = 12;
inline constexpr int kTop = 8;
inline constexpr int kButtonWidth = 25;
inline constexpr int kButtonHeight = 21;
inline constexpr int kSplitterThickness = 10;
// The least room the tall layout keeps for the list and, from the splitter on, for the details.
inline constexpr int kMinListWidth = 102;
inline constexpr int kMinDetailWidth = 350;

struct Limits {
  int min = 0;
  int max = 0;
};

// The splitter's limits in an area of size `room` whose list and detail sides need at least
// `listMinimum` and `detailMinimum` along the splitter's axis of movement.
Limits SplitterLimits(bool tall, const QSize& room, int listMinimum, int detailMinimum);
// Whether the tall layout has room, in an area `roomWidth` wide, for a list side that needs
// `listNeed` (its columns whole, nothing to scroll sideways) beside details that need
// `detailMinimum`. Where it has not, the editor lays out wide.
bool TallFits(int roomWidth, int listNeed, int detailMinimum);
// Where the splitter stands: at the stored position when there is one (> 0), else in the middle;
// within the limits either way.
int SplitterPosition(bool tall, const QSize& room, int stored, const Limits& limits);
}  // namespace CueEditorLayout
