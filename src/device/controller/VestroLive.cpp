#include "controller/VestroLive.h"

#include <QTimer>
#include <QUrl>

#include "DebugExtensions.h"
#include "controller/DeviceWebAddress.h"
#include "catalogue/DeviceExtensions.h"
#include "NumberNotations.h"

using namespace LiveRecords;

Vestro::ApplicationHooks& Vestro::Hooks() {
  static ApplicationHooks hooks;
  return hooks;
}

Vestro::LiveChannel& Vestro::Live() {
  if (!mLive) mLive = new LiveChannel(*this);
  return *mLive;
}

Vestro::LiveChannel::LiveChannel(Vestro& owner) : QObject(&owner), owner(owner) {}

void Vestro::LiveChannel::DropClient() {
  if (!webSocket) return;
  webSocket->Disconnect();
  webSocket->deleteLater();
  webSocket = nullptr;
}

void Vestro::LiveChannel::ForgetRequests() {
  lastGeneralSubscription.clear();
  lastSubscriptionList.clear();
}

void Vestro::LiveChannel::Send(const QByteArray& record) {
  if (webSocket) webSocket->SendData(record);
}

void Vestro::LiveChannel::Connected(WebSockets::WebSocketClient*) {
  owner.NotifyEditorWindowsOnline(true);
  ForgetRequests();
  owner.WebSocketUpdateSubscriptions();
}

void Vestro::LiveChannel::Error(WebSockets::WebSocketClient*, const QString&) {
  DropClient();
  owner.NotifyEditorWindowsOnline(false);
}

void Vestro::LiveChannel::Failed(WebSockets::WebSocketClient*) {
  DropClient();
  owner.NotifyEditorWindowsOnline(false);
  ForgetRequests();
  // Times the device out at the next discovery tick unless a reply comes first (and reopens).
  owner.refreshTimeout = 1;
}

void Vestro::LiveChannel::MessageReceived(WebSockets::WebSocketClient* client, const QByteArray& content, bool) {
  const QPointer<QObject> alive(this);
  for (const Record& record : SplitMessage(content)) {
    // An observer may have closed the channel or disposed of the controller meanwhile.
    if (!alive || webSocket != client) return;
    switch (record.code) {
      case kPSUS:
        QTimer::singleShot(kResumeDelayMs, this, [this] { owner.SendWebSocketResume(); });
        return;
      case kCTXD:
        if (!DecodeContext(record.bytes, context)) continue;
        owner.WebSocketObserversNotify(record.code, QByteArray());
        continue;
      case kSTAT: {
        const quint16 before = SystemStatus(systemStatusCache).statusWord();
        systemStatusCache = SystemStatus(record.bytes).StringValue();
        owner.stateUnknown = false;
        if (SystemStatus(systemStatusCache).statusWord() != before && Hooks().deviceBecameOnline) {
          Hooks().deviceBecameOnline(&owner);
        }
        break;
      }
      case kFPIN:
        frontPanelInfoCache = FrontPanelInfo(record.bytes).StringValue();
        break;
      case kSHOW:
        owner.setActiveShowPath(ActiveShowPath(record.bytes));
        break;
      case kSRDA:
        streamRecordDataCache = StreamRecordData(record.bytes).StringValue();
        break;
      case kVARL:
        variablesListCache = VariablesListMesage(record.bytes).StringValue();
        break;
      default:
        break;
    }
    if (alive) owner.WebSocketObserversNotify(record.code, record.bytes);
  }
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void Vestro::setIPAddress(const QString& value) {
  if (value.isEmpty()) return;
  if (value.compare(ipAddress(), Qt::CaseInsensitive) != 0) CloseWebSocket();
  Device::setIPAddress(value);
  WebSocketEstablish();
}

void Vestro::Dispose() { CloseWebSocket(); }

void Vestro::CloseWebSocket() {
  if (mLive) mLive->DropClient();
}

bool Vestro::hasWebSocket() const { return mLive && mLive->webSocket; }

void Vestro::WebSocketEstablish() {
  if (hasWebSocket()) return;
  if (!DeviceExtensions::IsVestro2or3(*this) && !(isRemote && onlineState == kStateUnknown)) return;
  if (!firmware.isEmpty() && StringConversions::VersionStringToNumber(firmware) < kMinimumFirmware) return;
  LiveChannel& live = Live();
  live.webSocket = new WebSockets::WebSocketClient(&live, &live);
  live.webSocket->requestProtocols << QStringLiteral("vsws");
  QUrl address = DeviceWebAddress::For(ipAddress(), QStringLiteral("/vsws/studio"));
  if (!address.isValid()) {
    live.Failed(live.webSocket);
    return;
  }
  address.setScheme(QStringLiteral("ws"));
  try {
    live.webSocket->Connect(address.toString(QUrl::FullyEncoded));
  } catch (const RuntimeException&) {
    live.Failed(live.webSocket);
  }
}

bool Vestro::isWebSocketConnected() const {
  if (!hasWebSocket()) return false;
  const WebSockets::WebSocketClient& client = *mLive->webSocket;
  return client.state() == WebSockets::WebSocketClient::Open && !client.acceptedProtocol().isEmpty() &&
         SystemStatus(mLive->systemStatusCache).statusWord() != 0;
}

// ---------------------------------------------------------------------------------------------
// Sending

void Vestro::WebSocketSendUnaryMessage(quint32 code) {
  if (hasWebSocket()) mLive->Send(UnaryMessage(code));
}

void Vestro::SendWebSocketResume() { WebSocketSendUnaryMessage(kPRSM); }

void Vestro::WebSocketSendTalvic(const QString& text, qint64 context, bool flag) {
  if (hasWebSocket()) mLive->Send(ExecuteTalvicMessage(text.toUtf8(), context, flag));
}

// ---------------------------------------------------------------------------------------------
// Caches

const Vestro::CmdContext& Vestro::context() { return Live().context; }
QByteArray Vestro::systemStatusCache() { return Live().systemStatusCache; }
QByteArray Vestro::frontPanelInfoCache() { return Live().frontPanelInfoCache; }
QByteArray Vestro::streamRecordDataCache() { return Live().streamRecordDataCache; }
QByteArray Vestro::variablesListCache() { return Live().variablesListCache; }
quint8 Vestro::sdCardStatus() { return SystemStatus(Live().systemStatusCache).sdCardStatus(); }

// ---------------------------------------------------------------------------------------------
// Observers and subscriptions

void Vestro::WebSocketObserverAdd(WebSocketObserver* observer, const void* window, const QList<quint32>& ids) {
  LiveChannel& live = Live();
  for (quint32 id : ids) {
    const bool known = std::any_of(live.subscribers.cbegin(), live.subscribers.cend(), [&](const auto& s) {
      return s.observer == observer && s.messageID == id && s.window == window;
    });
    if (known) continue;
    live.subscribers.append(WebSocketSubscription(id, observer, window));
    const QByteArray* cache = id == kSTAT   ? &live.systemStatusCache
                              : id == kFPIN ? &live.frontPanelInfoCache
                              : id == kSRDA ? &live.streamRecordDataCache
                              : id == kVARL ? &live.variablesListCache
                                            : nullptr;
    // Copied: an observer may replace the cache while it is delivered.
    if (cache && qFromBigEndian<quint32>(cache->constData()) != 0) WebSocketObserversNotify(id, QByteArray(*cache));
  }
  WebSocketUpdateSubscriptions();
}

void Vestro::WebSocketObserverRemove(WebSocketObserver* observer, const QList<quint32>& ids) {
  LiveChannel& live = Live();
  bool removed = false;
  for (quint32 id : ids) {
    for (qsizetype i = 0; i < live.subscribers.size(); ++i) {
      if (live.subscribers[i].observer == observer && live.subscribers[i].messageID == id) {
        live.subscribers.removeAt(i);
        removed = true;
        break;
      }
    }
  }
  if (removed) WebSocketUpdateSubscriptions();
}

bool Vestro::RemoveWebSocketSubscriptionsOfWindow(const void* window) {
  if (!mLive) return false;
  const qsizetype removed = mLive->subscribers.removeIf([window](const auto& s) { return s.window == window; });
  if (removed) WebSocketUpdateSubscriptions();
  return removed > 0;
}

void Vestro::WebSocketObserversNotify(quint32 code, const QByteArray& data) {
  quint32 mask = 0xFFFFFFFF;
  if (code == kPLAD) {
    code = kPlaybackDataID;
    mask = 0xFFFFFF00;
  } else if (code == kMODD) {
    code = kModuleDataID;
    mask = 0xFFFFFF00;
  }
  const QPointer<QObject> alive(this);
  LiveChannel& live = Live();
  // By position, the length read anew each step: observers may subscribe or leave meanwhile.
  for (qsizetype i = 0; alive && i < live.subscribers.size(); ++i) {
    const WebSocketSubscription subscription = live.subscribers[i];
    if ((subscription.messageID & mask) == code) subscription.observer->WebSocketMessage(code, data);
  }
}

void Vestro::WebSocketUpdateSubscriptions() {
  LiveChannel& live = Live();
  quint32 flags = 0;
  QList<SubscriptionEntry> entries;
  for (const WebSocketSubscription& s : live.subscribers) {
    flags |= SubscriptionFlag(s.messageID);
    const quint32 kind = s.messageID & 0xFFFFFF00;
    if (kind == kPlaybackDataID) entries.append(PlaybackSubscription(quint8(s.messageID)));
    if (kind == kModuleDataID) entries.append(ModuleSubscription(quint8(s.messageID)));
  }
  const QByteArray general = GeneralSubscriptionRequest(flags).StringValue();
  if (general != live.lastGeneralSubscription) {
    live.lastGeneralSubscription = general;
    live.Send(general);
  }
  const QByteArray list = SubscriptionList(entries);
  if (list != live.lastSubscriptionList) {
    live.lastSubscriptionList = list;
    live.Send(list);
  }
}
