#pragma once
// What the function picker lists: the built-in function modules shipped in the resources folder
// ("functions/<module>/meta.json" and an optional "icon.png"), the rows of a module's entries
// and the remembered expansion of its module list.
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>

#include "PluginResource.h"

class EditorWindow;
class QDir;

namespace FunctionModules {
using Json = nlohmann::ordered_json;

// One module per folder of `functions` (a folder whose name does not begin with "."), in the
// order of the folder listing: name = folder name, `instances` = one group record {"name": K,
// "list": V} per top-level member K of "meta.json", `icon` the bytes of a non-empty "icon.png"
// when "meta.json" was read; `valid` true. A "meta.json" that cannot be read or is no JSON
// object JsonReading takes leaves the module without groups (and is logged with its reason).
// Nothing is cached.
QList<std::shared_ptr<PluginResource>> LoadModules(EditorWindow& editorWindow, const QDir& functions);
// The same for "functions" in the application's resources folder; empty without one.
QList<std::shared_ptr<PluginResource>> LoadRootFunctions(EditorWindow& editorWindow);

// The groups of a built-in module, in document order: name and entry list (an element that is
// no JSON object is left out).
struct Group {
  QString name;
  QList<Json> entries;
};
QList<Group> Groups(const PluginResource& module);
// The instance names of a plugin, in document order.
QStringList InstanceNames(const PluginResource& plugin);

// The row text of an entry: name(params), and " → " + returns when it has one.
QString RowText(const Json& entry);

// The remembered expansion of module-list rows in the preference "ExpandedFunctionsList":
// "|" followed by every expanded key and a "|". Keys match whole, in any letter case.
bool ShouldBeRowExpandedAt(const QString& key);
void RememberRowExpandedAt(const QString& key, bool expanded);

}  // namespace FunctionModules
