// The readme viewer's longest turn of the interface thread, at 1, 10 and 100 times a size of the
// shapes whose layout held it: many small tables, one table of the most cells with ever longer
// cells, headings, a plain-text readme up to the longest shown, a numbered list, a block of code. Measured while
// the page comes in, and while the viewer's edge is dragged (a width change a frame, 60 a second,
// each laid out as the viewer does, in steps) and laid out to its end after. Within the page's
// bounds the whole time grows with the size and the longest turn stays; beyond them both stay.
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "PluginReadme.h"
#include "PluginReadmeConversion.h"
#include "PluginReadmePage.h"
#include "PluginTabPanels.h"
#include "StallProbe.h"
#include "TestRegistry.h"

class ReadmeStallsBench : public QObject {
  Q_OBJECT

 private slots:
  void longestTurn_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<bool>("plain");  // shown as plain text: the converter fails
    const QString table = QStringLiteral("|a|b|\n|-|-|\n");
    const int tableRows = int(PluginReadmePage::kMostTableCells / 2);
    for (const int times : {1, 10, 100}) {
      const auto row = [times](const char* shape) -> QTestData& {
        return QTest::newRow(qPrintable(QStringLiteral("%1, %2x").arg(QLatin1String(shape)).arg(times)));
      };
      row("small tables") << (table + QStringLiteral("|a|b|\n\n")).repeated(100 * times) << false;
      const QString cell = QStringLiteral("word ").repeated(times);
      row("table of the most cells, longer cells")
          << QStringLiteral("|%1|%1|\n|-|-|\n").arg(cell) + QStringLiteral("|%1|%1|\n").arg(cell).repeated(tableRows)
          << false;
      row("headings") << QStringLiteral("# h\n\n").repeated(PluginReadmePage::kMostBlocks / 10 * times) << false;
      row("plain text")
          << QStringLiteral("A line of plain text, as long as a line of a readme usually is, more or less.\n")
                 .repeated(PluginReadme::kLongestReadme / 100 / 80 * times)
          << true;
      row("numbered list") << QStringLiteral("1. a\n").repeated(300 * times) << false;
      row("code") << QStringLiteral("```\n") + QStringLiteral("var line = 'of code';\n").repeated(480 * times) +
                         QStringLiteral("```\n")
                  << false;
    }
  }
  void longestTurn() {
    QFETCH(QString, markdown);
    QFETCH(bool, plain);
    if (plain) PluginReadmeConversion::SetProgram(QStringLiteral("/bin/false"));
    const auto restore = qScopeGuard([] { PluginReadmeConversion::SetProgram(QString()); });
    ReadmeView view;
    view.resize(580, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy shown(&view, &ReadmeView::ReadmeShown);
    StallProbe probe;
    QElapsedTimer clock;
    probe.Start();
    clock.start();
    view.ShowReadme(markdown, QByteArray());
    QVERIFY(StallProbe::RunUntil([&] { return !shown.isEmpty(); }, 120000));
    const qint64 whole = clock.elapsed();
    probe.Stop();
    const qint64 coming = probe.LongestGapMs();
    const qint64 comingWork = probe.MostWorkInAGapMs();
    const auto laidOut = [&view] {
      const QTextBlock last = view.document()->lastBlock();
      return last.layout() && last.layout()->lineCount() > 0;
    };
    QVERIFY(StallProbe::RunUntil(laidOut, 60000));
    probe.Start();
    clock.restart();
    for (int width = 580; width >= 420; width -= 8) {
      view.resize(width, 400);
      (void)StallProbe::RunUntil([] { return false; }, 16);
    }
    QVERIFY(StallProbe::RunUntil(laidOut, 60000));
    probe.Stop();
    // Beside each longest turn, the most processor time the interface thread took in one: its own
    // work, which a busy machine stretches.
    qInfo("%s, %lld characters, %d blocks: shown whole after %lld ms, longest turn %lld ms (work %lld ms); dragged "
          "and laid out in %lld ms, longest turn %lld ms (work %lld ms)",
          QTest::currentDataTag(), qint64(markdown.size()), view.document()->blockCount(), whole, coming, comingWork,
          clock.elapsed(), probe.LongestGapMs(), probe.MostWorkInAGapMs());
  }
};

VS_TEST(ReadmeStallsBench)
#include "ReadmeStalls_bench.moc"
