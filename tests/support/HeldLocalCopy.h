#pragma once
// Plays a local file that stops answering part-way, as a share that hangs does: the worker that
// reads local files (LocalFileCopy) is held after its `piece`th piece, counted over every file it
// reads in this scope, until Release (or the end of the scope); piece 0 holds none and only counts.
// The interface must carry on meanwhile and never wait for it, nor read a piece itself.
//
//   HeldLocalCopy held(3);
//   ... start the copy ...
//   QVERIFY(held.WaitHeld());   // the third piece has been read; the worker is stuck there
//   ... cancel, close, look ...
//   held.Release();             // the worker goes on (and finds itself cancelled)
#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <memory>

#include "EventLoopWait.h"
#include "LocalFileCopy.h"

class HeldLocalCopy {
 public:
  explicit HeldLocalCopy(int piece) : mState(std::make_shared<State>()) {
    mState->piece = piece;
    // A worker keeps its copy of the hook: what it counts outlives this scope.
    LocalFileCopy::AfterPieceForTests() = [state = mState] {
      if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        ++state->piecesOnInterfaceThread;
      if (++state->pieces != state->piece) return;
      state->held.release();
      state->go.acquire();
      state->left.release();
    };
  }
  ~HeldLocalCopy() {
    Release();
    LocalFileCopy::AfterPieceForTests() = nullptr;
  }
  HeldLocalCopy(const HeldLocalCopy&) = delete;
  HeldLocalCopy& operator=(const HeldLocalCopy&) = delete;

  // Runs the event loop until the worker is held there.
  bool WaitHeld(int ms = 20000) {
    return EventLoopWait::Until([this] { return mState->held.available() > 0; }, ms);
  }
  // Lets a held worker go on and waits until it has left the hook (not for the rest of its work).
  void Release() {
    if (!mState->held.tryAcquire()) return;
    mState->go.release();
    mState->left.acquire();
  }
  // Pieces read so far.
  int pieces() const { return mState->pieces; }
  // Pieces the interface thread read itself: each held it for as long as the file took to answer.
  int piecesOnInterfaceThread() const { return mState->piecesOnInterfaceThread; }

 private:
  struct State {
    int piece = 0;
    std::atomic<int> pieces{0};
    std::atomic<int> piecesOnInterfaceThread{0};
    QSemaphore held;
    QSemaphore go;
    QSemaphore left;
  };
  std::shared_ptr<State> mState;
};
