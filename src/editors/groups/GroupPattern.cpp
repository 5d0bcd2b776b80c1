#include "GroupPattern.h"

#include "BinaryHelpers.h"
#include "ChannelGroups.h"

namespace {
bool InRange(qint64 member) { return member >= 1 && member <= GroupPattern::kHighestMember; }
}  // namespace

QList<qint64> GroupPattern::Picked(qint64 first, qint64 last, const QList<qint64>& pattern) {
  QList<qint64> picked;
  if (!InRange(first) || !InRange(last)) return picked;
  const qsizetype n = pattern.size();
  qint64 remaining = n > 0 ? pattern.first() : 0;
  qsizetype position = 0;
  bool skipping = false;
  for (qint64 m = first; m <= last; ++m) {
    if (remaining == 0) {
      ++position;
      if (position > n - 1) {
        position = 0;
        skipping = false;
      } else {
        skipping = !skipping;
      }
      remaining = position <= n - 1 ? pattern.at(position) : 0;
    }
    if (!skipping) picked << m;
    if (remaining > 0) --remaining;
  }
  return picked;
}

QByteArray GroupPattern::Modify(const QByteArray& mask, Mode mode, qint64 first, qint64 last,
                                const QList<qint64>& pattern) {
  if (!InRange(first) || !InRange(last)) return mask;
  QByteArray result = mode == Mode::Replace ? QByteArray(mask.size(), '\0') : mask;
  const qsizetype needed = qsizetype((last + 7) / 8);
  if (result.size() < needed) result.append(needed - result.size(), '\0');
  for (qint64 m : Picked(first, last, pattern)) MemoryBlockExtensions::BitSet(result, m - 1, mode != Mode::Subtract);
  return result;
}

QString GroupPattern::Preview(qint64 first, qint64 last, const QList<qint64>& pattern) {
  if (!InRange(first) || !InRange(last)) return QString();
  QByteArray mask(qsizetype((last + 7) / 8), '\0');
  for (qint64 m : Picked(first, last, pattern)) MemoryBlockExtensions::BitSet(mask, m - 1, true);
  QString text = StringConversions::GroupString(mask, 1);
  if (text.size() > 38) {
    text.truncate(37);
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    text += QChar(0x2026);
  }
  return text;
}
