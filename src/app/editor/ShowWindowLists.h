#pragma once
// The show editor window's cue stack and zone names as the rule view reads them.
#include "phrases/EditorWindowLists.h"

class EditorWindow;

class ShowWindowLists : public EditorWindowLists {
 public:
  explicit ShowWindowLists(const EditorWindow* window) : mWindow(window) {}
  QStringList CueStackNames() const override;
  QStringList ZoneNames() const override;

 private:
  const EditorWindow* mWindow;
};
