#pragma once
// The fake controller (tests/support/ControllerPeer.h) with what the device tests use beside it:
// a listener that keeps HTTP replies, the controller's application hooks replaced for a scope, and
// what tells a test that nothing more was sent or received.
#include <QCoreApplication>
#include <QTest>

#include "../support/ControllerPeer.h"
#include "EventLoopWait.h"
#include "VestroRequests.h"
#include "controller/Vestro.h"
#include "controller/WebSocketObserver.h"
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

// The lines the peer printed for what was sent to it through `vestro`, consumed, once every
// request made of it has been answered: a marker command sent then comes after them, after
// whatever the answers led to and after what was posted for a later turn. False when the requests
// or the marker never came to an end.
inline bool ToldSoFar(Vestro& vestro, ControllerPeer& peer, QStringList& lines) {
  if (!EventLoopWait::Until([&] { return Answered(vestro); }, 10000)) return false;
  QCoreApplication::sendPostedEvents();
  return EventLoopWait::Until([&] { return Answered(vestro); }, 10000) &&
         vestro.SendTalvic(QStringLiteral("MARKER"), nullptr, QVariant(), -1) &&
         peer.LinesBefore(QStringLiteral("EXE usr=-1 cmd=MARKER"), lines, 10000);
}

// The lines the peer printed before a marker record sent now on the controller's live channel,
// which carries it after every record sent before; consumed. False when it never came (the channel
// is closed, or closes meanwhile).
inline bool LiveToldSoFar(Vestro& vestro, ControllerPeer& peer, QStringList& lines) {
  constexpr qint16 kMarkerCode = 99;
  QCoreApplication::sendPostedEvents();
  vestro.SendFrontPanelEventMessage(kMarkerCode, 0, 0);
  return peer.LinesBefore(QStringLiteral("FPEV %1 0 0").arg(kMarkerCode), lines, 10000);
}

// Counts the live records of one code that reached the controller's observers. Made after the
// page subscribed, it is told each record after the page (observers are told in subscription
// order), so a count reached proves the page has handled those records. Not for a code whose
// last record the controller keeps (STAT, FPIN, SRDA, VARL): a new observer of one has it handed
// to every observer again.
class LiveRecordsSeen : public WebSocketObserver {
 public:
  LiveRecordsSeen(Vestro& vestro, quint32 code) : mVestro(vestro), mCode(code) {
    mVestro.WebSocketObserverAdd(this, this, {mCode});
  }
  LiveRecordsSeen(const LiveRecordsSeen&) = delete;
  LiveRecordsSeen& operator=(const LiveRecordsSeen&) = delete;
  ~LiveRecordsSeen() override { mVestro.WebSocketObserverRemove(this, {mCode}); }
  void WebSocketMessage(quint32, const QByteArray&) override { ++seen; }
  int seen = 0;

 private:
  Vestro& mVestro;
  const quint32 mCode;
};

// Replaces the controller's application hooks for one test.
struct ScopedHooks {
  ScopedHooks() : saved(Vestro::Hooks()) { Vestro::Hooks() = {}; }
  ~ScopedHooks() { Vestro::Hooks() = saved; }
  Vestro::ApplicationHooks saved;
};
