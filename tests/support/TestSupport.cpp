#include "TestSupport.h"

#include <QDir>

namespace {
QString FromEnv(const char* name, const QString& fallback) {
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? fallback : value;
}
}  // namespace

QString TestSupport::SupportDir() { return FromEnv("VS_TEST_SUPPORT", QStringLiteral(VS_SOURCE_DIR "/tests/support")); }

QString TestSupport::ResourcesDir() { return FromEnv("VESTRO_RESOURCES", QStringLiteral(VS_SOURCE_DIR "/resources")); }

QString TestSupport::OutputDir() {
  const QString dir = FromEnv("VS_TEST_OUTPUT", QDir::tempPath() + QStringLiteral("/vs-test-output"));
  QDir().mkpath(dir);
  return dir;
}
