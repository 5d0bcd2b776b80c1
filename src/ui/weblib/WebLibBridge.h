#pragma once
// The object the page talks to over Qt WebChannel, under the name "host". The page calls
// request(name, parameters) and awaits its reply; it calls ready() once its end of the channel
// is up, and from then on receives every message signal. Messages posted before that wait, in
// order, and are delivered when the page is ready; a new page load waits for its own ready().
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <vector>

class WebLibBridge : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<QJsonObject(const QString& name, const QVariantList& params)>;
  explicit WebLibBridge(Handler handler, QObject* parent = nullptr);

  // Delivers the message now when the page is ready, else when it is.
  void Post(const QString& name, const QJsonArray& arguments);
  // A new document is on its way: messages wait for its ready().
  void PageLoading();
  bool pageReady() const { return mReady; }

 public slots:
  QJsonObject request(const QString& name, const QVariantList& params);
  void ready();

 signals:
  void message(const QString& name, const QJsonArray& arguments);
  void pageBecameReady();

 private:
  Handler mHandler;
  bool mReady = false;
  std::vector<std::pair<QString, QJsonArray>> mWaiting;
};
