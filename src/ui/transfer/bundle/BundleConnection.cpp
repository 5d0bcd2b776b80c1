#include "bundle/BundleConnection.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace BundleConnection {
QNetworkAccessManager* NewManager(QObject* parent) {
  auto* manager = new QNetworkAccessManager(parent);
  manager->setProxy(QNetworkProxy::NoProxy);
  return manager;
}

QNetworkRequest Request(const QUrl& url) {
  QNetworkRequest request{url};
  request.setTransferTimeout(kTimeoutMs);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  return request;
}

void End(QPointer<QNetworkReply>& connection, QObject* receiver) {
  if (!connection) return;
  QNetworkReply* reply = connection;
  connection = nullptr;
  reply->disconnect(receiver);
  QTimer::singleShot(0, reply, [reply] {
    reply->abort();
    reply->deleteLater();
  });
}
}  // namespace BundleConnection
