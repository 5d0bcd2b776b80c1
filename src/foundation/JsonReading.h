#pragma once
// The one way JSON from outside (a file, a package, a reply, a page message) becomes a tree.
// Copying, comparing and writing a tree recurse once per level, so a file nested thousands of
// levels deep would overflow the stack of whatever touches it next; readers lay an object's
// members out as rows and look them up one by one, so an object of hundreds of thousands of
// members would hold the interface for minutes. Both are counted in the bytes first, in one pass,
// and a text past either bound is refused before any tree is built.
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QString>
#include <nlohmann/json.hpp>

namespace JsonReading {
// Deeper than any file or message the program reads; shallow enough for every recursive reader.
constexpr int kDeepestNesting = 64;
// Wider than any object the program reads or writes: a plugin's "meta.json" has 15 members, its
// instance file one per instance (a plugin has a handful), the widest object of a fixture
// description a dozen, a function module one per group, the preferences a few dozen and the web
// library's messages fewer. Narrow enough that what a reader does once per member (a row of a
// list, a look-up among the others, a comparison with the snapshot) stays quick.
constexpr qsizetype kMostMembers = 1000;

// Empty when no array or object in `bytes` lies deeper than kDeepestNesting levels and no object
// holds more than kMostMembers members, else a sentence saying why the text is refused. Brackets
// and commas inside texts do not count; the rest of the syntax is the parser's concern.
QString ShapeError(QByteArrayView bytes);

// The parsed tree, or a discarded value (is_discarded()) with `error` set when the text is past a
// bound of ShapeError or is no JSON. The ordered tree keeps the members in the text's order; a key
// given twice keeps its first place and its last value. It is built without searching the members
// read so far for each new one (ordered_json's own parser does, at the cost of the square of every
// object's width).
nlohmann::json Parse(QByteArrayView bytes, QString* error = nullptr);
nlohmann::ordered_json ParseOrdered(QByteArrayView bytes, QString* error = nullptr);

// The same for Qt's reader: a null document with `error` set when refused.
QJsonDocument ParseDocument(QByteArrayView bytes, QString* error = nullptr);

// Why a text that is JSON is refused where an object is wanted.
inline const QString kNoObject = QStringLiteral("It holds no JSON object.");

// The object a file holds (ParseOrdered), or null when it holds none: empty, past a bound, no JSON
// or another value. Why is handed to `error` when given and, unless the file is empty (a failed
// load arrives empty), logged as "<source> is not read. <reason>" (LogRefusal).
nlohmann::ordered_json ReadObject(QByteArrayView bytes, const QString& source, QString* error = nullptr);
// ReadObject without its log line, for a worker thread (the log is the interface thread's).
nlohmann::ordered_json ParseObject(QByteArrayView bytes, QString* error);
void LogRefusal(const QString& source, const QString& reason);
}  // namespace JsonReading
