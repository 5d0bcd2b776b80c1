// The resource list's listing cycle: rows from a listing, loading one record at a time, the sweep,
// changed files, a missing folder, failures and refusals, one cycle at a time, look-ups and the
// index behind them, category rows; and listings of 1,000 and 10,000 cue files from Apache.
#include <QDir>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "EventLoopWait.h"
#include "ListTestSupport.h"
#include "ProjectBounds.h"
#include "RecordingPresenter.h"
#include "TestRegistry.h"
#include "lists/LoadRetry.h"
#include "transport/ListenerErrors.h"

using namespace ListTest;

namespace {
const QDateTime kMonday(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
}  // namespace

class ResourceListCycleTest : public QObject {
  Q_OBJECT

 private slots:
  // Files of the list's kind become rows in order, first as placeholders showing their number,
  // then loaded one at a time; files of other kinds and in sub-folders stay out.
  void listsAndLoads() {
    MemoryShow show;
    show.AddMacro(12, "Twelve");
    show.AddMacro(2, "Two");
    show.AddMacro(1, "One");
    show.vestro.files.insert("macros/notes.txt", "x");
    show.vestro.files.insert("macros/old/3.macro", MacroFile(3, "Three"));
    show.window.directories.insert("macros/old/");
    show.owner.loadRows = false;
    show.list.RefreshListing(-1);
    QTRY_COMPARE(show.owner.directoryUpdates, 1);
    QCOMPARE(show.owner.Numbers(), QList<qint64>({1, 2, 12}));
    // Placeholders: only the sort column is filled, every row dirty and loading.
    for (qint64 row = 0; row < 3; ++row) {
      QVERIFY(show.list.rowData(row)->dirty && show.list.rowData(row)->loading);
      QVERIFY(show.list.CellText(row, 1).isEmpty());
      QVERIFY(!show.list.CellText(row, 0).isEmpty());
    }
    QCOMPARE(show.owner.loading, QList<bool>({true, false}));
    QVERIFY(show.list.RequestNextDirtyRow(&show.owner));
    QTRY_VERIFY(show.owner.Settled());
    QCOMPARE(show.owner.Rows(), QStringList({"1 One", "2 Two", "12 Twelve"}));
    QCOMPARE(show.owner.loaded, QStringList({"macros/1.macro", "macros/2.macro", "macros/12.macro"}));
    // Strictly one load at a time: each load is asked for after the one before was answered.
    QCOMPARE(show.window.log.filter("load").size(), 3);
  }

  // With room for three loads at once, three records are asked for side by side, in row order;
  // asking again while they are on their way starts none, and each record that arrives makes
  // room for the next row.
  void loadsSideBySide() {
    MemoryShow show;
    QStringList expected;
    QStringList rows;
    for (int n = 10; n >= 1; --n) show.AddMacro(n, QStringLiteral("M%1").arg(n));
    for (int n = 1; n <= 10; ++n) {
      expected << QStringLiteral("load record macros/%1.macro").arg(n);
      rows << QStringLiteral("%1 M%1").arg(n);
    }
    show.owner.loadRows = false;
    show.list.parallelLoads = 3;
    show.list.RefreshListing(-1);
    QTRY_COMPARE(show.owner.directoryUpdates, 1);
    const auto loads = [&] { return show.window.log.filter(QStringLiteral("load record")); };
    QVERIFY(show.list.RequestNextDirtyRow(&show.owner));
    QCOMPARE(loads(), expected.mid(0, 3));
    QVERIFY(show.list.RequestNextDirtyRow(&show.owner));
    QCOMPARE(loads(), expected.mid(0, 3));
    QTRY_VERIFY(show.owner.Settled());
    QCOMPARE(loads(), expected);
    QCOMPARE(show.owner.Rows(), rows);
    QCOMPARE(show.owner.loaded.size(), 10);
  }

  // The number comes from the file name: its first "." taken out, then its leading number (-1:
  // no row).
  void numbersFromNames_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("number");
    QTest::newRow("cue") << "3.25.cue" << qint64(325);
    QTest::newRow("cue with zeros") << "1.50.cue" << qint64(150);
    QTest::newRow("macro") << "12.macro" << qint64(12);
    QTest::newRow("letters") << "abc.macro" << qint64(0);
    QTest::newRow("two dots") << "1.2.3.macro" << qint64(12);
    QTest::newRow("the most a cue can be") << "99999999.99.cue" << qint64(9999999999);
    // Beyond what a record can be numbered: no row, so that no next number overflows.
    QTest::newRow("huge") << "99999999999999999999.macro" << qint64(-1);
    QTest::newRow("one past") << "10000000000.macro" << qint64(-1);
  }
  void numbersFromNames() {
    QFETCH(QString, file);
    MemoryShow show;
    show.owner.loadRows = false;
    show.list.ValidateFilePath = [](const QString&) { return true; };
    show.vestro.files.insert("macros/" + file, "x");
    show.list.RefreshListing(-1);
    QTRY_COMPARE(show.owner.directoryUpdates, 1);
    QFETCH(qint64, number);
    QCOMPARE(show.owner.Numbers(), number < 0 ? QList<qint64>() : QList<qint64>({number}));
  }

  // A second listing marks only the rows whose file changed, by its time or, dated to the same
  // second, by its size; one changed under the same time to the same size is not loaded again (a
  // listing cannot tell it); a file gone loses its row.
  void changedFilesOnly() {
    MemoryShow show;
    show.AddMacro(1, "One", kMonday);
    show.AddMacro(2, "Two", kMonday);
    show.AddMacro(3, "Three", kMonday);
    show.AddMacro(4, "Four", kMonday);
    QVERIFY(show.Fill());
    show.owner.loaded.clear();
    show.AddMacro(2, "Two again", kMonday.addSecs(60));
    show.AddMacro(3, "Three again", kMonday);
    show.AddMacro(4, "Fuor", kMonday);
    show.vestro.files.remove("macros/1.macro");
    QVERIFY(show.Fill());
    QCOMPARE(show.owner.loaded, QStringList({"macros/2.macro", "macros/3.macro"}));
    QCOMPARE(show.owner.Rows(), QStringList({"2 Two again", "3 Three again", "4 Four"}));
  }

  // A record the owner made and has not stored survives the sweep and is never loaded.
  void unsavedRowsSurvive() {
    MemoryShow show;
    show.AddMacro(1, "One");
    QVERIFY(show.Fill());
    auto fresh = std::make_shared<MacroResource>(40);
    fresh->name = "New";
    show.owner.unsaved = 40;
    show.list.AddResourceWithID(40, fresh, QString(), 0, QDateTime());
    QVERIFY(show.list.rowData(show.list.RowWithID(40, QString(), 0))->dirty);
    show.owner.loaded.clear();
    QVERIFY(show.Fill());
    QCOMPARE(show.owner.Numbers(), QList<qint64>({1, 40}));
    QVERIFY(show.owner.loaded.isEmpty());
    show.owner.unsaved = -1;
    QVERIFY(show.Fill());
    QCOMPARE(show.owner.Numbers(), QList<qint64>({1}));
  }

  // A row's first read goes into a copy too: a name given to the row's record while its read is on
  // its way stays (the owner holds it as edited), and the row keeps that record; a row the owner
  // holds no edits of takes what was read.
  void firstReadKeepsWhatWasTyped() {
    MemoryShow show;
    show.AddMacro(1, "One");
    show.AddMacro(2, "Two");
    show.owner.loadRows = false;
    show.list.parallelLoads = 2;
    show.list.RefreshListing(-1);
    QTRY_COMPARE(show.owner.directoryUpdates, 1);
    QVERIFY(show.list.RequestNextDirtyRow(&show.owner));
    QCOMPARE(show.window.log.filter("load record").size(), 2);
    const auto typed = std::dynamic_pointer_cast<MacroResource>(show.list.rowData(0)->res());
    QVERIFY(typed);
    typed->name = "Typed";
    show.owner.unsaved = 1;
    QTRY_COMPARE(show.owner.loaded.size(), 2);
    QVERIFY(show.list.rowData(0)->res() == typed);
    QCOMPARE(typed->name, QStringLiteral("Typed"));
    QCOMPARE(ListOwner::Name(*show.list.rowData(1)->res()), QStringLiteral("Two"));
    QVERIFY(!show.list.rowData(1)->dirty);
    QCOMPARE(show.vestro.files.value("macros/1.macro"), MacroFile(1, "One"));
  }

  // A missing folder is made, as a change queued behind those before it, and listed; the cycle
  // ends as usual.
  void missingFolderIsMade() {
    MemoryShow show;
    show.window.directories.clear();
    QVERIFY(show.Fill());
    QCOMPARE(show.window.log,
             QStringList({"list macros/", "run Create Directory macros/", "mkdir macros/", "list macros/"}));
    QCOMPARE(show.owner.directoryUpdates, 1);
  }

  // A listing that fails ends the cycle with Loading(false): the owner does not stay loading, and
  // the next refresh lists again. One the window could not start (no free connection) is asked
  // again a little later, the list being listed till then: it lists once the window takes it.
  void failuresEndTheCycle_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("error") << false;
    QTest::newRow("not sent") << true;
  }
  void failuresEndTheCycle() {
    QFETCH(bool, refused);
    MemoryShow show;
    show.AddMacro(1, "One");
    show.list.setEmptyText(QStringLiteral("No Macros"));
    show.window.acceptingRequests = !refused;
    if (!refused) show.window.listErrors.insert("macros/", 500);
    show.list.RefreshListing(-1);
    if (refused) {
      QVERIFY(show.list.listingInProgress());
      QCOMPARE(show.owner.loading, QList<bool>({true}));
      QVERIFY(show.list.listingProblem().isEmpty());
      show.window.acceptingRequests = true;
      QTRY_VERIFY(show.owner.Settled());
      QCOMPARE(show.window.log.filter("list ").size(), 1);
      QCOMPARE(show.owner.Rows(), QStringList({"1 One"}));
      QCOMPARE(show.list.emptyText(), QStringLiteral("No Macros"));
      return;
    }
    QTRY_VERIFY(show.owner.Settled());
    QVERIFY(!show.list.listingInProgress());
    QCOMPARE(show.owner.directoryUpdates, 0);
    // The empty list says why it is empty, never as if the folder held nothing.
    QCOMPARE(show.list.listingProblem(),
             QStringLiteral("The folder \"macros/\" could not be listed: %1.").arg(ListenerErrors::Reason(500)));
    QCOMPARE(show.list.emptyText(), show.list.listingProblem());
    show.window.listErrors.clear();
    QVERIFY(show.Fill());
    QCOMPARE(show.owner.Rows(), QStringList({"1 One"}));
    QVERIFY(show.list.listingProblem().isEmpty());
    QCOMPARE(show.list.emptyText(), QStringLiteral("No Macros"));
  }

  // Refreshes asked for while a cycle runs are merged into one more cycle after it; the number to
  // select given first is kept when a later refresh names none.
  void oneCycleAtATime() {
    MemoryShow show;
    for (int n = 1; n <= 8; ++n) show.AddMacro(n, QStringLiteral("M%1").arg(n));
    show.list.RefreshListing(7);
    show.list.RefreshListing(-1);
    show.list.RefreshListing(-1);
    QVERIFY(show.list.listingInProgress());
    QTRY_VERIFY(show.owner.directoryUpdates == 2 && show.owner.Settled());
    QCOMPARE(show.window.log.filter("list ").size(), 2);
    QCOMPARE(show.list.rowData(show.list.selectedRow())->resID(), qint64(7));
    QCOMPARE(show.list.selectIDAfterRefresh, qint64(-1));
    QCOMPARE(show.owner.loaded.size(), 8);
  }

  // A load the window does not take leaves the row dirty, ends the loading and is asked for again
  // a little later; the rows are loaded once the window takes requests again.
  void refusedLoadIsAskedAgain() {
    MemoryShow show;
    show.AddMacro(1, "One");
    show.AddMacro(2, "Two");
    show.owner.loadRows = false;
    show.list.RefreshListing(-1);
    QTRY_COMPARE(show.owner.directoryUpdates, 1);
    show.window.acceptingRequests = false;
    QVERIFY(!show.list.RequestNextDirtyRow(&show.owner));
    QCOMPARE(show.owner.loading.last(), false);
    QVERIFY(show.list.rowData(0)->dirty);
    show.window.acceptingRequests = true;
    QTRY_COMPARE_WITH_TIMEOUT(show.owner.Rows(), QStringList({"1 One", "2 Two"}), LoadRetry::Delays().first() * 8);
    QVERIFY(show.owner.Settled());
  }

  // Look-ups, row data and selection.
  void lookups() {
    MemoryShow show;
    QCOMPARE(show.list.HighestID(QString()), qint64(-1));
    show.AddMacro(5, "Five");
    show.AddMacro(9, "Nine");
    QVERIFY(show.Fill());
    QVERIFY(!show.list.rowData(-1));
    QVERIFY(!show.list.rowData(show.list.RowCount()));
    QCOMPARE(show.list.rowData(1).get(), show.list.rowData(1).get());
    QCOMPARE(show.list.RowWithID(-1, QString(), 0), qint64(-1));
    QCOMPARE(show.list.RowWithID(9, QString(), 0), qint64(1));
    QCOMPARE(show.list.RowWithID(9, QString(), 1), qint64(-1));
    QCOMPARE(show.list.HighestID(QString()), qint64(9));
    const std::shared_ptr<Resource> nine = show.list.rowData(1)->res();
    QCOMPARE(show.list.RowWithResource(nine), qint64(1));
    QCOMPARE(show.list.RowWithResource(nine->Clone()), qint64(-1));
    QCOMPARE(show.list.RowWithResourceItem(nine->Clone(), QString()), qint64(1));
    show.list.SelectRowWithID(9);
    QCOMPARE(show.list.selectedRow(), qint64(1));
    show.list.SelectRowWithID(4);
    QCOMPARE(show.list.selectedRow(), qint64(-1));
    // A row's key changed by its owner moves it in the index at once.
    show.list.rowData(0)->setResID(6);
    QCOMPARE(show.list.RowWithID(5, QString(), 0), qint64(-1));
    QCOMPARE(show.list.RowWithID(6, QString(), 0), qint64(0));
    auto other = std::make_shared<MacroResource>(6);
    show.list.rowData(0)->setRes(other);
    QCOMPARE(show.list.RowWithResource(other), qint64(0));
    // Rows removed by the base list leave the index too.
    show.list.RemoveRow(0);
    QCOMPARE(show.list.RowWithID(6, QString(), 0), qint64(-1));
    QCOMPARE(show.list.RowWithID(9, QString(), 0), qint64(0));
    show.list.DeleteAllRows();
    QCOMPARE(show.list.RowWithResource(nine), qint64(-1));
  }

  // A cell the owner cannot fill keeps its text; the others are filled.
  void cellFailuresKeepTheCell() {
    MemoryShow show;
    show.list.setColumnCount(3);
    show.AddMacro(1, "One");
    QVERIFY(show.Fill());
    show.list.SetCellText(0, 0, "old 0");
    show.list.SetCellText(0, 1, "old 1");
    show.list.SetCellText(0, 2, "old 2");
    show.list.GetCellTextEvent = [](const std::shared_ptr<Resource>&, qint64 column) -> std::optional<QString> {
      if (column == 1) throw std::runtime_error("no text");
      if (column == 2) return std::nullopt;
      return QStringLiteral("new 0");
    };
    show.list.RefreshRow(0, false);
    QCOMPARE(show.list.CellText(0, 0), QStringLiteral("new 0"));
    QCOMPARE(show.list.CellText(0, 1), QStringLiteral("old 1"));
    QCOMPARE(show.list.CellText(0, 2), QStringLiteral("old 2"));
    show.list.RefreshRow(0, true);
    QCOMPARE(show.list.CellText(0, 1), QString());
  }

  // Rows stay in the order of the sort column's texts: a row whose text changes is put back in
  // place by SortWithNoUpdates, which keeps the selection and reports no user change.
  void rowsStayInOrder() {
    MemoryShow show;
    for (int n : {4, 1, 3, 2}) show.AddMacro(n, "M");
    QVERIFY(show.Fill());
    QCOMPARE(show.owner.Numbers(), QList<qint64>({1, 2, 3, 4}));
    show.list.setSelectedRow(1);
    QSignalSpy user(&show.list, &SuperListBox::UserChanged);
    show.list.rowData(1)->res()->resID = 7;
    show.list.RefreshRow(1, false);
    show.list.SortWithNoUpdates();
    QCOMPARE(show.list.CellText(3, 0), QStringLiteral("%1").arg(7, 12, 10, QLatin1Char('0')));
    QCOMPARE(show.list.selectedRow(), qint64(3));
    QVERIFY(user.isEmpty());
  }

  // A long list loads its records one reply after another, and each reply costs the list what its
  // own row costs, however long the list: counted at the list's model (the rows taken out and put
  // back, which a sort of the whole list does with every row) and where the list reads its rows
  // (a search for the next row to load that walks the rows reads every row it passes). Records
  // that sort elsewhere than their placeholders did are each moved to their place; the rows end in
  // the order of their texts, the selected row still selected and no change told as the user's.
  void eachReplyCostsItsOwnRow_data() {
    QTest::addColumn<QString>("sort");
    QTest::newRow("records sort as their files") << "files";
    QTest::newRow("records sort by their names") << "names";
    QTest::newRow("sorted by another column") << "second";
  }
  void eachReplyCostsItsOwnRow() {
    QFETCH(QString, sort);
    constexpr int kRows = 5000;
    MemoryShow show;
    VSResourceListBox& list = show.list;
    // Names in an order of their own (7919 is prime: each row's name is another).
    for (int n = 1; n <= kRows; ++n) show.AddMacro(n, QStringLiteral("M%1").arg(qint64(n) * 7919 % kRows, 5, 10, QChar(u'0')));
    const auto number = [](const Resource& res) { return QStringLiteral("%1").arg(res.resID, 12, 10, QLatin1Char('0')); };
    if (sort == u"names") {
      list.GetCellTextEvent = [number](const std::shared_ptr<Resource>& res, qint64 column) -> std::optional<QString> {
        const QString name = ListOwner::Name(*res);
        return column == 0 && !name.isEmpty() ? name : number(*res);
      };
    } else if (sort == u"second") {
      list.columnToSort = 1;
      list.GetCellTextEvent = [number](const std::shared_ptr<Resource>& res, qint64 column) -> std::optional<QString> {
        return column == 1 ? number(*res) : ListOwner::Name(*res);
      };
    }
    show.owner.loadRows = false;
    list.RefreshListing(-1);
    QVERIFY(EventLoopWait::Until([&] { return show.owner.directoryUpdates == 1; }, 60000));
    QCOMPARE(list.RowCount(), qint64(kRows));
    list.setSelectedRow(kRows / 2);
    const VSResourceListRowDataPtr selected = list.rowData(kRows / 2);
    QSignalSpy user(&list, &SuperListBox::UserChanged);
    // The work between one request for a record and the next (or the end): one reply's.
    qint64 moved = 0;
    const auto count = [&moved](const QModelIndex& parent, int first, int last) {
      if (!parent.isValid()) moved += last - first + 1;
    };
    qint64 replies = -1;
    qint64 readBefore = 0;
    qint64 movedBefore = 0;
    qint64 mostRead = 0;
    qint64 mostMoved = 0;
    // The counts go before the show, which may still answer as it goes.
    QObject counting;
    connect(list.model(), &QAbstractItemModel::rowsInserted, &counting, count);
    connect(list.model(), &QAbstractItemModel::rowsRemoved, &counting, count);
    connect(list.model(), &QAbstractItemModel::rowsMoved, &counting,
            [&](const QModelIndex&, int first, int last) { moved += last - first + 1; });
    connect(list.model(), &QAbstractItemModel::layoutChanged, &counting, [&] { moved += list.RowCount(); });
    connect(&list, &VSResourceListBox::Loading, &counting, [&] {
      if (replies++ >= 0) {
        mostRead = std::max(mostRead, list.rowsRead() - readBefore);
        mostMoved = std::max(mostMoved, moved - movedBefore);
      }
      readBefore = list.rowsRead();
      movedBefore = moved;
    });
    QVERIFY(list.RequestNextDirtyRow(&show.owner));
    const auto onItsOwnRow = [&] { return mostMoved <= 2 && mostRead <= 8; };
    QVERIFY(EventLoopWait::Until([&] { return show.owner.Settled() || !onItsOwnRow(); }, 120000));
    QVERIFY2(mostMoved <= 2, qPrintable(QStringLiteral("%1 rows moved by one reply").arg(mostMoved)));
    QVERIFY2(mostRead <= 8, qPrintable(QStringLiteral("%1 rows read by one reply").arg(mostRead)));
    QCOMPARE(show.owner.loaded.size(), kRows);
    const int column = int(list.columnToSort);
    for (qint64 row = 1; row < kRows; ++row)
      QVERIFY2(list.CellText(row - 1, column).compare(list.CellText(row, column), Qt::CaseInsensitive) < 0,
               qPrintable(list.CellText(row, column)));
    QCOMPARE(list.SelectedRows(), QList<qint64>({list.RowWithResource(selected->res())}));
    QVERIFY(user.isEmpty());
  }

  // A long loaded list listed again with one file changed: no turn walks the rows whole (the rows
  // made unvisited, the rows not seen, the rows to load each looked at a step at a time, or not
  // at all), and the changed file's row is found and loaded, the only one.
  void longListsAreWalkedAStepAtATime() {
    constexpr int kRows = 20000;
    MemoryShow show;
    VSResourceListBox& list = show.list;
    for (int n = 1; n <= kRows; ++n) show.AddMacro(n, QStringLiteral("M%1").arg(n), kMonday);
    show.owner.loadRows = false;
    list.RefreshListing(-1);
    QVERIFY(EventLoopWait::Until([&] { return show.owner.directoryUpdates == 1; }, 300000));
    QCOMPARE(list.RowCount(), qint64(kRows));
    for (qint64 row = 0; row < kRows; ++row) {
      list.rowData(row)->dirty = false;
      list.rowData(row)->loading = false;
    }
    show.AddMacro(kRows, QStringLiteral("Changed"), kMonday.addSecs(60));
    show.owner.loadRows = true;
    qint64 readAtTurn = list.rowsRead();
    qint64 mostReadInATurn = 0;
    QTimer turns;
    connect(&turns, &QTimer::timeout, &list, [&] {
      mostReadInATurn = std::max(mostReadInATurn, list.rowsRead() - readAtTurn);
      readAtTurn = list.rowsRead();
    });
    turns.start(0);
    list.RefreshListing(-1);
    // The listing's end may tell the loading ended while the look for rows to load goes on.
    QVERIFY(EventLoopWait::Until(
        [&] {
          return show.owner.directoryUpdates == 2 && show.owner.Settled() && !list.listingInProgress() &&
                 !list.lookingForRowsToLoad();
        },
        300000));
    turns.stop();
    mostReadInATurn = std::max(mostReadInATurn, list.rowsRead() - readAtTurn);
    QVERIFY2(mostReadInATurn < kRows / 2, qPrintable(QStringLiteral("%1 rows read in one turn").arg(mostReadInATurn)));
    QCOMPARE(show.owner.loaded, QStringList{QStringLiteral("macros/%1.macro").arg(kRows)});
    QCOMPARE(list.CellText(kRows - 1, 1), QStringLiteral("%1 Changed").arg(kRows));
    QCOMPARE(list.RowCount(), qint64(kRows));
    // Asked for loads while the look has found none yet, the list says none is on its way (an
    // owner waits for the loads it was told of), and the load found later reaches the owner.
    show.AddMacro(kRows, QStringLiteral("Again"), kMonday.addSecs(120));
    show.owner.loadRows = false;
    list.RefreshListing(-1);
    QVERIFY(EventLoopWait::Until([&] { return show.owner.directoryUpdates == 3 && !list.listingInProgress(); }, 300000));
    QVERIFY(!list.RequestNextDirtyRow(&show.owner));
    QVERIFY(list.lookingForRowsToLoad());
    QVERIFY(EventLoopWait::Until([&] { return show.owner.loaded.size() == 2; }, 300000));
    QCOMPARE(list.CellText(kRows - 1, 1), QStringLiteral("%1 Again").arg(kRows));
  }

  // Seeded random histories of a list longer than the loads gathered at once: files changed,
  // added and taken away, listings asked for, rows marked by their owner and turns of the event
  // loop, the rows sorted by the names their records bring (so loads move rows while the rows to
  // load are looked for). Once the last listing's loads end, every row holds what its file holds
  // and no row waits to be read.
  void rowsToLoadAreFoundWhateverTheRowsDo_data() {
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 12; ++seed) QTest::addRow("seed %u", seed) << seed;
  }
  void rowsToLoadAreFoundWhateverTheRowsDo() {
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    MemoryShow show;
    VSResourceListBox& list = show.list;
    list.GetCellTextEvent = [](const std::shared_ptr<Resource>& res, qint64 column) -> std::optional<QString> {
      if (!res) return QString();
      const QString name = ListOwner::Name(*res);
      return column == 0 ? (name.isEmpty() ? QStringLiteral("%1").arg(res->resID, 12, 10, QLatin1Char('0')) : name)
                         : res->IDString() + QStringLiteral(" ") + name;
    };
    // The model: each file's number and the name it holds.
    QMap<qint64, QString> files;
    QDateTime time = kMonday;
    int names = 0;
    const auto write = [&](qint64 number) {
      files.insert(number, QStringLiteral("N%1").arg(++names, 4, 10, QLatin1Char('0')));
      time = time.addSecs(1);
      show.AddMacro(number, files.value(number), time);
    };
    for (qint64 n = 1; n <= 300; ++n) write(n);
    QVERIFY(show.Fill());
    QStringList steps;
    for (int step = 0; step < 200; ++step) {
      switch (random.bounded(6)) {
        case 0: {
          // Files written by many at once leave more rows to load than are gathered at once.
          const int many = 1 + int(random.bounded(120));
          const qint64 from = 1 + random.bounded(400);
          for (int file = 0; file < many; ++file) write(1 + (from + file * 7) % 400);
          steps << QStringLiteral("wrote %1 from %2").arg(many).arg(from);
          break;
        }
        case 1: {
          if (files.isEmpty()) break;
          const qint64 number = files.keys().at(random.bounded(int(files.size())));
          files.remove(number);
          show.vestro.files.remove(QStringLiteral("macros/%1.macro").arg(number));
          steps << QStringLiteral("removed %1").arg(number);
          break;
        }
        case 2:
          list.RefreshListing(-1);
          steps << QStringLiteral("listed");
          break;
        case 3: {
          if (list.RowCount() == 0) break;
          const qint64 row = random.bounded(int(list.RowCount()));
          list.rowData(row)->dirty = true;
          list.RequestNextDirtyRow(&show.owner);
          steps << QStringLiteral("marked row %1").arg(row);
          break;
        }
        default: {
          const int turns = 1 + int(random.bounded(4));
          for (int turn = 0; turn < turns; ++turn) QCoreApplication::processEvents();
          steps << QStringLiteral("%1 turns").arg(turns);
        }
      }
    }
    for (qint64 number = 1; number <= 400; number += 3) write(number);
    list.RefreshListing(-1);
    steps << QStringLiteral("wrote every third, listed");
    // The rows are looked at only once the loads have ended: handing a row out marks it, and the
    // list would look at it then whatever it had missed.
    show.owner.loading.clear();
    QVERIFY(EventLoopWait::Until(
        [&] { return !list.listingInProgress() && show.owner.Settled() && !list.lookingForRowsToLoad(); }, 60000));
    QMap<qint64, QString> rows;
    for (qint64 row = 0; row < list.RowCount(); ++row) {
      const VSResourceListRowDataPtr data = list.rowData(row);
      QVERIFY2(!rows.contains(data->resID()), qPrintable(QStringLiteral("%1 listed twice").arg(data->resID())));
      QVERIFY2(!data->dirty, qPrintable(QStringLiteral("%1 never read; %2").arg(data->resID()).arg(steps.join(QStringLiteral(", ")))));
      rows.insert(data->resID(), ListOwner::Name(*data->res()));
    }
    QVERIFY2(rows == files, qPrintable(steps.join(QStringLiteral(", "))));
  }

  // Rows whose texts change a few at a time are put where a sort of the whole list puts them
  // (rows of equal texts keeping their order among themselves), moving only themselves, and the
  // selection stays with its row; past as many as the list places one by one, the whole list is
  // sorted. Seeded random rounds against a model of that sort.
  void changedRowsTakeTheirPlaces() {
    constexpr int kRows = 60;
    MemoryShow show;
    VSResourceListBox& list = show.list;
    for (int n = 1; n <= kRows; ++n) show.AddMacro(n, "M");
    QVERIFY(show.Fill());
    qint64 moved = 0;
    QObject counting;
    connect(list.model(), &QAbstractItemModel::rowsInserted, &counting, [&](const QModelIndex&, int first, int last) {
      moved += last - first + 1;
    });
    QRandomGenerator random(20261230);
    for (int round = 0; round < 300; ++round) {
      const int changes = round % 25 == 24 ? 40 : 1 + int(random.bounded(4));
      for (int change = 0; change < changes; ++change) {
        const int row = int(random.bounded(kRows));
        // Few numbers: many rows share one.
        list.rowData(row)->res()->resID = random.bounded(20);
        list.RefreshRow(row, false);
      }
      QList<const VSResourceListRowData*> expected;
      for (qint64 row = 0; row < kRows; ++row) expected << list.rowData(row).get();
      std::stable_sort(expected.begin(), expected.end(), [](const VSResourceListRowData* a, const VSResourceListRowData* b) {
        return a->res()->resID < b->res()->resID;
      });
      const int chosen = int(random.bounded(kRows));
      list.setSelectedRow(chosen);
      const VSResourceListRowData* selected = list.rowData(chosen).get();
      moved = 0;
      list.SortWithNoUpdates();
      QList<const VSResourceListRowData*> rows;
      for (qint64 row = 0; row < kRows; ++row) rows << list.rowData(row).get();
      QVERIFY2(rows == expected, qPrintable(QStringLiteral("round %1").arg(round)));
      QCOMPARE(list.rowData(list.selectedRow()).get(), selected);
      if (changes <= 32) QVERIFY2(moved <= changes, qPrintable(QStringLiteral("round %1: %2 rows moved").arg(round).arg(moved)));
    }
  }

  // Category rows: sub-folders in a hierarchical list; expanding one lists its files below it;
  // an expansion by the list itself lists nothing; a category gone loses its rows.
  void categories() {
    RecordingPresenter presenter;
    FakeVestro vestro;
    QueueEditorWindow window(&vestro);
    VSResourceListBox list;
    list.setVestro(&vestro);
    list.setEditorWindow(&window);
    list.path = "cues/";
    list.showHierarchical = true;
    ListOwner owner(list, "cue", [](qint64 number) { return std::make_shared<CueResource>(number); });
    owner.loadRows = false;
    list.MakeNewCategoryResource = [](const QString& name) { return std::make_shared<CueResource>(name.toLongLong()); };
    for (const char* folder : {"cues/", "cues/20/", "cues/3/"}) window.directories.insert(folder);
    vestro.files.insert("cues/3/1.00.cue", "x");
    vestro.files.insert("cues/3/2.50.cue", "x");
    vestro.files.insert("cues/20/1.00.cue", "x");
    list.RefreshListing(-1);
    QTRY_COMPARE(owner.directoryUpdates, 1);
    QCOMPARE(list.RowCountFolders(), qint64(2));
    QCOMPARE(list.RowWithCategory("3"), qint64(0));
    QCOMPARE(list.RowWithCategory("20"), qint64(1));
    QCOMPARE(list.HighestID(QString()), qint64(20));
    list.setSelectedRow(0);
    list.SetRowExpanded(0, true);
    QTRY_COMPARE(owner.directoryUpdates, 2);
    QCOMPARE(window.log.last(), QStringLiteral("list cues/3/"));
    QCOMPARE(list.RowCount(), qint64(4));
    QCOMPARE(list.RowDepth(1), qint64(1));
    QCOMPARE(list.RowWithID(250, "3", 0), qint64(2));
    QCOMPARE(list.RowWithCategory("20"), qint64(3));
    QCOMPARE(list.HighestID("3"), qint64(250));
    // The category row is selected again at the end of its listing.
    QCOMPARE(list.selectedRow(), qint64(0));
    list.mDoNoRefreshOnExpand = true;
    list.SetRowExpanded(3, true);
    QCOMPARE(window.log.filter("list").size(), 2);
    list.mDoNoRefreshOnExpand = false;
    // The category 3 goes: its row and its cue rows leave with the next listing.
    window.directories.remove("cues/3/");
    list.RefreshListing(-1);
    QTRY_COMPARE(owner.directoryUpdates, 3);
    QCOMPARE(list.RowCount(), qint64(1));
    QCOMPARE(list.RowWithCategory("20"), qint64(0));
  }

  // 1,000 cue files on Apache: listed, loaded one at a time, each record its own.
  void thousandCueFiles() {
    ApacheCueShow show;
    QVERIFY2(show.Start("Big", 1000, true), qPrintable(show.apache.errorText()));
    VSResourceListBox& list = show.list;
    show.list.RefreshListing(-1);
    // A thousand loads one after another: the event loop runs freely (QTRY's waits would sleep
    // 10 ms between its turns, three quarters of the test's time).
    QVERIFY(EventLoopWait::Until([&] { return show.owner.Settled(); }, 120000));
    QVERIFY2(show.owner.failed.isEmpty(), qPrintable(QStringLiteral("%1 failed, the first %2 with error %3")
                                                         .arg(show.owner.failed.size())
                                                         .arg(show.owner.failed.value(0))
                                                         .arg(show.owner.errors.value(0))));
    QCOMPARE(show.owner.loaded.size(), 1000);
    QCOMPARE(list.RowCount(), qint64(1000));
    for (qint64 row = 0; row < 1000; row += 111) {
      QCOMPARE(list.rowData(row)->resID(), (row + 1) * 100);
      QCOMPARE(list.CellText(row, 1), QStringLiteral("%1 Cue %1").arg(row + 1));
      QVERIFY(!list.rowData(row)->dirty && list.rowData(row)->resCopy);
    }
  }

  // A folder of cue files on Apache read whole up to the bound of a listing, whatever its reply's
  // bytes (80,000 files take more than any other reply may); one past the bound is refused, and
  // the list says so in words rather than standing empty as if the folder held nothing.
  void listingsUpToTheBound_data() {
    QTest::addColumn<int>("files");
    QTest::newRow("80,000") << 80000;
    QTest::newRow("one past the bound") << int(ProjectBounds::kMaxEntries) + 1;
  }
  void listingsUpToTheBound() {
    QFETCH(int, files);
    ApacheCueShow show;
    QVERIFY2(show.Start("Bound", files, false), qPrintable(show.apache.errorText()));
    VSResourceListBox& list = show.list;
    show.owner.loadRows = false;
    list.setEmptyText(QStringLiteral("No Cues"));
    list.RefreshListing(-1);
    // The guard stands far past the listing's cost on a busy machine, inside the area's limit for
    // a function (tests/CMakeLists.txt), so that it is the guard that speaks.
    QVERIFY(EventLoopWait::Until([&] { return show.owner.Settled(); }, 480000));
    if (files <= ProjectBounds::kMaxEntries) {
      QCOMPARE(show.owner.directoryUpdates, 1);
      QCOMPARE(list.RowCount(), qint64(files));
      QCOMPARE(list.rowData(files - 1)->resID(), qint64(files) * 100);
      QVERIFY(list.listingProblem().isEmpty());
      return;
    }
    QCOMPARE(show.owner.directoryUpdates, 0);
    QCOMPARE(list.RowCount(), qint64(0));
    QCOMPARE(list.listingProblem(),
             QStringLiteral("The folder \"cues/Main/\" could not be listed: %1.")
                 .arg(ListenerErrors::Reason(ListenerErrors::kListingTooLong)));
    QCOMPARE(list.emptyText(), list.listingProblem());
  }

  // 10,000 cue files on Apache: every row in order, applied over many turns of the event loop
  // (the window keeps running meanwhile); a second listing marks only the file that changed.
  void tenThousandCueFiles() {
    ApacheCueShow show;
    QVERIFY2(show.Start("Huge", 10000, false), qPrintable(show.apache.errorText()));
    VSResourceListBox& list = show.list;
    ListOwner& owner = show.owner;
    owner.loadRows = false;
    // Turns of the event loop while rows arrive.
    int turns = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      if (list.RowCount() > 0 && owner.directoryUpdates == 0) ++turns;
    });
    probe.start(0);
    list.RefreshListing(-1);
    QTRY_VERIFY_WITH_TIMEOUT(owner.directoryUpdates == 1, 120000);
    probe.stop();
    QCOMPARE(list.RowCount(), qint64(10000));
    QVERIFY2(turns > 1, qPrintable(QString::number(turns)));
    for (qint64 row = 1; row < list.RowCount(); ++row)
      QVERIFY(list.rowData(row - 1)->resID() < list.rowData(row)->resID());
    for (qint64 row = 0; row < list.RowCount(); ++row) list.rowData(row)->dirty = false;
    QFile changed(show.apache.root() + "/shows/Huge/cues/Main/4321.00.cue");
    QVERIFY(changed.open(QIODevice::ReadWrite));
    QVERIFY(changed.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    changed.close();
    list.RefreshListing(-1);
    QTRY_VERIFY_WITH_TIMEOUT(owner.directoryUpdates == 2, 120000);
    QList<qint64> dirty;
    for (qint64 row = 0; row < list.RowCount(); ++row)
      if (list.rowData(row)->dirty) dirty << list.rowData(row)->resID();
    QCOMPARE(dirty, QList<qint64>({432100}));
  }
};

VS_TEST(ResourceListCycleTest)
#include "ResourceListCycle_test.moc"
