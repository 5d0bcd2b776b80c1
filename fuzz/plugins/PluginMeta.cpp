// The "meta.json" of a plugin package: whatever it holds, a name read from it is one that may go
// into a command line, and the reload command built from it holds no other quote.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "PluginPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::optional<PluginPackage::Meta> meta = PluginPackage::MetaFromText(bytes);
  if (!meta) return 0;
  if (!PluginPackage::IsSafeName(meta->name)) std::abort();
  if (PluginPackage::ReloadCommand(meta->name).count(u'\'') != 2) std::abort();
  (void)PluginPackage::QuestionFor(meta->name, QStringLiteral("1.0"), meta->version);
  return 0;
}
