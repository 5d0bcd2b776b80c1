#pragma once
// The application's one menu tree: File, Edit, Device and Help with the Diagnostic Tools submenu.
// Every item is one QAction shared by all windows, named after its item (objectName), so code
// reaches an item by name and a change of its state or caption shows in every window at once.
// Main windows install a menu bar built from the shared actions; other windows attach the
// actions so that their shortcuts work there too. What an item does is the dispatcher's
// (MenuDispatcher): choosing it runs the first handler registered for its name, from the focused
// control outward.
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace MainMenuBar {

// One row of the tree. `shortcut` uses the platform's modifiers ("Ctrl+Shift+Alt+U"); empty for
// none. A caption of "-" is a separator.
struct ItemSpec {
  const char* name;
  const char* caption;
  const char* shortcut;
};

// The top-level menus in order, each with its name and caption.
QList<ItemSpec> TopMenus();
// The rows of a top-level menu or of the submenu "HelpDiagnostics", in order.
QList<ItemSpec> MenuItems(const QString& menuName);

// The shared action of an item; created, with the whole tree, on the first call. Nullptr for a
// name the tree does not hold. Separators are not looked up.
QAction* Item(const QString& name);
// Every item action (separators left out), in tree order.
QList<QAction*> AllItems();

// Builds a menu bar of the shared actions for the window and installs it as its menu bar (a
// QMainWindow's setMenuBar, otherwise the layout's menu bar). Each menu decides the enabled state
// of its items when it opens.
QMenuBar* Install(QWidget* window);
// Adds the shared actions to a window that shows no menu bar, so that their shortcuts reach it.
void AttachShortcuts(QWidget* window);

// The global accessors of the items that windows and panels set.
QAction* HelpShowMOTD();
QAction* EditPaste();
QAction* EditCopy();
QAction* EditCut();
QAction* FileClose();
QAction* FileNew();

}  // namespace MainMenuBar
