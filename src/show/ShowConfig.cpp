#include "ShowConfig.h"

#include <algorithm>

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

qint64 ShowConfig::PlaybackCount(const LibConfig::Config& config, qint64 absent) {
  return std::min(config.GetIntValue(QStringLiteral("dmx,playbackCount"), absent), kMostPlaybacks);
}

qint64 ShowConfig::UniverseCount() const { return UniverseEntries(*this, 0); }

qint64 ShowConfig::UniverseChannelCount(qint64 row) const {
  const qint64 channels = GetIntValue(UniversePath(row, "channels"), -1);
  return channels < 0 ? kFullUniverseChannels : channels;
}

qint64 ShowConfig::UniverseRowsDefined() const {
  const LibConfig::ConfigRef universes = GetConfigValue(QStringLiteral("dmx,universes"));
  return universes ? universes->listCount() : 0;
}

QString ShowConfig::UniverseName(qint64 row) const { return GetStringValue(UniversePath(row, "name"), QString()); }
