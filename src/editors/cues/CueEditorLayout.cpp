#include "CueEditorLayout.h"

#include <algorithm>

namespace CueEditorLayout {
Limits SplitterLimits(bool tall, const QSize& room, int listMinimum, int detailMinimum) {
  Limits limits;
  if (tall) {
    limits.min = kMargin + std::max(kMinListWidth, listMinimum);
    limits.max = room.width() - kMargin - std::max(kMinDetailWidth, kSplitterThickness + detailMinimum);
  } else {
    limits.min = kTop + listMinimum;
    limits.max = room.height() - kSplitterThickness - detailMinimum;
  }
  // Too little room: the list keeps its share, the details give way.
  limits.max = std::max(limits.min, limits.max);
  return limits;
}

bool TallFits(int roomWidth, int listNeed, int detailMinimum) {
  const Limits limits = SplitterLimits(true, QSize(roomWidth, 0), listNeed, detailMinimum);
  return roomWidth - kMargin - std::max(kMinDetailWidth, kSplitterThickness + detailMinimum) >= limits.min;
}

int SplitterPosition(bool tall, const QSize& room, int stored, const Limits& limits) {
  const int wanted = stored > 0 ? stored : (tall ? room.width() : room.height()) / 2;
  return std::clamp(wanted, limits.min, limits.max);
}
}  // namespace CueEditorLayout
