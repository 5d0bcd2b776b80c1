// Frames come from the device on the live channel. The first input byte chooses how the rest is
// cut into reads; however it is cut, the reader must cut the same frames (or refuse with the same
// error) as when it gets everything at once, never hold more than its bound, and every frame must
// survive encoding and decoding again. Fragments are assembled as the client does.
#include <optional>

#include "transport/WebSocketFrames.h"

using WebSockets::Frame;
using WebSockets::FrameReader;
using WebSockets::Message;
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
      inReads += reader.Feed(input.sliced(pos, qMin(step, input.size() - pos)));
    }
  } catch (const WebSocketException& e) {
    readsError = e.Message();
  }
  Check(wholeError == readsError);
  if (!wholeError.isEmpty()) return 0;

  Check(whole.size() == inReads.size());
  Check(reader.Pending() == remainder);
  std::optional<Message> pending;
  for (qsizetype i = 0; i < whole.size(); ++i) {
    const Frame& frame = whole.at(i);
    Check(Same(frame, inReads.at(i)));
    Check(frame.content.size() <= FrameReader::kMaxFrameBytes);

    Frame copy = frame;
    copy.isMasked = !frame.content.isEmpty();
    QByteArray rest;
    const QList<Frame> again = Frame::Decode(copy.ToString(), rest);
    Check(again.size() == 1 && rest.isEmpty() && Same(again.first(), copy));

    try {
      if (frame.type == Message::Continuation && pending) {
        pending->AddFrame(frame);
        if (pending->isComplete) pending.reset();
      } else if ((frame.type == Message::Text || frame.type == Message::Binary) && !frame.isFinal && !pending) {
        pending.emplace(frame);
      }
    } catch (const WebSocketException&) {
      pending.reset();
    }
  }
  return 0;
}
