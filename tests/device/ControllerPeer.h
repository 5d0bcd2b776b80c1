#pragma once
// tests/support/controller_peer.py on a free port of 127.0.0.1: a controller's live channel and
// HTTP interface. Stopped when the object goes.
#include <QStringList>
#include <QTest>

#include "PeerProcess.h"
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

class ControllerPeer : public PeerProcess {
 public:
  bool Start() { return PeerProcess::Start(QStringLiteral("controller_peer.py")); }

  // Waits for the peer to print `line`; the lines up to it are consumed. False after ms.
  bool WaitFor(const QString& line, int ms = 5000) {
    return QTest::qWaitFor(
        [&] {
          mLines += Lines();
          const qsizetype at = mLines.indexOf(line);
          if (at < 0) return false;
          mLines.remove(0, at + 1);
          return true;
        },
        ms);
  }
  // Sends one command and waits until it has been carried out.
  bool Command(const QString& line) {
    WriteLine(line);
    return WaitFor(QStringLiteral("DONE"));
  }
  // Sends a command that prints an answer and gives back the answer's line, the one beginning
  // with `prefix` before the command's DONE; every line up to DONE is consumed. Empty when none.
  QString Ask(const QString& line, const QString& prefix) {
    WriteLine(line);
    QString answer;
    // A peer that never says DONE leaves the answer empty, which the caller sees.
    (void)QTest::qWaitFor(
        [&] {
          mLines += Lines();
          while (!mLines.isEmpty()) {
            const QString next = mLines.takeFirst();
            if (next.startsWith(prefix)) answer = next;
            if (next == QLatin1String("DONE")) return true;
          }
          return false;
        },
        5000);
    return answer;
  }
  // The lines printed and not consumed yet, after letting the event loop run for ms.
  QStringList Pending(int ms = 0) {
    if (ms > 0) QTest::qWait(ms);
    mLines += Lines();
    return mLines;
  }
  void Clear() {
    Pending();
    mLines.clear();
  }

 private:
  QStringList mLines;
};

// Replaces the controller's application hooks for one test.
struct ScopedHooks {
  ScopedHooks() : saved(Vestro::Hooks()) { Vestro::Hooks() = {}; }
  ~ScopedHooks() { Vestro::Hooks() = saved; }
  Vestro::ApplicationHooks saved;
};
