#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "DebugExtensions.h"
#include "RecordingPresenter.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "VestroProjectArchiver.h"

namespace {
const QByteArray kHeaderStart = "Vestro 2 Data File v1.1, Created by Vestro Studio v";
constexpr qint64 kFixedTime = 1700000000;

void WriteArchiveFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
  QCOMPARE(f.write(data), data.size());
}

QByteArray ReadArchiveFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a peer tool and answers its standard output; a failing run fails the test.
QByteArray Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    qWarning().noquote() << program << arguments.join(' ') << process.readAllStandardError();
    return QByteArray("<failed>");
  }
  return process.readAllStandardOutput();
}

// What a symbolic link holds, unresolved.
QString LinkTarget(const QString& path) {
  char target[4096];
  const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
  return QString::fromUtf8(target, n > 0 ? n : 0);
}

// Everything below `folder` as "path -> type, mode bits that matter, contents or link target and
// modification time", links not followed. Two trees unpacked alike give equal maps.
QMap<QString, QString> Snapshot(const QString& folder, bool withTimes = true) {
  QMap<QString, QString> tree;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    QString description;
    if (S_ISLNK(st.st_mode)) {
      description = QStringLiteral("link ") + LinkTarget(path);
    } else if (S_ISDIR(st.st_mode)) {
      description = QStringLiteral("folder %1").arg(st.st_mode & 0700, 0, 8);
    } else if (S_ISREG(st.st_mode)) {
      description = QStringLiteral("file %1 %2")
                        .arg(st.st_mode & 07777, 0, 8)
                        .arg(QString::fromLatin1(
                            QCryptographicHash::hash(ReadArchiveFile(path), QCryptographicHash::Md5).toHex()));
    } else {
      description = QStringLiteral("special");
    }
    if (withTimes && !S_ISLNK(st.st_mode)) description += QStringLiteral(" @%1").arg(qint64(st.st_mtim.tv_sec));
    tree.insert(path.mid(folder.size() + 1), description);
  }
  return tree;
}

void SetTimes(const QString& folder) {
  QCOMPARE(Run(QStringLiteral("/usr/bin/find"),
               {folder, QStringLiteral("-mindepth"), QStringLiteral("1"), QStringLiteral("-exec"),
                QStringLiteral("touch"), QStringLiteral("-h"), QStringLiteral("-d"),
                QStringLiteral("@%1").arg(kFixedTime), QStringLiteral("{}"), QStringLiteral("+")}),
           QByteArray());
}

// A show folder with the kinds of entries a project holds: nested folders, an empty folder, a
// name with a blank and one outside ASCII, an executable script, a link inside and data larger
// than the archive library's blocks.
void MakeShow(const QString& root) {
  WriteArchiveFile(root + "/show.cfg", "preferredModel = 8208;\n");
  WriteArchiveFile(root + "/fixtures/patch.cfg", "patch = ();\n");
  WriteArchiveFile(root + "/fixtures/0A1B2C3D/profile.json", "{\"uuid\": \"0A1B2C3D\"}");
  WriteArchiveFile(root + "/functions/fade in.code", "function fadeIn() {}\n");
  WriteArchiveFile(root + QStringLiteral("/media/Bühne.txt"), "stage\n");
  QByteArray big(300000, Qt::Uninitialized);
  for (qsizetype i = 0; i < big.size(); ++i) big[i] = char((i * 7919) >> 3);
  WriteArchiveFile(root + "/media/clip.bin", big);
  WriteArchiveFile(root + "/plugins/timer/plugin.js", "#!/bin/sh\n");
  QVERIFY(QFile::setPermissions(root + "/plugins/timer/plugin.js",
                                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
  QVERIFY(QDir().mkpath(root + "/empty"));
  QVERIFY(QFile::link(QStringLiteral("timer"), root + "/plugins/current"));
  SetTimes(root);
}

QByteArray Container(const QByteArray& header, const QByteArray& archive) { return header + '\0' + archive; }

// A sandbox holding the destination folder and, beside it, a folder hostile entries aim at.
struct Sandbox {
  Sandbox() {
    WriteArchiveFile(outside() + "/victim", "original\n");
    QDir().mkpath(destination());
  }
  QString outside() const { return dir.path() + "/outside"; }
  QString destination() const { return dir.path() + "/project"; }
  QString input() const { return dir.path() + "/input.vs2"; }
  QTemporaryDir dir;
};

QByteArray HostileArchive(const QString& kind, const Sandbox& box) {
  const QString path = box.dir.path() + "/hostile.tar";
  Run(QStringLiteral("/usr/bin/python3"), {TestSupport::SupportDir() + "/make_tar.py", kind, path, box.outside()});
  const QByteArray data = ReadArchiveFile(path);
  QFile::remove(path);
  return data;
}

bool Unpack(const Sandbox& box) {
  return VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()));
}

// The archive part of a packed file: everything after the header line and its NUL.
QByteArray ArchivePart(const QByteArray& packed) { return packed.mid(packed.indexOf('\0') + 1); }

// `data` followed by NULs up to a whole tar block.
QByteArray Padded(const QByteArray& data) { return data + QByteArray((512 - data.size() % 512) % 512, '\0'); }

// One GNU tar header block for `name` of `type` announcing `size` bytes of data.
QByteArray TarHeader(const QByteArray& name, char type, qint64 size, const QByteArray& link = QByteArray()) {
  QByteArray header(512, '\0');
  const auto put = [&](int at, int width, const QByteArray& value) {
    std::memcpy(header.data() + at, value.constData(), size_t(std::min<qsizetype>(width, value.size())));
  };
  const auto octal = [&](int at, int width, qint64 value) {
    put(at, width, QByteArray::number(value, 8).rightJustified(width - 1, '0'));
  };
  put(0, 100, name);
  octal(100, 8, type == '5' ? 0755 : 0644);
  octal(108, 8, 0);
  octal(116, 8, 0);
  octal(124, 12, size);
  octal(136, 12, kFixedTime);
  header[156] = type;
  put(157, 100, link);
  put(257, 8, QByteArray("ustar  \0", 8));
  std::memset(header.data() + 148, ' ', 8);
  int sum = 0;
  for (const char c : header) sum += uchar(c);
  put(148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + '\0' + ' ');
  return header;
}

// A tar entry as any writer may make it, also a folder or link that carries data; a name too
// long for the header goes before it as GNU tar writes it.
QByteArray TarEntry(const QByteArray& name, char type, const QByteArray& data = QByteArray(),
                    const QByteArray& link = QByteArray()) {
  QByteArray entry;
  if (name.size() >= 100) entry = TarHeader("././@LongLink", 'L', name.size() + 1) + Padded(name + '\0');
  return entry + TarHeader(name.left(99), type, data.size(), link) + Padded(data);
}

QByteArray TarEnd() { return QByteArray(1024, '\0'); }

QByteArray Bzip2(const QByteArray& data) {
  QProcess process;
  process.start(QStringLiteral("/usr/bin/bzip2"), {QStringLiteral("-c")});
  process.write(data);
  process.closeWriteChannel();
  if (!process.waitForFinished(120000) || process.exitCode() != 0) return QByteArray("<failed>");
  return process.readAllStandardOutput();
}

// `count` folders one inside the other, "d/d/…/", each its own entry.
QByteArray NestedFolders(int count) {
  QByteArray archive, name;
  for (int i = 0; i < count; ++i) archive += TarEntry(name += "d/", '5');
  return archive;
}
}  // namespace

class VestroProjectArchiverTest : public QObject {
  Q_OBJECT
 private slots:
  void headerLine() {
    const QString previous = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4.1"));
    const QByteArray header = VestroProjectArchiver::HeaderLine();
    QCoreApplication::setApplicationVersion(previous);
    QVERIFY2(header.startsWith(kHeaderStart + "2.4.1 on "), header.constData());
    QVERIFY(!header.contains('\0'));
    QVERIFY(!header.contains('\n'));
    QVERIFY(header.contains(QByteArray::number(QDate::currentDate().year())));
  }

  // Archives the program packs list and extract identically with both peers.
  void packReadByPeers_data() {
    QTest::addColumn<QString>("tool");
    QTest::newRow("GNU tar") << QStringLiteral("/usr/bin/tar");
    QTest::newRow("bsdtar") << QStringLiteral("/usr/bin/bsdtar");
  }

  void packReadByPeers() {
    QFETCH(QString, tool);
    QTemporaryDir work;
    const QString source = work.path() + "/My Show";
    MakeShow(source);
    const QString packed = work.path() + "/My Show.vs2";
    QVERIFY(VestroProjectArchiver::PackProject(source, packed));
    const QByteArray data = ReadArchiveFile(packed);
    QVERIFY(data.startsWith(kHeaderStart));
    WriteArchiveFile(work.path() + "/plain.tar", ArchivePart(data));

    const QStringList names =
        QString::fromUtf8(Run(tool, {"-tf", work.path() + "/plain.tar"})).split('\n', Qt::SkipEmptyParts);
    QStringList sorted = names;
    for (QString& n : sorted) n = StripSlash(n);
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, QStringList({"./empty", "./fixtures", "./fixtures/0A1B2C3D", "./fixtures/0A1B2C3D/profile.json",
                                  "./fixtures/patch.cfg", "./functions", "./functions/fade in.code", "./media",
                                  QStringLiteral("./media/Bühne.txt"), "./media/clip.bin", "./plugins",
                                  "./plugins/current", "./plugins/timer", "./plugins/timer/plugin.js", "./show.cfg"}));
    for (const QString& n : names) {  // a folder comes before what it holds
      const QString parent = n.section('/', 0, -2, QString::SectionSkipEmpty);
      if (parent != ".") QVERIFY2(IndexOf(names, parent) < names.indexOf(n), qPrintable(n));
    }

    const QString extracted = work.path() + "/by-peer";
    QVERIFY(QDir().mkpath(extracted));
    QCOMPARE(Run(tool, {"-xpf", work.path() + "/plain.tar", "-C", extracted}), QByteArray());
    QCOMPARE(Snapshot(extracted), Snapshot(source));
  }

  void packSkipsHiddenNames() {
    QTemporaryDir work;
    const QString source = work.path() + "/show";
    WriteArchiveFile(source + "/show.cfg", "a");
    WriteArchiveFile(source + "/.DS_Store", "hidden file");
    WriteArchiveFile(source + "/.git/config", "inside a hidden folder");
    WriteArchiveFile(source + "/media/.cache", "hidden in a folder");
    QVERIFY(VestroProjectArchiver::PackProject(source + "/", work.path() + "/out.vs2"));
    WriteArchiveFile(work.path() + "/plain.tar", ArchivePart(ReadArchiveFile(work.path() + "/out.vs2")));
    QStringList names =
        QString::fromUtf8(Run("/usr/bin/tar", {"-tf", work.path() + "/plain.tar"})).split('\n', Qt::SkipEmptyParts);
    std::sort(names.begin(), names.end());
    QCOMPARE(names, QStringList({"./.git/config", "./media/", "./show.cfg"}));
  }

  void packEmptyFolder() {
    QTemporaryDir work;
    QVERIFY(QDir().mkpath(work.path() + "/empty"));
    QVERIFY(VestroProjectArchiver::PackProject(work.path() + "/empty", work.path() + "/empty.vs2"));
    const QByteArray data = ReadArchiveFile(work.path() + "/empty.vs2");
    QVERIFY(data.startsWith(kHeaderStart));
    const QByteArray archive = ArchivePart(data);
    QVERIFY(!archive.isEmpty());
    QCOMPARE(archive, QByteArray(archive.size(), '\0'));  // end-of-archive blocks only, no "." entry
    const Sandbox box;
    QVERIFY(QFile::copy(work.path() + "/empty.vs2", box.input()));
    QVERIFY(Unpack(box));
    QVERIFY(Snapshot(box.destination()).isEmpty());
  }

  void packReplacesDestinationWithoutLeftovers() {
    QTemporaryDir work;
    MakeShow(work.path() + "/show");
    WriteArchiveFile(work.path() + "/show.vs2", "an older project file");
    QVERIFY(VestroProjectArchiver::PackProject(work.path() + "/show", work.path() + "/show.vs2"));
    QVERIFY(ReadArchiveFile(work.path() + "/show.vs2").startsWith(kHeaderStart));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"show", "show.vs2"}));
  }

  // A failing pack leaves the previous project file as it was.
  void packFailureKeepsOldFile_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("logged");
    QTest::newRow("missing source") << "missing"
                                    << "old.vs2"
                                    << "PackProject: reader.Open failed = %1/missing";
    QTest::newRow("destination inside source")
        << "show"
        << "show/old.vs2"
        << "PackProject: destination lies inside the source folder = %1/show/old.vs2";
    QTest::newRow("destination folder missing") << "show"
                                                << "nowhere/old.vs2"
                                                << "PackProject: writer.CreateFile failed = %1/nowhere/old.vs2";
  }

  void packFailureKeepsOldFile() {
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, logged);
    QTemporaryDir work;
    WriteArchiveFile(work.path() + "/show/show.cfg", "x");
    WriteArchiveFile(work.path() + "/show/old.vs2", "previous");
    WriteArchiveFile(work.path() + "/old.vs2", "previous");
    const auto before = Snapshot(work.path());
    ScopedLog log;
    QVERIFY(!VestroProjectArchiver::PackProject(work.path() + "/" + source, work.path() + "/" + destination));
    QVERIFY2(log.all().startsWith(logged.arg(work.path())), qPrintable(log.all()));
    QCOMPARE(Snapshot(work.path()), before);
  }

  // The file system refuses to take the whole archive (as a full disk does): the old file stays.
  void packWriteFailureKeepsOldFile() {
    QTemporaryDir work;
    WriteArchiveFile(work.path() + "/show/media/big.bin", QByteArray(4 << 20, 'x'));
    WriteArchiveFile(work.path() + "/show.vs2", "previous");
    ScopedLog log;
    struct rlimit old {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1 << 20;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool packed = VestroProjectArchiver::PackProject(work.path() + "/show", work.path() + "/show.vs2");
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    QVERIFY(!packed);
    QVERIFY2(log.all().startsWith("PackProject: writer."), qPrintable(log.all()));
    QCOMPARE(ReadArchiveFile(work.path() + "/show.vs2"), QByteArray("previous"));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"show", "show.vs2"}));
  }

  // A file replaced again and again while the folder is packed, each time whole and by turns
  // from a hidden file beside it (as the offline project's stores write it) and from outside the
  // folder, its versions of two lengths: a pack either fails because the file changed, leaving
  // the old project file, or holds one whole version of the file, never a piece of one.
  void packNeverHoldsATornFile() {
    QTemporaryDir work;
    MakeShow(work.path() + "/show");
    const QString level = work.path() + "/show/media/level.bin";
    const auto version = [](int v) { return QByteArray(v % 2 ? (3 << 20) : (1 << 20), char('a' + v % 26)); };
    WriteArchiveFile(level, version(0));
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::thread writer([&] {
      const QByteArray beside = QFile::encodeName(work.path() + "/show/media/.level.new");
      const QByteArray outside = QFile::encodeName(work.path() + "/level.new");
      for (int v = 1; !stop; ++v) {
        const QByteArray data = version(v);
        const QByteArray& temporary = v % 4 < 2 ? beside : outside;
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return;
        const bool whole = ::write(fd, data.constData(), size_t(data.size())) == data.size();
        ::close(fd);
        if (!whole || ::rename(temporary.constData(), QFile::encodeName(level).constData()) != 0) return;
        ++written;
      }
    });
    while (written < 2) std::this_thread::yield();
    const QString destination = work.path() + "/show.vs2";
    for (int round = 0; round < 16; ++round) {
      WriteArchiveFile(destination, "previous");
      ScopedLog log;
      if (!VestroProjectArchiver::PackProject(work.path() + "/show", destination)) {
        QCOMPARE(ReadArchiveFile(destination), QByteArray("previous"));
        QVERIFY2(log.all().contains("the file changed while it was packed"), qPrintable(log.all()));
        continue;
      }
      const Sandbox box;
      QVERIFY(QFile::copy(destination, box.input()));
      QVERIFY(Unpack(box));
      const QByteArray packed = ReadArchiveFile(box.destination() + "/media/level.bin");
      QVERIFY(!packed.isEmpty());
      // The version its first byte names, whole.
      QCOMPARE(packed, version(packed.front() - 'a'));
    }
    stop = true;
    writer.join();
    QVERIFY(written > 2);
  }

  void roundTrip() {
    QTemporaryDir work;
    MakeShow(work.path() + "/show");
    const Sandbox box;
    QVERIFY(VestroProjectArchiver::PackProject(work.path() + "/show", box.input()));
    QVERIFY(Unpack(box));
    QCOMPARE(Snapshot(box.destination()), Snapshot(work.path() + "/show"));
  }

  void unpackIntoFolderPathWithFinalSlash() {
    QTemporaryDir work;
    MakeShow(work.path() + "/show");
    const Sandbox box;
    QVERIFY(VestroProjectArchiver::PackProject(work.path() + "/show", box.input()));
    QVERIFY(VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination() + "/")));
    QCOMPARE(Snapshot(box.destination()), Snapshot(work.path() + "/show"));
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside", "project"}));
  }

  // Archives the peers make, in the container forms, unpack to the tree they were made from.
  void unpackPeerArchives_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("header");
    const QByteArray header = kHeaderStart + "2.0.0 on 1 Jan 2024, 12:00:00";
    QTest::newRow("GNU tar") << QStringList{"/usr/bin/tar", "-cf"} << header;
    QTest::newRow("GNU tar posix") << QStringList{"/usr/bin/tar", "--format=posix", "-cf"} << header;
    QTest::newRow("bsdtar") << QStringList{"/usr/bin/bsdtar", "-cf"} << header;
    QTest::newRow("other version text") << QStringList{"/usr/bin/tar", "-cf"}
                                        << QByteArray("Vestro 2 Data File v9.9, anything");
    QTest::newRow("NUL right after the prefix") << QStringList{"/usr/bin/tar", "-cf"} << QByteArray("Vestro 2");
    QTest::newRow("bzip2 with header") << QStringList{"/usr/bin/tar", "-cjf"} << header;
    QTest::newRow("bzip2 bare") << QStringList{"/usr/bin/bsdtar", "-cjf"} << QByteArray();
  }

  void unpackPeerArchives() {
    QFETCH(QStringList, command);
    QFETCH(QByteArray, header);
    QTemporaryDir work;
    MakeShow(work.path() + "/show");
    const QString archive = work.path() + "/peer.tar";
    const QString program = command.takeFirst();  // before the list is used: argument order is unspecified
    QCOMPARE(Run(program, command + QStringList{archive, "-C", work.path() + "/show", "."}), QByteArray());
    const Sandbox box;
    WriteArchiveFile(box.input(),
                     header.isNull() ? ReadArchiveFile(archive) : Container(header, ReadArchiveFile(archive)));
    ScopedLog log;
    QVERIFY2(Unpack(box), qPrintable(log.all()));
    QCOMPARE(Snapshot(box.destination()), Snapshot(work.path() + "/show"));
  }

  // Odd layouts that stay inside: later duplicates win, links that lead inside are kept.
  void unpackHarmlessOddities() {
    const Sandbox box;
    WriteArchiveFile(box.input(), Container(kHeaderStart, HostileArchive("duplicate", box)));
    QVERIFY(Unpack(box));
    QCOMPARE(ReadArchiveFile(box.destination() + "/show.cfg"), QByteArray("second\n"));
    QCOMPARE(ReadArchiveFile(box.destination() + "/fixtures/patch.cfg"), QByteArray("patch\n"));

    const Sandbox links;
    WriteArchiveFile(links.input(), Container(kHeaderStart, HostileArchive("links-inside", links)));
    QVERIFY(Unpack(links));
    QCOMPARE(LinkTarget(links.destination() + "/a/l"), QStringLiteral("../b/f"));
    QCOMPARE(ReadArchiveFile(links.destination() + "/a/l"), QByteArray("target\n"));
    struct stat linked {
    }, target{};
    QCOMPARE(::stat(QFile::encodeName(links.destination() + "/h").constData(), &linked), 0);
    QCOMPARE(::stat(QFile::encodeName(links.destination() + "/b/f").constData(), &target), 0);
    QCOMPARE(linked.st_ino, target.st_ino);
  }

  void unpackDropsPrivileges() {
    const Sandbox box;
    WriteArchiveFile(box.input(), Container(kHeaderStart, HostileArchive("xattr", box)));
    QVERIFY(Unpack(box));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    auto mode = [&](const char* name) {
      struct stat st {};
      ::lstat(QFile::encodeName(box.destination() + "/" + name).constData(), &st);
      return st.st_mode & 07777;
    };
    QCOMPARE(mode("suid"), 0755 & ~mask);    // no set-user-id
    QCOMPARE(mode("locked"), 0600 & ~mask);  // the user may still read and write it
    QCOMPARE(mode("closed"), 0700 & ~mask);  // and enter and change this folder
    QCOMPARE(ReadArchiveFile(box.destination() + "/closed/inner"), QByteArray("in\n"));
    char names[256];
    QCOMPARE(::llistxattr(QFile::encodeName(box.destination() + "/tagged").constData(), names, sizeof names),
             ssize_t(0));
  }

  // Each is refused with a clear reason; the destination is gone and nothing beside it changed.
  void unpackRefusesHostileArchives_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("path with ..") << "dotdot"
                                  << R"(entry "../outside/victim" leads outside the destination folder)";
    QTest::newRow("inner ..") << "dotdot-inner"
                              << R"(entry "fixtures/../../outside/new" leads outside)";
    QTest::newRow("absolute path") << "absolute"
                                   << "/outside/victim\" has an absolute path";
    QTest::newRow("link out, file through it")
        << "symlink-out"
        << R"(symbolic link "link" leads outside the destination folder (to "../outside"))";
    QTest::newRow("absolute link") << "symlink-absolute"
                                   << R"(symbolic link "link" leads outside)";
    QTest::newRow("link over a file name") << "symlink-file-out"
                                           << R"(symbolic link "victim" leads outside)";
    QTest::newRow("file through a link inside") << "symlink-through-inside"
                                                << R"(entry "link/file" leads through a symbolic link)";
    QTest::newRow("chain of links") << "symlink-chain"
                                    << R"(symbolic link "x" leads outside)";
    QTest::newRow("hard link out") << "hardlink-out"
                                   << R"(hard link target "../outside/victim" leads outside)";
    QTest::newRow("absolute hard link") << "hardlink-absolute"
                                        << "/outside/victim\" has an absolute path";
    QTest::newRow("hard link to a link") << "hardlink-to-symlink"
                                         << R"(hard link "hl" does not lead to a file unpacked before it)";
    QTest::newRow("FIFO") << "fifo"
                          << R"(entry "pipe" is a device, FIFO or socket)";
    QTest::newRow("device") << "device"
                            << R"(entry "null" is a device, FIFO or socket)";
    QTest::newRow("huge entry") << "huge"
                                << R"(entry "media/huge.bin" is larger than the limit of 8589934592 bytes)";
    QTest::newRow("truncated") << "truncated"
                               << "reader.ReadData failed with \"-30:Truncated tar archive";
  }

  void unpackRefusesHostileArchives() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const Sandbox box;
    WriteArchiveFile(box.input(), Container(kHeaderStart + "2.0.0", HostileArchive(kind, box)));
    auto expected = Snapshot(box.dir.path());
    expected.remove("project");
    ScopedLog log;
    QVERIFY(!Unpack(box));
    QVERIFY2(log.all().startsWith("UnpackProject: ") && log.all().contains(reason), qPrintable(log.all()));
    QCOMPARE(Snapshot(box.dir.path()), expected);
  }

  void unpackRefusesOtherContainers_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("prefix without NUL") << QByteArray("Vestro 2 Data File v1.1 and no terminator")
                                        << "\"input.vs2\" is not a tar archive, plain or compressed with bzip2"
                                        << false;
    QTest::newRow("header, no archive") << QByteArray("Vestro 2 x\0garbage that is no tar", 34)
                                        << "\"input.vs2\" is not a tar archive" << false;
    QTest::newRow("zip") << QByteArray("PK\3\4 something") << "File format not understood = " << true;
    QTest::newRow("empty file") << QByteArray() << "File format not understood = " << true;
    QTest::newRow("short prefix") << QByteArray("Vestro") << "File format not understood = " << true;
  }

  void unpackRefusesOtherContainers() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QFETCH(bool, dialog);
    const Sandbox box;
    WriteArchiveFile(box.input(), content);
    RecordingPresenter presenter;
    ScopedLog log;
    QVERIFY(!Unpack(box));
    QVERIFY2(log.all().startsWith("UnpackProject: " + reason), qPrintable(log.all()));
    QVERIFY(!QFileInfo::exists(box.destination()));
    QCOMPARE(presenter.messages(),
             dialog ? QStringList{"The format of this Vestro file is not recognized.  It cannot be opened."}
                    : QStringList());
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
  }

  // Only tar, plain or bzip2-compressed, is read: every other format or compression the archive
  // library knows is refused with its reason, and nothing is left.
  void unpackRefusesOtherFormats_data() {
    QTest::addColumn<QStringList>("command");
    QTest::newRow("zip") << QStringList{"/usr/bin/bsdtar", "--format", "zip", "-cf"};
    QTest::newRow("cpio") << QStringList{"/usr/bin/bsdtar", "--format", "cpio", "-cf"};
    QTest::newRow("7-Zip") << QStringList{"/usr/bin/bsdtar", "--format", "7zip", "-cf"};
    QTest::newRow("gzip tar") << QStringList{"/usr/bin/tar", "-czf"};
    QTest::newRow("xz tar") << QStringList{"/usr/bin/tar", "-cJf"};
  }

  void unpackRefusesOtherFormats() {
    QFETCH(QStringList, command);
    QTemporaryDir work;
    WriteArchiveFile(work.path() + "/show/show.cfg", "x\n");
    const QString archive = work.path() + "/peer";
    const QString program = command.takeFirst();
    QCOMPARE(Run(program, command + QStringList{archive, "-C", work.path() + "/show", "."}), QByteArray());
    const Sandbox box;
    WriteArchiveFile(box.input(), Container(kHeaderStart, ReadArchiveFile(archive)));
    VestroProjectArchiver::UnpackFailure failure;
    QVERIFY(!VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure));
    QCOMPARE(failure.reason, QStringLiteral("\"input.vs2\" is not a tar archive, plain or compressed with bzip2"));
    QCOMPARE(failure.kind, VestroProjectArchiver::UnpackFailure::Kind::Refused);
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
  }

  // The data of entries that are not files counts against what the archive may decompress to,
  // as do the files' own bytes; the unpack stops there and leaves nothing.
  void unpackBoundsDecompressedBytes_data() {
    QTest::addColumn<QByteArray>("archive");
    const QByteArray block(2 << 20, 'x');
    // A GNU tar folder ("D") carries a listing of its contents.
    QTest::newRow("folder carrying data") << TarEntry("d/", 'D', block + block) + TarEnd();
    QByteArray many;
    for (int i = 0; i < 8; ++i) many += TarEntry("d" + QByteArray::number(i) + "/", 'D', block.left(512 * 1024));
    QTest::newRow("folders each carrying some") << many + TarEnd();
    QTest::newRow("files and a folder") << TarEntry("a", '0', block.left(900 * 1024)) + TarEntry("d/", 'D', block) +
                                               TarEntry("b", '0', block.left(900 * 1024)) + TarEnd();
  }

  void unpackBoundsDecompressedBytes() {
    QFETCH(QByteArray, archive);
    const Sandbox box;
    WriteArchiveFile(box.input(), Bzip2(archive));
    const VestroProjectArchiver::UnpackBounds bounds{qint64(1) << 20, qint64(2) << 20, 10};
    QCOMPARE(bounds.decompressedBytes(), (qint64(3) << 20) + 10 * VestroProjectArchiver::kEntryOverheadBytes);
    VestroProjectArchiver::UnpackFailure failure;
    ScopedLog log;
    QVERIFY(!VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), bounds, &failure));
    QCOMPARE(failure.reason, QStringLiteral("the archive unpacks to more than 4 MB"));
    QCOMPARE(failure.kind, VestroProjectArchiver::UnpackFailure::Kind::Refused);
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
  }

  // Names are bounded in length and depth before anything is made; a refusal leaves nothing.
  void unpackBoundsNames_data() {
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("padding");  // bytes the sandbox's path is made longer by
    QTest::addColumn<QString>("reason");
    const QByteArray deep = QByteArray("a/").repeated(32);
    QTest::newRow("32 folders deep") << TarEntry(deep + "f", '0', "x") + TarEnd() << 0 << QString();
    QTest::newRow("33 folders deep") << TarEntry(deep + "a/f", '0', "x") + TarEnd() << 0
                                     << "lies more than 32 folders deep";
    QTest::newRow("deep chain of folders") << NestedFolders(2000) + TarEnd() << 0 << "lies more than 32 folders deep";
    QTest::newRow("deep folder after files")
        << TarEntry("a/f", '0', "x") + TarEntry("a/b/", '5') + NestedFolders(40) + TarEnd() << 0
        << "lies more than 32 folders deep";
    const QByteArray longName = QByteArray("n").repeated(200) + '/' + QByteArray("m").repeated(200);
    QTest::newRow("1024-byte name") << TarEntry((longName + '/').repeated(2) + QByteArray("f").repeated(220), '0') +
                                           TarEnd()
                                    << 0 << QString();
    QTest::newRow("1025-byte name") << TarEntry((longName + '/').repeated(2) + QByteArray("f").repeated(221), '0') +
                                           TarEnd()
                                    << 0 << "has a name longer than 1024 bytes";
    const QByteArray far = QByteArray("x").repeated(1025);
    QTest::newRow("link to a long name") << TarHeader("././@LongLink", 'K', far.size() + 1) + Padded(far + '\0') +
                                                TarEntry("l", '2', QByteArray(), far) + TarEnd()
                                         << 0 << "leads to a name longer than 1024 bytes";
    QTest::newRow("path past the system's") << TarEntry(longName + "/f", '0', "x") + TarEnd() << 3700
                                            << "would have a path longer than the 4095 bytes the system allows";
  }

  void unpackBoundsNames() {
    QFETCH(QByteArray, archive);
    QFETCH(int, padding);
    QFETCH(QString, reason);
    QTemporaryDir outer;
    QString base = outer.path();
    while (base.size() < outer.path().size() + padding) base += u'/' + QString(200, u'p');
    QVERIFY(QDir().mkpath(base + "/project"));
    const QString input = base + "/input.vs2";
    WriteArchiveFile(input, Container(kHeaderStart, archive));
    VestroProjectArchiver::UnpackFailure failure;
    ScopedLog log;
    QElapsedTimer clock;
    clock.start();
    const bool unpacked = VestroProjectArchiver::UnpackProject(input, QFileInfo(base + "/project"), {}, &failure);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    if (reason.isEmpty()) {
      QVERIFY2(unpacked, qPrintable(log.all()));
      return;
    }
    QVERIFY(!unpacked);
    QVERIFY2(failure.reason.contains(reason), qPrintable(failure.reason));
    QCOMPARE(failure.kind, VestroProjectArchiver::UnpackFailure::Kind::Refused);
    QCOMPARE(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList({"input.vs2"}));
  }

  // A raised cancel flag stops the unpack, which then leaves nothing; one never raised changes
  // nothing.
  void unpackCancelled() {
    QTemporaryDir work;
    MakeShow(work.path() + "/show");
    const Sandbox box;
    QVERIFY(VestroProjectArchiver::PackProject(work.path() + "/show", box.input()));
    std::atomic<bool> cancelled = true;
    VestroProjectArchiver::UnpackFailure failure;
    QVERIFY(!VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure, &cancelled));
    QCOMPARE(failure.kind, VestroProjectArchiver::UnpackFailure::Kind::Cancelled);
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
    cancelled = false;
    QVERIFY(QDir().mkpath(box.destination()));
    QVERIFY(VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure, &cancelled));
    QCOMPARE(Snapshot(box.destination()), Snapshot(work.path() + "/show"));
  }

  void unpackLeavesForeignFolderAlone() {
    const Sandbox box;
    WriteArchiveFile(box.destination() + "/keep.txt", "someone's file");
    WriteArchiveFile(box.input(), Container(kHeaderStart, HostileArchive("duplicate", box)));
    ScopedLog log;
    QVERIFY(!Unpack(box));
    QVERIFY(log.all().contains("destination folder is missing or not empty"));
    QCOMPARE(Snapshot(box.destination(), false),
             (QMap<QString, QString>{{"keep.txt", Snapshot(box.destination(), false)["keep.txt"]}}));
    QCOMPARE(ReadArchiveFile(box.destination() + "/keep.txt"), QByteArray("someone's file"));
  }

  // Two unpacks at once, one on another thread, neither disturbing the other nor the process.
  void concurrentUnpacks() {
    QTemporaryDir work;
    MakeShow(work.path() + "/show");
    const QString cwd = QDir::currentPath();
    const Sandbox first, second;
    QVERIFY(VestroProjectArchiver::PackProject(work.path() + "/show", first.input()));
    QVERIFY(QFile::copy(first.input(), second.input()));
    bool firstDone = false, secondDone = false;
    std::thread worker([&] { secondDone = Unpack(second); });
    firstDone = Unpack(first);
    worker.join();
    QVERIFY(firstDone);
    QVERIFY(secondDone);
    QCOMPARE(QDir::currentPath(), cwd);
    const auto expected = Snapshot(work.path() + "/show");
    QCOMPARE(Snapshot(first.destination()), expected);
    QCOMPARE(Snapshot(second.destination()), expected);
  }

 private:
  static QString StripSlash(QString name) { return name.endsWith('/') ? name.chopped(1) : name; }
  static qsizetype IndexOf(const QStringList& names, const QString& folder) {
    const qsizetype plain = names.indexOf(folder);
    return plain >= 0 ? plain : names.indexOf(folder + '/');
  }
};

VS_TEST(VestroProjectArchiverTest)
#include "VestroProjectArchiver_test.moc"
