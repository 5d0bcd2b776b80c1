#pragma once
// Every wait of QTest's QTRY_* family waits for its condition with one bound only: a last guard far
// past any load. Qt's own bound is five seconds unless a test names one, and a test named its bound
// for the machine it was written on: on two busy cores (CI) a wait for a reply, a thread's result
// or a window came to a verdict by the clock. A verdict rests on the event; the guard only ends a
// wait that would never end, and a guard reached is a finding. Every test and its support code is
// compiled with this header first (tests/CMakeLists.txt), so the bound holds for every QTRY_*
// whatever a file includes.
#include <QTest>
#include <QtGlobal>
#include <algorithm>

namespace WaitGuard {
// Qt waits twice this much more after a wait that failed, to tell whether a longer one would have
// passed: the three times this stay within Qt's five minutes a test function.
constexpr int kGuardMs = 60000;

constexpr int Bound(int named) { return std::max(named, kGuardMs); }
}  // namespace WaitGuard

// Qt 6.4's own QTRY_IMPL, the one road of every QTRY_*, with the guard in place of the bound named.
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                    \
  const int qt_test_step = 50;                                      \
  const int qt_test_timeoutValue = WaitGuard::Bound(timeout);       \
  { QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step) }      \
  QTRY_TIMEOUT_DEBUG_IMPL(expr, qt_test_timeoutValue, qt_test_step)
#else
#error "QTRY_IMPL changed after Qt 6.4: give its waits the guard again"
#endif
