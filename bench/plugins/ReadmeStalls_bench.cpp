// The readme viewer at 1, 10 and 100 times a size of the shapes people write (a settings table, short
// sections, a list, a readme of 10 KB) and of those whose layout held it (many small tables, one
// table of the most cells with ever longer cells, headings, a plain-text readme up to the longest
// shown, a numbered list, a block of code): how long until it is shown whole and its longest turn
// of the interface thread, while the page comes in and while the viewer's edge is dragged (a width
// change a frame, 60 a second, each laid out as the viewer does, in steps) and laid out to its end
// after, and again scrolled to its end. Beside them, in the same run, their anchors: the same text converted in process, and Qt's
// viewer given the same page whole (unbounded) and dragged the same way. Within the page's bounds
// the whole time grows with the size and the longest turn stays; beyond them both stay.
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <optional>

#include "PluginReadme.h"
#include "PluginReadmeConversion.h"
#include "PluginReadmePage.h"
#include "PluginTabPanels.h"
#include "StallProbe.h"
#include "TestRegistry.h"

namespace {

bool ReadmeLaidOut(const QTextEdit& view) {
  const QTextBlock last = view.document()->lastBlock();
  return last.layout() && last.layout()->lineCount() > 0;
}

// Drags the viewer's edge from 580 to 420 pixels, a width a frame, then waits for its layout to
// reach the page's end; the longest turn meanwhile, and its processor time.
struct ReadmeDrag {
  qint64 ms = 0;
  qint64 longest = 0;
  qint64 work = 0;
};
ReadmeDrag DragReadme(QTextEdit& view) {
  StallProbe probe;
  QElapsedTimer clock;
  probe.Start();
  clock.start();
  for (int width = 580; width >= 420; width -= 8) {
    view.resize(width, 400);
    StallProbe::RunFor(16);
  }
  (void)StallProbe::RunUntil([&view] { return ReadmeLaidOut(view); }, 60000);
  probe.Stop();
  return {clock.elapsed(), probe.LongestGapMs(), probe.MostWorkInAGapMs()};
}

// The viewer scrolled to the end of its page, and its scrolling done.
QTextEdit& ScrolledToItsEnd(QTextEdit& view) {
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
  StallProbe::RunFor(50);
  return view;
}

}  // namespace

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
      QString settings = QStringLiteral("# Settings\n\n|Key|Default|Meaning|\n|-|-|-|\n");
      for (int i = 0; i < 40 * times; ++i) settings += QStringLiteral("|key%1|%1|sets value %1|\n").arg(i);
      row("settings table of 40 rows") << settings << false;
      QString sections;
      for (int i = 0; i < 20 * times; ++i) {
        sections += QStringLiteral("## Section %1\n\n").arg(i) +
                    QStringLiteral("What section %1 does, and *why* it matters to a show. ").arg(i).repeated(10) +
                    QStringLiteral("\n\n|Setting|Default|Meaning|\n|-|-|-|\n");
        for (int r = 0; r < 8; ++r) sections += QStringLiteral("|setting%1x%2|%2|what setting %2 sets|\n").arg(i).arg(r);
        sections += QStringLiteral("\n- first\n- second\n- third\n\n```\nvar value = %1;\n```\n\n").arg(i);
      }
      row("sections of 24 KB") << sections << false;
      QString items;
      for (int i = 0; i < 300 * times; ++i) items += QStringLiteral("- item %1\n").arg(i);
      row("list of 300 items") << items << false;
      QString prose;
      while (prose.size() < 10 * 1024 * times)
        prose += QStringLiteral("## Usage\n\nThe plugin *sends* a cue when `trigger` fires; see https://example.com/docs.\n\n");
      row("readme of 10 KB") << prose << false;
      row("small tables") << (table + QStringLiteral("|a|b|\n\n")).repeated(100 * times) << false;
      const QString cell = QStringLiteral("word ").repeated(times);
      row("table of the most cells, longer cells")
          << QStringLiteral("|%1|%1|\n|-|-|\n").arg(cell) + QStringLiteral("|%1|%1|\n").arg(cell).repeated(tableRows)
          << false;
      row("headings") << QStringLiteral("# h\n\n").repeated(PluginReadmePage::kMostBlocks / 100 * times) << false;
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
    qint64 whole = 0;
    qint64 coming = 0;
    qint64 comingWork = 0;
    ReadmeDrag dragged;
    ReadmeDrag scrolled;  // dragged again, the page scrolled to its end
    int blocks = 0;
    {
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
      whole = clock.elapsed();
      probe.Stop();
      coming = probe.LongestGapMs();
      comingWork = probe.MostWorkInAGapMs();
      QVERIFY(StallProbe::RunUntil([&view] { return ReadmeLaidOut(view); }, 60000));
      dragged = DragReadme(view);
      scrolled = DragReadme(ScrolledToItsEnd(view));
      blocks = view.document()->blockCount();
    }
    // The anchors: the same text converted in process, then given whole to Qt's own viewer on
    // this thread, laid out and dragged.
    QElapsedTimer clock;
    clock.start();
    const std::optional<QString> body = plain ? std::nullopt : PluginReadme::BodyHtml(markdown);
    const qint64 converted = clock.elapsed();
    const QString page = PluginReadme::PageOf(body ? *body : PluginReadme::PlainBody(markdown));
    QTextBrowser anchor;
    anchor.resize(580, 400);
    anchor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&anchor));
    StallProbe probe;
    probe.Start();
    clock.restart();
    anchor.setHtml(page);
    const qint64 given = clock.elapsed();
    QVERIFY(StallProbe::RunUntil([&anchor] { return ReadmeLaidOut(anchor); }, 120000));
    probe.Stop();
    const ReadmeDrag anchorDragged = DragReadme(anchor);
    const ReadmeDrag anchorScrolled = DragReadme(ScrolledToItsEnd(anchor));
    // Beside each longest turn, the most processor time the interface thread took in one: its own
    // work, which a busy machine stretches.
    qInfo("%s, %lld characters: shown whole (%d blocks) after %lld ms, longest turn %lld ms (work %lld); dragged "
          "and laid out in %lld ms, longest turn %lld ms (work %lld); scrolled to its end and dragged, longest turn "
          "%lld ms (work %lld) | in process: converted in %lld ms, given to the viewer in %lld ms (%d blocks), "
          "%.1fx; its longest turn %lld ms, dragged %lld ms (work %lld), scrolled and dragged %lld ms (work %lld)",
          QTest::currentDataTag(), qint64(markdown.size()), blocks, whole, coming, comingWork, dragged.ms,
          dragged.longest, dragged.work, scrolled.longest, scrolled.work, converted, given,
          anchor.document()->blockCount(), double(whole) / double(std::max<qint64>(1, converted + given)),
          probe.LongestGapMs(), anchorDragged.longest, anchorDragged.work, anchorScrolled.longest,
          anchorScrolled.work);
  }
};

VS_TEST(ReadmeStallsBench)
#include "ReadmeStalls_bench.moc"
