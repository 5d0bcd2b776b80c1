#pragma once
// What the settings dialogs' tests share: a controller pointed at the fake controller, a venue
// network (a network namespace of its own, root only) that the test's UI thread enters so that
// the dialogs' multicast goes out there, and the project's multicast receiver listening in it.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "TestSupport.h"
#include "discovery/CommandMulticast.h"

namespace SettingsTest {
inline bool RunIp(const QStringList& arguments) {
  QProcess ip;
  ip.start(QStringLiteral("ip"), arguments);
  return ip.waitForFinished(10000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}

// Moves the calling thread into a fresh namespace whose loopback multicasts, and back out when
// it goes. Sockets made meanwhile stay in it.
class VenueNetwork {
 public:
  // Empty when it worked, else why not (the caller skips).
  QString Enter() {
    if (::geteuid() != 0) return QStringLiteral("needs root for a network namespace");
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty()) return QStringLiteral("no ip program");
    mName = QStringLiteral("vs-settings-%1").arg(QCoreApplication::applicationPid());
    if (!RunIp({"netns", "add", mName})) {
      mName.clear();
      return QStringLiteral("network namespaces are not available here");
    }
    if (!RunIp({"-n", mName, "link", "set", "lo", "up"}) ||
        !RunIp({"netns", "exec", mName, "ip", "link", "set", "lo", "multicast", "on"}) ||
        !RunIp({"netns", "exec", mName, "ip", "route", "add", "224.0.0.0/4", "dev", "lo"}))
      return QStringLiteral("the namespace's loopback cannot multicast");
    mHome = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    const int venue = ::open(qPrintable(QStringLiteral("/var/run/netns/") + mName), O_RDONLY | O_CLOEXEC);
    const bool entered = mHome >= 0 && venue >= 0 && ::setns(venue, CLONE_NEWNET) == 0;
    if (venue >= 0) ::close(venue);
    return entered ? QString() : QStringLiteral("cannot enter the namespace");
  }
  ~VenueNetwork() {
    if (mHome >= 0) {
      (void)::setns(mHome, CLONE_NEWNET);
      ::close(mHome);
    }
    if (!mName.isEmpty()) RunIp({"netns", "delete", mName});
  }
  const QString& name() const { return mName; }

 private:
  QString mName;
  int mHome = -1;
};

// tests/support/multicast_receiver.py on the command group inside the venue network; Datagrams()
// waits for it to end (half a second after the last datagram) and gives what it heard.
class CommandReceiver {
 public:
  bool Start(const VenueNetwork& venue) {
    mProcess.start(QStringLiteral("ip"),
                   {"netns", "exec", venue.name(), "/usr/bin/python3",
                    TestSupport::SupportDir() + QStringLiteral("/multicast_receiver.py"),
                    QString::fromLatin1(VestroDeviceExtensions::kCommandGroup),
                    QString::number(VestroDeviceExtensions::kCommandPort), "0.5", "127.0.0.1"});
    return mProcess.waitForReadyRead(10000) && mProcess.readLine().trimmed() == "ready";
  }
  QList<QByteArray> Datagrams() {
    QList<QByteArray> datagrams;
    if (!mProcess.waitForFinished(10000)) return datagrams;
    for (const QByteArray& line : mProcess.readAllStandardOutput().split('\n')) {
      const QList<QByteArray> fields = line.trimmed().split(' ');
      if (fields.size() == 2) datagrams << QByteArray::fromHex(fields.at(1));
    }
    return datagrams;
  }
  ~CommandReceiver() {
    if (mProcess.state() != QProcess::NotRunning) {
      mProcess.kill();
      mProcess.waitForFinished();
    }
  }

 private:
  QProcess mProcess;
};
}  // namespace SettingsTest
