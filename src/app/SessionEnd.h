#pragma once
// The end of the desktop session (log-out, shut-down): the session manager asks the program to
// keep its data (commitDataRequest), and the system ends it with SIGTERM, or SIGHUP when its
// terminal goes. No one is there to answer, so it ends as a quit no one can answer: every editor
// window hands its shown page's edits to their stores, as every leave does (an offline project's
// go into its working folder, which keeps them with what was applied and is offered back at the
// next start; a controller's show stores them on the controller, as Quit does), nothing is asked,
// packed or removed, and the program ends once the stores are answered, or after KeepWaitMs.
//
// A signal only writes a byte into a pipe of this object's own; the end runs on the thread that
// made it (the interface thread) when the pipe is read.
#include <QObject>
#include <QTimer>
#include <csignal>
#include <functional>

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

  // How long the end waits for the windows' stores: the session manager ends the program soon
  // after asking, and a controller that does not answer must not keep it.
  static int& KeepWaitMs();

 private:
  void End();
  void Finish();

  std::function<void()> mQuit;
  QSocketNotifier* mNotifier = nullptr;
  struct sigaction mOldTerm {};
  struct sigaction mOldHangUp {};
  QTimer mDeadline;
  int mWaiting = 0;
  bool mEnding = false;
  bool mFinished = false;
};
