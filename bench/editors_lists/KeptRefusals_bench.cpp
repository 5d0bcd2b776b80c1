// The cost of one key typed in a macro's name while the window keeps K refused stores' edits and
// waits for T stores: least, median and most of 40 keys, each with the events it posts. An offline
// project, whose working folder refuses a store where a folder stands in its file's place. What
// the figures show is in the README.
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
#include "lists/VSResourceListBox.h"
#include "transport/ListenerErrors.h"

namespace {
constexpr int kKeys = 40;
// Every row lists as many macros: the most kept, the one the page is left from (refused, then let
// through) and Macro 1, never refused.
constexpr int kRows = 3002;
}  // namespace

class KeptRefusalsBench : public QObject {
  Q_OBJECT
 private slots:
  // Kept refusals and tickets out.
  void typingBesideKeptRefusals_data() {
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("tickets");
    for (const int n : {1, 10, 100}) QTest::addRow("K=%d T=%d", n, n) << n << n;
    QTest::newRow("K=1000 T=1") << 1000 << 1;
    QTest::newRow("K=3000 T=1") << 3000 << 1;
    QTest::newRow("K=1 T=10000") << 1 << 10000;
  }
  void typingBesideKeptRefusals() {
    QFETCH(int, kept);
    QFETCH(int, tickets);
    ListEditorTest::Show show([] { MacrosEditorPanel::Register(); }, {EditorPanelRegistry::kMacros});
    show.offline = true;
    QVERIFY(show.Start(ListBench::Files(false, kRows)));
    show.window->SelectItemByName(QStringLiteral("Macros"), QStringLiteral("RESOURCES"));
    auto* panel = dynamic_cast<ListEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return ListEditorTest::Show::AllLoaded(panel, kRows); }, 600000));
    SuperTextField* name = panel->findChild<RecordHeaderPanel*>()->NameField();
    // The last `kept` + 1 macros, each typed, applied and refused: its edits stay kept on the page.
    for (qint64 number = kRows; number >= kRows - kept; --number) {
      const qint64 row = ListEditorTest::Show::Numbers(panel).indexOf(number);
      QVERIFY(row >= 0);
      QVERIFY(show.FolderInPlaceOf(QStringLiteral("macros/%1.macro").arg(number)));
      ListEditorTest::Show::SelectRow(panel, row);
      ListEditorTest::Retype(name, QStringLiteral("K"));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(EventLoopWait::Until([&] { return !show.window->storesPending(); }, 20000));
    }
    VSResourceListBox* list = panel->ObjectList();
    const auto settled = [&] {
      const std::shared_ptr<Resource> shown = panel->shownRecord();
      return shown && !show.window->storesPending() && show.window->Queue().idle() && !list->listingInProgress() &&
             !list->rereads().OnItsWay(shown.get());
    };
    QVERIFY(EventLoopWait::Until(settled, 20000));
    QCOMPARE(show.window->keptStores().size(), qsizetype(kept + 1));
    // Every choice of another row stored the first refused again, and the page stayed on it: its
    // next store goes through, and one fewer is kept.
    QCOMPARE(panel->shownRecord()->resID, qint64(kRows));
    QVERIFY(show.FolderGoneFrom(QStringLiteral("macros/%1.macro").arg(kRows)));

    // Macro 1, whose store nothing refuses; the store of the record left and the reread of Macro 1
    // answered before the clock starts.
    const qint64 first = ListEditorTest::Show::Numbers(panel).indexOf(1);
    QVERIFY(first >= 0);
    list->scrollTo(list->model()->index(int(first), 2));
    ListEditorTest::Show::SelectRow(panel, first);
    QVERIFY(EventLoopWait::Until(settled, 20000));
    QCOMPARE(panel->shownRecord()->resID, qint64(1));
    QCOMPARE(name->mText(), QStringLiteral("Macro 1"));
    QCOMPARE(show.window->keptStores().size(), qsizetype(kept));
    // Stores the window waits for, as a slow controller leaves them.
    std::vector<std::shared_ptr<PendingStore>> out;
    for (int i = 0; i < tickets; ++i) out.push_back(show.window->BeginStore(QStringLiteral("Bench store %1").arg(i)));
    const auto allOut = [&] {
      return show.window->storesPending() &&
             std::none_of(out.cbegin(), out.cend(), [](const std::shared_ptr<PendingStore>& store) {
               return store->answered();
             });
    };
    QVERIFY(allOut());

    name->setFocus();
    name->selectAll();
    QString typed;
    std::vector<qint64> costs;
    QElapsedTimer clock;
    for (int key = 0; key < kKeys; ++key) {
      const char letter = char('a' + key % 26);
      typed += QLatin1Char(letter);
      clock.start();
      QTest::keyClick(name, letter);
      QCoreApplication::sendPostedEvents();
      costs.push_back(clock.nsecsElapsed());
    }
    QCOMPARE(name->mText(), typed);
    QVERIFY(panel->touched());
    QCOMPARE(panel->shownRecord()->resID, qint64(1));
    QCOMPARE(show.window->keptStores().size(), qsizetype(kept));
    QVERIFY(allOut());
    std::sort(costs.begin(), costs.end());
    qInfo("%d kept, %d tickets out, %d rows: a key %.3f / %.3f / %.3f ms (least / median / most of %d)", kept, tickets,
          kRows, double(costs.front()) / 1e6, double(costs[costs.size() / 2]) / 1e6, double(costs.back()) / 1e6, kKeys);
    for (const std::shared_ptr<PendingStore>& store : out) store->Answer(ListenerErrors::kNone, false);
  }
};

VS_TEST(KeptRefusalsBench)
#include "KeptRefusals_bench.moc"
