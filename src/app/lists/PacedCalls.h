#pragma once
// Runs calls in the order they come, but no more of them in one turn of the event loop than fit
// in a few milliseconds: a listing of thousands of entries that the file channel delivers in one
// burst is applied a slice at a time, so the window goes on drawing and answering the user. A
// call made while earlier ones wait, or from inside a call, joins the end of the line; a call
// that arrives in a turn with time left runs at once.
#include <QElapsedTimer>
#include <QObject>
#include <deque>
#include <functional>

class QTimer;

class PacedCalls : public QObject {
  Q_OBJECT

 public:
  // The time the calls of one turn may take, in milliseconds.
  static constexpr int kBudgetMs = 8;

  explicit PacedCalls(QObject* parent = nullptr);
  ~PacedCalls() override;

  void Run(std::function<void()> call);
  // Drops the calls that wait.
  void Clear() { mWaiting.clear(); }
  bool idle() const { return mWaiting.empty() && !mDraining; }

 private:
  void Drain();

  std::deque<std::function<void()>> mWaiting;
  QElapsedTimer mClock;
  // Fires in the next turn of the event loop: the turn's time is used up or the turn is over.
  QTimer* mNextTurn = nullptr;
  bool mTurnStarted = false;
  bool mDraining = false;
};
