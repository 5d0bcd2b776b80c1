// The answer to the opening handshake comes from the device. The first input byte chooses how the
// rest is cut into reads; however it is cut, the reader must find the same end of the header
// block, hand the same bytes on as frames, stay within its bound and reach the same verdict.
#include "transport/WebSocketHandshake.h"

using WebSockets::HandshakeReply;

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const qsizetype step = data[0] % 64 + 1;
  const QByteArrayView input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  // The sample key of the protocol's description, so that seeds can carry its accept value.
  const QByteArray key = "dGhlIHNhbXBsZSBub25jZQ==";
  const QStringList protocols{QStringLiteral("vsws")};

  HandshakeReply whole;
  whole.Feed(input);

  // As the client does: reads stop going to the reader once the block is complete.
  HandshakeReply inReads;
  qsizetype pos = 0;
  while (pos < input.size() && inReads.progress() == HandshakeReply::Progress::NeedMore) {
    const qsizetype n = qMin(step, input.size() - pos);
    inReads.Feed(input.sliced(pos, n));
    pos += n;
  }

  Check(whole.progress() == inReads.progress());
  if (whole.progress() != HandshakeReply::Progress::Complete) return 0;
  Check(whole.status() == inReads.status());
  Check(whole.rest() == inReads.rest() + input.sliced(pos).toByteArray());
  Check(input.endsWith(whole.rest()));
  Check(input.size() - whole.rest().size() <= HandshakeReply::kMaxBytes);

  const WebSockets::HandshakeVerdict a = JudgeHandshake(whole, key, protocols);
  const WebSockets::HandshakeVerdict b = JudgeHandshake(inReads, key, protocols);
  Check(a.accepted == b.accepted && a.error == b.error && a.protocol == b.protocol);
  Check(a.accepted || !a.error.isEmpty() || whole.status() == 503);
  return 0;
}
