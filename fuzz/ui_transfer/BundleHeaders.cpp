// The headers of a controller's reply to a show download, one "Name: value" a line. Whatever
// they hold, the file name read from them is a plain name (no path, no control character, never
// "." or "..") and the size is never negative.
#include <cstdlib>

#include "bundle/BundleHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  QList<QPair<QByteArray, QByteArray>> headers;
  for (const QByteArray& line : input.split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
  }
  const BundleHeaders read = BundleHeaders::Read(headers);
  if (read.approxSize < 0) std::abort();
  const QString& name = read.downloadName;
  if (name.contains(u'/') || name.contains(u'\\') || name == QLatin1String(".") || name == QLatin1String(".."))
    std::abort();
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control) std::abort();
  return 0;
}
