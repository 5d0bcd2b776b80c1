#include "CueNumbering.h"

#include <cmath>

#include "CueResource.h"
#include "StringHelpers.h"

namespace CueNumbering {
qint64 NextWholeID(qint64 highestID, bool cueStack) {
  const qint64 multiplier = Multiplier(cueStack);
  const qint64 next = qint64(std::floor(double(highestID) / double(multiplier))) + 1;
  return multiplier * qMax<qint64>(1, next);
}

QString PathInFolderOf(const QString& viewPath, qint64 id, bool cueStack) {
  CueResource record(id);
  record.type = cueStack ? CueResource::kCue : CueResource::kPreset;
  return StringExtensions::PathDir(viewPath) + record.FileName();
}
}  // namespace CueNumbering
