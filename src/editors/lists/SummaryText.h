#pragma once
// A one-line summary of a record as the list's Details column draws it: pieces printed one after
// another in plain, bold or italic. Built here without a painter so the texts can be checked.
#include <QList>
#include <QString>

struct SummaryPiece {
  enum Style { Plain, Bold, Italic };
  Style style = Plain;
  QString text;
  bool operator==(const SummaryPiece& other) const = default;
};

using SummaryText = QList<SummaryPiece>;

namespace SummaryTexts {
// A value of the line in bold; an empty one reads "None" in italics (as the script button shows an
// empty script), rather than leaving its caption dangling.
SummaryPiece Value(const QString& value);
// The pieces joined, bold as ‹text› and italic as _text_, for tests and logs.
QString Marked(const SummaryText& text);
// The pieces' texts joined, unmarked.
QString Plain(const SummaryText& text);
}  // namespace SummaryTexts
