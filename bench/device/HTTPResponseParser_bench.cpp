// Cost of reading a chunked reply as the network hands it over: one 1 MiB body in small chunks,
// arriving whole, in 1 KiB segments and byte by byte. The per-byte cost should not grow with
// the number of segments.
#include <QTest>

#include "transport/HTTPResponseParser.h"
#include "TestRegistry.h"

namespace {
QByteArray ChunkedReply(qsizetype bodyBytes, qsizetype chunkBytes) {
  QByteArray reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const QByteArray chunk(chunkBytes, 'x');
  for (qsizetype done = 0; done < bodyBytes; done += chunkBytes) {
    reply += QByteArray::number(chunkBytes, 16) + "\r\n" + chunk + "\r\n";
  }
  return reply + "0\r\n\r\n";
}

qsizetype Parse(const QByteArray& reply, qsizetype segment) {
  HTTPResponseParser parser;
  for (qsizetype pos = 0; pos < reply.size(); pos += segment)
    parser.Feed(QByteArrayView(reply).sliced(pos, qMin(segment, reply.size() - pos)));
  return parser.outcome() == HTTPResponseParser::Outcome::Complete ? parser.body().size() : -1;
}
}  // namespace

class HTTPResponseParserBench : public QObject {
  Q_OBJECT
 private slots:
  void chunkedMiB_data() {
    QTest::addColumn<qsizetype>("segment");
    QTest::newRow("whole") << qsizetype(1 << 22);
    QTest::newRow("1 KiB segments") << qsizetype(1024);
    QTest::newRow("1 byte segments") << qsizetype(1);
  }

  void chunkedMiB() {
    QFETCH(qsizetype, segment);
    const QByteArray reply = ChunkedReply(1 << 20, 100);
    qsizetype size = 0;
    QBENCHMARK { size = Parse(reply, segment); }
    QCOMPARE(size, ((qsizetype(1) << 20) + 99) / 100 * 100);
  }
};
VS_TEST(HTTPResponseParserBench)

#include "HTTPResponseParser_bench.moc"
