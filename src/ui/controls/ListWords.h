#pragma once
// The words of a list the user fills with its "+" button, in one form for every such list. Empty,
// it says in its middle and in the caption under it what to do: "No Cues (Click "+" to add a new
// Cue)"; else the caption counts its rows: "1 cue", "12 cues". A list too narrow to say that in a
// few lines, beside a pane that has the room, says the sentence's head ("No Stations") and the
// pane beside it the whole sentence.
#include <QString>
#include <QtGlobal>

namespace ListWords {
// "No " + things + " (Click "+" to add a new " + thing + ")"; `also`, when given, names another
// way in before the closing bracket: "No Sound Files (Click "+" to add a new Sound File, or drag
// sound files here)".
QString Empty(const QString& things, const QString& thing, const QString& also = QString());
// Its head: "No " + things.
QString Head(const QString& things);

// The caption's words: Empty's for none, the words after the number for one row and for more
// (" cue", " cues").
struct Counted {
  QString none;
  QString one;
  QString many;
};
QString Caption(qint64 count, const Counted& words);
}  // namespace ListWords
