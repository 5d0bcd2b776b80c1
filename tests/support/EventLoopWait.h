#pragma once
// Waiting while the event loop runs freely. QTest::qWaitFor and QTest::qWait sleep 10 ms between
// rounds of events; the web engine, which does its browser-side work in tasks on the main thread,
// then takes seconds for a page load that needs tens of milliseconds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace EventLoopWait {

// How long one run of the loop lasts before what the caller deleted later is deleted.
constexpr qint64 kEventLoopWaitRunMs = 20;

// Runs the event loop until `done` answers true (checked about every millisecond) or `timeoutMs`
// has passed; answers whether it became true. A loop run from here deletes only what was given
// to deleteLater inside it, not what the caller's own code gave (a popover closed by a key the
// test sent): those are deleted here, between short runs, as QTest::qWait does.
inline bool Until(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (done()) return true;
    if (elapsed.elapsed() >= timeoutMs) return false;
    const qint64 runStart = elapsed.elapsed();
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
      if (done() || elapsed.elapsed() >= timeoutMs || elapsed.elapsed() - runStart >= kEventLoopWaitRunMs) loop.quit();
    });
    check.start();
    loop.exec();
  }
}

// Runs the event loop for `ms` milliseconds.
inline void Pause(int ms) { Until([] { return false; }, ms); }

}  // namespace EventLoopWait
