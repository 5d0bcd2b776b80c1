#pragma once
// tests/support/multicast_receiver.py on a multicast group: the datagrams that reached the group
// after the receiver was ready and before a marker the test sends after those it awaits. The
// marker goes out where and as the program sends (the caller's `send`), behind whatever was sent
// before it and once what the program had set under way by events has run, so what came before
// it is all there was: no quiet time decides that nothing more came. The receiver is stopped when
// the object goes.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

#include "EventLoopWait.h"
#include "TestSupport.h"

class MulticastReceiver {
 public:
  struct Datagram {
    QByteArray interface;  // the name of the interface it came in on
    QByteArray bytes;
  };

  // Runs the receiver on `group` and `port`, joined on the interface of `address`, under `launcher`
  // (say {"ip", "netns", "exec", name}; none: in this process's network). False when it did not
  // get ready.
  bool Start(const QString& group, quint16 port, const QString& address, const QStringList& launcher = {}) {
    QStringList command = launcher;
    command << QStringLiteral("/usr/bin/python3") << TestSupport::SupportDir() + QStringLiteral("/multicast_receiver.py")
            << QString::fromLatin1(mMarker.toHex()) << group << QString::number(port)
            << QString::number(kGuardSeconds) << address;
    const QString program = command.takeFirst();
    mProcess.start(program, command);
    return mProcess.waitForReadyRead(kGuardSeconds * 1000) && mProcess.readLine().trimmed() == "ready";
  }

  // Hands the marker to `send`, which sends it as the program sends, then waits for the receiver to
  // end at it: the datagrams that came before the marker, in their order; none when it never came.
  std::optional<QList<Datagram>> HeardBefore(const std::function<void(const QByteArray& marker)>& send) {
    if (!EventLoopWait::PostedHandled()) return std::nullopt;
    send(mMarker);
    if (!mProcess.waitForFinished(kGuardSeconds * 1000) || mProcess.exitStatus() != QProcess::NormalExit ||
        mProcess.exitCode() != 0)
      return std::nullopt;
    QList<Datagram> heard;
    for (const QByteArray& line : mProcess.readAllStandardOutput().split('\n')) {
      const QList<QByteArray> fields = line.trimmed().split(' ');
      if (fields.size() == 2) heard.append({fields.at(0), QByteArray::fromHex(fields.at(1))});
    }
    return heard;
  }

  // The bytes of the datagrams heard, in their order.
  static QList<QByteArray> Bytes(const QList<Datagram>& heard) {
    QList<QByteArray> bytes;
    for (const Datagram& datagram : heard) bytes << datagram.bytes;
    return bytes;
  }

  MulticastReceiver() = default;
  MulticastReceiver(const MulticastReceiver&) = delete;
  MulticastReceiver& operator=(const MulticastReceiver&) = delete;
  ~MulticastReceiver() {
    if (mProcess.state() == QProcess::NotRunning) return;
    mProcess.kill();
    mProcess.waitForFinished();
  }

 private:
  // Only against a marker that never comes, far past any load.
  static constexpr int kGuardSeconds = 120;
  const QByteArray mMarker = "#MARKER|" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
  QProcess mProcess;
};
