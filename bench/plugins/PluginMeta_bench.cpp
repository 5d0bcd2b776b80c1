// A plugin's wide files as the interface thread reads them: a "meta.json" object of 100,000 and
// 300,000 members through the install check and the Plugins page's loading (read, snapshot,
// touched), and an instance file of 100,000 instances through the same loading. Figures in
// milliseconds, one run each.
#include <QElapsedTimer>
#include <QTest>

#include "../../tests/show/ShowTestDoubles.h"
#include "PluginPackage.h"
#include "PluginResource.h"
#include "TestRegistry.h"

namespace {
// `members` members "k0" … (each a small number) besides the name, as a meta.json holds them.
QByteArray PluginMetaBenchWideMeta(int members) {
  QByteArray text = "{\"name\":\"Wide\"";
  for (int i = 0; i < members; ++i) text += ",\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i % 10);
  return text + "}";
}

QByteArray PluginMetaBenchInstances(int instances) {
  QByteArray text = "{\"instances\":{";
  for (int i = 0; i < instances; ++i) {
    if (i) text += ',';
    text += "\"Instance_" + QByteArray::number(i) + "\":{\"zone\":\"UTC\"}";
  }
  return text + "}}";
}

// Loads plugins/Wide/ from the files given, as the Plugins page does, and asks whether it was
// touched: the milliseconds from the load's start to the answer.
double PluginMetaBenchLoad(const QByteArray& meta, const QByteArray& instances) {
  FakeVestro vestro;
  QueueEditorWindow window{&vestro};
  PluginResourceManager plugins{window};
  vestro.files.insert("plugins/Wide/meta.json", meta);
  vestro.files.insert("plugins/Wide.conf", instances);
  auto record = std::static_pointer_cast<PluginResource>(
      plugins.CreateResource(QStringLiteral("Wide/"), QDateTime(), 0, true));
  QElapsedTimer clock;
  clock.start();
  bool loaded = false;
  record->Load([&](Resource&) { loaded = true; });
  while (!window.idle() || !loaded) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  (void)record->Touched();
  return clock.nsecsElapsed() / 1e6;
}
}  // namespace

class PluginMetaBench : public QObject {
  Q_OBJECT
 private slots:
  void wideMeta_data() {
    QTest::addColumn<int>("members");
    QTest::newRow("100,000 members") << 100000;
    QTest::newRow("300,000 members") << 300000;
  }
  void wideMeta() {
    QFETCH(int, members);
    const QByteArray meta = PluginMetaBenchWideMeta(members);
    QElapsedTimer clock;
    clock.start();
    const bool installable = PluginPackage::MetaFromText(meta).has_value();
    const double check = clock.nsecsElapsed() / 1e6;
    const double page = PluginMetaBenchLoad(meta, "{\"instances\":{}}");
    qInfo("meta.json of %d members (%.1f MB): install check %.1f ms (%s), Plugins page load %.1f ms", members,
          meta.size() / 1048576.0, check, installable ? "taken" : "refused", page);
  }

  void manyInstances() {
    const QByteArray instances = PluginMetaBenchInstances(100000);
    const double page = PluginMetaBenchLoad("{\"name\":\"Wide\",\"service\":true}", instances);
    qInfo("instance file of 100,000 instances (%.1f MB): Plugins page load %.1f ms", instances.size() / 1048576.0,
          page);
  }
};

VS_TEST(PluginMetaBench)
#include "PluginMeta_bench.moc"
