#pragma once
// Counts the calls one thread makes that wait for the disk: syncs (fsync, fdatasync), which wait
// until the disk holds the file, and removals of files and folders (unlink, unlinkat, rmdir), each
// a wait for the file system's journal; on a busy disk one takes hundreds of milliseconds, so the
// interface thread must make none while its windows work. Every such call of the process passes
// here, the program's own and the toolkit's (QSaveFile, QTemporaryDir) alike; only the counted
// thread's are counted.
//
//   DiskCalls::Count calls;   // on the thread to watch
//   ... open the window ...
//   QCOMPARE(calls.Syncs(), 0);
//
// It also counts the thread's looks at a file's status by name (fstatat), which a walk of a large
// folder makes for every name: work for a worker, not for the interface thread.
#include <sys/stat.h>

namespace DiskCalls {

// Counts the calls of the thread that makes it, until it goes. One at a time.
class Count {
 public:
  Count();
  ~Count();
  Count(const Count&) = delete;
  Count& operator=(const Count&) = delete;
  int Syncs() const;
  int Removals() const;
  int Looks() const;
};

}  // namespace DiskCalls
