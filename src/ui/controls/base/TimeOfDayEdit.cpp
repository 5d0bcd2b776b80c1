#include "base/TimeOfDayEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

TimeOfDayEdit::TimeOfDayEdit(QWidget* parent) : QTimeEdit(parent) {
  setDisplayFormat(QStringLiteral("HH:mm:ss"));
  // Clicks into the text reach the field's line edit, not the field.
  lineEdit()->installEventFilter(this);
}

bool TimeOfDayEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit()) {
    if (event->type() == QEvent::MouseButtonPress) {
      // A click chooses the part itself: a colon after it moves on as usual.
      mMovedOnByItself = false;
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
      // A full part takes no more digits at a caret: the clicked part is selected to be typed
      // over. A part the user selected by dragging keeps that selection.
      setSelectedSection(currentSection());
    }
  }
  return QTimeEdit::eventFilter(watched, event);
}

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
