#include "popovers/PopoverButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

PopoverButton::PopoverButton(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void PopoverButton::EditorClosed() {
  mHighlighted = false;
  update();
}

void PopoverButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || (mPreferredWidth >= 0 && event->position().x() > mPreferredWidth)) {
    event->ignore();
    return;
  }
  if (!EditorOpen()) {
    mHighlighted = true;
    update();
  }
  event->accept();
}

void PopoverButton::mouseMoveEvent(QMouseEvent* event) {
  // A pressed button keeps the pointer, and the window system reports its leaving only after the
  // release: a drag off the button shows here as a move outside it.
  if (mHighlighted && !EditorOpen() && !rect().contains(event->position().toPoint())) {
    mHighlighted = false;
    update();
  }
}

void PopoverButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !mHighlighted) return;
  OpenEditor(int(event->position().x()));
  update();
}

void PopoverButton::leaveEvent(QEvent* event) {
  if (mHighlighted && !EditorOpen()) {
    mHighlighted = false;
    update();
  }
  QWidget::leaveEvent(event);
}

void PopoverButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      mHighlighted = true;
      OpenEditor(0);
      update();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}
