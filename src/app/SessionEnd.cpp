#include "SessionEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <memory>
#include <utility>

#include "DebugExtensions.h"
#include "editor/ShowEditorWindow.h"

namespace {
// The pipe a signal writes into: [0] read on the interface thread, [1] written by the handler.
int gSessionEndPipe[2] = {-1, -1};

// Runs in whatever thread the signal finds: only what is safe there (a write of one byte).
void SessionEndSignalled(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(gSessionEndPipe[1], &byte, 1);
  errno = saved;
}
}  // namespace

SessionEnd::SessionEnd(std::function<void()> quit, QObject* parent) : QObject(parent), mQuit(std::move(quit)) {
  mDeadline.setSingleShot(true);
  connect(&mDeadline, &QTimer::timeout, this, [this] { Finish(); });
  if (gSessionEndPipe[0] < 0 && ::pipe2(gSessionEndPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    mNotifier = new QSocketNotifier(gSessionEndPipe[0], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, [this] {
      char bytes[16];
      while (::read(gSessionEndPipe[0], bytes, sizeof bytes) > 0) {
      }
      End();
    });
    struct sigaction action {};
    action.sa_handler = SessionEndSignalled;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &mOldTerm);
    ::sigaction(SIGHUP, &action, &mOldHangUp);
  } else {
    DebugExtensions::Log(QStringLiteral("The end of the desktop session cannot be heard: no pipe for its signals."));
  }
  // The session manager's own request comes on the interface thread already.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { End(); });
}

SessionEnd::~SessionEnd() {
  if (!mNotifier) return;
  ::sigaction(SIGTERM, &mOldTerm, nullptr);
  ::sigaction(SIGHUP, &mOldHangUp, nullptr);
  delete mNotifier;
  ::close(gSessionEndPipe[0]);
  ::close(gSessionEndPipe[1]);
  gSessionEndPipe[0] = gSessionEndPipe[1] = -1;
}

int& SessionEnd::KeepWaitMs() {
  static int wait = 8000;
  return wait;
}

void SessionEnd::End() {
  if (mEnding) return;
  mEnding = true;
  DebugExtensions::Log(QStringLiteral("The desktop session ends: the editor windows' edits are kept."));
  QList<QPointer<ShowEditorWindow>> windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* editor = qobject_cast<ShowEditorWindow*>(widget); editor && !editor->abandoned() && !editor->closed())
      windows << editor;
  mDeadline.start(KeepWaitMs());
  // Counted from one: a window that has nothing to wait for answers at once, before the others
  // are asked.
  mWaiting = 1;
  const QPointer<SessionEnd> self(this);
  for (const QPointer<ShowEditorWindow>& editor : std::as_const(windows)) {
    if (!self || mFinished) return;
    if (!editor) continue;
    ++mWaiting;
    // Heard once, when its stores were answered or when it went first.
    auto heard = std::make_shared<bool>(false);
    const auto kept = [self, heard] {
      if (std::exchange(*heard, true)) return;
      if (self && --self->mWaiting == 0) self->Finish();
    };
    connect(editor, &QObject::destroyed, this, kept);
    editor->KeepForSessionEnd(kept);
  }
  if (self && --mWaiting == 0) Finish();
}

void SessionEnd::Finish() {
  if (mFinished) return;
  mFinished = true;
  mDeadline.stop();
  if (mWaiting > 0) DebugExtensions::Log(QStringLiteral("The desktop session ends before every store was answered."));
  if (mQuit) mQuit();
}
