// Any text the configuration reader accepts must write out and read back as the same tree, and
// the written text must be stable; a refused text must say why. A copy of a tree is the same tree,
// and comparing two trees answers what comparing their written texts does. Nothing may crash or
// overrun.
#include <cstdint>
#include <cstdlib>

#include "LibConfig.h"

namespace {

bool Same(const LibConfig::Config& a, const LibConfig::Config& b);

bool Same(const LibConfig::Value& a, const LibConfig::Value& b) {
  if (a.kind() != b.kind()) return false;
  if (a.IsText()) return a.Text() == b.Text();
  return !a.IsNode() || Same(*a.Node(), *b.Node());
}

bool Same(const QList<LibConfig::Value>& a, const QList<LibConfig::Value>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}

bool Same(const LibConfig::Config& a, const LibConfig::Config& b) {
  return a.names() == b.names() && Same(a.values(), b.values()) && Same(a.list(), b.list());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));

  QByteArray rest = text;
  while (!LibConfig::GetNextToken(rest).isEmpty()) {
  }

  LibConfig::Config first;
  if (!first.AddDataToConfig(text)) {
    if (first.parseError().isEmpty() || !first.names().isEmpty()) abort();
    return 0;
  }
  const QByteArray written = first.StringValue(0);
  LibConfig::Config second;
  if (!second.AddDataToConfig(written)) abort();
  if (!Same(first, second)) abort();
  if (second.StringValue(0) != written) abort();

  LibConfig::Config copy;
  copy.CopyFrom(first);
  if (!Same(first, copy) || !copy.WritesSameTextAs(first) || !second.WritesSameTextAs(first)) abort();
  // The first half of the text, read on its own, is another tree to compare with.
  LibConfig::Config half;
  if (half.AddDataToConfig(text.left(text.size() / 2)) &&
      half.WritesSameTextAs(first) != (half.StringValue(0) == written))
    abort();
  return 0;
}
