#pragma once
// Draws one command-language line as the user types it: every parsed command in a shaded box,
// keywords bold, parameter hints in grey italics between angle brackets, comments and flagged
// values in their own colours, and the rest the parser could not read in a box of its own.
// Also keeps a command-language display in step with the caret of a script text area.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QPainter;
class QWidget;
class TalvicCommand;
class TalvicDisplay;
class TalvicToken;

namespace TalvicDrawing {

// How an entry is coloured.
enum ColourKind : qint64 { Normal = 0, Warning = 1, Comment = 2, Hint = 3 };

// The entries of one command in drawing order, as parallel lists read back by index. Each
// width is measured once, in the entry's own style, and truncated toward zero.
struct Entries {
  QStringList texts;
  QList<qint64> widths;
  QList<bool> bold;
  QList<bool> italic;
  QList<qint64> colourKinds;
};

// Appends the command's tokens; answers the width they occupy, 6 pixels between entries.
// A missing token or nested script raises RuntimeException.
qint64 AddTokensForCommand(QPainter& g, const TalvicCommand& command, Entries& entries);
// Appends one token (a nested script as "(", its commands, what it could not read and ")"); answers
// its width the same way. Leaves the painter's font in the style of the last entry measured.
qint64 AddParamsForToken(QPainter& g, const TalvicToken& token, Entries& entries);

// Draws the command's box from 12 pixels above the baseline y to 4 below it and its entries
// from x + 4; x then stands 2 pixels right of the box.
void DrawTalvicCommand(QPainter& g, qint64& x, qint64 y, const TalvicCommand& command, bool light);
// Draws what the parser left unread in its box. It is always the last thing on a line, so x
// moves only past the box's left margin. An empty text draws nothing.
void DrawUnparsedString(QPainter& g, const QString& text, qint64& x, qint64 y, bool light);

// Shows the line of the text area (a QTextEdit or QPlainTextEdit) that holds its selection
// start, numbered from 1, or "Multiple Line Selection" while the selection spans lines. Without
// a text area (none, or a widget of another kind) the display is cleared.
void UpdateScriptDisplay(TalvicDisplay& display, const QWidget* area);

}  // namespace TalvicDrawing
