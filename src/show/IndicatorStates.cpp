#include "IndicatorStates.h"

#include <iterator>

QString VestroUIHelpers::GetIndicatorPropertyName(qint64 index, bool colorSuffix) {
  static const char* const kNames[] = {"user1", "user2", "user3", "user4", "on", "off", "mixed", "locked"};
  QString name =
      index >= 0 && index < qint64(std::size(kNames)) ? QLatin1String(kNames[index]) : QStringLiteral("recorded");
  if (colorSuffix) name += QLatin1String("Color");
  return name;
}
