#pragma once
// Who answers a menu item: handlers registered by item name on controls, panels, windows and the
// application object. A chosen item goes from the focused control to the widgets that hold it,
// then to the active window, and last to the application's table; the first handler that answers
// true ends it. An item is enabled when a handler for its name is in reach of the focus; then the
// menu-bar-selected steps of the application, the active window and the controls in the focus
// chain (in that order, the innermost last) may set enabled state, check marks and captions.
//
// Items are decided whenever a menu opens and again when a shortcut fires, so a shortcut never
// runs a handler that the current focus would not offer. Everything runs on the UI thread.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;

namespace MenuDispatcher {

using Handler = std::function<bool()>;

// Registers the handler for the item `name` on `owner`, replacing an earlier one of that owner;
// it goes away with the owner.
void AddHandler(QObject* owner, const QString& name, Handler handler);
void RemoveHandler(QObject* owner, const QString& name);
// The owner's menu-bar-selected step; an empty function removes it.
void SetMenuBarSelected(QObject* owner, std::function<void()> step);

// The object whose handlers form the application's table, asked after every window.
void SetApplicationObject(QObject* application);

// The owners in reach, from the focus outward: the focus widget and its parents, the active
// window (when the focus is elsewhere), the application object.
QList<QObject*> Context();
// True when a handler for the item is in reach.
bool HasHandler(const QString& name);
// Decides the items for the current context: each enabled exactly when a handler is in reach,
// then the menu-bar-selected steps.
void UpdateItems(const QList<QAction*>& items);
// Runs the handlers for the item from the focus outward; true when one answered true.
bool Dispatch(const QString& name);
// What a triggered item does: decide it anew, then dispatch it when it is enabled.
bool Trigger(QAction* item);

}  // namespace MenuDispatcher
