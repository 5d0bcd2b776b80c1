#pragma once
// A UDP socket that listens to multicast groups on a port it shares with other sockets: it joins
// each group on every IPv4 interface that can multicast (not only the default one), and takes
// only the groups it joined itself (IP_MULTICAST_ALL off: Linux otherwise hands every socket on
// the port the groups any socket joined). What fails is said in words for the window to show.
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QUdpSocket>

class MulticastSocket : public QObject {
  Q_OBJECT

 public:
  explicit MulticastSocket(QObject* parent = nullptr);

  // Binds to the port on all local addresses; false with the reason in errors().
  bool Open(quint16 port);
  // Joins (leaves) the group on every multicast interface; false when no interface took it.
  bool Join(const QString& group);
  void Leave(const QString& group);
  QStringList errors() const { return mErrors; }

 signals:
  void DatagramReceived(const QByteArray& data, const QHostAddress& sender);
  // A bind or join failed: the words of errors() changed.
  void ErrorsChanged();

 private:
  void ReadPending();
  void AddError(const QString& text);

  QUdpSocket mSocket;
  quint16 mPort = 0;
  QStringList mErrors;
};
