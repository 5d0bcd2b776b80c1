// The Plugins page on a controller that answers every request 10 ms late (Apache behind the
// delaying proxy): installing a plugin package of 200 files, from the drop to the reload command,
// with the requests it sent; and rendering a readme of 1 MB as the Information tab shows it.
#include <QElapsedTimer>
#include <QTest>
#include <QTextDocument>
#include <ctime>

#include "../../tests/plugins/PluginsTestSupport.h"
#include "PluginReadme.h"
#include "PluginTabPanels.h"
#include "TestRegistry.h"

namespace {
constexpr int kFiles = 200;
constexpr int kDelay = 10;

// Processor time of the calling thread.
qint64 ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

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

  void readme() {
    QString markdown;
    for (int i = 0; markdown.size() < 1024 * 1024; ++i)
      markdown += QStringLiteral(
                      "## Section %1\n\nSome *text* with a https://example.com/%1 link and `code`.\n\n"
                      "- one\n- two\n\n```\nvar x = %1;\n```\n\n")
                      .arg(i);
    // As the Information tab shows it: converted, given to its viewer and its first screen drawn.
    // The viewer lays out the rest of the page in steps while the user reads; the whole layout is
    // timed apart. Processor time beside the elapsed time shows what a busy machine added.
    ReadmeView view;
    view.resize(580, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QElapsedTimer clock;
    clock.start();
    const qint64 cpuStart = ThreadCpuMs();
    const std::optional<QString> page = PluginReadme::Page(markdown);
    const qint64 converted = clock.elapsed();
    const qint64 convertedCpu = ThreadCpuMs() - cpuStart;
    QVERIFY(page);
    view.setHtml(*page);
    QVERIFY(!view.grab().isNull());
    const qint64 firstScreen = clock.elapsed();
    const qint64 firstScreenCpu = ThreadCpuMs() - cpuStart;
    QElapsedTimer layout;
    layout.start();
    view.document()->setTextWidth(view.viewport()->width());
    QVERIFY(view.document()->size().height() > view.viewport()->height());
    qInfo(
        "readme of %lld characters: converted in %lld ms (%lld ms of processor time); converted and first screen "
        "drawn in %lld ms (%lld ms of processor time); the whole page laid out in %lld ms more",
        qint64(markdown.size()), converted, convertedCpu, firstScreen, firstScreenCpu, qint64(layout.elapsed()));
  }
};

VS_TEST(PluginsBench)
#include "Plugins_bench.moc"
