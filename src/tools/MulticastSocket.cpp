#include "MulticastSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QPointer>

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

MulticastSocket::MulticastSocket(QObject* parent) : QObject(parent) {}

bool MulticastSocket::Open(quint16 port) {
  mPort = port;
  mOpen = true;
  bool bound = true;
  for (const QNetworkInterface& interface : MulticastInterfaces()) bound = SocketFor(interface) && bound;
  return bound;
}

QUdpSocket* MulticastSocket::SocketFor(const QNetworkInterface& interface) {
  const auto found = mSockets.find(interface.index());
  if (found != mSockets.end()) return found->second.socket;
  auto* socket = new QUdpSocket(this);
  if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), mPort,
                    QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
    AddError(QStringLiteral("Cannot listen on UDP port %1: %2").arg(mPort).arg(socket->errorString()));
    delete socket;
    return nullptr;
  }
#ifdef IP_MULTICAST_ALL
  const int off = 0;
  ::setsockopt(int(socket->socketDescriptor()), IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off);
#endif
  socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
  connect(socket, &QUdpSocket::readyRead, this, [this, socket] { ReadPending(*socket); });
  mSockets.emplace(interface.index(), Bound{socket});
  return socket;
}

bool MulticastSocket::Join(const QString& group) {
  if (!mOpen) return false;
  const QHostAddress address(group);
  bool joined = false;
  QString why;
  const QList<QNetworkInterface> interfaces = MulticastInterfaces();
  for (const QNetworkInterface& interface : interfaces) {
    QUdpSocket* socket = SocketFor(interface);
    if (!socket) continue;
    if (socket->joinMulticastGroup(address, interface)) {
      joined = true;
      mSockets[interface.index()].joined = true;
    } else
      why = socket->errorString();
  }
  if (!joined)
    AddError(interfaces.isEmpty() ? QStringLiteral("No network interface can receive multicast.")
                                  : QStringLiteral("Cannot join %1: %2").arg(group, why));
  return joined;
}

void MulticastSocket::Leave(const QString& group) {
  const QHostAddress address(group);
  for (const QNetworkInterface& interface : MulticastInterfaces())
    if (const auto found = mSockets.find(interface.index()); found != mSockets.end())
      found->second.socket->leaveMulticastGroup(address, interface);
}

QStringList MulticastSocket::interfaces() const {
  QStringList names;
  for (const auto& [index, bound] : mSockets) {
    if (!bound.joined) continue;
    // As the interface is now: one gone down or given another address since says so.
    const QNetworkInterface now = QNetworkInterface::interfaceFromIndex(index);
    if (!now.isValid() || !now.flags().testFlag(QNetworkInterface::IsUp)) continue;
    QString description = now.humanReadableName();
    for (const QNetworkAddressEntry& entry : now.addressEntries())
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
        description += QStringLiteral(" (") + entry.ip().toString() + u')';
        break;
      }
    names << description;
  }
  return names;
}

void MulticastSocket::ReadPending(QUdpSocket& socket) {
  // A flood is taken a slice at a time, the event loop turning between slices; the socket keeps
  // the rest and gives notice again at the next turn. Only this handler reads the socket, so no
  // notice ever finds it emptied by someone else (Qt would then give none again). For the same
  // reason each notice takes at least one datagram, however late this runs on a busy machine.
  const QPointer<QUdpSocket> alive(&socket);
  const QDeadlineTimer slice(kReadSliceMs);
  while (alive && socket.hasPendingDatagrams()) {
    const QNetworkDatagram datagram = socket.receiveDatagram();
    if (!datagram.isValid()) break;
    QHostAddress sender = datagram.senderAddress();
    // An IPv4 sender may come as its IPv6-mapped form.
    bool mapped = false;
    const quint32 v4 = sender.toIPv4Address(&mapped);
    if (mapped) sender = QHostAddress(v4);
    emit DatagramReceived(datagram.data(), sender);
    if (slice.hasExpired()) return;
  }
}

void MulticastSocket::AddError(const QString& text) {
  if (mErrors.contains(text)) return;
  mErrors << text;
  emit ErrorsChanged();
}
