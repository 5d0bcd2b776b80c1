#pragma once
// The program's one diagnostic facility: a log call and an assertion that asks the user.
#include <QString>
#include <functional>

namespace DebugExtensions {
// Discards the line unless a sink is installed (debugging sessions and tests install one).
void Log(const QString& message);

// Returns at once when the condition holds; otherwise logs, asks "Assertion Failed" and returns
// ("Yes"), or on "No" raises RuntimeException(message, -1) when RaisesOnNo() and returns
// otherwise.
void Assert(bool condition, const QString& message);
void Assert(const QString& message);

// Whether "No" raises. A debugging build raises, so that the fault stops where it happened; a
// released program goes on as after "Yes", since the exception would only end the user's work
// through the crash reporter. Returns the previous setting.
bool RaisesOnNo();
bool SetRaisesOnNo(bool raises);

using LogSink = std::function<void(const QString&)>;
// Installs the receiver of log lines and returns the previous one; an empty sink discards.
LogSink SetLogSink(LogSink sink);
}  // namespace DebugExtensions
