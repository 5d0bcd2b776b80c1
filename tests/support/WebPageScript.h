#pragma once
// A web page shown in a test, driven as its user would drive it, with the event loop running
// freely meanwhile (EventLoopWait): a script evaluated in the page for its value, a condition
// waited for, a line typed into an input field and Enter pressed. For the test areas that link
// the web engine.
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QVariant>
#include <QWebEnginePage>

#include "EventLoopWait.h"

namespace WebPageScript {

constexpr int kTimeoutMs = 20000;

// The script's value; an invalid value when the page gave none in time.
inline QVariant Evaluate(QWebEnginePage& page, const QString& script) {
  QVariant result;
  bool done = false;
  page.runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  EventLoopWait::Until([&] { return done; }, kTimeoutMs);
  return result;
}

// Waits until the condition (a script expression) holds in the page.
inline bool WaitFor(QWebEnginePage& page, const QString& condition) {
  return EventLoopWait::Until(
      [&] { return Evaluate(page, QStringLiteral("Boolean(") + condition + u')').toBool(); }, kTimeoutMs);
}

// Puts the line into the input field the selector finds and presses Enter there.
inline void TypeLine(QWebEnginePage& page, const QString& selector, const QString& line) {
  // The texts reach the script as JSON string literals, never spliced in as code.
  const QByteArray quoted = QJsonDocument(QJsonArray{selector, line}).toJson(QJsonDocument::Compact);
  Evaluate(page, QStringLiteral("{ const [s, l] = %1; const c = document.querySelector(s); c.value = l;"
                                "c.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true})); }")
                     .arg(QString::fromUtf8(quoted)));
}

}  // namespace WebPageScript
