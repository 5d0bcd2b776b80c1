#include <QTest>
#include <algorithm>
#include <cerrno>

#include "PeakMemory.h"
#include "TestRegistry.h"
#include "transport/HTTPResponseParser.h"

using Outcome = HTTPResponseParser::Outcome;
Q_DECLARE_METATYPE(HTTPResponseParser::Outcome)

namespace {
// Hands raw over in reads of at most step bytes the way a socket receiver does: body bytes are
// read straight into the body whenever the parser allows it, everything else is consumed.
void FeedDirect(HTTPResponseParser& parser, const QByteArray& raw, qsizetype step) {
  qsizetype pos = 0;
  while (pos < raw.size() && parser.outcome() == Outcome::NeedMore) {
    const qsizetype piece = qMin(step, raw.size() - pos);
    if (!parser.ReceivingBody()) {
      parser.Consume(QByteArrayView(raw).sliced(pos, piece));
      pos += piece;
      continue;
    }
    const qint64 stored = parser.ReceiveBody([&](char* destination, qint64 room) {
      const qsizetype count = qMin<qsizetype>(piece, room);
      std::copy_n(raw.constData() + pos, count, destination);
      return qint64(count);
    });
    QVERIFY(stored > 0);
    pos += stored;
  }
}
}  // namespace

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
    QTest::newRow("status below 100") << QByteArray("HTTP/1.1 042 OK\r\n\r\n") << false << Outcome::Failed << 0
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
      HTTPResponseParser direct;
      FeedDirect(direct, raw, step);
      if (closed) direct.FinishAtClose();
      QCOMPARE(direct.outcome(), outcome);
      QCOMPARE(direct.status(), status);
      QCOMPARE(direct.error(), error);
      if (outcome != Outcome::Failed) QCOMPARE(direct.body(), body);
    }
  }

  // Only a complete reply whose end is known without the close, of HTTP/1.1, not asking for the
  // close and with nothing after it leaves its connection for another request.
  void keepsConnection_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("keeps");
    QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok") << true;
    QTest::newRow("chunked") << QByteArray("HTTP/1.1 207 M\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n\r\n")
                             << true;
    QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << true;
    QTest::newRow("after interim") << QByteArray(
                                          "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 C\r\nContent-Length: 0\r\n\r\n")
                                   << true;
    QTest::newRow("keep-alive named") << QByteArray(
                                             "HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 0\r\n\r\n")
                                      << true;
    QTest::newRow("close asked") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 0\r\n\r\n")
                                 << false;
    QTest::newRow("close among tokens")
        << QByteArray("HTTP/1.1 200 OK\r\nconnection: keep-alive , CLOSE\r\nContent-Length: 0\r\n\r\n") << false;
    QTest::newRow("second connection header")
        << QByteArray("HTTP/1.1 200 OK\r\nConnection: x\r\nConnection: close\r\nContent-Length: 0\r\n\r\n") << false;
    QTest::newRow("HTTP/1.0") << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok") << false;
    QTest::newRow("interim 1.1, final 1.0")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n") << false;
    QTest::newRow("framed by the close") << QByteArray("HTTP/1.1 200 OK\r\n\r\nall") << false;
    QTest::newRow("body unread") << QByteArray("HTTP/1.1 404 NF\r\nContent-Length: 9\r\n\r\nnot") << false;
    QTest::newRow("bytes after it") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200")
                                    << false;
    QTest::newRow("failed") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n") << false;
  }

  void keepsConnection() {
    QFETCH(QByteArray, raw);
    QFETCH(bool, keeps);
    for (qsizetype step : {raw.size(), qsizetype(1), qsizetype(5)}) {
      HTTPResponseParser parser;
      for (qsizetype pos = 0; pos < raw.size(); pos += step)
        parser.Consume(QByteArrayView(raw).sliced(pos, qMin(step, raw.size() - pos)));
      if (raw.endsWith("all")) parser.FinishAtClose();
      QCOMPARE(parser.KeepsConnection(), keeps);
      HTTPResponseParser direct;
      FeedDirect(direct, raw, step);
      if (raw.endsWith("all")) direct.FinishAtClose();
      // Bytes after the end are not offered to a direct read; the receiver sees them as the
      // connection's next bytes.
      if (!raw.endsWith("HTTP/1.1 200")) QCOMPARE(direct.KeepsConnection(), keeps);
    }
  }

  // A direct read is offered exactly the bytes the framing still expects, so nothing of what
  // follows the body is taken, and the response is complete on the read that ends it.
  void directReadsStopAtTheFraming() {
    HTTPResponseParser parser;
    parser.Consume("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nab");
    QVERIFY(parser.ReceivingBody());
    qint64 offered = 0;
    QCOMPARE(parser.ReceiveBody([&](char* destination, qint64 room) {
      offered = room;
      std::copy_n("cdefNEXT", room, destination);
      return room;
    }),
             4);
    QCOMPARE(offered, 4);
    QCOMPARE(parser.outcome(), Outcome::Complete);
    QCOMPARE(parser.body(), QByteArray("abcdef"));
    QVERIFY(!parser.ReceivingBody());
  }

  // A read that brings nothing (or fails) leaves the body as it was.
  void emptyDirectReadChangesNothing() {
    for (qint64 result : {qint64(0), qint64(-1)}) {
      HTTPResponseParser parser;
      parser.Consume("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab");
      QCOMPARE(parser.ReceiveBody([&](char*, qint64) { return result; }), result);
      QCOMPARE(parser.body(), QByteArray("ab"));
      QCOMPARE(parser.outcome(), Outcome::NeedMore);
      parser.Feed("cde\r\n0\r\n\r\n");
      QCOMPARE(parser.outcome(), Outcome::Complete);
      QCOMPARE(parser.body(), QByteArray("abcde"));
    }
  }

  // A body framed by the close fills up to the limit by direct reads; its next byte fails.
  void directReadsKeepTheLimit() {
    constexpr qint64 kLimit = 1000;
    HTTPResponseParser parser(kLimit);
    parser.Consume("HTTP/1.0 200 OK\r\n\r\n");
    const QByteArray block(300, 'x');
    while (parser.ReceivingBody()) {
      parser.ReceiveBody([&](char* destination, qint64 room) {
        const qint64 count = qMin<qint64>(room, block.size());
        std::copy_n(block.constData(), count, destination);
        return count;
      });
    }
    QCOMPARE(parser.body().size(), kLimit);
    QCOMPARE(parser.outcome(), Outcome::NeedMore);
    parser.Consume("y");
    QCOMPARE(parser.outcome(), Outcome::Failed);
    QCOMPARE(parser.error(), EMSGSIZE);
  }

  // A body of stated length gets its room once: it never moves while it fills, also beyond what
  // used to be reserved up front (the bytes are not written here, so the room costs nothing).
  void statedLengthIsReservedOnce() {
    constexpr qint64 kLength = qint64(512) * 1024 * 1024;
    HTTPResponseParser parser(qint64(1) << 30);
    parser.Consume("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kLength) + "\r\n\r\n");
    QCOMPARE(parser.body().capacity(), kLength);
    const char* storage = parser.body().constData();
    while (parser.outcome() == Outcome::NeedMore) {
      QVERIFY(parser.ReceiveBody([](char*, qint64 room) { return qMin<qint64>(room, 8 * 1024 * 1024); }) > 0);
      QCOMPARE(parser.body().constData(), storage);
    }
    QCOMPARE(parser.outcome(), Outcome::Complete);
    QCOMPARE(parser.body().size(), kLength);
  }

  // A body of unknown length is moved only while it is small: past the last small step it gets
  // the limit's room at once, so no read copies the whole body (which took seconds and twice the
  // memory near a large limit) and none takes much longer than taking that room once (nothing
  // in a plain build; the address sanitizer marks all of it); the peak stays within the limit
  // and one step, and the byte past the limit ends the response with its error.
  void unknownLengthMovesOnlyWhileSmall_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("beyond");
    QTest::newRow("until close") << QByteArray("HTTP/1.0 200 OK\r\n\r\n") << QByteArray("y");
    QTest::newRow("one huge chunk") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10000000\r\n")
                                    << QByteArray("\r\n1\r\n");
  }
  void unknownLengthMovesOnlyWhileSmall() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, beyond);
    constexpr qint64 kLimit = qint64(256) * 1024 * 1024;
    const PeakMemory memory;
    HTTPResponseParser parser(kLimit);
    parser.Consume(head);
    const char* storage = nullptr;
    while (parser.ReceivingBody()) {
      // The bytes are not written: the room costs address space only, as a real read fills it.
      QVERIFY(parser.ReceiveBody([](char*, qint64 room) { return qMin<qint64>(room, 4 * 1024 * 1024); }) > 0);
      if (parser.body().size() > HTTPResponseParser::kMaxBodyGrowthBytes) {
        if (!storage) storage = parser.body().constData();
        QVERIFY(parser.body().constData() == storage);
      }
    }
    QCOMPARE(parser.body().size(), kLimit);
    QVERIFY2(memory.GrowthBytes() <= kLimit + HTTPResponseParser::kMaxBodyGrowthBytes + 1024 * 1024,
             qPrintable(QString::number(memory.GrowthBytes())));
    parser.Consume(beyond);
    QCOMPARE(parser.outcome(), Outcome::Failed);
    QCOMPARE(parser.error(), EMSGSIZE);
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
