// The decoder reads paths the controller reports; any text must decode without a fault, and
// whatever it decodes to must encode back to the same escapes (the controller's bytes).
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "URLEncoding.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}

void Check(const QString& text) {
  URLEncoding::URLDecode(text);
  for (const QString& encoded : {URLEncoding::URLEncodePath(text), URLEncoding::URLEncodeString(text)}) {
    Require(URLEncoding::URLEncodePath(URLEncoding::URLDecode(encoded)) == URLEncoding::URLEncodePath(text));
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  Check(QString::fromUtf8(bytes, qsizetype(size)));
  Check(QString::fromLatin1(bytes, qsizetype(size)));
  return 0;
}
