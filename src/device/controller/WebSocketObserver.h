#pragma once
// Who receives a controller's live records, and one registration for them.
#include <QByteArray>
#include <QtGlobal>

#include "controller/Vestro.h"

class Vestro::WebSocketObserver {
 public:
  virtual ~WebSocketObserver() = default;
  // One whole live record, header included, in wire order; a null data for CTXD (the decoded
  // context is then in Vestro::context). id is the record code, or 0x03000000 for every playback
  // record and 0x04000000 for every module record, whatever data id was subscribed. Called on
  // the UI thread, once per matching subscription, in subscription order.
  virtual void WebSocketMessage(quint32 id, const QByteArray& data) = 0;
};

// One subscription: a record code or data id, the observer and the window it belongs to. The
// window is only compared (windows of every kind subscribe), so it is kept as an address.
struct Vestro::WebSocketSubscription {
  WebSocketSubscription(quint32 messageID, WebSocketObserver* observer, const void* window)
      : messageID(messageID), observer(observer), window(window) {}
  quint32 messageID;
  WebSocketObserver* observer;
  const void* window;
};

using WebSocketObserver = Vestro::WebSocketObserver;
using WebSocketSubscription = Vestro::WebSocketSubscription;
