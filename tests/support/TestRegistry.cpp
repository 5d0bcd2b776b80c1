#include "TestRegistry.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <map>
#include <string>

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
  // "-class Name" picks classes; every other argument goes to each class's QTest run.
  QStringList wanted;
  QStringList qtestArgs{QString::fromLocal8Bit(argv[0])};
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("-class") && i + 1 < argc)
      wanted << QString::fromLocal8Bit(argv[++i]);
    else
      qtestArgs << arg;
  }
  int failedClasses = 0, ran = 0;
  for (auto& [name, factory] : Registry()) {
    if (!wanted.isEmpty() && !wanted.contains(QString::fromStdString(name))) continue;
    std::unique_ptr<QObject> test = factory();
    ++ran;
    if (QTest::qExec(test.get(), qtestArgs) != 0) ++failedClasses;
  }
  std::printf("%d test classes, %d failed\n", ran, failedClasses);
  if (ran == 0) return 1;
  return failedClasses;
}

int main(int argc, char** argv) {
  // Offline projects are unpacked into the user's data folder: the run's own, gone with it.
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  // Qt's own settings (its file dialog's columns and folders) likewise: no run reads what an
  // earlier one left, nor writes into the user's.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("Vestro Studio Tests"));
  return TestRegistry::RunAll(argc, argv);
}
