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
#include <memory>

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

// Runs the event loop until what was posted before the call has been handled, and what that
// posted in turn, `turns` deep: each turn a marker queued behind them arrives. Before a "nothing
// happened" check, it has seen whatever the program had set under way by events alone (no timer,
// no outside reply); false when a marker never came.
inline bool PostedHandled(int turns = 10, int timeoutMs = 20000) {
  for (int turn = 0; turn < turns; ++turn) {
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    if (!Until([reached] { return *reached; }, timeoutMs)) return false;
  }
  return true;
}

// Runs the event loop until a precise timer started now, due in `ms`, has run; false when it had
// not within `timeoutMs` more. The loop runs due timers in the order they fall due, so by then
// every timer started before the call that falls due within `ms` has had its turn (a coarse one
// may fall due a twentieth of its interval late): what it would have done is done before a
// "nothing happened" check.
inline bool TimersDueWithin(int ms, int timeoutMs = 20000) {
  QObject context;
  bool due = false;
  QTimer::singleShot(ms, Qt::PreciseTimer, &context, [&due] { due = true; });
  return Until([&due] { return due; }, ms + timeoutMs);
}

// Runs the event loop until everything posted to it before the call (queued calls, deferred
// deletes) has been delivered; answers false if that took over `timeoutMs`. What must not follow
// a synchronous refusal would have been posted by then.
inline bool Turn(int timeoutMs = 10000) { return PostedHandled(1, timeoutMs); }

}  // namespace EventLoopWait
