#pragma once
// The time a page of the program's own has to answer what its host asked of it (a cue's levels, a
// layout's save), so that no store waits forever for a page that hangs. Asking and answering are
// one message each way between the program and its page, answered in milliseconds even by a page
// busy drawing; kAnswerMs leaves room for a loaded machine while a leave (Close, Quit) that waits
// for a stalled page is not held long. A precise timer: the limit the user is told of is not a
// coarse timer's early turn.
//
// The file requests a page makes through its viewer are the device's time, bounded by the
// device's own time-outs: while the watched viewer has one running the timer stands, and once
// the last is answered the page has its whole time again.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class WebLibViewer;

class WebLibAnswerTimer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kAnswerMs = 5000;
  // "5 seconds": the limit as the user is told of it.
  static QString LimitText();

  explicit WebLibAnswerTimer(QObject* parent = nullptr);

  // The viewer whose page's file requests stop the timer while they run.
  void Watch(WebLibViewer* viewer);
  // Waits (again) for an answer, with the whole time.
  void start();
  void stop();
  // Waiting for an answer, running or standing.
  bool isActive() const { return mWaiting; }

 signals:
  // The page did not answer in its time; the timer no longer waits.
  void timeout();

 private:
  void RequestsRunningChanged(int running);

  QTimer mTimer;
  QPointer<WebLibViewer> mViewer;
  bool mWaiting = false;
};
