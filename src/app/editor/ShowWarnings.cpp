#include "editor/ShowWarnings.h"

#include "ShowConfig.h"

namespace ShowWarnings {

quint32 Flags(const ShowConfig* tree, bool realDevice, qint64 model, const QList<quint8>& moduleMap) {
  if (!tree) return 0;
  quint32 flags = 0;
  // A show that has not set its allocation yet exceeds nothing: no warning from a missing count.
  const qint64 allocated = ShowConfig::ChannelAllocation(*tree);
  if (allocated != ShowConfig::kNoAllocation && allocated < tree->UsedChannels()) flags |= kChannelsExceeded;
  if (realDevice && tree->PreferredModel() != (model & 0xF0F0)) flags |= kModelDiffers;
  if (tree->PortWarnings(-1, moduleMap) != 0) flags |= kPortWarning;
  return flags;
}

}  // namespace ShowWarnings
