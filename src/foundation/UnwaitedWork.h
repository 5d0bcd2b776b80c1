#pragma once
// Worker pools the program's end does not wait for. The shared pool is waited for whole when the
// application object goes, so a job hung on a dead file system (a pack cut off by Quit Anyway) or
// one that cannot be stopped midway would keep the program running with no window for ever. Work
// that may take that long runs on a pool of its own from here instead: each is made on first use
// and never freed, so nothing waits for it at the end.
#include <QThreadPool>

namespace UnwaitedWork {
// A new pool of its own, never freed; callers keep it in a function-local static. Safe to call
// from any thread. Its jobs wait for the disk or the network, not the processor, and one hung on
// a dead file system must not hold back the next: it has more threads than processors.
QThreadPool& NewPool();

// Whether a job still runs on one of those pools. The program asks as it ends: what still runs
// then has no one left to hear of it.
bool Busy();
}  // namespace UnwaitedWork
