#include "TestRegistry.h"

#include <QApplication>
#include <QMetaMethod>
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
#include <sanitizer/lsan_interface.h>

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

// The test functions of a class, in their order: Qt Test runs its private slots that take
// nothing, but for the set-up and clean-up ones and the rows' data.
QStringList TestFunctions(const QObject& test) {
  static const QStringList kNotTests{QStringLiteral("initTestCase"), QStringLiteral("initTestCase_data"),
                                     QStringLiteral("cleanupTestCase"), QStringLiteral("init"),
                                     QStringLiteral("cleanup")};
  QStringList functions;
  const QMetaObject* meta = test.metaObject();
  for (int index = meta->methodOffset(); index < meta->methodCount(); ++index) {
    const QMetaMethod method = meta->method(index);
    const QString name = QString::fromLatin1(method.name());
    if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private &&
        method.parameterCount() == 0 && !name.endsWith(QLatin1String("_data")) && !kNotTests.contains(name))
      functions << name;
  }
  return functions;
}
}  // namespace

bool TestRegistry::Add(const char* name, Factory factory) {
  Registry().emplace(name, std::move(factory));
  return true;
}

int TestRegistry::RunAll(int argc, char** argv) {
  // "-class Name" picks classes, "-skip-class Name" leaves one out (so that a class added later
  // runs with the rest); "-share K/N" runs every N-th test function of each class from its K-th
  // (a long class in parts beside each other); every other argument goes to each class's QTest run.
  QStringList wanted, skipped;
  int share = 0, shares = 1;
  QStringList qtestArgs{QString::fromLocal8Bit(argv[0])};
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("-class") && i + 1 < argc) {
      wanted << QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QLatin1String("-skip-class") && i + 1 < argc) {
      skipped << QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QLatin1String("-share") && i + 1 < argc) {
      const QStringList parts = QString::fromLocal8Bit(argv[++i]).split(u'/');
      share = parts.size() == 2 ? parts.at(0).toInt() : 0;
      shares = parts.size() == 2 ? parts.at(1).toInt() : 0;
      if (share < 1 || share > shares) {
        std::fprintf(stderr, "-share takes K/N, 1 <= K <= N\n");
        return 1;
      }
    } else {
      qtestArgs << arg;
    }
  }
  int failedClasses = 0, ran = 0;
  for (auto& [name, factory] : Registry()) {
    const QString className = QString::fromStdString(name);
    if ((!wanted.isEmpty() && !wanted.contains(className)) || skipped.contains(className)) continue;
    std::unique_ptr<QObject> test = factory();
    QStringList args = qtestArgs;
    if (shares > 1) {
      const QStringList functions = TestFunctions(*test);
      QStringList mine;
      for (qsizetype index = share - 1; index < functions.size(); index += shares) mine << functions.at(index);
      if (mine.isEmpty()) continue;
      args << mine;
    }
    ++ran;
    if (QTest::qExec(test.get(), args) != 0) ++failedClasses;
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
  // Qt's own settings (its file dialog's columns and folders) likewise: no run reads what an
  // earlier one left, nor writes into the user's.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Vestro Studio Tests"));
  const int failed = TestRegistry::RunAll(argc, argv);
#ifdef VS_LEAK_CHECKED
  // The leak check runs here, once, while the application and its threads still stand: at the
  // process's exit the web engine's and Qt's threads end beside the check, and its tracer, which
  // stops and reads every thread, now and then crashed there (signal 11) after every test passed.
  __lsan_do_leak_check();
#endif
  return failed;
}
