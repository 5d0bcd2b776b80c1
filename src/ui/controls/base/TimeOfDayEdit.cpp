#include "base/TimeOfDayEdit.h"

#include <QKeyEvent>

TimeOfDayEdit::TimeOfDayEdit(QWidget* parent) : QTimeEdit(parent) { setDisplayFormat(QStringLiteral("HH:mm:ss")); }

void TimeOfDayEdit::keyPressEvent(QKeyEvent* event) {
  const bool colon = event->text() == QLatin1String(":");
  if (colon && mMovedOnByItself) {
    mMovedOnByItself = false;
    event->accept();
    return;
  }
  const int section = currentSectionIndex();
  QTimeEdit::keyPressEvent(event);
  mMovedOnByItself =
      !colon && !event->text().isEmpty() && event->text().front().isDigit() && currentSectionIndex() != section;
}

void TimeOfDayEdit::focusInEvent(QFocusEvent* event) {
  mMovedOnByItself = false;
  QTimeEdit::focusInEvent(event);
}

void TimeOfDayEdit::mousePressEvent(QMouseEvent* event) {
  // A click chooses the part itself: a colon after it moves on as usual.
  mMovedOnByItself = false;
  QTimeEdit::mousePressEvent(event);
}
