#pragma once
// A venue network inside a test: a fresh network namespace (root only) whose loopback carries
// multicast, entered by the calling thread (the test's UI thread), so that the sockets it makes
// from then on, and the processes it starts, are there. Left, and removed, when the object goes.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "TestSupport.h"
#include "WaitGuard.h"

namespace VenueNamespace {
inline bool RunIp(const QStringList& arguments) {
  QProcess ip;
  ip.start(QStringLiteral("ip"), arguments);
  return ip.waitForFinished(WaitGuard::kGuardMs) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}

class VenueNetwork {
 public:
  // Empty when it worked, else why not (the caller skips).
  QString Enter() {
    if (::geteuid() != 0) return QStringLiteral("needs root for a network namespace");
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty()) return QStringLiteral("no ip program");
    mName = QStringLiteral("vs-venue-%1").arg(QCoreApplication::applicationPid());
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

}  // namespace VenueNamespace

// Enters the venue network in a test function: skipped, saying why, on a machine that cannot make
// one (a user's, without root); failed where root cannot (CI runs as root), so that no check of
// the venue is left out unseen there.
#define VS_ENTER_VENUE(venue)                                    \
  do {                                                           \
    const QString venueRefused = (venue).Enter();                \
    if (!venueRefused.isEmpty()) {                               \
      if (::geteuid() == 0) QFAIL(qPrintable(venueRefused));     \
      QSKIP(qPrintable(venueRefused));                           \
    }                                                            \
  } while (false)
