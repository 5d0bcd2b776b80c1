#include "transport/WebSocketFrames.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <cstring>

namespace WebSockets {
namespace {
bool IsControl(qint64 type) { return type >= Message::Close; }

void RequireUTF8(QByteArrayView payload) {
  if (!payload.isValidUtf8()) throw WebSocketException(QStringLiteral("The data was not valid UTF-8"));
}

void ApplyMask(char* payload, qsizetype size, const uchar key[4]) {
  // Eight bytes at a time: a frame of megabytes is one pass over its words. Eight is a multiple of
  // the key's four, so the bytes after the last whole word meet the key where it left off.
  const uchar pattern[8] = {key[0], key[1], key[2], key[3], key[0], key[1], key[2], key[3]};
  quint64 word;
  std::memcpy(&word, pattern, sizeof word);
  qsizetype i = 0;
  for (; size - i >= 8; i += 8) {
    quint64 chunk;
    std::memcpy(&chunk, payload + i, sizeof chunk);
    chunk ^= word;
    std::memcpy(payload + i, &chunk, sizeof chunk);
  }
  for (; i < size; ++i) payload[i] = char(uchar(payload[i]) ^ key[i % 4]);
}

// A close frame's payload is empty, or a status code a peer may send followed by a UTF-8 reason.
void RequireValidClose(QByteArrayView payload) {
  if (payload.isEmpty()) return;
  if (payload.size() < 2) throw WebSocketException(QStringLiteral("Close frame carries a one-byte payload"));
  const quint16 code = qFromBigEndian<quint16>(payload.data());
  const bool valid = (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
  if (!valid) throw WebSocketException(QStringLiteral("Close code %1 is invalid").arg(code));
  RequireUTF8(payload.sliced(2));
}

// Cuts the frame that starts at position; false (position unchanged) while it has not fully
// arrived. Limits are checked as soon as the header gives them.
bool CutFrame(QByteArrayView data, qsizetype& position, Frame& frame) {
  const qsizetype available = data.size() - position;
  if (available < 2) return false;
  const uchar* head = reinterpret_cast<const uchar*>(data.data()) + position;
  const bool fin = head[0] & 0x80;
  // The reserved bits are read with the opcode, so a set one makes the type invalid.
  const qint64 type = head[0] & 0x7F;
  if (!Message::IsTypeValid(type)) throw WebSocketException(QStringLiteral("Packet type is invalid"));
  if (IsControl(type) && !fin) throw WebSocketException(QStringLiteral("Control frame is fragmented"));
  const bool maskBit = head[1] & 0x80;
  const quint8 lengthCode = head[1] & 0x7F;
  qsizetype headerSize = 2;
  quint64 length = lengthCode;
  if (lengthCode == 126) {
    headerSize += 2;
    if (available < headerSize) return false;
    length = qFromBigEndian<quint16>(head + 2);
  } else if (lengthCode == 127) {
    headerSize += 8;
    if (available < headerSize) return false;
    length = qFromBigEndian<quint64>(head + 2);
    if (length >> 63) throw WebSocketException(QStringLiteral("Frame length is invalid"));
  }
  if (IsControl(type) && length > quint64(Message::kMaxControlPayload)) {
    throw WebSocketException(QStringLiteral("Control frame is too long"));
  }
  if (length > quint64(FrameReader::kMaxFrameBytes)) throw WebSocketException(QStringLiteral("Frame is too large"));
  // An empty payload has no masking key even with the MASK bit set.
  const bool masked = maskBit && length > 0;
  const qsizetype keyOffset = headerSize;
  if (masked) headerSize += 4;
  if (available < headerSize || qsizetype(length) > available - headerSize) return false;

  frame.content = data.sliced(position + headerSize, qsizetype(length)).toByteArray();
  if (masked) ApplyMask(frame.content.data(), frame.content.size(), head + keyOffset);
  if (fin && type == Message::Text) RequireUTF8(frame.content);
  if (type == Message::Close) RequireValidClose(frame.content);
  frame.isFinal = fin;
  frame.isMasked = maskBit;
  frame.type = Message::Types(type);
  position += headerSize + qsizetype(length);
  return true;
}
}  // namespace

// ---- Message

Message::Message(const Frame& frame) { AddFrame(frame); }

bool Message::IsTypeValid(qint64 type) {
  switch (type) {
    case Continuation:
    case Text:
    case Binary:
    case Close:
    case Ping:
    case Pong:
      return true;
    default:
      return false;
  }
}

void Message::AddFrame(const Frame& frame) {
  if (type == kNoType) {
    type = frame.type;
  } else if (frame.type != Continuation && frame.type != type) {
    throw WebSocketException(QStringLiteral("Frame type must match message type"));
  }
  mContent.append(frame.content);
  isComplete = frame.isFinal;
  if (isComplete && type == Text) RequireUTF8(mContent);
}

std::optional<Frame> Message::NextFrame(qint64 maxSize) {
  if (isEOF()) return std::nullopt;
  if (IsControl(type)) {
    maxSize = kMaxControlPayload;
  } else if (maxSize <= 0) {
    maxSize = mContent.size();
  }
  Frame frame;
  const qsizetype start = qsizetype(mFramePositionIndex - 1);
  frame.content = mContent.mid(start, qsizetype(qMin<qint64>(maxSize, mContent.size() - start)));
  frame.type = mFramePositionIndex == 1 ? type : Continuation;
  mFramePositionIndex += frame.content.size();
  frame.isFinal = isEOF();
  frame.isMasked = useMask;
  return frame;
}

// ---- Frame

QByteArray Frame::ToString() const {
  const qsizetype n = content.size();
  const bool masked = isMasked && n > 0;
  QByteArray out;
  out.reserve(14 + n);
  out.append(char(uchar(type) | (isFinal ? 0x80 : 0)));
  const char maskBit = masked ? char(0x80) : char(0);
  if (n <= 125) {
    out.append(char(n) | maskBit);
  } else if (n <= 0xFFFF) {
    out.append(char(126) | maskBit);
    uchar length[2];
    qToBigEndian<quint16>(quint16(n), length);
    out.append(reinterpret_cast<const char*>(length), 2);
  } else {
    out.append(char(127) | maskBit);
    uchar length[8];
    qToBigEndian<quint64>(quint64(n), length);
    out.append(reinterpret_cast<const char*>(length), 8);
  }
  if (!masked) return out + content;
  const quint32 keyValue = QRandomGenerator::system()->generate();
  uchar key[4];
  qToBigEndian<quint32>(keyValue, key);
  out.append(reinterpret_cast<const char*>(key), 4);
  const qsizetype payloadStart = out.size();
  out.append(content);
  ApplyMask(out.data() + payloadStart, n, key);
  return out;
}

QList<Frame> Frame::Decode(QByteArrayView bytes, QByteArray& remainder) {
  FrameReader reader;
  reader.Append(bytes);
  QList<Frame> frames;
  while (std::optional<Frame> frame = reader.Next()) frames.append(std::move(*frame));
  remainder = reader.Pending();
  return frames;
}

// ---- MessageAssembler

MessageAssembler::Outcome MessageAssembler::Add(const Frame& frame) {
  Outcome outcome;
  if (frame.type != Message::Continuation) {
    if (mPending) {
      throw WebSocketException(QStringLiteral("A new packet arrived before the previous message was completed"));
    }
    if (frame.isFinal) {
      outcome.message.emplace(frame);
    } else {
      mPending.emplace(frame);
    }
    return outcome;
  }
  if (!mPending) {
    outcome.error = QStringLiteral("A continuation packet was received out of order");
    return outcome;
  }
  if (mPending->content().size() + frame.content.size() > mMaxBytes) {
    throw WebSocketException(QStringLiteral("WebSocket message is too large"));
  }
  try {
    mPending->AddFrame(frame);
  } catch (const WebSocketException& e) {
    // A message that cannot be delivered is dropped, so the next one can start.
    mPending.reset();
    outcome.error = e.Message();
    return outcome;
  }
  if (mPending->isComplete) {
    outcome.message = std::move(mPending);
    mPending.reset();
  }
  return outcome;
}

// ---- FrameReader

std::optional<Frame> FrameReader::Next() {
  Frame frame;
  if (!CutFrame(mBuffer, mPosition, frame)) return std::nullopt;
  // Drop the bytes already cut once they outweigh the rest, so that moving the rest down costs no
  // more than the bytes that were consumed.
  if (mPosition == mBuffer.size()) {
    mBuffer.truncate(0);
    mPosition = 0;
  } else if (mPosition >= mBuffer.size() - mPosition) {
    mBuffer.remove(0, mPosition);
    mPosition = 0;
  }
  return frame;
}

void FrameReader::Clear() {
  mBuffer.clear();
  mPosition = 0;
}

}  // namespace WebSockets
