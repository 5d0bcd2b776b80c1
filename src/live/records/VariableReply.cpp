#include "VariableReply.h"

namespace {
// The text from position up to the next zero byte, and the position after it; without a zero
// byte the text is empty and reading ends.
QByteArray NextVariableText(const QByteArray& body, qsizetype& position) {
  const qsizetype end = body.indexOf('\0', position);
  if (end < 0) {
    position = body.size();
    return {};
  }
  const QByteArray text = body.mid(position, end - position);
  position = end + 1;
  return text;
}
}  // namespace

QList<VariableReplyRow> VariableReply::Read(const QByteArray& body) {
  QList<VariableReplyRow> rows;
  qsizetype position = 0;
  bool nonVolatile = false;
  while (position < body.size()) {
    const QByteArray name = NextVariableText(body, position);
    if (name.isEmpty()) break;
    const QByteArray value = NextVariableText(body, position);
    if (name == "*" && value == "*") {
      nonVolatile = true;
      continue;
    }
    rows.append({QString::fromUtf8(name), QString::fromUtf8(value), nonVolatile});
  }
  return rows;
}
