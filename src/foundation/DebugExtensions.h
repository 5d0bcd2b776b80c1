#pragma once
// The program's one diagnostic facility: a log call and an assertion that asks the user.
#include <QString>
#include <functional>

namespace DebugExtensions {
// Discards the line unless a sink is installed (debugging sessions and tests install one).
void Log(const QString& message);

// Returns at once when the condition holds; otherwise logs, asks "Assertion Failed" and
// either returns ("Yes") or raises RuntimeException(message, -1) ("No").
void Assert(bool condition, const QString& message);
void Assert(const QString& message);

using LogSink = std::function<void(const QString&)>;
// Installs the receiver of log lines and returns the previous one; an empty sink discards.
LogSink SetLogSink(LogSink sink);
}  // namespace DebugExtensions
