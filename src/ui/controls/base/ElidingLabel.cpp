#include "base/ElidingLabel.h"

#include <QEvent>

#include "PlainTextControls.h"
#include "StringExtensionsTruncate.h"

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setFullText(text);
}

void ElidingLabel::setFullText(const QString& text) {
  mFullText = text;
  Elide();
}

QSize ElidingLabel::minimumSizeHint() const {
  return QSize(fontMetrics().horizontalAdvance(u'…') + 2, QLabel::minimumSizeHint().height());
}

void ElidingLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void ElidingLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) Elide();
}

void ElidingLabel::Elide() {
  const QString shown = StringExtensions::Truncate(mFullText, fontMetrics(), std::max(1, width()));
  setText(shown);
  setToolTip(shown == mFullText ? QString() : PlainTextControls::Literal(mFullText));
}
