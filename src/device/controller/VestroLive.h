#pragma once
// The live channel's state inside a controller object: the client, the record caches, the
// decoded context and the subscriptions.
#include <QByteArray>
#include <QList>
#include <QObject>

#include "live/LiveRecords.h"
#include "controller/Vestro.h"
#include "transport/WebSocketClient.h"
#include "controller/WebSocketObserver.h"

struct Vestro::CmdContext : LiveRecords::CmdContext {};

class Vestro::LiveChannel : public QObject, public WebSockets::WebSocketClientDelegate {
 public:
  static constexpr int kResumeDelayMs = 250;

  explicit LiveChannel(Vestro& owner);

  void Connected(WebSockets::WebSocketClient* client) override;
  void Error(WebSockets::WebSocketClient* client, const QString& message) override;
  void Failed(WebSockets::WebSocketClient* client) override;
  void MessageReceived(WebSockets::WebSocketClient* client, const QByteArray& content, bool isText) override;

  // Drops the client; it goes at the next turn of the event loop, so this may run inside its
  // own report.
  void DropClient();
  // Forgets the requests sent, so that the next update sends both.
  void ForgetRequests();
  void Send(const QByteArray& record);

  Vestro& owner;
  WebSockets::WebSocketClient* webSocket = nullptr;
  QByteArray systemStatusCache{LiveRecords::SystemStatus::kSize, '\0'};
  QByteArray frontPanelInfoCache{LiveRecords::FrontPanelInfo::kSize, '\0'};
  QByteArray streamRecordDataCache{LiveRecords::StreamRecordData::kSize, '\0'};
  QByteArray variablesListCache{LiveRecords::VariablesListMesage::kSize, '\0'};
  CmdContext context;
  QList<WebSocketSubscription> subscribers;
  // The last requests built, wire order; empty: none yet, or forgotten.
  QByteArray lastGeneralSubscription;
  QByteArray lastSubscriptionList;
};
