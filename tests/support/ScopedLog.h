#pragma once
// Collects the program's log lines for the life of one scope, then puts the previous sink back.
#include <QStringList>

#include "DebugExtensions.h"

struct ScopedLog {
  ScopedLog() {
    previous = DebugExtensions::SetLogSink([this](const QString& line) { lines << line; });
  }
  ~ScopedLog() { DebugExtensions::SetLogSink(previous); }
  ScopedLog(const ScopedLog&) = delete;
  ScopedLog& operator=(const ScopedLog&) = delete;
  QString all() const { return lines.join(QLatin1Char('\n')); }
  QStringList lines;
  DebugExtensions::LogSink previous;
};
