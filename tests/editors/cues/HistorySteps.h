#pragma once
// The steps the histories of the cue stack editor take that are not the user's: the controller
// holding its replies and letting them go, and stopping answering; the user going to another
// program and back; and the way out, Ctrl+W, with the questions it asked.
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "../../app_editor/CloseAsked.h"
#include "ConnectionTimeOut.h"
#include "CueEditorTestSupport.h"
#include "EventLoopWait.h"
#include "controller/Vestro.h"
#include "transport/VSWebDAVSocket.h"

namespace CueEditorTest {

// Types the text over the field's whole text, key by key, and leaves the field with Tab.
inline void TypeAndLeave(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Tab);
}

// Online the relay holds the controller's replies (those to requests naming `what`), and lets
// them go; offline there is no reply to hold: what the window queues runs once the event loop
// turns.
inline bool Hold(Show& show, const QString& what = QString()) {
  return show.offline || show.proxy.Command(what.isEmpty() ? QStringLiteral("hold") : QStringLiteral("hold ") + what,
                                            QStringLiteral("HOLDING"));
}
inline bool Release(Show& show) {
  return show.offline || show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED"));
}
// The sheet open over the show's window, or none.
inline QDialog* OpenSheet(Show& show) {
  for (QDialog* dialog : show.window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
    if (dialog->isVisible() && dialog->windowModality() == Qt::WindowModal) return dialog;
  return nullptr;
}

// Types into the sheet's field, when there is text to type, and clicks its button of that text;
// false when it has no such button, or it is off.
inline bool AnswerSheet(QDialog* sheet, const QString& typed, const QString& button) {
  if (!typed.isEmpty()) TypeAndLeave(sheet->findChild<QLineEdit*>(), typed);
  for (QPushButton* candidate : sheet->findChildren<QPushButton*>())
    if (candidate->text() == button && candidate->isEnabled()) {
      QTest::mouseClick(candidate, Qt::LeftButton);
      return true;
    }
  return false;
}

// A show online through the relay, or an offline project.
inline bool Open(Show& show, bool offline, const QList<std::pair<QString, QByteArray>>& files) {
  show.offline = offline;
  if (!offline) show.replyDelay = 1;
  return show.Start(files);
}

// The controller stops answering (see TimeOutRequestsOf).
inline bool TimeOut(Show& show) { return TimeOutRequestsOf(show.vestro.get()); }

// The user goes to another program: a window of the program is active, then none is (the
// window the user was in goes, leaving the activation to no window of the program).
inline bool GoElsewhere() {
  auto* elsewhere = new QWidget;
  elsewhere->setWindowTitle(QStringLiteral("Elsewhere"));
  elsewhere->show();
  elsewhere->activateWindow();
  const bool active = EventLoopWait::WindowActive(elsewhere);
  delete elsewhere;
  return active && EventLoopWait::Until([] { return !QGuiApplication::focusWindow(); });
}

// Nothing of the program takes the activation back on its own (what the events under way do
// included), and the user comes back to the show's window.
inline bool StayedElsewhereThenBack(Show& show) {
  if (!EventLoopWait::PostedHandled() || QGuiApplication::focusWindow()) return false;
  show.window->activateWindow();
  return EventLoopWait::WindowActive(show.window);
}

// The way out, shared with the other editors' histories.
using EditorWayOut::CloseAsked;
using EditorWayOut::kNeitherClosedNorAsked;

}  // namespace CueEditorTest
