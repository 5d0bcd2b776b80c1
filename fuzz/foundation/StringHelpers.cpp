// The text helpers read chunk sizes from peers' replies and names from device listings and files.
// Any text must give in-range answers that agree with one another, and never crash or overrun.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "StringHelpers.h"

using namespace StringExtensions;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  const qint64 hex = HexValue(text);
  if (hex < -1) std::abort();
  if (hex >= 0 && HexValue(QString::number(hex, 16)) != hex) std::abort();

  // Searched with its own middle part, starting anywhere.
  const QString find = text.mid(text.size() / 3, 2);
  for (const qint64 start : {qint64(0), qint64(text.size() / 2), qint64(text.size() + 5)}) {
    const qint64 at = InStrRev(text, start, find);
    const qint64 limit = start > 0 ? qMin<qint64>(start, text.size()) : text.size();
    if (at < 0 || (at > 0 && at + find.size() - 1 > limit)) std::abort();
    if (at > 0 && text.mid(at - 1, find.size()).compare(find, Qt::CaseInsensitive) != 0) std::abort();
  }

  if (IsAnInteger(text) && !IsANumber(text) && text.count(u'0') + (text.startsWith(u'-') ? 1 : 0) != text.size()) {
    std::abort();  // an integer reads as a number unless it is all zeros
  }

  const QString trimmed = Trim(text, QStringLiteral(" \t"));
  if (!text.contains(trimmed)) std::abort();

  if (PathDir(text) + PathFile(text) != text) std::abort();
  const QString ext = PathExtension(text);
  if (!ext.isEmpty() && PathFileNoExtension(text) + u'.' + ext != PathFile(text)) std::abort();
  if (!PathIsDirectory(PathForceTrailingSlash(text))) std::abort();
  if (PathStripTrailingSlash(text).size() < text.size() - 1) std::abort();
  if (!PathCombine(text, PathLeaf(text)).endsWith(PathLeaf(text))) std::abort();

  // Character sets the callers pass; any text must be tested without an engine error.
  for (const QString& set : {QStringLiteral("0-9A-Za-z_"), QStringLiteral("0-9A-Za-z_ ,.=-")}) {
    if (OnlyContainsChars(text, set) && !text.isEmpty() && !ContainsChars(text, set)) std::abort();
  }
  qsizetype total = 0;
  for (const QString& run : SplitRegEx(text, QStringLiteral("[a-z]+|[0-9]+"))) total += run.size();
  if (total > text.size()) std::abort();
  return 0;
}
