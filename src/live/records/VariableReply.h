#pragma once
// The variables reply ("/get.cgi?req=var&id=*"): zero-terminated name and value texts in pairs,
// the volatile variables first, then the pair "*", "*", then the non-volatile ones; an empty name
// or the body's end ends the list. Names and values are kept as sent, up to the bounds below: a
// controller has a few dozen variables of short values, and a reply of a million rows or one of
// megabytes must not hold the view up. Past kMaximumRows rows, or as many pairs and one more of
// any kind (the marker repeated), the pairs are only counted, never converted; a text longer
// than kMaximumTextLength bytes is cut and ends in "…".
#include <QByteArray>
#include <QList>
#include <QString>

struct VariableReplyRow {
  QString name;
  QString value;
  bool nonVolatile = false;
  bool operator==(const VariableReplyRow&) const = default;
};

struct VariableReplyRows {
  static constexpr qsizetype kMaximumRows = 2000;
  static constexpr qsizetype kMaximumTextLength = 256;
  // In the reply's order.
  QList<VariableReplyRow> rows;
  // The variables after the first kMaximumRows.
  qsizetype omitted = 0;
  // Whether a name or value of the rows was cut.
  bool shortened = false;
};

namespace VariableReply {
VariableReplyRows Read(const QByteArray& body);
}  // namespace VariableReply
