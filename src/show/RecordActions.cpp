#include "RecordActions.h"

#include "StringHelpers.h"

namespace RecordActions {

std::optional<qint32> HeaderParameter(const QString& param1) {
  if (!StringExtensions::IsAnInteger(param1)) return std::nullopt;
  bool ok = false;
  const qint64 number = param1.toLongLong(&ok);
  if (!ok || number <= kParamInText || number > std::numeric_limits<qint32>::max()) return std::nullopt;
  return qint32(number);
}

bool UsesTarget(quint8 fn) { return fn >= kTurnOn && fn <= kMimic; }

bool UsesParam1(quint8 fn) {
  return UsesTarget(fn) || fn == 51 || fn == 52 || fn == 53 || fn == 91 || fn == 92 || fn == 93;
}

bool UsesPlaybackIndex(quint8 fn, quint8 target) {
  return UsesTarget(fn) && (target == kChannel || target == kGroup || target == kCue);
}

bool UsesValue(quint8 fn, quint8 target) {
  return (fn == 1 || fn == 3 || fn == 7 || fn == 8 || fn == 9) && target != kCue;
}

bool UsesFadeTime(quint8 fn, quint8 target) { return target != kVariable && fn != kMimic; }

}  // namespace RecordActions
