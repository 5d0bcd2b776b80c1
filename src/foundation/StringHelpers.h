#pragma once
// Small text operations shared across the program: character and number tests, a hexadecimal
// reader, reverse search, trimming, regular-expression matches, and the "/"-separated path
// helpers. Positions are 1-based (0 is "not found"); comparisons and matches ignore letter case.
// Every function is stateless and safe to call from any thread.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace StringExtensions {
// `set` is the inside of a regular-expression bracket expression ("0-9A-Za-z_"). An empty set
// holds no character. A set the expression engine rejects raises RuntimeException.
// True when at least one character of the text is in the set.
bool ContainsChars(const QString& text, const QString& set);
// True when every character of the text is in the set (true for the empty text). The whole text
// is tested: a line break passes only when the set holds it.
bool OnlyContainsChars(const QString& text, const QString& set);

// The value of the hexadecimal digits at the start of the text ("1A;ext" reads 26); -1 when the
// text does not begin with a digit or the digits exceed a signed 64-bit value.
qint64 HexValue(const QString& text);

// 1-based position of the last occurrence of `find` within the first `start` characters of the
// text (the whole text when start <= 0); 0 when there is none or `find` is empty.
qint64 InStrRev(const QString& text, qint64 start, const QString& find);

// A "-" or a digit, followed by digits only; "-" alone and the empty text are not integers.
bool IsAnInteger(const QString& text);
// True when the text's leading number is not 0, or the text is exactly "0".
bool IsANumber(const QString& text);

// Every non-empty match of the pattern, in order; the text between matches is dropped. A pattern
// the expression engine rejects raises RuntimeException.
QStringList SplitRegEx(const QString& text, const QString& pattern);

// The text without the characters of `set` at either end.
QString Trim(const QString& text, const QString& set);

// Text from outside (a package, a controller's reply, a file) as a message or a log line quotes
// it: on one line, control and format characters written as escapes (a line break as "\n": it
// would start a forged log line), and a text longer than kShownCharacters cut to them and "…",
// so that a message box never lays out megabytes; a caller that bounds the text itself may cut it
// at `longest` instead.
constexpr qsizetype kShownCharacters = 64;
QString ShownText(const QString& text, qsizetype longest = kShownCharacters);
// ShownText in double quotes.
QString InQuotes(const QString& text);
// A path from anywhere as a message shows it: as ShownText writes it, and one longer than
// `longest` shortened in its middle ("/home/ann/Shows/…/Tours/Gala.vs2"), so that its start and its
// last component stay: the file or folder name is kept whole up to kLongestShownName characters
// (a folder's final "/" with it), the start of the path keeps at least 16 of them.
constexpr qsizetype kLongestShownName = 255;
QString ShownPath(const QString& path, qsizetype longest = kShownCharacters);
// ShownPath in double quotes.
QString PathInQuotes(const QString& path);
// What the user reads of a thing refused because another has its name or number, wherever it is
// refused: `thing` as messages name it ("Cue 3", "A zone \"Wash\"") and " already exists.", with
// `where` before the full stop when the message says where ("in this location", "at /home/…").
QString AlreadyExists(const QString& thing, const QString& where = QString());
// At most `longest` characters of `text` (at least 2): a longer one cut, never within a
// character, and ended with "…".
QString CutText(const QString& text, qsizetype longest);

// Paths: components separated by "/", a final "/" marks a folder. Nothing is resolved against
// the file system; "\" is no separator.
// Up to and including the last "/"; empty when there is none.
QString PathDir(const QString& path);
// After the last "/"; the whole path when there is none.
QString PathFile(const QString& path);
// The last component, also of a folder path ("a/b/" gives "b").
QString PathLeaf(const QString& path);
// After the last "." of the file part; empty when the file part has none.
QString PathExtension(const QString& path);
// The file part without its extension and the "." before it.
QString PathFileNoExtension(const QString& path);
// Appends "/" unless the path already ends in one.
QString PathForceTrailingSlash(const QString& path);
// Removes one final "/" or "\".
QString PathStripTrailingSlash(const QString& path);
// True when the path ends in "/" or "\".
bool PathIsDirectory(const QString& path);
// The folder without its final separator, "/" unless `relative` starts with one, then `relative`.
QString PathCombine(const QString& folder, const QString& relative);
// Both answer the path unchanged: "/" is already this platform's separator. Kept as the one place
// to adapt paths should another platform need it.
QString PathNormalize(const QString& path);
QString PlatformPath(const QString& path);
}  // namespace StringExtensions
