#pragma once
// Folders nested far deeper than any path may name, as a hostile or broken program leaves them,
// and a bound on the descriptors a process may open, for tests of walks that must not hold one
// per level.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdlib>

namespace DeepFolders {
// Makes `depth` folders named `name`, one inside the other, in `folder`, with a file "end" in the
// deepest; each is made from the descriptor of the one above, as no path reaches far down.
inline bool MakeChain(const QString& folder, int depth, const QByteArray& name = "d") {
  int at = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; at >= 0 && i < depth; ++i) {
    const int next = ::mkdirat(at, name.constData(), 0700) == 0
                         ? ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                         : -1;
    ::close(at);
    at = next;
  }
  if (at < 0) return false;
  const int end = ::openat(at, "end", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ::close(at);
  if (end < 0) return false;
  ::close(end);
  return true;
}

// While it exists, the process may open `headroom` descriptors more than it has open now (the
// soft limit bounds the numbers a new descriptor may take); the limit it had comes back after.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(int headroom) {
    mHad = ::getrlimit(RLIMIT_NOFILE, &mOld) == 0;
    int highest = 0;
    if (DIR* open = ::opendir("/proc/self/fd")) {
      while (const dirent* entry = ::readdir(open)) highest = std::max(highest, std::atoi(entry->d_name));
      ::closedir(open);
    }
    struct rlimit bound = mOld;
    bound.rlim_cur = rlim_t(highest + 1 + headroom);
    mSet = mHad && bound.rlim_cur < mOld.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &bound) == 0;
  }
  ~DescriptorLimit() {
    if (mSet) ::setrlimit(RLIMIT_NOFILE, &mOld);
  }
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;

  // Whether the bound holds (it could be set, and was lower than the limit).
  bool set() const { return mSet; }

 private:
  struct rlimit mOld {};
  bool mHad = false;
  bool mSet = false;
};
}  // namespace DeepFolders
