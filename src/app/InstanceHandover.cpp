#include "InstanceHandover.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace {
constexpr int kReceiveTimeoutMs = 5000;

// The folder the socket lies in, which no other user may enter: the session's runtime folder, or
// else a folder of this user's own in the temporary folder, made when missing. Empty when that
// name is taken by anything else (another user may have made it first). A relative runtime folder
// is ignored, as the desktop's rules say: it would name another place from every working folder,
// so a second start elsewhere would never find the first.
QString HandoverFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) return runtime;
  const QString folder = QDir::tempPath() + QStringLiteral("/vestro-studio-%1").arg(::getuid());
  const QByteArray path = QFile::encodeName(folder);
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
    return {};
  return folder;
}

// Whether the process at the other end of the connection runs as this user.
bool HandoverPeerIsThisUser(const QLocalSocket& socket) {
  struct ucred peer {};
  socklen_t size = sizeof(peer);
  return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         size == sizeof(peer) && peer.uid == ::getuid();
}
}  // namespace

QString InstanceHandover::ServerName() {
  const QString folder = HandoverFolder();
  if (folder.isEmpty()) return {};
  return folder + QStringLiteral("/vestro-studio-%1.socket").arg(::getuid());
}

bool InstanceHandover::HandOver(const QStringList& paths, const QString& serverName) {
  if (serverName.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(serverName);
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  // Paths go to this user's own instance only; whoever else answers gets nothing, and this
  // launch starts on its own.
  if (!HandoverPeerIsThisUser(socket)) return false;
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
      if (!HandoverPeerIsThisUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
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
  if (serverName.isEmpty()) return false;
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
