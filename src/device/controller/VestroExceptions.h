#pragma once
// Exceptions that the controller client raises to the windows that use it.
#include "RuntimeException.h"

namespace VestroExceptions {
// The show behind an editor window can no longer be reached (an offline project's folder has
// gone); the window that made the request catches it and closes itself.
class CloseEditorWindow : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};
}  // namespace VestroExceptions
