#pragma once
// The way out the editor histories end with: Ctrl+W on the show's window, with the questions it
// asked. For any show of the tests that has a window and a recording presenter.
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>

#include "DialogPresenter.h"
#include "EventLoopWait.h"
#include "editor/ShowEditorWindow.h"

namespace EditorWayOut {

// What CloseAsked gives for a Ctrl+W that neither closed the window nor asked anything.
inline const QString kNeitherClosedNorAsked = QStringLiteral("(the window neither closed nor asked)");

// Ctrl+W, every question answered Cancel (or `answer`): the questions asked, empty when the
// window closed without one (and is gone: the show's window is then null); kNeitherClosedNorAsked
// when it stayed open without a question.
template <typename AnyShow>
QStringList CloseAsked(AnyShow& show, DialogPresenter::Button answer = DialogPresenter::Button::Cancel) {
  show.presenter.shown.clear();
  show.presenter.answer = answer;
  const QPointer<ShowEditorWindow> window(show.window);
  QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
  QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
  (void)EventLoopWait::Until([&] { return !window || !cancelled.isEmpty(); }, 10000);
  if (!window) show.window = nullptr;
  const QStringList asked = show.presenter.messages();
  return window && asked.isEmpty() ? QStringList{kNeitherClosedNorAsked} : asked;
}

}  // namespace EditorWayOut
