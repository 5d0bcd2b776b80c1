#include "DMXKeys.h"

#include <QLocale>
#include <memory>

#include "NumberNotations.h"
#include "ShowValueNotations.h"
#include "VestroUIHelpersDrawing.h"

namespace {
using VestroUIHelpers::Pin;

QString KeyOf(qint64 index, const char* key) { return DMXKeys::UniversePrefix(index) + QLatin1String(key); }
// The path of a whole entry (no trailing comma), as the list element it is.
QString EntryPath(qint64 index) { return QStringLiteral("dmx,universes,%1").arg(index); }

// "1 Universe", "3 Universes".
QString Counted(qint64 n, const char* noun) {
  return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(noun), n == 1 ? QString() : QStringLiteral("s"));
}

// An integer taken over from the next entry when the first of a universe's extra outputs goes:
// written unless it reads as absent, removed otherwise.
void MoveInt(DMXKeys::Config& config, qint64 from, qint64 to, const char* key, qint64 absent) {
  const qint64 value = config.GetIntValue(KeyOf(from, key), absent);
  if (value == -1)
    config.RemoveValue(KeyOf(to, key));
  else
    config.SetIntValue(KeyOf(to, key), value);
}

void Remove(DMXKeys::Config& config, qint64 index, std::initializer_list<const char*> keys) {
  for (const char* key : keys) config.RemoveValue(KeyOf(index, key));
}

// The universe of a sACN or KiNET column as stored, within its protocol's range: -1 for any
// KiNET universe.
qint64 UniverseValue(const DMXKeys::ColumnEdit& column) {
  if (!DMXKeys::IsKiNET(column.protocol)) return Pin(column.universe, 1, 63999);
  return column.any ? -1 : Pin(column.universe, 0, 2147483647);
}

// Which keys of a column are written: all of them when its protocol is (no shown column, or
// one the user picked another protocol in), else those whose controls the user changed.
struct ColumnChanges {
  const DMXKeys::ColumnEdit& edit;
  const DMXKeys::ColumnEdit* shown;
  bool Whole() const { return !shown || shown->protocol != edit.protocol; }
  template <typename Value>
  bool Of(Value DMXKeys::ColumnEdit::*member) const {
    return Whole() || edit.*member != shown->*member;
  }
  bool OfUniverse() const { return Whole() || UniverseValue(edit) != UniverseValue(*shown); }
};

void WriteInput(DMXKeys::Config& config, qint64 index, const ColumnChanges& changes) {
  using namespace DMXKeys;
  const ColumnEdit& rx = changes.edit;
  // Nothing picked: the stored protocol and its settings stay.
  if (!IsProtocol(rx.protocol)) return;
  const bool whole = changes.Whole();
  if (whole) config.SetIntValue(KeyOf(index, kRxProtocol), rx.protocol);
  switch (rx.protocol) {
    case kOff:
      if (whole) Remove(config, index, {kRxUniverse, kRxPort, kRxPriorityLow, kRxPriorityHigh});
      break;
    case kSACN:
      if (changes.OfUniverse()) config.SetIntValue(KeyOf(index, kRxUniverse), UniverseValue(rx));
      if (whole) Remove(config, index, {kRxPort});
      if (changes.Of(&ColumnEdit::priorityLow)) config.SetIntValue(KeyOf(index, kRxPriorityLow), rx.priorityLow);
      if (changes.Of(&ColumnEdit::priorityHigh)) config.SetIntValue(KeyOf(index, kRxPriorityHigh), rx.priorityHigh);
      break;
    case kKiNETv1:
      if (changes.OfUniverse()) config.SetIntValue(KeyOf(index, kRxUniverse), UniverseValue(rx));
      if (whole) Remove(config, index, {kRxPort, kRxPriorityLow, kRxPriorityHigh});
      break;
    case kKiNETv2:
      if (changes.OfUniverse()) config.SetIntValue(KeyOf(index, kRxUniverse), UniverseValue(rx));
      if (changes.Of(&ColumnEdit::port)) config.SetIntValue(KeyOf(index, kRxPort), Pin(rx.port, 1, 16));
      if (whole) Remove(config, index, {kRxPriorityLow, kRxPriorityHigh});
      break;
    case kArtNet:
      if (changes.Of(&ColumnEdit::artNet)) config.SetIntValue(KeyOf(index, kRxUniverse), rx.artNet.PortAddress());
      if (whole) Remove(config, index, {kRxPort, kRxPriorityLow, kRxPriorityHigh});
      break;
  }
}

// A typed unicast address; one that is not valid keeps the stored address.
void WriteAddress(DMXKeys::Config& config, qint64 index, const std::optional<quint32>& address) {
  if (address) config.SetStringValue(KeyOf(index, DMXKeys::kTxIP), StringConversions::IPToString(*address), false);
}

void WriteOutput(DMXKeys::Config& config, qint64 index, const ColumnChanges& changes) {
  using namespace DMXKeys;
  const ColumnEdit& tx = changes.edit;
  if (!IsProtocol(tx.protocol)) return;
  const bool whole = changes.Whole();
  if (whole) {
    config.SetIntValue(KeyOf(index, kTxProtocol), tx.protocol);
    Remove(config, index, {kTxMode, kTxPortOut});
  }
  switch (tx.protocol) {
    case kOff:
      if (whole) Remove(config, index, {kTxFlags, kTxIP, kTxPort, kTxPriority, kTxUniverse});
      break;
    case kSACN:
      if (changes.OfUniverse()) config.SetIntValue(KeyOf(index, kTxUniverse), UniverseValue(tx));
      if (changes.Of(&ColumnEdit::priority)) config.SetIntValue(KeyOf(index, kTxPriority), Pin(tx.priority, 0, 200));
      if (whole) Remove(config, index, {kTxFlags, kTxIP, kTxPort});
      break;
    case kKiNETv1:
      if (changes.OfUniverse()) config.SetIntValue(KeyOf(index, kTxUniverse), UniverseValue(tx));
      if (changes.Of(&ColumnEdit::address)) WriteAddress(config, index, tx.address);
      if (whole) Remove(config, index, {kTxFlags, kTxPort, kTxPriority});
      break;
    case kKiNETv2: {
      if (changes.Of(&ColumnEdit::firstChannel) || changes.Of(&ColumnEdit::lastChannel)) {
        const ChannelRange range =
            ChannelRange::FromChannels(Pin(tx.firstChannel, 1, 512), Pin(tx.lastChannel, 1, 512));
        config.SetIntValue(KeyOf(index, kTxOffset), range.offset);
        config.SetIntValue(KeyOf(index, kTxCount), range.count);
      }
      if (changes.OfUniverse()) config.SetIntValue(KeyOf(index, kTxUniverse), UniverseValue(tx));
      if (changes.Of(&ColumnEdit::address)) WriteAddress(config, index, tx.address);
      if (changes.Of(&ColumnEdit::port)) {
        config.SetIntValue(KeyOf(index, kTxPort), Pin(tx.port, 1, 16));
        // The older setting of the port gives way to the one chosen.
        Remove(config, index, {kTxPortOut});
      }
      if (whole) Remove(config, index, {kTxPriority});
      if (changes.Of(&ColumnEdit::chromasic) || changes.Of(&ColumnEdit::sync))
        config.SetIntValue(KeyOf(index, kTxFlags), (tx.chromasic ? kFlagChromasic : 0) | (tx.sync ? kFlagSync : 0));
      break;
    }
    case kArtNet:
      if (changes.Of(&ColumnEdit::artNet)) config.SetIntValue(KeyOf(index, kTxUniverse), tx.artNet.PortAddress());
      if (changes.Of(&ColumnEdit::artNetMode) || changes.Of(&ColumnEdit::address)) {
        if (tx.artNetMode == kLimited)
          config.SetStringValue(KeyOf(index, kTxIP), StringConversions::IPToString(kLimitedBroadcast), false);
        else if (tx.artNetMode == kDirected)
          config.SetStringValue(KeyOf(index, kTxIP), StringConversions::IPToString(kDirectedBroadcast), false);
        else if (tx.artNetMode == kUnicast)
          WriteAddress(config, index, tx.address);
        // The older mode would win over the address written.
        Remove(config, index, {kTxMode});
      }
      if (whole) Remove(config, index, {kTxFlags, kTxPriority});
      break;
  }
}
}  // namespace

QString DMXKeys::UniversePrefix(qint64 index) { return QStringLiteral("dmx,universes,%1,").arg(index); }
QString DMXKeys::PlaybackPrefix(qint64 index) { return QStringLiteral("dmx,playbacks,%1,").arg(index); }

bool DMXKeys::IsProtocol(qint64 code) { return code >= kOff && code <= kArtNet; }
bool DMXKeys::IsKiNET(qint64 code) { return code == kKiNETv1 || code == kKiNETv2; }

double DMXKeys::HueForProtocol(qint64 code) {
  switch (code) {
    case kSACN:
      return 0.45;
    case kKiNETv1:
      return 0.75;
    case kKiNETv2:
      return 0.9;
    case kArtNet:
      return 0.125;
    default:
      return -1.0;
  }
}

QString DMXKeys::ProtocolMenuItems() { return QStringLiteral("0|Off\r-\r1|sACN\r4|Art-Net\r2|KiNET v1\r3|KiNET v2"); }

qint64 DMXKeys::ArtNetAddress::PortAddress() const { return (net & 127) << 8 | (subNet & 15) << 4 | (universe & 15); }

DMXKeys::ArtNetAddress DMXKeys::ArtNetAddress::FromPortAddress(qint64 value) {
  const qint64 a = Pin(value, 0, 32767);
  return {a >> 8 & 127, a >> 4 & 15, a & 15};
}

DMXKeys::ChannelRange DMXKeys::ChannelRange::FromChannels(qint64 first, qint64 last) {
  qint64 from = first - 1;
  qint64 to = last - 1;
  if (from > to) std::swap(from, to);
  return {from, to - from + 1};
}

QPair<qint64, qint64> DMXKeys::ShownChannels(qint64 storedOffset, qint64 storedCount, qint64 channels) {
  const qint64 offset = Pin(storedOffset, 0, 511);
  const qint64 count = Pin(storedCount, 1, 512);
  return {offset + 1, std::min(offset + count, channels)};
}

std::optional<quint32> DMXKeys::ParseAddress(QStringView text) {
  const QList<QStringView> parts = text.trimmed().split(u'.');
  if (parts.size() != 4) return std::nullopt;
  quint32 address = 0;
  for (const QStringView part : parts) {
    if (part.isEmpty() || part.size() > 3) return std::nullopt;
    for (const QChar c : part)
      if (c < u'0' || c > u'9') return std::nullopt;
    const uint octet = part.toUInt();
    if (octet > 255) return std::nullopt;
    address = address << 8 | octet;
  }
  return address;
}

DMXKeys::ArtNetMode DMXKeys::ArtNetModeOf(qint64 txMode, quint32 address) {
  if (txMode == kLimited) address = kLimitedBroadcast;
  if (txMode == kDirected) address = kDirectedBroadcast;
  if (address == kLimitedBroadcast) return kLimited;
  if (address == kDirectedBroadcast) return kDirected;
  return kUnicast;
}

quint32 DMXKeys::StoredAddress(const Config& config, qint64 index) {
  return StringConversions::StringToIP(config.GetStringValue(KeyOf(index, kTxIP), QString()));
}

qint64 DMXKeys::EntryCount(const Config& config) { return ShowConfig::UniverseEntries(config, -1); }

qint64 DMXKeys::StoredChannels(const Config& config, qint64 index) {
  return config.GetIntValue(KeyOf(index, kChannels), -1);
}

qint64 DMXKeys::ChannelsOf(const Config& config, qint64 index) {
  return ShowConfig::EntryChannels(config, KeyOf(index, kChannels)).value;
}

bool DMXKeys::IsExtraOutput(const Config& config, qint64 index) { return ChannelsOf(config, index) == 0; }

qint64 DMXKeys::TotalChannelsUsed(const Config& config) {
  qint64 used = 0;
  for (qint64 i = 0; i < EntryCount(config); ++i) used += ChannelsOf(config, i);
  return used;
}

namespace {
// Channels of the entries in list order, read from the list node once (ShowConfig::EntryChannels;
// entries past the list are full universes).
std::vector<StringConversions::FieldNumber> EntryChannels(const DMXKeys::Config& config, qint64 count) {
  std::vector<StringConversions::FieldNumber> channels(size_t(std::max<qint64>(count, 0)),
                                                       {ShowConfig::kFullUniverseChannels, std::nullopt});
  const LibConfig::ConfigRef list = config.GetConfigValue(QStringLiteral("dmx,universes"));
  for (qint64 i = 0; list && i < count && i < list->list().size(); ++i) {
    if (!list->list()[i].IsNode()) continue;
    channels[size_t(i)] = ShowConfig::EntryChannels(*list->list()[i].Node(), QLatin1String(DMXKeys::kChannels));
  }
  return channels;
}
}  // namespace

std::vector<DMXKeys::EntryPosition> DMXKeys::Positions(const Config& config) {
  const std::vector<StringConversions::FieldNumber> channels = EntryChannels(config, EntryCount(config));
  std::vector<EntryPosition> positions(channels.size());
  qint64 first = 0, number = 0;
  for (size_t i = 0; i < channels.size(); ++i) {
    if (channels[i].value != 0) ++number;
    positions[i] = {number, first, channels[i].value, channels[i].outside};
    first += channels[i].value;
  }
  return positions;
}

DMXKeys::EntryPosition DMXKeys::PositionOf(const Config& config, qint64 row) {
  if (row < 0 || row >= EntryCount(config)) return {};
  return Positions(config)[size_t(row)];
}

qint64 DMXKeys::ParentIndex(const Config& config, qint64 index) {
  for (qint64 n = index - 1; n >= 0; --n)
    if (!IsExtraOutput(config, n)) return n;
  return index;
}

quint32 DMXKeys::PreviousAddress(const Config& config, qint64 index) {
  const qint64 count = EntryCount(config);
  qint64 i = index;
  for (qint64 k = count - 1; k > 0; --k) {
    if (--i < 0) i = count - 1;
    const QString text = config.GetStringValue(KeyOf(i, kTxIP), QString());
    if (!text.isEmpty()) return StringConversions::StringToIP(text);
  }
  return kDefaultAddress;
}

QString DMXKeys::ListStatus::Caption() const {
  QString caption = QStringLiteral("%1 Channels, ").arg(used) + Counted(universes, "Universe");
  if (extraOutputs > 0) caption += QStringLiteral(", ") + Counted(extraOutputs, "Extra Output");
  return caption;
}

QString DMXKeys::ListStatus::Warning() const {
  // Digits grouped by thousands with a comma, whatever the user's locale.
  QLocale grouped = QLocale::c();
  grouped.setNumberOptions(QLocale::DefaultNumberOptions);
  return QStringLiteral("Only %1 channels allocated in \"Resources\"").arg(grouped.toString(allocated));
}

DMXKeys::ListStatus DMXKeys::Status(const Config& config) {
  ListStatus status;
  const qint64 count = EntryCount(config);
  for (qint64 i = 0; i < count; ++i) {
    const qint64 channels = ChannelsOf(config, i);
    status.used += channels;
    (channels == 0 ? status.extraOutputs : status.universes) += 1;
  }
  status.allocated = ChannelCount(config);
  return status;
}

qint64 DMXKeys::AddEntry(Config& config, qint64 index, bool extraOutput) {
  // A list without a count is an empty list: its first entry is entry 0.
  const qint64 count = std::max<qint64>(EntryCount(config), 0);
  if (count >= kMostEntries) return -1;
  index = std::clamp<qint64>(index, 0, count);
  for (qint64 i = count - 1; i >= index; --i) {
    LibConfig::Value node = config.GetValue(EntryPath(i), true);
    // A count larger than the list leaves slots without an entry: they move as empty entries.
    if (!node.IsNode()) node = LibConfig::Value(std::make_shared<Config>());
    config.SetValue(EntryPath(i + 1), node);
  }
  config.SetIntValue(QLatin1String(kUniverseCount), count + 1);
  auto entry = std::make_shared<Config>();
  if (!extraOutput) entry->SetStringValue(QLatin1String(kName), QStringLiteral("Untitled Universe"), false);
  entry->SetIntValue(QLatin1String(kChannels), extraOutput ? 0 : 512);
  entry->SetIntValue(QLatin1String(kRxProtocol), kOff);
  entry->SetIntValue(QLatin1String(kTxProtocol), kOff);
  config.SetValue(EntryPath(index), LibConfig::Value(entry));
  return index;
}

bool DMXKeys::DeleteEntry(Config& config, qint64 row) {
  if (row < 0) return false;
  qint64 count = EntryCount(config);
  qint64 k = row;
  if (row + 2 <= count && IsExtraOutput(config, row + 1)) {
    // The first extra output takes the universe's place as its output.
    MoveInt(config, row + 1, row, kTxFlags, 0);
    const QString ip = config.GetStringValue(KeyOf(row + 1, kTxIP), QString());
    if (ip.isEmpty())
      config.RemoveValue(KeyOf(row, kTxIP));
    else
      config.SetStringValue(KeyOf(row, kTxIP), ip, false);
    for (const char* key : {kTxPort, kTxPriority, kTxProtocol, kTxUniverse}) MoveInt(config, row + 1, row, key, -1);
    k = row + 1;
  }
  if (k + 1 > count || count < 1) return false;
  config.RemoveValue(EntryPath(k));
  count -= 1;
  config.SetIntValue(QLatin1String(kUniverseCount), count);
  for (qint64 i = kMostEntries - 1; i >= count; --i) config.RemoveValue(EntryPath(i));
  return true;
}

void DMXKeys::WriteUniverse(Config& config, qint64 index, const UniverseEdit& edit, const UniverseEdit* shown) {
  if (edit.name && (!shown || shown->name != edit.name)) config.SetStringValue(KeyOf(index, kName), *edit.name, false);
  if (edit.channels && (!shown || shown->channels != edit.channels))
    config.SetIntValue(KeyOf(index, kChannels), Pin(*edit.channels, 1, 512));
  WriteInput(config, index, {edit.rx, shown ? &shown->rx : nullptr});
  WriteOutput(config, index, {edit.tx, shown ? &shown->tx : nullptr});
}

qint64 DMXKeys::BudgetCap(qint64 n) { return n >= 1 && n <= kBudget ? kBudget / n : 1; }

void DMXKeys::SetAllocation(Config& config, qint64 blocks, qint64 playbacks) {
  const qint64 previous = PlaybackCount(config);
  config.SetIntValue(QLatin1String(kChannelCount), blocks * 512);
  config.SetIntValue(QLatin1String(kPlaybackCount), playbacks);
  for (qint64 n = previous; n < playbacks; ++n) {
    const QString mode = PlaybackPrefix(n) + QLatin1String(kPlaybackMode);
    if (config.GetIntValue(mode, -1) == -1) config.SetIntValue(mode, 0);
  }
}

DMXKeys::PlaybackDefaults DMXKeys::ReadPlayback(const Config& config, qint64 index) {
  const QString prefix = PlaybackPrefix(index);
  PlaybackDefaults defaults;
  defaults.name = config.GetStringValue(prefix + QLatin1String(kPlaybackName), QString());
  defaults.mode = config.GetIntValue(prefix + QLatin1String(kPlaybackMode), 0);
  defaults.enabled = config.GetBoolValue(prefix + QLatin1String(kPlaybackEnabled), true);
  defaults.stopped = config.GetBoolValue(prefix + QLatin1String(kPlaybackStopped), false);
  defaults.stack = config.GetStringValue(prefix + QLatin1String(kPlaybackStack), QString());
  defaults.ltpDisabled = !config.GetBoolValue(prefix + QLatin1String(kPlaybackLTP), true);
  return defaults;
}

QString DMXKeys::PlaybackRowText(const Config& config, qint64 index) {
  const QString name = config.GetStringValue(PlaybackPrefix(index) + QLatin1String(kPlaybackName), QString());
  return QStringLiteral("  %1").arg(index + 1) + (name.isEmpty() ? QString() : QStringLiteral(" - ") + name);
}

QString DMXKeys::ModeName(qint64 mode) {
  static const char* const kModes[] = {"Merge", "Override", "Scale", "Pin", "Crossfade", "Mask"};
  return mode >= 0 && mode < 6 ? QLatin1String(kModes[mode]) : QStringLiteral("Unknown");
}

QString DMXKeys::ModeMenuItems() { return QStringLiteral("0|Merge\r1|Override\r2|Scale\r3|Pin\r4|Crossfade\r5|Mask"); }
