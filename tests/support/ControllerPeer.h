#pragma once
// tests/support/controller_peer.py on a free port of 127.0.0.1: a controller's live channel and
// HTTP interface, and the lines it prints for each request it received. Stopped when the object
// goes.
#include <QStringList>
#include <algorithm>

#include "EventLoopWait.h"
#include "PeerProcess.h"

class ControllerPeer : public PeerProcess {
 public:
  bool Start() { return PeerProcess::Start(QStringLiteral("controller_peer.py")); }

  // Waits for the peer to print `line`; the lines up to it are consumed. False after ms.
  bool WaitFor(const QString& line, int ms = 5000) {
    QStringList before;
    return LinesBefore(line, before, ms);
  }
  // Waits for the peer to print each of `lines`, in whatever order (requests sent at once on
  // connections of their own reach it in none set); the lines up to the last of them are consumed.
  // False after ms.
  bool WaitForEach(const QStringList& lines, int ms = 5000) {
    return EventLoopWait::Until(
        [&] {
          mLines += Lines();
          qsizetype last = -1;
          for (const QString& line : lines) {
            const qsizetype at = mLines.indexOf(line);
            if (at < 0) return false;
            last = std::max(last, at);
          }
          mLines.remove(0, last + 1);
          return true;
        },
        ms);
  }
  // Waits for the peer to print `line` and gives the lines printed before it; the lines up to it
  // are consumed. A line sent after others comes after what they made the peer print (it answers
  // in order), so this is how a test sees that something was not sent. False after ms.
  bool LinesBefore(const QString& line, QStringList& before, int ms = 5000) {
    return EventLoopWait::Until(
        [&] {
          mLines += Lines();
          const qsizetype at = mLines.indexOf(line);
          if (at < 0) return false;
          before = mLines.mid(0, at);
          mLines.remove(0, at + 1);
          return true;
        },
        ms);
  }
  // Sends one command and waits until it has been carried out; the lines printed before its DONE
  // are consumed (a test that needs them waits for the DONE itself, with LinesBefore).
  bool Command(const QString& line) {
    WriteLine(line);
    return WaitFor(QStringLiteral("DONE"));
  }
  // Sends a command that prints an answer and gives back the answer's line, the one beginning
  // with `prefix` before the command's DONE; every line up to DONE is consumed. Empty when none.
  QString Ask(const QString& line, const QString& prefix) {
    WriteLine(line);
    QString answer;
    // A peer that never says DONE leaves the answer empty, which the caller sees.
    (void)EventLoopWait::Until(
        [&] {
          mLines += Lines();
          while (!mLines.isEmpty()) {
            const QString next = mLines.takeFirst();
            if (next.startsWith(prefix)) answer = next;
            if (next == QLatin1String("DONE")) return true;
          }
          return false;
        },
        5000);
    return answer;
  }
  // The lines printed and not consumed yet.
  QStringList Pending() {
    mLines += Lines();
    return mLines;
  }
  void Clear() {
    Pending();
    mLines.clear();
  }

 private:
  QStringList mLines;
};
