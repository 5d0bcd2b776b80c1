#pragma once
// What the rows of the rule editor read of the show editor window: the names of the show's cue
// stacks (one per folder under "cues/") and zones (one per folder under "presets/"), in the
// window's natural order, as its stackList and zoneList hold them. The show editor window
// implements it; a view without one cannot offer stack or zone names.
#include <QStringList>

class EditorWindowLists {
 public:
  virtual ~EditorWindowLists() = default;
  virtual QStringList CueStackNames() const = 0;
  virtual QStringList ZoneNames() const = 0;
};
