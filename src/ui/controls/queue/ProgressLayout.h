#pragma once
// The layout of a progress window: a line saying what is being done, wrapping, above a bar of how
// far it went, the window as wide as the user's font makes a line of 80 average characters and as
// tall as its line needs. One home for every such window, so that none is laid out in pixels.
class QDialog;
class QLabel;
class QProgressBar;
class QString;

namespace ProgressLayout {
// Lays the line and the bar out in the window and sizes it for them.
void LayOut(QDialog& window, QLabel& line, QProgressBar& bar);
// Shows `text` on the window's line, laid out by LayOut: it wraps at its spaces, a word too long
// for the whole line ending in "…" there; the window grows or shrinks to the lines it takes.
void SetLine(QDialog& window, QLabel& line, const QString& text);
}  // namespace ProgressLayout
