#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

#include "DebugExtensions.h"
#include "EventLoopWait.h"
#include "PeerProcess.h"
#include "RefusingPort.h"
#include "TestRegistry.h"
#include "WebSocketSettled.h"
#include "transport/WebSocketClient.h"

using WebSockets::WebSocketClient;
using WebSocketSettled::Settled;

namespace {
QByteArray Pattern(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i % 251);
  return bytes;
}

// Everything the client reports, in order, as short lines: "connected", "error:TEXT", "failed",
// "text:CONTENT", "binary:SIZE" (binary contents are kept whole in `binaries`).
class RecordingClientDelegate : public WebSockets::WebSocketClientDelegate {
 public:
  void Connected(WebSocketClient*) override { Note(QStringLiteral("connected")); }
  void Error(WebSocketClient*, const QString& message) override { Note("error:" + message); }
  void Failed(WebSocketClient*) override { Note(QStringLiteral("failed")); }
  void MessageReceived(WebSocketClient*, const QByteArray& content, bool isText) override {
    if (isText) {
      Note("text:" + QString::fromUtf8(content));
    } else {
      binaries << content;
      Note(QStringLiteral("binary:%1").arg(content.size()));
    }
  }
  bool Has(const QString& event) const { return events.contains(event); }
  bool Ended() const { return Has(QStringLiteral("failed")); }

  QStringList events;
  QList<QByteArray> binaries;
  // Runs after each event is noted, with the event.
  std::function<void(const QString&)> onEvent;

 private:
  void Note(const QString& event) {
    events << event;
    if (onEvent) onEvent(event);
  }
};

QString HexPath(const char* scenario, const QByteArray& bytes) {
  return QStringLiteral("/%1/%2").arg(QLatin1String(scenario), QString::fromLatin1(bytes.toHex()));
}

// An unmasked frame as a server sends it.
QByteArray ServerFrame(int byte0, const QByteArray& payload) {
  QByteArray frame(1, char(byte0));
  if (payload.size() < 126) {
    frame += char(payload.size());
  } else {
    frame += char(126);
    frame += char(payload.size() >> 8);
    frame += char(payload.size() & 0xFF);
  }
  return frame + payload;
}

// Only ends a wait that would hang; a busy machine may take its time.
const int kWaitMs = 30000;
}  // namespace

class WebSocketClientTest : public QObject {
  Q_OBJECT

  PeerProcess mLibraryPeer;  // a real WebSocket server
  PeerProcess mRawPeer;      // scripted bytes
  const RefusingPort mRefusing;  // held for the whole test, so no other process takes it

  // Connects the client to url; waits for the outcome and returns whether it was Connected.
  static bool Open(WebSocketClient& client, RecordingClientDelegate& delegate, const QString& url) {
    client.Connect(url);
    if (!EventLoopWait::Until([&] { return !delegate.events.isEmpty(); }, kWaitMs)) return false;
    return delegate.events.first() == QLatin1String("connected");
  }
  static bool WaitForEvents(const RecordingClientDelegate& delegate, qsizetype count) {
    return EventLoopWait::Until([&] { return delegate.events.size() >= count; }, kWaitMs);
  }
  // What a recording peer describes for the marker message.
  static QString MarkerSeen() {
    return QStringLiteral("text:fin=1 op=1 masked=1 len=6 payload=") + QString::fromLatin1(QByteArray("marker").toHex());
  }
  // Sends the marker message to a recording peer and waits for its description: what the client
  // wrote before it has been described by then.
  static bool Marked(WebSocketClient& client, const RecordingClientDelegate& delegate) {
    client.SendData("marker", true);
    return EventLoopWait::Until([&] { return delegate.events.contains(MarkerSeen()); }, kWaitMs);
  }

 private slots:
  void initTestCase() {
    QVERIFY(mLibraryPeer.Start(QStringLiteral("ws_peer.py")));
    QVERIFY(mRawPeer.Start(QStringLiteral("ws_raw_peer.py")));
    QVERIFY(mRefusing.port() != 0);
  }

  // ---- against a real WebSocket server

  void echo_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("isText");
    QTest::newRow("text") << QString::fromUtf8("héllo wörld").toUtf8() << true;
    QTest::newRow("binary, every byte value") << Pattern(256) << false;
    QTest::newRow("binary over two frames") << Pattern(70000) << false;
    QTest::newRow("binary of 1 MB") << Pattern(1 << 20) << false;
    QTest::newRow("text of many frames") << QByteArray(100000, 'x') << true;
  }
  void echo() {
    QFETCH(QByteArray, data);
    QFETCH(bool, isText);
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.requestProtocols = {QStringLiteral(" vsws ")};
    QVERIFY(Open(client, delegate, mLibraryPeer.WebSocketUrl(QStringLiteral("/vsws/studio"))));
    QCOMPARE(client.acceptedProtocol(), QStringLiteral("vsws"));
    QCOMPARE(client.requestProtocols, QStringList{"vsws"});
    client.SendData(data, isText);
    QVERIFY(WaitForEvents(delegate, 2));
    if (isText) {
      QCOMPARE(delegate.events, (QStringList{"connected", "text:" + QString::fromUtf8(data)}));
    } else {
      QCOMPARE(delegate.events, (QStringList{"connected", QStringLiteral("binary:%1").arg(data.size())}));
      QCOMPARE(delegate.binaries.first(), data);
    }
  }

  void messagesFromServer_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("binary");
    QTest::newRow("empty binary") << "cmd:binary 0"
                                  << "binary:0" << QByteArray();
    QTest::newRow("125 bytes") << "cmd:binary 125"
                               << "binary:125" << Pattern(125);
    QTest::newRow("126 bytes") << "cmd:binary 126"
                               << "binary:126" << Pattern(126);
    QTest::newRow("65535 bytes") << "cmd:binary 65535"
                                 << "binary:65535" << Pattern(65535);
    QTest::newRow("65536 bytes") << "cmd:binary 65536"
                                 << "binary:65536" << Pattern(65536);
    QTest::newRow("3 MB") << "cmd:binary 3000000"
                          << "binary:3000000" << Pattern(3000000);
    QTest::newRow("fragmented text") << QString::fromUtf8("cmd:fragments a|bé|c") << QString::fromUtf8("text:abéc")
                                     << QByteArray();
    QTest::newRow("fragmented binary") << "cmd:binfragments 100000 7"
                                       << "binary:100000" << Pattern(100000);
    QTest::newRow("ping answered") << "cmd:ping abc"
                                   << "text:pong abc" << QByteArray();
  }
  void messagesFromServer() {
    QFETCH(QString, command);
    QFETCH(QString, event);
    QFETCH(QByteArray, binary);
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.requestProtocols = {QStringLiteral("vsws")};
    QVERIFY(Open(client, delegate, mLibraryPeer.WebSocketUrl(QStringLiteral("/vsws/studio"))));
    client.SendData(command.toUtf8(), true);
    QVERIFY(WaitForEvents(delegate, 2));
    QCOMPARE(delegate.events, (QStringList{"connected", event}));
    if (event.startsWith(QLatin1String("binary"))) QCOMPARE(delegate.binaries.first(), binary);
  }

  // A close from the server is answered; the connection then ends without any report.
  void serverCloses() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mLibraryPeer.WebSocketUrl(QStringLiteral("/vsws/studio"))));
    client.SendData("cmd:close 4000", true);
    QVERIFY(EventLoopWait::Until([&] { return client.state() == WebSocketClient::Disconnected; }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events, QStringList{"connected"});
  }

  void clientCloses() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mLibraryPeer.WebSocketUrl(QStringLiteral("/vsws/studio"))));
    client.Disconnect();
    QCOMPARE(client.state(), WebSocketClient::Closing);
    QVERIFY(EventLoopWait::Until([&] { return client.state() == WebSocketClient::Disconnected; }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events, QStringList{"connected"});
  }

  // A connection the server drops is reported once.
  void serverDrops() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mLibraryPeer.WebSocketUrl(QStringLiteral("/vsws/studio"))));
    client.SendData("cmd:drop", true);
    QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events.size(), 3);
    QVERIFY(delegate.events.at(1).startsWith(QLatin1String("error:")));
    QCOMPARE(delegate.events.last(), QStringLiteral("failed"));
    QCOMPARE(client.state(), WebSocketClient::Disconnected);
  }

  // The query of a URL may carry credentials: it reaches no log line and no error text.
  void wrongPathKeepsCredentialsOutOfReports() {
    QStringList logLines;
    const DebugExtensions::LogSink previous =
        DebugExtensions::SetLogSink([&](const QString& line) { logLines << line; });
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.Connect(mLibraryPeer.WebSocketUrl(QStringLiteral("/vsws/studio?password=s3cret")));
    QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
    client.Connect(QStringLiteral("ws://127.0.0.1:%1/x?password=s3cret").arg(mRefusing.port()));
    QVERIFY(EventLoopWait::Until([&] { return delegate.events.size() == 4; }, kWaitMs));
    DebugExtensions::SetLogSink(previous);
    QCOMPARE(delegate.events.mid(0, 2), (QStringList{"error:WebSocket response code 404 not handled", "failed"}));
    QVERIFY(delegate.events.at(2).startsWith(QLatin1String("error:")));
    QCOMPARE(delegate.events.at(3), QStringLiteral("failed"));
    QVERIFY(!delegate.events.join(QLatin1Char('\n')).contains(QLatin1String("s3cret")));
    QVERIFY(!logLines.join(QLatin1Char('\n')).contains(QLatin1String("s3cret")));
  }

  // ---- every connect ends in exactly one outcome

  void unreachable_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("refused") << QStringLiteral("ws://127.0.0.1:%1/x").arg(mRefusing.port());
    QTest::newRow("no host") << QStringLiteral("ws:///x");
  }
  // Reported later, never inside Connect.
  void unreachable() {
    QFETCH(QString, url);
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.Connect(url);
    QVERIFY(delegate.events.isEmpty());
    QCOMPARE(client.state(), WebSocketClient::Connecting);
    QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events.size(), 2);
    QVERIFY(delegate.events.first().size() > QStringLiteral("error:").size());
    QCOMPARE(client.state(), WebSocketClient::Disconnected);
  }

  // wss and https ask for TLS, which a plain server cannot give; ws on the same port works.
  void schemesChooseTLS_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("opens");
    QTest::newRow("ws") << "ws" << true;
    QTest::newRow("http") << "http" << true;
    QTest::newRow("wss") << "wss" << false;
    QTest::newRow("https") << "HTTPS" << false;
  }
  void schemesChooseTLS() {
    QFETCH(QString, scheme);
    QFETCH(bool, opens);
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.SetTimeouts(1000, WebSocketClient::kInactivityTimeoutMs);
    const QString url = mRawPeer.WebSocketUrl(QStringLiteral("/silent")).replace(QLatin1String("ws"), scheme);
    QCOMPARE(Open(client, delegate, url), opens);
    if (!opens) {
      QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
      QCOMPARE(delegate.events.size(), 2);
    }
  }

  void handshakeTimesOut() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.SetTimeouts(300, WebSocketClient::kInactivityTimeoutMs);
    client.Connect(mRawPeer.WebSocketUrl(QStringLiteral("/hang")));
    QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events, (QStringList{"error:WebSocket connection timed out", "failed"}));
    QCOMPARE(client.state(), WebSocketClient::Disconnected);
  }

  // Reported once, not again while nobody reconnects.
  void inactivityTimesOut() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.SetTimeouts(3000, 300);
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(QStringLiteral("/silent"))));
    QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events, (QStringList{"connected", "failed"}));
    QCOMPARE(client.state(), WebSocketClient::Disconnected);
  }

  void timerActionWhileOpen() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(QStringLiteral("/silent"))));
    client.PerformAction();
    QCOMPARE(delegate.events, (QStringList{"connected", "failed"}));
    QCOMPARE(client.state(), WebSocketClient::Disconnected);
  }

  // A server that never ends the connection after the close frame is cut off, silently.
  void closingTimesOut() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.SetTimeouts(300, WebSocketClient::kInactivityTimeoutMs);
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(QStringLiteral("/silent"))));
    client.Disconnect();
    QCOMPARE(client.state(), WebSocketClient::Closing);
    QVERIFY(EventLoopWait::Until([&] { return client.state() == WebSocketClient::Disconnected; }, kWaitMs));
    QCOMPARE(delegate.events, QStringList{"connected"});
  }

  void connectWhileOpenIsRefused() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(QStringLiteral("/silent"))));
    try {
      client.Connect(mRawPeer.WebSocketUrl(QStringLiteral("/silent")));
      QFAIL("no exception");
    } catch (const WebSockets::WebSocketException& e) {
      QCOMPARE(e.Message(), QStringLiteral("The WebSocket is already connected"));
    }
    QCOMPARE(client.state(), WebSocketClient::Open);
  }

  // ---- the opening handshake

  void handshakeRequest() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.requestProtocols = {QStringLiteral("vsws")};
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(QStringLiteral("/request?a=1"))));
    QVERIFY(WaitForEvents(delegate, 2));
    const QByteArray request = delegate.binaries.value(0);
    const QList<QByteArray> lines = request.split('\n');
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.at(0), "GET /request?a=1 HTTP/1.1\r");
    QCOMPARE(lines.at(1), "Connection: Upgrade\r");
    QCOMPARE(lines.at(2), "Host: 127.0.0.1\r");
    QVERIFY(lines.at(3).startsWith("Sec-WebSocket-Key: "));
    QCOMPARE(QByteArray::fromBase64(lines.at(3).mid(19).chopped(1)).size(), 16);
    QCOMPARE(lines.at(4), "Upgrade: websocket\r");
    QCOMPARE(lines.at(5), "Sec-WebSocket-Version: 13\r");
    QCOMPARE(lines.at(6), "Sec-WebSocket-Protocol: vsws\r");
    QCOMPARE(lines.at(7), "\r");
    QCOMPARE(lines.at(8), "");
  }

  void refusedAnswers_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("events");
    const QByteArray status = "HTTP/1.1 101 Switching Protocols\r\n";
    const QByteArray upgrade = "Upgrade: websocket\r\nConnection: Upgrade\r\n";
    const QByteArray accept = "Sec-WebSocket-Accept: ACCEPT\r\n";
    QTest::newRow("404") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
                         << QStringList{"error:WebSocket response code 404 not handled", "failed"};
    QTest::newRow("503") << QByteArray("HTTP/1.1 503 Busy\r\n\r\n") << QStringList{"failed"};
    QTest::newRow("not HTTP") << QByteArray("hello\r\n\r\n")
                              << QStringList{"error:WebSocket handshake response not understood", "failed"};
    QTest::newRow("connection list") << status + "Upgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n" + accept +
                                            "\r\n"
                                     << QStringList{"error:WebSocket missing upgrade/connection headers", "failed"};
    QTest::newRow("wrong accept") << status + upgrade + "Sec-WebSocket-Accept: AAAAAAAAAAAAAAAAAAAAAAAAAAA=\r\n\r\n"
                                  << QStringList{"error:WebSocket Sec-WebSocket-Accept incorrect", "failed"};
    QTest::newRow("protocol not asked for")
        << status + upgrade + accept + "Sec-WebSocket-Protocol: chat\r\n\r\n"
        << QStringList{"error:WebSocket accepted unrequested protocol chat", "failed"};
  }
  // The peer keeps the connection after its answer: the client leaves by itself.
  void refusedAnswers() {
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, events);
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.Connect(mRawPeer.WebSocketUrl(HexPath("reply", answer)));
    QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events, events);
    QCOMPARE(client.state(), WebSocketClient::Disconnected);
  }

  void closedBeforeTheAnswerEnds() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.Connect(
        mRawPeer.WebSocketUrl(HexPath("replyclose", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n")));
    QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events, (QStringList{"error:The remote host closed the connection", "failed"}));
  }

  // The answer may come in several reads, and frames may follow it in the same read.
  void answerArrivals_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("answer in three reads") << "/split" << QStringList{"connected", "text:split"};
    QTest::newRow("answer and frames in one write") << "/together" << QStringList{"connected", "text:one", "text:two"};
  }
  void answerArrivals() {
    QFETCH(QString, path);
    QFETCH(QStringList, events);
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.Connect(mRawPeer.WebSocketUrl(path));
    QVERIFY(WaitForEvents(delegate, events.size()));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events, events);
  }

  // ---- received frames

  void receivedFrames_data() {
    QTest::addColumn<QByteArray>("frames");
    QTest::addColumn<QStringList>("events");
    const QByteArray hello = QByteArray::fromHex("810548656c6c6f");
    const QByteArray maskedHello = QByteArray::fromHex("818537fa213d7f9f4d5158");
    const QByteArray fragmented = QByteArray::fromHex("010348656c80026c6f");
    QTest::newRow("single, masked and fragmented text")
        << hello + maskedHello + fragmented << QStringList{"text:Hello", "text:Hello", "text:Hello"};
    QTest::newRow("binary of 7-bit and 16-bit lengths")
        << ServerFrame(0x82, Pattern(125)) + ServerFrame(0x82, Pattern(300)) << QStringList{"binary:125", "binary:300"};
    QTest::newRow("ping and pong between fragments")
        << QByteArray::fromHex("010348656c") + QByteArray::fromHex("8a00") + QByteArray::fromHex("89026869") +
               QByteArray::fromHex("80026c6f")
        << QStringList{"text:Hello"};
    QTest::newRow("continuation first") << QByteArray::fromHex("80026c6f") + hello
                                        << QStringList{"error:A continuation packet was received out of order",
                                                       "text:Hello"};
    QTest::newRow("fragmented text not UTF-8, then the next message")
        << QByteArray::fromHex("0101c3") + QByteArray::fromHex("800128") + hello
        << QStringList{"error:The data was not valid UTF-8", "text:Hello"};
  }
  // Each set of frames arrives once in one write and once a byte at a time.
  void receivedFrames() {
    QFETCH(QByteArray, frames);
    QFETCH(QStringList, events);
    for (const char* scenario : {"frames", "drip"}) {
      RecordingClientDelegate delegate;
      WebSocketClient client(&delegate);
      QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(HexPath(scenario, frames))));
      QVERIFY(WaitForEvents(delegate, 1 + events.size()));
      QVERIFY(Settled(client));
      QCOMPARE(delegate.events.mid(1), events);
      QCOMPARE(client.state(), WebSocketClient::Open);
    }
  }

  void malformedFrames_data() {
    QTest::addColumn<QByteArray>("frames");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("before");
    const QString invalidType = QStringLiteral("Packet type is invalid");
    QTest::newRow("reserved bit") << QByteArray::fromHex("c10161") << invalidType << QStringList();
    QTest::newRow("opcode 3") << QByteArray::fromHex("830161") << invalidType << QStringList();
    QTest::newRow("opcode 11") << QByteArray::fromHex("8b00") << invalidType << QStringList();
    // Frames are taken one by one as they are cut, so the one before the bad frame arrives.
    QTest::newRow("good frame before a bad one is delivered")
        << QByteArray::fromHex("810161c100") << invalidType << QStringList{"text:a"};
    QTest::newRow("final text not UTF-8")
        << QByteArray::fromHex("8102c328") << QStringLiteral("The data was not valid UTF-8") << QStringList();
    QTest::newRow("fragmented ping") << QByteArray::fromHex("09026869") << QStringLiteral("Control frame is fragmented")
                                     << QStringList();
    QTest::newRow("ping over 125 bytes") << ServerFrame(0x89, Pattern(126))
                                         << QStringLiteral("Control frame is too long") << QStringList();
    QTest::newRow("64-bit length with its top bit")
        << QByteArray::fromHex("827fffffffffffffffff") << QStringLiteral("Frame length is invalid") << QStringList();
    QTest::newRow("beyond the frame bound")
        << QByteArray::fromHex("827f0000000100000000") << QStringLiteral("Frame is too large") << QStringList();
  }
  void malformedFrames() {
    QFETCH(QByteArray, frames);
    QFETCH(QString, error);
    QFETCH(QStringList, before);
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(HexPath("frames", frames))));
    QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events, (QStringList{"connected"} + before + QStringList{"error:" + error, "failed"}));
    QCOMPARE(client.state(), WebSocketClient::Disconnected);
  }

  // A message larger than the bound fails the connection before it is held whole.
  void messageBeyondBound() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mLibraryPeer.WebSocketUrl(QStringLiteral("/vsws/studio"))));
    client.SendData(QStringLiteral("cmd:binfragments %1 9").arg(WebSocketClient::kMaxMessageBytes + 1).toUtf8(), true);
    QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, 60000));
    QCOMPARE(delegate.events, (QStringList{"connected", "error:WebSocket message is too large", "failed"}));
  }

  void peerDropsAfterFrames() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.Connect(mRawPeer.WebSocketUrl(HexPath("dropafter", QByteArray::fromHex("810161"))));
    QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events.size(), 4);
    QCOMPARE(delegate.events.mid(0, 2), (QStringList{"connected", "text:a"}));
    QVERIFY(delegate.events.at(2).startsWith(QLatin1String("error:")));
    QCOMPARE(delegate.events.at(3), QStringLiteral("failed"));
  }

  // ---- what the client writes, as the peer sees it

  void pingsAreAnswered_data() {
    QTest::addColumn<QByteArray>("ping");
    QTest::addColumn<QString>("seen");
    QTest::newRow("payload hi") << QByteArray::fromHex("89026869") << "text:fin=1 op=10 masked=1 len=2 payload=6869";
    QTest::newRow("empty") << QByteArray::fromHex("8900") << "text:fin=1 op=10 masked=0 len=0 payload= raw=8a00";
  }
  void pingsAreAnswered() {
    QFETCH(QByteArray, ping);
    QFETCH(QString, seen);
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(HexPath("record", ping))));
    QVERIFY(WaitForEvents(delegate, 2));
    QCOMPARE(delegate.events, (QStringList{"connected", seen}));
  }

  // Data goes out in frames of at most 32767 bytes, every one masked, the next when the last has
  // gone; a ping that arrives meanwhile is answered before the next data frame.
  void framesWritten() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    delegate.onEvent = [&](const QString& event) {
      if (event == QLatin1String("connected")) client.SendData(Pattern(70000));
    };
    // The peer's ping comes in the same write as its answer, so it is read after Connected.
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(HexPath("record", QByteArray::fromHex("89026869")))));
    QVERIFY(WaitForEvents(delegate, 5));
    QVERIFY(Marked(client, delegate));
    QCOMPARE(delegate.events,
             (QStringList{"connected", "text:fin=0 op=2 masked=1 len=32767 payload=",
                          "text:fin=1 op=10 masked=1 len=2 payload=6869", "text:fin=0 op=0 masked=1 len=32767 payload=",
                          "text:fin=1 op=0 masked=1 len=4466 payload=", MarkerSeen()}));
  }

  // An empty message writes nothing and holds up nothing behind it.
  void emptyMessageWritesNothing() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(QStringLiteral("/record"))));
    client.SendData(QByteArray(), true);
    client.SendData(QString::fromUtf8("hé").toUtf8(), true);
    client.SendPing("p");
    QVERIFY(WaitForEvents(delegate, 3));
    QVERIFY(Marked(client, delegate));
    QCOMPARE(delegate.events, (QStringList{"connected", "text:fin=1 op=1 masked=1 len=3 payload=68c3a9",
                                           "text:fin=1 op=9 masked=1 len=1 payload=70", MarkerSeen()}));
  }

  void pingOver125BytesIsRefused() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY_THROWS_EXCEPTION(WebSockets::WebSocketException, client.SendPing(QByteArray(126, 'p')));
  }

  // Messages queued before the handshake is done wait for it; those sent with no connection are
  // dropped.
  void sendingBeforeOpen() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    client.SendData("lost", true);
    client.Connect(mRawPeer.WebSocketUrl(QStringLiteral("/record")));
    client.SendData("early", true);
    QVERIFY(WaitForEvents(delegate, 2));
    QVERIFY(Marked(client, delegate));
    QCOMPARE(delegate.events, (QStringList{"connected",
                                           "text:fin=1 op=1 masked=1 len=5 payload=" + QByteArray("early").toHex(),
                                           MarkerSeen()}));
  }

  // A close from the server is answered with the two bytes 0x88 0x00; a second Disconnect then
  // drops the connection.
  void closeHandshake() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(HexPath("record", QByteArray::fromHex("8800")))));
    QVERIFY(EventLoopWait::Until([&] { return client.state() == WebSocketClient::Closing; }, kWaitMs));
    // Lines of earlier recordings may still be on their way; the close frame is the one with op=8.
    QStringList seen;
    QVERIFY(EventLoopWait::Until(
        [&] {
          seen << mRawPeer.Lines().filter(QStringLiteral("op=8"));
          return !seen.isEmpty();
        },
        kWaitMs));
    QCOMPARE(seen, QStringList{"fin=1 op=8 masked=0 len=0 payload= raw=8800"});
    client.Disconnect();
    QCOMPARE(client.state(), WebSocketClient::Disconnected);
    QCOMPARE(delegate.events, QStringList{"connected"});
  }

  // A close frame with a code no peer may send, or with one byte of payload, breaks the protocol:
  // the client answers with close code 1002 and fails. A valid one is answered as any close.
  void closeFramesAreChecked_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QStringList>("events");
    const QString protocolError = QStringLiteral("fin=1 op=8 masked=1 len=2 payload=03ea");
    const QString answer = QStringLiteral("fin=1 op=8 masked=0 len=0 payload= raw=8800");
    QTest::newRow("one-byte payload") << QByteArray::fromHex("880103") << protocolError
                                      << QStringList{"connected", "error:Close frame carries a one-byte payload",
                                                     "failed"};
    QTest::newRow("1005, never sent") << QByteArray::fromHex("880203ed") << protocolError
                                      << QStringList{"connected", "error:Close code 1005 is invalid", "failed"};
    QTest::newRow("999") << QByteArray::fromHex("880203e7") << protocolError
                         << QStringList{"connected", "error:Close code 999 is invalid", "failed"};
    QTest::newRow("5000") << QByteArray::fromHex("88021388") << protocolError
                          << QStringList{"connected", "error:Close code 5000 is invalid", "failed"};
    QTest::newRow("reason not UTF-8") << QByteArray::fromHex("880403e8fffe") << protocolError
                                      << QStringList{"connected", "error:The data was not valid UTF-8", "failed"};
    QTest::newRow("1000 with a reason") << QByteArray::fromHex(
                                               "880403e8"
                                               "6f6b")
                                        << answer << QStringList{"connected"};
    QTest::newRow("4999") << QByteArray::fromHex("88021387") << answer << QStringList{"connected"};
  }
  void closeFramesAreChecked() {
    QFETCH(QByteArray, frame);
    QFETCH(QString, sent);
    QFETCH(QStringList, events);
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    QVERIFY(Open(client, delegate, mRawPeer.WebSocketUrl(HexPath("record", frame))));
    QStringList seen;
    QVERIFY(EventLoopWait::Until(
        [&] {
          seen << mRawPeer.Lines().filter(QStringLiteral("op=8"));
          return !seen.isEmpty();
        },
        kWaitMs));
    QCOMPARE(seen, QStringList{sent});
    if (events.endsWith(QStringLiteral("failed"))) QVERIFY(EventLoopWait::Until([&] { return delegate.Ended(); }, kWaitMs));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events, events);
    client.Close();
  }

  // The delegate may close the client from inside a report; nothing more is reported then.
  void closeFromDelegate() {
    RecordingClientDelegate delegate;
    WebSocketClient client(&delegate);
    delegate.onEvent = [&](const QString& event) {
      if (event == QLatin1String("text:one")) client.Close();
    };
    client.Connect(mRawPeer.WebSocketUrl(QStringLiteral("/together")));
    QVERIFY(WaitForEvents(delegate, 2));
    QVERIFY(Settled(client));
    QCOMPARE(delegate.events, (QStringList{"connected", "text:one"}));
    QCOMPARE(client.state(), WebSocketClient::Disconnected);
  }

  void deleteFromDelegate() {
    RecordingClientDelegate delegate;
    QPointer<WebSocketClient> client = new WebSocketClient(&delegate);
    delegate.onEvent = [&](const QString& event) {
      if (event == QLatin1String("text:one")) client->deleteLater();
    };
    client->Connect(mRawPeer.WebSocketUrl(QStringLiteral("/together")));
    QVERIFY(EventLoopWait::Until([&] { return client.isNull(); }, kWaitMs));
    QCOMPARE(delegate.events.mid(0, 2), (QStringList{"connected", "text:one"}));
  }
};

VS_TEST(WebSocketClientTest)
#include "WebSocketClient_test.moc"
