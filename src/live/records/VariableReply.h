#pragma once
// The variables reply ("/get.cgi?req=var&id=*"): zero-terminated name and value texts in pairs,
// the volatile variables first, then the pair "*", "*", then the non-volatile ones; an empty name
// or the body's end ends the list. Names and values are kept as sent.
#include <QByteArray>
#include <QList>
#include <QString>

struct VariableReplyRow {
  QString name;
  QString value;
  bool nonVolatile = false;
  bool operator==(const VariableReplyRow&) const = default;
};

namespace VariableReply {
// In the reply's order.
QList<VariableReplyRow> Read(const QByteArray& body);
}  // namespace VariableReply
