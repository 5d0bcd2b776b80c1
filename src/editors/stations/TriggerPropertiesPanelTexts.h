#pragma once
// The words of the definition panel that depend on the definition's kind (button, contact,
// shared control), and the texts of the rules it adds.
#include <QString>
#include <optional>

namespace TriggerPanelTexts {
// "Button", "Contact", "Shared Control"; empty for any other kind.
QString KindWord(qint64 kind);
// "Button Definition 7"; a kind without a word reads as a shared control.
QString Title(qint64 kind, qint64 number);
// "No additional rules are defined for this Button Definition."
QString NoRules(qint64 kind);
// The help topic of a row ("number", "name", "zone", "indicator", "keycap", "function",
// "rules") for the kind: "button-number", "contact-zone", "control-rules"; none for another kind.
std::optional<QString> HelpTopic(qint64 kind, const QString& row);
// A new rule whose event is the definition itself (event not chosen yet, one empty action), and
// a new rule that sets the definition's indicator (value not chosen yet); none for another kind.
std::optional<QString> NewWheneverRule(qint64 kind);
std::optional<QString> NewStateRule(qint64 kind);
}  // namespace TriggerPanelTexts
