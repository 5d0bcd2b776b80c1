#pragma once
// The text helpers that need a font: cutting a label to a pixel width, wrapping it to one.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace StringExtensions {
// The text when it fits `width` pixels in the font of `graphics`; otherwise the longest prefix
// that fits when followed by "…", with blanks before the "…" removed. The prefix ends between
// graphemes: a letter keeps its combining marks, a surrogate pair both its halves. When no
// character fits the answer is "…" alone. A painter passes painter.fontMetrics(), a widget its fontMetrics(). Only
// ShowablePrefix of a long text is measured.
QString Truncate(const QString& text, const QFontMetrics& graphics, qint64 width);

// The start of `text` that `width` pixels can show, all of it when it is that short: measured, it
// tells whether the text is wider than `width`, and how wide while it is not. A character shown
// takes a pixel or more and two code units at most (a surrogate pair). Measuring a long text whole
// holds the interface for as long as the text is long. Marks that take no room (combining,
// zero-width) may make a text measure short; it is then cut with "…" like any text too wide.
QString ShowablePrefix(const QString& text, qint64 width);

// The lines `text` and `end` after it take in `width` pixels of `font`, broken between words, or
// inside a word wider than the width: at least one (empty for an empty text), at most `most`, the
// last cut (Truncate) where more would follow. A cut keeps `end` whole (a count that tells there
// are others) after the text's start cut with "…", where `end` leaves the width room for the mark;
// else the text and `end` are cut as one. Trailing blanks of a line are dropped.
QStringList Wrap(const QString& text, const QFont& font, qint64 width, int most, const QString& end = {});

// The lines a name takes in `width` pixels of `font`, broken only between its words: at blanks,
// after a hyphen, and where a word of a name written in camel case starts ("Weather|Forecast"),
// never inside a word; a word wider than the width ends its line cut with "…" (Truncate). At least
// one line, at most `most`, the last cut where more would follow.
QStringList WrapName(const QString& name, const QFont& font, qint64 width, int most);
// The words WrapName breaks a name's lines between, in order, their blanks dropped: a script written
// without blanks (Han, kana) gives a word of each letter where its rules allow a break.
QStringList NameWords(const QString& name);
}  // namespace StringExtensions
