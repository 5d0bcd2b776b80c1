#pragma once
// Records the call stack of every throw in the program (the linker routes each throw through
// here), so that an exception caught far away can still say where it came from. The last few
// throws of each thread are kept, keyed by their exception object.
#include <QStringList>

namespace StackRecorder {
// Frame texts of the throw of this exception object (index 0 innermost), as the system's symbol
// lookup writes them ("module(symbol+offset) [address]"); empty when it was not recorded here.
QStringList StackOf(const void* exceptionObject);
// The frame texts of the caller's own stack, the caller first.
QStringList CurrentStack();
}  // namespace StackRecorder
