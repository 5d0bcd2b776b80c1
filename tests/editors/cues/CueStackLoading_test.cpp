// A long cue stack loading from the controller: each record's reply costs the list what its own
// row costs, whatever the stack's length.
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "CueEditorTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "lists/VSResourceListBox.h"

using namespace CueEditorTest;

class CueStackLoadingTest : public QObject {
  Q_OBJECT
 private slots:
  // Counted at the list's model: the rows taken out and put back between one request for a
  // record and the next (or the end), which a sort of the whole stack does with every row. The
  // rows end in number order with their records, the selected one still selected.
  void eachReplyMovesItsOwnRowAtMost() {
    constexpr int kCues = 3000;
    QList<std::pair<QString, QByteArray>> files;
    for (int n = 1; n <= kCues; ++n)
      files.append({QStringLiteral("cues/Main/%1.00.cue").arg(n), CueFile(n * 100, QStringLiteral("Cue %1").arg(n))});
    Show show;
    QVERIFY(show.Start(files));
    QVERIFY(EventLoopWait::Until([&] { return EditorTest::ChildNames(show.window->cuesItem()).contains("Main"); }, 10000));
    show.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
    auto* panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    qint64 moved = 0;
    const auto count = [&moved](const QModelIndex& parent, int first, int last) {
      if (!parent.isValid()) moved += last - first + 1;
    };
    qint64 requests = 0;
    qint64 movedBefore = 0;
    qint64 mostMoved = 0;
    // The counts go before the show, which may still answer as it goes.
    QObject counting;
    connect(list->model(), &QAbstractItemModel::rowsInserted, &counting, count);
    connect(list->model(), &QAbstractItemModel::rowsRemoved, &counting, count);
    connect(list->model(), &QAbstractItemModel::layoutChanged, &counting, [&] { moved += list->RowCount(); });
    connect(list, &VSResourceListBox::Loading, &counting, [&](bool loading) {
      if (requests > 0) mostMoved = std::max(mostMoved, moved - movedBefore);
      if (loading) ++requests;
      movedBefore = moved;
    });
    QVERIFY(EventLoopWait::Until([&] { return list->RowCount() == kCues && requests > 0; }, 60000));
    list->setSelectedRow(kCues - 1);
    const VSResourceListRowDataPtr selected = list->rowData(kCues - 1);
    QVERIFY(EventLoopWait::Until([&] { return Show::AllLoaded(panel, kCues) || mostMoved > 2; }, 120000));
    QVERIFY2(mostMoved <= 2, qPrintable(QStringLiteral("%1 rows moved by one reply").arg(mostMoved)));
    for (qint64 row = 0; row < kCues; ++row) QCOMPARE(list->rowData(row)->resID(), (row + 1) * 100);
    QCOMPARE(list->SelectedRows(), QList<qint64>({list->RowWithResource(selected->res())}));
  }
};

VS_TEST(CueStackLoadingTest)
#include "CueStackLoading_test.moc"
