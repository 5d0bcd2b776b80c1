#pragma once
// A worker pool held up as a slow disk or a share that stops answering holds it: one thread at
// the most, busy from Hold() until Release(), so that the work started on it meanwhile waits. The
// pool gets its threads back when the holder goes, once what it ran is over.
#include <QSemaphore>
#include <QThreadPool>

class HeldPool {
 public:
  explicit HeldPool(QThreadPool& pool) : mPool(pool), mThreads(pool.maxThreadCount()) { mPool.setMaxThreadCount(1); }
  HeldPool(const HeldPool&) = delete;
  HeldPool& operator=(const HeldPool&) = delete;
  ~HeldPool() {
    Release();
    mPool.waitForDone();
    mPool.setMaxThreadCount(mThreads);
  }

  // From now on the pool's one thread waits; what is started after this waits behind it.
  void Hold() {
    mHeld = true;
    mPool.start([this] { mRelease.acquire(); });
  }
  void Release() {
    if (!mHeld) return;
    mHeld = false;
    mRelease.release();
  }

 private:
  QThreadPool& mPool;
  const int mThreads;
  QSemaphore mRelease;
  bool mHeld = false;
};
