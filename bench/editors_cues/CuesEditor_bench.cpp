// The cue stack editor against Apache (file channel) and the fake controller: opening a stack of
// 1,000 cues to a fully loaded list (on the loop-back, and with every reply 10 ms late, with the
// number of connections the server counted), beside curl fetching the same 1,000 files in turn on
// one kept-alive connection, and the longest stall of the UI thread in each run with the work of the list's column
// widths (the times they were set and the texts measured); stacks of 1,000 to 30,000 cues loading
// their records (the longest stall while they are listed, with the rows the list read in one turn, and while they load); repainting a list of 1,000 cues,
// applying 100 edited cues one after another (Apply to the controller's "LOAD CUES"), polling the cue-stack-info
// record in stacks of 1,000 to 30,000 cues (the longest stall and the rows one reply read), and polling it
// over a long run (requests per second, and the process's resident memory early and late in the run).
// VS_BENCH_POLL_SECONDS sets the polling run's length (600 by default). Every wait runs the event loop freely.
#include <sys/resource.h>

#include <QAbstractTableModel>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <type_traits>

#include "../../tests/editors/cues/CueEditorTestSupport.h"
#include "CuePropertiesPanel.h"
#include "EventLoopWait.h"
#include "MostInATurn.h"
#include "ProcessorTime.h"
#include "StallProbe.h"
#include "TestRegistry.h"
#include "base/SuperListRows.h"
#include "base/SuperTextField.h"
#include "lists/VSResourceListBox.h"
#include "transport/WebDAVListing.h"

using namespace CueEditorTest;

namespace {
// The polling run outlasts Qt Test's five minutes per function unless told otherwise.
[[maybe_unused]] const bool kLongFunctionsAllowed =
    qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT") || qputenv("QTEST_FUNCTION_TIMEOUT", "3600000");

QList<std::pair<QString, QByteArray>> CueFiles(int count) {
  QList<std::pair<QString, QByteArray>> files;
  for (int n = 1; n <= count; ++n)
    files.append(
        {QStringLiteral("cues/Main/%1.00.cue").arg(n), CueFile(n * 100, QStringLiteral("Cue number %1").arg(n))});
  return files;
}

// Waits, with the event loop running, until the list has the rows, listed, and every row has its
// record. The rows' data is gathered once and looked at from the first one still loading on, so a
// turn of the wait looks at the rows loaded since the last, never at every row (which made a wait
// for 100,000 cues take for ever, and read the rows for the list).
bool AllLoaded(CuesEditorPanel* panel, int rows, int ms) {
  VSResourceListBox* list = panel->ObjectList();
  if (!EventLoopWait::Until([&] { return list->RowCount() == rows && !list->listingInProgress(); }, ms)) return false;
  QList<VSResourceListRowDataPtr> data;
  data.reserve(rows);
  for (int row = 0; row < rows; ++row) data << list->rowData(row);
  qsizetype loaded = 0;
  return EventLoopWait::Until(
      [&] {
        while (loaded < data.size() && !data.at(loaded)->loading && data.at(loaded)->res() &&
               data.at(loaded)->res()->valid)
          ++loaded;
        return loaded == data.size();
      },
      ms);
}

// Cue files of one byte: what a listing reads of each is its entry.
QList<std::pair<QString, QByteArray>> ListedFiles(int count) {
  QList<std::pair<QString, QByteArray>> files;
  files.reserve(count);
  for (int n = 1; n <= count; ++n) files.append({QStringLiteral("cues/Main/%1.00.cue").arg(n), QByteArrayLiteral("c")});
  return files;
}


// A plain table of rows, one number each, grown by appends: what a bare view stands on.
class PlainRows : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(mRows.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 6; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || index.column() != 1) return QVariant();
    return QString::number(mRows.at(index.row()));
  }
  void Append(int count) {
    beginInsertRows(QModelIndex(), int(mRows.size()), int(mRows.size()) + count - 1);
    for (int i = 0; i < count; ++i) mRows.append(mRows.size() + 1);
    endInsertRows();
  }

 private:
  QList<qint64> mRows;
};

// A bare view of the kind given, as large as the list, its rows put in `turns` slices: the most
// processor time one slice took (its rows put in, laid out and the view painted), in ms.
template <typename View>
double BareViewMostSliceMs(int rows, qint64 turns, const QSize& size) {
  PlainRows model;
  View view;
  view.setModel(&model);
  if constexpr (std::is_same_v<View, QTreeView>) {
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
  } else {
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  }
  view.resize(size);
  view.show();
  QCoreApplication::processEvents();
  const int slice = int(std::max<qint64>(1, rows / std::max<qint64>(1, turns)));
  double most = 0;
  for (int done = 0; done < rows; done += slice) {
    const qint64 before = ProcessorTime::ThreadNs();
    model.Append(std::min(slice, rows - done));
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    most = std::max(most, double(ProcessorTime::ThreadNs() - before) / 1e6);
  }
  return most;
}

// Processor time of this process (the program and its wait) in seconds.
double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Waits, with the event loop running, until the fake controller has printed the line; what it
// printed so far is then forgotten.
bool Told(ControllerPeer& controller, const QString& line, int ms) {
  if (!EventLoopWait::Until([&] { return controller.Pending().contains(line); }, ms)) return false;
  controller.Clear();
  return true;
}

double Median(QList<double> values) {
  std::sort(values.begin(), values.end());
  return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The connections the server was asked on so far, told apart by the client's port in its log.
qsizetype ServerConnections(const ApachePeer& apache) {
  QSet<QByteArray> ports;
  for (const QByteArray& line : apache.AccessLog()) ports.insert(line.left(line.indexOf(' ')));
  return ports.size();
}

// Resident memory of this process in kB.
qint64 ResidentKB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

// The cue-stack-info requests among the lines the fake controller printed since the last call.
qint64 PollRequests(ControllerPeer& controller) {
  const QStringList lines = controller.Pending();
  controller.Clear();
  return std::count_if(lines.begin(), lines.end(), [](const QString& line) { return line.contains("req=csi"); });
}
}  // namespace

class CuesEditorBench : public QObject {
  Q_OBJECT
 private slots:
  // From selecting the stack to a list whose 1,000 rows each hold their record; five runs.
  void openThousandCues_data() {
    QTest::addColumn<int>("delay");
    QTest::newRow("loop-back") << 0;
    QTest::newRow("10 ms late") << 10;
  }
  void openThousandCues() {
    QFETCH(int, delay);
    constexpr int kCues = 1000;
    QList<double> opened;
    QList<double> processor;
    QList<double> connections;
    QList<double> stalls;
    double curl = 0;
    for (int run = 0; run < 5; ++run) {
      Show show;
      show.replyDelay = delay;
      QVERIFY(show.Start(CueFiles(kCues)));
      QVERIFY(EventLoopWait::Until([&] { return EditorTest::ChildNames(show.window->cuesItem()).contains("Main"); },
                                   10000));
      QElapsedTimer clock;
      const double processorBefore = ProcessorSeconds();
      StallProbe probe;
      probe.Start();
      clock.start();
      show.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
      auto* panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
      QVERIFY(panel);
      QVERIFY(AllLoaded(panel, kCues, 300000));
      opened << double(clock.nsecsElapsed()) / 1e9;
      probe.Stop();
      stalls << double(probe.LongestGapMs());
      const SuperListBox::WidthWork& widths = panel->ObjectList()->widthWork();
      std::printf("  run %d: longest stall %lld ms, ending at %.6f s; the column widths set %lld times, %lld texts "
                  "measured\n",
                  run, probe.LongestGapMs(), probe.LongestGapEndSeconds(), static_cast<long long>(widths.passes),
                  static_cast<long long>(widths.measuredTexts));
      processor << ProcessorSeconds() - processorBefore;
      connections << double(ServerConnections(show.apache));
      if (run == 0 && delay == 0) {
        // The same files in turn on one kept-alive connection.
        QStringList arguments{
            "-s", "-f", "-u", show.apache.userName() + u':' + show.apache.password(), "-w", "%{time_total}\n"};
        for (int n = 1; n <= kCues; ++n)
          arguments << "-o"
                    << "/dev/null" << show.apache.baseURL() + QStringLiteral("shows/Demo/cues/Main/%1.00.cue").arg(n);
        QProcess fetch;
        fetch.start(QStringLiteral("curl"), arguments);
        QVERIFY(fetch.waitForFinished(120000) && fetch.exitCode() == 0);
        for (const QByteArray& line : fetch.readAllStandardOutput().split('\n')) curl += line.toDouble();
      }
    }
    std::printf("opening a stack of %d cues%s: %.2f s to a fully loaded list (median of %lld, fastest %.2f s)", kCues,
                delay ? qPrintable(QStringLiteral(", every reply %1 ms late").arg(delay)) : " on the loop-back",
                Median(opened), qlonglong(opened.size()), *std::min_element(opened.begin(), opened.end()));
    std::printf(", the program's processor time %.2f s (median), %.0f connections to the server (median)",
                Median(processor), Median(connections));
    std::printf(", longest stall %.0f ms (median), %.0f to %.0f ms", Median(stalls),
                *std::min_element(stalls.begin(), stalls.end()), *std::max_element(stalls.begin(), stalls.end()));
    if (curl > 0) std::printf("; curl fetching the same files in turn: %.2f s", curl);
    std::printf("\n");
    std::fflush(stdout);
  }

  // Stacks of 1,000, 10,000, 30,000 and 100,000 cues loading their records one reply after another, once
  // listed: the longest stall while they load (and the most processor time of one turn), beside the
  // longest while the stack is listed, and the most rows one reply moved and read in the list.
  void loadLongStacks_data() {
    QTest::addColumn<int>("cues");
    for (int cues : {1000, 10000, 30000, 100000}) QTest::newRow(qPrintable(QString::number(cues))) << cues;
  }
  void loadLongStacks() {
    QFETCH(int, cues);
    Show show;
    QVERIFY(show.Start(CueFiles(cues)));
    QVERIFY(EventLoopWait::Until([&] { return EditorTest::ChildNames(show.window->cuesItem()).contains("Main"); },
                                 10000));
    StallProbe listing;
    listing.Start();
    show.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
    auto* panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    qint64 moved = 0;
    qint64 requests = 0;
    qint64 before[2] = {0, 0};
    qint64 most[2] = {0, 0};
    QObject counting;
    const auto count = [&moved](const QModelIndex& parent, int first, int last) {
      if (!parent.isValid()) moved += last - first + 1;
    };
    connect(list->model(), &QAbstractItemModel::rowsInserted, &counting, count);
    connect(list->model(), &QAbstractItemModel::rowsRemoved, &counting, count);
    connect(list, &VSResourceListBox::Loading, &counting, [&](bool loading) {
      if (requests > 0) {
        most[0] = std::max(most[0], moved - before[0]);
        most[1] = std::max(most[1], list->rowsRead() - before[1]);
      }
      if (loading) ++requests;
      before[0] = moved;
      before[1] = list->rowsRead();
    });
    // The rows read between two turns of the event loop while the listing comes in.
    qint64 readAtTurn = list->rowsRead();
    qint64 mostReadInATurn = 0;
    QTimer turns;
    connect(&turns, &QTimer::timeout, &counting, [&] {
      mostReadInATurn = std::max(mostReadInATurn, list->rowsRead() - readAtTurn);
      readAtTurn = list->rowsRead();
    });
    turns.start(0);
    QVERIFY(EventLoopWait::Until([&] { return list->RowCount() == cues && requests > 0; }, 600000));
    turns.stop();
    mostReadInATurn = std::max(mostReadInATurn, list->rowsRead() - readAtTurn);
    listing.Stop();
    // Rows load from the top: the wait looks on from the first row still loading.
    QList<VSResourceListRowDataPtr> rows;
    for (int row = 0; row < cues; ++row) rows << list->rowData(row);
    qsizetype loaded = 0;
    StallProbe loading;
    loading.Start();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(EventLoopWait::Until(
        [&] {
          while (loaded < rows.size() && !rows.at(loaded)->loading) ++loaded;
          return loaded == rows.size();
        },
        3600000));
    loading.Stop();
    std::printf("a stack of %d cues: listed with a longest stall of %lld ms, %lld rows read in one turn at most; its records loaded in %.1f s with a longest "
                "stall of %lld ms (%lld ms of processor time in one turn at most); one reply moved %lld rows and read "
                "%lld at most\n",
                cues, listing.LongestGapMs(), mostReadInATurn, double(clock.elapsed()) / 1000, loading.LongestGapMs(),
                loading.MostWorkInAGapMs(), most[0], most[1]);
    std::fflush(stdout);
  }

  // Stacks of 1,000, 10,000 and 100,000 cues (1x, 10x, 100x) listed, not loaded: from the stack
  // chosen to every row listed, the longest stall and the most processor time of the interface
  // thread in one turn, the most rows the list read and the view asked of the model in one turn;
  // beside it in the same run curl's PROPFIND of the folder, and a bare tree view and table view
  // over a plain model given the same rows in as many slices (the most processor time of one).
  void listLongStacks_data() {
    QTest::addColumn<int>("cues");
    for (int cues : {1000, 10000, 100000}) QTest::newRow(qPrintable(QString::number(cues))) << cues;
  }
  void listLongStacks() {
    QFETCH(int, cues);
    Show show;
    QVERIFY(show.Start(ListedFiles(cues)));
    QVERIFY(
        EventLoopWait::Until([&] { return EditorTest::ChildNames(show.window->cuesItem()).contains("Main"); }, 10000));
    StallProbe probe;
    probe.Start();
    QElapsedTimer clock;
    clock.start();
    show.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
    auto* panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    const SuperListRows& rows = list->rows();
    MostInATurn turns({[list] { return list->rowsRead(); },
                       [&rows] { return rows.reads().indexes + rows.reads().values; },
                       [list] { return list->RowCount(); }});
    QVERIFY(EventLoopWait::Until([&] { return list->RowCount() == cues && !list->listingInProgress(); }, 3600000));
    const double listed = double(clock.nsecsElapsed()) / 1e9;
    probe.Stop();
    turns.Note();
    // The same folder listed by curl, one request as the list makes it.
    QFile query(QDir(QDir::tempPath()).filePath(QStringLiteral("vs-bench-propfind.xml")));
    QVERIFY(query.open(QIODevice::WriteOnly) && query.write(WebDAVListing::Query()) >= 0);
    query.close();
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {"-s", "-f", "-u", show.apache.userName() + u':' + show.apache.password(), "-X", "PROPFIND", "-H",
                "Depth: 1", "-H", "Content-Type: application/xml", "--data-binary", u'@' + query.fileName(), "-o",
                "/dev/null", "-w", "%{time_total}", show.apache.baseURL() + QStringLiteral("shows/Demo/cues/Main/")});
    QVERIFY(curl.waitForFinished(600000) && curl.exitCode() == 0);
    const double curlSeconds = curl.readAllStandardOutput().toDouble();
    query.remove();
    const QSize size = list->size();
    // As many slices as the turns in which the list's rows came.
    const qint64 slices = turns.changed(2);
    const double tree = BareViewMostSliceMs<QTreeView>(cues, slices, size);
    const double table = BareViewMostSliceMs<QTableView>(cues, slices, size);
    std::printf(
        "a stack of %d cues listed in %.2f s, its rows coming in %lld turns (curl's PROPFIND of the folder %.2f s): "
        "longest stall %lld ms, %lld ms of processor time in one turn at most; in one turn at most %lld rows read "
        "and %lld values asked of the model; a bare tree view given the rows in as many slices %.1f ms a slice at "
        "most, a bare table view %.1f ms\n",
        cues, listed, qlonglong(slices), curlSeconds, probe.LongestGapMs(), probe.MostWorkInAGapMs(),
        qlonglong(turns.most(0)), qlonglong(turns.most(1)), tree, table);
    std::fflush(stdout);
  }

  // Stacks of 1,000, 10,000, 30,000 and 100,000 cues, loaded, polling the cue-stack-info record of four
  // running cues: the longest stall over 40 polls and the rows of the list one reply read.
  void pollLongStacks_data() {
    QTest::addColumn<int>("cues");
    for (int cues : {1000, 10000, 30000, 100000}) QTest::newRow(qPrintable(QString::number(cues))) << cues;
  }
  void pollLongStacks() {
    QFETCH(int, cues);
    constexpr int kPolls = 40;
    Show show;
    QVERIFY(show.Start(CueFiles(cues)));
    QVERIFY(show.controller.Command("csi 0 0 100:1 200:2 200:3 1073742124:4"));
    QVERIFY(EventLoopWait::Until([&] { return EditorTest::ChildNames(show.window->cuesItem()).contains("Main"); },
                                 10000));
    show.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
    auto* panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(AllLoaded(panel, cues, 3600000));
    VSResourceListBox* list = panel->ObjectList();
    QVERIFY(EventLoopWait::Until([&] { return list->CellText(1, 0) == QLatin1String("2,3"); }, 10000));
    PollRequests(show.controller);
    const qint64 read = list->rowsRead();
    StallProbe probe;
    probe.Start();
    qint64 polls = 0;
    QVERIFY(EventLoopWait::Until(
        [&] {
          polls += PollRequests(show.controller);
          return polls >= kPolls;
        },
        600000));
    probe.Stop();
    std::printf("a stack of %d cues polled %lld times: longest stall %lld ms (%lld ms of processor time in one turn "
                "at most); %.1f rows read per poll\n",
                cues, qlonglong(polls), probe.LongestGapMs(), probe.MostWorkInAGapMs(),
                double(list->rowsRead() - read) / double(polls));
    std::fflush(stdout);
  }

  void repaintThousandCues() {
    constexpr int kCues = 1000;
    Show show;
    QVERIFY(show.Start(CueFiles(kCues)));
    QVERIFY(show.controller.Command("csi 0 0 100:1 200:2 200:3 1073742124:4"));
    QVERIFY(
        EventLoopWait::Until([&] { return EditorTest::ChildNames(show.window->cuesItem()).contains("Main"); }, 10000));
    show.window->SelectItemByName(QStringLiteral("Main"), QStringLiteral("Cues"));
    auto* panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(AllLoaded(panel, kCues, 300000));
    VSResourceListBox* list = panel->ObjectList();
    QList<double> page;
    for (int run = 0; run < 21; ++run) {
      QElapsedTimer timer;
      timer.start();
      list->viewport()->repaint();
      page << double(timer.nsecsElapsed()) / 1e6;
    }
    // Every row once: page by page from the top to the bottom.
    QList<double> whole;
    QScrollBar* bar = list->verticalScrollBar();
    for (int run = 0; run < 5; ++run) {
      QElapsedTimer timer;
      timer.start();
      for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->pageStep())) {
        bar->setValue(value);
        list->viewport()->repaint();
      }
      whole << double(timer.nsecsElapsed()) / 1e6;
      bar->setValue(0);
    }
    std::printf(
        "cue list of %d cues: repaint of the visible rows %.2f ms (median of %lld), every row page by page "
        "%.1f ms (median of %lld)\n",
        kCues, Median(page), qlonglong(page.size()), Median(whole), qlonglong(whole.size()));
  }

  void applyHundredCues() {
    constexpr int kCues = 100;
    Show show;
    QVERIFY(show.Start(CueFiles(kCues)));
    auto* panel = show.Select("Main", "Cues", kCues);
    QVERIFY(panel);
    VSResourceListBox* list = panel->ObjectList();
    show.controller.Clear();
    QList<double> each;
    QElapsedTimer total;
    total.start();
    for (int row = 0; row < kCues; ++row) {
      list->scrollTo(list->model()->index(row, 2));
      Show::SelectRow(panel, row);
      QVERIFY(EventLoopWait::Until([&] { return panel->cue() && panel->cue()->resID == (row + 1) * 100; }, 10000));
      SuperTextField* name = panel->PropertiesPanel()->NameField();
      name->setFocus();
      QTest::keyClick(name, Qt::Key_End);
      QTest::keyClick(name, Qt::Key_A);
      QVERIFY(panel->touched());
      QElapsedTimer timer;
      timer.start();
      panel->ApplyButton_Pressed();
      QVERIFY(Told(show.controller, QStringLiteral("EXE usr=-1 cmd=LOAD CUES"), 10000));
      each << double(timer.nsecsElapsed()) / 1e6;
    }
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    QCOMPARE(Decoded(show.File(QStringLiteral("cues/Main/100.00.cue")))->name, QStringLiteral("Cue number 100a"));
    std::printf(
        "applying %d cues one after another: %.2f s in all (with selecting and typing), Apply to \"LOAD CUES\" "
        "median %.1f ms, slowest %.1f ms\n",
        kCues, seconds, Median(each), *std::max_element(each.begin(), each.end()));
  }

  void pollingOverTime() {
    const int seconds = qEnvironmentVariableIsSet("VS_BENCH_POLL_SECONDS")
                            ? qEnvironmentVariableIntValue("VS_BENCH_POLL_SECONDS")
                            : 600;
    Show show;
    QVERIFY(show.Start(CueFiles(20)));
    QVERIFY(show.controller.Command("csi 0 0 100:1 200:2 300:3 1073742224:4"));
    auto* panel = show.Select("Main", "Cues", 20);
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return panel->ObjectList()->CellText(1, 0) == QLatin1String("2"); }, 10000));
    // The first tenth of the run settles allocations; memory is compared from there on.
    const int tenth = std::max(1, seconds / 10);
    EventLoopWait::Pause(tenth * 1000);
    PollRequests(show.controller);
    const qint64 early = ResidentKB();
    qint64 requests = 0;
    qint64 highest = early;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < qint64(seconds - tenth) * 1000) {
      EventLoopWait::Pause(1000);
      requests += PollRequests(show.controller);
      highest = std::max(highest, ResidentKB());
    }
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    const qint64 late = ResidentKB();
    std::printf(
        "cue-stack-info polling over %d s: %.1f requests per second; resident memory %lld kB after %d s, "
        "%lld kB at the end (highest %lld kB)\n",
        seconds, double(requests) / elapsed, qlonglong(early), tenth, qlonglong(late), qlonglong(highest));
    QVERIFY(requests > 0);
  }
};
VS_TEST(CuesEditorBench)
#include "CuesEditor_bench.moc"
