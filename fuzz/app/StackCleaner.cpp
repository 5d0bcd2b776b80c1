// Frame texts are read from the system's symbol lookup, whose names come from every library the
// program loads. Any text must clean to at most one line, and a stack to one numbered line per
// frame that cleans to something, numbers falling from the outermost frame.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "crash/StackCleaner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QStringList frames = text.split(u'\n');
  qsizetype cleanedFrames = 0;
  for (const QString& frame : frames) {
    const QString cleaned = StackCleaner::CleanMangledFunction(frame);
    if (cleaned.contains(u'\n')) std::abort();
    cleanedFrames += !cleaned.isEmpty();
  }
  const QStringList lines = StackCleaner::CleanStack(frames);
  if (lines.size() != cleanedFrames) std::abort();
  qsizetype previous = -1;
  for (const QString& line : lines) {
    const qsizetype close = line.indexOf(QStringLiteral(")  "));
    const qsizetype number = line.mid(1, close - 1).toLongLong();
    if (!line.startsWith(u'(') || close < 2 || number <= previous) std::abort();
    previous = number;
  }
  return 0;
}
