#include <QTest>

#include "TestRegistry.h"
#include "transport/URLComponents.h"
#include "transport/WebSocketFrames.h"
#include "transport/WebSocketHandshake.h"

using WebSockets::HandshakeReply;
using WebSockets::HandshakeVerdict;

namespace {
// The sample key of the protocol's own description and the answer it gives for it.
const QByteArray kSampleKey = "dGhlIHNhbXBsZSBub25jZQ==";
const QByteArray kSampleAccept = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";

const QByteArray kGoodAnswer =
    "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";

HandshakeVerdict Judge(const QByteArray& answer, const QStringList& protocols) {
  HandshakeReply reply;
  reply.Feed(answer);
  return JudgeHandshake(reply, kSampleKey, protocols);
}
}  // namespace

class WebSocketHandshakeTest : public QObject {
  Q_OBJECT

 private slots:
  void acceptValueOfSampleKey() { QCOMPARE(WebSockets::AcceptValue(kSampleKey), kSampleAccept); }

  void newKeys() {
    const QByteArray first = WebSockets::NewHandshakeKey();
    const QByteArray second = WebSockets::NewHandshakeKey();
    QCOMPARE(first.size(), 24);
    QCOMPARE(QByteArray::fromBase64(first, QByteArray::AbortOnBase64DecodingErrors).size(), 16);
    QVERIFY(first != second);
  }

  void request_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QStringList>("protocols");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray common =
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nUpgrade: websocket\r\n"
        "Sec-WebSocket-Version: 13\r\n";
    QTest::newRow("live channel") << "ws://10.0.0.5/vsws/studio" << QString() << QStringList{"vsws"}
                                  << "GET /vsws/studio HTTP/1.1\r\nConnection: Upgrade\r\nHost: 10.0.0.5\r\n" + common +
                                         "Sec-WebSocket-Protocol: vsws\r\n\r\n";
    QTest::newRow("port stays out of Host")
        << "ws://host:8080/x" << QString() << QStringList()
        << "GET /x HTTP/1.1\r\nConnection: Upgrade\r\nHost: host\r\n" + common + "\r\n";
    QTest::newRow("query") << "ws://host/x?b=two+words&a=1" << QString() << QStringList()
                           << "GET /x?a=1&b=two+words HTTP/1.1\r\nConnection: Upgrade\r\nHost: host\r\n" + common +
                                  "\r\n";
    QTest::newRow("origin and two protocols")
        << "ws://host/"
        << " http://studio " << QStringList{"vsws", "chat"}
        << "GET / HTTP/1.1\r\nConnection: Upgrade\r\nHost: host\r\n" + common +
               "Origin:  http://studio \r\nSec-WebSocket-Protocol: vsws, chat\r\n\r\n";
    QTest::newRow("blank origin is not sent")
        << "ws://host/x"
        << "  " << QStringList() << "GET /x HTTP/1.1\r\nConnection: Upgrade\r\nHost: host\r\n" + common + "\r\n";
  }
  void request() {
    QFETCH(QString, url);
    QFETCH(QString, origin);
    QFETCH(QStringList, protocols);
    QFETCH(QByteArray, expected);
    QCOMPARE(WebSockets::HandshakeRequest(WebSockets::URLComponents(url), kSampleKey, origin, protocols), expected);
  }

  void requestRefusesLineBreaks_data() {
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QStringList>("protocols");
    QTest::newRow("origin") << "http://a\r\nX-Injected: 1" << QStringList();
    QTest::newRow("protocol") << QString() << QStringList{"vsws\nX-Injected: 1"};
  }
  void requestRefusesLineBreaks() {
    QFETCH(QString, origin);
    QFETCH(QStringList, protocols);
    QVERIFY_THROWS_EXCEPTION(
        WebSockets::WebSocketException,
        WebSockets::HandshakeRequest(WebSockets::URLComponents("ws://host/x"), kSampleKey, origin, protocols));
  }

  void judge_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("protocols");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("protocol");

    const QByteArray status = "HTTP/1.1 101 Switching Protocols\r\n";
    const QByteArray upgrade = "Upgrade: websocket\r\nConnection: Upgrade\r\n";
    const QByteArray accept = "Sec-WebSocket-Accept: " + kSampleAccept + "\r\n";
    const QString headers = QStringLiteral("WebSocket missing upgrade/connection headers");
    const QString notUnderstood = QStringLiteral("WebSocket handshake response not understood");

    QTest::newRow("sample answer") << kGoodAnswer << QStringList() << true << QString() << QString();
    QTest::newRow("names and values in other case")
        << status + "upgrade: WEBSOCKET\r\nconnection: upgrade\r\nsec-websocket-accept: " + kSampleAccept + "\r\n\r\n"
        << QStringList() << true << QString() << QString();
    QTest::newRow("accept value in other case")
        << status + upgrade + "Sec-WebSocket-Accept: " + kSampleAccept.toLower() + "\r\n\r\n"
        << QStringList() << true << QString() << QString();
    QTest::newRow("bare line feeds") << QByteArray(kGoodAnswer).replace("\r\n", "\n") << QStringList() << true
                                     << QString() << QString();
    QTest::newRow("HTTP/1.0") << "HTTP/1.0 101 X\r\n" + upgrade + accept + "\r\n"
                              << QStringList() << true << QString() << QString();
    QTest::newRow("last of a repeated header counts") << status + "Upgrade: h2c\r\n" + upgrade + accept + "\r\n"
                                                      << QStringList() << true << QString() << QString();
    QTest::newRow("protocol asked for in other case")
        << status + upgrade + accept + "Sec-WebSocket-Protocol: VSWS\r\n\r\n"
        << QStringList{"chat", "vsws"} << true << QString() << "VSWS";
    QTest::newRow("protocol not asked for") << status + upgrade + accept + "Sec-WebSocket-Protocol: chat\r\n\r\n"
                                            << QStringList() << false << "WebSocket accepted unrequested protocol chat"
                                            << "chat";
    QTest::newRow("connection list") << status + "Upgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n" + accept +
                                            "\r\n"
                                     << QStringList() << false << headers << QString();
    QTest::newRow("no upgrade") << status + "Connection: Upgrade\r\n" + accept + "\r\n"
                                << QStringList() << false << headers << QString();
    QTest::newRow("no connection") << status + "Upgrade: websocket\r\n" + accept + "\r\n"
                                   << QStringList() << false << headers << QString();
    QTest::newRow("no accept") << status + upgrade + "\r\n"
                               << QStringList() << false << "WebSocket missing Sec-WebSocket-Accept" << QString();
    QTest::newRow("blank accept") << status + upgrade + "Sec-WebSocket-Accept:   \r\n\r\n"
                                  << QStringList() << false << "WebSocket missing Sec-WebSocket-Accept" << QString();
    QTest::newRow("wrong accept") << status + upgrade + "Sec-WebSocket-Accept: " + AcceptOf("other") + "\r\n\r\n"
                                  << QStringList() << false << "WebSocket Sec-WebSocket-Accept incorrect" << QString();
    QTest::newRow("404") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n") << QStringList() << false
                         << "WebSocket response code 404 not handled" << QString();
    QTest::newRow("interim 100") << QByteArray("HTTP/1.1 100 Continue\r\n\r\n") << QStringList() << false
                                 << "WebSocket response code 100 not handled" << QString();
    QTest::newRow("503 fails without a message")
        << QByteArray("HTTP/1.1 503 Busy\r\n\r\n") << QStringList() << false << QString() << QString();
    QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << QStringList() << false << notUnderstood
                              << QString();
    QTest::newRow("status not a number") << QByteArray("HTTP/1.1 1x1 Hm\r\n\r\n") << QStringList() << false
                                         << notUnderstood << QString();
    QTest::newRow("header line without colon") << status + "Upgrade websocket\r\n" + accept + "\r\n"
                                               << QStringList() << false << notUnderstood << QString();
    QTest::newRow("101 announcing a body") << status + upgrade + accept + "Content-Length: 5\r\n\r\n"
                                           << QStringList() << false << notUnderstood << QString();
  }
  void judge() {
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, protocols);
    QFETCH(bool, accepted);
    QFETCH(QString, error);
    QFETCH(QString, protocol);
    const HandshakeVerdict verdict = Judge(answer, protocols);
    QCOMPARE(verdict.accepted, accepted);
    QCOMPARE(verdict.error, error);
    QCOMPARE(verdict.protocol, protocol);
  }

  // The answer may arrive in any number of reads; the bytes after its blank line are the first
  // frames, also when they came in the same read.
  void answerInSeveralReads_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("CR LF") << kGoodAnswer;
    QTest::newRow("bare LF") << QByteArray(kGoodAnswer).replace("\r\n", "\n");
  }
  void answerInSeveralReads() {
    QFETCH(QByteArray, answer);
    const QByteArray frames = QByteArray::fromHex("810548656c6c6f") + "\r\n\r\n";
    const QByteArray stream = answer + frames;
    for (qsizetype step = 1; step <= stream.size(); ++step) {
      HandshakeReply reply;
      qsizetype fed = 0;
      while (fed < stream.size() && reply.progress() == HandshakeReply::Progress::NeedMore) {
        const qsizetype size = qMin(step, stream.size() - fed);
        reply.Feed(QByteArrayView(stream).sliced(fed, size));
        fed += size;
        QCOMPARE(reply.progress() == HandshakeReply::Progress::Complete, fed >= answer.size());
      }
      QCOMPARE(reply.rest(), stream.mid(answer.size(), fed - answer.size()));
      QVERIFY(JudgeHandshake(reply, kSampleKey, {}).accepted);
    }
  }

  void oversizedAnswer() {
    HandshakeReply reply;
    reply.Feed("HTTP/1.1 101 Switching Protocols\r\n");
    const QByteArray line = "X-Filler: " + QByteArray(100, 'f') + "\r\n";
    while (reply.progress() == HandshakeReply::Progress::NeedMore) reply.Feed(line);
    QCOMPARE(reply.progress(), HandshakeReply::Progress::Failed);
    QCOMPARE(JudgeHandshake(reply, kSampleKey, {}).error,
             QStringLiteral("WebSocket handshake response not understood"));
  }

 private:
  static QByteArray AcceptOf(const QByteArray& key) { return WebSockets::AcceptValue(key); }
};

VS_TEST(WebSocketHandshakeTest)
#include "WebSocketHandshake_test.moc"
