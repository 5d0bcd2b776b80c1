#pragma once
// A peer script of tests/support, run with Debian's Python on a free port of 127.0.0.1 (the
// script prints its port on its first line). The script ends when its standard input closes; the
// object stops it when it goes.
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>
#include <optional>

#include "EventLoopWait.h"
#include "TestSupport.h"
#include "WaitGuard.h"

class PeerProcess {
 public:
  // The script's own arguments follow its path.
  // Python may take long to start on a busy machine: the wait ends with the port line or with
  // the script (the last guard only against one that never prints); a peer that failed says so.
  bool Start(const QString& script, const QStringList& arguments = {}) {
    mProcess.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{TestSupport::SupportDir() + QLatin1Char('/') + script} + arguments);
    const QDeadlineTimer deadline(WaitGuard::kGuardMs);
    if (mProcess.waitForStarted(WaitGuard::kGuardMs))
      while (!mProcess.canReadLine() && mProcess.waitForReadyRead(int(deadline.remainingTime()))) {
      }
    if (mProcess.canReadLine()) mPort = mProcess.readLine().trimmed().toInt();
    if (mPort <= 0)
      qWarning("the peer %s did not start: %s %s", qPrintable(script), qPrintable(mProcess.errorString()),
               mProcess.readAllStandardError().constData());
    return mPort > 0;
  }
  ~PeerProcess() {
    mProcess.closeWriteChannel();
    if (!mProcess.waitForFinished(3000)) mProcess.kill();
    mProcess.waitForFinished();
  }
  quint16 port() const { return quint16(mPort); }
  // The script's process (0 when it is not running).
  qint64 processId() const { return mProcess.processId(); }
  // "127.0.0.1:port", the form a device's address takes.
  QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(mPort); }
  // "ws://127.0.0.1:port" + path.
  QString WebSocketUrl(const QString& path) const { return QStringLiteral("ws://127.0.0.1:%1%2").arg(mPort).arg(path); }
  // Lines the peer printed since the last call.
  QStringList Lines() {
    QStringList lines;
    while (mProcess.canReadLine()) lines << QString::fromUtf8(mProcess.readLine().trimmed());
    return lines;
  }
  // Writes one line to the peer's standard input.
  void WriteLine(const QString& line) { mProcess.write(line.toUtf8() + '\n'); }
  // Writes a command and waits until the peer has printed its answer line; false when it did not
  // within the time.
  bool Command(const QString& line, const QString& answer, int ms = 5000) {
    WriteLine(line);
    return EventLoopWait::Until([&] { return Lines().contains(answer); }, ms);
  }
  // As Command, but the event loop does not run meanwhile: nothing the program has under way moves
  // before the peer has answered.
  bool CommandAtOnce(const QString& line, const QString& answer, int ms = 5000) {
    const std::optional<QString> answered = AskAtOnce(line, answer, ms);
    return answered && *answered == answer;
  }
  // As CommandAtOnce, for an answer that carries words after its first (`answer`): the whole line.
  std::optional<QString> AskAtOnce(const QString& line, const QString& answer, int ms = 5000) {
    WriteLine(line);
    const QDeadlineTimer deadline(WaitGuard::Bound(ms));
    (void)mProcess.waitForBytesWritten(WaitGuard::Bound(ms));
    for (;;) {
      for (const QString& each : Lines())
        if (each == answer || each.startsWith(answer + u' ')) return each;
      if (deadline.hasExpired() || !mProcess.waitForReadyRead(int(deadline.remainingTime()))) return std::nullopt;
    }
  }

 private:
  QProcess mProcess;
  int mPort = 0;
};
