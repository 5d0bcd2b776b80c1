#include "DiskSyncs.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

namespace {
struct DiskSyncsWatch {
  std::atomic<bool> on{false};
  pthread_t thread{};
  std::atomic<int> made{0};
};
DiskSyncsWatch gDiskSyncsWatch;

void DiskSyncsNote() {
  if (gDiskSyncsWatch.on.load() && ::pthread_equal(::pthread_self(), gDiskSyncsWatch.thread)) ++gDiskSyncsWatch.made;
}

using DiskSyncsCall = int (*)(int);
DiskSyncsCall DiskSyncsReal(const char* name) { return reinterpret_cast<DiskSyncsCall>(::dlsym(RTLD_NEXT, name)); }
}  // namespace

// These stand in front of the C library's for the whole test executable, and call it.
extern "C" int fsync(int fd) {
  static const DiskSyncsCall real = DiskSyncsReal("fsync");
  DiskSyncsNote();
  return real ? real(fd) : -1;
}

extern "C" int fdatasync(int fd) {
  static const DiskSyncsCall real = DiskSyncsReal("fdatasync");
  DiskSyncsNote();
  return real ? real(fd) : -1;
}

namespace DiskSyncs {

Count::Count() {
  gDiskSyncsWatch.thread = ::pthread_self();
  gDiskSyncsWatch.made = 0;
  gDiskSyncsWatch.on = true;
}

Count::~Count() { gDiskSyncsWatch.on = false; }

int Count::Made() const { return gDiskSyncsWatch.made.load(); }

}  // namespace DiskSyncs
