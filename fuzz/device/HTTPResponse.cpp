// Replies come from devices on the network. The first input byte chooses how the rest is cut
// into receive events; however it is cut, the parser must reach the same outcome and body as
// when it gets everything at once, and stay within its limits.
#include "HTTPResponseParser.h"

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

  Check(whole.outcome() == pieces.outcome());
  Check(whole.error() == pieces.error());
  Check(whole.body() == pieces.body());
  Check(whole.status() == pieces.status());
  Check(whole.body().size() <= HTTPResponseParser::kMaxBodyBytes);
  if (whole.outcome() == HTTPResponseParser::Outcome::Complete) {
    Check(wholeFresh == whole.body());
    Check(piecesFresh == pieces.body());
  }
  return 0;
}
