#include "ControllerSimulator.h"

#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <cerrno>

#include "TestSupport.h"
#include "WaitGuard.h"

namespace {
const QString kPython = QStringLiteral("/usr/bin/python3");

// Starts a peer script and reads its first line (its port, or "ready").
QByteArray StartScript(QProcess& process, const QString& script) {
  process.start(kPython, {TestSupport::SupportDir() + QLatin1Char('/') + script});
  // Python may take long to start on a busy machine: the last guard only ends a wait for a
  // script that never prints; a script that failed says so.
  const QDeadlineTimer deadline(WaitGuard::kGuardMs);
  if (process.waitForStarted(WaitGuard::kGuardMs))
    while (!process.canReadLine() && process.waitForReadyRead(int(deadline.remainingTime()))) {
    }
  if (process.canReadLine()) return process.readLine().trimmed();
  qWarning("the peer %s did not start: %s %s", qPrintable(script), qPrintable(process.errorString()),
           process.readAllStandardError().constData());
  return {};
}

void EndScript(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.closeWriteChannel();
  if (!process.waitForFinished(3000)) {
    process.kill();
    process.waitForFinished(3000);
  }
}

// The processes below `pid` (Apache's workers), children before their own children.
QList<qint64> Descendants(qint64 pid) {
  QList<qint64> found;
  QList<qint64> parents{pid};
  while (!parents.isEmpty()) {
    const qint64 parent = parents.takeFirst();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
      bool number = false;
      const qint64 child = entry.toLongLong(&number);
      if (!number) continue;
      QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
      if (!stat.open(QIODevice::ReadOnly)) continue;
      // "pid (name) state ppid ...": the name may hold blanks, so read after its closing bracket.
      const QByteArray line = stat.readAll();
      const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
      if (rest.size() > 1 && rest.at(1).toLongLong() == parent) {
        found << child;
        parents << child;
      }
    }
  }
  return found;
}
}  // namespace

ControllerSimulator::~ControllerSimulator() {
  Thaw();
  EndScript(mResponder);
  mCard.Stop();
}

bool ControllerSimulator::Start(const Identity& identity, quint16 port, const QString& password) {
  mIdentity = identity;
  if (!mController.Start()) {
    mError = QStringLiteral("controller_peer.py did not start");
    return false;
  }
  mCard.ForwardOtherRequestsTo(mController.port());
  mCard.ListenOn(port);
  if (!mCard.Start(QStringLiteral("admin"), password)) {
    mError = QStringLiteral("the card did not start: ") + mCard.errorText();
    return false;
  }
  QByteArray active;
  if (!identity.activeShow.isEmpty()) active = ("shows/" + identity.activeShow + "/").toUtf8();
  if (!mCard.MakeFolder(QStringLiteral("shows")) || !mCard.WriteFile(QStringLiteral("shows/.activeshow"), active)) {
    mError = QStringLiteral("cannot lay out the card");
    return false;
  }
  // Show commands (new, load, delete) and bundle downloads act on the card's shows; the live
  // channel carries the status of a running controller with its card in order, and answers the
  // log view's requests.
  if (!mController.Command(QStringLiteral("shows ") + mCard.root()) ||
      !mController.Command(QStringLiteral("heartbeat 1 1")) || !mController.Command(QStringLiteral("livelog on"))) {
    mError = QStringLiteral("the fake controller does not take its shows folder");
    return false;
  }
  if (StartScript(mResponder, QStringLiteral("discovery_responder.py")) != "ready") {
    mError =
        QStringLiteral("discovery_responder.py did not start: ") + QString::fromUtf8(mResponder.readAllStandardError());
    return false;
  }
  if (!AnswerDiscoveryAsItself()) {
    mError = QStringLiteral("discovery_responder.py did not take the controller's reply");
    return false;
  }
  return true;
}

QString ControllerSimulator::address() const {
  return mCard.port() == 80 ? QStringLiteral("127.0.0.1") : mCard.address();
}

bool ControllerSimulator::AddShow(const QString& name, const QString& folder) {
  const QString target = QStringLiteral("shows/") + name + QLatin1Char('/');
  bool copied = mCard.MakeFolder(target);
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo entry(it.next());
    const QString relative = target + QDir(folder).relativeFilePath(entry.filePath());
    if (entry.isDir()) {
      copied = mCard.MakeFolder(relative) && copied;
    } else {
      QFile file(entry.filePath());
      copied = file.open(QIODevice::ReadOnly) && mCard.WriteFile(relative, file.readAll()) && copied;
    }
  }
  return copied;
}

QStringList ControllerSimulator::DiscoveryReply(const Identity& identity, const QString& address) {
  QStringList fields(21);
  fields[0] = identity.serialNumber;
  fields[1] = address;
  fields[2] = identity.firmware;
  fields[3] = identity.deviceName;
  fields[4] = QStringLiteral("255.0.0.0");
  fields[6] = QStringLiteral("0");
  fields[7] = identity.model;
  fields[10] = QStringLiteral("Y");
  fields[11] = identity.activeShow.isEmpty() ? QString() : QStringLiteral("shows/") + identity.activeShow + u'/';
  fields[12] = QStringLiteral("1");
  fields[13] = QStringLiteral("1");
  fields[17] = identity.macAddress;
  return fields;
}

bool ControllerSimulator::AnswerDiscoveryWith(const QList<QStringList>& replies) {
  QJsonArray list;
  for (const QStringList& fields : replies) list.append(QJsonArray::fromStringList(fields));
  mResponder.write(QJsonDocument(list).toJson(QJsonDocument::Compact) + '\n');
  // The responder says "set N" when it has them; the lines before are the pings it answered.
  const QByteArray taken = "set " + QByteArray::number(replies.size());
  const QDeadlineTimer deadline(WaitGuard::kGuardMs);
  while (true) {
    while (mResponder.canReadLine()) {
      if (mResponder.readLine().trimmed() == taken) return true;
    }
    if (deadline.hasExpired() || !mResponder.waitForReadyRead(int(deadline.remainingTime()))) return false;
  }
}

bool ControllerSimulator::Signal(int signal) {
  QList<qint64> peers, descendants;
  for (const qint64 pid : {mCard.process().processId(), mController.processId(), mResponder.processId()}) {
    if (pid > 0) {
      peers << pid;
      descendants << Descendants(pid);
    }
  }
  bool sent = !peers.isEmpty();
  for (const qint64 pid : std::as_const(peers)) sent = ::kill(pid_t(pid), signal) == 0 && sent;
  // A worker or helper that ended after it was listed needs no signal.
  for (const qint64 pid : std::as_const(descendants)) sent = (::kill(pid_t(pid), signal) == 0 || errno == ESRCH) && sent;
  return sent;
}

bool ControllerSimulator::Freeze() { return Signal(SIGSTOP); }

bool ControllerSimulator::Thaw() { return Signal(SIGCONT); }
