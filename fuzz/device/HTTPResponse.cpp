// Replies come from devices on the network. The first input byte chooses how the rest is cut
// into receive events; however it is cut, and whether body bytes are handed over, read straight
// into the body or taken as they arrive, the parser must reach the same outcome and body as when
// it gets everything at once, and stay within its limits.
#include <cstring>

#include "transport/HTTPResponseParser.h"

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const qsizetype step = data[0] % 64 + 1;
  const QByteArrayView input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

  HTTPResponseParser whole;
  QByteArray wholeFresh = whole.Feed(input);
  whole.FinishAtClose();

  HTTPResponseParser pieces;
  QByteArray piecesFresh;
  for (qsizetype pos = 0; pos < input.size() && pieces.outcome() == HTTPResponseParser::Outcome::NeedMore;
       pos += step) {
    piecesFresh += pieces.Feed(input.sliced(pos, qMin(step, input.size() - pos)));
  }
  pieces.FinishAtClose();

  // A receiver that reads body bytes straight into the body whenever the parser allows it.
  HTTPResponseParser direct;
  for (qsizetype pos = 0; pos < input.size() && direct.outcome() == HTTPResponseParser::Outcome::NeedMore;) {
    const qsizetype piece = qMin(step, input.size() - pos);
    if (direct.ReceivingBody()) {
      const qint64 stored = direct.ReceiveBody([&](char* destination, qint64 room) {
        Check(room > 0);
        const qsizetype count = qMin<qsizetype>(piece, room);
        memcpy(destination, input.data() + pos, size_t(count));
        return qint64(count);
      });
      Check(stored > 0);
      pos += stored;
    } else {
      direct.Consume(input.sliced(pos, piece));
      pos += piece;
    }
  }
  direct.FinishAtClose();

  // A holder that takes the body as it arrives, the bound counting what it took.
  HTTPResponseParser streamed(HTTPResponseParser::kMaxBodyBytes, HTTPResponseParser::BodyUse::Streamed);
  QByteArray taken;
  for (qsizetype pos = 0; pos < input.size() && streamed.outcome() == HTTPResponseParser::Outcome::NeedMore;
       pos += step) {
    streamed.Consume(input.sliced(pos, qMin(step, input.size() - pos)));
    Check(streamed.body().capacity() <= HTTPResponseParser::kBodyGrowthBytes + step);
    taken += streamed.TakeBody();
  }
  streamed.FinishAtClose();
  taken += streamed.TakeBody();

  Check(whole.outcome() == direct.outcome());
  Check(whole.error() == direct.error());
  Check(whole.body() == direct.body());
  Check(whole.status() == direct.status());
  Check(whole.outcome() == pieces.outcome());
  Check(whole.error() == pieces.error());
  Check(whole.body() == pieces.body());
  Check(whole.status() == pieces.status());
  Check(whole.outcome() == streamed.outcome());
  Check(whole.error() == streamed.error());
  Check(whole.body() == taken);
  Check(whole.body().size() <= HTTPResponseParser::kMaxBodyBytes);
  if (whole.outcome() == HTTPResponseParser::Outcome::Complete) {
    Check(wholeFresh == whole.body());
    Check(piecesFresh == pieces.body());
  }
  return 0;
}
