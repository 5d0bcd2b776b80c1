#pragma once
// Counts the disk syncs (fsync, fdatasync) one thread makes: a sync waits until the disk holds
// the file, which on a busy disk takes hundreds of milliseconds, so the interface thread must make
// none while its windows work. Every sync of the process passes here, the program's own and the
// toolkit's (QSaveFile) alike; only the counted thread's are counted.
//
//   DiskSyncs::Count syncs;   // on the thread to watch
//   ... open the window ...
//   QCOMPARE(syncs.Made(), 0);
namespace DiskSyncs {

// Counts the syncs of the thread that makes it, until it goes. One at a time.
class Count {
 public:
  Count();
  ~Count();
  Count(const Count&) = delete;
  Count& operator=(const Count&) = delete;
  int Made() const;
};

}  // namespace DiskSyncs
