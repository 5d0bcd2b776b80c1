#include "discovery/CommandMulticast.h"

#include <QNetworkInterface>
#include <QUdpSocket>

namespace VestroDeviceExtensions {
void SendTalvicUDPMulticast(const QByteArray& text) {
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    const QNetworkInterface::InterfaceFlags flags = interface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::CanMulticast)) continue;
    bool hasIPv4 = false;
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      hasIPv4 = hasIPv4 || entry.ip().protocol() == QAbstractSocket::IPv4Protocol;
    }
    if (!hasIPv4) continue;
    // One socket per interface: the outgoing interface is a property of the socket.
    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0)) continue;
    socket.setMulticastInterface(interface);
    socket.writeDatagram(text, QHostAddress(QString::fromLatin1(kCommandGroup)), kCommandPort);
    socket.close();
  }
}
}  // namespace VestroDeviceExtensions
