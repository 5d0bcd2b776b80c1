// Diagnostics › Create of a large show as its user waits for it: the pack runs off the interface
// thread, so what is printed beside the pack's own time is the longest the windows went without
// their event loop meanwhile (the stall probe's gap), and, for comparison, the time the same pack
// takes on the calling thread, which is how long the windows froze when it ran there.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <optional>

#include "RecordingPresenter.h"
#include "ScriptedChooser.h"
#include "StallProbe.h"
#include "TestRegistry.h"
#include "VestroProjectArchiver.h"
#include "diagnostics/ProjectDiagnostics.h"

namespace {
// A show folder of `megabytes`: "show.cfg" and media files of 64 MiB of bytes that do not repeat.
void MakeDiagnosticsShow(const QString& folder, int megabytes) {
  QDir().mkpath(folder + "/media");
  QFile config(folder + "/show.cfg");
  if (!config.open(QIODevice::WriteOnly) || config.write("name = \"Gala\";\n") < 0) qFatal("cannot write show.cfg");
  quint64 seed = 88172645463325252ull;
  QByteArray block(1 << 20, Qt::Uninitialized);
  for (int file = 0; file * 64 < megabytes; ++file) {
    QFile media(folder + QStringLiteral("/media/clip%1.bin").arg(file));
    if (!media.open(QIODevice::WriteOnly)) qFatal("cannot write media");
    for (int m = 0; m < 64 && file * 64 + m < megabytes; ++m) {
      for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        std::memcpy(block.data() + i, &seed, 8);
      }
      media.write(block);
    }
  }
}
}  // namespace

class DiagnosticsCreateBench : public QObject {
  Q_OBJECT

 private slots:
  void createLargeShow_data() {
    QTest::addColumn<int>("megabytes");
    QTest::newRow("512 MiB") << 512;
    QTest::newRow("2 GiB") << 2048;
  }

  void createLargeShow() {
    QFETCH(int, megabytes);
    QTemporaryDir work;
    const QString folder = work.filePath("Gala");
    MakeDiagnosticsShow(folder, megabytes);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(VestroProjectArchiver::PackProject(folder, work.filePath("Direct.vs2")));
    const qint64 directMs = clock.elapsed();
    QFile::remove(work.filePath("Direct.vs2"));

    RecordingPresenter presenter{DialogPresenter::Button::Alternate};
    ScriptedChooser chooser;
    chooser.answers = {folder};
    std::optional<bool> created;
    StallProbe probe;
    probe.Start();
    clock.restart();
    ProjectDiagnostics::CreateFromFolder([&created](bool done) { created = done; });
    QVERIFY(probe.RunUntil([&] { return created.has_value(); }, 600000));
    const qint64 packMs = clock.elapsed();
    probe.Stop();
    QCOMPARE(created, std::optional<bool>(true));
    std::printf("Create of a %d MiB show: %.2f s, the windows' longest stall %lld ms (%lld ticks); the same pack on "
                "the interface thread %.2f s\n",
                megabytes, packMs / 1000.0, probe.LongestGapMs(), probe.Ticks(), directMs / 1000.0);
    std::fflush(stdout);
  }
};

VS_TEST(DiagnosticsCreateBench)
#include "DiagnosticsCreate_bench.moc"
