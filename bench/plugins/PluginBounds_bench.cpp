// What a plugin's bounds cost as they are checked, in milliseconds, one run each. Installing
// packages one after another into an offline project of 100 files: 1, 10 and 100 packages of 990
// entries each (a hundred of them and the project make 99,103 of the 100,000 a project file holds),
// through the running tally (the last package's check, and all of them) beside one check of the
// project and every package together, which each package cost before. Applying the instances of
// 10, 100 and 1,000 instances of 999 values each (the last at the bounds a plugin's instances have):
// the time the store holds the interface thread, the longest turn of its event loop meanwhile, and
// the time until the file is stored; then of the Apply after one value of them changed, and the
// values each copied on the interface thread.
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "../../tests/show/ShowTestDoubles.h"
#include "PluginPackage.h"
#include "PluginResource.h"
#include "StallProbe.h"
#include "TestFiles.h"
#include "TestRegistry.h"

class PluginBoundsBench : public QObject {
  Q_OBJECT
 private slots:
  void installTally_data() {
    QTest::addColumn<int>("packages");
    QTest::newRow("1 package") << 1;
    QTest::newRow("10 packages") << 10;
    QTest::newRow("100 packages") << 100;
  }
  void installTally() {
    QFETCH(int, packages);
    QTemporaryDir dir;
    const QString project = dir.filePath("Gala");
    for (int i = 0; i < 100; ++i) QVERIFY(TestFiles::Write(project + QStringLiteral("/media/%1").arg(i), "m"));
    QList<PluginPackage::Incoming> incoming;
    for (int p = 0; p < packages; ++p) {
      const QString copy = dir.filePath(QStringLiteral("copies/P%1").arg(p));
      // The folder and 989 files.
      for (int i = 0; i < 989; ++i) QVERIFY(TestFiles::Write(copy + QStringLiteral("/%1.js").arg(i), "//"));
      incoming.append({QStringLiteral("P%1").arg(p), copy});
    }
    PluginPackage::InstallTally tally(project);
    QElapsedTimer clock;
    double all = 0;
    double last = 0;
    for (const PluginPackage::Incoming& plugin : incoming) {
      clock.start();
      QVERIFY(tally.Admit(plugin).isEmpty());
      last = clock.nsecsElapsed() / 1e6;
      all += last;
    }
    // What the last package's check cost when each walked the project and every package before it:
    // all of them counted anew.
    clock.start();
    PluginPackage::InstallTally together(project);
    for (const PluginPackage::Incoming& plugin : incoming) QVERIFY(together.Admit(plugin).isEmpty());
    const double everything = clock.nsecsElapsed() / 1e6;
    qInfo(
        "%d packages of 990 entries: last check %.1f ms, all %.1f ms, %lld entries walked; one check of "
        "everything together %.1f ms",
        packages, last, all, tally.walked(), everything);
  }
  void applyInstances_data() {
    QTest::addColumn<int>("instances");
    QTest::newRow("10 instances") << 10;
    QTest::newRow("100 instances") << 100;
    QTest::newRow("1,000 instances") << 1000;
  }
  void applyInstances() {
    QFETCH(int, instances);
    FakeVestro vestro;
    QueueEditorWindow window{&vestro};
    PluginResourceManager plugins{window};
    vestro.files.insert("plugins/Wide/meta.json", R"({"name":"Wide"})");
    auto record =
        std::static_pointer_cast<PluginResource>(plugins.CreateResource(QStringLiteral("Wide/"), QDateTime(), 0, true));
    record->Load(nullptr);
    while (!window.idle()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    PluginResource::Json all = PluginResource::Json::object();
    for (int i = 0; i < instances; ++i) {
      PluginResource::Json values = PluginResource::Json::object();
      for (int v = 0; v < 999; ++v) values["key" + std::to_string(v)] = "value";
      all["Instance_" + std::to_string(i)] = std::move(values);
    }
    record->instances = std::move(all);
    struct Apply {
      double held;
      qint64 longestTurn;
      double stored;
      qint64 copied;
    };
    const auto apply = [&] {
      StallProbe probe;
      probe.Start();
      const qint64 copiedBefore = PluginResource::InstanceValuesCopiedOnInterfaceThread();
      QElapsedTimer clock;
      clock.start();
      record->Store();
      Apply measured{clock.nsecsElapsed() / 1e6, 0, 0,
                     PluginResource::InstanceValuesCopiedOnInterfaceThread() - copiedBefore};
      const bool idle = StallProbe::RunUntil([&] { return window.idle(); }, 120000);
      measured.stored = clock.nsecsElapsed() / 1e6;
      probe.Stop();
      measured.longestTurn = probe.LongestGapMs();
      return idle ? measured : Apply{-1, -1, -1, -1};
    };
    const Apply first = apply();
    QVERIFY(first.stored >= 0);
    record->instances["Instance_0"]["key0"] = "changed";
    const Apply edit = apply();
    QVERIFY(edit.stored >= 0);
    qInfo(
        "%d instances of 999 values (%.1f MB): Store held the interface %.1f ms, longest turn %lld ms, stored "
        "after %.1f ms, %lld values copied; one value changed: %.1f ms, longest turn %lld ms, stored after %.1f "
        "ms, %lld values copied",
        instances, vestro.files.value("plugins/Wide.conf").size() / 1048576.0, first.held, first.longestTurn,
        first.stored, first.copied, edit.held, edit.longestTurn, edit.stored, edit.copied);
  }
};

VS_TEST(PluginBoundsBench)
#include "PluginBounds_bench.moc"
