#pragma once
// Show names as they become a folder under "shows/" and go into command lines ("NEW SHOW",
// "LOAD SHOW", "delete show"): the one check of what a name may hold, for names typed by the
// user, taken from a project file or listed by a controller, and the one way such a name is
// written into a command; what a name between quotes may hold is TalvicNames's rule.
#include <QString>
#include <optional>

namespace ShowNames {
// The characters a name typed in the program may not hold (the name dialog refuses them as they
// are typed): plus, question mark, grave accent, colon, semicolon, slash, double quote, backslash.
inline const QString kRefusedCharacters = QStringLiteral("+?`:;/\"\\");
// True when the name holds one of kRefusedCharacters or a character that breaks a line
// (TalvicNames::BreaksLine).
bool HasRefusedCharacter(const QString& name);

// Why the name cannot be one folder's name below "shows/" ("." or "..", a "/") or cannot be
// written between the command language's double quotes (TalvicNames::Problem). Empty for a
// usable name.
QString Problem(const QString& name);
inline bool IsUsable(const QString& name) { return Problem(name).isEmpty(); }

// `command`, a blank and the name in double quotes ("LOAD SHOW \"Gala\""); nothing when the name
// is not usable.
std::optional<QString> CommandLine(const QString& command, const QString& name);
}  // namespace ShowNames
