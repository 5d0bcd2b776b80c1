#include "InstanceHandover.h"

#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int kReceiveTimeoutMs = 5000;
}  // namespace

QString InstanceHandover::ServerName() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString folder = !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
  return folder + QStringLiteral("/vestro-studio-%1.socket").arg(::getuid());
}

bool InstanceHandover::HandOver(const QStringList& paths, const QString& serverName) {
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  QByteArray bytes;
  for (const QString& path : paths) bytes += QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toUtf8() + '\n';
  socket.write(bytes);
  if (!socket.waitForBytesWritten(kConnectTimeoutMs) && socket.bytesToWrite() > 0) return false;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectTimeoutMs);
  return true;
}

InstanceHandover::InstanceHandover(std::function<void(const QString&)> receive, QObject* parent)
    : QObject(parent), mReceive(std::move(receive)) {
  mServer.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&mServer, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = mServer.nextPendingConnection()) {
      auto buffer = std::make_shared<QByteArray>();
      // A peer that neither finishes nor closes is dropped.
      QTimer::singleShot(kReceiveTimeoutMs, socket, [socket] { socket->abort(); });
      connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
        *buffer += socket->readAll();
        if (buffer->size() > kMaxBytes) socket->abort();
      });
      connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
        socket->deleteLater();
        if (buffer->size() > kMaxBytes) return;
        *buffer += socket->readAll();
        for (const QString& path : Paths(*buffer)) mReceive(path);
      });
    }
  });
}

bool InstanceHandover::Listen(const QString& serverName) {
  if (mServer.listen(serverName)) return true;
  // A socket left by an instance that ended without removing it: nobody answers there.
  QLocalSocket probe;
  probe.connectToServer(serverName);
  if (probe.waitForConnected(kConnectTimeoutMs)) return false;
  QLocalServer::removeServer(serverName);
  return mServer.listen(serverName);
}

QStringList InstanceHandover::Paths(const QByteArray& bytes) {
  QStringList paths;
  for (const QByteArray& line : bytes.split('\n')) {
    const QString path = QString::fromUtf8(line);
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) continue;
    if (paths.size() >= kMaxPaths) break;
    paths.append(path);
  }
  return paths;
}
