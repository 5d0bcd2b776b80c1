// Feeds arbitrary "show.cfg" and "fixtures/patch.cfg" texts through the show and patch models
// and every query they answer. Input: one byte n (taken mod 9), n module ids, then the file text.
#include <cstdint>
#include <cstdlib>

#include "../../tests/show/ShowTestDoubles.h"
#include "AsyncItem.h"
#include "VSPatchConfig.h"
#include "VSShowConfig.h"

namespace {
constexpr qint64 kMaxPortsLooked = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t moduleCount = std::min<size_t>(data[0] % 9, size - 1);
  QList<quint8> modules;
  for (size_t i = 0; i < moduleCount; ++i) modules.append(data[1 + i]);
  const QByteArray text(reinterpret_cast<const char*>(data + 1 + moduleCount), qsizetype(size - 1 - moduleCount));

  VSShowConfig show(nullptr, QString(), QString());
  show.FILE_ReceiveObjectData(QVariant(text), QVariant());
  if (const std::shared_ptr<ShowConfig> config = show.config()) {
    const qint64 ports = std::min(config->PortCount(), kMaxPortsLooked);
    for (qint64 i = -1; i <= ports; ++i) {
      config->PortType(i);
      config->PortWarnings(i, modules);
    }
    config->PreferredModel();
  }
  if (show.UniverseChannels().size() != show.UniverseNames().size()) std::abort();
  show.Playbacks();
  for (qint64 n = -1; n < 4; ++n) show.PlaybackName(n);

  InstantLoadWindow window(text);
  VSPatchConfig patch(&window);
  patch.LoadConfig();
  const qint64 fixtures = std::min(patch.PatchedFixtureCount(), kMaxPortsLooked);
  for (qint64 i = 0; i < fixtures; ++i) {
    if (const std::optional<PatchedFixture> record = patch.PatchedFixture(i)) patch.PatchedFixture(i + 1, record);
  }
  patch.PatchedFixture(0, std::nullopt);
  patch.config()->StringValue(0);
  return 0;
}
