#pragma once
// The desktop session keeps its data, or ends. The session manager asks the program to keep its
// data (commitDataRequest) at a log-out, which another program may still cancel, and at a
// checkpoint: every editor window hands its shown page's edits to their stores, as every leave
// does (an offline project's go into its working folder), and the program goes on. The system
// ends it with SIGTERM, or SIGHUP when its terminal goes: the edits are handed over as well, and
// nothing is packed or removed, so the working folder is offered back at the next start; the
// program ends once the stores are answered, or after KeepWaitMs.
//
// No one is there to answer: while the windows hand over, every question is answered Cancel
// without being shown (which keeps what was typed on its page), so that no question of one window
// keeps the others from handing theirs.
//
// A signal only writes a byte into a pipe of this object's own; the end runs on the thread that
// made it (the interface thread) when the pipe is read.
#include <QObject>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>

class DialogPresenter;
class QSocketNotifier;

class SessionEnd : public QObject {
  Q_OBJECT

 public:
  // Takes SIGTERM and SIGHUP for the program until the object goes (what was there comes back
  // then), and hears the session manager. `quit` ends the program; it runs once. One at a time.
  explicit SessionEnd(std::function<void()> quit, QObject* parent = nullptr);
  ~SessionEnd() override;
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

  // How long the windows' stores are waited for: the session manager ends the program soon
  // after asking, and a controller that does not answer must not keep it. Shorter than a
  // request's own time-out: edits a window stores only once a request out is answered (a
  // deletion's, whose refusal gives them back) go unstored when the controller answers neither
  // by then.
  static int& KeepWaitMs();

 private:
  // Every window hands its edits over; `ending` once the program is to end after it.
  void HandOver(bool ending);
  void Finish();

  std::function<void()> mQuit;
  QSocketNotifier* mNotifier = nullptr;
  struct sigaction mOldTerm {};
  struct sigaction mOldHangUp {};
  QTimer mDeadline;
  // Answers the questions while the windows hand over; the presenter it stands in for comes back
  // when a keep that does not end the program is over.
  std::unique_ptr<DialogPresenter> mUnasked;
  DialogPresenter* mAsked = nullptr;
  // The hand-over under way (none: 0); an end takes over from a keep.
  quint64 mRound = 0;
  int mWaiting = 0;
  bool mKeeping = false;
  bool mEnding = false;
  bool mFinished = false;
};
