// The patch list of a full show: 2,000 fixtures over 32 universes of 512 channels (16,384
// channels), its rows built in each view with their cell texts. Goal: under 100 ms a view.
#include <QTest>

#include "PatchList.h"
#include "TestRegistry.h"

namespace {
struct FullPatch {
  std::vector<PatchedFixture> patch;
  PatchList::Universes universes;
  PatchList::Profiles profiles;
  FullPatch() {
    for (int u = 0; u < 32; ++u) {
      universes.channels << 512;
      universes.names << QStringLiteral("Universe %1").arg(u + 1);
    }
    universes.universeCount = 32;
    for (quint32 type = 1; type <= 40; ++type)
      profiles.insert(
          type, {QStringLiteral("Type %1").arg(type), QStringLiteral("Mode"), qint64(type % 12 + 1), type % 7 == 0});
    qint64 channel = 1;
    for (int i = 0; i < 2000; ++i) {
      PatchedFixture f;
      f.index = i;
      f.fixtureNumber = (i * 7919) % 4000 + 1;  // scattered numbers with gaps
      f.uuid = quint32(i % 41);                 // type 0 has no profile
      f.startChannel = channel;
      f.name = QStringLiteral("Fixture %1").arg(i);
      channel += 8;
      patch.push_back(f);
    }
  }
};
}  // namespace

class PatchListBench : public QObject {
  Q_OBJECT
 private slots:
  void buildEachView_data() {
    QTest::addColumn<int>("view");
    QTest::newRow("channel") << 0;
    QTest::newRow("fixture") << 1;
    QTest::newRow("type") << 2;
  }
  void buildEachView() {
    QFETCH(int, view);
    const FullPatch full;
    std::vector<PatchList::Row> rows;
    qsizetype cells = 0;
    QBENCHMARK {
      rows = PatchList::BuildRows(PatchList::View(view), full.patch, full.universes, full.profiles);
      for (const PatchList::Row& row : rows) {
        cells += PatchList::CellTexts(row, full.patch, full.profiles).size();
        if (row.kind != PatchList::kFixtureRow) cells += PatchList::BandText(row, full.universes, full.profiles).size();
      }
    }
    QVERIFY(rows.size() >= full.patch.size());
    QVERIFY(cells > 0);
  }
};

VS_TEST(PatchListBench)
#include "PatchList_bench.moc"
