// Reads arbitrary bytes as a GDTF package (zip, or any archive the reader takes) or, failing
// that, as the description text itself, then builds the fixture description and fixture profile
// of every mode. Errors must come back as values or RuntimeException, never as crashes.
#include <QByteArray>
#include <cstdint>

#include "DebugExtensions.h"
#include "GDTFHelpers.h"
#include "RuntimeException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (DebugExtensions::SetLogSink([](const QString&) {}), true);
  (void)quiet;
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QByteArray xml = bytes;
  std::vector<GDTFHelpers::PackageEntry> entries;
  QString error;
  if (GDTFHelpers::ReadPackage(bytes, entries, error)) {
    for (const GDTFHelpers::PackageEntry& entry : entries)
      if (entry.name == QLatin1String("description.xml")) xml = entry.data;
  }
  const auto definition = GDTFHelpers::LoadGDTFDescription(xml, QString());
  if (!definition) return 0;
  for (const auto& mode : definition->modes) {
    try {
      QStringList problems;
      const GDTFHelpers::json description = GDTFHelpers::MakeJSONFromDMXMode(*mode, &problems);
      (void)GDTFHelpers::DescriptionText(description);
      QStringList warnings;
      GDTFHelpers::MakeCFGFromJSON(description, &warnings)->StringValue(0);
    } catch (const RuntimeException&) {
    }
  }
  return 0;
}
