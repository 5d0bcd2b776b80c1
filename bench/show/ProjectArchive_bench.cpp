// Packs and unpacks a generated project folder with the program and with GNU tar on the same
// folder, each run in a child process so that its time and peak memory are its own. Prints wall
// time (best of three), the ratio to tar, and the program's peak resident memory above that of a
// child that does nothing (tar's own peak cannot be told apart from the copy of this process it
// starts from). Two project sizes show whether memory grows with the project.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <functional>

#include "TestRegistry.h"
#include "VestroProjectArchiver.h"

namespace {
struct Measure {
  double seconds = 0;
  long peakKiB = 0;
  bool ok = false;
};

// Runs `work` in a child process; the child's exit status is the work's result.
Measure InChild(const std::function<bool()>& work) {
  QElapsedTimer timer;
  timer.start();
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(work() ? 0 : 1);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  return {timer.nsecsElapsed() / 1e9, usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

bool Tar(const QList<QByteArray>& arguments) {
  std::vector<char*> argv{const_cast<char*>("tar")};
  for (const QByteArray& a : arguments) argv.push_back(const_cast<char*>(a.constData()));
  argv.push_back(nullptr);
  ::execv("/usr/bin/tar", argv.data());
  return false;
}

// The best of three runs; `prepare` runs before each (clearing the previous output).
Measure Best(const std::function<void()>& prepare, const std::function<bool()>& work) {
  Measure best;
  for (int i = 0; i < 3; ++i) {
    prepare();
    const Measure m = InChild(work);
    if (!m.ok) return m;
    if (i == 0 || m.seconds < best.seconds) best.seconds = m.seconds;
    best.peakKiB = std::max(best.peakKiB, m.peakKiB);
    best.ok = true;
  }
  return best;
}

// A project of `megabytes`: a quarter in small files (1 to 40 KiB) spread over folders, the rest
// in four large media files. Written in blocks, so the generator itself stays small.
void MakeProject(const QString& root, int megabytes) {
  quint64 seed = 88172645463325252ull;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  QByteArray block(1 << 20, Qt::Uninitialized);
  auto fill = [&] {
    for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
      const quint64 v = next();
      std::memcpy(block.data() + i, &v, 8);
    }
  };
  auto write = [&](const QString& path, qint64 size) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    for (qint64 done = 0; done < size; done += block.size()) {
      fill();
      f.write(block.constData(), std::min<qint64>(block.size(), size - done));
    }
  };
  const qint64 total = qint64(megabytes) << 20;
  qint64 small = 0;
  for (int i = 0; small < total / 4; ++i) {
    const qint64 size = 1024 + qint64(next() % (40 * 1024));
    write(root + QStringLiteral("/fixtures/%1/profile%2.json").arg(i % 97, 8, 16, QLatin1Char('0')).arg(i), size);
    small += size;
  }
  for (int i = 0; i < 4; ++i) write(root + QStringLiteral("/media/clip%1.bin").arg(i), (total - small) / 4);
}
}  // namespace

class ProjectArchiveBench : public QObject {
  Q_OBJECT

 private slots:
  void packAndUnpackBesideTar_data() {
    QTest::addColumn<int>("megabytes");
    QTest::newRow("50 MB") << 50;
    QTest::newRow("200 MB") << 200;
  }

  void packAndUnpackBesideTar() {
    QFETCH(int, megabytes);
    QTemporaryDir work;
    const QString source = work.path() + "/show";
    MakeProject(source, megabytes);
    const QString packed = work.path() + "/show.vs2";
    const QString tarFile = work.path() + "/show.tar";
    const QString ours = work.path() + "/ours";
    const QString theirs = work.path() + "/theirs";
    auto fresh = [](const QString& folder) {
      return [folder] {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
      };
    };
    auto nothing = [] {};

    const Measure idle = InChild([] { return true; });
    const Measure packOurs = Best(nothing, [&] { return VestroProjectArchiver::PackProject(source, packed); });
    const Measure packTar = Best(nothing, [&] {
      return Tar({"-cf", QFile::encodeName(tarFile), "-C", QFile::encodeName(source), "."});
    });
    const Measure unpackOurs =
        Best(fresh(ours), [&] { return VestroProjectArchiver::UnpackProject(packed, QFileInfo(ours)); });
    const Measure unpackTar = Best(fresh(theirs), [&] {
      return Tar({"-xf", QFile::encodeName(tarFile), "-C", QFile::encodeName(theirs)});
    });
    QVERIFY(packOurs.ok && packTar.ok && unpackOurs.ok && unpackTar.ok);

    std::printf("project %d MB (%lld bytes packed); child doing nothing peaks at %ld KiB\n", megabytes,
                QFileInfo(packed).size(), idle.peakKiB);
    auto line = [&](const char* what, const Measure& program, const Measure& tar) {
      std::printf("  %-7s program %7.3f s  GNU tar %7.3f s  ratio %5.2f  program peak memory +%ld KiB\n", what,
                  program.seconds, tar.seconds, program.seconds / tar.seconds, program.peakKiB - idle.peakKiB);
    };
    line("pack", packOurs, packTar);
    line("unpack", unpackOurs, unpackTar);
    std::fflush(stdout);
  }
};

VS_TEST(ProjectArchiveBench)
#include "ProjectArchive_bench.moc"
