// Seeded random walks of every record page of the editor registry (WalkPages), online and
// offline, each checked against a model of what the user did that asks the program nothing
// (RecordWalk). CI walks the pages on the records' one road with fixed seeds, the cue page among
// them, and a few longer walks a soak found (kSoaked); a page still being moved onto it walks only
// when asked for by name.
//
// By hand: VS_WALK_PAGE=Macros walks that page alone (any page, those kept out of CI too);
// VS_WALK_SEEDS=12,40 walks those seeds, VS_WALK_COUNT=500 seeds 1 to 500 (from VS_WALK_FIRST);
// VS_WALK_OFFLINE=1 walks offline only, =0 online only; VS_WALK_STEPS sets the steps of a walk
// (40). A failing walk prints its seed, every step taken and what the model saw, to be made a row
// of its own; with VS_WALK_PRINT=1 a passing walk prints them too.
#include <QList>
#include <QTest>

#include "RecordWalk.h"
#include "TestRegistry.h"
#include "WalkPages.h"

namespace {
// The seeds CI walks on every page, online and offline. The released tree, which CI runs beside
// the sanitizers' on the same processors, walks the first four: a check that holds only in a
// debugging build shows on any seed, and the twelve cost it about twenty minutes of two cores.
QList<quint32> CISeeds() {
#ifdef NDEBUG
  constexpr quint32 kLast = 4;
#else
  constexpr quint32 kLast = 12;
#endif
  QList<quint32> seeds;
  for (quint32 seed = 1; seed <= kLast; ++seed) seeds << seed;
  return seeds;
}

// Walks that fail on the program as it is, each with the start of the fault it ends on: the walk
// expects that fault (so that a mend shows as an unexpected pass, and the row goes), and fails on
// any other. Each is still to be distilled to its few steps (RecordWalkFound_test.cpp).
struct Known {
  const char* page;
  quint32 seed;
  bool offline;
  const char* fault;
};
// None at present.
const QList<Known> kKnown = {};

// Longer walks a soak found a fault with, walked in CI beside the CI seeds at the steps given:
// their histories lie beyond the reach of forty steps of the CI seeds.
struct Soaked {
  const char* page;
  quint32 seed;
  bool offline;
  int steps;
};
const QList<Soaked> kSoaked = {
    // A record renumbered onto a listed record's number, on again while that store is out, the
    // store then not answered in time, a copy made onto the number it left: a later store deleted
    // the listed record's file unread.
    {"Serial", 6059, false, 60},
    // A paste over a record being renumbered onto a listed record's number, and a paste over that
    // paste, all refused: the listed file is still under their row, and is read.
    {"Timers", 6021, false, 80},
};

const Known* KnownFault(const QString& page, quint32 seed, bool offline) {
  for (const Known& known : kKnown)
    if (page == QLatin1String(known.page) && seed == known.seed && offline == known.offline) return &known;
  return nullptr;
}

// A walk of the shared model: the fault it ends on (empty: none) and its account.
QString Walk(const WalkPage& page, quint32 seed, bool offline, int steps, QString* account) {
  RecordWalk walk(page, seed, offline);
  const WalkRoad road{[&walk] { return walk.Check(); },
                      [&walk] { return walk.Step(); },
                      [&walk] { return walk.Sync(); },
                      [&walk] { return walk.Leave(); },
                      [&walk] { return QStringLiteral("    page: ") + walk.Describe(); },
                      WalkSeeds::Steps(steps)};
  const QString fault = walk.Open() ? walk.Walk(road) : walk.NotOpened();
  *account = QStringLiteral("seed %1, ").arg(seed) + walk.Account(fault);
  return fault;
}
}  // namespace

class RecordWalkTest : public QObject {
  Q_OBJECT
 private slots:
  void walk_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("steps");
    const QString asked = qEnvironmentVariable("VS_WALK_PAGE");
    const QByteArray ways = qgetenv("VS_WALK_OFFLINE");
    for (const WalkPage& page : WalkPages::All()) {
      if (asked.isEmpty() ? !page.inCI : page.name.compare(asked, Qt::CaseInsensitive) != 0) continue;
      for (const quint32 seed : WalkSeeds::Seeds(CISeeds())) {
        if (ways != "1") QTest::addRow("%s, seed %u", qPrintable(page.name), seed) << page.name << seed << false << 40;
        if (ways != "0")
          QTest::addRow("%s, offline seed %u", qPrintable(page.name), seed) << page.name << seed << true << 40;
      }
      // Seeds asked for by hand are walked alone.
      if (qEnvironmentVariableIsSet("VS_WALK_SEEDS") || qEnvironmentVariableIsSet("VS_WALK_COUNT")) continue;
      for (const Soaked& soaked : kSoaked)
        if (page.name == QLatin1String(soaked.page) && ways != (soaked.offline ? "0" : "1"))
          QTest::addRow("%s, %sseed %u, %d steps", qPrintable(page.name), soaked.offline ? "offline " : "", soaked.seed,
                        soaked.steps)
              << page.name << soaked.seed << soaked.offline << soaked.steps;
    }
  }
  void walk() {
    QFETCH(QString, page);
    QFETCH(quint32, seed);
    QFETCH(bool, offline);
    QFETCH(int, steps);
    const WalkPage* walked = WalkPages::Named(page);
    QVERIFY(walked);
    QString account;
    const QString fault =
        walked->walk ? walked->walk(*walked, seed, offline, &account) : Walk(*walked, seed, offline, steps, &account);
    if (const Known* known = KnownFault(page, seed, offline)) {
      if (!fault.isEmpty() && !fault.startsWith(QLatin1String(known->fault)))
        QFAIL(qPrintable(QStringLiteral("not the fault this walk is known for: ") + account));
      QEXPECT_FAIL("", known->fault, Abort);
    }
    // The account whole (a verdict's message is cut at 1 KB), then the verdict.
    if (!fault.isEmpty()) qInfo("%s", qPrintable(account));
    QVERIFY2(fault.isEmpty(), qPrintable(fault.left(900)));
    if (qEnvironmentVariableIntValue("VS_WALK_PRINT") == 1) qInfo("%s", qPrintable(account));
  }
};

VS_TEST(RecordWalkTest)
#include "RecordWalk_test.moc"
