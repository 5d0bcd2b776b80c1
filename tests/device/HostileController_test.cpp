// What a controller gone bad can do to the file channel and the live channel (tests/support/
// hostile_peer.py): every request still ends in exactly one outcome, in bounded time and memory.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>

#include "EventLoopWait.h"
#include "PeakMemory.h"
#include "PeerProcess.h"
#include "TestRegistry.h"
#include "WebDAVTestDoubles.h"
#include "WebSocketSettled.h"
#include "transport/ListenerErrors.h"
#include "transport/VSWebDAVSocket.h"
#include "transport/WebSocketClient.h"

using namespace WebDAVTest;
using WebSockets::WebSocketClient;

namespace {
constexpr qint64 kMB = 1024 * 1024;

// Writes down what the live channel's client reports, as WebSocketClient_test does.
class Delegate : public WebSockets::WebSocketClientDelegate {
 public:
  void Connected(WebSocketClient*) override { events << QStringLiteral("connected"); }
  void Error(WebSocketClient*, const QString& message) override { events << "error:" + message; }
  void Failed(WebSocketClient*) override { events << QStringLiteral("failed"); }
  void MessageReceived(WebSocketClient*, const QByteArray& content, bool) override {
    events << "message:" + QString::fromLatin1(content.toHex());
  }
  QStringList events;
};

// Counts the messages only: a flood of them would fill any list.
class CountingDelegate : public WebSockets::WebSocketClientDelegate {
 public:
  void Connected(WebSocketClient*) override {
    if (onConnected) onConnected();
  }
  void Error(WebSocketClient*, const QString& message) override { errors << message; }
  void Failed(WebSocketClient*) override { failed = true; }
  void MessageReceived(WebSocketClient*, const QByteArray&, bool) override { ++messages; }
  std::function<void()> onConnected;
  qint64 messages = 0;
  QStringList errors;
  bool failed = false;
};
}  // namespace

class HostileControllerTest : public QObject {
  Q_OBJECT

  PeerProcess mPeer;

 private slots:
  void initTestCase() { QVERIFY(mPeer.Start(QStringLiteral("hostile_peer.py"))); }

  // A file-channel request against one fault. operation: "list PATH", "get PATH" or "put SIZE".
  void fileChannel_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("inactivityMs");
    QTest::addColumn<qint64>("minimumRate");
    QTest::addColumn<QStringList>("events");
    // How long the outcome may be awaited: only a wait without end goes past it.
    QTest::addColumn<int>("withinMs");
    QTest::addColumn<qint64>("memoryBound");
    const qint64 rate = VSWebDAVSocket::kMinimumBytesPerSecond;
    const QString timedOut = QStringLiteral("ERR %1 ").arg(ListenerErrors::kNoAnswer);
    // The folder's own entry and the prefix's own entry are no items; the end item comes once.
    QTest::newRow("listing naming itself")
        << "selfentry/"
        << "list cues/" << 5000 << rate << QStringList{"ITEM cues/1.cue 3 F 7", "ITEM cues/sub/ 0 D 7", "END 7"} << 20000
        << 16 * kMB;
    QTest::newRow("listing of the prefix naming itself")
        << "selfentry/"
        << "list " << 5000 << rate << QStringList{"ITEM 1.cue 3 F 7", "ITEM sub/ 0 D 7", "END 7"} << 20000 << 16 * kMB;
    // 300 KB referencing a 1000-character entity: 300 million characters once expanded.
    QTest::newRow("listing with entities")
        << "entities/300000/"
        << "list " << 5000 << rate << QStringList{QStringLiteral("ERR %1  7").arg(ListenerErrors::kProtocol)} << 20000
        << 16 * kMB;
    // A listing whose entries never end is given up once it is past the entries a project
    // holds; one whose one entry never ends, once that entry is past its bound, having held
    // little of it.
    QTest::newRow("listing without end")
        << "endless/"
        << "list cues/" << 5000 << rate << QStringList{QStringLiteral("ERR %1 cues/ 7").arg(ListenerErrors::kListingTooLong)}
        << 120000 << 160 * kMB;
    QTest::newRow("listing entry without end")
        << "longtext/"
        << "list cues/" << 5000 << rate << QStringList{QStringLiteral("ERR %1 cues/ 7").arg(ListenerErrors::kTooLarge)}
        << 20000 << 4 * kMB;
    // One byte every 50 ms never lets the inactivity time-out of 300 ms pass.
    QTest::newRow("reply dripping") << "drip/50/"
                                    << "get file" << 300 << rate << QStringList{timedOut + "file 7"} << 20000
                                    << 16 * kMB;
    // 64 KB read every 30 ms: the connection moves often enough for the inactivity time-out, far
    // below the rate asked for here; at that pace the upload would take half a minute.
    QTest::newRow("upload read slowly") << "slowread/65536/30/"
                                        << "put 64" << 3000 << 32 * kMB << QStringList{timedOut + "big 7"} << 20000
                                        << 16 * kMB;
    // A stated length beyond what used to be reserved up front: the body is never moved.
    QTest::newRow("large body of stated length")
        << "body/209715200/"
        << "get file" << 5000 << rate << QStringList{"DATA size 209715200 7"} << 60000 << 216 * kMB;
  }

  void fileChannel() {
    QFETCH(QString, prefix);
    QFETCH(QString, operation);
    QFETCH(int, inactivityMs);
    QFETCH(qint64, minimumRate);
    QFETCH(QStringList, events);
    QFETCH(int, withinMs);
    QFETCH(qint64, memoryBound);
    Owner owner;
    owner.address = mPeer.Address();
    const QString verb = operation.section(u' ', 0, 0);
    const QString argument = operation.section(u' ', 1);
    QByteArray upload;
    if (verb == u"put") upload = QByteArray(argument.toInt() * kMB, 'u');
    ScopedLog log;
    const PeakMemory memory;
    {
      Recorder listener;
      listener.onEvent = [&listener](const QString& line) {
        // A large body is written down by its size only.
        if (line.startsWith(u"DATA ") && listener.objects.last().toByteArray().size() > 1000)
          listener.events.last() = QStringLiteral("DATA size %1 7").arg(listener.objects.last().toByteArray().size());
      };
      VSWebDAVSocket socket(&owner, prefix);
      socket.SetInactivityTimeout(inactivityMs);
      socket.SetMinimumRate(minimumRate);
      QSignalSpy released(&socket, &VSWebDAVSocket::Released);
      if (verb == u"list") socket.GetDirectoryListingFromPath(argument, &listener, 7);
      if (verb == u"get") socket.GetDataForObjectAtPath(argument, QVariant(), &listener, 7);
      if (verb == u"put") socket.PutDataAtPath(QStringLiteral("big"), upload, &listener, 7);
      upload.clear();
      // Released, and nothing follows the outcome.
      QVERIFY2(WaitReleased(socket, released, withinMs), qPrintable(listener.events.join(u'|')));
      QCOMPARE(listener.events, events);
    }
    QVERIFY2(memory.GrowthBytes() < memoryBound, qPrintable(QString::number(memory.GrowthBytes() / kMB)));
  }

  void liveChannel_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<qint64>("memoryBound");
    // 128 MB of pings, and not one pong read.
    QTest::newRow("pings never read") << "/ws/pingflood/134217728"
                                      << QStringList{"connected",
                                                     "error:The WebSocket peer does not read what is sent to it",
                                                     "failed"}
                                      << 32 * kMB;
    QTest::newRow("data frame inside a fragmented message")
        << "/ws/interleave"
        << QStringList{"connected", "error:A new packet arrived before the previous message was completed", "failed"}
        << 16 * kMB;
  }

  void liveChannel() {
    QFETCH(QString, path);
    QFETCH(QStringList, events);
    QFETCH(qint64, memoryBound);
    const PeakMemory memory;
    Delegate delegate;
    {
      WebSocketClient client(&delegate);
      client.Connect(mPeer.WebSocketUrl(path));
      QVERIFY2(EventLoopWait::Until([&] { return delegate.events.contains(u"failed"); }, 30000),
               qPrintable(delegate.events.join(u'|')));
      QCOMPARE(client.state(), WebSocketClient::Disconnected);
      QVERIFY(WebSocketSettled::Settled(client));
    }
    QCOMPARE(delegate.events, events);
    QVERIFY2(memory.GrowthBytes() < memoryBound, qPrintable(QString::number(memory.GrowthBytes() / kMB)));
  }

  // A million empty messages as fast as the peer can send them: the client takes them a bounded
  // read at a time, so the event loop keeps turning, and holds no more than one read.
  void tinyFramesKeepTheLoopTurning() {
    constexpr qint64 kMessages = 1 << 20;
    CountingDelegate delegate;
    WebSocketClient client(&delegate);
    const PeakMemory memory;
    // The messages taken between two turns of the event loop, counted from the open connection on
    // (a timer of no interval runs once every turn).
    qint64 mostInATurn = 0;
    qint64 atLastTurn = 0;
    QTimer turns;
    turns.setInterval(0);
    connect(&turns, &QTimer::timeout, [&] {
      mostInATurn = std::max(mostInATurn, delegate.messages - atLastTurn);
      atLastTurn = delegate.messages;
    });
    delegate.onConnected = [&turns] { turns.start(); };
    client.Connect(mPeer.WebSocketUrl(QStringLiteral("/ws/tinyframes/%1").arg(kMessages)));
    QVERIFY(EventLoopWait::Until([&] { return delegate.messages == kMessages || delegate.failed; }, 60000));
    turns.stop();
    QCOMPARE(delegate.messages, kMessages);
    QVERIFY2(delegate.errors.isEmpty(), qPrintable(delegate.errors.join(u'|')));
    // A frame takes two bytes at least: one turn's read holds at most half its bytes in messages
    // (twice that, should a turn read twice).
    QVERIFY2(mostInATurn > 0 && mostInATurn <= WebSocketClient::kReadBufferBytes, qPrintable(QString::number(mostInATurn)));
    QVERIFY2(memory.GrowthBytes() < 8 * kMB, qPrintable(QString::number(memory.GrowthBytes() / kMB)));
  }
};
VS_TEST(HostileControllerTest)

#include "HostileController_test.moc"
