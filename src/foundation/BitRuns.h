#pragma once
// Runs of set items written as a list text, the part the group texts and the named runs share.
#include <QLatin1Char>
#include <QString>

namespace BitRuns {
// Writes the runs of set items in [begin, end) to a list text: "a" for a single item, "a-b" for two
// or more, runs separated by ", ". Answers the number of runs: names may be empty, so the text alone
// does not tell whether anything was written.
template <typename IsSet, typename ItemText>
int Write(QString& text, qint64 begin, qint64 end, IsSet isSet, ItemText itemText) {
  int runs = 0;
  qint64 runStart = -1;
  // The end counts as a clear item, which closes a run that reaches it.
  for (qint64 i = begin; i <= end; ++i) {
    const bool set = i < end && isSet(i);
    if (set && runStart < 0) {
      runStart = i;
    } else if (!set && runStart >= 0) {
      if (runs++ > 0) text += QStringLiteral(", ");
      text += itemText(runStart);
      if (i - runStart >= 2) text += QLatin1Char('-') + itemText(i - 1);
      runStart = -1;
    }
  }
  return runs;
}
}  // namespace BitRuns
