#include "ShowConfig.h"

#include <algorithm>
#include <limits>

#include "catalogue/DeviceExtensions.h"
#include "controller/VestroDeviceExtensions.h"

namespace {
QString PortPath(qint64 index, const char* key) {
  return QStringLiteral("dmx,ports,%1,%2").arg(index).arg(QLatin1String(key));
}

QString UniversePath(qint64 row, const char* key) {
  return QStringLiteral("dmx,universes,%1,%2").arg(row).arg(QLatin1String(key));
}

enum Direction : qint64 { kDirectionInput = 1, kDirectionOutput = 2 };

// The only model whose ports 0-3 are fixed in direction: 0 and 2 inputs, 1 and 3 outputs. Later
// revisions of its family are not.
constexpr qint64 kFixedDirectionModel = 224;
}  // namespace

qint64 ShowConfig::PortCount() const {
  const LibConfig::ConfigRef ports = GetConfigValue(QStringLiteral("dmx,ports"));
  return ports ? ports->listCount() : 0;
}

qint64 ShowConfig::PortType(qint64 index) const {
  const qint64 type = GetIntValue(PortPath(index, "type"), -1);
  if (type >= 0) return type;
  const qint64 fallback =
      VestroDeviceExtensions::GetDefaultPortTypeFromID(GetIntValue(QStringLiteral("preferredModel"), 0));
  if (fallback != 0) return fallback;
  const qint64 direction = GetIntValue(PortPath(index, "direction"), -1);
  return (direction == kDirectionInput || direction == kDirectionOutput) ? -1 : 0;
}

quint32 ShowConfig::PortWarnings(qint64 portIndex, const QList<quint8>& moduleIDs) const {
  quint32 result = 0;
  const qint64 count = PortCount();
  for (qint64 i = 0; i < count; ++i) {
    if (portIndex >= 0 && portIndex != i) continue;
    const qint64 model = GetIntValue(QStringLiteral("preferredModel"), 0);
    const qint64 type = PortType(i);
    if (model != 0) {
      // Ports 4 and up of a generation-3 "Slot+" take the terminal-block type only.
      const bool terminalPort = DeviceExtensions::IsVestro3(model) && (model & 0xF0) == 0xB0 && i >= 4;
      const QList<qint64> accepted =
          terminalPort ? QList<qint64>{1} : VestroDeviceExtensions::GetValidPortTypesFromID(model);
      if (!accepted.contains(type)) result |= kWarningTypeNotForModel;
    }
    if (VestroDeviceExtensions::IsPortTypeDMX(type)) {
      if (model == kFixedDirectionModel) {
        const qint64 direction = GetIntValue(PortPath(i, "direction"), -1);
        if ((direction == kDirectionInput && (i == 1 || i == 3)) ||
            (direction == kDirectionOutput && (i == 0 || i == 2)))
          result |= kWarningDirectionNotForModel;
      }
      if (UniverseCount() < GetIntValue(PortPath(i, "universe"), -1)) result |= kWarningUniverseOutOfRange;
    }
    if (i < moduleIDs.size() && !VestroDeviceExtensions::DoesPortTypeMatchModuleID(type, moduleIDs[i]))
      result |= kWarningTypeNotForModule;
  }
  return result;
}

qint64 ShowConfig::PreferredModel() const { return GetIntValue(QStringLiteral("preferredModel"), 0); }

qint64 ShowConfig::StoredUniverseCount(const LibConfig::Config& config, qint64 absent) {
  return config.GetIntValue(QStringLiteral("dmx,universeCount"), absent);
}

qint64 ShowConfig::UniverseEntries(const LibConfig::Config& config, qint64 absent) {
  return std::min(StoredUniverseCount(config, absent), kMostUniverseEntries);
}

qint64 ShowConfig::ChannelAllocation(const LibConfig::Config& config) {
  const qint64 stored = config.GetIntValue(QLatin1String(kChannelCountPath), kNoAllocation);
  return stored < 0 ? kNoAllocation : stored;
}

qint64 ShowConfig::PlaybackCount(const LibConfig::Config& config) {
  return std::clamp<qint64>(config.GetIntValue(QLatin1String(kPlaybackCountPath), 0), 0, kMostPlaybacks);
}

qint64 ShowConfig::UsedChannels() const {
  // The count as the show stores it, not as far as its list can be shown: the controller asks
  // for the channels of every counted universe, so a count past that bound still exceeds an
  // allocation it does not fit.
  const qint64 count = StoredUniverseCount(*this, 0);
  if (count <= 0) return 0;
  // Only the rows the show defines are read: a count from a damaged or hostile file may run to
  // billions, and every row past the list is a full universe.
  const qint64 defined = std::min(count, UniverseRowsDefined());
  qint64 total = 0;
  for (qint64 row = 0; row < defined; ++row)
    if (qAddOverflow(total, UniverseChannelCount(row), &total)) return std::numeric_limits<qint64>::max();
  qint64 rest = 0;
  if (qMulOverflow(count - defined, kFullUniverseChannels, &rest) || qAddOverflow(total, rest, &total))
    return std::numeric_limits<qint64>::max();
  return total;
}

qint64 ShowConfig::Channels() const {
  const qint64 allocated = ChannelAllocation(*this);
  return allocated == kNoAllocation ? UsedChannels() : allocated;
}

qint64 ShowConfig::UniverseCount() const { return UniverseEntries(*this, 0); }

StringConversions::FieldNumber ShowConfig::EntryChannels(const LibConfig::Config& config, const QString& path) {
  StringConversions::FieldNumber channels = config.GetFieldNumber(path, 0, kFullUniverseChannels, kFullUniverseChannels);
  // The controller counts a row whose count it cannot take as a full universe, never as none.
  if (!channels.InRange()) channels.value = kFullUniverseChannels;
  return channels;
}

qint64 ShowConfig::UniverseChannelCount(qint64 row) const {
  return EntryChannels(*this, UniversePath(row, "channels")).value;
}

qint64 ShowConfig::UniverseRowsDefined() const {
  const LibConfig::ConfigRef universes = GetConfigValue(QStringLiteral("dmx,universes"));
  return universes ? universes->listCount() : 0;
}

QString ShowConfig::UniverseName(qint64 row) const { return GetStringValue(UniversePath(row, "name"), QString()); }
