#pragma once
// Asks again, a little later, for a record load or a listing that the editor window did not take
// (all its connections were busy), so that a refused one never leaves a row loading, or a list
// listing, for ever: after 0.25 s, then after 0.5, 1, 2, 4 and 8 s; then it gives up until it is
// reset. It also asks in the next turn, for a search of the rows to load that goes on there, and
// in the turn after a connection comes free, for a load refused while others were on their way.
// A listener that is a QObject and has gone away is not asked for.
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QTimer;
class VSWebDAVListener;

class LoadRetry : public QObject {
  Q_OBJECT

 public:
  // `retry` asks for the next load again, for the listener.
  LoadRetry(std::function<void(VSWebDAVListener* listener)> retry, QObject* parent);

  static const QList<int>& Delays();

  // A load for the listener was refused: asks again after the next delay; false when given up.
  bool Schedule(VSWebDAVListener* listener);
  // Asks in the next turn of the event loop, counting no refusal.
  void Soon(VSWebDAVListener* listener);
  // A load refused while others are on their way, each of which frees a connection as its answer
  // ends: asks in the turn after a connection comes free (ConnectionFreed), counting no refusal.
  void AwaitConnection(VSWebDAVListener* listener);
  void ConnectionFreed();
  // A load went through: the next refusal starts with the first delay.
  void Reset() { mAttempt = 0; }
  // A new request makes a waiting retry needless.
  void Stop();

 private:
  std::function<void(VSWebDAVListener*)> mRetry;
  QTimer* mTimer = nullptr;
  void Listen(VSWebDAVListener* listener);

  int mAttempt = 0;
  bool mAwaiting = false;
  VSWebDAVListener* mListener = nullptr;
  QPointer<QObject> mListenerObject;
  bool mListenerGuarded = false;
};
