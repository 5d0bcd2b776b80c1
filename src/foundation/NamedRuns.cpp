#include "NamedRuns.h"

#include <QStringList>

#include "BinaryHelpers.h"
#include "BitRuns.h"

QString StringConversions::MakeRangeString(qint64 value, const QString& names, qint64 count, qint64 firstBit) {
  const QStringList lines = names.split(QLatin1Char('\n'));
  auto name = [&lines](qint64 item) { return item < lines.size() ? lines[item] : QString(); };
  // Only bits 0 to 31 can be set, so only the items on them are looked at (at most 32); the bounds
  // are worked out so that no caller's numbers can overflow them.
  const bool anyItem = count > 0 && firstBit < 32 && firstBit > -count;
  const qint64 from = anyItem && firstBit < 0 ? -firstBit : 0;
  const qint64 itemEnd = !anyItem ? 0 : firstBit >= 32 - count ? 32 - firstBit : count;
  QString text;
  const int runs = BitRuns::Write(
      text, from, itemEnd, [value, firstBit](qint64 i) { return IntegerExtensions::BitTest(value, firstBit + i); },
      name);
  if (runs == 0) return QStringLiteral("Unknown (%1)").arg(value);
  return text;
}
