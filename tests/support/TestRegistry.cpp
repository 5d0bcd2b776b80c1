#include "TestRegistry.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>

#ifdef __linux__
#include <sys/prctl.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define VS_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VS_LEAK_CHECKED 1
#endif
#endif

#ifdef VS_LEAK_CHECKED
// Under the leak check every library stays loaded to the end: what a library unloaded earlier
// still held would be told as a leak of no module, which no suppression can name, so the verdict
// would depend on which desktop libraries (themes, GL drivers) a machine loads and lets go.
extern "C" int dlclose(void*) { return 0; }
#endif

namespace {
std::map<std::string, TestRegistry::Factory>& Registry() {
  static std::map<std::string, TestRegistry::Factory> registry;
  return registry;
}
}  // namespace

bool TestRegistry::Add(const char* name, Factory factory) {
  Registry().emplace(name, std::move(factory));
  return true;
}

int TestRegistry::RunAll(int argc, char** argv) {
  // "-class Name" picks classes, "-skip-class Name" leaves one out (so that a class added later
  // runs with the rest); every other argument goes to each class's QTest run.
  QStringList wanted, skipped;
  QStringList qtestArgs{QString::fromLocal8Bit(argv[0])};
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("-class") && i + 1 < argc)
      wanted << QString::fromLocal8Bit(argv[++i]);
    else if (arg == QLatin1String("-skip-class") && i + 1 < argc)
      skipped << QString::fromLocal8Bit(argv[++i]);
    else
      qtestArgs << arg;
  }
  int failedClasses = 0, ran = 0;
  for (auto& [name, factory] : Registry()) {
    const QString className = QString::fromStdString(name);
    if ((!wanted.isEmpty() && !wanted.contains(className)) || skipped.contains(className)) continue;
    std::unique_ptr<QObject> test = factory();
    ++ran;
    if (QTest::qExec(test.get(), qtestArgs) != 0) ++failedClasses;
  }
  std::printf("%d test classes, %d failed\n", ran, failedClasses);
  if (ran == 0) return 1;
  return failedClasses;
}

int main(int argc, char** argv) {
#ifdef __linux__
  // ctest stops an area at its bound by killing the session bus's runner that started it; the
  // area then ran on, orphaned, for an hour. It ends with its parent.
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) return 1;
#endif
  // Offline projects are unpacked into the user's data folder: the run's own, gone with it.
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Vestro Studio Tests"));
  return TestRegistry::RunAll(argc, argv);
}
