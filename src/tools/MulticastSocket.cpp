#include "MulticastSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <QNetworkDatagram>
#include <QNetworkInterface>

namespace {
QList<QNetworkInterface> MulticastInterfaces() {
  QList<QNetworkInterface> interfaces;
  for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
    const auto flags = interface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::CanMulticast)) continue;
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
      if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
      interfaces << interface;
      break;
    }
  }
  return interfaces;
}
}  // namespace

MulticastSocket::MulticastSocket(QObject* parent) : QObject(parent) {
  connect(&mSocket, &QUdpSocket::readyRead, this, &MulticastSocket::ReadPending);
}

bool MulticastSocket::Open(quint16 port) {
  mPort = port;
  if (!mSocket.bind(QHostAddress(QHostAddress::AnyIPv4), port,
                    QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
    AddError(QStringLiteral("Cannot listen on UDP port %1: %2").arg(port).arg(mSocket.errorString()));
    return false;
  }
#ifdef IP_MULTICAST_ALL
  const int off = 0;
  ::setsockopt(int(mSocket.socketDescriptor()), IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off);
#endif
  mSocket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
  return true;
}

bool MulticastSocket::Join(const QString& group) {
  if (mSocket.state() != QAbstractSocket::BoundState) return false;
  const QHostAddress address(group);
  bool joined = false;
  const QList<QNetworkInterface> interfaces = MulticastInterfaces();
  for (const QNetworkInterface& interface : interfaces)
    joined = mSocket.joinMulticastGroup(address, interface) || joined;
  if (!joined)
    AddError(interfaces.isEmpty() ? QStringLiteral("No network interface can receive multicast.")
                                  : QStringLiteral("Cannot join %1: %2").arg(group, mSocket.errorString()));
  return joined;
}

void MulticastSocket::Leave(const QString& group) {
  if (mSocket.state() != QAbstractSocket::BoundState) return;
  const QHostAddress address(group);
  for (const QNetworkInterface& interface : MulticastInterfaces()) mSocket.leaveMulticastGroup(address, interface);
}

void MulticastSocket::ReadPending() {
  while (mSocket.hasPendingDatagrams()) {
    const QNetworkDatagram datagram = mSocket.receiveDatagram();
    if (!datagram.isValid()) break;
    QHostAddress sender = datagram.senderAddress();
    // An IPv4 sender may come as its IPv6-mapped form.
    bool mapped = false;
    const quint32 v4 = sender.toIPv4Address(&mapped);
    if (mapped) sender = QHostAddress(v4);
    emit DatagramReceived(datagram.data(), sender);
  }
}

void MulticastSocket::AddError(const QString& text) {
  if (mErrors.contains(text)) return;
  mErrors << text;
  emit ErrorsChanged();
}
