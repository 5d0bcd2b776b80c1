#include "editor/ShowWarnings.h"

#include "ShowConfig.h"

#include <QStringList>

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

QString Meaning(quint32 flag) {
  switch (flag) {
    case kChannelsExceeded:
      return QStringLiteral("The universes use more DMX channels than the show allocates.");
    case kModelDiffers:
      return QStringLiteral("The controller is not the model this show is set up for.");
    case kPortWarning:
      return QStringLiteral("A port is set to a type or universe that does not fit the controller or its modules.");
    default:
      return QString();
  }
}

QString Explanation(quint32 flags) {
  const struct {
    quint32 flag;
    const char* where;
  } places[] = {{kChannelsExceeded, "DMX \u203A Resources"},
                {kModelDiffers, "Hardware \u203A Model"},
                {kPortWarning, "Hardware \u203A Ports"}};
  QStringList lines;
  for (const auto& place : places)
    if (flags & place.flag)
      lines << Meaning(place.flag) + QStringLiteral(" See ") + QString::fromUtf8(place.where) + u'.';
  return lines.join(QLatin1Char('\n'));
}

}  // namespace ShowWarnings
