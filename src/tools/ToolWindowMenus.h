#pragma once
// The tool windows close as the program's other windows do: File › Close and its shortcut (Ctrl+W)
// reach them, with the menu's other shortcuts.
#include <QString>
#include <QWidget>

#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"

namespace ToolWindowMenus {
inline void AnswerFileClose(QWidget* window) {
  MainMenuBar::AttachShortcuts(window);
  MenuDispatcher::AddHandler(window, QStringLiteral("FileClose"), [window] { return window->close(); });
}
}  // namespace ToolWindowMenus
