#pragma once
// The cue list's column widths as the list takes them ("30, 64, 1*, 64, 48, 64": the live
// column, Number, Name, Timing, Link, Extras). The live column is hidden by a first entry of "0".
#include <QString>

namespace CueColumnWidths {
// The name takes the room the others leave; each of them is at least as wide as its heading,
// whatever the font (SuperListBox), and the name as wide as a new record's name.
inline const QString kDefault = QStringLiteral("30, 64, 1*, 64, 48, 64");
inline const QString kLiveWidth = QStringLiteral("30");

// True unless the text begins with "0".
bool LiveColumnVisible(const QString& widths);
// The widths with the first entry agreeing with the live column: "0" hidden; shown, the width in
// whole pixels it names (one the user dragged it to, up to 200), or "30" where it names none. The text itself when it already
// agrees. The other entries keep their text, leading blanks included.
QString Validated(const QString& widths, bool liveVisible);
// Shows or hides the live column. Hiding remembers the first entry in `remembered`; showing puts
// `remembered` back as the first entry ("30" when nothing was remembered). Unchanged when the
// column is already so.
QString WithLiveColumn(const QString& widths, bool show, QString& remembered);
}  // namespace CueColumnWidths
