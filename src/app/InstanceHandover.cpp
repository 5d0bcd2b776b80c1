#include "InstanceHandover.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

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

// Whether Qt can reach the socket by its path: it counts a leading and an ending NUL in a socket
// address, and binds a listening socket first in a private folder beside it ("<folder>/.XXXXXX/s")
// before moving it into place.
bool FitsSocketAddress(const QFileInfo& socket) {
  constexpr qsizetype room = sizeof(sockaddr_un::sun_path);
  return QFile::encodeName(socket.filePath()).size() + 2 <= room && QFile::encodeName(socket.path()).size() + 11 <= room;
}

// The name a socket is reached by: its path where that fits a socket address, else the same file
// through a descriptor of its folder, which must stay open while the name is used.
class SocketAddress {
 public:
  explicit SocketAddress(const QString& path) : mName(path) {
    const QFileInfo info(path);
    if (FitsSocketAddress(info)) return;
    mFolder = ::open(QFile::encodeName(info.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (mFolder >= 0) mName = QStringLiteral("/proc/self/fd/%1/").arg(mFolder) + info.fileName();
  }
  ~SocketAddress() {
    if (mFolder >= 0) ::close(mFolder);
  }
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;

  const QString& name() const { return mName; }
  // The folder's descriptor, now the caller's to close (-1 when the path is used as it is).
  int release() { return std::exchange(mFolder, -1); }

 private:
  QString mName;
  int mFolder = -1;
};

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
  const SocketAddress address(serverName);
  QLocalSocket socket;
  socket.connectToServer(address.name());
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

InstanceHandover::~InstanceHandover() {
  // The server removes its socket by the name it listens on, which may need the folder's descriptor.
  mServer.close();
  if (mFolder >= 0) ::close(mFolder);
}

bool InstanceHandover::Listen(const QString& serverName) {
  if (serverName.isEmpty()) return false;
  SocketAddress address(serverName);
  const QString& name = address.name();
  bool listening = mServer.listen(name);
  if (!listening) {
    // A socket left by an instance that ended without removing it: nobody answers there.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kConnectTimeoutMs)) return false;
    QLocalServer::removeServer(name);
    listening = mServer.listen(name);
  }
  if (listening) mFolder = address.release();
  return listening;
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
