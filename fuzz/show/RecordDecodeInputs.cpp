// Feeds arbitrary record files to the decoders of triggers, stations, pages, the text records and
// the input triggers. Input: one byte that picks the kind (taken mod the number of kinds), then the
// file image. A binary image that decodes must encode to an image that decodes and encodes to the
// same bytes again; the station's configuration text must survive the same trip.
#include <cstdint>
#include <cstdlib>

#include "Resource.h"
#include "ShowRecordKinds.h"

namespace {
const char* const kFileNames[] = {"1.button",  "1.contact", "1.control", "0.page",    "1.macro",
                                  "1.script",  "1.rule",    "1.group",   "1.output",  "1.port",
                                  "1.dmxtrig", "1.midi",    "1.serial",  "1.tcevent", "station.cfg"};
constexpr size_t kKinds = sizeof kFileNames / sizeof kFileNames[0];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QString fileName = QLatin1String(kFileNames[data[0] % kKinds]);
  const QByteArray image(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

  const std::shared_ptr<Resource> record = ShowRecordKinds::FromFileName(fileName);
  record->SetStringValue(image);
  const QByteArray encoded = record->StringValue();
  (void)record->IsEmpty();
  (void)record->IDString();

  const std::shared_ptr<Resource> again = record->Clone();
  const QByteArray reencoded = again->StringValue();
  if (reencoded != encoded) {
    // The station's text goes through the configuration writer: its second writing must be stable.
    const std::shared_ptr<Resource> third = again->Clone();
    if (third->StringValue() != reencoded) abort();
    if (fileName != QLatin1String("station.cfg")) abort();
  }
  return 0;
}
