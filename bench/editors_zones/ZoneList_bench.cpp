// The zone list of a show with 100 zones (each with a record and three presets) on a controller
// that answers every request 10 ms late (Apache behind the delaying proxy): the time from
// selecting the "Zones" item to a list whose every row has been read, and the UI thread's longest
// stall meanwhile. Every wait runs the event loop freely.
#include <QElapsedTimer>
#include <QTest>

#include "../../tests/editors/zones/ZoneTestSupport.h"
#include "StallProbe.h"
#include "TestRegistry.h"

namespace {
constexpr int kZoneBenchZones = 100;
constexpr int kZoneBenchDelay = 10;
}  // namespace

class ZoneListBench : public QObject {
  Q_OBJECT
 private slots:
  void listing() {
    QList<std::pair<QString, QByteArray>> files;
    for (int zone = 1; zone <= kZoneBenchZones; ++zone) {
      const QString folder = QStringLiteral("presets/Zone %1/").arg(zone);
      files.append({folder + QStringLiteral("0.zone"), ZoneTest::ZoneFile(quint8(zone % 8), {zone, zone + 1})});
      for (int preset = 1; preset <= 3; ++preset)
        files.append({folder + QStringLiteral("%1.preset").arg(preset), QByteArray("P")});
    }
    ZoneTest::ZoneShow show;
    show.replyDelay = kZoneBenchDelay;
    QVERIFY(show.Start(files));
    StallProbe probe;
    probe.Start();
    QElapsedTimer clock;
    clock.start();
    show.window->SelectItemByName(QStringLiteral("Zones"), QStringLiteral("RESOURCES"));
    auto* panel = dynamic_cast<ZoneListPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    const bool loaded = probe.RunUntil(
        [&] {
          if (panel->rows().size() != kZoneBenchZones) return false;
          for (const ZoneListRowData& row : panel->rows())
            if (row.loading || row.dirtyDirectory || row.dirtyConfig) return false;
          return true;
        },
        120000);
    const qint64 elapsed = clock.elapsed();
    probe.Stop();
    QVERIFY(loaded);
    qInfo("%d zones listed and read, replies %d ms late: %lld ms; longest stall %lld ms", kZoneBenchZones,
          kZoneBenchDelay, elapsed, qint64(probe.LongestGapMs()));
  }
};

VS_TEST(ZoneListBench)
#include "ZoneList_bench.moc"
