#include <QTest>
#include <cerrno>

#include "HTTPResponseParser.h"
#include "TestRegistry.h"

using Outcome = HTTPResponseParser::Outcome;
Q_DECLARE_METATYPE(HTTPResponseParser::Outcome)

class HTTPResponseParserTest : public QObject {
  Q_OBJECT
 private slots:
  void responses_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("closed");  // the peer closes after sending raw
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("error");
    const QByteArray longLine(HTTPResponseParser::kMaxLineBytes + 1, 'a');
    QByteArray manyHeaders = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < 20; ++i) manyHeaders += "X-" + QByteArray::number(i) + ": " + QByteArray(4000, 'v') + "\r\n";
    QByteArray interims;
    for (int i = 0; i <= HTTPResponseParser::kMaxInterimResponses; ++i) interims += "HTTP/1.1 100 Continue\r\n\r\n";

    QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA") << false
                            << Outcome::Complete << 200 << QByteArray("hello") << 0;
    QTest::newRow("chunked")
        << QByteArray(
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nhel\r\nA\r\nlo world!!"
               "\r\n0\r\nTrailer: 1\r\n\r\n")
        << false << Outcome::Complete << 200 << QByteArray("hello world!!") << 0;
    QTest::newRow("chunked wins over length")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n")
        << false << Outcome::Complete << 200 << QByteArray("ab") << 0;
    QTest::newRow("bare line feeds") << QByteArray("HTTP/1.1 200 OK\nContent-Length: 2\n\nok") << false
                                     << Outcome::Complete << 200 << QByteArray("ok") << 0;
    QTest::newRow("until close") << QByteArray("HTTP/1.0 200 OK\r\n\r\nall of it") << true << Outcome::Complete << 200
                                 << QByteArray("all of it") << 0;
    QTest::newRow("until close, still open")
        << QByteArray("HTTP/1.0 200 OK\r\n\r\nall") << false << Outcome::NeedMore << 200 << QByteArray("all") << 0;
    QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << Outcome::Complete << 204
                                << QByteArray() << 0;
    QTest::newRow("interim") << QByteArray(
                                    "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 NF\r\nContent-Length: 2\r\n\r\nno")
                             << false << Outcome::Complete << 404 << QByteArray("no") << 0;
    QTest::newRow("status without reason") << QByteArray("HTTP/1.1 200\r\nContent-Length: 0\r\n\r\n") << false
                                           << Outcome::Complete << 200 << QByteArray() << 0;
    QTest::newRow("two-digit status") << QByteArray("HTTP/1.1 20 OK\r\n\r\n") << false << Outcome::Failed << 0
                                      << QByteArray() << EPROTO;
    QTest::newRow("not http") << QByteArray("SSH-2.0\r\n") << false << Outcome::Failed << 0 << QByteArray() << EPROTO;
    QTest::newRow("header without colon")
        << QByteArray("HTTP/1.1 200 OK\r\nBroken\r\n\r\n") << false << Outcome::Failed << 200 << QByteArray() << EPROTO;
    QTest::newRow("conflicting lengths") << QByteArray(
                                                "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc")
                                         << false << Outcome::Failed << 200 << QByteArray() << EPROTO;
    QTest::newRow("negative length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n") << false
                                     << Outcome::Failed << 200 << QByteArray() << EPROTO;
    QTest::newRow("length beyond limit") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n")
                                         << false << Outcome::Failed << 200 << QByteArray() << EMSGSIZE;
    QTest::newRow("chunk beyond limit")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7FFFFFFFFFFFFFFF\r\n") << false
        << Outcome::Failed << 200 << QByteArray() << EMSGSIZE;
    QTest::newRow("chunk size overflows") << QByteArray(
                                                 "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                 "FFFFFFFFFFFFFFFFFFFF\r\n")
                                          << false << Outcome::Failed << 200 << QByteArray() << EPROTO;
    QTest::newRow("chunk not hexadecimal") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
                                           << false << Outcome::Failed << 200 << QByteArray() << EPROTO;
    QTest::newRow("chunk longer than announced")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n0\r\n\r\n") << false
        << Outcome::Failed << 200 << QByteArray("ab") << EPROTO;
    QTest::newRow("line too long") << QByteArray("HTTP/1.1 200 OK\r\nX: " + longLine + "\r\n\r\n") << false
                                   << Outcome::Failed << 200 << QByteArray() << EMSGSIZE;
    QTest::newRow("headers too large") << manyHeaders << false << Outcome::Failed << 200 << QByteArray() << EMSGSIZE;
    QTest::newRow("endless interim responses") << interims << false << Outcome::Failed << 100 << QByteArray() << EPROTO;
    QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhel") << true
                               << Outcome::Failed << 200 << QByteArray("hel") << ECONNRESET;
    QTest::newRow("closed before status")
        << QByteArray("HTTP/1.1 2") << true << Outcome::Failed << 0 << QByteArray() << ECONNRESET;
  }

  // Whether the reply comes at once or byte by byte, the result is the same.
  void responses() {
    QFETCH(QByteArray, raw);
    QFETCH(bool, closed);
    QFETCH(Outcome, outcome);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, error);
    for (qsizetype step : {raw.size(), qsizetype(1), qsizetype(7)}) {
      HTTPResponseParser parser;
      QByteArray fresh;
      for (qsizetype pos = 0; pos < raw.size(); pos += step) fresh += parser.Feed(raw.mid(pos, step));
      if (closed) parser.FinishAtClose();
      QCOMPARE(parser.outcome(), outcome);
      QCOMPARE(parser.status(), status);
      QCOMPARE(parser.error(), error);
      if (outcome != Outcome::Failed) {
        QCOMPARE(parser.body(), body);
        QCOMPARE(fresh, body);
      }
    }
  }

  void headerLookupIgnoresCase() {
    HTTPResponseParser parser;
    parser.Feed("HTTP/1.1 401 X\r\nwww-authenticate:  Basic realm=\"v\" \r\nContent-Length: 0\r\n\r\n");
    QCOMPARE(parser.header("WWW-Authenticate"), QByteArray("Basic realm=\"v\""));
    QVERIFY(parser.header("Missing").isEmpty());
  }

  void bodyEndedByCloseIsBounded() {
    HTTPResponseParser parser;
    parser.Feed("HTTP/1.0 200 OK\r\n\r\n");
    const QByteArray block(1024 * 1024, 'x');
    for (int i = 0; i <= HTTPResponseParser::kMaxBodyBytes / block.size(); ++i) parser.Feed(block);
    QCOMPARE(parser.outcome(), Outcome::Failed);
    QCOMPARE(parser.error(), EMSGSIZE);
  }
};
VS_TEST(HTTPResponseParserTest)

#include "HTTPResponseParser_test.moc"
