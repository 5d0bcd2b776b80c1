// Feeds arbitrary configuration texts through the readers of the numbers they hold and everything
// worked out from those numbers: "fixtures/patch.cfg" into the Fixture Patch list (its three
// views, cell texts, next fixture and channel, adding fixtures, whose numbers must read back),
// "/show.cfg" into the Ports table's cells and the universe list's positions and counts, and each
// line of the text as a station button's file name. Every number is read into a sum here; the
// sanitizer build aborts on an overflow. Input: the text, read as both files.
#include <cstdint>
#include <cstdlib>

#include "../../tests/show/ShowTestDoubles.h"
#include "AsyncItem.h"
#include "DMXKeys.h"
#include "PatchList.h"
#include "PortTable.h"
#include "ShowConfig.h"
#include "ShowValueNotations.h"
#include "VSPatchConfig.h"
#include "VSShowConfig.h"
#include "base/RecordNumberField.h"

namespace {
// Ports and patch entries looked at; a list longer than this says nothing more about numbers.
constexpr qint64 kConfigurationNumbersLooked = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));

  // The Ports table and the universe list of "/show.cfg".
  VSShowConfig show(nullptr, QString(), QString());
  show.FILE_ReceiveObjectData(QVariant(text), QVariant());
  PatchList::Universes universes;
  if (const std::shared_ptr<ShowConfig> config = show.config()) {
    const qint64 ports = std::min(config->PortCount(), kConfigurationNumbersLooked);
    for (qint64 port = 0; port < ports; ++port) {
      PortTable::DescribeType(*config, port, {});
      PortTable::DescribeFunction(*config, port, {}, 200);
      PortTable::TypeMenu(*config, port, PortTable::kModuleUnknown);
    }
    const std::vector<DMXKeys::EntryPosition> positions = DMXKeys::Positions(*config);
    for (const DMXKeys::EntryPosition& position : positions)
      if (position.channels < 0 || position.channels > ShowConfig::kFullUniverseChannels) std::abort();
    DMXKeys::Status(*config).Caption();
    DMXKeys::TotalChannelsUsed(*config);
    config->Channels();
    universes.channels = show.UniverseChannels();
    universes.names = show.UniverseNames();
    universes.universeCount = std::min(show.Universes(), DMXKeys::kMostEntries);
  }

  // The Fixture Patch list of "fixtures/patch.cfg", over the universes above.
  InstantLoadWindow window(text);
  VSPatchConfig patch(&window);
  patch.LoadConfig();
  std::vector<PatchedFixture> fixtures;
  PatchList::Profiles profiles;
  const qint64 entries = std::min(patch.PatchedFixtureCount(), kConfigurationNumbersLooked);
  for (qint64 i = 0; i < entries; ++i) {
    const std::optional<PatchedFixture> record = patch.PatchedFixture(i);
    if (!record) continue;
    if (record->fixtureNumber < PatchedFixture::kLeastNumber || record->fixtureNumber > PatchedFixture::kMostNumber ||
        record->startChannel < PatchedFixture::kLeastNumber || record->startChannel > PatchedFixture::kMostNumber)
      std::abort();
    fixtures.push_back(*record);
    // A footprint of each entry's own, from the number the file gives.
    profiles.insert(record->uuid, {QString(), QString(), qint64(record->uuid % 600), false});
    // Written back unchanged, an entry reads as it did.
    patch.PatchedFixture(i, record);
    if (patch.PatchedFixture(i)->FixtureText() != record->FixtureText()) std::abort();
  }
  for (const PatchList::View view : {PatchList::View::kChannel, PatchList::View::kFixture, PatchList::View::kType})
    for (const PatchList::Row& row : PatchList::BuildRows(view, fixtures, universes, profiles)) {
      PatchList::CellTexts(row, fixtures, profiles);
      PatchList::BandText(row, universes, profiles);
    }
  const qint64 next = PatchList::NextFixture(fixtures);
  const qint64 channel = PatchList::NextChannel(fixtures, profiles);
  // What adding writes, the patch reads back as numbers.
  const PatchList::AddPlan plan = PatchList::PlanAdd(fixtures, 1, next, channel, 3,
                                                     PatchList::Step(PatchList::kSkipping, 4, 2), 4, universes.channels);
  for (const PatchedFixture& added : plan.added)
    if (added.fixtureNumber < PatchedFixture::kLeastNumber || added.fixtureNumber > PatchedFixture::kMostNumber ||
        added.startChannel < PatchedFixture::kLeastNumber || added.startChannel > PatchedFixture::kMostNumber)
      std::abort();
  for (qint64 u = 0; u <= universes.channels.size() + 1; ++u) PatchList::UniverseRangeText(universes.channels, u);

  // Each line as a station button's file name.
  for (const QByteArray& line : text.split('\n'))
    StringConversions::WholeNumber(QString::fromUtf8(line), 1, RecordNumberField::kLargest, false);
  return 0;
}
