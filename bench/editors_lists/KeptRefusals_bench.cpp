// What one key typed on the macros page costs while the window holds refusals it kept and stores
// it waits for: every key has the window ask each kept record whether its edits are still held,
// so the cost grows with the kept refusals, the rows they are looked up among and the tickets out.
// An offline project (its working folder refuses a record's store where a folder stands in the
// file's place), the name field typed key by key; least, median and most of a key's time, the
// key's posted events included. The interface thread's bound is 50 ms a turn: a key should stay
// within a few.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "../../tests/editors/lists/ListEditorTestSupport.h"
#include "EventLoopWait.h"
#include "ListFiles.h"
#include "MacrosEditorPanel.h"
#include "PendingStore.h"
#include "RecordHeaderPanel.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "transport/ListenerErrors.h"

namespace {
constexpr int kKeys = 40;
}  // namespace

class KeptRefusalsBench : public QObject {
  Q_OBJECT
 private slots:
  // Kept refusals, tickets out, rows listed. A project holds at most 100,000 entries (its
  // folders among them), so a list some 99,990 records and as many kept refusals; the tickets out
  // have no bound of their own. Making a refusal costs a store and its told refusal, so the
  // largest row here is 3,000: a key's cost grows with the kept refusals alone (a kept record's
  // row is found through the list's index), the bound's some thirty times as many.
  void typingBesideKeptRefusals_data() {
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("tickets");
    QTest::addColumn<int>("rows");
    for (const int n : {1, 10, 100}) QTest::addRow("K=%d T=%d rows=1000", n, n) << n << n << 1000;
    QTest::newRow("K=1000 T=1 rows=1001") << 1000 << 1 << 1001;
    QTest::newRow("K=3000 T=1 rows=3001") << 3000 << 1 << 3001;
    QTest::newRow("K=1 T=10000 rows=1000") << 1 << 10000 << 1000;
  }
  void typingBesideKeptRefusals() {
    QFETCH(int, kept);
    QFETCH(int, tickets);
    QFETCH(int, rows);
    ListEditorTest::Show show([] { MacrosEditorPanel::Register(); }, {EditorPanelRegistry::kMacros});
    show.offline = true;
    QVERIFY(show.Start(ListBench::Files(false, rows)));
    show.window->SelectItemByName(QStringLiteral("Macros"), QStringLiteral("RESOURCES"));
    auto* panel = dynamic_cast<ListEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return ListEditorTest::Show::AllLoaded(panel, rows); }, 600000));
    SuperTextField* name = panel->findChild<RecordHeaderPanel*>()->NameField();
    // The last `kept` macros, each typed, applied and refused: its edits stay kept on the page.
    for (qint64 number = rows; number > rows - kept; --number) {
      const qint64 row = ListEditorTest::Show::Numbers(panel).indexOf(number);
      QVERIFY(row >= 0);
      QVERIFY(show.FolderInPlaceOf(QStringLiteral("macros/%1.macro").arg(number)));
      ListEditorTest::Show::SelectRow(panel, row);
      ListEditorTest::Retype(name, QStringLiteral("K"));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(EventLoopWait::Until([&] { return !show.window->storesPending(); }, 20000));
    }
    QCOMPARE(show.window->keptStores().size(), qsizetype(kept));
    // Stores the window waits for, as a slow controller leaves them.
    std::vector<std::shared_ptr<PendingStore>> out;
    for (int i = 0; i < tickets; ++i) out.push_back(show.window->BeginStore(QStringLiteral("Bench store %1").arg(i)));

    // Macro 1, whose store nothing refuses.
    ListEditorTest::Show::SelectRow(panel, ListEditorTest::Show::Numbers(panel).indexOf(1));
    name->setFocus();
    name->selectAll();
    std::vector<qint64> costs;
    QElapsedTimer clock;
    for (int key = 0; key < kKeys; ++key) {
      const char typed = char('a' + key % 26);
      clock.start();
      QTest::keyClick(name, typed);
      QCoreApplication::sendPostedEvents();
      costs.push_back(clock.nsecsElapsed());
    }
    QVERIFY(panel->touched());
    std::sort(costs.begin(), costs.end());
    qInfo("%d kept, %d tickets out, %d rows: a key %.3f / %.3f / %.3f ms (least / median / most of %d)", kept, tickets,
          rows, double(costs.front()) / 1e6, double(costs[costs.size() / 2]) / 1e6, double(costs.back()) / 1e6, kKeys);
    for (const std::shared_ptr<PendingStore>& store : out) store->Answer(ListenerErrors::kNone, false);
  }
};

VS_TEST(KeptRefusalsBench)
#include "KeptRefusals_bench.moc"
