#pragma once
// The one way JSON from outside (a file, a package, a reply, a page message) becomes a tree.
// Copying, comparing and writing a tree recurse once per level, so a file nested thousands of
// levels deep would overflow the stack of whatever touches it next: the nesting is counted in
// the bytes first, and a text deeper than the bound is refused before any tree is built.
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QString>
#include <nlohmann/json.hpp>

namespace JsonReading {
// Deeper than any file or message the program reads; shallow enough for every recursive reader.
constexpr int kDeepestNesting = 64;

// Empty when no array or object in `bytes` lies deeper than `deepest` levels, else a sentence
// saying why the text is refused. Brackets inside texts do not count; the rest of the syntax is
// the parser's concern.
QString NestingError(QByteArrayView bytes, int deepest = kDeepestNesting);

// The parsed tree, or a discarded value (is_discarded()) with `error` set when the text nests
// too deep or is no JSON.
nlohmann::json Parse(QByteArrayView bytes, QString* error = nullptr);
nlohmann::ordered_json ParseOrdered(QByteArrayView bytes, QString* error = nullptr);

// The same for Qt's reader: a null document with `error` set when refused.
QJsonDocument ParseDocument(QByteArrayView bytes, QString* error = nullptr);
}  // namespace JsonReading
