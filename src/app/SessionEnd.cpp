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
#include "DialogPresenter.h"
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

// Answers what a window would ask while it hands its edits over: Cancel, which keeps what was
// typed on its page (a value refused stays as typed, a cue is not written over another). What
// it would have asked goes into the log.
class UnaskedPresenter : public DialogPresenter {
 public:
  Button ShowModal(const MessageDialog& dialog) override {
    DebugExtensions::Log(QStringLiteral("Not asked, as the desktop session keeps its data: ") + dialog.message);
    return Button::Cancel;
  }
};
}  // namespace

SessionEnd::SessionEnd(std::function<void()> quit, QObject* parent)
    : QObject(parent), mQuit(std::move(quit)), mUnasked(std::make_unique<UnaskedPresenter>()) {
  mDeadline.setSingleShot(true);
  connect(&mDeadline, &QTimer::timeout, this, [this] { Finish(); });
  if (gSessionEndPipe[0] < 0 && ::pipe2(gSessionEndPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    mNotifier = new QSocketNotifier(gSessionEndPipe[0], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, [this] {
      char bytes[16];
      while (::read(gSessionEndPipe[0], bytes, sizeof bytes) > 0) {
      }
      HandOver(true);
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
  // The session manager's own request comes on the interface thread already. It is no end: it
  // comes at checkpoints too, and a log-out may be cancelled after it.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(application, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { HandOver(false); });
}

SessionEnd::~SessionEnd() {
  if (DialogPresenter::Current() == mUnasked.get()) DialogPresenter::Install(mAsked);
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

void SessionEnd::HandOver(bool ending) {
  if (mEnding || (mKeeping && !ending)) return;
  mEnding = ending;
  mKeeping = true;
  DebugExtensions::Log(ending ? QStringLiteral("The desktop session ends: the editor windows' edits are kept.")
                              : QStringLiteral("The desktop session keeps its data: the editor windows' edits are "
                                               "handed to their stores."));
  // Nothing is shown before every window has handed its edits over.
  if (DialogPresenter::Current() != mUnasked.get()) mAsked = DialogPresenter::Install(mUnasked.get());
  QList<QPointer<ShowEditorWindow>> windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* editor = qobject_cast<ShowEditorWindow*>(widget); editor && !editor->abandoned() && !editor->closed())
      windows << editor;
  mDeadline.start(KeepWaitMs());
  const quint64 round = ++mRound;
  // Counted from one: a window that has nothing to wait for answers at once, before the others
  // are asked.
  mWaiting = 1;
  const QPointer<SessionEnd> self(this);
  for (const QPointer<ShowEditorWindow>& editor : std::as_const(windows)) {
    if (!self || round != mRound) return;
    if (!editor) continue;
    ++mWaiting;
    // Heard once, when its stores were answered or when it went first.
    auto heard = std::make_shared<bool>(false);
    const auto kept = [self, heard, round] {
      if (std::exchange(*heard, true)) return;
      if (self && round == self->mRound && --self->mWaiting == 0) self->Finish();
    };
    connect(editor, &QObject::destroyed, this, kept);
    editor->KeepForSessionEnd(ending, kept);
  }
  if (self && round == mRound && --mWaiting == 0) Finish();
}

void SessionEnd::Finish() {
  if (!mKeeping) return;
  mDeadline.stop();
  // Nothing more of this hand-over counts.
  ++mRound;
  if (mWaiting > 0) DebugExtensions::Log(QStringLiteral("The desktop session goes on before every store was answered."));
  if (!mEnding) {
    mKeeping = false;
    if (DialogPresenter::Current() == mUnasked.get()) DialogPresenter::Install(mAsked);
    return;
  }
  if (mFinished) return;
  mFinished = true;
  if (mQuit) mQuit();
}
