#include "transport/FileChannelConnections.h"

#include <QTcpSocket>
#include <cerrno>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#endif

namespace {
// True while nothing has arrived on the idle connection: no end, no error, no unasked byte.
// The event loop may not have told us yet of a close that has already arrived, so the system is
// asked directly.
bool QuietAndOpen(QTcpSocket* socket) {
  if (socket->state() != QAbstractSocket::ConnectedState) return false;
#if defined(Q_OS_UNIX)
  char byte = 0;
  const auto got = ::recv(int(socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
#else
  return socket->bytesAvailable() == 0;
#endif
}
}  // namespace

FileChannelConnections::FileChannelConnections() {
  mSweep.setSingleShot(true);
  connect(&mSweep, &QTimer::timeout, this, &FileChannelConnections::DropExpired);
}

FileChannelConnections::~FileChannelConnections() { Clear(); }

QTcpSocket* FileChannelConnections::Take(const Key& key) {
  DropExpired();
  // The most recently used first: the least likely to be closed by its server.
  for (qsizetype i = mIdle.size() - 1; i >= 0; --i) {
    if (!(mIdle.at(i).key == key)) continue;
    QTcpSocket* socket = mIdle.takeAt(i).socket;
    socket->disconnect(this);
    if (!QuietAndOpen(socket)) {
      socket->abort();
      delete socket;
      continue;
    }
    socket->setParent(nullptr);
    ScheduleSweep();
    return socket;
  }
  return nullptr;
}

void FileChannelConnections::Give(const Key& key, QTcpSocket* socket) {
  if (!socket) return;
  socket->setParent(this);
  if (!QuietAndOpen(socket)) {
    socket->abort();
    delete socket;
    return;
  }
  // Anything the peer sends to an idle connection, its close included, ends it.
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Drop(socket); });
  connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
  connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { Drop(socket); });
  mIdle.append({key, socket, {}});
  mIdle.last().since.start();
  while (mIdle.size() > kMaxIdle) Drop(mIdle.first().socket);
  ScheduleSweep();
}

void FileChannelConnections::Clear() {
  while (!mIdle.isEmpty()) Drop(mIdle.first().socket);
  mSweep.stop();
}

void FileChannelConnections::Drop(QTcpSocket* socket) {
  for (qsizetype i = 0; i < mIdle.size(); ++i) {
    if (mIdle.at(i).socket != socket) continue;
    mIdle.removeAt(i);
    socket->disconnect(this);
    socket->abort();
    // Dropped from inside its own signals too.
    socket->deleteLater();
    return;
  }
}

void FileChannelConnections::DropExpired() {
  while (!mIdle.isEmpty() && mIdle.first().since.hasExpired(kIdleMs)) Drop(mIdle.first().socket);
  ScheduleSweep();
}

void FileChannelConnections::ScheduleSweep() {
  if (mIdle.isEmpty()) {
    mSweep.stop();
    return;
  }
  mSweep.start(int(qMax<qint64>(0, kIdleMs - mIdle.first().since.elapsed())) + 1);
}
