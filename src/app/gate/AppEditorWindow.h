#pragma once
// What the shell and the controller ask of a show editor window beyond the file requests of
// EditorWindow. The show editor window implements it; the shell keeps its windows in the registry
// of open editors and passes the controller's events to them.
#include "EditorWindow.h"

class AppEditorWindow : public EditorWindow {
 public:
  // The controller's live channel came up or went down.
  virtual void HandleOnlineStatus(bool online) = 0;
  // The window's show is, or is no longer, the one the controller runs.
  virtual void SetEditorWindowActive(bool active) = 0;
};
