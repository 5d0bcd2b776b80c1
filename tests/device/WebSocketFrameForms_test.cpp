// The live channel's framing against the forms nobody lists: many tiny frames as well as one frame
// at the bound, fragments by the million, control frames between them, masks, every length form
// at, one past and far past its bound, and the first bytes of other formats where a frame header
// is expected. The bytes go through the frame reader and the message assembler as the client
// takes them, in one read and in many; each row must not crash, stay within its time and memory
// whatever the count of frames, and say why where it refuses.
#include <QTest>
#include <QtEndian>

#include "HexBytes.h"
#include "JsonForms.h"
#include "TestRegistry.h"
#include "transport/WebSocketClient.h"
#include "transport/WebSocketFrames.h"

using WebSockets::Frame;
using WebSockets::FrameReader;
using WebSockets::Message;
using WebSockets::MessageAssembler;
using WebSockets::WebSocketClient;
using WebSockets::WebSocketException;

namespace {
constexpr qint64 kFrameFormMB = 1024 * 1024;

// One frame's wire bytes: the header in the length form the payload needs (or the one given),
// the masking key when a key is given, then the payload, masked.
QByteArray FormFrame(quint8 first, const QByteArray& payload, const QByteArray& key = {}, int lengthForm = 0) {
  QByteArray bytes(1, char(first));
  const quint64 size = quint64(payload.size());
  const char mask = key.isEmpty() ? 0 : char(0x80);
  const int form = lengthForm ? lengthForm : size <= 125 ? 7 : size <= 0xFFFF ? 16 : 64;
  if (form == 7) {
    bytes += char(size) | mask;
  } else if (form == 16) {
    bytes += char(126) | mask;
    bytes.resize(4);
    qToBigEndian<quint16>(quint16(size), bytes.data() + 2);
  } else {
    bytes += char(127) | mask;
    bytes.resize(10);
    qToBigEndian<quint64>(size, bytes.data() + 2);
  }
  bytes += key;
  QByteArray body = payload;
  for (qsizetype i = 0; !key.isEmpty() && i < body.size(); ++i) body[i] = char(body[i] ^ key[i % 4]);
  return bytes + body;
}

// A header that declares a 64-bit length and brings no payload.
QByteArray DeclaredLength(quint8 first, quint64 length) {
  QByteArray bytes(10, '\0');
  bytes[0] = char(first);
  bytes[1] = char(127);
  qToBigEndian<quint64>(length, bytes.data() + 2);
  return bytes;
}

// What the client makes of a stream: the messages it hands on, the pongs it owes, and the first
// reason it gives (an assembler's error, or the one that fails the connection).
struct FrameFormReading {
  qsizetype messages = 0;
  qsizetype messageBytes = 0;
  qsizetype pings = 0;
  QString reason;
  qsizetype pending = 0;
  bool operator==(const FrameFormReading&) const = default;
};

FrameFormReading ReadFrameForm(QByteArrayView stream, qsizetype step) {
  FrameFormReading reading;
  FrameReader reader;
  MessageAssembler assembler(WebSocketClient::kMaxMessageBytes);
  try {
    for (qsizetype at = 0; at < stream.size(); at += step) {
      reader.Append(stream.sliced(at, std::min(step, stream.size() - at)));
      while (const std::optional<Frame> frame = reader.Next()) {
        if (frame->type == Message::Ping) ++reading.pings;
        if (frame->type >= Message::Close) continue;
        const MessageAssembler::Outcome outcome = assembler.Add(*frame);
        if (!outcome.error.isEmpty() && reading.reason.isEmpty()) reading.reason = outcome.error;
        if (!outcome.message) continue;
        ++reading.messages;
        reading.messageBytes += outcome.message->content().size();
      }
    }
  } catch (const WebSocketException& e) {
    if (reading.reason.isEmpty()) reading.reason = e.Message();
    return reading;
  }
  reading.pending = reader.Pending().size();
  return reading;
}
}  // namespace

Q_DECLARE_METATYPE(FrameFormReading)

class WebSocketFrameFormsTest : public QObject {
  Q_OBJECT

 private slots:
  void forms_data() {
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<qsizetype>("messages");
    QTest::addColumn<qsizetype>("messageBytes");
    QTest::addColumn<qsizetype>("pings");
    QTest::addColumn<QString>("reason");
    constexpr qint64 kBound = FrameReader::kMaxFrameBytes;
    const QByteArray key = Hex("37fa213d");
    const QString invalidType = QStringLiteral("Packet type is invalid");
    const QString tooLarge = QStringLiteral("Frame is too large");
    const QString invalidLength = QStringLiteral("Frame length is invalid");
    const QString tooLong = QStringLiteral("Control frame is too long");
    const QString messageTooLarge = QStringLiteral("WebSocket message is too large");

    // Many small entries: tiny frames by the hundred thousand, each a few bytes on the wire (the
    // readers took some fifty times their bytes to hold them all).
    constexpr qsizetype kMany = 250000;
    QTest::newRow("empty pings") << QByteArray("\x89\x00", 2).repeated(kMany) << qsizetype(0) << qsizetype(0)
                                 << kMany << QString();
    QTest::newRow("empty text messages") << QByteArray("\x81\x00", 2).repeated(kMany) << kMany << qsizetype(0)
                                         << qsizetype(0) << QString();
    QTest::newRow("masked one-byte messages")
        << FormFrame(0x82, "x", key).repeated(kMany) << kMany << kMany << qsizetype(0) << QString();
    QTest::newRow("a message of many fragments")
        << FormFrame(0x02, "a") + FormFrame(0x00, "b").repeated(kMany) + FormFrame(0x80, "c") << qsizetype(1)
        << kMany + 2 << qsizetype(0) << QString();
    QTest::newRow("empty fragments without end")
        << FormFrame(0x01, "") + QByteArray("\x00\x00", 2).repeated(kMany) << qsizetype(0) << qsizetype(0)
        << qsizetype(0) << QString();
    QTest::newRow("a ping between every fragment")
        << FormFrame(0x02, "a") + (FormFrame(0x89, "p") + FormFrame(0x00, "b")).repeated(kMany) + FormFrame(0x80, "")
        << qsizetype(1) << kMany + 1 << kMany << QString();

    // One huge entry, and the message bound reached in fragments.
    QTest::newRow("one frame at the bound") << FormFrame(0x82, QByteArray(kBound, 'x')) << qsizetype(1)
                                            << qsizetype(kBound) << qsizetype(0) << QString();
    QTest::newRow("one masked frame at the bound") << FormFrame(0x82, QByteArray(kBound, 'x'), key) << qsizetype(1)
                                                   << qsizetype(kBound) << qsizetype(0) << QString();
    const QByteArray megabyte(kFrameFormMB, 'f');
    const QByteArray fragments = FormFrame(0x02, megabyte) + FormFrame(0x00, megabyte).repeated(kBound / kFrameFormMB - 2);
    QTest::newRow("fragments up to the message bound") << fragments + FormFrame(0x80, megabyte) << qsizetype(1)
                                                       << qsizetype(kBound) << qsizetype(0) << QString();
    QTest::newRow("fragments one byte past the message bound")
        << fragments + FormFrame(0x80, megabyte + "!") << qsizetype(0) << qsizetype(0) << qsizetype(0)
        << messageTooLarge;

    // Every length form at, one past and far past its bound, declared without a payload.
    QTest::newRow("64-bit length at the bound, payload to come")
        << DeclaredLength(0x82, kBound) << qsizetype(0) << qsizetype(0) << qsizetype(0) << QString();
    QTest::newRow("64-bit length one past the bound")
        << DeclaredLength(0x82, kBound + 1) << qsizetype(0) << qsizetype(0) << qsizetype(0) << tooLarge;
    QTest::newRow("64-bit length of 2^63 - 1")
        << DeclaredLength(0x82, 0x7FFFFFFFFFFFFFFF) << qsizetype(0) << qsizetype(0) << qsizetype(0) << tooLarge;
    QTest::newRow("64-bit length of 2^63")
        << DeclaredLength(0x82, 0x8000000000000000) << qsizetype(0) << qsizetype(0) << qsizetype(0) << invalidLength;
    QTest::newRow("64-bit length of 2^64 - 1")
        << DeclaredLength(0x82, ~quint64(0)) << qsizetype(0) << qsizetype(0) << qsizetype(0) << invalidLength;
    QTest::newRow("64-bit form for an empty payload")
        << FormFrame(0x82, "", {}, 64) << qsizetype(1) << qsizetype(0) << qsizetype(0) << QString();
    QTest::newRow("16-bit form for one byte") << FormFrame(0x82, "x", key, 16) << qsizetype(1) << qsizetype(1)
                                              << qsizetype(0) << QString();
    QTest::newRow("16-bit length at its most") << FormFrame(0x82, QByteArray(0xFFFF, 'x')) << qsizetype(1)
                                               << qsizetype(0xFFFF) << qsizetype(0) << QString();

    // Control frames at and past their bound.
    QTest::newRow("ping at 125 bytes") << FormFrame(0x89, QByteArray(125, 'p')) << qsizetype(0) << qsizetype(0)
                                       << qsizetype(1) << QString();
    QTest::newRow("ping one past") << FormFrame(0x89, QByteArray(126, 'p')) << qsizetype(0) << qsizetype(0)
                                   << qsizetype(0) << tooLong;
    QTest::newRow("ping declaring 2^63 - 1 bytes")
        << DeclaredLength(0x89, 0x7FFFFFFFFFFFFFFF) << qsizetype(0) << qsizetype(0) << qsizetype(0) << tooLong;
    QTest::newRow("fragmented ping") << FormFrame(0x09, "p") << qsizetype(0) << qsizetype(0) << qsizetype(0)
                                     << QStringLiteral("Control frame is fragmented");
    QTest::newRow("close of one byte") << FormFrame(0x88, "\x03") << qsizetype(0) << qsizetype(0) << qsizetype(0)
                                       << QStringLiteral("Close frame carries a one-byte payload");
    QTest::newRow("close code 0") << FormFrame(0x88, QByteArray(2, '\0')) << qsizetype(0) << qsizetype(0)
                                  << qsizetype(0) << QStringLiteral("Close code 0 is invalid");
    QTest::newRow("close reason not UTF-8") << FormFrame(0x88, Hex("03e8ff")) << qsizetype(0) << qsizetype(0)
                                            << qsizetype(0) << QStringLiteral("The data was not valid UTF-8");
    QTest::newRow("mask bit on an empty ping carries no key")
        << QByteArray("\x89\x80\x81\x00", 4) << qsizetype(1) << qsizetype(0) << qsizetype(1) << QString();

    // Messages out of order.
    QTest::newRow("data frame inside a fragmented message")
        << FormFrame(0x01, "He") + FormFrame(0x82, "x") << qsizetype(0) << qsizetype(0) << qsizetype(0)
        << QStringLiteral("A new packet arrived before the previous message was completed");
    QTest::newRow("continuations without a start")
        << FormFrame(0x80, "x").repeated(kMany) + FormFrame(0x81, "ok") << qsizetype(1) << qsizetype(2)
        << qsizetype(0) << QStringLiteral("A continuation packet was received out of order");
    QTest::newRow("character split across fragments")
        << FormFrame(0x01, "\xC3") + FormFrame(0x80, "\xA9") << qsizetype(1) << qsizetype(2) << qsizetype(0)
        << QString();
    QTest::newRow("text not UTF-8") << FormFrame(0x81, "\xC3(") << qsizetype(0) << qsizetype(0) << qsizetype(0)
                                    << QStringLiteral("The data was not valid UTF-8");

    // Every reserved bit and frame type, and the first bytes of other formats.
    for (int first : {0x83, 0x84, 0x85, 0x86, 0x87, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0xC1, 0xA1, 0x91}) {
      QTest::addRow("first byte %02x", first) << QByteArray(1, char(first)) + QByteArray(1, '\0') << qsizetype(0)
                                               << qsizetype(0) << qsizetype(0) << invalidType;
    }
    for (const char* prefix : {"HTTP/1.1 200 OK\r\n", "\xEF\xBB\xBF{}", "{\"a\":1}", "<?xml version=\"1.0\"?>",
                               "\x1F\x8B\x08\x00", "BZh91AY", "#PING|S1", "VS\x01\x00", "STAT\0\0\0\x34"}) {
      QTest::addRow("starting like %s", QByteArray(prefix).toHex().constData())
          << QByteArray(prefix) + QByteArray(64, '\0') << qsizetype(0) << qsizetype(0) << qsizetype(0) << invalidType;
    }
    // A picture's signature reads as a ping of 80 bytes.
    QTest::newRow("starting like a picture") << QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(74, '\0')
                                             << qsizetype(0) << qsizetype(0) << qsizetype(1) << QString();
  }

  void forms() {
    QFETCH(QByteArray, stream);
    QFETCH(qsizetype, messages);
    QFETCH(qsizetype, messageBytes);
    QFETCH(qsizetype, pings);
    QFETCH(QString, reason);
    FrameFormReading whole;
    const JsonForms::Cost cost = JsonForms::Measure([&] { whole = ReadFrameForm(stream, stream.size() + 1); });
    QCOMPARE(whole.messages, messages);
    QCOMPARE(whole.messageBytes, messageBytes);
    QCOMPARE(whole.pings, pings);
    QCOMPARE(whole.reason, reason);
    // However the stream is cut into reads, the same comes out.
    QCOMPARE(ReadFrameForm(stream, stream.size() > 65536 ? 4096 : 1), whole);
    // The stream's own copy, the frame being cut and the message being assembled (twice its size
    // while it grows and moves), whatever the count of frames.
    const qint64 bound = 6 * stream.size() + 4 * kFrameFormMB;
    QVERIFY2(cost.processorMs < JsonForms::kMostProcessorMs, qPrintable(QString::number(cost.processorMs)));
    QVERIFY2(cost.bytes < bound, qPrintable(QStringLiteral("%1 of %2").arg(cost.bytes).arg(bound)));
  }
};
VS_TEST(WebSocketFrameFormsTest)

#include "WebSocketFrameForms_test.moc"
