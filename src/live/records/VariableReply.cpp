#include "VariableReply.h"

#include <QByteArrayView>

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
}  // namespace

VariableReplyRows VariableReply::Read(const QByteArray& body) {
  VariableReplyRows read;
  qsizetype position = 0;
  bool nonVolatile = false;
  while (position < body.size()) {
    const QByteArrayView name = NextVariableText(body, position);
    if (name.isEmpty()) break;
    const QByteArrayView value = NextVariableText(body, position);
    if (name == "*" && value == "*") {
      nonVolatile = true;
      continue;
    }
    if (read.rows.size() == VariableReplyRows::kMaximumRows) {
      ++read.omitted;
      continue;
    }
    constexpr qsizetype kLength = VariableReplyRows::kMaximumTextLength;
    if (name.size() > kLength || value.size() > kLength) read.shortened = true;
    read.rows.append({CutText::FromUtf8(name, kLength), CutText::FromUtf8(value, kLength), nonVolatile});
  }
  return read;
}
