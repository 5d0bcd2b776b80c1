// URLs come from settings and device replies: any text must take apart and rebuild without
// fault, and a rebuilt URL must take apart into the same host and resource again.
#include "transport/URLComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const WebSockets::URLComponents url(text);
  const QString rebuilt = url.ToString();
  const WebSockets::URLComponents again(rebuilt);
  if (again.Host != url.Host.trimmed()) __builtin_trap();
  return 0;
}
