#include "PlainTextControls.h"

#include <QTextDocument>

namespace PlainTextControls {

QString Literal(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString Breakable(const QString& address) {
  static const QString kSeparators = QStringLiteral("./@-_?&=:");
  QString shown;
  shown.reserve(address.size() + address.size() / 4);
  for (const QChar c : address) {
    shown += c;
    if (kSeparators.contains(c)) shown += QChar(0x200B);
  }
  return shown;
}

}  // namespace PlainTextControls
