#pragma once
// The fixture patch as the Fixture Patch page lists it: the rows of its three views with their
// header rows (one row each) and empty rows, the channel arithmetic across the show's universes, where added
// fixtures go, the next free fixture and channel, and which cell values are accepted. Plain
// values in, plain values out; the page only draws what this answers.
//
// Channels are global: counted from 1 across every universe in use, in universe order.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <vector>

#include "VSPatchConfig.h"

namespace PatchList {

enum class View { kChannel = 0, kFixture = 1, kType = 2 };

// What the list shows of a fixture profile on the device.
struct ProfileInfo {
  QString name;
  QString mode;
  qint64 channels = 0;  // the profile's footprint, "channelCount" (Footprint)
  bool outdated = false;
};
// The profiles by uuid: one lookup per cell, never a search.
using Profiles = QHash<quint32, ProfileInfo>;

// A profile's "channelCount", held to 0..kMaxNumber as it is read (0 for none that is a whole
// number), so that no start channel plus a footprint can overflow.
qint64 Footprint(const nlohmann::ordered_json& profile);

enum Kind : qint64 {
  kFixtureRow = 0,
  kUniverseHeader = 1,  // value: the universe number from 1
  kEmptySlot = 2,       // value: unpatched channels in the range
  kFixtureHeader = 3,   // value: patched fixtures
  kEmptyFixture = 4,    // value: unused numbers in the range; 0 on the closing "next available" row
  kTypeHeader = 5,      // value: the group's profile uuid
  kEmptyType = 6,       // value: the group's profile uuid; 0 when no group exists
};

struct Row {
  Kind kind = kFixtureRow;
  qint64 value = 0;
  qint64 fixtureIndex = -1;      // patch index of a fixture row
  qint64 first = 0;              // empty slot: first unpatched channel; empty fixture: first unused number
  bool overlaps = false;         // fixture row: shares a channel with another fixture
  bool outsideUniverse = false;  // fixture row: does not fit inside one universe
  bool isHeader() const { return kind == kUniverseHeader || kind == kFixtureHeader || kind == kTypeHeader; }
};

struct Universes {
  QList<qint64> channels;    // channel count of every universe in use, in order
  QStringList names;         // parallel to channels
  qint64 universeCount = 0;  // the show's universe rows, unused ones included
};

// First and last global channel of universe n (from 1): 0, 0 for 0; total + 1, -1 past the end.
void UniverseChannels(const QList<qint64>& counts, qint64 n, qint64& first, qint64& last);
// Universe index (from 0) of a channel; the number of universes past the end.
qint64 UniverseIndex(const QList<qint64>& counts, qint64 channel);
// True when channels channel .. channel + count - 1 lie inside one universe.
bool ChannelsFit(const QList<qint64>& counts, qint64 channel, qint64 count);
// The channel, moved once to the start of the next universe when a fixture of `footprint`
// channels starting there would cross its universe's end.
qint64 FitChannel(const QList<qint64>& counts, qint64 channel, qint64 footprint);

std::vector<Row> BuildRows(View view, const std::vector<PatchedFixture>& patch, const Universes& universes,
                           const Profiles& profiles);

// The four cell texts of a row (fixture number, start channel, name, profile).
QStringList CellTexts(const Row& row, const std::vector<PatchedFixture>& patch, const Profiles& profiles);
// The text drawn across a header or empty row.
QString BandText(const Row& row, const Universes& universes, const Profiles& profiles);
// The channel range drawn at the right of a universe header.
QString UniverseRangeText(const QList<qint64>& counts, qint64 universe);
// What a header or empty row may show across the list, the whole first (a universe's heading with
// its channel range), then ever shorter forms that still read whole ("496 Unpatched →"): a list
// too narrow for the whole shows the longest that fits.
QStringList BandForms(const Row& row, const Universes& universes, const Profiles& profiles);

// The number after the last entry's, 1 for a patch without one; entries whose number is outside
// the range are skipped. At most kMaxNumber.
qint64 NextFixture(const std::vector<PatchedFixture>& patch);
// The channel after the fixture that ends last; entries without a profile or a start channel in
// the range are skipped. At most kMaxNumber.
qint64 NextChannel(const std::vector<PatchedFixture>& patch, const Profiles& profiles);

enum Spacing { kTightestFit = 0, kSkipping = 1, kAdvancing = 2 };
qint64 Step(qint64 spacing, qint64 modeChannels, qint64 n);

// Fixture numbers and start channels run from 1 to this.
constexpr qint64 kMaxNumber = PatchedFixture::kMostNumber;

// The entries that adding `count` fixtures of a type makes. A number already patched (an entry
// whose number is outside the range holds none) is never replaced: it is skipped, the fixture
// takes the next free number, and the skipped numbers are listed. The first start channel is
// taken as given; each later one is fitted to its universe. The plan ends where a fixture number
// or start channel would leave 1 to kMaxNumber, which the patch would read back as no number:
// the fixtures not added are counted.
struct AddPlan {
  std::vector<PatchedFixture> added;
  QList<qint64> skippedNumbers;
  qint64 leftOut = 0;
};
AddPlan PlanAdd(const std::vector<PatchedFixture>& patch, quint32 uuid, qint64 fixture, qint64 channel, qint64 count,
                qint64 step, qint64 footprint, const QList<qint64>& counts);
// What the page says of a plan: the numbers skipped and the fixtures left out; empty when neither.
QString PlanText(const AddPlan& plan);

enum class CellError { kNone, kNotANumber, kOutOfRange, kNumberTaken };
// Checks the text typed into `column` of patch[index]; `value` gets the number read.
CellError ValidateCell(qint64 column, const QString& text, const std::vector<PatchedFixture>& patch, qint64 index,
                       qint64* value = nullptr);
QString CellErrorText(CellError error, qint64 column);

}  // namespace PatchList
