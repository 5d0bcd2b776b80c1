#pragma once
// What tests reach of the editor window that the program reaches only from inside it.
#include "editor/ShowEditorWindow.h"

class ShowEditorWindowTestAccess {
 public:
  // The window's end as the program quits under it (its aboutToQuit).
  static void FinishBeforeQuit(ShowEditorWindow& window) { window.FinishBeforeQuit(); }
};
