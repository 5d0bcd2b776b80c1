#include "PeakMemory.h"

#include <QFile>
#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VS_HEAP_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VS_HEAP_HOOKS 1
#endif

#ifdef VS_HEAP_HOOKS
#include <sanitizer/allocator_interface.h>

namespace {
std::atomic<qint64> gInUse{0};
std::atomic<qint64> gPeak{0};

void OnAllocate(const volatile void*, size_t size) {
  const qint64 now = gInUse.fetch_add(qint64(size)) + qint64(size);
  qint64 peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
}

void OnFree(const volatile void* pointer) {
  gInUse.fetch_sub(qint64(__sanitizer_get_allocated_size(const_cast<const void*>(pointer))));
}

qint64 StartMeasuring() {
  static const bool installed = (__sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree), true);
  Q_UNUSED(installed);
  const qint64 now = gInUse.load();
  gPeak.store(now);
  return now;
}

qint64 PeakBytes() { return gPeak.load(); }
}  // namespace

#else

namespace {
// A "Name:   1234 kB" line of /proc/self/status, in bytes; 0 when absent.
qint64 StatusBytes(const QByteArray& name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith(name + ':')) continue;
    return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
  }
  return 0;
}

qint64 StartMeasuring() {
  // "5" resets the high-water mark to the present resident size.
  QFile reset(QStringLiteral("/proc/self/clear_refs"));
  if (reset.open(QIODevice::WriteOnly)) reset.write("5");
  return StatusBytes("VmRSS");
}

qint64 PeakBytes() { return StatusBytes("VmHWM"); }
}  // namespace

#endif

PeakMemory::PeakMemory() : mStartBytes(StartMeasuring()) {}

qint64 PeakMemory::GrowthBytes() const { return PeakBytes() - mStartBytes; }
