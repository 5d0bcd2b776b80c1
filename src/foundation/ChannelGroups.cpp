#include "ChannelGroups.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

#include "BinaryHelpers.h"
#include "ShowValueNotations.h"
#include "StringHelpers.h"

namespace {
constexpr qint64 kHighestMember = 16384;
constexpr qsizetype kFullMaskSize = kHighestMember / 8;
// Bit numbers of a mask are 16-bit, so no more than this much of a mask is read.
constexpr qsizetype kReadableMaskSize = 8192;

void SetMembers(QByteArray& mask, qint64 from, qint64 through) {
  for (qint64 m = from; m <= through; ++m) MemoryBlockExtensions::BitSet(mask, m - 1, true);
}

// Writes the runs of set items in [begin, end) to a list text: "a" for a single item, "a-b" for two
// or more, runs separated by ", ". Answers the number of runs: names may be empty, so the text alone
// does not tell whether anything was written.
template <typename IsSet, typename ItemText>
int WriteRuns(QString& text, qint64 begin, qint64 end, IsSet isSet, ItemText itemText) {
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

QString StringConversions::GroupString(const QByteArray& mask, qint64 first) {
  const qint64 end = 8 * std::min(mask.size(), kReadableMaskSize);
  QString text;
  WriteRuns(
      text, 0, end, [&mask](qint64 i) { return MemoryBlockExtensions::BitTest(mask, static_cast<quint16>(i)); },
      [first](qint64 i) { return QString::number(first + i); });
  return text;
}

QString StringConversions::MakeRangeString(qint64 value, const QString& names, qint64 count, qint64 firstBit) {
  const QStringList lines = names.split(QLatin1Char('\n'));
  auto name = [&lines](qint64 item) { return item < lines.size() ? lines[item] : QString(); };
  // Only bits 0 to 31 can be set, so only the items on them are looked at (at most 32); the bounds
  // are worked out so that no caller's numbers can overflow them.
  const bool anyItem = count > 0 && firstBit < 32 && firstBit > -count;
  const qint64 from = anyItem && firstBit < 0 ? -firstBit : 0;
  const qint64 itemEnd = !anyItem ? 0 : firstBit >= 32 - count ? 32 - firstBit : count;
  QString text;
  const int runs = WriteRuns(
      text, from, itemEnd, [value, firstBit](qint64 i) { return IntegerExtensions::BitTest(value, firstBit + i); },
      name);
  if (runs == 0) return QStringLiteral("Unknown (%1)").arg(value);
  return text;
}

QString StringConversions::FileSizeString(qint64 bytes) {
  if (bytes < 1000) return QStringLiteral("%1 bytes").arg(bytes);
  static const QString kUnits[] = {QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB")};
  double size = static_cast<double>(bytes);
  int unit = 0;
  for (;; ++unit) {
    size /= 1000;
    if (size < 1000 || unit == 2) break;
  }
  return FloatString(size, 1, true) + kUnits[unit];
}

QString StringConversions::FileTypeFromPath(const QString& path) {
  if (StringExtensions::PathIsDirectory(path)) return QStringLiteral("Folder");
  const QString extension = StringExtensions::PathExtension(path).toLower();
  if (extension.isEmpty()) return QStringLiteral("Document");
  static const QHash<QString, QString> kKinds = {
      {QStringLiteral("gif"), QStringLiteral("GIF Image")},
      {QStringLiteral("jpg"), QStringLiteral("JPEG Image")},
      {QStringLiteral("jpeg"), QStringLiteral("JPEG Image")},
      {QStringLiteral("js"), QStringLiteral("JavaScript")},
      {QStringLiteral("log"), QStringLiteral("Log File")},
      {QStringLiteral("mp3"), QStringLiteral("MP3 Audio")},
      {QStringLiteral("pl"), QStringLiteral("Perl Script")},
      {QStringLiteral("png"), QStringLiteral("PNG Image")},
      {QStringLiteral("py"), QStringLiteral("Python Script")},
      {QStringLiteral("rb"), QStringLiteral("Ruby Script")},
      {QStringLiteral("rtf"), QStringLiteral("Rich Text")},
      {QStringLiteral("swf"), QStringLiteral("Flash Document")},
      {QStringLiteral("svg"), QStringLiteral("SVG Image")},
      {QStringLiteral("txt"), QStringLiteral("Plain Text")},
      {QStringLiteral("wav"), QStringLiteral("WAV Audio")},
      {QStringLiteral("zip"), QStringLiteral("ZIP Archive")},
  };
  const auto kind = kKinds.constFind(extension);
  if (kind != kKinds.constEnd()) return *kind;
  return extension.toUpper() + QStringLiteral(" Document");
}
