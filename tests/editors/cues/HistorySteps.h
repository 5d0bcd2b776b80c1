#pragma once
// The steps the histories of the cue stack editor take that are not the user's: the controller
// holding its replies and letting them go, and stopping answering; and the way out, Ctrl+W, with
// the questions it asked.
#include <QLineEdit>
#include <QList>
#include <QTest>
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
// A show online through the relay, or an offline project.
inline bool Open(Show& show, bool offline, const QList<std::pair<QString, QByteArray>>& files) {
  show.offline = offline;
  if (!offline) show.replyDelay = 1;
  return show.Start(files);
}

// The controller stops answering (see TimeOutRequestsOf).
inline bool TimeOut(Show& show) { return TimeOutRequestsOf(show.vestro.get()); }

// The way out, shared with the other editors' histories.
using EditorWayOut::CloseAsked;
using EditorWayOut::kNeitherClosedNorAsked;

}  // namespace CueEditorTest
