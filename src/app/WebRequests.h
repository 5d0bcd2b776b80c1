#pragma once
// One road to the outside web services: a request through the application's network access
// manager with a pace it must keep and a size limit, answered once, on the UI thread, unless the context
// object went away first (then the request is aborted and nothing is called).
#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

namespace WebRequests {

struct Result {
  // The HTTP status; 0 when no reply arrived.
  int status = 0;
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;
  // NoError when a reply arrived (whatever its status), else why none did.
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QString errorText;
  // A reply with a status arrived.
  bool answered() const { return status > 0; }
  QByteArray header(const QByteArray& name) const;
};

struct Request {
  QByteArray method = "GET";
  QUrl url;
  // Nothing may move for this long, and after it the transfer keeps an average of
  // TransferPace::kMinimumBytesPerSecond; else it ends as failed (TimeoutError).
  int timeoutMs = 30000;
  // A longer body ends the request as failed (OperationCanceledError, "reply too large").
  qint64 maxBytes = 1 << 20;
  QByteArray body;
  QByteArray contentType;
};

using Done = std::function<void(const Result&)>;

// The manager the application's requests go through (made on first use, on the UI thread).
QNetworkAccessManager& Manager();

// Starts the request; `done` runs exactly once with its result, unless `context` is destroyed
// before, which aborts it.
void Send(const Request& request, QObject* context, Done done);
void Get(const QUrl& url, int timeoutMs, qint64 maxBytes, QObject* context, Done done);

}  // namespace WebRequests
