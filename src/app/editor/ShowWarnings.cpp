#include "editor/ShowWarnings.h"

#include "ShowConfig.h"

namespace ShowWarnings {

qint64 TotalChannelsUsed(const ShowConfig& tree) {
  qint64 total = 0;
  for (qint64 row = 0; row < tree.UniverseCount(); ++row) total += tree.UniverseChannelCount(row);
  return total;
}

quint32 Flags(const ShowConfig* tree, bool realDevice, qint64 model, const QList<quint8>& moduleMap) {
  if (!tree) return 0;
  quint32 flags = 0;
  if (tree->GetIntValue(QStringLiteral("dmx,channelCount"), -1) < TotalChannelsUsed(*tree)) flags |= kChannelsExceeded;
  if (realDevice && tree->PreferredModel() != (model & 0xF0F0)) flags |= kModelDiffers;
  if (tree->PortWarnings(-1, moduleMap) != 0) flags |= kPortWarning;
  return flags;
}

}  // namespace ShowWarnings
