// Cue stacks of 1,000 to 100,000 cues listed and polled for their live markers: a turn of the
// event loop costs what the turn's entries and replies and the rows shown cost, however long the
// stack, and a poll what its markers cost. Counted where the work happens: the rows the list reads
// out of its rows (a walk of the rows reads every row it passes) and the values the view asks the
// model for (a view that lays out every row asks about every row after each change), in each
// turn, and per poll. The records' reads are held at the controller from the start, so that what
// is counted is the listing's and the polls' (each record's reply costs its own row: the tests of
// the stack's loading count that).
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cmath>

#include "CueEditorTestSupport.h"
#include "EventLoopWait.h"
#include "MostInATurn.h"
#include "TestRegistry.h"
#include "base/SuperListRows.h"
#include "lists/VSResourceListBox.h"

using namespace CueEditorTest;

namespace {
// The cue-stack-info requests among the lines the fake controller printed since the last call.
qint64 Polls(ControllerPeer& controller) {
  const QStringList lines = controller.Pending();
  controller.Clear();
  return std::count_if(lines.begin(), lines.end(), [](const QString& line) { return line.contains("req=csi"); });
}
}  // namespace

class LongCueStacksTest : public QObject {
  Q_OBJECT
 private slots:
  void turnsCostWhatTheyShow_data() {
    QTest::addColumn<int>("cues");
    for (const int cues : {1000, 10000, 30000, 100000}) QTest::addRow("%d cues", cues) << cues;
  }
  void turnsCostWhatTheyShow() {
    QFETCH(int, cues);
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{QStringLiteral("cues/Main/"), QByteArray()}}));
    // One byte each, made straight in the served folder (the server only lists them).
    const QByteArray folder = QFile::encodeName(show.apache.root() + QStringLiteral("/shows/Demo/cues/Main/"));
    for (int n = 1; n <= cues; ++n) {
      const int fd = ::open((folder + QByteArray::number(n) + ".00.cue").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      QVERIFY(fd >= 0 && ::write(fd, "c", 1) == 1);
      ::close(fd);
    }
    QVERIFY(show.proxy.Command(QStringLiteral("hold .cue HTTP/"), QStringLiteral("HOLDING")));
    QVERIFY(show.controller.Command("csi 0 0 100:1 200:2 200:3 1073742124:4"));
    QVERIFY(
        EventLoopWait::Until([&] { return EditorTest::ChildNames(show.window->cuesItem()).contains("Main"); }, 10000));
    show.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
    auto* panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    const SuperListRows& rows = list->rows();
    MostInATurn turns({[list] { return list->rowsRead(); },
                       [&rows] { return rows.reads().indexes + rows.reads().values; },
                       [&rows] { return rows.orderSteps(); }, [list] { return list->RowCount(); }});
    QVERIFY(EventLoopWait::Until([&] { return list->RowCount() == cues && !list->listingInProgress(); }, 1200000));
    QVERIFY(EventLoopWait::Until([&] { return list->CellText(1, 0) == QLatin1String("2,3"); }, 10000));
    turns.Note();
    const qint64 mostRead = turns.most(0);
    const qint64 mostAsked = turns.most(1);
    // What a turn shows: the rows that fit the list, each cell asked for its few values.
    const qint64 shown = list->viewport()->height() / std::max<qint64>(1, list->RowHeight()) + 2;
    const qint64 cells = shown * list->columnCount();
    QVERIFY2(mostAsked <= 64 * cells,
             qPrintable(QStringLiteral("%1 rows of %2 asked of the model in one turn, %3 shown")
                            .arg(mostAsked)
                            .arg(cues)
                            .arg(shown)));
    // A walk of the rows for the ones to load goes a step of 4,096 rows a turn at most; a turn's
    // entries of the listing add theirs.
    QVERIFY2(mostRead <= 8192, qPrintable(QStringLiteral("%1 rows of %2 read in one turn").arg(mostRead).arg(cues)));
    // The rows that came in a turn are placed among the others at some log n steps each: the
    // most steps in a turn against the most rows that came in one (a placement may take the rows
    // of the turn before too).
    const qint64 mostSteps = turns.most(2);
    const qint64 mostCame = turns.most(3);
    const qint64 depth = qint64(std::ceil(std::log2(double(cues))));
    QVERIFY2(mostSteps <= 32 * (mostCame + 1) * depth,
             qPrintable(QStringLiteral("%1 steps of the rows' order in one turn, at most %2 rows of %3 came in one")
                            .arg(mostSteps)
                            .arg(mostCame)
                            .arg(cues)));

    // Polled: what each reply reads is the rows it marks.
    Polls(show.controller);
    const qint64 readBefore = list->rowsRead();
    const qint64 askedBefore = rows.reads().indexes + rows.reads().values;
    qint64 polls = 0;
    QVERIFY(EventLoopWait::Until(
        [&] {
          polls += Polls(show.controller);
          return polls >= 20;
        },
        120000));
    const qint64 readPerPoll = (list->rowsRead() - readBefore) / polls;
    const qint64 askedPerPoll = (rows.reads().indexes + rows.reads().values - askedBefore) / polls;
    QVERIFY2(readPerPoll <= 64, qPrintable(QStringLiteral("%1 rows read per poll of %2").arg(readPerPoll).arg(cues)));
    QVERIFY2(askedPerPoll <= 64 * cells,
             qPrintable(QStringLiteral("%1 model values asked per poll of %2").arg(askedPerPoll).arg(cues)));
    qInfo(
        "%d cues: most in one turn %lld rows read, %lld asked of the model (%lld rows shown), %lld steps of the "
        "order (%lld rows came); per poll %lld rows read, %lld asked",
        cues, mostRead, mostAsked, shown, mostSteps, mostCame, readPerPoll, askedPerPoll);
  }
};

VS_TEST(LongCueStacksTest)
#include "LongCueStacks_test.moc"
