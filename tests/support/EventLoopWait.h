#pragma once
// Waiting while the event loop runs freely. QTest::qWaitFor and QTest::qWait sleep 10 ms between
// rounds of events; the web engine, which does its browser-side work in tasks on the main thread,
// then takes seconds for a page load that needs tens of milliseconds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>
#include <functional>
#include <memory>

#include "WaitGuard.h"

namespace EventLoopWait {

// How long one run of the loop lasts before what the caller deleted later is deleted.
constexpr qint64 kEventLoopWaitRunMs = 20;

namespace Detail {
// Runs the event loop until `done` answers true (checked about every millisecond) or `ms` have
// passed; answers whether it became true. A loop run from here deletes only what was given to
// deleteLater inside it, not what the caller's own code gave (a popover closed by a key the test
// sent): those are deleted here, between short runs, as QTest::qWait does. A true answer is the
// verdict at once: `done` may consume what it saw (a peer's lines), so it is not asked again.
inline bool RunUntil(const std::function<bool()>& done, qint64 ms) {
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (done()) return true;
    if (elapsed.elapsed() >= ms) return false;
    const qint64 runStart = elapsed.elapsed();
    bool met = false;
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
      if (met) return;
      met = done();
      if (met || elapsed.elapsed() >= ms || elapsed.elapsed() - runStart >= kEventLoopWaitRunMs) loop.quit();
    });
    check.start();
    loop.exec();
    if (met) return true;
  }
}

// The verdict of a wait whose bound was `bound`: a guard reached is a finding and is told with
// the place of the wait.
inline bool Guarded(bool happened, int bound, const char* file, int line) {
  if (!happened) qWarning("%s:%d: a wait reached its last guard (%d ms)", file, line, bound);
  return happened;
}
}  // namespace Detail

// Runs the event loop until `done` answers true; answers whether it did. The verdict rests on the
// event: the bound a test names was chosen for the machine it was written on, so the wait lasts
// at least the last guard (WaitGuard.h), which only ends a wait that would never end.
inline bool Until(const std::function<bool()>& done, int namedMs = WaitGuard::kGuardMs,
                  const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  const int bound = WaitGuard::Bound(namedMs);
  return Detail::Guarded(Detail::RunUntil(done, bound), bound, file, line);
}

// QSignalSpy::wait, QTest::qWaitForWindowExposed and QTest::qWaitForWindowActive with the same
// guard (their own bound is five seconds unless a test names one).
inline bool Signalled(QSignalSpy& spy, int namedMs = 5000, const char* file = __builtin_FILE(),
                      int line = __builtin_LINE()) {
  const int bound = WaitGuard::Bound(namedMs);
  return Detail::Guarded(spy.wait(bound), bound, file, line);
}
inline bool WindowExposed(QWidget* window, int namedMs = 5000, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE()) {
  const int bound = WaitGuard::Bound(namedMs);
  return Detail::Guarded(QTest::qWaitForWindowExposed(window, bound), bound, file, line);
}
inline bool WindowExposed(QWindow* window, int namedMs = 5000, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE()) {
  const int bound = WaitGuard::Bound(namedMs);
  return Detail::Guarded(QTest::qWaitForWindowExposed(window, bound), bound, file, line);
}
inline bool WindowActive(QWidget* window, int namedMs = 5000, const char* file = __builtin_FILE(),
                         int line = __builtin_LINE()) {
  const int bound = WaitGuard::Bound(namedMs);
  return Detail::Guarded(QTest::qWaitForWindowActive(window, bound), bound, file, line);
}
inline bool WindowActive(QWindow* window, int namedMs = 5000, const char* file = __builtin_FILE(),
                         int line = __builtin_LINE()) {
  const int bound = WaitGuard::Bound(namedMs);
  return Detail::Guarded(QTest::qWaitForWindowActive(window, bound), bound, file, line);
}

// Runs the event loop for `ms` milliseconds, exactly: time passing is all it waits for, so it
// never decides a check (benchmarks let a user's pause pass with it).
inline void Pause(int ms) { Detail::RunUntil([] { return false; }, ms); }

// Runs the event loop until what was posted before the call has been handled, and what that
// posted in turn, `turns` deep: each turn a marker queued behind them arrives. Before a "nothing
// happened" check, it has seen whatever the program had set under way by events alone (no timer,
// no outside reply); false when a marker never came (within the last guard).
inline bool PostedHandled(int turns = 10, int timeoutMs = 20000, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE()) {
  for (int turn = 0; turn < turns; ++turn) {
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    if (!Until([reached] { return *reached; }, timeoutMs, file, line)) return false;
  }
  return true;
}

// Runs the event loop until a precise timer started now, due in `ms`, has run; false when it had
// not within the last guard. The loop runs due timers in the order they fall due, so by then
// every timer started before the call that falls due within `ms` has had its turn (a coarse one
// may fall due a twentieth of its interval late): what it would have done is done before a
// "nothing happened" check.
inline bool TimersDueWithin(int ms, int timeoutMs = 20000, const char* file = __builtin_FILE(),
                            int line = __builtin_LINE()) {
  QObject context;
  bool due = false;
  QTimer::singleShot(ms, Qt::PreciseTimer, &context, [&due] { due = true; });
  return Until([&due] { return due; }, ms + timeoutMs, file, line);
}

// Runs the event loop until everything posted to it before the call (queued calls, deferred
// deletes) has been delivered; answers false if that reached the last guard. What must not follow
// a synchronous refusal would have been posted by then.
inline bool Turn(int timeoutMs = 10000, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  return PostedHandled(1, timeoutMs, file, line);
}

}  // namespace EventLoopWait
