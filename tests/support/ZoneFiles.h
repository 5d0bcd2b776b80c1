#pragma once
// A zone's record as the controller stores it: the playback it follows and its channels.
#include <QByteArray>
#include <QList>

#include "ZoneResource.h"

namespace ZoneFiles {
inline QByteArray ZoneFile(quint8 playbackIndex, const QList<int>& channels) {
  ZoneResource zone(0);
  zone.playbackIndex = playbackIndex;
  for (const int channel : channels)
    zone.mask[(channel - 1) / 8] = char(zone.mask[(channel - 1) / 8] | (0x80 >> ((channel - 1) % 8)));
  return zone.StringValue();
}
}  // namespace ZoneFiles
