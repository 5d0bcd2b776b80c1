#include "PlainTextControls.h"

#include <QTextDocument>

namespace PlainTextControls {

QString Literal(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace PlainTextControls
