#include "DictionaryExtensions.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "RuntimeException.h"

namespace {
enum class Kind { Nothing, Flag, Number, Text, List, Dictionary, Other };

Kind KindOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      return Kind::Nothing;
    case QMetaType::Bool:
      return Kind::Flag;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
      return Kind::Number;
    case QMetaType::QString:
      return Kind::Text;
    case QMetaType::QVariantList:
      return Kind::List;
    case QMetaType::QVariantMap:
      return Kind::Dictionary;
    default:
      return Kind::Other;
  }
}

bool MapsEqual(const QVariantMap& a, const QVariantMap& b);

// QVariant's own == converts texts and flags to numbers, so kinds are compared first.
bool ValuesEqual(const QVariant& a, const QVariant& b) {
  const Kind kind = KindOf(a);
  if (kind != KindOf(b)) return false;
  switch (kind) {
    case Kind::Nothing:
      return true;
    case Kind::Flag:
      return a.toBool() == b.toBool();
    case Kind::Number:
      return a == b;
    case Kind::Text:
      return a.toString() == b.toString();
    case Kind::List: {
      const QVariantList left = a.toList();
      const QVariantList right = b.toList();
      return std::equal(left.begin(), left.end(), right.begin(), right.end(), ValuesEqual);
    }
    case Kind::Dictionary:
      return MapsEqual(a.toMap(), b.toMap());
    case Kind::Other:
      return a.metaType() == b.metaType() && a == b;
  }
  return false;
}

bool MapsEqual(const QVariantMap& a, const QVariantMap& b) {
  if (a.size() != b.size()) return false;
  for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
    const auto other = b.constFind(it.key());
    if (other == b.constEnd() || !ValuesEqual(it.value(), other.value())) return false;
  }
  return true;
}

bool JsonEqual(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  if (a.is_object()) {
    if (!b.is_object() || a.size() != b.size()) return false;
    // Members in the same order compare side by side. From the first that is not, the other's
    // members are found through an index of their keys: a search of its members for each one
    // would cost the square of the object's width.
    const auto& left = a.get_ref<const nlohmann::ordered_json::object_t&>();
    const auto& right = b.get_ref<const nlohmann::ordered_json::object_t&>();
    auto mine = left.begin();
    auto theirs = right.begin();
    for (; mine != left.end() && mine->first == theirs->first; ++mine, ++theirs)
      if (!JsonEqual(mine->second, theirs->second)) return false;
    if (mine == left.end()) return true;
    std::unordered_map<std::string_view, const nlohmann::ordered_json*> others;
    for (; theirs != right.end(); ++theirs) others.emplace(theirs->first, &theirs->second);
    for (; mine != left.end(); ++mine) {
      const auto other = others.find(mine->first);
      if (other == others.end() || !JsonEqual(mine->second, *other->second)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    return b.is_array() && std::equal(a.begin(), a.end(), b.begin(), b.end(), JsonEqual);
  }
  // Scalars: numbers by value across integer and floating types, a flag never equals a number.
  return !b.is_object() && !b.is_array() && a == b;
}

QStringList Sorted(QStringList keys) {
  std::sort(keys.begin(), keys.end(), [](const QString& left, const QString& right) {
    const int order = left.compare(right, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : left < right;
  });
  return keys;
}
}  // namespace

namespace DictionaryExtensions {
// Qt's containers are values: a copy detaches at every depth as soon as either side changes.
std::optional<QVariantMap> DeepClone(const std::optional<QVariantMap>& source) { return source; }

nlohmann::ordered_json DeepClone(const nlohmann::ordered_json& source) { return source; }

bool DeepEqual(const std::optional<QVariantMap>& a, const std::optional<QVariantMap>& b) {
  if (!a || !b) return !a && !b;
  return MapsEqual(*a, *b);
}

bool DeepEqual(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) { return JsonEqual(a, b); }

QStringList SortedKeys(const QVariantMap& dictionary) { return Sorted(dictionary.keys()); }

QStringList SortedKeys(const nlohmann::ordered_json& dictionary) {
  if (!dictionary.is_object()) throw RuntimeException(QStringLiteral("Not a dictionary"));
  QStringList keys;
  for (const auto& [key, value] : dictionary.items()) keys << QString::fromStdString(key);
  return Sorted(keys);
}
}  // namespace DictionaryExtensions
