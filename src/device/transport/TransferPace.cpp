#include "transport/TransferPace.h"

#include <limits>

TransferPace::TransferPace(int inactivityMs, qint64 minimumBytesPerSecond, QObject* parent)
    : QObject(parent), mInactivityMs(inactivityMs), mMinimumRate(qMax<qint64>(1, minimumBytesPerSecond)) {
  mInactivity.setSingleShot(true);
  mInactivity.setInterval(inactivityMs);
  mRate.setSingleShot(true);
  connect(&mInactivity, &QTimer::timeout, this, [this] {
    Stop();
    emit Expired();
  });
  connect(&mRate, &QTimer::timeout, this, &TransferPace::Check);
}

void TransferPace::Start() {
  mBytes = 0;
  mClock.start();
  mInactivity.start();
  mRate.start(mInactivityMs);
}

void TransferPace::Moved(qint64 bytes) {
  if (bytes <= 0 || !mClock.isValid()) return;
  mBytes += bytes;
  mInactivity.start();
}

void TransferPace::Stop() {
  mClock.invalidate();
  mInactivity.stop();
  mRate.stop();
}

// The time the bytes moved so far may have taken at the minimum rate, after the first period: a
// transfer behind that is given up; one ahead of it is looked at again when it could fall behind.
void TransferPace::Check() {
  if (!mClock.isValid()) return;
  const qint64 allowedMs = mInactivityMs + mBytes * 1000 / mMinimumRate;
  const qint64 elapsedMs = mClock.elapsed();
  if (elapsedMs < allowedMs) {
    mRate.start(int(qMin<qint64>(allowedMs - elapsedMs, std::numeric_limits<int>::max())));
    return;
  }
  Stop();
  emit Expired();
}
