#pragma once
// What a test executable that shows web pages needs: the engine's sandbox off (it cannot start as
// root in a test) before the first view, and, under AddressSanitizer, the check the engine's own
// code trips (it frees some objects through a base of another size); the allocations it keeps for
// the life of the process are passed over by its modules in lsan.supp. Include it in one file of
// the executable.
#include <QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
#define VS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VS_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef VS_ADDRESS_SANITIZER
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

namespace WebEngineTest {
inline const bool kSandboxOff = [] {
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  return true;
}();
}  // namespace WebEngineTest
