#include "lists/LoadRetry.h"

#include <QTimer>
#include <utility>

#include "DebugExtensions.h"
#include "transport/VSWebDAVListener.h"

LoadRetry::LoadRetry(std::function<void(VSWebDAVListener*)> retry, QObject* parent)
    : QObject(parent), mRetry(std::move(retry)), mTimer(new QTimer(this)) {
  mTimer->setSingleShot(true);
  connect(mTimer, &QTimer::timeout, this, [this] {
    if (mListenerGuarded && !mListenerObject) return;
    mRetry(mListener);
  });
}

const QList<int>& LoadRetry::Delays() {
  static const QList<int> delays = {250, 500, 1000, 2000, 4000, 8000};
  return delays;
}

bool LoadRetry::Schedule(VSWebDAVListener* listener) {
  if (mAttempt >= Delays().size()) {
    DebugExtensions::Log(QStringLiteral("Refused requests given up"));
    return false;
  }
  Listen(listener);
  mTimer->start(Delays().at(mAttempt++));
  return true;
}

void LoadRetry::Soon(VSWebDAVListener* listener) {
  Listen(listener);
  mTimer->start(0);
}

void LoadRetry::AwaitConnection(VSWebDAVListener* listener) {
  Listen(listener);
  mAwaiting = true;
}

void LoadRetry::ConnectionFreed() {
  // Asked from the end of another request: the load goes in the next turn, that request done.
  if (std::exchange(mAwaiting, false)) mTimer->start(0);
}

void LoadRetry::Listen(VSWebDAVListener* listener) {
  mListener = listener;
  mListenerObject = dynamic_cast<QObject*>(listener);
  mListenerGuarded = !mListenerObject.isNull();
}

void LoadRetry::Stop() {
  mTimer->stop();
  mAwaiting = false;
}
