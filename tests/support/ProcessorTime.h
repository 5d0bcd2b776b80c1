#pragma once
// The processor time the calling thread has used: the work a step did itself. A search or a copy
// that grows with its input shows in it as it does on a quiet machine, while the time that passed
// grows with the machine's load too (other processes, the tests beside it). Tests that guard such
// a cost compare this, never the wall clock; what a user waits is the benchmarks'.
#include <time.h>

#include <QtGlobal>
#include <utility>

namespace ProcessorTime {

// The calling thread's processor time so far, in nanoseconds.
inline qint64 ThreadNs() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

inline qint64 ThreadMs() { return ThreadNs() / 1000000; }

// Runs `step` and answers the processor time it took the calling thread, in milliseconds.
template <typename Step>
qint64 ThreadMsOf(Step&& step) {
  const qint64 start = ThreadNs();
  std::forward<Step>(step)();
  return (ThreadNs() - start) / 1000000;
}

}  // namespace ProcessorTime
