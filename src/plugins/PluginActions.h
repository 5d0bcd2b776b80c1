#pragma once
// What the Plugins page does to the controller, through the show editor window's queue of file
// operations: install a package or folder, remove a plugin, store a plugin's edits. Command lines
// go out only for safe plugin names, and a reload only after the files it is about are in place.
// Every failure the user should know of is told through the dialog presenter; a refused store of
// the plugin's edits by the window that counted it.
#include <QFileInfo>
#include <functional>
#include <memory>

class PluginResource;
class EditorWindow;

namespace PluginActions {

// Makes the working copy of a package or plugin folder and reads its "meta.json" off the
// interface thread (one install of the window after the other, in the order asked for), then,
// back on it, asks before an installed plugin of the same name (letter case ignored) is updated,
// downgraded or replaced, and queues the upload into "plugins/.TEMP_<name>/" and its move to
// "plugins/<name>/". Only when every queued step succeeded is the reload command sent and the
// plugin list read again; `done`, when given, hears the outcome (false also for a refusal or a
// cancelled question), unless the window went first; a window that closes while the question is
// up installs nothing, and nobody hears.
void Install(EditorWindow& window, const QFileInfo& item, std::function<void(bool ok)> done = nullptr);

// Tells the controller the plugin goes (only for a safe name), takes it out of the window's plugin
// list and queues the deletion of its folder and instance file; a folder still listed afterwards
// is reported.
void Remove(EditorWindow& window, const std::shared_ptr<PluginResource>& plugin);

// Queues the writes of the plugin's changed files as one store the window counts (BeginStore),
// then, once every write succeeded, sends the reload command; a write that failed leaves the plugin
// touched, and the window tells the refusal. `done`, when given, hears which, before the window
// hears the store answered.
void Store(EditorWindow& window, const std::shared_ptr<PluginResource>& plugin,
           std::function<void(bool ok)> done = nullptr);

}  // namespace PluginActions
