#pragma once
// The web library tests run the real page in the real viewer, inside a show editor window double
// that runs the real queue protocol over a controller serving files from memory. Scripts run in
// the page to act as the user and to read what it shows; every message the page receives is
// recorded in window.seen as [name, ...arguments].
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWidget>
#include <memory>

#include "EventLoopWait.h"
#include "../../show/ShowTestDoubles.h"
#include "WebLibViewer.h"

namespace WebLibTest {

// The engine's settings for tests (WebEngineTest.h) are included once, in WebLibRoutes_test.cpp.

constexpr int kTimeout = 20000;

// A show editor window: a widget that runs the queue over the in-memory controller.
class ShowWindow : public QWidget, public QueueEditorWindow {
 public:
  ShowWindow() : QueueEditorWindow(&controller, QStringLiteral("/shows/main/")) { resize(900, 560); }
  // Its show is the one the controller runs, as the window a controller names active is.
  bool isActive() const override { return true; }
  FakeVestro controller;
};

// Runs a script and waits for its value.
inline QVariant Evaluate(WebLibViewer& viewer, const QString& script) {
  QVariant result;
  bool done = false;
  viewer.page()->runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  if (!EventLoopWait::Until([&] { return done; }, kTimeout)) return QStringLiteral("<no answer>");
  return result;
}

// Waits until the script's value is true (a page that gives no answer gives no true).
inline bool WaitFor(WebLibViewer& viewer, const QString& condition, int timeout = kTimeout) {
  return EventLoopWait::Until(
      [&] {
        const QVariant value = Evaluate(viewer, QStringLiteral("Boolean(") + condition + QStringLiteral(")"));
        return value.typeId() == QMetaType::Bool && value.toBool();
      },
      timeout);
}

// Waits until the page has drawn what it changed: three animation frames have begun since the
// call, so the frame holding the change has been handed to the view, and the view has taken it.
inline bool WaitPainted(WebLibViewer& viewer) {
  Evaluate(viewer, QStringLiteral("window.framesDrawn = 0; { const next = () => { if (++window.framesDrawn < 3) "
                                  "requestAnimationFrame(next); }; requestAnimationFrame(next); }"));
  return WaitFor(viewer, QStringLiteral("window.framesDrawn >= 3")) && EventLoopWait::Turn();
}

// The messages the page has received, as JSON text lists: ["name", "arg", ...].
inline QJsonArray Seen(WebLibViewer& viewer) {
  return QJsonDocument::fromJson(Evaluate(viewer, QStringLiteral("JSON.stringify(window.seen || [])")).toString().toUtf8())
      .array();
}

// The received messages of one name, each as its list of arguments.
inline QList<QJsonArray> SeenNamed(WebLibViewer& viewer, const QString& name) {
  QList<QJsonArray> found;
  for (const QJsonValue& entry : Seen(viewer)) {
    QJsonArray list = entry.toArray();
    if (list.first().toString() != name) continue;
    list.removeFirst();
    found << list;
  }
  return found;
}

// A text as a JavaScript (JSON) string literal.
inline QString Quoted(const QString& text) {
  return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Makes a request as the page does and waits for its reply: {"ok":true,"value":…} or
// {"ok":false,"error":…,"code":…}.
inline QJsonObject Request(WebLibViewer& viewer, const QString& name, const QString& payloadJSON = QString()) {
  const QString call = QStringLiteral(
                           "window.lastReply = null; vestroBridge.request(%1%2).then("
                           "v => window.lastReply = {ok: true, value: v},"
                           "e => window.lastReply = {ok: false, error: e.message, code: e.code});")
                           .arg(Quoted(name),
                                payloadJSON.isEmpty() ? QString() : QStringLiteral(", ") + payloadJSON);
  Evaluate(viewer, call);
  if (!WaitFor(viewer, QStringLiteral("window.lastReply"))) return {{"ok", false}, {"error", "no reply"}};
  return QJsonDocument::fromJson(Evaluate(viewer, QStringLiteral("JSON.stringify(window.lastReply)")).toString().toUtf8())
      .object();
}

// From now on the page keeps every message it receives in window.seen.
inline void Record(WebLibViewer& viewer) {
  Evaluate(viewer, QStringLiteral("{ window.seen = []; const d = vestroBridge.dispatch.bind(vestroBridge);"
                                  "vestroBridge.dispatch = (n, a) => { window.seen.push([n, ...a]); d(n, a); }; }"));
}

// Loads the route and waits until the page has connected and shows its view; the page then
// records what it receives.
inline bool Launch(WebLibViewer& viewer, const QString& route, const QString& address = QStringLiteral("10.0.0.5")) {
  QSignalSpy ready(&viewer, &WebLibViewer::PageReady);
  viewer.Launch(address, route);
  if (!EventLoopWait::Until([&] { return !ready.isEmpty(); }, kTimeout)) return false;
  if (!WaitFor(viewer, QStringLiteral("document.body.classList.contains('ready')"))) return false;
  Record(viewer);
  return true;
}

// Compact JSON text of an object, as the panels send it.
inline QString Text(const QJsonObject& object) {
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The viewer in a show window, shown, for one test.
struct Harness {
  Harness() {
    viewer = new WebLibViewer(&window);
    viewer->resize(window.size());
    window.show();
  }
  ShowWindow window;
  WebLibViewer* viewer;
};

}  // namespace WebLibTest
