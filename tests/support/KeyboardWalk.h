#pragma once
// Moves the keyboard focus out of a control that passes Tab among parts of its own, as a user
// does: Tab (Shift-Tab going back) again and again until the focus goes elsewhere.
#include <QApplication>
#include <QTest>

namespace KeyboardWalk {
// Presses the key on `from` while it keeps the focus, at most `limit` times; answers the control
// that has the focus afterwards (`from` itself when the key never took it out).
inline QWidget* TabOut(QWidget* from, bool forward, int limit = 64) {
  for (int n = 0; n < limit && QApplication::focusWidget() == from; ++n)
    QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
  return QApplication::focusWidget();
}
}  // namespace KeyboardWalk
