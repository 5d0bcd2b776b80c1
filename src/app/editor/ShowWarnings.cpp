#include "editor/ShowWarnings.h"

#include "ShowConfig.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace ShowWarnings {

qint64 TotalChannelsUsed(const ShowConfig& tree) {
  // The count as the show stores it, not as far as its list can be shown: the controller asks
  // for the channels of every counted universe, so a count past that bound still exceeds an
  // allocation it does not fit.
  const qint64 count = ShowConfig::StoredUniverseCount(tree, 0);
  if (count <= 0) return 0;
  // Only the rows the show defines are read: a count from a damaged or hostile file may run to
  // billions, and every row past the list is a full universe.
  const qint64 defined = std::min(count, tree.UniverseRowsDefined());
  qint64 total = 0;
  for (qint64 row = 0; row < defined; ++row)
    if (qAddOverflow(total, tree.UniverseChannelCount(row), &total)) return std::numeric_limits<qint64>::max();
  qint64 rest = 0;
  if (qMulOverflow(count - defined, ShowConfig::kFullUniverseChannels, &rest) || qAddOverflow(total, rest, &total))
    return std::numeric_limits<qint64>::max();
  return total;
}

quint32 Flags(const ShowConfig* tree, bool realDevice, qint64 model, const QList<quint8>& moduleMap) {
  if (!tree) return 0;
  quint32 flags = 0;
  // A show that has not set its allocation yet exceeds nothing: no warning from a missing count.
  const qint64 allocated = tree->GetIntValue(QStringLiteral("dmx,channelCount"), -1);
  if (allocated >= 0 && allocated < TotalChannelsUsed(*tree)) flags |= kChannelsExceeded;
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
