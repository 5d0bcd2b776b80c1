#include "PluginInstances.h"

#include <QRegularExpression>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ShowValueNotations.h"

namespace PluginInstances {

namespace {
QString Text(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return QString();
  return QString::fromStdString(value.dump());
}
}  // namespace

Json DefaultInstance(const QList<Json>& settings) {
  std::vector<std::pair<std::string, std::string>> members;
  std::unordered_map<std::string, size_t> placeOfKey;
  for (const Json& entry : settings) {
    if (!entry.is_object()) continue;
    const QString key = Text(entry.value("key", Json()));
    const QString fallback = Text(entry.value("default", Json()));
    if (key.isEmpty() || fallback.isEmpty()) continue;
    const auto [place, first] = placeOfKey.emplace(key.toStdString(), members.size());
    if (first)
      members.emplace_back(place->first, fallback.toStdString());
    else
      members[place->second].second = fallback.toStdString();
  }
  Json instance = Json::object();
  auto& object = instance.get_ref<Json::object_t&>();
  object.reserve(members.size());
  // Straight into the list: the keys are known to differ.
  for (auto& [key, value] : members) object.Container::emplace_back(std::move(key), Json(std::move(value)));
  return instance;
}

QString NewInstanceName(const QStringList& taken) {
  QString name = QStringLiteral("Untitled_Instance");
  for (int counter = 2; taken.contains(name); ++counter) name = QStringLiteral("Untitled_Instance_%1").arg(counter);
  return name;
}

QStringList Names(const Json& instances) {
  QStringList names;
  if (!instances.is_object()) return names;
  for (auto it = instances.begin(); it != instances.end(); ++it) names << QString::fromStdString(it.key());
  names.sort();
  return names;
}

bool IsNameCharacter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

RenameResult Rename(Json& instances, const QString& from, const QString& to) {
  if (!instances.is_object() || !instances.contains(from.toStdString())) return RenameResult::NoSuchInstance;
  if (to == from) return RenameResult::Unchanged;
  if (to.isEmpty()) return RenameResult::EmptyName;
  if (instances.contains(to.toStdString())) return RenameResult::NameTaken;
  Json settings = instances[from.toStdString()];
  instances.erase(from.toStdString());
  instances[to.toStdString()] = std::move(settings);
  return RenameResult::Renamed;
}

QVariant NumberValue(const QString& text) {
  static const QRegularExpression leading(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?"));
  const QString number = leading.match(text).captured(0);
  bool ok = false;
  const double value = number.toDouble(&ok);
  const double parsed = ok ? value : 0.0;
  if (!text.contains(u'.')) return QVariant(StringConversions::BoundedInteger(parsed));
  QString formatted = QString::number(parsed, 'f', 4);
  while (formatted.endsWith(u'0') && !formatted.endsWith(QStringLiteral(".0"))) formatted.chop(1);
  if (formatted == QStringLiteral("-0.0")) formatted = QStringLiteral("0.0");
  return QVariant(formatted);
}

QString ValueText(const Json& value) { return Text(value); }

Json StoredValue(const QVariant& value) {
  if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) return Json(value.toLongLong());
  return Json(value.toString().toStdString());
}

}  // namespace PluginInstances
