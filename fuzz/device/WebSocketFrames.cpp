// Frames come from the device on the live channel. The first input byte chooses how the rest is
// cut into reads; however it is cut, the reader must cut the same frames (or refuse with the same
// error) as when it gets everything at once, never hold more than its bound, and every frame must
// survive encoding and decoding again; a close frame must carry nothing or a code a peer may send.
// Data frames are assembled into messages as the client does: a data frame inside a fragmented
// message must be refused, no message may exceed the bound, and every message delivered must hold
// exactly the payloads of its frames.
#include <optional>

#include "transport/WebSocketFrames.h"

using WebSockets::Frame;
using WebSockets::FrameReader;
using WebSockets::Message;
using WebSockets::MessageAssembler;
using WebSockets::WebSocketException;

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool Same(const Frame& a, const Frame& b) {
  return a.content == b.content && a.isFinal == b.isFinal && a.isMasked == b.isMasked && a.type == b.type;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const qsizetype step = data[0] % 32 + 1;
  const QByteArrayView input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

  QList<Frame> whole;
  QByteArray remainder = "unchanged";
  QString wholeError;
  try {
    whole = Frame::Decode(input, remainder);
  } catch (const WebSocketException& e) {
    wholeError = e.Message();
    Check(remainder == "unchanged");
  }

  FrameReader reader;
  QList<Frame> inReads;
  QString readsError;
  try {
    for (qsizetype pos = 0; pos < input.size(); pos += step) {
      reader.Append(input.sliced(pos, qMin(step, input.size() - pos)));
      while (std::optional<Frame> frame = reader.Next()) inReads.append(std::move(*frame));
    }
  } catch (const WebSocketException& e) {
    readsError = e.Message();
  }
  Check(wholeError == readsError);
  if (!wholeError.isEmpty()) return 0;

  Check(whole.size() == inReads.size());
  // A close frame is empty or starts with a status code a peer may send.
  for (const Frame& frame : whole) {
    if (frame.type != Message::Close || frame.content.isEmpty()) continue;
    Check(frame.content.size() >= 2);
    const int code = (uchar(frame.content[0]) << 8) | uchar(frame.content[1]);
    Check((code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999));
  }
  Check(reader.Pending() == remainder);
  // A small bound, so that the fuzzer reaches it.
  constexpr qsizetype kBound = 4096;
  MessageAssembler assembler(kBound);
  QByteArray expected;  // the payloads of the pending message's frames so far
  for (qsizetype i = 0; i < whole.size(); ++i) {
    const Frame& frame = whole.at(i);
    Check(Same(frame, inReads.at(i)));
    Check(frame.content.size() <= FrameReader::kMaxFrameBytes);

    Frame copy = frame;
    copy.isMasked = !frame.content.isEmpty();
    QByteArray rest;
    const QList<Frame> again = Frame::Decode(copy.ToString(), rest);
    Check(again.size() == 1 && rest.isEmpty() && Same(again.first(), copy));

    if (frame.type != Message::Text && frame.type != Message::Binary && frame.type != Message::Continuation) continue;
    const bool wasPending = assembler.pending();
    try {
      const MessageAssembler::Outcome outcome = assembler.Add(frame);
      // A new message may start only when none is pending.
      Check(!wasPending || frame.type == Message::Continuation);
      if (frame.type != Message::Continuation) expected.clear();
      if (outcome.error.isEmpty() && (wasPending || frame.type != Message::Continuation)) expected += frame.content;
      if (outcome.message) {
        Check(outcome.message->isComplete && outcome.message->content() == expected);
        Check(outcome.message->content().size() <= kBound || !wasPending);
        Check(!assembler.pending());
      }
      if (!outcome.error.isEmpty()) Check(!assembler.pending());
    } catch (const WebSocketException&) {
      // Only a frame the protocol forbids, or one beyond the bound, ends the connection.
      Check(wasPending);
      assembler.Clear();
      expected.clear();
    }
  }
  return 0;
}
