#pragma once
// A 16-by-16 warning bullet placed beside a setting; its tooltip is the warning's message.
// While it is shown, every warning list of its window lists that message too.
#include "base/BackdropCanvas.h"

class WarningIconCanvas : public BackdropCanvas {
  Q_OBJECT
 public:
  explicit WarningIconCanvas(QWidget* parent = nullptr);

  // Whether the icon is visible (or will be, once its window is shown).
  bool Show() const;
  // Shows or hides the icon, then adds its current tooltip to, or removes it from, every
  // warning list of its window, in the order of the window's controls.
  void setShow(bool flag);
};
