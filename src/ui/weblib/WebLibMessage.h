#pragma once
// What a message to the page carries. A map reaches the page as the object it holds; every other
// argument is taken as text (a number as its decimal text, nothing as empty text), and a text that
// is a well-formed JSON object JsonReading takes reaches the page as that object, every other text
// as a string (one past the reader's bounds is logged with its reason). The page receives the
// values themselves: nothing is ever written into script text.
#include <QJsonArray>
#include <QVariantList>

namespace WebLibMessage {
QJsonArray Arguments(const QVariantList& arguments);
}  // namespace WebLibMessage
