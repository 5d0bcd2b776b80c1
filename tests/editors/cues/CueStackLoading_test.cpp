// A long cue stack loading from the controller: each record's reply costs the list what its own
// row costs, whatever the stack's length.
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "CueEditorTestSupport.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "controller/Vestro.h"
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

  // The records' replies held at the controller and let go one at a time: as each answer's
  // connection comes free the next record's read takes it, so as many reads stay out as the window
  // leaves the list (it keeps two file connections for its queue), not one fewer after each answer
  // (the answer being read still holds its connection when the list asks for the next read).
  void answersLeaveAsManyReadsOut() {
    constexpr int kCues = 40;
    constexpr int kAnswers = 8;
    const int reads = Vestro::kPoolSize - 2;
    QList<std::pair<QString, QByteArray>> files;
    for (int n = 1; n <= kCues; ++n)
      files.append({QStringLiteral("cues/Main/%1.00.cue").arg(n), CueFile(n * 100, QStringLiteral("Cue %1").arg(n))});
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start(files));
    QVERIFY(show.proxy.Command(QStringLiteral("hold .cue HTTP/"), QStringLiteral("HOLDING")));
    QVERIFY(EventLoopWait::Until([&] { return EditorTest::ChildNames(show.window->cuesItem()).contains("Main"); }, 10000));
    show.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
    auto* panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    // The cue files whose reads wait at the controller, once `count` of them do and all their
    // replies are held there; empty when that never came.
    const auto heldReads = [&show](int count) {
      QStringList paths;
      bool asked = false;
      (void)EventLoopWait::Until(
          [&] {
            for (const QString& line : show.proxy.Lines()) {
              if (!line.startsWith(QLatin1String("AWAITING"))) continue;
              asked = false;
              QStringList awaiting = line.split(u'\t').mid(1);
              awaiting.removeIf([](const QString& request) { return !request.contains(QLatin1String(".cue HTTP/")); });
              if (awaiting.size() == count) paths = awaiting;
            }
            if (paths.isEmpty() && !asked) {
              show.proxy.WriteLine(QStringLiteral("awaiting"));
              asked = true;
            }
            return !paths.isEmpty();
          },
          20000);
      for (QString& path : paths) path = path.section(u' ', 1, 1);
      return paths;
    };
    for (int answer = 0; answer < kAnswers; ++answer) {
      const QStringList out = heldReads(reads);
      QVERIFY2(out.size() == reads, qPrintable(QStringLiteral("after %1 answers, not %2 reads out").arg(answer).arg(reads)));
      const QString path = out.constFirst();
      QVERIFY(show.proxy.Command(QStringLiteral("release ") + path + QStringLiteral(" HTTP/"), QStringLiteral("RELEASED")));
      const qint64 number = path.section(u'/', -1).section(u'.', 0, 0).toLongLong() * 100;
      VSResourceListBox* list = panel->ObjectList();
      QVERIFY(EventLoopWait::Until(
          [&] {
            const VSResourceListRowDataPtr data = list->rowData(list->RowWithID(number, QString(), list->recordType));
            return data && !data->loading && data->res() && data->res()->valid;
          },
          20000));
    }
  }
};

VS_TEST(CueStackLoadingTest)
#include "CueStackLoading_test.moc"
