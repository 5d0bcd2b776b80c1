// Packs and unpacks a generated project folder with the program and with GNU tar on the same
// folder, each run in a child process so that its time and peak memory are its own. Prints wall
// time (best of three), the ratio to tar, and the program's peak resident memory above that of a
// child that does nothing (tar's own peak cannot be told apart from the copy of this process it
// starts from). Two project sizes show whether memory grows with the project. An archive of
// 100,000 folders 32 deep, as many as a project may hold, is unpacked beside GNU tar and bsdtar,
// and one folder more is refused (the time to the refusal; nothing of it stays). A bzip2 project
// as GNU tar writes one, of three sizes, is unpacked beside GNU tar and bsdtar reading the same
// file, with what the program read and decompressed for it.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <functional>

#include "TestRegistry.h"
#include "VestroProjectArchiver.h"

namespace {
// The largest bzip2 project outlasts Qt Test's five minutes per function unless told otherwise.
[[maybe_unused]] const bool kLongFunctionsAllowed =
    qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT") || qputenv("QTEST_FUNCTION_TIMEOUT", "3600000");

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

bool Tar(const QList<QByteArray>& arguments, const char* program = "/usr/bin/tar") {
  std::vector<char*> argv{const_cast<char*>("tar")};
  for (const QByteArray& a : arguments) argv.push_back(const_cast<char*>(a.constData()));
  argv.push_back(nullptr);
  ::execv(program, argv.data());
  return false;
}

// A preparation that leaves `folder` there and empty.
std::function<void()> FreshFolder(const QString& folder) {
  return [folder] {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
  };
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

// A GNU tar header of an empty file named `name` (at most 100 bytes).
QByteArray EmptyFileHeader(const QByteArray& name) {
  QByteArray block(512, '\0');
  const auto put = [&block](int at, const QByteArray& value) { std::memcpy(block.data() + at, value.constData(), value.size()); };
  put(0, name);
  put(100, "0000644");
  put(108, "0000000");
  put(116, "0000000");
  put(124, "00000000000");
  put(136, "14000000000");
  block[156] = '0';
  put(257, QByteArray("ustar  \0", 8));
  std::memset(block.data() + 148, ' ', 8);
  int sum = 0;
  for (const char c : block) sum += uchar(c);
  put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + '\0');
  return block;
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
    const auto fresh = FreshFolder;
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

  // `times` a project of 2 MB, compressed by `tar -cjf`.
  void bzip2ProjectBesideTars_data() {
    QTest::addColumn<int>("times");
    QTest::newRow("1x") << 1;
    QTest::newRow("10x") << 10;
    QTest::newRow("100x") << 100;
  }

  void bzip2ProjectBesideTars() {
    QFETCH(int, times);
    QTemporaryDir work;
    const QString source = work.path() + "/show";
    MakeProject(source, 2 * times);
    // A bare bzip2 file is a project as it is: the peers read the very file the program does.
    const QString packed = work.path() + "/show.vs2";
    QVERIFY(InChild([&] {
              return Tar({"-cjf", QFile::encodeName(packed), "-C", QFile::encodeName(source), "."});
            }).ok);
    QDir(source).removeRecursively();
    const QString ours = work.path() + "/ours";
    const QString theirs = work.path() + "/theirs";
    const auto fresh = FreshFolder;
    VestroProjectArchiver::UnpackWork counted;
    fresh(ours)();
    QVERIFY(VestroProjectArchiver::UnpackProject(packed, QFileInfo(ours), {}, nullptr, nullptr, &counted));
    const Measure unpackOurs =
        Best(fresh(ours), [&] { return VestroProjectArchiver::UnpackProject(packed, QFileInfo(ours)); });
    const Measure unpackTar = Best(fresh(theirs), [&] {
      return Tar({"-xjf", QFile::encodeName(packed), "-C", QFile::encodeName(theirs)});
    });
    const Measure unpackBsdtar = Best(fresh(theirs), [&] {
      return Tar({"-xf", QFile::encodeName(packed), "-C", QFile::encodeName(theirs)}, "/usr/bin/bsdtar");
    });
    QVERIFY(unpackOurs.ok && unpackTar.ok && unpackBsdtar.ok);
    std::printf("bzip2 project %dx (%d MB, %lld bytes): program %.3f s, tar -xjf %.3f s (ratio %.2f), bsdtar %.3f s "
                "(ratio %.2f); the program read %lld bytes and decompressed %lld\n",
                times, 2 * times, QFileInfo(packed).size(), unpackOurs.seconds, unpackTar.seconds,
                unpackOurs.seconds / unpackTar.seconds, unpackBsdtar.seconds, unpackOurs.seconds / unpackBsdtar.seconds,
                counted.readBytes, counted.decompressedBytes);
    std::fflush(stdout);
  }

  // An archive of more entries than a project may hold, empty files in 100 folders: one past the
  // bound and ten times past it, and one past a bound of a tenth. The program's time to refuse it,
  // with what it read and made, beside GNU tar's and bsdtar's time to list the same archive (plain,
  // as the project holds it, and bzip2). The refusal should cost what reading up to the bound
  // costs, whatever lies past it, and grow with the bound as the peers' listing grows with the
  // archive.
  void entriesBoundRefusalBesideTars_data() {
    QTest::addColumn<qint64>("bound");  // of the unpack's entries
    QTest::addColumn<qint64>("entries");
    QTest::addColumn<bool>("compressed");
    const qint64 bound = VestroProjectArchiver::UnpackBounds().entries;
    for (const bool compressed : {false, true}) {
      const char* form = compressed ? "bzip2" : "plain";
      QTest::addRow("one past a tenth of the bound, %s", form) << bound / 10 << bound / 10 + 1 << compressed;
      QTest::addRow("one past the bound, %s", form) << bound << bound + 1 << compressed;
      QTest::addRow("ten times past, %s", form) << bound << bound * 10 << compressed;
    }
  }

  void entriesBoundRefusalBesideTars() {
    QFETCH(qint64, bound);
    QFETCH(qint64, entries);
    QFETCH(bool, compressed);
    VestroProjectArchiver::UnpackBounds bounds;
    bounds.entries = bound;
    QTemporaryDir work;
    // The tar archive alone, for the peers, made as GNU tar makes one of these names.
    const QString tarFile = work.path() + "/many.tar";
    {
      QFile out(tarFile);
      QVERIFY(out.open(QIODevice::WriteOnly));
      QByteArray piece;
      for (qint64 i = 0; i < entries; ++i) {
        piece += EmptyFileHeader(QStringLiteral("./f%1/%2").arg(i % 100, 2, 10, QLatin1Char('0')).arg(i).toUtf8());
        if (piece.size() < (1 << 20)) continue;
        QVERIFY(out.write(piece) == piece.size());
        piece.clear();
      }
      piece += QByteArray(1024, '\0');
      QVERIFY(out.write(piece) == piece.size());
    }
    if (compressed) {
      QVERIFY(InChild([&] {
                const QByteArray path = QFile::encodeName(tarFile);
                const char* argv[] = {"bzip2", "-1", path.constData(), nullptr};
                ::execv("/usr/bin/bzip2", const_cast<char* const*>(argv));
                return false;
              }).ok);
      QVERIFY(QFile::rename(tarFile + ".bz2", tarFile));
    }
    // The project form: the header line, its NUL and the archive; bzip2 is read bare.
    const QString project = work.path() + "/many.vs2";
    {
      QFile in(tarFile);
      QFile out(project);
      QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
      if (!compressed) out.write(VestroProjectArchiver::HeaderLine() + '\0');
      while (!in.atEnd()) QVERIFY(out.write(in.read(1 << 20)) >= 0);
    }
    const QString ours = work.path() + "/ours";
    VestroProjectArchiver::UnpackWork counted;
    FreshFolder(ours)();
    QVERIFY(!VestroProjectArchiver::UnpackProject(project, QFileInfo(ours), bounds, nullptr, nullptr, &counted));
    const Measure refusal = Best(FreshFolder(ours), [&] {
      return !VestroProjectArchiver::UnpackProject(project, QFileInfo(ours), bounds) && !QFileInfo::exists(ours);
    });
    const auto list = [&](const char* program) {
      return Best([] {}, [&] {
        // The listing itself goes nowhere: only reading the archive counts.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        return Tar({compressed ? "-tjf" : "-tf", QFile::encodeName(tarFile)}, program);
      });
    };
    const Measure tar = list("/usr/bin/tar");
    const Measure bsdtar = list("/usr/bin/bsdtar");
    QVERIFY(refusal.ok && tar.ok && bsdtar.ok);
    std::printf("%lld entries, bound %lld, %s (%lld bytes): refused in %.3f s, having read %lld bytes, decompressed "
                "%lld and made %lld; GNU tar lists it in %.3f s (ratio %.2f), bsdtar in %.3f s (ratio %.2f)\n",
                entries, bound, compressed ? "bzip2" : "plain", QFileInfo(project).size(), refusal.seconds, counted.readBytes,
                counted.decompressedBytes, counted.made, tar.seconds, refusal.seconds / tar.seconds, bsdtar.seconds,
                refusal.seconds / bsdtar.seconds);
    std::fflush(stdout);
  }

  // 31 folders one in the other and, in the deepest, the others: `folders` in all, each 32 deep.
  void deepFoldersBesideTars_data() {
    QTest::addColumn<bool>("compressed");
    QTest::newRow("plain") << false;
    QTest::newRow("bzip2") << true;
  }

  void deepFoldersBesideTars() {
    QFETCH(bool, compressed);
    QTemporaryDir work;
    const QString tree = work.path() + "/tree";
    const QString chain = tree + QStringLiteral("/d").repeated(31);
    QDir().mkpath(chain);
    // With the chain's 31, as many folders as a project may hold; the archive with one more is
    // refused.
    for (qint64 i = 0; i < VestroProjectArchiver::UnpackBounds().entries - 31; ++i)
      QDir().mkdir(chain + QStringLiteral("/%1").arg(i, 6, 10, QLatin1Char('0')));
    const QString tarFile = work.path() + "/deep.tar";
    QVERIFY(InChild([&] {
              return Tar({compressed ? "-cjf" : "-cf", QFile::encodeName(tarFile), "-C", QFile::encodeName(tree), "d"});
            }).ok);
    QDir().mkdir(chain + "/one more");
    const QString moreFile = work.path() + "/more.tar";
    QVERIFY(InChild([&] {
              return Tar({compressed ? "-cjf" : "-cf", QFile::encodeName(moreFile), "-C", QFile::encodeName(tree), "d"});
            }).ok);
    QDir(tree).removeRecursively();
    // The project form of each: the header line, its NUL and the archive (bzip2 is read bare).
    const auto project = [&](const QString& archive, const QString& into) {
      QFile in(archive);
      QFile out(into);
      if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return false;
      if (!compressed) out.write(VestroProjectArchiver::HeaderLine() + '\0');
      return out.write(in.readAll()) > 0;
    };
    const QString packed = work.path() + "/deep.vs2";
    const QString refused = work.path() + "/more.vs2";
    QVERIFY(project(tarFile, packed));
    QVERIFY(project(moreFile, refused));

    const QString ours = work.path() + "/ours";
    const QString theirs = work.path() + "/theirs";
    const auto fresh = FreshFolder;
    const Measure unpackOurs =
        Best(fresh(ours), [&] { return VestroProjectArchiver::UnpackProject(packed, QFileInfo(ours)); });
    const Measure unpackTar = Best(fresh(theirs), [&] {
      return Tar({"-xf", QFile::encodeName(tarFile), "-C", QFile::encodeName(theirs)});
    });
    const Measure unpackBsdtar = Best(fresh(theirs), [&] {
      return Tar({"-xf", QFile::encodeName(tarFile), "-C", QFile::encodeName(theirs)}, "/usr/bin/bsdtar");
    });
    // Refused: the child's result is the unpack's, false; only its time counts.
    const Measure refusal = Best(fresh(ours), [&] {
      return !VestroProjectArchiver::UnpackProject(refused, QFileInfo(ours)) && !QFileInfo::exists(ours);
    });
    QVERIFY(unpackOurs.ok && unpackTar.ok && unpackBsdtar.ok && refusal.ok);
    std::printf("100,000 folders 32 deep, %s (%lld bytes): program %.3f s, GNU tar %.3f s (ratio %.2f), bsdtar %.3f s "
                "(ratio %.2f); one folder more refused in %.3f s\n",
                compressed ? "bzip2" : "plain", QFileInfo(packed).size(), unpackOurs.seconds, unpackTar.seconds,
                unpackOurs.seconds / unpackTar.seconds, unpackBsdtar.seconds,
                unpackOurs.seconds / unpackBsdtar.seconds, refusal.seconds);
    std::fflush(stdout);
  }
};

VS_TEST(ProjectArchiveBench)
#include "ProjectArchive_bench.moc"
