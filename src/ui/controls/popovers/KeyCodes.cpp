#include "popovers/KeyCodes.h"

#include <QKeyEvent>

int KeyCodes::CharacterCode(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Enter:
      return kEnter;
    case Qt::Key_Backspace:
      return kBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return kTab;
    case Qt::Key_Return:
      return kReturn;
    case Qt::Key_Escape:
      return kEscape;
    case Qt::Key_Left:
      return kLeft;
    case Qt::Key_Right:
      return kRight;
    case Qt::Key_Up:
      return kUp;
    case Qt::Key_Down:
      return kDown;
    case Qt::Key_Delete:
      return kDelete;
    default:
      return event.text().isEmpty() ? 0 : event.text().front().unicode();
  }
}
