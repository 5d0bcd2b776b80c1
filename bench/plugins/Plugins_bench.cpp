// The Plugins page on a controller that answers every request 10 ms late (Apache behind the
// delaying proxy): installing a plugin package of 200 files, from the drop to the reload command,
// with the requests it sent; and showing readmes of a megabyte and of long tables and lists as
// the Information tab shows them, with the longest stall of the interface thread meanwhile.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <memory>
#include <utility>

#include "../../tests/plugins/PluginsTestSupport.h"
#include "PluginTabPanels.h"
#include "StallProbe.h"
#include "TestRegistry.h"

namespace {
constexpr int kFiles = 200;

// Processor time of this thread in microseconds.
qint64 PluginsBenchThreadUs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
constexpr int kDelay = 10;

// The replies the proxy held back since the last count.
int Replies(PeerProcess& proxy) {
  proxy.WriteLine(QStringLiteral("count"));
  int replies = -1;
  (void)QTest::qWaitFor(
      [&] {
        for (const QString& line : proxy.Lines())
          if (line.startsWith(QStringLiteral("REPLIES "))) replies = line.mid(8).toInt();
        return replies >= 0;
      },
      5000);
  return replies;
}
}  // namespace

class PluginsBench : public QObject {
  Q_OBJECT

 private slots:
  void install() {
    PluginsTest::Show show;
    show.replyDelay = kDelay;
    QVERIFY(show.Start({}));
    PluginsEditorPanel* panel = show.Select(0);
    QVERIFY(panel);
    QList<std::pair<QString, QByteArray>> files = {{QStringLiteral("meta.json"), PluginsTest::Meta("Big", "1.0")}};
    for (int i = 1; i < kFiles; ++i)
      files.append({QStringLiteral("lib/%1/file%2.js").arg(i % 10).arg(i), QByteArray(2000, 'x')});
    const QString package = show.local.filePath(QStringLiteral("Big.v2p"));
    QVERIFY(PluginsTest::Package(package, files));
    QVERIFY(show.Idle());
    Replies(show.proxy);
    QElapsedTimer clock;
    clock.start();
    panel->UploadPlugin(QFileInfo(package));
    QVERIFY(show.Told(QStringLiteral("[_pluginReload('Big');]"), 120000));
    const qint64 installed = clock.elapsed();
    QVERIFY(PluginsTest::Show::Rows(panel, 1));
    QVERIFY(show.Idle());
    const qint64 listed = clock.elapsed();
    qInfo("install of %d files, replies %d ms late: reload sent after %lld ms, listed after %lld ms, %d requests",
          kFiles, kDelay, installed, listed, Replies(show.proxy));
  }

  // Readmes of the shapes the Information tab is given: a megabyte of sections, and the long
  // shapes that held the interface for seconds to minutes (one table, one list of bullets, numbers
  // or tasks, 100,000 rows or items; a table of 300,000 rows) and quotes and lists nested as deep
  // as the bound lets them, over a megabyte.
  void readme_data() {
    QTest::addColumn<QString>("markdown");
    QString sections;
    for (int i = 0; sections.size() < 1024 * 1024; ++i)
      sections += QStringLiteral(
                      "## Section %1\n\nSome *text* with a https://example.com/%1 link and `code`.\n\n"
                      "- one\n- two\n\n```\nvar x = %1;\n```\n\n")
                      .arg(i);
    QTest::newRow("sections of 1 MB") << sections;
    const QString table = QStringLiteral("|a|b|\n|-|-|\n");
    QTest::newRow("table of 100,000 rows") << table + QStringLiteral("|a|b|\n").repeated(100000);
    QTest::newRow("table of 300,000 rows") << table + QStringLiteral("|a|b|\n").repeated(300000);
    QTest::newRow("bullets, 100,000 items") << QStringLiteral("- a\n").repeated(100000);
    QTest::newRow("numbers, 100,000 items") << QStringLiteral("1. a\n").repeated(100000);
    QTest::newRow("tasks, 100,000 items") << QStringLiteral("- [ ] a\n").repeated(100000);
    QString nested;
    for (int i = 0; nested.size() < 1024 * 1024; ++i)
      nested += QStringLiteral("Section %1.\n\n").arg(i) + QStringLiteral("> * ").repeated(8) +
                QStringLiteral("Nested text %1.\n\n").arg(i);
    QTest::newRow("nested to the bound, 1 MB") << nested;
  }
  void readme() {
    QFETCH(QString, markdown);
    // As the Information tab shows it when the plugin is chosen: converted, parsed and laid out off
    // the interface thread, its first part first, handed to the viewer and its first screen drawn.
    // A 1 ms ticker on the same event loop finds the longest stall, from the choice until the
    // whole page has been shown for half a second; beforehand the same loop alone, for the
    // machine's share. Three runs.
    ReadmeView view;
    view.resize(580, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The longest gap between two ticks, when it began, and the processor time the interface
    // thread spent in the busiest gap: its own work, which other work on a busy machine stretches
    // into a longer gap.
    struct Stall {
      qint64 longest = 0;
      qint64 at = 0;
      qint64 busiest = 0;
    };
    const auto tick = [](QEventLoop& loop, QTimer& ticker, QElapsedTimer& clock, Stall& stall) {
      auto last = std::make_shared<std::pair<qint64, qint64>>(0, PluginsBenchThreadUs());
      ticker.setInterval(1);
      connect(&ticker, &QTimer::timeout, &loop, [&clock, &stall, last] {
        const qint64 now = clock.elapsed();
        const qint64 processor = PluginsBenchThreadUs();
        if (now - last->first > stall.longest) {
          stall.longest = now - last->first;
          stall.at = last->first;
        }
        stall.busiest = std::max(stall.busiest, processor - last->second);
        *last = {now, processor};
      });
    };
    {
      QElapsedTimer clock;
      Stall stall;
      QEventLoop loop;
      QTimer ticker;
      tick(loop, ticker, clock, stall);
      QTimer::singleShot(3000, &loop, &QEventLoop::quit);
      clock.start();
      ticker.start();
      loop.exec();
      qInfo("the event loop alone: longest stall %lld ms in 3 s (busiest gap %.1f ms of processor time)", stall.longest,
            stall.busiest / 1000.0);
    }
    for (int run = 1; run <= 3; ++run) {
      QElapsedTimer clock;
      qint64 firstScreen = -1;
      qint64 whole = -1;
      Stall stall;
      QEventLoop loop;
      QTimer ticker;
      tick(loop, ticker, clock, stall);
      connect(&view, &ReadmeView::ReadmeStarted, &loop, [&] {
        QVERIFY(!view.grab().isNull());  // the first screen drawn
        firstScreen = clock.elapsed();
      });
      connect(&view, &ReadmeView::ReadmeShown, &loop, [&] {
        whole = clock.elapsed();
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
      });
      QTimer::singleShot(120000, &loop, &QEventLoop::quit);
      clock.start();
      ticker.start();
      view.ShowReadme(markdown, QByteArray());
      loop.exec();
      QVERIFY(firstScreen >= 0 && whole >= 0);
      qInfo(
          "%s, %lld characters, run %d: first screen drawn after %lld ms; the whole page shown after %lld ms "
          "(%d blocks); longest stall of the interface thread %lld ms (at %lld ms), busiest gap %.1f ms of processor "
          "time",
          QTest::currentDataTag(), qint64(markdown.size()), run, firstScreen, whole, view.document()->blockCount(),
          stall.longest, stall.at, stall.busiest / 1000.0);
      view.setPlainText(QString());
    }
  }
};

VS_TEST(PluginsBench)
#include "Plugins_bench.moc"
