#pragma once
// The timeouts of the thread's QTimers as they are delivered (an event filter on the application
// object): which timer's timeout came last, and the interval each timer had at each of its
// timeouts. An outcome that a program's timer brings is then checked as such, where it happens:
// it came at that timer's timeout, and the timer waited its interval first. No clock is read.
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

class TimeoutWatch : public QObject {
 public:
  TimeoutWatch() { QCoreApplication::instance()->installEventFilter(this); }
  ~TimeoutWatch() override {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
  }
  TimeoutWatch(const TimeoutWatch&) = delete;
  TimeoutWatch& operator=(const TimeoutWatch&) = delete;

  // The timer whose timeout came last: inside its handlers, the one being handled. nullptr before
  // any, or once it is gone.
  QTimer* last() const { return mLast; }
  // The intervals the timer had at its timeouts so far, oldest first.
  QList<int> intervals(const QTimer* timer) const { return mIntervals.value(timer); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Timer) return false;
    auto* timer = qobject_cast<QTimer*>(watched);
    if (!timer || static_cast<QTimerEvent*>(event)->timerId() != timer->timerId()) return false;
    // A timer made later at the same address is another one.
    if (!mIntervals.contains(timer))
      connect(timer, &QObject::destroyed, this, [this, timer] { mIntervals.remove(timer); });
    mIntervals[timer] << timer->interval();
    mLast = timer;
    return false;
  }

 private:
  QPointer<QTimer> mLast;
  QHash<const QTimer*, QList<int>> mIntervals;
};
