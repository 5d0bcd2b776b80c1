#include "DiskCalls.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sys/stat.h>

#include <atomic>

namespace {
struct DiskCallsWatch {
  std::atomic<bool> on{false};
  pthread_t thread{};
  std::atomic<int> syncs{0};
  std::atomic<int> removals{0};
  std::atomic<int> looks{0};
};
DiskCallsWatch gDiskCallsWatch;

void DiskCallsNote(std::atomic<int>& count) {
  if (gDiskCallsWatch.on.load() && ::pthread_equal(::pthread_self(), gDiskCallsWatch.thread)) ++count;
}

template <typename Call>
Call DiskCallsReal(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

// These stand in front of the C library's for the whole test executable, and call it.
extern "C" int fsync(int fd) {
  static const auto real = DiskCallsReal<int (*)(int)>("fsync");
  DiskCallsNote(gDiskCallsWatch.syncs);
  return real ? real(fd) : -1;
}

extern "C" int fdatasync(int fd) {
  static const auto real = DiskCallsReal<int (*)(int)>("fdatasync");
  DiskCallsNote(gDiskCallsWatch.syncs);
  return real ? real(fd) : -1;
}

extern "C" int unlink(const char* path) {
  static const auto real = DiskCallsReal<int (*)(const char*)>("unlink");
  DiskCallsNote(gDiskCallsWatch.removals);
  return real ? real(path) : -1;
}

extern "C" int unlinkat(int folder, const char* path, int flags) {
  static const auto real = DiskCallsReal<int (*)(int, const char*, int)>("unlinkat");
  DiskCallsNote(gDiskCallsWatch.removals);
  return real ? real(folder, path, flags) : -1;
}

extern "C" int rmdir(const char* path) {
  static const auto real = DiskCallsReal<int (*)(const char*)>("rmdir");
  DiskCallsNote(gDiskCallsWatch.removals);
  return real ? real(path) : -1;
}

extern "C" int fstatat(int folder, const char* path, struct stat* status, int flags) noexcept {
  static const auto real = DiskCallsReal<int (*)(int, const char*, struct stat*, int)>("fstatat");
  DiskCallsNote(gDiskCallsWatch.looks);
  return real ? real(folder, path, status, flags) : -1;
}

extern "C" int fstatat64(int folder, const char* path, struct stat64* status, int flags) noexcept {
  static const auto real = DiskCallsReal<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
  DiskCallsNote(gDiskCallsWatch.looks);
  return real ? real(folder, path, status, flags) : -1;
}

namespace DiskCalls {

Count::Count() {
  gDiskCallsWatch.thread = ::pthread_self();
  gDiskCallsWatch.syncs = 0;
  gDiskCallsWatch.removals = 0;
  gDiskCallsWatch.looks = 0;
  gDiskCallsWatch.on = true;
}

Count::~Count() { gDiskCallsWatch.on = false; }

int Count::Syncs() const { return gDiskCallsWatch.syncs.load(); }

int Count::Removals() const { return gDiskCallsWatch.removals.load(); }

int Count::Looks() const { return gDiskCallsWatch.looks.load(); }

}  // namespace DiskCalls
