#pragma once
// The idle kept-alive connections of one controller's file channel. A request that ended with a
// reply that leaves its connection usable hands the connection in; the next request to the same
// address, port and login takes it instead of opening a new one. The pool is bounded, and a
// connection leaves it unused when it has been idle too long, when the peer closes it or sends
// anything unasked, so only a connection believed alive is handed out.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtGlobal>

class QTcpSocket;

class FileChannelConnections : public QObject {
  Q_OBJECT

 public:
  // As many as a controller has requests in flight at once, so each can leave its connection.
  static constexpr int kMaxIdle = 8;
  // Servers close idle connections after a few seconds (Apache after 5); ours are closed before
  // that, so a request rarely meets a connection the server is just closing.
  static constexpr int kIdleMs = 2000;

  // Where a connection goes and whose login its requests carry.
  struct Key {
    QString host;
    quint16 port = 0;
    QString credentials;
    bool operator==(const Key&) const = default;
  };

  FileChannelConnections();
  ~FileChannelConnections() override;

  // An idle connection for key, now without parent and owned by the caller; none when there is
  // no live one.
  QTcpSocket* Take(const Key& key);
  // Keeps a connected socket (whose signals are no longer connected to its user) for later;
  // the oldest idle one is closed when the pool is full.
  void Give(const Key& key, QTcpSocket* socket);
  int idleCount() const { return int(mIdle.size()); }
  // Closes every idle connection.
  void Clear();

 private:
  struct Idle {
    Key key;
    QTcpSocket* socket = nullptr;
    QElapsedTimer since;
  };
  void Drop(QTcpSocket* socket);
  void DropExpired();
  void ScheduleSweep();

  QList<Idle> mIdle;  // oldest first
  QTimer mSweep;
};
