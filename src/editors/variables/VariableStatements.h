#pragma once
// The command-language lines that change the running show's variables, and the rule a variable
// name obeys. Names and values go between double quotes with the command language's escapes
// (ActionTalvic::Quoted), so nothing a user types can end the string or add a statement; a text
// the quoting cannot hold gives no line at all.
//
//   set             "name"="value"          "name"="#NV#value" for a non-volatile variable
//   rename          "new"="value";"old"="#DELETE#"
//   delete          "name"="#DELETE#"
//   non-volatile    "name"="#NV#"
//
// A value that begins as one of those marks ("#NV#", "#DELETE#", in any letter case) would act as
// the mark, not as text: no statement carries it.
#include <QString>
#include <optional>

namespace VariableStatements {
// Letters A to Z and a to z, digits, "_" and "-"; at least one, and not "-" first (lists show
// such a row as a section heading).
bool IsName(const QString& name);
// Whether a name may hold the character (typed or pasted alike).
bool IsNameCharacter(QChar c);
// False for a value that the controller would read as a mark instead of as text.
bool IsValue(const QString& value);

std::optional<QString> Set(const QString& name, const QString& value, bool nonVolatile);
std::optional<QString> Rename(const QString& newName, const QString& oldName, const QString& currentValue,
                              bool nonVolatile);
std::optional<QString> Delete(const QString& name);
std::optional<QString> NonVolatileOn(const QString& name);
}  // namespace VariableStatements
