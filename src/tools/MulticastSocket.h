#pragma once
// Listens to multicast groups on a UDP port it shares with other sockets: it joins each group on
// every IPv4 interface that can multicast (not only the default one), and takes only the groups it
// joined itself (IP_MULTICAST_ALL off: Linux otherwise hands every socket on the port the groups
// any socket joined). Each interface has a socket of its own, as Linux lets one socket hold only
// 20 memberships: eight groups on three interfaces would not fit. What fails is said in words for
// the window to show.
#include <QHostAddress>
#include <QNetworkInterface>
#include <QObject>
#include <QStringList>
#include <QUdpSocket>
#include <map>

class MulticastSocket : public QObject {
  Q_OBJECT

 public:
  explicit MulticastSocket(QObject* parent = nullptr);

  // Binds to the port on all local addresses, a socket for each multicast interface; false with
  // the reason in errors().
  bool Open(quint16 port);
  // Joins (leaves) the group on every multicast interface; false when no interface took it.
  bool Join(const QString& group);
  void Leave(const QString& group);
  QStringList errors() const { return mErrors; }
  // The interfaces it listens on (up, and a group joined on them), each as its name and present
  // IPv4 address ("eth0 (10.0.3.5)"), in the system's order.
  QStringList interfaces() const;

  // The longest one turn of the event loop spends reading datagrams.
  static constexpr int kReadSliceMs = 8;

 signals:
  void DatagramReceived(const QByteArray& data, const QHostAddress& sender);
  // A bind or join failed: the words of errors() changed.
  void ErrorsChanged();

 private:
  // The interface's socket, bound at its first use; null when it cannot bind.
  QUdpSocket* SocketFor(const QNetworkInterface& interface);
  void ReadPending(QUdpSocket& socket);
  void AddError(const QString& text);

  struct Bound {
    QUdpSocket* socket = nullptr;
    // Whether a group was joined on it: a socket bound where every join failed hears nothing.
    bool joined = false;
  };
  // By interface index.
  std::map<int, Bound> mSockets;
  bool mOpen = false;
  quint16 mPort = 0;
  QStringList mErrors;
};
