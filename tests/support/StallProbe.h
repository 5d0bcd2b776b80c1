#pragma once
// Measures how long the UI thread goes without running its event loop: a precise timer asking to
// run every few milliseconds notes the longest gap between two of its ticks. A gap far above the
// interval means the thread was busy (or blocked) for that long, and a window would not repaint
// or take input meanwhile.
//
//   StallProbe probe;
//   probe.Start();
//   ... start the operation ...
//   probe.RunUntil([&] { return done; }, 10000);
//   probe.Stop();   // probe.LongestGapMs() is the longest stall seen
//
// The wait must run the event loop freely: QTest::qWaitFor and QTest::qWait sleep about 10 ms
// between rounds of events, and the probe would read each sleep as a stall.
//
// A gap is the time the thread ran or waited on something itself (a file, a lock, a socket), not
// the time it stood ready while a busy machine gave its processor to others: the kernel's count of
// that wait (schedstat) is taken off each gap. Where the count cannot be read, a gap is as long as
// it lasted.
#include <fcntl.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "EventLoopWait.h"

class StallProbe {
 public:
  explicit StallProbe(int intervalMs = 1) {
    mTicker.setTimerType(Qt::PreciseTimer);
    mTicker.setInterval(intervalMs);
    QObject::connect(&mTicker, &QTimer::timeout, [this] {
      Note(OwnGapMs(mSinceTick.restart()));
      ++mTicks;
    });
  }
  StallProbe(const StallProbe&) = delete;
  StallProbe& operator=(const StallProbe&) = delete;
  ~StallProbe() {
    if (mSchedStat >= 0) ::close(mSchedStat);
  }
  // Starts a fresh measurement, on the thread it measures.
  void Start() {
    mLongest = 0;
    mLongestEndNs = 0;
    mTicks = 0;
    if (mSchedStat < 0) mSchedStat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    mWaitedNs = WaitedForProcessorNs();
    mSinceTick.start();
    mTicker.start();
  }
  // Ends it; the time since the last tick counts as a gap too.
  void Stop() {
    if (!mTicker.isActive()) return;
    Note(OwnGapMs(mSinceTick.elapsed()));
    mTicker.stop();
  }
  qint64 LongestGapMs() const { return mTicker.isActive() ? std::max(mLongest, mSinceTick.elapsed()) : mLongest; }
  // Runs the event loop freely until `done` answers true or `timeoutMs` has passed; answers
  // whether it became true.
  static bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    return EventLoopWait::Until(done, timeoutMs);
  }
  // Ticks seen: none means the event loop never ran while the probe was on.
  qint64 Ticks() const { return mTicks; }
  // When the longest gap ended, in seconds on the monotonic clock: what the UI thread ran in it
  // shows in `perf record -k CLOCK_MONOTONIC` of the process, with `perf script --time` from the
  // end less the gap to the end, on that thread.
  double LongestGapEndSeconds() const { return double(mLongestEndNs) / 1e9; }

 private:
  QTimer mTicker;
  QElapsedTimer mSinceTick;
  // How long the thread has stood ready for a processor, in nanoseconds; -1 when unknown.
  qint64 WaitedForProcessorNs() const {
    char text[96];
    const ssize_t read = mSchedStat >= 0 ? ::pread(mSchedStat, text, sizeof text - 1, 0) : -1;
    if (read <= 0) return -1;
    text[read] = '\0';
    // "<ran ns> <waited ns> <slices>"
    unsigned long long ran = 0, waited = 0;
    return std::sscanf(text, "%llu %llu", &ran, &waited) == 2 ? qint64(waited) : -1;
  }
  // A gap of `wallMs` less what the thread waited for a processor in it.
  qint64 OwnGapMs(qint64 wallMs) {
    const qint64 waited = WaitedForProcessorNs();
    const qint64 readyMs = waited >= 0 && mWaitedNs >= 0 ? (waited - mWaitedNs) / 1000000 : 0;
    mWaitedNs = waited;
    return std::max<qint64>(0, wallMs - readyMs);
  }
  void Note(qint64 gapMs) {
    if (gapMs <= mLongest && mLongestEndNs) return;
    mLongest = gapMs;
    mLongestEndNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
  }
  qint64 mLongest = 0;
  qint64 mLongestEndNs = 0;
  qint64 mTicks = 0;
  int mSchedStat = -1;
  qint64 mWaitedNs = -1;
};
