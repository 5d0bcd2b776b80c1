#pragma once
// Small helpers shared by the tests: fixture paths and a writable output folder.
#include <QString>

namespace TestSupport {
// tests/support in the source tree (scripts and fixtures of the test peers).
QString SupportDir();
// A folder in the build tree where tests may leave files for a person to look at.
QString OutputDir();
// The resources folder the program ships.
QString ResourcesDir();
}  // namespace TestSupport
