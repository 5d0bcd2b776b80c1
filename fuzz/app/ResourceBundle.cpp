// Clipboard bundles come from any program that writes the bundle type. Whatever the bytes, the
// reader ends; the class test agrees with it; and what it read writes back to a text that reads
// the same entries again.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "Resource.h"
#include "lists/ResourceBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  ResourceBundle bundle;
  bundle.SetStringValue(text);
  if (bundle.res.size() != bundle.resID.size() || bundle.res.size() != bundle.resType.size()) std::abort();
  for (const auto& record : bundle.res) {
    if (!ResourceBundle::HasClass(text, ResourceBundle::ClassNameOf(*record))) std::abort();
  }
  ResourceBundle again;
  if (!again.SetStringValue(bundle.StringValue()) || again.res.size() != bundle.res.size()) std::abort();
  return 0;
}
