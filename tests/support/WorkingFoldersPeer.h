#pragma once
// Another Vestro Studio opening a project, as its working folders see it (working_folders_peer):
// a process of its own, started by the test with the test's user folders, that holds what it
// opened until the test ends it. Several started on one gate (an open pipe) go at once when the
// gate opens.
#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

class WorkingFoldersPeer {
 public:
  // A pipe whose end lets every peer started on it go at one moment.
  class Gate {
   public:
    Gate() {
      if (::pipe2(mEnds, O_CLOEXEC) != 0) mEnds[0] = mEnds[1] = -1;
    }
    ~Gate() {
      Open();
      if (mEnds[0] >= 0) ::close(mEnds[0]);
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    void Open() {
      if (mEnds[1] >= 0) ::close(mEnds[1]);
      mEnds[1] = -1;
    }
    int waitingEnd() const { return mEnds[0]; }
    int openingEnd() const { return mEnds[1]; }

   private:
    int mEnds[2];
  };

  // Starts it on `projectFile`; with `gate`, it waits for the gate to open before it opens the
  // project, and is waiting there once this returns.
  explicit WorkingFoldersPeer(const QString& projectFile, const Gate* gate = nullptr) {
    QStringList arguments{projectFile};
    if (gate) {
      arguments << QStringLiteral("--after-3");
      const int waiting = gate->waitingEnd();
      const int opening = gate->openingEnd();
      mProcess.setChildProcessModifier([waiting, opening] {
        // The gate opens when the test lets go of its end, which no peer holds.
        ::close(opening);
        if (waiting == 3)
          ::fcntl(3, F_SETFD, 0);
        else
          ::dup2(waiting, 3);
      });
    }
    mProcess.start(QStringLiteral(VS_WORKING_FOLDERS_PEER), arguments);
    if (gate) mWaiting = Line() == QLatin1String("waiting");
  }
  ~WorkingFoldersPeer() { End(); }
  WorkingFoldersPeer(const WorkingFoldersPeer&) = delete;
  WorkingFoldersPeer& operator=(const WorkingFoldersPeer&) = delete;

  // Whether it waits at its gate.
  bool waiting() const { return mWaiting; }

  // How its open went ("opened", "open elsewhere", "failed: …"), once it has said.
  QString Outcome() { return Line(); }

  // Ends it, letting go of what it opened.
  void End() {
    if (mProcess.state() == QProcess::NotRunning) return;
    mProcess.closeWriteChannel();
    mProcess.waitForFinished(-1);
  }

 private:
  // The next line it says; empty once it has ended without one.
  QString Line() {
    while (mProcess.state() != QProcess::NotRunning && !mProcess.canReadLine()) mProcess.waitForReadyRead(-1);
    return QString::fromUtf8(mProcess.readLine()).trimmed();
  }

  QProcess mProcess;
  bool mWaiting = false;
};
