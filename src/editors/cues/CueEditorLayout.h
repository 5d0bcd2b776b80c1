#pragma once
// Where the cue stack editor puts its list, its row of list buttons, the splitter and the detail
// area, in its two layouts: tall (the list at full height left of a vertical splitter, the details
// right of it) and wide (the list at full width above a horizontal splitter, the details below).
// The title row and the Apply and Revert buttons keep their places in both.
#include <QRect>

namespace CueEditorLayout {
// Sizes of the form's fixed parts.
inline constexpr int kMargin = 12;
inline constexpr int kListTop = 36;
inline constexpr int kButtonWidth = 26;
inline constexpr int kButtonHeight = 21;
inline constexpr int kTabsHeight = 24;
inline constexpr int kSplitterThickness = 10;
// Room below the detail area for the Apply and Revert buttons.
inline constexpr int kBottomRoom = 44;

struct Places {
  QRect splitter;
  QRect list;
  QRect newButton, deleteButton, orientationButton, settingsButton;
  QRect caption;
  QRect scrollView;
  QRect webView;
  QPoint tabs;  // top-left corner of the tab buttons
  // The splitter's limits (its left edge when vertical, its top edge when horizontal).
  int minPosition = 0;
  int maxPosition = 0;
};

// The places for a panel of width x height with the splitter in the middle.
Places Compute(bool tall, int width, int height);
// The places with the splitter moved to `position`, kept within its limits.
Places WithSplitterAt(const Places& places, bool tall, int position);
}  // namespace CueEditorLayout
