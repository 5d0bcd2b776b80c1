// Cost of cutting received WebSocket bytes into frames as the network hands them over: many small
// binary messages, and one 1 MB message, arriving in 1,400-byte reads (one Ethernet segment each)
// and whole. The cost per byte should not grow with the number of reads.
#include <QElapsedTimer>
#include <QSet>
#include <QTest>

#include "TestRegistry.h"
#include "transport/WebSocketFrames.h"

using WebSockets::Frame;
using WebSockets::FrameReader;
using WebSockets::Message;

namespace {
constexpr qsizetype kSegment = 1400;

QByteArray ServerStream(int count, qsizetype payloadBytes) {
  Frame frame;
  frame.type = Message::Binary;
  frame.content = QByteArray(payloadBytes, 'v');
  const QByteArray one = frame.ToString();
  QByteArray stream;
  stream.reserve(one.size() * count);
  for (int i = 0; i < count; ++i) stream += one;
  return stream;
}

// Feeds the stream in segments and counts the frames cut.
void Decode(const QByteArray& stream, qsizetype segment, qint64& frames) {
  FrameReader reader;
  frames = 0;
  for (qsizetype pos = 0; pos < stream.size(); pos += segment) {
    reader.Append(QByteArrayView(stream).sliced(pos, qMin(segment, stream.size() - pos)));
    while (reader.Next()) ++frames;
  }
}

void Report(const char* what, const QByteArray& stream, qsizetype segment, qint64 expectedFrames) {
  qint64 frames = 0;
  int rounds = 0;
  QElapsedTimer timer;
  timer.start();
  do {
    Decode(stream, segment, frames);
    ++rounds;
  } while (timer.elapsed() < 500);
  const double seconds = timer.nsecsElapsed() / 1e9 / rounds;
  QCOMPARE(frames, expectedFrames);
  qInfo("%s, %s reads: %.2f ms per round, %.0f messages/s, %.1f MB/s", what,
        segment >= stream.size() ? "whole" : "1400-byte", seconds * 1e3, frames / seconds,
        stream.size() / seconds / 1e6);
}
}  // namespace

class WebSocketBench : public QObject {
  Q_OBJECT

  // Times the stream in 1400-byte reads and whole.
  static void Run(const char* what, const QByteArray& stream, qint64 expectedFrames) {
    QFETCH(bool, whole);
    const qsizetype segment = whole ? stream.size() : kSegment;
    qint64 frames = 0;
    QBENCHMARK { Decode(stream, segment, frames); }
    // The benchmark runs the function again for each iteration count; the figures are printed once.
    static QSet<QString> reported;
    const QString row = QString::fromLatin1(QTest::currentTestFunction()) + QTest::currentDataTag();
    if (reported.contains(row)) return;
    reported.insert(row);
    Report(what, stream, segment, expectedFrames);
  }
  static void Segments() {
    QTest::addColumn<bool>("whole");
    QTest::newRow("1400-byte reads") << false;
    QTest::newRow("whole") << true;
  }

 private slots:
  void smallMessages_data() { Segments(); }
  void smallMessages() { Run("100,000 binary messages of 24 bytes", ServerStream(100000, 24), 100000); }

  void oneMegabyte_data() { Segments(); }
  void oneMegabyte() { Run("one 1 MB binary message", ServerStream(1, 1000000), 1); }
};
VS_TEST(WebSocketBench)

#include "WebSocket_bench.moc"
