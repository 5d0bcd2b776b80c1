#pragma once
// Waiting until a WebSocket client can report nothing more, for a check that nothing followed.
#include <QAbstractSocket>
#include <QTimer>

#include "EventLoopWait.h"
#include "transport/WebSocketClient.h"

namespace WebSocketSettled {

// True once nothing more can reach the client's delegate: what was posted has been delivered,
// nothing read is left unhandled and, once disconnected, its time-out is stopped and its socket
// closed (the client's own timer and socket are its only sources of later reports).
inline bool Settled(WebSockets::WebSocketClient& client) {
  if (!EventLoopWait::Turn()) return false;
  auto* socket = client.findChild<QAbstractSocket*>(QString(), Qt::FindDirectChildrenOnly);
  auto* timer = client.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
  if (!socket || !timer || socket->bytesAvailable() > 0) return false;
  return client.state() != WebSockets::WebSocketClient::Disconnected ||
         (!timer->isActive() && socket->state() == QAbstractSocket::UnconnectedState);
}

}  // namespace WebSocketSettled
