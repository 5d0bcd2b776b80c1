#pragma once
// The web engine's sandbox cannot start for the root user, and the engine then ends the whole
// program at its first page. Run as root (containers, kiosks), the program starts the engine
// without its sandbox instead, and says so once in the log.
#include <QString>

namespace WebEngineSandbox {
// Decides for the user the program runs as (its effective user id); runs before the application
// object, which starts the engine. True when the sandbox is off from here on. A sandbox already
// switched off in the environment stays off.
bool Prepare(unsigned effectiveUser);
// Whether Prepare switched the sandbox off.
bool IsOff();
// The log line that says so.
QString LogLine();
}  // namespace WebEngineSandbox
