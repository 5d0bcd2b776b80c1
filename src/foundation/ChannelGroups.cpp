#include "ChannelGroups.h"

#include <algorithm>

#include "BinaryHelpers.h"
#include "BitRuns.h"

namespace {
constexpr qint64 kHighestMember = 16384;
constexpr qsizetype kFullMaskSize = kHighestMember / 8;
// Bit numbers of a mask are 16-bit, so no more than this much of a mask is read.
constexpr qsizetype kReadableMaskSize = 8192;

void SetMembers(QByteArray& mask, qint64 from, qint64 through) {
  for (qint64 m = from; m <= through; ++m) MemoryBlockExtensions::BitSet(mask, m - 1, true);
}
}  // namespace

QByteArray StringConversions::GroupFromString(const QString& text) {
  QByteArray mask(kFullMaskSize, '\0');
  bool range = false;
  qint64 last = 0;  // 0: no number accepted yet
  qint64 highest = 0;
  const qsizetype length = text.size();
  qsizetype i = 0;
  while (i < length) {
    const QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      // Values past the highest member are only told apart from members, so stop building them.
      qint64 n = 0;
      for (; i < length && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (n <= kHighestMember) n = n * 10 + (text[i].unicode() - u'0');
      }
      if (n < 1 || n > kHighestMember) continue;
      if (!range) {
        SetMembers(mask, n, n);
      } else {
        SetMembers(mask, last == 0 ? 1 : last, n);
      }
      last = n;
      highest = std::max(highest, n);
      continue;
    }
    if (c == u',' || c == u'+') {
      range = false;
    } else if (c == u'-' || c == u'>') {
      range = true;
    } else if (!c.isSpace()) {
      break;
    }
    ++i;
  }
  mask.truncate(highest == 0 ? 1 : (highest - 1) / 8 + 1);
  return mask;
}

qsizetype StringConversions::GroupTextFault(const QString& text) {
  const qsizetype length = text.size();
  qsizetype i = 0;
  while (i < length) {
    const QChar c = text[i];
    if (c >= u'0' && c <= u'9') {
      const qsizetype start = i;
      qint64 n = 0;
      for (; i < length && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (n <= kHighestMember) n = n * 10 + (text[i].unicode() - u'0');
      }
      if (n < 1 || n > kHighestMember) return start;
      continue;
    }
    if (c != u',' && c != u'+' && c != u'-' && c != u'>' && !c.isSpace()) return i;
    ++i;
  }
  return -1;
}

QString StringConversions::GroupString(const QByteArray& mask, qint64 first) {
  const qint64 end = 8 * std::min(mask.size(), kReadableMaskSize);
  QString text;
  BitRuns::Write(
      text, 0, end, [&mask](qint64 i) { return MemoryBlockExtensions::BitTest(mask, static_cast<quint16>(i)); },
      [first](qint64 i) { return QString::number(first + i); });
  return text;
}
