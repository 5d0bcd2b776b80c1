#include "SummaryText.h"

namespace SummaryTexts {
SummaryPiece Value(const QString& value) {
  return value.isEmpty() ? SummaryPiece{SummaryPiece::Italic, QStringLiteral("None")}
                         : SummaryPiece{SummaryPiece::Bold, value};
}

QString Marked(const SummaryText& text) {
  QString out;
  for (const SummaryPiece& piece : text) {
    switch (piece.style) {
      case SummaryPiece::Plain: out += piece.text; break;
      case SummaryPiece::Bold: out += u'\x2039' + piece.text + u'\x203A'; break;
      case SummaryPiece::Italic: out += u'_' + piece.text + u'_'; break;
    }
  }
  return out;
}

QString Plain(const SummaryText& text) {
  QString out;
  for (const SummaryPiece& piece : text) out += piece.text;
  return out;
}
}  // namespace SummaryTexts
