#pragma once
// The error numbers the device transports report for a failed connection, so that a listener
// sees the platform's numbers (ECONNREFUSED, ECONNRESET, ...) whichever transport failed.
#include <QAbstractSocket>
#include <QtGlobal>

namespace SocketErrors {
qint64 ErrorNumber(QAbstractSocket::SocketError error);
}  // namespace SocketErrors
