// A controller's processing log arrives in pieces of any size. Whatever the cut, the scanner must
// see "[Done]" and "[Error]" exactly when the whole log holds them (letter case ignored), and
// each marker in the piece where it ends. The first byte of the input picks the cuts.
#include <cstdlib>

#include "bundle/ProcessingLogScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned seed = data[0];
  const QByteArray log(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  ProcessingLogScanner scanner;
  qsizetype position = 0;
  qsizetype step = 0;
  while (position < log.size()) {
    const qsizetype length = qMin<qsizetype>(log.size() - position, 1 + (seed * 31 + step * 7) % 9);
    const QByteArray seen = log.left(position + length).toLower();
    const QByteArray before = log.left(position).toLower();
    const ProcessingLogScanner::Piece piece = scanner.Feed(QByteArrayView(log).sliced(position, length));
    // A marker ends in this piece when the log up to its end holds more of them than before it.
    if (piece.done != (seen.count("[done]") > before.count("[done]"))) std::abort();
    if (piece.error != (seen.count("[error]") > before.count("[error]"))) std::abort();
    position += length;
    ++step;
  }
  const QByteArray whole = log.toLower();
  if (scanner.sawDone() != whole.contains("[done]") || scanner.sawError() != whole.contains("[error]")) std::abort();
  return 0;
}
