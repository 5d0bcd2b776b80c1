#pragma once
// The instances of a service plugin as its ".conf" file holds them: a JSON object from instance
// name to that instance's settings (setting key to value, text or integer). The rules here keep
// the names unique and the values in the forms the controller reads. No widgets.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <nlohmann/json.hpp>

#include "JsonReading.h"

namespace PluginInstances {
using Json = nlohmann::ordered_json;

// The instance file is read with JsonReading, which takes no object wider than kMostMembers: a
// plugin holds no more instances, nor an instance more values, or the file the page writes would
// not be read again.
constexpr qsizetype kMostInstances = JsonReading::kMostMembers;
constexpr qsizetype kMostValues = JsonReading::kMostMembers;

// A new instance's settings: every definition entry with both a "key" and a "default" (as text,
// not empty) maps the key to the default as text; a later entry of the same key wins, in the
// place of the first. Built without a search of the keys made so far for each entry.
Json DefaultInstance(const QList<Json>& settings);

// "Untitled_Instance", else "Untitled_Instance_" + 2, 3, … : the first name not in `taken`.
QString NewInstanceName(const QStringList& taken);

// The instance names of the document, sorted.
QStringList Names(const Json& instances);

// A character a typed instance name may hold: a-z, A-Z, 0-9 and "_".
bool IsNameCharacter(QChar c);

enum class RenameResult { Renamed, Unchanged, EmptyName, NameTaken, NoSuchInstance };
// Moves the settings of `from` to `to`, unchanged. Refused (document untouched) for an empty name
// and for a name another instance has, so that no instance silently replaces another.
RenameResult Rename(Json& instances, const QString& from, const QString& to);

// The value a number field reports for its text: with a "." the number as text with one to four
// decimals ("0.0###"), else the number truncated to a 64-bit integer; the text's leading number,
// 0 when it has none.
QVariant NumberValue(const QString& text);

// A stored value as the text a field shows (texts and integers as they are, others as JSON).
QString ValueText(const Json& value);
// A reported value (text or integer) as stored.
Json StoredValue(const QVariant& value);
}  // namespace PluginInstances
