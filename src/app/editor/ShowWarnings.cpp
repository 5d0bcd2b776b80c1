#include "editor/ShowWarnings.h"

#include "ShowConfig.h"

namespace ShowWarnings {

qint64 TotalChannelsUsed(const LibConfig::Config& tree) {
  const qint64 universes = tree.GetIntValue(QStringLiteral("dmx,universeCount"), -1);
  qint64 total = 0;
  for (qint64 i = 0; i < universes; ++i) {
    const qint64 channels = tree.GetIntValue(QStringLiteral("dmx,universes,%1,channels").arg(i), -1);
    total += channels < 0 ? 512 : channels;
  }
  return total;
}

quint32 Flags(const ShowConfig* tree, bool realDevice, qint64 model, const QList<quint8>& moduleMap) {
  if (!tree) return 0;
  quint32 flags = 0;
  if (tree->GetIntValue(QStringLiteral("dmx,channelCount"), -1) < TotalChannelsUsed(*tree)) flags |= kChannelsExceeded;
  const qint64 preferred = tree->GetIntValue(QStringLiteral("preferredModel"), 0);
  if (realDevice && preferred != (model & 0xF0F0)) flags |= kModelDiffers;
  if (tree->PortWarnings(-1, moduleMap) != 0) flags |= kPortWarning;
  return flags;
}

}  // namespace ShowWarnings
