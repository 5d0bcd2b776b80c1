#include "WebRequests.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <memory>

#include "transport/TransferPace.h"

namespace WebRequests {

QByteArray Result::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return QByteArray();
}

QNetworkAccessManager& Manager() {
  static QPointer<QNetworkAccessManager> manager;
  if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
  return *manager;
}

void Send(const Request& request, QObject* context, Done done) {
  QNetworkRequest networkRequest(request.url);
  networkRequest.setTransferTimeout(request.timeoutMs);
  networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  networkRequest.setHeader(QNetworkRequest::UserAgentHeader,
                           QStringLiteral("Vestro Studio/") + QCoreApplication::applicationVersion());
  if (!request.contentType.isEmpty()) networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
  QNetworkReply* reply = Manager().sendCustomRequest(networkRequest, request.method, request.body);
  // The reply goes with the context: a context that closes aborts its request.
  QObject::connect(context, &QObject::destroyed, reply, [reply] {
    reply->disconnect();
    reply->abort();
    reply->deleteLater();
  });
  auto tooLarge = std::make_shared<bool>(false);
  auto tooSlow = std::make_shared<bool>(false);
  const qint64 limit = request.maxBytes;
  // The time-out alone lets a server that drips a byte now and then hold the request for ever.
  auto* pace = new TransferPace(request.timeoutMs, TransferPace::kMinimumBytesPerSecond, reply);
  QObject::connect(pace, &TransferPace::Expired, reply, [reply, tooSlow] {
    *tooSlow = true;
    reply->abort();
  });
  // Progress reports running totals; the pace counts what moved since the last one.
  auto sent = std::make_shared<qint64>(0);
  auto received = std::make_shared<qint64>(0);
  QObject::connect(reply, &QNetworkReply::uploadProgress, pace, [pace, sent](qint64 bytes, qint64) {
    pace->Moved(bytes - *sent);
    *sent = bytes;
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                   [reply, limit, tooLarge, pace, received](qint64 bytes, qint64) {
                     pace->Moved(bytes - *received);
                     *received = bytes;
                     if (bytes > limit && !*tooLarge) {
                       *tooLarge = true;
                       reply->abort();
                     }
                   });
  pace->Start();
  QObject::connect(reply, &QNetworkReply::finished, context, [reply, tooLarge, tooSlow, done = std::move(done)] {
    reply->deleteLater();
    Result result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.errorText = reply->errorString();
    if (*tooLarge) {
      result.status = 0;
      result.error = QNetworkReply::OperationCanceledError;
      result.errorText = QStringLiteral("reply too large");
    } else if (*tooSlow) {
      result.status = 0;
      result.error = QNetworkReply::TimeoutError;
      result.errorText = QStringLiteral("the server answers too slowly");
    } else {
      result.body = reply->readAll();
      result.headers = reply->rawHeaderPairs();
      // An HTTP error status is still an answer; the status tells what it was.
      if (result.status > 0) result.error = QNetworkReply::NoError;
    }
    done(result);
  });
}

void Get(const QUrl& url, int timeoutMs, qint64 maxBytes, QObject* context, Done done) {
  Request request;
  request.url = url;
  request.timeoutMs = timeoutMs;
  request.maxBytes = maxBytes;
  Send(request, context, std::move(done));
}

}  // namespace WebRequests
