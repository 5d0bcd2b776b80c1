#pragma once
// The fake controller (tests/support/ControllerPeer.h) with what the device tests use beside it:
// a listener that keeps HTTP replies and the controller's application hooks replaced for a scope.
#include "../support/ControllerPeer.h"
#include "controller/Vestro.h"
#include "transport/VSHTTPListener.h"

// One HTTP reply as a listener received it.
struct Call {
  QByteArray text;
  qint64 requestType;
  QVariant userData;
  qint64 errorCode;
};

// Keeps every HTTP reply it receives, in order.
class RecordingListener : public VSHTTPListener {
 public:
  void HTTP_ReceiveResponse(const QByteArray& text, qint64 requestType, const QVariant& userData,
                            qint64 errorCode) override {
    calls.append({text, requestType, userData, errorCode});
  }
  // The calls of one request type.
  QList<Call> OfType(qint64 type) const {
    QList<Call> out;
    for (const Call& c : calls) {
      if (c.requestType == type) out << c;
    }
    return out;
  }
  QList<Call> calls;
};

// Replaces the controller's application hooks for one test.
struct ScopedHooks {
  ScopedHooks() : saved(Vestro::Hooks()) { Vestro::Hooks() = {}; }
  ~ScopedHooks() { Vestro::Hooks() = saved; }
  Vestro::ApplicationHooks saved;
};
