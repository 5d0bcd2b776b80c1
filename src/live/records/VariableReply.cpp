#include "VariableReply.h"

#include <QByteArrayView>
#include <cstring>

#include "CutText.h"

namespace {
// The text from position up to the next zero byte, and the position after it; without a zero
// byte the text is empty and reading ends.
QByteArrayView NextVariableText(const QByteArray& body, qsizetype& position) {
  const qsizetype end = body.indexOf('\0', position);
  if (end < 0) {
    position = body.size();
    return {};
  }
  const QByteArrayView text = QByteArrayView(body).sliced(position, end - position);
  position = end + 1;
  return text;
}

// The pairs from position on, counted on the raw bytes: past the bound a reply may hold a million
// of them, and nothing of them is kept. The pair "*", "*" is no variable; an empty name ends the list.
qsizetype CountPairs(const QByteArray& body, qsizetype position) {
  const char* at = body.constData() + position;
  const char* const end = body.constData() + body.size();
  qsizetype pairs = 0;
  while (at < end) {
    const char* nameEnd = static_cast<const char*>(std::memchr(at, '\0', size_t(end - at)));
    if (!nameEnd || nameEnd == at) break;
    const char* valueEnd = static_cast<const char*>(std::memchr(nameEnd + 1, '\0', size_t(end - nameEnd - 1)));
    if (!valueEnd) return pairs + 1;  // a last name without its value's end is read with an empty one
    const bool marker = nameEnd - at == 1 && *at == '*' && valueEnd - nameEnd == 2 && nameEnd[1] == '*';
    if (!marker) ++pairs;
    at = valueEnd + 1;
  }
  return pairs;
}
}  // namespace

VariableReplyRows VariableReply::Read(const QByteArray& body) {
  VariableReplyRows read;
  qsizetype position = 0;
  bool nonVolatile = false;
  // The rows and the one marker between them: past as many pairs of either kind (a reply may
  // repeat the marker a million times) the variables are only counted.
  constexpr qsizetype kMostPairsRead = VariableReplyRows::kMaximumRows + 1;
  for (qsizetype pairs = 0; position < body.size(); ++pairs) {
    if (pairs == kMostPairsRead) {
      read.omitted = CountPairs(body, position);
      break;
    }
    const QByteArrayView name = NextVariableText(body, position);
    if (name.isEmpty()) break;
    const QByteArrayView value = NextVariableText(body, position);
    if (name == "*" && value == "*") {
      nonVolatile = true;
      continue;
    }
    if (read.rows.size() == VariableReplyRows::kMaximumRows) {
      read.omitted = 1 + CountPairs(body, position);
      break;
    }
    constexpr qsizetype kLength = VariableReplyRows::kMaximumTextLength;
    if (name.size() > kLength || value.size() > kLength) read.shortened = true;
    read.rows.append({CutText::FromUtf8(name, kLength), CutText::FromUtf8(value, kLength), nonVolatile});
  }
  return read;
}
