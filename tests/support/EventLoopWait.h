#pragma once
// Waiting while the event loop runs freely. QTest::qWaitFor and QTest::qWait sleep 10 ms between
// rounds of events; the web engine, which does its browser-side work in tasks on the main thread,
// then takes seconds for a page load that needs tens of milliseconds.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace EventLoopWait {

// Runs the event loop until `done` answers true (checked about every millisecond) or `timeoutMs`
// has passed; answers whether it became true.
inline bool Until(const std::function<bool()>& done, int timeoutMs) {
  if (done()) return true;
  QElapsedTimer elapsed;
  elapsed.start();
  QEventLoop loop;
  QTimer check;
  check.setInterval(1);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done() || elapsed.elapsed() >= timeoutMs) loop.quit();
  });
  check.start();
  loop.exec();
  return done();
}

// Runs the event loop for `ms` milliseconds.
inline void Pause(int ms) { Until([] { return false; }, ms); }

}  // namespace EventLoopWait
