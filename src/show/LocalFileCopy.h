#pragma once
// A file of this computer that the user chose, read on a worker thread a piece at a time, so that
// a file that does not answer (a FIFO, a share that hangs) or a very large one never holds up the
// interface. Only a regular file is read: it is opened without waiting for a writer
// (O_NONBLOCK) and anything else is refused at once. Links to it are followed: the user chose it.
//
// The owner on the UI thread watches the progress and may cancel at any moment; it never waits
// for the worker. A worker stuck in a read of a share that hangs stays behind on its own and finds
// its owner gone, if it comes back at all: it shares nothing with it but its Progress.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>

class QObject;

namespace LocalFileCopy {
// What the worker and its owner share.
struct Progress {
  std::atomic<bool> cancelled{false};
  std::atomic<qint64> done{0};   // bytes read so far
  std::atomic<qint64> size{-1};  // the file's size, once it is open
};

struct Outcome {
  enum class Result {
    Done,
    Cancelled,
    // The local file could not be read (it is gone, unreadable, or no regular file).
    Unreadable,
  };
  Result result = Result::Done;
  // Why it failed, in words that follow a colon.
  QString reason;
  // What Read read.
  QByteArray data;
};

// Reads the whole file into memory.
Outcome Read(const QString& localPath, Progress& progress);

// Runs `work` on a worker thread and hands its outcome to `done` on the thread of `context`,
// unless the context has been destroyed by then (`done` itself may end it only by deleteLater).
// Returns at once; nothing ever waits for the worker, the program's end neither (UnwaitedWork).
void Run(QObject* context, std::function<Outcome()> work, std::function<void(const Outcome&)> done);

// Called on the worker after every piece it has read; tests hold the worker there to play a share
// that stops answering. Each worker takes it when it starts.
std::function<void()>& AfterPieceForTests();
}  // namespace LocalFileCopy
