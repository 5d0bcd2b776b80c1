#include "popovers/FlashClock.h"

#include "popovers/IndicatorColorWord.h"

FlashClock& FlashClock::Instance() {
  static FlashClock* clock = new FlashClock;
  return *clock;
}

FlashClock::FlashClock() {
  mTimer.setInterval(FlashPatterns::kStepMilliseconds);
  mTimer.setTimerType(Qt::PreciseTimer);
  connect(&mTimer, &QTimer::timeout, this, &FlashClock::Step);
}

void FlashClock::Join(QObject* member, std::function<void()> tick) {
  if (!member) return;
  if (!mMembers.contains(member))
    connect(member, &QObject::destroyed, this, [this, member] { Leave(member); });
  mMembers.insert(member, std::move(tick));
  if (!mTimer.isActive()) mTimer.start();
}

void FlashClock::Leave(QObject* member) {
  if (mMembers.remove(member)) disconnect(member, &QObject::destroyed, this, nullptr);
  if (mMembers.isEmpty()) mTimer.stop();
}

void FlashClock::Step() {
  mStep = (mStep + 1) % FlashPatterns::kSteps;
  // A member may leave (or join) while the others are told.
  const QList<QObject*> members = mMembers.keys();
  for (QObject* member : members)
    if (const auto found = mMembers.constFind(member); found != mMembers.constEnd()) {
      const std::function<void()> tick = *found;
      tick();
    }
}
