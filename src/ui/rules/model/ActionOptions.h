#pragma once
// The optional parameters of the actions of rule rows ("in playback", "with time", "in stack",
// "in zone", "of station"). An optional parameter keeps its slot and is absent while it holds
// exactly "*"; any other text, the empty text included, is present. The More menu offers each one
// with its tag, ticked while present, and switches it on with its starting value.
#include <QList>
#include <QString>
#include <QtGlobal>

class VSRulePhrase;

namespace ActionOptions {
inline constexpr char kAbsent[] = "*";

struct Option {
  qint64 tag;        // 0 the first optional parameter of the action, 1 the second
  qsizetype param;   // its slot
  QString caption;   // the More menu's item ("    In Playback…")
  QString switchOn;  // written when it is switched on
};

// The optional parameters of an action code, in menu order; none for the others.
QList<Option> For(qint64 code);

// Whether parameter i is present; a slot the phrase does not have counts as absent.
bool Present(const VSRulePhrase& phrase, qsizetype i);

// Switches the option of the code with the tag: "*" becomes the starting value, anything else
// "*". False, with the phrase unchanged, when the code has no such option or the phrase no such
// slot (a phrase stored short of its code's layout).
bool Toggle(VSRulePhrase& phrase, qint64 code, qint64 tag);
}  // namespace ActionOptions
