#pragma once
// Names written between the command language's double quotes ("LOAD SHOW \"Gala\"", "ZONE
// \"Stage\" PR5ON", "STACK \"Main\" Q1G"): the one check of what such a name may hold, for show,
// cue stack, zone and station names alike, whether typed, read from a project or listed by a
// controller. The language reads a backslash inside quotes together with the character after it,
// so a name is written as it is and one it cannot carry never reaches a command line.
#include <QChar>
#include <QString>
#include <optional>

namespace TalvicNames {
// A character that may end a command line wherever it stands: a control character, or the
// Unicode line and paragraph separators. No quoting carries one.
bool BreaksLine(QChar c);

// Why the name cannot stand between double quotes as written: empty, a double quote, a character
// that breaks the line, or a backslash at the end (it would take the closing quote as its own).
// `subject` opens the sentence ("A show name"). Empty for a usable name.
QString Problem(const QString& name, const QString& subject = QStringLiteral("A name"));
inline bool IsUsable(const QString& name) { return Problem(name).isEmpty(); }

// The name between double quotes; nothing when it is not usable.
std::optional<QString> Quoted(const QString& name);
}  // namespace TalvicNames
