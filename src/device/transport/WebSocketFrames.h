#pragma once
// The framing layer of the WebSocket protocol (RFC 6455) on the client side: one frame to and from
// its wire bytes, and one message split into frames or assembled from them. No extension is
// supported, so the three reserved bits must be clear. Multi-byte numbers on the wire are
// big-endian.
//
// Departures from RFC 6455 that the controller relies on: a frame with an empty payload goes out
// without MASK bit and key even when masking was asked for, and on receipt a frame with MASK set
// and length 0 carries no key; masked frames from the peer are unmasked and accepted.
//
// Received text payloads are checked to be UTF-8 (overlong forms, surrogates and code points
// beyond U+10FFFF are refused).
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "RuntimeException.h"

namespace WebSockets {

// Raised by the framing layer and by the client on input it cannot use.
class WebSocketException : public RuntimeException {
 public:
  explicit WebSocketException(const QString& message) : RuntimeException(message) {}
};

class Frame;

class Message {
 public:
  // The frame types (opcodes).
  enum Types : qint64 {
    Continuation = 0,
    Text = 1,
    Binary = 2,
    Close = 8,
    Ping = 9,
    Pong = 10,
  };
  // Stands in a type field until the type is known; it is no frame type.
  static constexpr Types kNoType = Types(-1);
  // Control frames carry at most this many payload bytes.
  static constexpr qsizetype kMaxControlPayload = 125;

  Message() = default;
  // An empty message with the frame added (AddFrame).
  explicit Message(const Frame& frame);

  // True for 0, 1, 2, 8, 9 and 10.
  static bool IsTypeValid(qint64 type);

  // Adds a received frame. A frame that is neither a continuation nor of the message's type is
  // refused ("Frame type must match message type") and the message stays unchanged. When the frame
  // completes a text message that is not UTF-8, "The data was not valid UTF-8" is raised; the
  // message then keeps the content and stays complete.
  void AddFrame(const Frame& frame);

  // The next frame to send, at most maxSize payload bytes (the whole rest when maxSize <= 0;
  // control messages always 125); none once every byte was handed out.
  std::optional<Frame> NextFrame(qint64 maxSize);
  // Hands the message out again from its first byte.
  void Reset() { mFramePositionIndex = 1; }

  const QByteArray& content() const { return mContent; }
  // Replaces the content; the send position stays where it is.
  void setContent(const QByteArray& content) { mContent = content; }
  // True when every byte was handed out (always for empty content). EOF itself is the C library's macro.
  bool isEOF() const { return mContent.size() < mFramePositionIndex; }

  Types type = kNoType;
  // Frames made by NextFrame are masked.
  bool useMask = false;
  // The last frame added was final.
  bool isComplete = false;

 private:
  QByteArray mContent;
  // Next byte to send, counted from 1.
  qint64 mFramePositionIndex = 1;
};

class Frame {
 public:
  // The frame's wire bytes. A masked frame draws a fresh key from the system's secure random
  // source on every call; the content itself is not changed.
  QByteArray ToString() const;
  explicit operator QByteArray() const { return ToString(); }

  // Every complete frame in bytes, in order; remainder becomes the bytes from the first
  // incomplete frame on (empty when all were used). On WebSocketException nothing is returned and
  // remainder keeps its value.
  static QList<Frame> Decode(QByteArrayView bytes, QByteArray& remainder);

  // The payload, unmasked.
  QByteArray content;
  bool isFinal = true;
  // Sending: mask the payload. Received: the MASK bit as it came.
  bool isMasked = false;
  Message::Types type = Message::kNoType;
};

// Puts received data frames (text, binary, continuation) together into messages, one message at
// a time: control frames may come between the fragments of a message, data frames may not.
class MessageAssembler {
 public:
  struct Outcome {
    // The message the frame completed, if any.
    std::optional<Message> message;
    // Not empty when the frame was dropped, or ended a message that was dropped: why. The
    // connection goes on.
    QString error;
  };

  // maxBytes: the largest message accepted, however many frames it comes in.
  explicit MessageAssembler(qsizetype maxBytes) : mMaxBytes(maxBytes) {}

  // Takes the next data frame. A continuation with no message to continue is dropped ("A
  // continuation packet was received out of order"); a fragmented text message that completes
  // as no UTF-8 is dropped ("The data was not valid UTF-8"). Raises WebSocketException, after
  // which the connection must fail, for a text or binary frame in the middle of a fragmented
  // message ("A new packet arrived before the previous message was completed") and for a message
  // beyond the bound ("WebSocket message is too large"); the assembler is then to be cleared.
  Outcome Add(const Frame& frame);
  void Clear() { mPending.reset(); }
  // True while a fragmented message waits for its next frame.
  bool pending() const { return mPending.has_value(); }

 private:
  qsizetype mMaxBytes;
  std::optional<Message> mPending;
};

// Cuts the frames out of a byte stream that arrives in reads of any size, one frame at a time, so
// that a read of many small frames costs no more memory than its bytes. Each received byte is
// examined a fixed number of times, however the stream is cut, and the bytes of a frame not yet
// complete are kept only once.
class FrameReader {
 public:
  // A frame may announce at most this many payload bytes; more is refused as soon as its header
  // is in, before the payload is waited for.
  static constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;

  // Appends received bytes.
  void Append(QByteArrayView bytes) { mBuffer.append(bytes); }
  // The next complete frame of the bytes appended; none until one has fully arrived. Raises
  // WebSocketException on a frame that cannot be used: "Packet type is invalid" (also for a set
  // reserved bit), "The data was not valid UTF-8" (final text frame), "Control frame is
  // fragmented", "Control frame is too long" (over 125 bytes), "Frame length is invalid" (64-bit
  // length with its top bit set) and "Frame is too large" (over kMaxFrameBytes). After an
  // exception the reader is to be cleared.
  std::optional<Frame> Next();
  // The bytes of the incomplete frame held for the next Append.
  QByteArray Pending() const { return mBuffer.mid(mPosition); }
  void Clear();

 private:
  QByteArray mBuffer;
  // First byte of mBuffer not yet cut into a frame.
  qsizetype mPosition = 0;
};

}  // namespace WebSockets

// Lists of frames and messages grow by moving their bytes, not element by element.
Q_DECLARE_TYPEINFO(WebSockets::Frame, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(WebSockets::Message, Q_RELOCATABLE_TYPE);
