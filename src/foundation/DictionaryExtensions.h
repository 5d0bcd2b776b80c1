#pragma once
// Deep copy, deep comparison and sorted keys of dictionaries: QVariantMap (as QJsonDocument
// produces them through toVariant) and nlohmann::ordered_json objects (where key order is kept).
// An absent dictionary is std::nullopt, or a JSON null.
//
// Both are value types, so a copy never shares anything with its source: changing a list inside
// the copy leaves the source as it was, and lists compare by their elements. Texts, keys
// included, compare with regard to letter case, so a change of case counts as a change.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <nlohmann/json.hpp>
#include <optional>

namespace DictionaryExtensions {
// A copy at every depth; absent stays absent.
std::optional<QVariantMap> DeepClone(const std::optional<QVariantMap>& source);
nlohmann::ordered_json DeepClone(const nlohmann::ordered_json& source);

// True when both are absent, or both hold the same keys with equal values in any key order.
// Nested dictionaries and lists compare the same way at every depth; numbers compare by value
// whatever their type; values of different kinds (a flag against a number, a text against a
// number, a dictionary against anything else) differ.
bool DeepEqual(const std::optional<QVariantMap>& a, const std::optional<QVariantMap>& b);
bool DeepEqual(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);

// Every key, ascending without regard to letter case; keys that differ only in case are
// ordered by their code units ("A" before "a").
QStringList SortedKeys(const QVariantMap& dictionary);
// The same for a JSON object; anything else (a JSON null among them) raises RuntimeException.
QStringList SortedKeys(const nlohmann::ordered_json& dictionary);
}  // namespace DictionaryExtensions
