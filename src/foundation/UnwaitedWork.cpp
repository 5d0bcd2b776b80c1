#include "UnwaitedWork.h"

#include <QMutex>
#include <QThread>
#include <algorithm>
#include <vector>

namespace {
constexpr int kUnwaitedWorkThreads = 32;

struct UnwaitedPools {
  QMutex lock;
  std::vector<QThreadPool*> pools;
};

// Never freed either: a job may still ask for its pool while the program ends.
UnwaitedPools& AllUnwaitedPools() {
  static UnwaitedPools* const all = new UnwaitedPools;
  return *all;
}
}  // namespace

QThreadPool& UnwaitedWork::NewPool() {
  UnwaitedPools& all = AllUnwaitedPools();
  const QMutexLocker locked(&all.lock);
  auto* pool = new QThreadPool;
  pool->setMaxThreadCount(std::max(QThread::idealThreadCount(), kUnwaitedWorkThreads));
  all.pools.push_back(pool);
  return *pool;
}

bool UnwaitedWork::Busy() {
  UnwaitedPools& all = AllUnwaitedPools();
  const QMutexLocker locked(&all.lock);
  return std::any_of(all.pools.cbegin(), all.pools.cend(),
                     [](const QThreadPool* pool) { return pool->activeThreadCount() > 0; });
}
