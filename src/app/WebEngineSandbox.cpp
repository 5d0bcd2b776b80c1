#include "WebEngineSandbox.h"

#include <QtGlobal>

namespace {
bool gWebEngineSandboxOff = false;
bool gWebEngineAsRoot = false;
}  // namespace

bool WebEngineSandbox::Prepare(unsigned effectiveUser) {
  gWebEngineAsRoot = effectiveUser == 0;
  if (gWebEngineAsRoot) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  gWebEngineSandboxOff = qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0;
  return gWebEngineSandboxOff;
}

bool WebEngineSandbox::IsOff() { return gWebEngineSandboxOff; }

QString WebEngineSandbox::LogLine() {
  return gWebEngineAsRoot ? QStringLiteral("Running as root: the web engine runs without its sandbox.")
                          : QStringLiteral("The web engine runs without its sandbox.");
}
