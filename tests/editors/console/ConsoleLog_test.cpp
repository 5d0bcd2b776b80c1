// The console's log: replies behind their own commands whatever their order, failures in red,
// a bounded number of lines, and a copy of the whole log.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

#include "ConsoleContainer.h"
#include "ConsoleLog.h"
#include "EventLoopWait.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"

namespace {
QStringList LogLines(const ConsoleLog& log) { return log.AllText().split(u'\n'); }

QColor ColourAt(const ConsoleLog& log, int blockNumber, int position) {
  const QTextBlock block = log.document()->findBlockByNumber(blockNumber);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (position >= fragment.position() - block.position() &&
        position < fragment.position() - block.position() + fragment.length())
      return fragment.charFormat().foreground().color();
  }
  return QColor();
}
}  // namespace

class ConsoleLogTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioConsoleTest")); }

  void repliesGoUnderTheirCommands() {
    ConsoleLog log;
    log.AppendCommand(1, "A");
    log.AppendCommand(2, "B");
    log.AppendCommand(3, "C");
    log.AppendReply(2, "b", false);
    log.AppendReply(3, "Error: no such cue", false);
    log.AppendReply(1, "a\nmore", false);
    QCOMPARE(LogLines(log), QStringList({"# A \u2192 a", "more", "# B \u2192 b", "# C \u2192 Error: no such cue"}));
    QCOMPARE(ColourAt(log, 3, 10), QColor(0xFF, 0x5C, 0x5C));
    QCOMPARE(ColourAt(log, 2, 6), QColor(0xAA, 0xAA, 0xAA));
    QCOMPARE(ColourAt(log, 2, 2), QColor(0x00, 0xFF, 0x00));
    // A reply whose command is gone continues the log.
    log.AppendReply(99, "late", true);
    QVERIFY(log.AllText().endsWith(QStringLiteral("Error: no such cue \u2192 late")));
  }

  // The log keeps its last lines; memory stays flat however long the session.
  void boundedLines() {
    ConsoleLog log;
    for (int i = 1; i <= ConsoleLog::kConsoleLogLines + 500; ++i) log.AppendCommand(i, QString::number(i));
    log.Flush();
    QCOMPARE(log.document()->blockCount(), ConsoleLog::kConsoleLogLines);
    QCOMPARE(LogLines(log).first(), QStringLiteral("# 501"));
    log.AppendReply(ConsoleLog::kConsoleLogLines + 500, "ok", false);
    QVERIFY(log.AllText().endsWith(QStringLiteral("\u2192 ok")));
  }

  // A flood of replies is written from the event loop a slice a turn, never in the turn it
  // arrived; what waits is never more than the log could show, and the log ends as if every line
  // had been written at once.
  void floodIsWrittenInSlices() {
    constexpr int kLines = ConsoleLog::kConsoleLogLines;
    constexpr int kFlood = 4 * kLines;
    ConsoleLog log;
    log.AppendCommand(1, "before");
    log.Flush();
    for (int i = 2; i <= kFlood; ++i) {
      log.AppendCommand(i, QString::number(i));
      log.AppendReply(i, QStringLiteral("ok %1").arg(i), false);
    }
    QCOMPARE(log.queued(), 2 * kLines);
    QCOMPARE(log.document()->blockCount(), 1);
    QVERIFY(EventLoopWait::Until([&] { return log.queued() < 2 * kLines; }, 10000));
    QVERIFY2(log.queued() > 0, "the whole flood was written in one turn");
    QVERIFY(EventLoopWait::Until([&] { return log.queued() == 0; }, 60000));
    QCOMPARE(log.document()->blockCount(), kLines);
    const QStringList lines = log.toPlainText().split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("# %1 \u2192 ok %1").arg(kFlood - kLines + 1));
    QCOMPARE(lines.last(), QStringLiteral("# %1 \u2192 ok %1").arg(kFlood));
    // A reply to a command still waiting goes behind it too, and Clear drops what waits.
    log.AppendCommand(kFlood + 1, "A");
    log.AppendReply(kFlood + 1, "a", false);
    QVERIFY(log.AllText().endsWith(QStringLiteral("# A \u2192 a")));
    log.AppendCommand(kFlood + 2, "B");
    log.Clear();
    QCOMPARE(log.queued(), 0);
    QCOMPARE(log.AllText(), QString());
  }

  // A reply of a megabyte without a line break is shown broken into lines of a bounded length and
  // cut, so that no line laid out and drawn holds the whole megabyte.
  void longReplyIsBrokenAndCut() {
    ConsoleLog log;
    log.resize(800, 400);
    log.show();
    QVERIFY(EventLoopWait::WindowExposed(&log));
    const QString reply(1024 * 1024, u'x');
    log.AppendCommand(1, "DUMP");
    log.AppendReply(1, reply, false);
    log.AppendCommand(2, "NEXT");
    log.AppendReply(2, "ok", false);
    log.Flush();
    log.repaint();
    QCoreApplication::processEvents();

    const QStringList lines = LogLines(log);
    const QString head = QStringLiteral("# DUMP \u2192 ");
    QVERIFY(lines.first().startsWith(head + u'x'));
    QCOMPARE(lines.first().size(), head.size() + ConsoleLog::kLongestLine);
    qsizetype shown = 0;
    for (const QString& line : lines.first(lines.size() - 2)) {
      QVERIFY(line.size() <= head.size() + ConsoleLog::kLongestLine);
      shown += line.count(u'x');
    }
    QCOMPARE(shown, ConsoleLog::kLongestEntry);
    QCOMPARE(lines.value(lines.size() - 2),
             QStringLiteral("\u2026 (%1 more characters not shown)").arg(reply.size() - ConsoleLog::kLongestEntry));
    // The next reply still finds its own command.
    QCOMPARE(lines.last(), QStringLiteral("# NEXT \u2192 ok"));
  }

  void copyTakesTheWholeLog() {
    ConsoleContainer console;
    for (int i = 0; i < 1200; ++i) console.SubmitTalvic(QString(100, QChar(u'a' + i % 26)));
    QVERIFY(console.TalvicLogField()->AllText().size() > 120000);
    console.DoCopyAll();
    QCOMPARE(QApplication::clipboard()->text(), console.TalvicLogField()->AllText());
  }

  void history() {
    ConsoleContainer console;
    ConsoleInputField* input = console.TalvicInputField();
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->text(), QString());
    for (const char* line : {"A", "", "B", "C"}) console.SubmitTalvic(line);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(input, Qt::Key_Up);
      seen << input->text();
    }
    QCOMPARE(seen, QStringList({"C", "B", "A", "A"}));
    seen.clear();
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(input, Qt::Key_Down);
      seen << input->text();
    }
    QCOMPARE(seen, QStringList({"B", "C", "", ""}));
    // Typing resets the position: Up shows the newest line again.
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClick(input, Qt::Key_Up);
    QTest::keyClicks(input, "x");
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->text(), QStringLiteral("C"));
    for (int i = 0; i < 150; ++i) console.SubmitTalvic(QString::number(i));
    QCOMPARE(console.history().size(), ConsoleContainer::kHistoryLines);
    QCOMPARE(console.history().first(), QStringLiteral("149"));
  }

  void submittingWithoutADeviceEchoes() {
    ConsoleContainer console;
    QTest::keyClicks(console.TalvicInputField(), "GO");
    QTest::keyClick(console.TalvicInputField(), Qt::Key_Return);
    QCOMPARE(console.TalvicInputField()->text(), QString());
    QCOMPARE(console.TalvicLogField()->AllText(), QStringLiteral("# GO"));
    console.DoClear();
    QCOMPARE(console.TalvicLogField()->AllText(), QString());
  }

  void autoScrollIsKept() {
    {
      ConsoleContainer console;
      QVERIFY(console.autoScroll());
      console.setAutoScroll(false);
    }
    ConsoleContainer next;
    QVERIFY(!next.autoScroll());
  }
};

VS_TEST(ConsoleLogTest)
#include "ConsoleLog_test.moc"
