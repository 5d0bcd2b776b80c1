// Which runs of a cell's text show in its room: a line's first run always, a later run only whole,
// a label with the value it names (cut before it where they do not fit), a warning always, and a mark where a line
// leaves runs out; and how wide the widest line of runs is, a line break falling anywhere in a run.
#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include <algorithm>
#include <vector>

#include "TestRegistry.h"
#include "base/PrintRuns.h"

namespace {
struct TextRun {
  QString text;
  bool bold = false;
  bool warning = false;
};
using TextRuns = std::vector<TextRun>;

// Runs written as "*value" (bold), "!warning" (bold, in the warning's colour) or "label" (plain).
TextRuns ParseRuns(const QStringList& written) {
  TextRuns runs;
  for (const QString& text : written) {
    if (text.startsWith(u'*'))
      runs.push_back({text.mid(1), true});
    else if (text.startsWith(u'!'))
      runs.push_back({text.mid(1), true, true});
    else
      runs.push_back({text});
  }
  return runs;
}

QStringList WrittenRuns(const TextRuns& runs) {
  QStringList written;
  for (const TextRun& run : runs) written << QString(run.warning ? "!" : run.bold ? "*" : "") + run.text;
  return written;
}

// The width of the runs on one line, in the application's font.
int RunsLineWidth(const QStringList& written) {
  return GraphicsExtensions::RunsWidestLine(ParseRuns(written), QFont());
}
}  // namespace

class PrintRunsTest : public QObject {
  Q_OBJECT
 private slots:
  void runsThatFit_data() {
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<int>("room");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("lines");  // the lines the cell has room for; 0: those of the runs
    const QStringList sacn = {"*sACN", "\\nUniverse: ", "*11", "\\nPriority: ", "*120"};
    QTest::newRow("nothing left out where it fits")
        << sacn << RunsLineWidth(sacn) + 1 << QStringList{"*sACN\\n", "Universe: ", "*11\\n", "Priority: ", "*120"}
        << false << 0;
    QTest::newRow("a line's first run shows cut")
        << QStringList{"*Stage left and right wash"} << RunsLineWidth({"*Stage"})
        << QStringList{"*Stage left and right wash"} << true << 0;
    const QStringList chan = {"Chan: ", "*1-170", ", Port: ", "*3", ", ", "*Chromasic"};
    QTest::newRow("a later run only whole, and the mark of what is left out")
        << chan << RunsLineWidth({"Chan: ", "*1-170", ", Port: ", "*3", " …"}) + 1
        << QStringList{"Chan: ", "*1-170", ", Port: ", "*3", " …"} << true << 0;
    QTest::newRow("a label goes with its value") << chan << RunsLineWidth({"Chan: ", "*1-170", ", Port: ", " …"}) + 1
                                                 << QStringList{"Chan: ", "*1-170", " …"} << true << 0;
    QTest::newRow("later runs give way to the mark")
        << chan << RunsLineWidth({"Chan: ", "*1-170", ", Port: ", "*3"}) + 1 << QStringList{"Chan: ", "*1-170", " …"}
        << true << 0;
    QTest::newRow("a first label cut for its value and the mark")
        << QStringList{"Universe: ", "*Any", ", Port: ", "*2"} << RunsLineWidth({"Univ… ", "*Any", " …"}) + 1
        << QStringList{"Univ… ", "*Any", " …"} << true << 0;
    QTest::newRow("a first label cut marks its line where the mark would leave it no letter")
        << QStringList{"Universe: ", "*Any", ", Port: ", "*2"} << RunsLineWidth({"U… ", "*Any"}) + 1
        << QStringList{"U… ", "*Any"} << true << 0;
    QTest::newRow("a label cut beside its value")
        << QStringList{"Universe: ", "*11"} << RunsLineWidth({"Uni… ", "*11"}) + 1 << QStringList{"Uni… ", "*11"}
        << true << 0;
    QTest::newRow("a value alone where its label leaves it no room")
        << QStringList{"Universe: ", "*11"} << RunsLineWidth({"*11"}) + 2 << QStringList{"*11"} << true << 0;
    QTest::newRow("a value wider than the room keeps its label")
        << QStringList{"IP: ", "*Directed Broadcast", ", ", "*Sync"} << RunsLineWidth({"*Directed Broadcast"}) - 4
        << QStringList{"IP: ", "*Directed Broadcast"} << true << 0;
    QTest::newRow("a line break inside a run")
        << QStringList{"*Art-Net", ", limited to the nodes of its subnet\\nAddress: ", "*1:2:3"}
        << RunsLineWidth({"Address: ", "*1:2:3"}) + 1 << QStringList{"*Art-Net", " …\\n", "Address: ", "*1:2:3"} << true
        << 0;
    QTest::newRow("a warning always shows")
        << QStringList{"*KiNET v2", "!  (update required)", ", ", "*Sync"} << RunsLineWidth({"*KiNET v2"}) + 4
        << QStringList{"*KiNET v2", "!  (update required)", " …"} << true << 0;
    // A label with not a letter of room beside its value stands over it where the cell has a line
    // to spare, and is left out where it has none.
    const QStringList artNet = {"*Art-Net", "\\nAddress: ", "*12:3:4"};
    const int value = std::max(RunsLineWidth({"*12:3:4"}) + 2, RunsLineWidth({"Address:"}) + 1);
    QTest::newRow("a label over its value on a spare line")
        << artNet << value << QStringList{"*Art-Net\\n", "Address:\\n", "*12:3:4"} << false << 3;
    QTest::newRow("a label left out where no line is spare")
        << artNet << value << QStringList{"*Art-Net\\n", "*12:3:4"} << true << 2;
    QTest::newRow("a label cut over its value where the cell is narrower")
        << QStringList{"*sACN", "\\nUniverse: ", "*11"} << RunsLineWidth({"*11"}) + 2
        << QStringList{"*sACN\\n", "Universe:\\n", "*11"} << true << 3;
    QTest::newRow("one spare line for the first label that needs it")
        << QStringList{"*Art-Net", "\\nAddress: ", "*12:3:4", "\\nAddress: ", "*12:3:5"} << value
        << QStringList{"*Art-Net\\n", "Address:\\n", "*12:3:4\\n", "*12:3:5"} << true << 4;
  }
  void runsThatFit() {
    QFETCH(QStringList, runs);
    QFETCH(int, room);
    QFETCH(bool, cut);
    QFETCH(int, lines);
    bool seen = !cut;
    const TextRuns shown = GraphicsExtensions::RunsThatFit(ParseRuns(runs), QFont(), room, &seen, lines);
    QTEST(WrittenRuns(shown), "shown");
    QCOMPARE(seen, cut);
  }

  // The widest line, wherever the breaks fall in the runs.
  void widestLine_data() {
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QStringList>("widest");
    QTest::newRow("one line") << QStringList{"Chan: ", "*1-170"} << QStringList{"Chan: ", "*1-170"};
    QTest::newRow("a break inside a run")
        << QStringList{"*sACN\\nUniverse: ", "*11"} << QStringList{"*Universe: ", "*11"};
    QTest::newRow("the first line widest")
        << QStringList{"*Stage left and right", "\\nPriority: ", "*1"} << QStringList{"*Stage left and right"};
  }
  void widestLine() {
    QFETCH(QStringList, runs);
    QFETCH(QStringList, widest);
    QFont bold;
    bold.setBold(true);
    int expected = 0;
    for (const TextRun& run : ParseRuns(widest))
      expected += QFontMetrics(run.bold ? bold : QFont()).horizontalAdvance(run.text);
    QCOMPARE(GraphicsExtensions::RunsWidestLine(ParseRuns(runs), QFont()), expected);
  }
};

VS_TEST(PrintRunsTest)
#include "PrintRuns_test.moc"
