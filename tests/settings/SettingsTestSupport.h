#pragma once
// The project's multicast receiver listening on the command group inside a venue network
// (VenueNamespace.h), which the test's UI thread has entered so that the dialogs' multicast goes
// out there.
#include <QProcess>

#include "TestSupport.h"
#include "VenueNamespace.h"
#include "discovery/CommandMulticast.h"

namespace SettingsTest {
// tests/support/multicast_receiver.py on the command group inside the venue network; Datagrams()
// waits for it to end (a second after the last datagram, or after it started) and gives what it
// heard.
class CommandReceiver {
 public:
  bool Start(const VenueNamespace::VenueNetwork& venue) {
    mProcess.start(QStringLiteral("ip"), {"netns", "exec", venue.name(), "/usr/bin/python3",
                                          TestSupport::SupportDir() + QStringLiteral("/multicast_receiver.py"),
                                          QString::fromLatin1(VestroDeviceExtensions::kCommandGroup),
                                          QString::number(VestroDeviceExtensions::kCommandPort), "1.0", "127.0.0.1"});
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
