#pragma once
// tests/support/controller_peer.py on a free port of 127.0.0.1: a controller's live channel and
// HTTP interface. Stopped when the object goes.
#include <QProcess>
#include <QStringList>
#include <QTest>

#include "TestSupport.h"
#include "transport/VSHTTPListener.h"
#include "controller/Vestro.h"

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

class ControllerPeer {
 public:
  bool Start() {
    mProcess.start(QStringLiteral("/usr/bin/python3"),
                   {TestSupport::SupportDir() + QStringLiteral("/controller_peer.py")});
    if (!mProcess.waitForStarted() || !mProcess.waitForReadyRead(10000)) return false;
    mPort = mProcess.readLine().trimmed().toInt();
    return mPort > 0;
  }
  ~ControllerPeer() {
    mProcess.closeWriteChannel();
    if (!mProcess.waitForFinished(3000)) mProcess.kill();
    mProcess.waitForFinished();
  }
  QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(mPort); }
  quint16 port() const { return quint16(mPort); }

  // Waits for the peer to print `line`; the lines up to it are consumed. False after ms.
  bool WaitFor(const QString& line, int ms = 5000) {
    return QTest::qWaitFor(
        [&] {
          Read();
          const qsizetype at = mLines.indexOf(line);
          if (at < 0) return false;
          mLines.remove(0, at + 1);
          return true;
        },
        ms);
  }
  // Sends one command and waits until it has been carried out.
  bool Command(const QString& line) {
    mProcess.write(line.toUtf8() + '\n');
    return WaitFor(QStringLiteral("DONE"));
  }
  // The lines printed and not consumed yet, after letting the event loop run for ms.
  QStringList Pending(int ms = 0) {
    if (ms > 0) QTest::qWait(ms);
    Read();
    return mLines;
  }
  void Clear() {
    mLines = Pending();
    mLines.clear();
  }

 private:
  void Read() {
    while (mProcess.canReadLine()) mLines << QString::fromUtf8(mProcess.readLine().trimmed());
  }
  QProcess mProcess;
  QStringList mLines;
  int mPort = 0;
};

// Replaces the controller's application hooks for one test.
struct ScopedHooks {
  ScopedHooks() : saved(Vestro::Hooks()) { Vestro::Hooks() = {}; }
  ~ScopedHooks() { Vestro::Hooks() = saved; }
  Vestro::ApplicationHooks saved;
};
