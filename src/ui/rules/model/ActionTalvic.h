#pragma once
// An action phrase of a rule written as one line of the controller's command language, for
// testing the action on the controller and for turning it into a Perform Talvic action.
//
// The parameters are typed by the user (or stored by another program), so the line is built to
// stay one command whatever they hold: texts go into double quotes with "\", '"', line breaks and
// tabs escaped, zone and stack names go into them as written (TalvicNames) or the line is not
// made, and a parameter that stands for a number or a word is taken only when it
// is one unbroken word without quotes, brackets, ";" or comment marks.
#include <QString>
#include <optional>

class VSRulePhrase;

namespace ActionTalvic {
// The line of the action: for Perform Talvic (901) the script itself; the empty text for a code
// without a line. None when a parameter the line needs is missing or cannot stand where it goes.
std::optional<QString> Line(const VSRulePhrase& phrase);

// "text" in double quotes with "\", '"', CR, LF and tab escaped; none for a text holding another
// character that breaks a line (TalvicNames::BreaksLine).
std::optional<QString> Quoted(const QString& text);

// Whether the command language reads the line as written: one line, every token read, no word
// out of place and no parameter missing.
bool ReadsAsWritten(const QString& line);
}  // namespace ActionTalvic
