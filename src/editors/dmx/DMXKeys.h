#pragma once
// The "dmx" group of "/show.cfg" as the DMX section reads and writes it: the channel and playback
// allocation, the universe list with its extra outputs and the receive and send settings of each
// universe, and the stored defaults of the playbacks. Every path, default, code and encoding of
// the group lives here; the section's panels only turn these values into controls and back.
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "LibConfig.h"
#include "ShowConfig.h"

namespace DMXKeys {
using LibConfig::Config;

// ---- Group keys
inline constexpr const char* kChannelCount = ShowConfig::kChannelCountPath;
inline constexpr const char* kPlaybackCount = ShowConfig::kPlaybackCountPath;
// The allocation of a show that sets none (ChannelCount).
inline constexpr qint64 kNoAllocation = ShowConfig::kNoAllocation;
inline constexpr const char* kUniverseCount = "dmx,universeCount";
// The most entries the universe list takes, universes and extra outputs together; the most
// playbacks. Every reader of the counts gets them bounded by these (EntryCount, PlaybackCount).
inline constexpr qint64 kMostEntries = ShowConfig::kMostUniverseEntries;
inline constexpr qint64 kMostPlaybacks = ShowConfig::kMostPlaybacks;
// Blocks of 512 channels times playback faders never exceed this.
inline constexpr qint64 kBudget = 32;

// "dmx,universes,<index>," and "dmx,playbacks,<index>,": a key's path is the prefix and its name.
QString UniversePrefix(qint64 index);
QString PlaybackPrefix(qint64 index);

// ---- Entry keys of a universe
inline constexpr const char* kName = "name";
inline constexpr const char* kChannels = "channels";
inline constexpr const char* kRxProtocol = "rx_protocol";
inline constexpr const char* kRxUniverse = "rx_universe";
inline constexpr const char* kRxPort = "rx_port";
inline constexpr const char* kRxPriorityLow = "rx_priority_low";
inline constexpr const char* kRxPriorityHigh = "rx_priority_high";
inline constexpr const char* kTxProtocol = "tx_protocol";
inline constexpr const char* kTxUniverse = "tx_universe";
inline constexpr const char* kTxPriority = "tx_priority";
inline constexpr const char* kTxIP = "tx_ip";
inline constexpr const char* kTxPort = "tx_port";
inline constexpr const char* kTxFlags = "tx_flags";
inline constexpr const char* kTxOffset = "tx_offset";
inline constexpr const char* kTxCount = "tx_count";
inline constexpr const char* kTxMode = "tx_mode";        // older Art-Net mode, read only
inline constexpr const char* kTxPortOut = "tx_portout";  // older KiNET v2 setting, read only

// Bits of "tx_flags".
inline constexpr qint64 kFlagChromasic = 1;
inline constexpr qint64 kFlagSync = 2;

// ---- Protocol codes of "rx_protocol" and "tx_protocol"
enum Protocol : qint64 { kOff = 0, kSACN = 1, kKiNETv1 = 2, kKiNETv2 = 3, kArtNet = 4 };
// The tag of the protocol menus' separator row, which an absent protocol selects.
inline constexpr qint64 kNoPick = 2147483647;
// Whether the code names one of the five protocols.
bool IsProtocol(qint64 code);
bool IsKiNET(qint64 code);
// The hue of a protocol's tile (0 to 1); -1 for Off and any other code.
double HueForProtocol(qint64 code);
// The protocol menus' item list: Off, a separator, sACN, Art-Net, KiNET v1, KiNET v2.
QString ProtocolMenuItems();

// ---- Encodings
// The Art-Net Port-Address of net (0-127), sub-net (0-15) and universe (0-15).
struct ArtNetAddress {
  qint64 net = 0;
  qint64 subNet = 0;
  qint64 universe = 0;
  // The 15-bit address the three make; each part is cut to its width first.
  qint64 PortAddress() const;
  bool operator==(const ArtNetAddress&) const = default;
  // The parts of a stored value, pinned to 0..32767 first.
  static ArtNetAddress FromPortAddress(qint64 value);
};

// A sent channel range as the user types it (first and last channel, counted from 1, either way
// round) and as it is stored ("tx_offset" from 0 and "tx_count").
struct ChannelRange {
  qint64 offset = 0;
  qint64 count = 512;
  static ChannelRange FromChannels(qint64 first, qint64 last);
};
// The first and last channel the range shows for a universe of `channels` channels, from the
// stored offset (pinned to 0..511) and count (pinned to 1..512).
QPair<qint64, qint64> ShownChannels(qint64 storedOffset, qint64 storedCount, qint64 channels);

// An IPv4 address typed by the user: exactly four dot-separated decimal numbers 0-255, nothing
// else; none otherwise.
std::optional<quint32> ParseAddress(QStringView text);
inline constexpr quint32 kLimitedBroadcast = 0xFFFFFFFFu;
inline constexpr quint32 kDirectedBroadcast = 0xFFFFFFFEu;
// The address proposed for a new unicast output.
inline constexpr quint32 kDefaultAddress = (10u << 24) | (3u << 8) | 101u;  // 10.0.3.101
inline constexpr const char* kDirectedBroadcastText = "(local subnet).255";

// Art-Net output modes: the tags of the mode menu.
enum ArtNetMode : qint64 { kLimited = 0, kDirected = 1, kUnicast = 2 };
// The mode an Art-Net output is in: an older "tx_mode" of 0 or 1 wins over the address.
ArtNetMode ArtNetModeOf(qint64 txMode, quint32 address);
// The address as stored in "tx_ip" (an empty text reads as 0).
quint32 StoredAddress(const Config& config, qint64 index);

// ---- The universe list
// "dmx,universeCount", at most kMostEntries; -1 when absent.
qint64 EntryCount(const Config& config);
// "channels" of an entry as stored; -1 when absent.
qint64 StoredChannels(const Config& config, qint64 index);
// The channels an entry occupies (ShowConfig::EntryChannels): 0 for an extra output, 512 for a
// count that is absent or outside 0 to 512.
qint64 ChannelsOf(const Config& config, qint64 index);
bool IsExtraOutput(const Config& config, qint64 index);
// The channels all entries occupy.
qint64 TotalChannelsUsed(const Config& config);
// Where entry `row` stands, found in one pass over the entries before it: its universe number
// (extra outputs carry their universe's; 0 past the list), its first channel from 0 and its
// channel count (-1 and -1 past the list).
struct EntryPosition {
  qint64 number = 0;
  qint64 first = -1;
  qint64 channels = -1;
  // The stored count as the file holds it where it lies outside 0 to 512, for showing.
  std::optional<QString> channelsOutside;
};
EntryPosition PositionOf(const Config& config, qint64 row);
// Every entry's position, in one pass over the list.
std::vector<EntryPosition> Positions(const Config& config);
// The entry an extra output belongs to: the nearest one above it that is no extra output; the
// entry itself when there is none.
qint64 ParentIndex(const Config& config, qint64 index);
// The nearest earlier entry's "tx_ip" going backwards (wrapping round, never the entry itself),
// as stored; kDefaultAddress when no other entry has one.
quint32 PreviousAddress(const Config& config, qint64 index);

// The count line under the list and the allocation warning.
struct ListStatus {
  qint64 used = 0;       // channels in use
  qint64 universes = 0;  // entries that are not extra outputs
  qint64 extraOutputs = 0;
  qint64 allocated = kNoAllocation;  // ChannelCount
  // More channels in use than allocated; never while the allocation is not set.
  bool Exceeded() const { return allocated != kNoAllocation && used > allocated; }
  // Whether the range of channels up to `end` lies beyond the allocation.
  bool BeyondAllocation(qint64 end) const { return allocated != kNoAllocation && end > allocated; }
  QString Caption() const;
  QString Warning() const;
};
ListStatus Status(const Config& config);

// Adds a universe (or an extra output) as entry `index`, moving the entries from there on down one
// place; an index past the end appends. A list without a count starts at entry 0. Answers the
// index of the new entry, or -1 when the list already holds kMostEntries entries.
qint64 AddEntry(Config& config, qint64 index, bool extraOutput);
// Deletes the entry of `row`; when the next entry is an extra output, that output's transmit
// settings move into `row` and the output's entry goes instead. False when the row has no entry.
bool DeleteEntry(Config& config, qint64 row);

// ---- What the universe details window writes
// One column of an entry as its controls hold it. A protocol outside 0..4 (nothing picked) leaves
// the stored keys of that column as they are.
struct ColumnEdit {
  qint64 protocol = -1;
  qint64 universe = 0;  // sACN and KiNET
  bool any = false;     // KiNET: any universe
  ArtNetAddress artNet;
  qint64 port = 1;  // KiNET v2, 1..16
  // Input, sACN.
  qint64 priorityLow = 0;
  qint64 priorityHigh = 200;
  // Output.
  qint64 priority = 150;  // sACN
  qint64 firstChannel = 1;
  qint64 lastChannel = 512;  // KiNET v2, counted from 1, either order
  qint64 artNetMode = kUnicast;
  // The unicast address typed; none when the field holds no valid address, which keeps the stored
  // one.
  std::optional<quint32> address;
  bool chromasic = false;
  bool sync = false;
  bool operator==(const ColumnEdit&) const = default;
};
struct UniverseEdit {
  std::optional<QString> name;     // none: the stored name stays (extra outputs)
  std::optional<qint64> channels;  // none: the stored count stays (extra outputs)
  ColumnEdit rx;
  ColumnEdit tx;
  bool operator==(const UniverseEdit&) const = default;
};
// Writes the edit into entry `index`. A column whose protocol is written gets the keys of that
// protocol and loses the keys it does not use, and the older "tx_mode" and "tx_portout" go with
// a written output. With `shown`, the controls as the window showed them when it opened, only
// what the user changed is written: a column keeps its protocol and every key the user left
// alone, out of range or not; a column whose protocol the user picked is written whole.
void WriteUniverse(Config& config, qint64 index, const UniverseEdit& edit, const UniverseEdit* shown = nullptr);

// ---- Allocation and playbacks
// The counts as every page reads them: ShowConfig::ChannelAllocation (kNoAllocation while the
// show sets none) and ShowConfig::PlaybackCount (0 while it sets none).
inline qint64 ChannelCount(const Config& config) { return ShowConfig::ChannelAllocation(config); }
inline qint64 PlaybackCount(const Config& config) { return ShowConfig::PlaybackCount(config); }
// The most of one resource when the other takes n: 32 / n for n from 1 to 32, 1 otherwise.
qint64 BudgetCap(qint64 n);
// Stores blocks × 512 channels and the playback count, and mode 0 for each playback this adds
// that has no mode of its own; lowering a count removes nothing.
void SetAllocation(Config& config, qint64 blocks, qint64 playbacks);

inline constexpr const char* kPlaybackName = "name";
inline constexpr const char* kPlaybackMode = "mode";
inline constexpr const char* kPlaybackEnabled = "enabled";
inline constexpr const char* kPlaybackStopped = "stopped";
inline constexpr const char* kPlaybackStack = "stack";
inline constexpr const char* kPlaybackLTP = "ltp";
// The stored defaults of one playback, absent keys read as the controller takes them.
struct PlaybackDefaults {
  QString name;
  qint64 mode = 0;
  bool enabled = true;
  bool stopped = false;
  QString stack;
  bool ltpDisabled = false;  // stored negated as "ltp"
};
PlaybackDefaults ReadPlayback(const Config& config, qint64 index);
// The playback list's row text: two spaces, the number, and " - " with the name when it has one.
QString PlaybackRowText(const Config& config, qint64 index);
// Mode names of the playback mode menu; "Unknown" outside 0..5.
QString ModeName(qint64 mode);
QString ModeMenuItems();
}  // namespace DMXKeys
