#include <QTest>

#include "HexBytes.h"
#include "TestRegistry.h"
#include "transport/WebSocketFrames.h"

using WebSockets::Frame;
using WebSockets::FrameReader;
using WebSockets::Message;
using WebSockets::MessageAssembler;
using WebSockets::WebSocketException;

namespace {
// Bytes 0, 1, 2, ... wrapping at 251, so that a shifted or truncated payload shows.
QByteArray FramePattern(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i % 251);
  return bytes;
}

// "fin type masked payload-hex", the whole of a decoded frame.
QString Describe(const Frame& frame) {
  return QStringLiteral("%1 %2 %3 %4")
      .arg(int(frame.isFinal))
      .arg(qint64(frame.type))
      .arg(int(frame.isMasked))
      .arg(QString::fromLatin1(frame.content.toHex()));
}

QStringList DescribeAll(const QList<Frame>& frames) {
  QStringList lines;
  for (const Frame& frame : frames) lines << Describe(frame);
  return lines;
}

// Hands one read to the reader and describes the frames it completes, as the client takes them.
QStringList DescribeRead(FrameReader& reader, QByteArrayView bytes) {
  reader.Append(bytes);
  QStringList lines;
  while (const std::optional<Frame> frame = reader.Next()) lines << Describe(*frame);
  return lines;
}

// The message of the WebSocketException the call raises; empty when it raises none.
template <typename Call>
QString RaisedMessage(Call call) {
  try {
    call();
  } catch (const WebSocketException& e) {
    return e.Message();
  }
  return QString();
}

Frame MakeFrame(Message::Types type, bool isFinal, const QByteArray& content, bool isMasked = false) {
  Frame frame;
  frame.type = type;
  frame.isFinal = isFinal;
  frame.content = content;
  frame.isMasked = isMasked;
  return frame;
}
}  // namespace

Q_DECLARE_METATYPE(QList<Frame>)

class WebSocketFramesTest : public QObject {
  Q_OBJECT

 private slots:
  void decode_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<QByteArray>("remainder");

    const QString hello = QStringLiteral("48656c6c6f");
    QTest::newRow("empty") << QByteArray() << QStringList() << QByteArray();
    QTest::newRow("one byte") << Hex("81") << QStringList() << Hex("81");
    QTest::newRow("single unmasked text") << Hex("810548656c6c6f") << QStringList{"1 1 0 " + hello} << QByteArray();
    QTest::newRow("single masked text") << Hex("818537fa213d7f9f4d5158") << QStringList{"1 1 1 " + hello}
                                        << QByteArray();
    QTest::newRow("fragmented text") << Hex("010348656c80026c6f") << QStringList{"0 1 0 48656c", "1 0 0 6c6f"}
                                     << QByteArray();
    QTest::newRow("unmasked ping") << Hex("890548656c6c6f") << QStringList{"1 9 0 " + hello} << QByteArray();
    QTest::newRow("masked pong") << Hex("8a8537fa213d7f9f4d5158") << QStringList{"1 10 1 " + hello} << QByteArray();
    QTest::newRow("256-byte binary") << Hex("827e0100") + FramePattern(256)
                                     << QStringList{"1 2 0 " + QString::fromLatin1(FramePattern(256).toHex())}
                                     << QByteArray();
    QTest::newRow("64 KiB binary") << Hex("827f0000000000010000") + FramePattern(65536)
                                   << QStringList{"1 2 0 " + QString::fromLatin1(FramePattern(65536).toHex())}
                                   << QByteArray();
    QTest::newRow("mask bit with length 0 has no key")
        << Hex("8980810161") << QStringList{"1 9 1 ", "1 1 0 61"} << QByteArray();
    QTest::newRow("masked length 3, then the next frame")
        << Hex("828301020304616263") + Hex("8100") << QStringList{"1 2 1 606060", "1 1 0 "} << QByteArray();
    QTest::newRow("two frames and half a frame")
        << Hex("810161810162820301") << QStringList{"1 1 0 61", "1 1 0 62"} << Hex("820301");
    QTest::newRow("16-bit length cut off") << Hex("827e01") << QStringList() << Hex("827e01");
    QTest::newRow("64-bit length cut off") << Hex("827f000000") << QStringList() << Hex("827f000000");
    QTest::newRow("masking key cut off") << Hex("81850102") << QStringList() << Hex("81850102");
    QTest::newRow("masked payload cut off stays masked")
        << Hex("818537fa213d7f9f") << QStringList() << Hex("818537fa213d7f9f");
    QTest::newRow("non-final text is not checked for UTF-8")
        << Hex("0102c328") << QStringList{"0 1 0 c328"} << QByteArray();
    QTest::newRow("longer length form than needed")
        << Hex("827e0003010203") << QStringList{"1 2 0 010203"} << QByteArray();
    QTest::newRow("empty final text") << Hex("8100") << QStringList{"1 1 0 "} << QByteArray();
    const QByteArray closing = Hex("03e8") + QByteArray(123, 'r');
    QTest::newRow("close of 125 bytes") << Hex("887d") + closing
                                        << QStringList{"1 8 0 " + QString::fromLatin1(closing.toHex())} << QByteArray();
    QTest::newRow("empty close") << Hex("8800") << QStringList{"1 8 0 "} << QByteArray();
  }
  void decode() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, frames);
    QFETCH(QByteArray, remainder);
    QByteArray rest = "previous";
    QCOMPARE(DescribeAll(Frame::Decode(input, rest)), frames);
    QCOMPARE(rest, remainder);
  }

  void decodeFailures_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");
    const QString invalidType = QStringLiteral("Packet type is invalid");
    const QString notUTF8 = QStringLiteral("The data was not valid UTF-8");
    for (int type : {3, 4, 5, 6, 7, 11, 12, 13, 14, 15}) {
      QTest::addRow("type %d", type) << QByteArray(1, char(0x80 | type)) + Hex("00") << invalidType;
    }
    QTest::newRow("reserved bit 1") << Hex("c10161") << invalidType;
    QTest::newRow("reserved bit 2") << Hex("a100") << invalidType;
    QTest::newRow("reserved bit 3") << Hex("9100") << invalidType;
    QTest::newRow("good frame before a bad one") << Hex("810161c100") << invalidType;
    QTest::newRow("final text not UTF-8") << Hex("8102c328") << notUTF8;
    QTest::newRow("overlong form") << Hex("8102c080") << notUTF8;
    QTest::newRow("surrogate") << Hex("8103eda080") << notUTF8;
    QTest::newRow("beyond U+10FFFF") << Hex("8104f4908080") << notUTF8;
    QTest::newRow("sequence cut short") << Hex("8102e282") << notUTF8;
    QTest::newRow("fragmented ping") << Hex("0900") << QStringLiteral("Control frame is fragmented");
    QTest::newRow("fragmented close") << Hex("0800") << QStringLiteral("Control frame is fragmented");
    QTest::newRow("close with one byte") << Hex("880103") << QStringLiteral("Close frame carries a one-byte payload");
    QTest::newRow("close code 1005") << Hex("880203ed") << QStringLiteral("Close code 1005 is invalid");
    QTest::newRow("close code 2999") << Hex("88020bb7") << QStringLiteral("Close code 2999 is invalid");
    QTest::newRow("close reason not UTF-8") << Hex("880303e8ff") << notUTF8;
    QTest::newRow("ping of 126 bytes, refused on its header")
        << Hex("897e007e") << QStringLiteral("Control frame is too long");
    QTest::newRow("64-bit length with its top bit")
        << Hex("827f8000000000000000") << QStringLiteral("Frame length is invalid");
    QTest::newRow("one byte beyond the bound, refused on its header")
        << Hex("827f0000000001000001") << QStringLiteral("Frame is too large");
  }
  void decodeFailures() {
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    QByteArray rest = "kept";
    QCOMPARE(RaisedMessage([&] { Frame::Decode(input, rest); }), message);
    QCOMPARE(rest, QByteArray("kept"));
    // The same bytes arriving one at a time fail alike.
    FrameReader reader;
    QCOMPARE(RaisedMessage([&] {
               for (char byte : input) DescribeRead(reader, QByteArrayView(&byte, 1));
             }),
             message);
  }

  void frameAtTheBoundIsAccepted() {
    const qint64 size = FrameReader::kMaxFrameBytes;
    QByteArray input = Hex("827f") + QByteArray(8, '\0');
    for (int i = 0; i < 8; ++i) input[2 + i] = char(size >> (8 * (7 - i)));
    input += QByteArray(size, 'x');
    QByteArray rest;
    const QList<Frame> frames = Frame::Decode(input, rest);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().content.size(), size);
    QVERIFY(rest.isEmpty());
  }

  // However a stream is cut into reads, the same frames come out, and what is held between reads
  // is exactly the incomplete frame.
  void splitReads() {
    const QByteArray stream = Hex("010348656c") + Hex("8a8537fa213d7f9f4d5158") + Hex("80026c6f") + Hex("827e0100") +
                              FramePattern(256) + Hex("8980") + Hex("8100") + Hex("828301020304616263");
    QByteArray rest;
    const QStringList whole = DescribeAll(Frame::Decode(stream, rest));
    QCOMPARE(whole.size(), 7);
    QVERIFY(rest.isEmpty());
    for (qsizetype step = 1; step <= 40; ++step) {
      FrameReader reader;
      QStringList inReads;
      for (qsizetype pos = 0; pos < stream.size(); pos += step) {
        const QByteArrayView chunk = QByteArrayView(stream).sliced(pos, qMin(step, stream.size() - pos));
        inReads << DescribeRead(reader, chunk);
        QByteArray expectedPending;
        Frame::Decode(QByteArrayView(stream).first(pos + chunk.size()), expectedPending);
        QCOMPARE(reader.Pending(), expectedPending);
      }
      QCOMPARE(inReads, whole);
      QVERIFY(reader.Pending().isEmpty());
    }
  }

  void encode_data() {
    QTest::addColumn<qint64>("type");
    QTest::addColumn<bool>("isFinal");
    QTest::addColumn<bool>("isMasked");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("text abc") << qint64(Message::Text) << true << false << QByteArray("abc") << Hex("8103");
    QTest::newRow("single unmasked text")
        << qint64(Message::Text) << true << false << QByteArray("Hello") << Hex("8105");
    QTest::newRow("first fragment") << qint64(Message::Text) << false << false << QByteArray("Hel") << Hex("0103");
    QTest::newRow("last fragment") << qint64(Message::Continuation) << true << false << QByteArray("lo") << Hex("8002");
    QTest::newRow("ping") << qint64(Message::Ping) << true << false << QByteArray("Hello") << Hex("8905");
    QTest::newRow("125 bytes") << qint64(Message::Binary) << true << false << FramePattern(125) << Hex("827d");
    QTest::newRow("126 bytes") << qint64(Message::Binary) << true << false << FramePattern(126) << Hex("827e007e");
    QTest::newRow("256 bytes") << qint64(Message::Binary) << true << false << FramePattern(256) << Hex("827e0100");
    QTest::newRow("65535 bytes") << qint64(Message::Binary) << true << false << FramePattern(65535) << Hex("827effff");
    QTest::newRow("empty ping, masking asked for")
        << qint64(Message::Ping) << true << true << QByteArray() << Hex("8900");
    QTest::newRow("empty close, masking asked for")
        << qint64(Message::Close) << true << true << QByteArray() << Hex("8800");
    QTest::newRow("65536 bytes") << qint64(Message::Binary) << true << false << FramePattern(65536)
                                 << Hex("827f0000000000010000");
  }
  void encode() {
    QFETCH(qint64, type);
    QFETCH(bool, isFinal);
    QFETCH(bool, isMasked);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, header);
    const Frame frame = MakeFrame(Message::Types(type), isFinal, content, isMasked);
    QCOMPARE(frame.ToString(), header + content);
    QCOMPARE(QByteArray(frame), header + content);
  }

  void maskedEncode_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QByteArray>("lengthBytes");
    QTest::newRow("1 byte") << qsizetype(1) << Hex("81");
    QTest::newRow("5 bytes") << qsizetype(5) << Hex("85");
    QTest::newRow("126 bytes") << qsizetype(126) << Hex("fe007e");
    QTest::newRow("65536 bytes") << qsizetype(65536) << Hex("ff0000000000010000");
  }
  void maskedEncode() {
    QFETCH(qsizetype, size);
    QFETCH(QByteArray, lengthBytes);
    const Frame frame = MakeFrame(Message::Binary, true, FramePattern(size), true);
    const QByteArray first = frame.ToString();
    const QByteArray second = frame.ToString();
    QCOMPARE(first.left(1 + lengthBytes.size()), Hex("82") + lengthBytes);
    QCOMPARE(first.size(), 1 + lengthBytes.size() + 4 + size);
    // A fresh key each time.
    QVERIFY(first.mid(1 + lengthBytes.size(), 4) != second.mid(1 + lengthBytes.size(), 4));
    for (const QByteArray& wire : {first, second}) {
      QByteArray rest;
      const QList<Frame> frames = Frame::Decode(wire, rest);
      QCOMPARE(frames.size(), 1);
      QCOMPARE(frames.first().content, FramePattern(size));
      QVERIFY(frames.first().isMasked);
    }
    QCOMPARE(frame.content, FramePattern(size));
  }

  void isTypeValid() {
    for (qint64 type = -2; type <= 130; ++type) {
      const bool expected = type == 0 || type == 1 || type == 2 || type == 8 || type == 9 || type == 10;
      QCOMPARE(Message::IsTypeValid(type), expected);
    }
  }

  void nextFrameSplitsData() {
    Message message;
    message.type = Message::Binary;
    message.useMask = true;
    message.setContent(FramePattern(70000));
    QStringList shapes;
    QByteArray joined;
    while (const std::optional<Frame> frame = message.NextFrame(32767)) {
      shapes << QStringLiteral("%1 %2 %3 %4")
                    .arg(qint64(frame->type))
                    .arg(int(frame->isFinal))
                    .arg(int(frame->isMasked))
                    .arg(frame->content.size());
      joined += frame->content;
    }
    QCOMPARE(shapes, (QStringList{"2 0 1 32767", "0 0 1 32767", "0 1 1 4466"}));
    QCOMPARE(joined, FramePattern(70000));
    QVERIFY(message.isEOF());
    QVERIFY(!message.NextFrame(32767));

    message.Reset();
    const std::optional<Frame> again = message.NextFrame(0);
    QVERIFY(again);
    QCOMPARE(again->type, Message::Binary);
    QVERIFY(again->isFinal);
    QCOMPARE(again->content, FramePattern(70000));
  }

  void nextFrameOfEmptyMessage() {
    Message message;
    message.type = Message::Text;
    QVERIFY(message.isEOF());
    QVERIFY(!message.NextFrame(32767));
  }

  void nextFrameOfControlMessage_data() {
    QTest::addColumn<qint64>("maxSize");
    QTest::newRow("larger") << qint64(1000);
    QTest::newRow("smaller") << qint64(10);
    QTest::newRow("whole") << qint64(0);
  }
  void nextFrameOfControlMessage() {
    QFETCH(qint64, maxSize);
    Message message;
    message.type = Message::Ping;
    message.setContent(FramePattern(200));
    const std::optional<Frame> first = message.NextFrame(maxSize);
    const std::optional<Frame> second = message.NextFrame(maxSize);
    QVERIFY(first && second);
    QCOMPARE(Describe(*first), "0 9 0 " + QString::fromLatin1(FramePattern(125).toHex()));
    QCOMPARE(Describe(*second), "1 0 0 " + QString::fromLatin1(FramePattern(200).mid(125).toHex()));
    QVERIFY(!message.NextFrame(maxSize));
  }

  void addFrame() {
    Message message(MakeFrame(Message::Text, false, "Hel"));
    QCOMPARE(message.type, Message::Text);
    QVERIFY(!message.isComplete);

    QCOMPARE(RaisedMessage([&] { message.AddFrame(MakeFrame(Message::Binary, true, "x")); }),
             QStringLiteral("Frame type must match message type"));
    QCOMPARE(message.content(), QByteArray("Hel"));
    QVERIFY(!message.isComplete);

    message.AddFrame(MakeFrame(Message::Continuation, false, "l"));
    QVERIFY(!message.isComplete);
    message.AddFrame(MakeFrame(Message::Continuation, true, "o"));
    QVERIFY(message.isComplete);
    QCOMPARE(message.content(), QByteArray("Hello"));
  }

  void addFrameChecksWholeText_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<QString>("message");
    QTest::newRow("character split over fragments") << Hex("e282") << Hex("ac") << QString();
    QTest::newRow("invalid only when joined")
        << Hex("c3") << Hex("28") << QStringLiteral("The data was not valid UTF-8");
  }
  void addFrameChecksWholeText() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, last);
    QFETCH(QString, message);
    Message text(MakeFrame(Message::Text, false, first));
    QCOMPARE(RaisedMessage([&] { text.AddFrame(MakeFrame(Message::Continuation, true, last)); }), message);
    QVERIFY(text.isComplete);
    QCOMPARE(text.content(), first + last);
  }

  // Data frames in, messages out: one line per frame, "message TYPE HEX", "error TEXT",
  // "fail TEXT" (the connection must end) or "" (the frame waits for more).
  void assembler_data() {
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<QStringList>("results");
    const Frame textStart = MakeFrame(Message::Text, false, "Hel");
    const Frame textEnd = MakeFrame(Message::Continuation, true, "lo");
    QTest::newRow("whole messages") << QList<Frame>{MakeFrame(Message::Text, true, "a"),
                                                    MakeFrame(Message::Binary, true, "b")}
                                    << QStringList{"message 1 61", "message 2 62"};
    QTest::newRow("fragments") << QList<Frame>{textStart, MakeFrame(Message::Continuation, false, "l"),
                                               MakeFrame(Message::Continuation, true, "o")}
                               << QStringList{"", "", "message 1 48656c6c6f"};
    QTest::newRow("continuation without a message")
        << QList<Frame>{MakeFrame(Message::Continuation, true, "x"), MakeFrame(Message::Text, true, "a")}
        << QStringList{"error A continuation packet was received out of order", "message 1 61"};
    QTest::newRow("data frame inside a fragmented message")
        << QList<Frame>{textStart, MakeFrame(Message::Binary, true, "x")}
        << QStringList{"", "fail A new packet arrived before the previous message was completed"};
    QTest::newRow("text frame inside a fragmented message")
        << QList<Frame>{textStart, MakeFrame(Message::Text, false, "x")}
        << QStringList{"", "fail A new packet arrived before the previous message was completed"};
    QTest::newRow("fragmented text not UTF-8, then the next message")
        << QList<Frame>{MakeFrame(Message::Text, false, Hex("c3")), MakeFrame(Message::Continuation, true, Hex("28")),
                        textStart, textEnd}
        << QStringList{"", "error The data was not valid UTF-8", "", "message 1 48656c6c6f"};
    QTest::newRow("message beyond the bound")
        << QList<Frame>{MakeFrame(Message::Binary, false, QByteArray(8, 'x')),
                        MakeFrame(Message::Continuation, true, QByteArray(3, 'x'))}
        << QStringList{"", "fail WebSocket message is too large"};
    QTest::newRow("message at the bound") << QList<Frame>{MakeFrame(Message::Binary, false, QByteArray(8, 'x')),
                                                          MakeFrame(Message::Continuation, true, QByteArray(2, 'y'))}
                                          << QStringList{"", "message 2 78787878787878787979"};
  }

  void assembler() {
    QFETCH(QList<Frame>, frames);
    QFETCH(QStringList, results);
    MessageAssembler assembler(10);
    QStringList actual;
    for (const Frame& frame : frames) {
      try {
        const MessageAssembler::Outcome outcome = assembler.Add(frame);
        if (outcome.message) {
          actual << QStringLiteral("message %1 %2")
                        .arg(qint64(outcome.message->type))
                        .arg(QString::fromLatin1(outcome.message->content().toHex()));
        } else {
          actual << (outcome.error.isEmpty() ? QString() : "error " + outcome.error);
        }
      } catch (const WebSocketException& e) {
        actual << "fail " + e.Message();
        break;
      }
    }
    QCOMPARE(actual, results);
  }
};

VS_TEST(WebSocketFramesTest)
#include "WebSocketFrames_test.moc"
