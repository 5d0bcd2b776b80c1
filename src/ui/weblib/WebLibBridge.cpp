#include "WebLibBridge.h"

WebLibBridge::WebLibBridge(Handler handler, QObject* parent) : QObject(parent), mHandler(std::move(handler)) {}

void WebLibBridge::Post(const QString& name, const QJsonArray& arguments) {
  if (mReady)
    emit message(name, arguments);
  else
    mWaiting.emplace_back(name, arguments);
}

void WebLibBridge::PageLoading() { mReady = false; }

QJsonObject WebLibBridge::request(const QString& name, const QVariantList& params) { return mHandler(name, params); }

void WebLibBridge::ready() {
  mReady = true;
  // Delivered one by one: a message may post another, which then queues behind the rest.
  std::vector<std::pair<QString, QJsonArray>> waiting;
  waiting.swap(mWaiting);
  for (const auto& [name, arguments] : waiting) emit message(name, arguments);
  emit pageBecameReady();
}
