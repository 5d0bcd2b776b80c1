#pragma once
// The project's multicast receiver listening on the command group inside a venue network
// (VenueNamespace.h), which the test's UI thread has entered so that the dialogs' multicast goes
// out there.
#include <QByteArray>
#include <QList>
#include <optional>

#include "MulticastReceiver.h"
#include "VenueNamespace.h"
#include "discovery/CommandMulticast.h"

namespace SettingsTest {
// tests/support/multicast_receiver.py on the command group inside the venue network: Datagrams()
// sends a marker as the dialogs send (the UI thread is inside the network) and gives what the
// receiver heard before it, or one line saying that the marker never came.
class CommandReceiver {
 public:
  bool Start(const VenueNamespace::VenueNetwork& venue) {
    return mReceiver.Start(QString::fromLatin1(VestroDeviceExtensions::kCommandGroup),
                           VestroDeviceExtensions::kCommandPort, QStringLiteral("127.0.0.1"),
                           {QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), venue.name()});
  }
  QList<QByteArray> Datagrams() {
    const std::optional<QList<MulticastReceiver::Datagram>> heard =
        mReceiver.HeardBefore([](const QByteArray& marker) { VestroDeviceExtensions::SendTalvicUDPMulticast(marker); });
    return heard ? MulticastReceiver::Bytes(*heard) : QList<QByteArray>{"(the receiver never heard the marker)"};
  }

 private:
  MulticastReceiver mReceiver;
};
}  // namespace SettingsTest
