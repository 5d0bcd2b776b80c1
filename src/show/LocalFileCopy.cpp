#include "LocalFileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <cerrno>
#include <cstring>
#include <new>

#include "FolderHandle.h"
#include "UnwaitedWork.h"

namespace {
using Result = LocalFileCopy::Outcome::Result;

// Pieces of a whole read.
constexpr qint64 kLocalFileCopyPieceBytes = 1 << 20;

QString LocalFileCopyErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The open local file and its size, or why it cannot be read.
struct LocalFileCopySource {
  FileDescriptor file;
  qint64 size = 0;
  QString reason;
};

LocalFileCopySource OpenLocalFile(const QString& localPath) {
  LocalFileCopySource source;
  // O_NONBLOCK: opening a FIFO would wait in open() for a writer. It means nothing to a regular
  // file, the only kind read.
  source.file = FileDescriptor(
      ::open(QFile::encodeName(localPath).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!source.file.valid()) {
    source.reason = LocalFileCopyErrorText(errno);
    return source;
  }
  struct stat st {};
  if (::fstat(source.file.get(), &st) != 0) {
    source.reason = LocalFileCopyErrorText(errno);
  } else if (!S_ISREG(st.st_mode)) {
    source.reason = S_ISDIR(st.st_mode) ? QStringLiteral("it is a folder") : QStringLiteral("it is not a regular file");
  } else {
    source.size = qint64(st.st_size);
    return source;
  }
  source.file = FileDescriptor();
  return source;
}

// Reads the next piece: how many bytes, 0 at the end, -1 on a failure (with `error`) or once the
// owner has cancelled.
qint64 ReadLocalPiece(int file, char* buffer, qint64 room, LocalFileCopy::Progress& progress,
                      const std::function<void()>& afterPiece, int& error) {
  if (progress.cancelled) return -1;
  ssize_t count = 0;
  do {
    count = ::read(file, buffer, size_t(room));
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    error = errno;
    return -1;
  }
  progress.done += qint64(count);
  if (count > 0 && afterPiece) afterPiece();
  return qint64(count);
}

LocalFileCopy::Outcome Failed(Result result, const QString& reason) {
  LocalFileCopy::Outcome outcome;
  outcome.result = result;
  outcome.reason = reason;
  return outcome;
}
}  // namespace

std::function<void()>& LocalFileCopy::AfterPieceForTests() {
  static std::function<void()> hook;
  return hook;
}

LocalFileCopy::Outcome LocalFileCopy::Read(const QString& localPath, Progress& progress) {
  const std::function<void()> afterPiece = AfterPieceForTests();
  LocalFileCopySource source = OpenLocalFile(localPath);
  if (!source.file.valid()) return Failed(Result::Unreadable, source.reason);
  progress.size = source.size;
  Outcome outcome;
  QByteArray& data = outcome.data;
  int error = 0;
  try {
    data.reserve(source.size);
    for (qint64 count = 1; count > 0;) {
      const qint64 at = data.size();
      data.resize(at + kLocalFileCopyPieceBytes);
      count =
          ReadLocalPiece(source.file.get(), data.data() + at, kLocalFileCopyPieceBytes, progress, afterPiece, error);
      data.truncate(at + qMax<qint64>(count, 0));
    }
  } catch (const std::bad_alloc&) {
    return Failed(Result::Unreadable, QStringLiteral("it does not fit in memory"));
  }
  if (progress.cancelled) return Failed(Result::Cancelled, QString());
  if (error != 0) return Failed(Result::Unreadable, LocalFileCopyErrorText(error));
  return outcome;
}

void LocalFileCopy::Run(QObject* context, std::function<Outcome()> work, std::function<void(const Outcome&)> done) {
  // Owned by the context: gone with it, and then no outcome is handed on. Its end never waits
  // for the worker.
  auto* watcher = new QFutureWatcher<Outcome>(context);
  QObject::connect(watcher, &QFutureWatcher<Outcome>::finished, watcher, [watcher, done = std::move(done)] {
    watcher->deleteLater();
    done(watcher->result());
  });
  // A worker stuck on a share that hangs must not hold up the program's end either.
  static QThreadPool& workers = UnwaitedWork::NewPool();
  watcher->setFuture(QtConcurrent::run(&workers, std::move(work)));
}
