#pragma once
// A popup menu whose rows are built once, when it is made, so that a selection set while it is
// still hidden (a row of the details popover another protocol shows later) survives its first
// showing; the program's menu otherwise builds its rows anew from its item list when first shown.
#include "base/SuperPopupMenu.h"

class BuiltPopupMenu : public SuperPopupMenu {
 public:
  BuiltPopupMenu(const QString& items, QWidget* parent) : SuperPopupMenu(parent) { SuperPopupMenu::BuildMenu(items); }
  // Rebuilt only with rows of its own: the empty item list of the first showing changes nothing.
  void BuildMenu(const QString& list) override {
    if (!list.isEmpty()) SuperPopupMenu::BuildMenu(list);
  }
};
