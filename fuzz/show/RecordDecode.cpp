// Feeds arbitrary bytes to the decoder of every record kind, as a device file of that kind would
// arrive. Input: one byte that picks the kind (by the file name the record would come from), then
// the file image. Each decoded record is encoded, decoded again and cloned: the second image must
// read back to the same bytes.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "Resource.h"

namespace {
// One file of every record kind; the file name alone decides which record reads it.
const char* const kPaths[] = {
    "cues/1.50.cue",       "presets/Stage/3.preset", "presets/Stage/0.zone", "timers/1.timer",
    "stations/1/1.button", "stations/1/2.contact",   "controls/3.control",   "stations/1/station.cfg",
    "pages/1/0.page",      "macros/1.macro",         "scripts/1.script",     "rules/1.rule",
    "groups/1.group",      "outputs/1.output",       "ports/1.port",         "dmx/1.dmxtrig",
    "midi/1.midi",         "serial/1.serial",        "tc/00000001.tcevent",
};
constexpr size_t kKinds = sizeof kPaths / sizeof kPaths[0];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QString path = QString::fromLatin1(kPaths[data[0] % kKinds]);
  const QByteArray image(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

  const std::shared_ptr<Resource> record = Resource::FromPath(path);
  if (!record) std::abort();  // every listed kind has a record class
  record->SetStringValue(image);
  QByteArray encoded;
  try {
    encoded = record->StringValue();
  } catch (const RecordLimitException&) {
    return 0;  // a record its format cannot carry is refused, never written
  }
  (void)record->StoreRange();
  (void)record->FileName();

  const std::shared_ptr<Resource> copy = record->Clone();
  if (!copy) std::abort();
  // What a record writes, it reads back unchanged (a record that read nothing valid writes its
  // fresh state, which reads back too).
  if (!encoded.isEmpty() && copy->StringValue() != encoded) std::abort();
  return 0;
}
