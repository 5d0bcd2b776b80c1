#include "FunctionModules.h"

#include <QDir>
#include <QFile>

#include "FileHelpers.h"
#include "FunctionHelpPage.h"
#include "JsonReading.h"
#include "PreferencesModule.h"

namespace FunctionModules {
namespace {
const QString kExpandedFunctionsList = QStringLiteral("ExpandedFunctionsList");

QByteArray ReadModuleFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  // Module files are small; a file that is not is no module file.
  return file.read(4 * 1024 * 1024);
}
}  // namespace

QList<std::shared_ptr<PluginResource>> LoadModules(EditorWindow& editorWindow, const QDir& functions) {
  QList<std::shared_ptr<PluginResource>> modules;
  if (!functions.exists()) return modules;
  const QFileInfoList items = functions.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
  for (const QFileInfo& item : items) {
    if (item.fileName().startsWith(u'.')) continue;
    auto module = std::make_shared<PluginResource>(editorWindow);
    module->name = item.fileName();
    module->instances = Json::object();
    const QString metaPath = item.filePath() + QStringLiteral("/meta.json");
    const Json parsed = JsonReading::ReadObject(ReadModuleFile(metaPath), metaPath);
    if (parsed.is_object()) {
      for (const auto& [key, value] : parsed.items()) module->instances[key] = Json{{"name", key}, {"list", value}};
      module->icon = ReadModuleFile(item.filePath() + QStringLiteral("/icon.png"));
    }
    module->valid = true;
    modules << module;
  }
  return modules;
}

QList<std::shared_ptr<PluginResource>> LoadRootFunctions(EditorWindow& editorWindow) {
  const QFileInfo resources = FileExtensions::GetResourcesFolder();
  if (!resources.isDir()) return {};
  return LoadModules(editorWindow, QDir(resources.filePath() + QStringLiteral("/functions")));
}

QList<Group> Groups(const PluginResource& module) {
  QList<Group> groups;
  if (!module.instances.is_object()) return groups;
  for (const auto& [key, record] : module.instances.items()) {
    Group group{QString::fromStdString(key), {}};
    if (record.is_object()) {
      const auto list = record.find("list");
      if (list != record.end() && list->is_array()) {
        for (const Json& entry : *list) {
          if (entry.is_object()) group.entries << entry;
        }
      }
    }
    groups << group;
  }
  return groups;
}

QStringList InstanceNames(const PluginResource& plugin) {
  QStringList names;
  if (!plugin.instances.is_object()) return names;
  for (const auto& [key, value] : plugin.instances.items()) names << QString::fromStdString(key);
  return names;
}

QString RowText(const Json& entry) {
  using FunctionHelpPage::EntryText;
  QString text = EntryText(entry, "name", QStringLiteral("?")) + u'(' + EntryText(entry, "params") + u')';
  const QString returns = EntryText(entry, "returns");
  if (!returns.isEmpty()) text += QStringLiteral(" \u2192 ") + returns;
  return text;
}

bool ShouldBeRowExpandedAt(const QString& key) {
  const PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  if (!prefs) return false;
  return prefs->StringValue(kExpandedFunctionsList, QString()).contains(u'|' + key + u'|', Qt::CaseInsensitive);
}

void RememberRowExpandedAt(const QString& key, bool expanded) {
  PreferencesModule::Prefs* prefs = PreferencesModule::Preferences();
  if (!prefs) return;
  QString list = prefs->StringValue(kExpandedFunctionsList, QString());
  const QString marked = u'|' + key + u'|';
  const qsizetype at = list.indexOf(marked, 0, Qt::CaseInsensitive);
  if (expanded) {
    if (at >= 0) return;
    if (list.isEmpty()) list = QStringLiteral("|");
    list += key + u'|';
  } else {
    if (at < 0) return;
    list.replace(at, marked.size(), QStringLiteral("|"));
  }
  prefs->SetStringValue(kExpandedFunctionsList, list);
}

}  // namespace FunctionModules
