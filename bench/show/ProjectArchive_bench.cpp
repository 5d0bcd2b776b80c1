// Packs and unpacks a generated project folder with the program and with GNU tar on the same
// folder, each run in a child process so that its time and peak memory are its own. Prints wall
// time (best of three), the ratio to tar, and the program's peak resident memory above that of a
// child that does nothing (tar's own peak cannot be told apart from the copy of this process it
// starts from). Two project sizes show whether memory grows with the project. Archives of as many
// entries as a bound lets through (folders 32 deep, or empty files), at 1x, 10x and 100x up to a
// project's own bound, are unpacked beside GNU tar extracting them, and the same with one entry
// more refused beside GNU tar listing it, plain and in bzip2: the refusal costs what reading up to
// the bound costs, and nothing is made. A bzip2 project as GNU tar writes one, of three sizes, is
// unpacked beside GNU tar and bsdtar reading the same file, with what the program read and
// decompressed for it.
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

// A GNU tar header of an empty entry named `name` (at most 100 bytes): a file ('0') or a folder
// ('5').
QByteArray EmptyHeader(const QByteArray& name, char type = '0') {
  QByteArray block(512, '\0');
  const auto put = [&block](int at, const QByteArray& value) { std::memcpy(block.data() + at, value.constData(), value.size()); };
  put(0, name);
  put(100, type == '5' ? "0000755" : "0000644");
  put(108, "0000000");
  put(116, "0000000");
  put(124, "00000000000");
  put(136, "14000000000");
  block[156] = type;
  put(257, QByteArray("ustar  \0", 8));
  std::memset(block.data() + 148, ' ', 8);
  int sum = 0;
  for (const char c : block) sum += uchar(c);
  put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + '\0');
  return block;
}

// Writes a tar archive of `entries` entries of `shape`, as GNU tar lists a tree of them: "folders",
// the 31 folders of a chain and, in the deepest, the rest; "files", one folder and, in it, the
// rest as empty files. Compressed with bzip2 when `compressed`.
bool WriteEntries(const QString& path, const QString& shape, qint64 entries, bool compressed) {
  const QString plain = compressed ? path + QStringLiteral(".tar") : path;
  {
    QFile out(plain);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QByteArray piece;
    QByteArray folder;
    const int above = shape == QLatin1String("folders") ? 31 : 1;
    for (int i = 0; i < above; ++i)
      piece += EmptyHeader(folder += shape == QLatin1String("folders") ? "d/" : "f/", '5');
    for (qint64 i = above; i < entries; ++i) {
      const QByteArray number = QByteArray::number(i).rightJustified(6, '0');
      piece +=
          shape == QLatin1String("folders") ? EmptyHeader(folder + number + '/', '5') : EmptyHeader(folder + number);
      if (piece.size() < (1 << 20)) continue;
      if (out.write(piece) != piece.size()) return false;
      piece.clear();
    }
    piece += QByteArray(1024, '\0');
    if (out.write(piece) != piece.size()) return false;
  }
  if (!compressed) return true;
  const bool packed = InChild([&] {
                        const int into =
                            ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                        const QByteArray from = QFile::encodeName(plain);
                        ::dup2(into, 1);
                        const char* argv[] = {"bzip2", "-c", from.constData(), nullptr};
                        ::execv("/usr/bin/bzip2", const_cast<char* const*>(argv));
                        return false;
                      }).ok;
  QFile::remove(plain);
  return packed;
}

// The project form of the tar archive at `archive`: the header line, its NUL and the archive; a
// bzip2 file is a project as it is.
bool ProjectOf(const QString& archive, const QString& project, bool compressed) {
  QFile in(archive);
  QFile out(project);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return false;
  if (!compressed && out.write(VestroProjectArchiver::HeaderLine() + '\0') < 0) return false;
  while (!in.atEnd())
    if (out.write(in.read(1 << 20)) < 0) return false;
  return true;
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

  // As many entries as a bound lets through, and one more: at 1x (1,000), 10x and 100x (a
  // project's own bound), folders 32 deep or empty files, plain and in bzip2. The program unpacks
  // the one beside GNU tar extracting it, and refuses the other beside GNU tar listing it; it
  // reads up to the bound, makes nothing of the refused one, and the refusal costs less than the
  // unpack.
  void entriesBoundBesideTar_data() {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("compressed");
    for (const char* shape : {"folders", "files"})
      for (const bool compressed : {false, true})
        for (const int times : {1, 10, 100})
          QTest::addRow("%s, %s, %dx", shape, compressed ? "bzip2" : "plain", times) << shape << times << compressed;
  }

  void entriesBoundBesideTar() {
    QFETCH(QString, shape);
    QFETCH(int, times);
    QFETCH(bool, compressed);
    const qint64 bound = qint64(times) * VestroProjectArchiver::UnpackBounds().entries / 100;
    VestroProjectArchiver::UnpackBounds bounds;
    bounds.entries = bound;
    QTemporaryDir work;
    const QString atBound = work.path() + "/at-bound.tar";
    const QString past = work.path() + "/past.tar";
    QVERIFY(WriteEntries(atBound, shape, bound, compressed));
    QVERIFY(WriteEntries(past, shape, bound + 1, compressed));
    const QString unpacked = work.path() + "/unpacked.vs2";
    const QString refused = work.path() + "/refused.vs2";
    QVERIFY(ProjectOf(atBound, unpacked, compressed));
    QVERIFY(ProjectOf(past, refused, compressed));
    const QString ours = work.path() + "/ours";
    const QString theirs = work.path() + "/theirs";

    // What each did, counted once outside the timed runs.
    VestroProjectArchiver::UnpackWork unpackWork;
    VestroProjectArchiver::UnpackWork refusalWork;
    FreshFolder(ours)();
    QVERIFY(VestroProjectArchiver::UnpackProject(unpacked, QFileInfo(ours), bounds, nullptr, nullptr, &unpackWork));
    FreshFolder(ours)();
    QVERIFY(!VestroProjectArchiver::UnpackProject(refused, QFileInfo(ours), bounds, nullptr, nullptr, &refusalWork));

    const Measure unpack = Best(
        FreshFolder(ours), [&] { return VestroProjectArchiver::UnpackProject(unpacked, QFileInfo(ours), bounds); });
    const Measure refusal = Best(FreshFolder(ours), [&] {
      return !VestroProjectArchiver::UnpackProject(refused, QFileInfo(ours), bounds) && !QFileInfo::exists(ours);
    });
    const Measure extraction = Best(FreshFolder(theirs), [&] {
      return Tar({compressed ? "-xjf" : "-xf", QFile::encodeName(atBound), "-C", QFile::encodeName(theirs)});
    });
    const Measure listing = Best([] {},
                                 [&] {
                                   // The listing itself goes nowhere: only reading the archive counts.
                                   const int null = ::open("/dev/null", O_WRONLY);
                                   ::dup2(null, 1);
                                   return Tar({compressed ? "-tjf" : "-tf", QFile::encodeName(past)});
                                 });
    QVERIFY(unpack.ok && refusal.ok && extraction.ok && listing.ok);
    std::printf(
        "%s, %s, %dx (%lld entries, %lld bytes): unpack %.3f s (made %lld), GNU tar -x %.3f s (ratio %.2f); "
        "one more refused in %.3f s (made %lld, read %lld bytes, decompressed %lld), GNU tar -t %.3f s "
        "(ratio %.2f); refusal / unpack %.3f\n",
        qPrintable(shape), compressed ? "bzip2" : "plain", times, bound, QFileInfo(unpacked).size(), unpack.seconds,
        unpackWork.made, extraction.seconds, unpack.seconds / extraction.seconds, refusal.seconds, refusalWork.made,
        refusalWork.readBytes, refusalWork.decompressedBytes, listing.seconds, refusal.seconds / listing.seconds,
        refusal.seconds / unpack.seconds);
    std::fflush(stdout);
  }
};

VS_TEST(ProjectArchiveBench)
#include "ProjectArchive_bench.moc"
