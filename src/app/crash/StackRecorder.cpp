#include "crash/StackRecorder.h"

#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <typeinfo>

namespace {
constexpr int kMaxFrames = 64;
constexpr int kKeptThrows = 8;

struct RecordedThrow {
  const void* object = nullptr;
  int count = 0;
  void* frames[kMaxFrames];
};

// A ring of the thread's last throws: an exception rethrown or thrown while another unwinds
// keeps its own record.
struct ThrowRing {
  std::array<RecordedThrow, kKeptThrows> entries{};
  int next = 0;
};
thread_local ThrowRing gRing;

QStringList Symbolise(void* const* frames, int count) {
  QStringList texts;
  char** symbols = ::backtrace_symbols(frames, count);
  if (!symbols) return texts;
  for (int i = 0; i < count; ++i) texts.append(QString::fromLocal8Bit(symbols[i]));
  std::free(symbols);
  return texts;
}
}  // namespace

extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*));

// Every throw of the program's own code arrives here first (-Wl,--wrap=__cxa_throw).
[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
  RecordedThrow& entry = gRing.entries[size_t(gRing.next)];
  gRing.next = (gRing.next + 1) % kKeptThrows;
  entry.object = object;
  // backtrace allocates nothing after its first call, which the recorder makes at start-up.
  entry.count = ::backtrace(entry.frames, kMaxFrames);
  __real___cxa_throw(object, type, destructor);
}
}

namespace StackRecorder {
namespace {
// The first call of backtrace loads the unwinder; made here, outside any throw.
const bool kWarmedUp = [] {
  void* frame[1];
  ::backtrace(frame, 1);
  return true;
}();
}  // namespace

QStringList StackOf(const void* exceptionObject) {
  (void)kWarmedUp;
  for (const RecordedThrow& entry : gRing.entries) {
    // The recorder's own frame is left out: the stack starts where the throw was written.
    if (entry.object == exceptionObject && entry.count > 1) return Symbolise(entry.frames + 1, entry.count - 1);
  }
  return {};
}

QStringList CurrentStack() {
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  return count > 1 ? Symbolise(frames + 1, count - 1) : QStringList();
}
}  // namespace StackRecorder
