#pragma once
// The HTTP requests of the two bundle windows, which talk to the controller's show endpoints
// with the desktop framework's HTTP client rather than through the controller's pools.
#include <QNetworkRequest>
#include <QUrl>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

namespace BundleConnection {
// A request is given up when nothing moves for this long.
constexpr int kTimeoutMs = 60000;

// The manager of one window's requests: controllers are reached directly, never through a proxy.
QNetworkAccessManager* NewManager(QObject* parent);
// A request to `url` that gives up after kTimeoutMs without progress and follows no redirect.
QNetworkRequest Request(const QUrl& url);
// Ends the request: nothing more of it reaches `receiver` from now on, and it is aborted from the
// event loop (the caller may be inside one of the request's own signals). `connection` is
// cleared.
void End(QPointer<QNetworkReply>& connection, QObject* receiver);
}  // namespace BundleConnection
