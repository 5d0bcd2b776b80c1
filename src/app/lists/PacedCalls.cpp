#include "lists/PacedCalls.h"

#include <QPointer>
#include <QTimer>

PacedCalls::PacedCalls(QObject* parent) : QObject(parent), mNextTurn(new QTimer(this)) {
  mNextTurn->setSingleShot(true);
  mNextTurn->setInterval(0);
  connect(mNextTurn, &QTimer::timeout, this, [this] {
    mTurnStarted = false;
    // A call that runs an event loop of its own (a modal dialog) is still draining: the loop
    // around it goes on when the call returns.
    if (!mDraining && !mWaiting.empty()) Drain();
  });
}

PacedCalls::~PacedCalls() = default;

void PacedCalls::Run(std::function<void()> call) {
  mWaiting.push_back(std::move(call));
  // Inside a call the running loop takes it up; a turn whose time is used up leaves it waiting.
  if (!mDraining) Drain();
}

void PacedCalls::Drain() {
  if (!mTurnStarted) {
    mTurnStarted = true;
    mClock.start();
  }
  if (!mNextTurn->isActive()) mNextTurn->start();
  const QPointer<PacedCalls> alive(this);
  mDraining = true;
  while (!mWaiting.empty() && mClock.elapsed() < kBudgetMs) {
    const std::function<void()> call = std::move(mWaiting.front());
    mWaiting.pop_front();
    try {
      call();
    } catch (...) {
      if (alive) mDraining = false;
      throw;
    }
    // A call may end the owner, and this object with it.
    if (!alive) return;
  }
  mDraining = false;
  if (!mWaiting.empty() && !mNextTurn->isActive()) mNextTurn->start();
}
