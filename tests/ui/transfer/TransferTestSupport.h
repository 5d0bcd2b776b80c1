#pragma once
// What the transfer tests share: the peer scripts and tftpd-hpa on free ports of 127.0.0.1,
// controllers pointed at them, files laid out on disk, and waiting for a window to close.
#include <unistd.h>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QUuid>

#include "EventLoopWait.h"
#include "TestSupport.h"
#include "WaitGuard.h"
#include "controller/Vestro.h"

namespace TransferTest {

// A script of tests/support run with Debian's Python; it prints its port on its first line and
// ends when its standard input closes.
class PeerScript {
 public:
  bool Start(const QString& script, const QStringList& arguments = {}) {
    mProcess.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{TestSupport::SupportDir() + u'/' + script} + arguments);
    // Python may take long to start on a busy machine: the last guard only ends a wait for a
    // script that never prints; a peer that failed says so.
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
  ~PeerScript() {
    mProcess.closeWriteChannel();
    if (!mProcess.waitForFinished(3000)) mProcess.kill();
    mProcess.waitForFinished();
  }
  int port() const { return mPort; }
  QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(mPort); }
  // Every line printed so far and not consumed.
  QStringList Lines() {
    while (mProcess.canReadLine()) mLines << QString::fromUtf8(mProcess.readLine().trimmed());
    return mLines;
  }
  // Waits until a line starting with `prefix` was printed; that line, or empty after ms.
  QString WaitFor(const QString& prefix, int ms = 10000) {
    QString found;
    (void)EventLoopWait::Until(
        [&] {
          for (const QString& line : Lines())
            if (line.startsWith(prefix)) found = line;
          return !found.isEmpty();
        },
        ms);
    return found;
  }
  // Forgets the lines printed so far.
  void Clear() {
    Lines();
    mLines.clear();
  }
  // Sends one command line (the controller peer acknowledges each with "DONE").
  bool Command(const QString& line) {
    mLines.clear();
    mProcess.write(line.toUtf8() + '\n');
    return !WaitFor(QStringLiteral("DONE"), 5000).isEmpty();
  }
  // Sends one command line and gives the lines printed before its "DONE"; they are consumed
  // with it. False when it never came.
  bool LinesBefore(const QString& line, QStringList& before, int ms = 15000) {
    mProcess.write(line.toUtf8() + '\n');
    return EventLoopWait::Until(
        [&] {
          const qsizetype at = Lines().indexOf(QStringLiteral("DONE"));
          if (at < 0) return false;
          before = mLines.mid(0, at);
          mLines.remove(0, at + 1);
          return true;
        },
        ms);
  }

 private:
  QProcess mProcess;
  QStringList mLines;
  int mPort = 0;
};

// Whether the window holds a connection of its own: a socket, or a request of its HTTP client.
// Looked at as soon as a refusal shows, it tells a transfer that went on all the same: what it
// opened goes only when the window ends it, later.
inline bool OpenedConnection(const QObject& window) {
  return !window.findChildren<QAbstractSocket*>().isEmpty() || !window.findChildren<QNetworkReply*>().isEmpty();
}

// tests/support/tftp_peer.py with its faults, writing what it receives into a folder of its own.
class TftpPeer {
 public:
  bool Start(const QStringList& faults = {}) {
    return mReceived.isValid() && mScript.Start(QStringLiteral("tftp_peer.py"), QStringList{mReceived.path()} + faults);
  }
  quint16 port() const { return quint16(mScript.port()); }
  QString Address() const { return mScript.Address(); }
  QStringList Lines() { return mScript.Lines(); }
  // The lines printed for everything sent to the peer until now, consumed: the peer takes in what
  // reached it before the command first (requests and each transfer's packets), so what is not
  // among them was not sent. False when it could not take everything in.
  bool LinesSoFar(QStringList& lines) { return mScript.LinesBefore(QStringLiteral("drain"), lines); }
  QString WaitFor(const QString& prefix, int ms = 10000) { return mScript.WaitFor(prefix, ms); }
  // The file the peer received under `name`, or "<missing>".
  QByteArray Received(const QString& name) const {
    QFile file(QDir(mReceived.path()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

 private:
  QTemporaryDir mReceived;
  PeerScript mScript;
};

// tftpd-hpa on a free UDP port of 127.0.0.1, creating files in a private folder.
class TftpServer {
 public:
  bool Start() {
    if (!mDir.isValid()) return false;
    // The server works as an unprivileged user when started by root; it must write here.
    QFile::setPermissions(mDir.path(), QFileDevice::Permissions(0x7777));
    // The free port found may be taken by another test before the server binds it: the server
    // then ends at once, or the other process answers in its place. Either way it is started
    // again on another port.
    for (int attempt = 0; attempt < 5; ++attempt)
      if (StartOnFreePort()) return true;
    return false;
  }
  ~TftpServer() {
    mProcess.terminate();
    if (!mProcess.waitForFinished(3000)) mProcess.kill();
    mProcess.waitForFinished();
  }
  quint16 port() const { return mPort; }
  QString folder() const { return mDir.path(); }

 private:
  bool StartOnFreePort() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::LocalHost, 0)) return false;
    mPort = probe.localPort();
    probe.close();
    QStringList arguments{QStringLiteral("-L"), QStringLiteral("-c"), QStringLiteral("-a"),
                          QStringLiteral("127.0.0.1:%1").arg(mPort)};
    // Only root may shut the server into the folder; anyone else names it as the server's root.
    arguments << QStringLiteral("-s") << mDir.path();
    if (!Shut()) arguments.removeAll(QStringLiteral("-s"));
    mProcess.start(QStringLiteral("/usr/sbin/in.tftpd"), arguments);
    if (!mProcess.waitForStarted()) return false;
    // The port is held once the server has bound it, or another process has; the server that
    // answers is this one when it serves the token put in its folder for this start.
    const bool up = EventLoopWait::Until(
                        [&] {
                          QUdpSocket check;
                          return !check.bind(QHostAddress::LocalHost, mPort) || mProcess.state() != QProcess::Running;
                        },
                        5000) &&
                    mProcess.state() == QProcess::Running && ServesToken();
    if (!up) {
      mProcess.kill();
      mProcess.waitForFinished();
    }
    return up;
  }

  // Whether the server is shut into its folder: it then takes names relative to it, else whole
  // paths.
  static bool Shut() { return geteuid() == 0; }

  // Reads a token of this start's own, written in the server's folder, over TFTP from the port,
  // with one request (a second would leave a transfer of the server waiting for its end); the
  // token goes again, so the folder holds the test's files only.
  bool ServesToken() {
    const QByteArray token = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    const QString path = QDir(mDir.path()).filePath(QStringLiteral("token"));
    QFile file(path);
    // The server reads as an unprivileged user, and only what anyone may read.
    if (!file.open(QIODevice::WriteOnly) || file.write(token) != token.size() ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther))
      return false;
    file.close();
    const QByteArray name = Shut() ? QByteArrayLiteral("token") : QFile::encodeName(path);
    QUdpSocket client;
    bool served = false;
    if (client.bind(QHostAddress::LocalHost, 0) &&
        client.writeDatagram(QByteArrayLiteral("\0\1") + name + '\0' + "octet" + '\0', QHostAddress::LocalHost,
                             mPort) > 0 &&
        client.waitForReadyRead(WaitGuard::kGuardMs)) {
      const QNetworkDatagram reply = client.receiveDatagram();
      // The whole token in the first block of data, and the transfer ended with its
      // acknowledgement.
      served = reply.data() == QByteArrayLiteral("\0\3\0\1") + token;
      if (reply.data().startsWith(QByteArrayLiteral("\0\3")))
        client.writeDatagram(QByteArrayLiteral("\0\4") + reply.data().mid(2, 2), reply.senderAddress(),
                             quint16(reply.senderPort()));
    }
    return QFile::remove(path) && served;
  }

 public:
  // The file the server wrote, or "<missing>".
  QByteArray Received(const QString& name) const {
    QFile file(QDir(mDir.path()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QString Output() { return QString::fromLocal8Bit(mProcess.readAllStandardError()); }

 private:
  QTemporaryDir mDir;
  QProcess mProcess;
  quint16 mPort = 0;
};

// Writes content to path, making its folders.
inline bool WriteFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Bytes that differ from one block to the next, so a block sent twice or left out shows.
inline QByteArray Pattern(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 512) & 0xFF);
  return bytes;
}

// A controller of generation 3 with a name, at an address of the tests.
inline void Point(Vestro& vestro, const QString& address, const QString& name = QStringLiteral("Stage Left")) {
  vestro.model = 8192;
  vestro.firmware = QStringLiteral("4.0.0");  // no live channel
  vestro.deviceName = name;
  vestro.setIPAddress(address);
}

// Waits until the window has gone (it deletes itself when closed).
template <typename Window>
bool WaitClosed(const QPointer<Window>& window, int ms = 10000) {
  return EventLoopWait::Until(
      [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
      },
      ms);
}
}  // namespace TransferTest
