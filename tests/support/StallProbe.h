#pragma once
// Measures how long the UI thread goes without running its event loop: a precise timer asking to
// run every few milliseconds notes the longest gap between two of its ticks. A gap far above the
// interval means the thread was busy, blocked or kept from a processor for that long, and a window
// would not repaint or take input meanwhile.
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
// A gap is the time that passed, as the user waits it: whatever held the thread counts, its own
// work, a file or a lock it waited on, and the processor it waited for while other threads had it
// (the program's own pools, its readme and unpack workers, the graphics driver's threads). A quiet
// machine's figure comes from running the benchmark on processors of its own (`taskset -c N`, with
// nothing else on them), never from taking waits off.
//
// Beside it the probe notes the most processor time the thread itself used in one gap: the work
// of one turn, which a test may bound where a busy machine must not decide the outcome. It is not
// a stall: a thread that waits takes no processor time.
//
// Of the longest gap the probe also notes the thread's own work in it and how often the system
// switched the thread out: taken off a processor it still wanted (the machine busy with others) or
// gone to wait (a file, a lock, a child, a sync: the program blocked). A long gap with little work
// and only such preemptions is the machine; one with few switches and no work is a wait.
#include <sys/resource.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "EventLoopWait.h"
#include "ProcessorTime.h"

class StallProbe {
 public:
  explicit StallProbe(int intervalMs = 1) {
    mTicker.setTimerType(Qt::PreciseTimer);
    mTicker.setInterval(intervalMs);
    QObject::connect(&mTicker, &QTimer::timeout, [this] {
      Note(mSinceTick.restart());
      ++mTicks;
    });
  }
  StallProbe(const StallProbe&) = delete;
  StallProbe& operator=(const StallProbe&) = delete;
  // Starts a fresh measurement, on the thread it measures.
  void Start() {
    mLongest = 0;
    mLongestEndNs = 0;
    mMostWorkNs = 0;
    mLongestWorkNs = 0;
    mLongestPreempted = 0;
    mLongestWaited = 0;
    mTicks = 0;
    mWorkedNs = ProcessorTime::ThreadNs();
    Switches(mPreempted, mWaited);
    mSinceTick.start();
    mTicker.start();
  }
  // Ends it; the time since the last tick counts as a gap too.
  void Stop() {
    if (!mTicker.isActive()) return;
    Note(mSinceTick.elapsed());
    mTicker.stop();
  }
  qint64 LongestGapMs() const { return mTicker.isActive() ? std::max(mLongest, mSinceTick.elapsed()) : mLongest; }
  // The most processor time the thread used between two ticks, in milliseconds (noted at each
  // tick and at Stop).
  qint64 MostWorkInAGapMs() const { return mMostWorkNs / 1000000; }
  // The thread's own processor time in the longest gap, and how often in it the system took the
  // thread off a processor it wanted (preempted) or the thread went to wait (blocked).
  qint64 LongestGapWorkMs() const { return mLongestWorkNs / 1000000; }
  qint64 LongestGapPreemptions() const { return mLongestPreempted; }
  qint64 LongestGapWaits() const { return mLongestWaited; }
  // Runs the event loop freely until `done` answers true or `timeoutMs` has passed; answers
  // whether it became true.
  static bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
    return EventLoopWait::Until(done, timeoutMs);
  }
  // Runs the event loop freely for `ms` milliseconds, exactly (a wait for an event is stretched
  // to the last guard; a watched stretch of time must not be).
  static void RunFor(int ms) { EventLoopWait::Pause(ms); }
  // Ticks seen: none means the event loop never ran while the probe was on.
  qint64 Ticks() const { return mTicks; }
  // When the longest gap ended, in seconds on the monotonic clock: what the UI thread ran in it
  // shows in `perf record -k CLOCK_MONOTONIC` of the process, with `perf script --time` from the
  // end less the gap to the end, on that thread.
  double LongestGapEndSeconds() const { return double(mLongestEndNs) / 1e9; }

 private:
  QTimer mTicker;
  QElapsedTimer mSinceTick;
  // The calling thread's switches so far: involuntary (preempted) and voluntary (waited).
  static void Switches(qint64& preempted, qint64& waited) {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    preempted = usage.ru_nivcsw;
    waited = usage.ru_nvcsw;
  }
  void Note(qint64 gapMs) {
    const qint64 worked = ProcessorTime::ThreadNs();
    qint64 preempted = 0;
    qint64 waited = 0;
    Switches(preempted, waited);
    const qint64 work = worked - mWorkedNs;
    const qint64 gapPreempted = preempted - mPreempted;
    const qint64 gapWaited = waited - mWaited;
    mMostWorkNs = std::max(mMostWorkNs, work);
    mWorkedNs = worked;
    mPreempted = preempted;
    mWaited = waited;
    if (gapMs <= mLongest && mLongestEndNs) return;
    mLongest = gapMs;
    mLongestEndNs = QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs();
    mLongestWorkNs = work;
    mLongestPreempted = gapPreempted;
    mLongestWaited = gapWaited;
  }
  qint64 mLongest = 0;
  qint64 mLongestEndNs = 0;
  qint64 mTicks = 0;
  qint64 mWorkedNs = 0;
  qint64 mMostWorkNs = 0;
  qint64 mPreempted = 0;
  qint64 mWaited = 0;
  qint64 mLongestWorkNs = 0;
  qint64 mLongestPreempted = 0;
  qint64 mLongestWaited = 0;
};
