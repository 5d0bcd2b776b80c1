#include <archive_entry.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "DebugExtensions.h"
#include "FolderHandle.h"
#include "HostileArchives.h"
#include "PeakMemory.h"
#include "ProcessorTime.h"
#include "ProjectBounds.h"
#include "RecordingPresenter.h"
#include "ScopedLog.h"
#include "TestRegistry.h"
#include "TestSupport.h"
#include "VestroProjectArchiver.h"
#include "WaitGuard.h"

using HostileArchives::Bzip2;
using HostileArchives::NestedFolders;
using HostileArchives::Padded;
using HostileArchives::TarEnd;
using HostileArchives::TarEntry;
using HostileArchives::TarHeader;

namespace {
const QByteArray kHeaderStart = "Vestro 2 Data File v1.1, Created by Vestro Studio v";
using HostileArchives::kFixedTime;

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

// A sandbox holding the destination folder and, beside it, a folder hostile entries aim at; with
// `padding`, both lie that many bytes deeper than the temporary folder (its path, which the names
// of some hostile entries hold, is as long as the machine makes it).
struct Sandbox {
  explicit Sandbox(int padding = 0) : root(dir.path() + (padding ? u'/' + QString(padding - 1, u'p') : QString())) {
    WriteArchiveFile(outside() + "/victim", "original\n");
    QDir().mkpath(destination());
  }
  QString outside() const { return root + "/outside"; }
  QString destination() const { return root + "/project"; }
  QString input() const { return root + "/input.vs2"; }
  QTemporaryDir dir;
  QString root;
};

// Its entries aim at `outside`, the sandbox's folder beside the project unless another path to it.
QByteArray HostileArchive(const QString& kind, const Sandbox& box, const QString& outside = QString()) {
  const QString path = box.root + "/hostile.tar";
  Run(QStringLiteral("/usr/bin/python3"),
      {TestSupport::SupportDir() + "/make_tar.py", kind, path, outside.isEmpty() ? box.outside() : outside});
  const QByteArray data = ReadArchiveFile(path);
  QFile::remove(path);
  return data;
}

bool Unpack(const Sandbox& box) {
  return VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()));
}

// What the calling thread reads from files (read() and pread()) from its making on, as the kernel
// counts it; its own looks at the count are not counted.
class ThreadReads {
 public:
  ThreadReads() : mStart(Look(true)) {}
  qint64 bytes() const { return Look(false) - mStart; }

 private:
  // What the thread has read so far, with or without this look's own read.
  static qint64 Look(bool withOwn) {
    char text[1024];
    const int fd = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd >= 0 ? ::read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0) ::close(fd);
    if (n <= 0) return -1;
    text[n] = '\0';
    const char* rchar = std::strstr(text, "rchar: ");
    return rchar ? std::strtoll(rchar + 7, nullptr, 10) + (withOwn ? qint64(n) : 0) : -1;
  }
  qint64 mStart;
};

// The archive part of a packed file: everything after the header line and its NUL.
QByteArray ArchivePart(const QByteArray& packed) { return packed.mid(packed.indexOf('\0') + 1); }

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

  // A pack followed from another thread counts the bytes it packed against those its survey found;
  // a raised cancel stops it with the old file as it was and no refusal said.
  void packFollowedAndCancelled() {
    QTemporaryDir work;
    const QString source = work.path() + "/show";
    MakeShow(source);
    qint64 bytes = 0;
    QDirIterator files(source, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) bytes += files.nextFileInfo().size();
    const QString destination = work.path() + "/show.vs2";
    VestroProjectArchiver::PackProgress progress;
    QVERIFY(VestroProjectArchiver::PackProjectWithProgress(source, destination, progress));
    QCOMPARE(progress.total.load(), bytes);
    QCOMPARE(progress.done.load(), bytes);

    WriteArchiveFile(destination, "previous");
    VestroProjectArchiver::PackProgress cancelled;
    cancelled.cancelled = true;
    QString refusal = "unset";
    ScopedLog log;
    QVERIFY(!VestroProjectArchiver::PackProjectWithProgress(source, destination, cancelled, &refusal));
    QVERIFY(refusal.isEmpty());
    QVERIFY2(log.all().contains("PackProject: the pack was cancelled"), qPrintable(log.all()));
    QCOMPARE(ReadArchiveFile(destination), QByteArray("previous"));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"show", "show.vs2"}));
  }

  // A stop is heard up to the moment the whole file would replace the old one, even by a pack that
  // looks at no entry (an empty show) and so never at its cancel; from that moment on the stop is
  // refused, and its answer says the file is replaced. A cancel raised by itself is heard there too.
  void stopHeardUntilTheFileReplacesTheOld_data() {
    QTest::addColumn<QString>("show");  // "empty", or "filled"
    QTest::addColumn<QString>("stop");  // "Stop", or "cancel" (the flag raised by itself)
    QTest::newRow("empty show, Stop") << "empty" << "Stop";
    QTest::newRow("empty show, cancel") << "empty" << "cancel";
    QTest::newRow("filled show, Stop") << "filled" << "Stop";
  }
  void stopHeardUntilTheFileReplacesTheOld() {
    QFETCH(QString, show);
    QFETCH(QString, stop);
    QTemporaryDir work;
    const QString source = work.path() + "/show";
    if (show == "empty")
      QVERIFY(QDir().mkpath(source));
    else
      MakeShow(source);
    const QString destination = work.path() + "/show.vs2";
    WriteArchiveFile(destination, "previous");
    VestroProjectArchiver::PackProgress stopped;
    if (stop == "Stop")
      QVERIFY(stopped.Stop());
    else
      stopped.cancelled = true;
    QVERIFY(!VestroProjectArchiver::PackProjectWithProgress(source, destination, stopped));
    QCOMPARE(ReadArchiveFile(destination), QByteArray("previous"));
    QVERIFY(!stopped.replacing());
    QVERIFY(stopped.Stop());
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"show", "show.vs2"}));

    VestroProjectArchiver::PackProgress whole;
    QVERIFY(VestroProjectArchiver::PackProjectWithProgress(source, destination, whole));
    QVERIFY(whole.replacing());
    QVERIFY(!whole.Stop());
    QVERIFY(ReadArchiveFile(destination) != QByteArray("previous"));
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

  // Every shape a user or a page can put into a project comes back from the file Save writes;
  // what the one table of bounds refuses is refused where it would be packed, before anything
  // is written, and where it would be unpacked, each with the table's reason.
  void saveWritesWhatOpenReads_data() {
    QTest::addColumn<QStringList>("paths");  // below the show folder; a folder's ends in "/"
    const qsizetype depth = ProjectBounds::kMaxDepth;
    // A path of exactly `bytes` bytes in names of 100.
    const auto pathOf = [](qsizetype bytes) {
      QString path;
      while (bytes - path.size() > 101) path += QString(100, u'n') + u'/';
      return path + QString(bytes - path.size(), u'f');
    };
    const qsizetype longest = ProjectBounds::kMaxNameBytes;
    QTest::newRow("deepest file") << QStringList{QStringLiteral("d/").repeated(depth) + "f"};
    QTest::newRow("deepest folder") << QStringList{QStringLiteral("d/").repeated(depth + 1)};
    QTest::newRow("file a folder deeper") << QStringList{QStringLiteral("d/").repeated(depth + 1) + "f"};
    QTest::newRow("folder a folder deeper") << QStringList{QStringLiteral("d/").repeated(depth + 2)};
    QTest::newRow("longest file name") << QStringList{pathOf(longest)};
    QTest::newRow("file name a byte longer") << QStringList{pathOf(longest + 1)};
    QTest::newRow("longest folder name") << QStringList{pathOf(longest) + u'/'};
    QTest::newRow("folder name a byte longer") << QStringList{pathOf(longest + 1) + u'/'};
    // Bytes, not letters: names of 100 letters of two bytes and a slash, 201 bytes each.
    QTest::newRow("longest name in letters of two bytes") << QStringList{
        (QStringLiteral("ü").repeated(100) + u'/').repeated(4) + QStringLiteral("ö").repeated((longest - 4 * 201) / 2)};
    QTest::newRow("letters of two bytes a byte longer")
        << QStringList{(QStringLiteral("ü").repeated(100) + u'/').repeated(4) +
                       QStringLiteral("ö").repeated((longest - 4 * 201) / 2) + u'f'};
    QStringList many;
    for (int i = 0; i < 3000; ++i) many << QStringLiteral("cues/Stack %1/%2.cue").arg(i / 100).arg(i % 100);
    QTest::newRow("many files") << many;
    QTest::newRow("empty folders") << QStringList{"empty/", "a/b/c/", "cues/Main/"};
    QTest::newRow("odd names") << QStringList{"with blank",
                                              " leading blank",
                                              QStringLiteral("Bühne.txt"),
                                              QStringLiteral("日本語/ショー"),
                                              QStringLiteral("🎭.cue"),
                                              "quote\"s and 'apostrophes'",
                                              "back\\slash",
                                              "-dash",
                                              "tab\tname",
                                              "new\nline",
                                              "trailing dot.",
                                              "#hash %41 &amp; *?[]",
                                              QString(255, u'x'),
                                              "a b/c d/e f"};
  }

  void saveWritesWhatOpenReads() {
    QFETCH(QStringList, paths);
    QTemporaryDir work;
    const QString source = work.path() + "/show";
    QVERIFY(QDir().mkpath(source));
    QString refused;         // what the table says of the first path it refuses
    QByteArray refusedName;  // that path's name in an archive
    QByteArray archive;      // the paths as an archive written by hand
    for (const QString& path : paths) {
      const bool folder = path.endsWith(u'/');
      if (folder)
        QVERIFY(QDir().mkpath(source + u'/' + path));
      else
        WriteArchiveFile(source + u'/' + path, path.toUtf8());
      const QByteArray name = "./" + QFile::encodeName(path);
      archive += TarEntry(name, folder ? '5' : '0', folder ? QByteArray() : path.toUtf8());
      if (refused.isEmpty()) {
        refused = ProjectBounds::RefusedPath(path);
        refusedName = name;
      }
    }
    const QString packed = work.path() + "/show.vs2";
    QString refusal;
    ScopedLog log;
    const bool saved = VestroProjectArchiver::PackProject(source, packed, &refusal);
    QCOMPARE(saved, refused.isEmpty());
    const Sandbox box;
    if (saved) {
      QVERIFY(refusal.isEmpty());
      QVERIFY(QFile::copy(packed, box.input()));
      QVERIFY2(Unpack(box), qPrintable(log.all()));
      QCOMPARE(Snapshot(box.destination()), Snapshot(source));
      return;
    }
    QVERIFY2(refusal.contains(refused), qPrintable(refusal));
    QVERIFY(!QFileInfo::exists(packed));
    // The file Save would have written is refused by the unpack for the same bound.
    WriteArchiveFile(box.input(), Container(kHeaderStart, archive + TarEnd()));
    VestroProjectArchiver::UnpackFailure failure;
    QVERIFY(!VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure));
    const QString bound = ProjectBounds::RefusedEntryName(refusedName);
    QVERIFY(!bound.isEmpty());
    QVERIFY2(failure.reason.contains(bound), qPrintable(failure.reason));
  }

  // What a pack counts for the headers it writes is what the unpack's tar reader consumes for
  // them, name by name (short and long, of files, folders and links and their targets, about the
  // lengths where GNU tar starts a long name): so a show whose headers Save takes, Open reads.
  void packCountsTheHeadersOpenReads_data() {
    QTest::addColumn<QString>("kind");  // "file", "folder" or "link"
    QTest::addColumn<int>("nameBytes");  // of its path in the show
    QTest::addColumn<int>("targetBytes");  // of a link's target
    for (const int bytes : {1, 96, 97, 98, 99, 100, 101, 510, 511, 512, 1023, 1024}) {
      QTest::addRow("file of %d bytes", bytes) << "file" << bytes << 0;
      QTest::addRow("folder of %d bytes", bytes) << "folder" << bytes << 0;
    }
    for (const int bytes : {1, 99, 100, 101, 511, 512, 1024}) QTest::addRow("link to %d bytes", bytes) << "link" << 60 << bytes;
  }

  void packCountsTheHeadersOpenReads() {
    QFETCH(QString, kind);
    QFETCH(int, nameBytes);
    QFETCH(int, targetBytes);
    QTemporaryDir work;
    const QString source = work.path() + "/show";
    // A path of `nameBytes` in names of 100.
    QString path;
    while (nameBytes - path.size() > 101) path += QString(100, u'n') + u'/';
    path += QString(nameBytes - path.size(), u'f');
    const QString at = source + u'/' + path;
    QVERIFY(QDir().mkpath(QFileInfo(at).path()));
    if (kind == "file") WriteArchiveFile(at, "x");
    if (kind == "folder") QVERIFY(QDir().mkpath(at));
    if (kind == "link") QVERIFY(QFile::link(QString(targetBytes, u't'), at));
    VestroProjectArchiver::ProjectTally tally;
    QVERIFY(!tally.AddFolderContents(source));
    const Sandbox box;
    QVERIFY(VestroProjectArchiver::PackProject(source, box.input()));
    VestroProjectArchiver::UnpackWork read;
    ScopedLog log;
    QVERIFY2(VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, nullptr, nullptr,
                                                  &read),
             qPrintable(log.all()));
    QCOMPARE(read.headerBytes, tally.headerBytes());
  }

  // What a project file may hold for the headers of its entries, Save holds a show to: links of
  // 1024-byte names to 1024-byte targets take the most header each, 4608 bytes; 36,408 of them
  // pass the bound, and Save refuses them as Open refuses the file it would have written.
  void saveHoldsHeadersToWhatOpenReads() {
    const QByteArray target = QByteArray("t/").repeated(511) + "tt";  // 1024 bytes, inside the project
    // Below four folders of 200 bytes: 1024 bytes in all.
    QByteArray folder = "./";
    for (const char letter : {'a', 'b', 'c', 'd'}) folder += QByteArray(200, letter) + '/';
    const auto nameOf = [&](int i) { return folder + QByteArray::number(i).rightJustified(220, 'l'); };
    VestroProjectArchiver::ProjectTally tally;
    const qint64 most = ProjectBounds::kMaxHeaderTotalBytes / 4608;
    for (qint64 i = 0; i < most; ++i) QVERIFY(!tally.Admit(nameOf(int(i)), AE_IFLNK, 0, target, 4));
    QCOMPARE(tally.headerBytes(), most * 4608);
    const std::optional<VestroProjectArchiver::ProjectTally::Refusal> refusal =
        tally.Admit(nameOf(int(most)), AE_IFLNK, 0, target, 4);
    QVERIFY(refusal);
    QCOMPARE(refusal->kind, VestroProjectArchiver::UnpackFailure::Kind::Refused);
    QCOMPARE(refusal->sentence, QStringLiteral("The show's files and folders have longer names together than a "
                                               "project file may hold: their headers would take more than 160 MB."));
    // The same entries as an archive: refused by Open before anything is made.
    const Sandbox box;
    QVERIFY(HostileArchives::WriteContainer(box.input(), most + 1,
                                            [&](qint64 i) { return TarEntry(nameOf(int(i)), '2', QByteArray(), target); }));
    VestroProjectArchiver::UnpackFailure failure;
    VestroProjectArchiver::UnpackWork work;
    QVERIFY(!VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure, nullptr,
                                                  &work));
    QVERIFY2(failure.reason.contains("the headers of the archive's entries take more than 160 MB together"),
             qPrintable(failure.reason));
    QCOMPARE(work.made, 0);
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
  }

  // What else no project file can hold is refused before anything is written, saying why, and the
  // file that was there stays as it was.
  void packRefusesWhatOpenWouldRefuse_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("FIFO") << "fifo"
                          << R"("media/pipe" is a device, FIFO or socket, which a project cannot hold.)";
    QTest::newRow("link leading out") << "link out"
                                      << R"("plugins/current" is a symbolic link that leads out of the project )"
                                         R"((to "../../elsewhere").)";
    QTest::newRow("absolute link") << "absolute link"
                                   << R"("plugins/current" is a symbolic link that leads out of the project )"
                                      R"((to "/etc/passwd").)";
    QTest::newRow("link to a long name")
        << "long link"
        << R"("plugins/current" is a symbolic link that leads to a name longer than 1024 bytes.)";
    QTest::newRow("file a byte past the bound")
        << "huge file"
        << R"("media/huge.bin" is larger than the 8192 MB a project's file may have.)";
    QTest::newRow("files past the total") << "huge files"
                                          << "The show's files are larger than the 32768 MB a project file may hold.";
    QTest::newRow("an entry past the bound")
        << "many"
        << "The show holds more than the 100000 files and folders a project file may hold.";
  }

  void packRefusesWhatOpenWouldRefuse() {
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir work;
    const QString source = work.path() + "/show";
    WriteArchiveFile(source + "/show.cfg", "x\n");
    QVERIFY(QDir().mkpath(source + "/media"));
    QVERIFY(QDir().mkpath(source + "/plugins"));
    const QByteArray link = QFile::encodeName(source + "/plugins/current");
    // Files of gigabytes with nothing on the disk: the pack never reads them.
    const auto sparseFile = [&](const QString& name, qint64 size) {
      QFile file(source + "/media/" + name);
      QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size));
    };
    if (kind == u"fifo") {
      QCOMPARE(::mkfifo(QFile::encodeName(source + "/media/pipe").constData(), 0600), 0);
    } else if (kind == u"link out") {
      QCOMPARE(::symlink("../../elsewhere", link.constData()), 0);
    } else if (kind == u"absolute link") {
      QCOMPARE(::symlink("/etc/passwd", link.constData()), 0);
    } else if (kind == u"long link") {
      QCOMPARE(::symlink(QByteArray("x").repeated(ProjectBounds::kMaxNameBytes + 1).constData(), link.constData()), 0);
    } else if (kind == u"huge file") {
      sparseFile("huge.bin", ProjectBounds::kMaxEntryBytes + 1);
    } else if (kind == u"huge files") {
      for (int i = 0; i < 5; ++i)
        sparseFile(QStringLiteral("part%1.bin").arg(i), ProjectBounds::kMaxTotalBytes / 5 + 1);
    } else {
      // "show.cfg", "media", "plugins" and "many" are four.
      const QByteArray folder = QFile::encodeName(source + "/many/");
      QVERIFY(QDir().mkpath(source + "/many"));
      for (qint64 i = 0; i < ProjectBounds::kMaxEntries - 3; ++i) {
        const int fd = ::open((folder + QByteArray::number(i)).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
      }
    }
    const QString destination = work.path() + "/show.vs2";
    WriteArchiveFile(destination, "previous");
    QString said;
    ScopedLog log;
    QVERIFY(!VestroProjectArchiver::PackProject(source, destination, &said));
    QCOMPARE(said, refusal);
    QVERIFY2(log.all().startsWith("PackProject: "), qPrintable(log.all()));
    QCOMPARE(ReadArchiveFile(destination), QByteArray("previous"));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"show", "show.vs2"}));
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

  // Archives the peers make, in the container forms, unpack to the tree they were made from, and
  // the file is read and decompressed once, as a peer extracting it reads it.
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
    const QByteArray tar = ReadArchiveFile(archive);
    WriteArchiveFile(box.input(), header.isNull() ? tar : Container(header, tar));
    // What the tar archive is, decompressed.
    const QByteArray plain = tar.startsWith("BZh") ? Run(QStringLiteral("/usr/bin/bzip2"), {"-dc", archive}) : tar;
    ScopedLog log;
    VestroProjectArchiver::UnpackWork counted;
    const ThreadReads reads;
    QVERIFY2(VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, nullptr, nullptr,
                                                  &counted),
             qPrintable(log.all()));
    const qint64 read = reads.bytes();
    QCOMPARE(Snapshot(box.destination()), Snapshot(work.path() + "/show"));
    // Decompressed once, to the archive's end (the tar reader may leave the padding after it unread,
    // less than a block); each read counted where it is made. A compressed file is read once, and
    // what the survey kept of it is read back once; a plain one is read by the survey for its
    // headers (here, with small files among them, nearly whole) and once more by the unpack.
    const auto once = [](qint64 bytes, qint64 whole) { return whole - 64 * 1024 < bytes && bytes <= whole; };
    const qint64 size = QFileInfo(box.input()).size();
    QVERIFY2(once(counted.decompressedBytes, plain.size()),
             qPrintable(QStringLiteral("%1 of %2 bytes").arg(counted.decompressedBytes).arg(plain.size())));
    if (tar.startsWith("BZh")) {
      QVERIFY2(once(counted.readBytes, size),
               qPrintable(QStringLiteral("%1 of %2 bytes").arg(counted.readBytes).arg(size)));
      QCOMPARE(counted.replayedBytes, counted.decompressedBytes);
    } else {
      QVERIFY2(size < counted.readBytes && counted.readBytes <= 2 * size,
               qPrintable(QStringLiteral("%1 of %2 bytes").arg(counted.readBytes).arg(size)));
      QCOMPARE(counted.replayedBytes, 0);
    }
    QCOMPARE(counted.readBytes + counted.replayedBytes, read);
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

  // Each is refused with a clear reason, which names the entry whole (some names hold the path of
  // the folder beside the project, written "<outside>" here, of 200 bytes and more); the
  // destination is gone and nothing beside it changed.
  void unpackRefusesHostileArchives_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("path with ..") << "dotdot"
                                  << R"(entry "../outside/victim" leads outside the destination folder)";
    QTest::newRow("inner ..") << "dotdot-inner"
                              << R"(entry "fixtures/../../outside/new" leads outside)";
    QTest::newRow("absolute path") << "absolute"
                                   << R"(entry "<outside>/victim" has an absolute path)";
    QTest::newRow("link out, file through it") << "symlink-out"
                                               << R"(symbolic link "link" leads out of the project (to "../outside"))";
    QTest::newRow("absolute link") << "symlink-absolute"
                                   << R"(symbolic link "link" leads out of the project (to "<outside>"))";
    QTest::newRow("link over a file name") << "symlink-file-out"
                                           << R"(symbolic link "victim" leads out of the project)";
    QTest::newRow("file through a link inside") << "symlink-through-inside"
                                                << R"(entry "link/file" leads through a symbolic link)";
    QTest::newRow("chain of links") << "symlink-chain"
                                    << R"(symbolic link "x" leads out of the project)";
    QTest::newRow("hard link out") << "hardlink-out"
                                   << R"(hard link target "../outside/victim" leads outside)";
    QTest::newRow("absolute hard link") << "hardlink-absolute"
                                        << R"(hard link target "<outside>/victim" has an absolute path)";
    QTest::newRow("hard link to a link") << "hardlink-to-symlink"
                                         << R"(hard link "hl" does not lead to a file unpacked before it)";
    QTest::newRow("FIFO") << "fifo"
                          << R"(entry "pipe" is a device, FIFO or socket)";
    QTest::newRow("device") << "device"
                            << R"(entry "null" is a device, FIFO or socket)";
    QTest::newRow("huge entry") << "huge"
                                << R"(entry "media/huge.bin" is larger than the 8192 MB a file may have)";
    QTest::newRow("truncated") << "truncated"
                               << "the archive is damaged: it ends early";
  }

  void unpackRefusesHostileArchives() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const Sandbox box(200);
    // The entries aim at the folder beside the project through this process's handle of the
    // sandbox, whose path is as long whatever the temporary folder's: through that folder's path
    // a long one would make them names past a kilobyte, refused for their length alone.
    const FileDescriptor sandbox(
        ::open(QFile::encodeName(box.dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QVERIFY(sandbox.valid());
    const QString outside =
        QStringLiteral("/proc/self/fd/%1").arg(sandbox.get()) + box.outside().mid(box.dir.path().size());
    reason.replace(QStringLiteral("<outside>"), outside);
    WriteArchiveFile(box.input(), Container(kHeaderStart + "2.0.0", HostileArchive(kind, box, outside)));
    auto expected = Snapshot(box.root);
    expected.remove("project");
    ScopedLog log;
    QVERIFY(!Unpack(box));
    QVERIFY2(log.all().startsWith("UnpackProject: ") && log.all().contains(reason), qPrintable(log.all()));
    QCOMPARE(Snapshot(box.root), expected);
  }

  // A file of no container the unpack knows is refused as such, in the words its callers tell
  // the person; the unpack itself shows nothing (each caller tells it once, in its own message).
  void unpackRefusesOtherContainers_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("recognised");
    QTest::newRow("prefix without NUL") << QByteArray("Vestro 2 Data File v1.1 and no terminator")
                                        << "\"input.vs2\" is not a tar archive, plain or compressed with bzip2"
                                        << true;
    QTest::newRow("header, no archive") << QByteArray("Vestro 2 x\0garbage that is no tar", 34)
                                        << "\"input.vs2\" is not a tar archive" << true;
    QTest::newRow("zip") << QByteArray("PK\3\4 something") << "File format not understood = " << false;
    QTest::newRow("empty file") << QByteArray() << "File format not understood = " << false;
    QTest::newRow("short prefix") << QByteArray("Vestro") << "File format not understood = " << false;
  }

  void unpackRefusesOtherContainers() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QFETCH(bool, recognised);
    const Sandbox box;
    WriteArchiveFile(box.input(), content);
    RecordingPresenter presenter;
    ScopedLog log;
    VestroProjectArchiver::UnpackFailure failure;
    QVERIFY(!VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure));
    QVERIFY2(log.all().startsWith("UnpackProject: " + reason), qPrintable(log.all()));
    QVERIFY(!QFileInfo::exists(box.destination()));
    QVERIFY(presenter.shown.isEmpty());
    QCOMPARE(failure.kind == VestroProjectArchiver::UnpackFailure::Kind::NotRecognised, !recognised);
    if (!recognised)
      QCOMPARE(VestroProjectArchiver::FailureSentence(failure),
               QStringLiteral("The format of this Vestro file is not recognized.  It cannot be opened."));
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

  // Shapes nobody listed, as project files and as packages (a caller's narrower bounds): every
  // prefix a library may take for structure, sparse files in each form, headers of every kind
  // far past what one entry's headers may take, folders and links that carry data, many entries
  // and one huge one, deep and wide, damaged compression, and values at, one past and far past
  // each bound. None may crash, take long or take much memory, and each refusal says why.
  void unpackHostileShapes_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("package");
    QTest::addColumn<QString>("reason");  // empty: unpacked
    using namespace HostileArchives;
    const auto row = [](const char* name, const QByteArray& file, bool package, const QString& reason) {
      QTest::newRow(qPrintable(QString::fromLatin1(package ? "package: " : "project: ") + QLatin1String(name)))
          << file << package << reason;
    };
    const auto both = [&](const char* name, const QByteArray& file, const QString& reason) {
      row(name, file, false, reason);
      row(name, file, true, reason);
    };
    QByteArray noise(4096, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) >> 3 ^ i);
    const QByteArray file = TarEntry("show.cfg", '0', "x\n");
    const QString notTar = QStringLiteral("is not a tar archive, plain or compressed with bzip2");
    const QString headers = QStringLiteral("the headers of one entry take more than 256 KB");
    const QString sparse = QStringLiteral("is a sparse file");
    const QString carries = QStringLiteral("carries data, which only a file may");
    const QString entries = QStringLiteral("the archive holds more than 1000 files and folders");

    // What other archive formats and compressions start with, after the header line.
    const QList<std::pair<const char*, QByteArray>> prefixes{
        {"gzip", "\x1f\x8b\x08"},
        {"compress", "\x1f\x9d\x90"},
        {"xz",
         "\xfd"
         "7zXZ\0"},
        {"lzma", QByteArray("\x5d\0\0\x80\0", 5)},
        {"zstd", "\x28\xb5\x2f\xfd"},
        {"lz4", "\x04\x22\x4d\x18"},
        {"lzip", "LZIP\x01"},
        {"lzop", "\x89LZO\0\r\n\x1a\n"},
        {"lrzip", "LRZI\0"},
        {"grzip", "GRZipII\0\x02\x04:)"},
        {"uuencode", "begin 644 show.tar\n"},
        {"base64 uuencode", "begin-base64 644 show.tar\n"},
        {"rpm", "\xed\xab\xee\xdb"},
        {"cpio", "070707"},
        {"new cpio", "070701"},
        {"binary cpio", "\xc7\x71"},
        {"ar", "!<arch>\n"},
        {"zip", "PK\x03\x04"},
        {"7-Zip", "7z\xbc\xaf\x27\x1c"},
        {"rar", QByteArray("Rar!\x1a\x07\0", 7)},
        {"cab", QByteArray("MSCF\0\0\0\0", 8)},
        {"xar", "xar!"},
        {"lha", "\0\0-lh5-"},
        {"mtree", "#mtree\n"},
        {"warc", "WARC/1.0\r\n"},
        {"shell archive", "#!/bin/sh\n# This is a shell archive\n"},
    };
    for (const auto& [name, magic] : prefixes) both(name, Container(magic + noise), notTar);
    both("bzip2 name, then noise", Container("BZh91AY&SY" + noise), "the archive is damaged");
    both("bzip2 name alone, then noise", "BZh9" + noise, "the archive is damaged");

    // Compression that ends early, is damaged or holds no tar archive.
    // Three files a package may hold, in bzip2 blocks of 900 KB that nothing compresses.
    QByteArray random(900000, Qt::Uninitialized);
    QRandomGenerator numbers(7);
    for (qsizetype i = 0; i < random.size(); ++i) random[i] = char(numbers.bounded(256));
    const QByteArray compressed = Bzip2(file + TarEntry("a.bin", '0', random) + TarEntry("b.bin", '0', random) +
                                        TarEntry("c.bin", '0', random) + TarEnd());
    both("bzip2 cut in its first block", Container(compressed.left(200)), "the compressed data ends early");
    both("bzip2 alone, cut in its first block", compressed.left(200), "the compressed data ends early");
    both("bzip2 cut after whole blocks", Container(compressed.left(compressed.size() * 2 / 3)),
         "the compressed data ends early");
    QByteArray flipped = compressed;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    both("bzip2 with a damaged byte", Container(flipped), "the archive is damaged");
    both("bzip2 of no tar archive", Container(Bzip2(noise)), notTar);
    both("bzip2 of bzip2", Container(Bzip2(Bzip2(file + TarEnd()))), notTar);
    both("bzip2 of gzip", Container(Bzip2("\x1f\x8b\x08" + noise)), notTar);

    // Headers that stand before an entry, each far past what one entry's headers may take.
    for (const char type : {'L', 'K', 'x', 'g', 'X', 'A'})
      both(qPrintable(QStringLiteral("1 MB header '%1'").arg(QLatin1Char(type))),
           Container(Special(type, QByteArray(1000000, 'a')) + file + TarEnd()), headers);
    both("33 long names of 150 KB", Container(Special('L', QByteArray(150000, 'n')).repeated(33) + file + TarEnd()),
         headers);
    both("long name of 150 KB", Container(Special('L', QByteArray(150000, 'n')) + file + TarEnd()),
         "has a name longer than 1024 bytes");
    both("extended header of 150 KB",
         Container(Special('x', PaxRecord("comment", QByteArray(150000, 'c'))) + file + TarEnd()), QString());
    // Counted as the blocks (64 KB) are handed to the reader: within a block of the bound.
    both("extended header of 400 KB",
         Container(Special('x', PaxRecord("comment", QByteArray(400000, 'c'))) + file + TarEnd()), headers);

    // Sparse files, which nothing this program writes holds: refused, their maps never read whole.
    both("sparse 1.0, two pieces", Container(Sparse10({{0, 5}, {4096, 5}}, 0, 8192, "helloworld")), sparse);
    both("sparse 1.0, one empty piece", Container(Sparse10({{0, 0}}, 0, 1000, QByteArray())), sparse);
    // The library drops a piece past the file's end from what it reports: a hole all the same.
    both("sparse 1.0, a piece past its end", Container(Sparse10({{5000, 0}}, 0, 1000, QByteArray())), sparse);
    both("sparse 1.0, two pieces and 37,500 empty ones",
         Container(Sparse10({{0, 5}, {4096, 5}}, 37500, 8192, "helloworld")), sparse);
    // The library finds no piece in it: it is the empty file it claims to be.
    both("sparse 1.0 of nothing but 37,500 empty pieces", Container(Sparse10({}, 37500, 0, QByteArray())), QString());
    both("sparse 1.0, 16,777,216 empty pieces in bzip2", Container(Sparse10({}, 1 << 24, 0, QByteArray(), true)),
         headers);
    const QByteArray sparse00 = PaxRecord("GNU.sparse.size", "8192") + PaxRecord("GNU.sparse.numblocks", "2") +
                                PaxRecord("GNU.sparse.offset", "0") + PaxRecord("GNU.sparse.numbytes", "5") +
                                PaxRecord("GNU.sparse.offset", "4096") + PaxRecord("GNU.sparse.numbytes", "5");
    both("sparse 0.0", Container(Special('x', sparse00) + TarEntry("sparse.bin", '0', "helloworld") + TarEnd()),
         sparse);
    const auto sparse01 = [](const QByteArray& map, qint64 pieces) {
      return PaxRecord("GNU.sparse.size", "8192") + PaxRecord("GNU.sparse.numblocks", QByteArray::number(pieces)) +
             PaxRecord("GNU.sparse.map", map);
    };
    both("sparse 0.1",
         Container(Special('x', sparse01("0,5,4096,5", 2)) + TarEntry("sparse.bin", '0', "helloworld") + TarEnd()),
         sparse);
    both("sparse 0.1, a map of 400 KB",
         Container(Special('x', sparse01(QByteArray("0,0,").repeated(100000) + "0,0", 100001)) +
                   TarEntry("sparse.bin", '0', QByteArray()) + TarEnd()),
         headers);
    both("old sparse, two pieces",
         Container(OldSparseHeader({{0, 5}, {4096, 5}}, false, 8192, 10) + Padded("helloworld") + TarEnd()), sparse);
    // 4 pieces in the header, 21 in each extension block: 16,777,216 in all.
    both("old sparse, 16,777,216 empty pieces in bzip2",
         Container(Bzip2Repeated(OldSparseHeader({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, true, 0, 0),
                                 OldSparseExtension(true).repeated(2048), 390, OldSparseExtension(false) + TarEnd())),
         headers);

    // Folders and links carry no data in anything this program writes: refused at its first block.
    both("folder carrying 4 GiB of zeros in bzip2",
         Container(
             Bzip2Repeated(TarHeader("./media/", 'D', qint64(4) << 30), QByteArray(32 << 20, '\0'), 128, TarEnd())),
         carries);
    both("folder carrying a listing", Container(TarEntry("fixtures/", 'D', "Yprofile.json\n") + TarEnd()), carries);
    both("hard link carrying data",
         Container(TarEntry("a", '0', "hello") + Special('x', PaxRecord("path", "h")) + UstarHeader("h", '1', 5, "a") +
                   Padded("hello") + TarEnd()),
         carries);

    // One huge entry, each file's bound (a package's is 1 MB).
    row("file at the bound", Container(TarEntry("f", '0', QByteArray(1 << 20, 'x')) + TarEnd()), true, QString());
    row("file a byte past the bound", Container(TarEntry("f", '0', QByteArray((1 << 20) + 1, 'x')) + TarEnd()), true,
        "is larger than the 1 MB a file may have");
    row("file of 64 MB of zeros in bzip2",
        Container(Bzip2Repeated(TarHeader("f", '0', 64 << 20), QByteArray(1 << 20, '\0'), 64, TarEnd())), true,
        "is larger than the 1 MB a file may have");
    row("file of 64 GB whose data never comes",
        Container(Special('x', PaxRecord("size", QByteArray::number(qint64(64) << 30))) +
                  UstarHeader("media/huge.bin", '0', 0) + QByteArray(4096, '\0')),
        false, "is larger than the 8192 MB a file may have");
    // The files together (a package's may have 4 MB).
    const QByteArray megabyte = TarEntry("m", '0', QByteArray(1 << 20, 'x'));
    row("files at the total", Container(megabyte.repeated(4) + TarEnd()), true, QString());
    row("files a byte past the total", Container(megabyte.repeated(4) + TarEntry("b", '0', "x") + TarEnd()), true,
        "the archive's files are larger than the 4 MB they may have together");
    row("1000 files of 1 MB of zeros in bzip2",
        Container(Bzip2Repeated(QByteArray(), TarEntry("m", '0', QByteArray(1 << 20, '\0')), 1000, TarEnd())), true,
        "the archive's files are larger than the 4 MB they may have together");
    // Many small entries, and the folders made for them (a package may have 1000).
    QByteArray flat, withFolders, deep;
    for (int i = 0; i < 1000; ++i) flat += TarEntry("f" + QByteArray::number(i), '0');
    for (int i = 0; i < 500; ++i) withFolders += TarEntry("d" + QByteArray::number(i) + "/f", '0');
    for (int i = 0; i < 1000; ++i) deep += TarEntry(QByteArray("d/").repeated(31) + QByteArray::number(i) + '/', '5');
    row("entries at the bound", Container(flat + TarEnd()), true, QString());
    row("an entry past the bound", Container(flat + TarEntry("g", '0') + TarEnd()), true, entries);
    row("files in folders they make, at the bound", Container(withFolders + TarEnd()), true, QString());
    row("files in folders they make, one past", Container(withFolders + TarEntry("g", '0') + TarEnd()), true, entries);
    row("490,000 folders 32 deep in bzip2", Container(Bzip2Repeated(QByteArray(), deep, 490, TarEnd())), true, entries);
    QByteArray small;
    for (int i = 0; i < 20000; ++i) small += TarEntry("cues/Main/" + QByteArray::number(i) + ".cue", '0', "cue");
    row("20,000 small files", Container(Bzip2(small + TarEnd())), false, QString());
    // What the archive may decompress to, headers included (a package's: 13 MB).
    const QByteArray globalHeader = Special('g', PaxRecord("comment", QByteArray(150000, 'c')));
    QByteArray headed;
    for (int i = 0; i < 100; ++i) headed += globalHeader + TarEntry("f" + QByteArray::number(i), '0');
    row("100 files behind global headers of 150 KB", Container(headed + TarEnd()), true,
        "the archive unpacks to more than 13 MB");
    row("1000 files behind global headers of 150 KB in bzip2",
        Container(Bzip2Repeated(QByteArray(), globalHeader + TarEntry("f", '0'), 1000, TarEnd())), true,
        "the archive unpacks to more than 13 MB");
    // Names far past their bound, deep and long.
    both("name of 200 KB", Container(TarEntry(QByteArray(200000, 'n'), '0') + TarEnd()),
         "has a name longer than 1024 bytes");
    both("name 10,000 folders deep", Container(TarEntry(QByteArray("d/").repeated(10000) + "f", '0') + TarEnd()),
         "has a name longer than 1024 bytes");
    both("name 400 folders deep", Container(TarEntry(QByteArray("d/").repeated(400) + "f", '0') + TarEnd()),
         "lies more than 32 folders deep");
  }

  void unpackHostileShapes() {
    QFETCH(QByteArray, file);
    QFETCH(bool, package);
    QFETCH(QString, reason);
    const Sandbox box;
    const QString input = box.dir.path() + (package ? "/input.v2p" : "/input.vs2");
    WriteArchiveFile(input, file);
    // A package's bounds, as an install prepares it with.
    const VestroProjectArchiver::UnpackBounds bounds =
        package ? VestroProjectArchiver::UnpackBounds{1 << 20, 4 << 20, 1000} : VestroProjectArchiver::UnpackBounds();
    VestroProjectArchiver::UnpackFailure failure;
    ScopedLog log;
    const PeakMemory memory;
    bool unpacked = false;
    const qint64 spent = ProcessorTime::ThreadMsOf([&] {
      unpacked = VestroProjectArchiver::UnpackProject(input, QFileInfo(box.destination()), bounds, &failure);
    });
    const qint64 grown = memory.GrowthBytes();
    // A second of processor time and a few megabytes at most (the decompressor's own state among
    // them); a shape the bounds let through whole would take gigabytes and minutes. An archive that
    // unpacks writes its files, which takes the system's work too (over a second for 20,000 under
    // the sanitizer); a search per entry would still take minutes there.
    const qint64 limitMs = reason.isEmpty() ? 30000 : 5000;
    QVERIFY2(spent < limitMs, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
    QVERIFY2(grown < 16 << 20, qPrintable(QStringLiteral("%1 bytes").arg(grown)));
    if (reason.isEmpty()) {
      QVERIFY2(unpacked, qPrintable(failure.reason));
      return;
    }
    QVERIFY(!unpacked);
    QVERIFY2(failure.reason.contains(reason), qPrintable(failure.reason));
    QVERIFY2(!VestroProjectArchiver::FailureSentence(failure).isEmpty(), qPrintable(failure.reason));
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({QFileInfo(input).fileName(), "outside"}));
  }

  // What the headers of all entries take is bounded in total, each entry's within its own bound,
  // and counted as the tar reader consumes them (never the data it reads ahead). An archive at
  // the bound opens; one past it is refused once the bound is reached, and nothing of it stays.
  void unpackBoundsHeadersInTotal_data() {
    QTest::addColumn<qint64>("entries");  // files in one folder, which the unpack makes for them
    QTest::addColumn<int>("comment");     // bytes of the extended header's one record before each
    QTest::addColumn<QString>("reason");
    const qint64 most = ProjectBounds::kMaxEntries - 1;
    // Headers of 1536 bytes each: with their folder, as many entries as a project may hold, and
    // their headers within the total.
    QTest::newRow("every entry behind an extended header") << most << 400 << QString();
    QTest::newRow("an entry more") << most + 1 << 400 << "the archive holds more than 100000 files and folders";
    // Of 2048 bytes: the total is passed at the 81,921st.
    QTest::newRow("every entry behind an extended header of 1 KB")
        << most << 1000 << "the headers of the archive's entries take more than 160 MB together";
    // Of 191,488 bytes: 876 within the total.
    QTest::newRow("870 entries behind extended headers of 190 KB") << qint64(870) << 190000 << QString();
    QTest::newRow("880 entries behind extended headers of 190 KB")
        << qint64(880) << 190000 << "the headers of the archive's entries take more than 160 MB together";
  }

  void unpackBoundsHeadersInTotal() {
    QFETCH(qint64, entries);
    QFETCH(int, comment);
    QFETCH(QString, reason);
    using namespace HostileArchives;
    const Sandbox box;
    const QByteArray header = Special('x', PaxRecord("comment", QByteArray(comment, 'c')));
    const qint64 entryHeaderBytes = header.size() + 512;
    const NumberedHeaders file("f/", 6, '0');
    QVERIFY(WriteContainer(box.input(), entries, [&](qint64 i) { return header + file(i); }));
    VestroProjectArchiver::UnpackFailure failure;
    VestroProjectArchiver::UnpackWork work;
    ScopedLog log;
    const bool unpacked =
        VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure, nullptr, &work);
    QFile::remove(box.input());
    if (reason.isEmpty()) {
      QVERIFY2(unpacked, qPrintable(failure.reason));
      // Exactly the headers, once, whatever was read ahead.
      QCOMPARE(work.headerBytes, entries * entryHeaderBytes);
      QCOMPARE(work.made, entries + 1);
      return;
    }
    QVERIFY(!unpacked);
    QVERIFY2(failure.reason.contains(reason), qPrintable(failure.reason));
    // Refused at the bound: no more read than the bound and one entry's headers (with what was
    // read ahead of them), no more made than the entries before, and nothing stays.
    QVERIFY(work.headerBytes <= std::min(entries * entryHeaderBytes, ProjectBounds::kMaxHeaderTotalBytes + entryHeaderBytes));
    QVERIFY(work.decompressedBytes <= work.headerBytes + 2 * 64 * 1024);
    QVERIFY(work.made <= work.headerBytes / entryHeaderBytes);
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"outside"}));
  }

  // The folders an archive's entries need count as entries, as the entries do: an archive of more
  // than a project may hold is refused having made nothing, whether it names its folders or only
  // the deepest of each chain, plain or in bzip2; one at the bound is made whole. A bzip2 archive
  // that passes the bound only after what the unpack keeps of it to look at first (64 MB) is
  // refused as it is made, at the bound, and what it made goes.
  void unpackRefusesPastTheEntriesBound_data() {
    QTest::addColumn<qint64>("bound");   // of the unpack's entries
    QTest::addColumn<QString>("shape");  // "folders", "chains" or "files"
    QTest::addColumn<qint64>("count");   // of the shape's entries in the archive
    QTest::addColumn<qint64>("ahead");   // megabytes of a file of zeros before them
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<bool>("unpacked");
    QTest::addColumn<qint64>("made");  // files and folders made, also before a refusal
    const qint64 most = ProjectBounds::kMaxEntries;
    for (const bool compressed : {false, true}) {
      const char* form = compressed ? "bzip2" : "plain";
      // 31 folders made for the first, then one each: 100,031.
      QTest::addRow("100,000 folders 32 deep, %s", form)
          << most << "folders" << most << qint64(0) << compressed << false << qint64(0);
      // 32 folders each, 31 of them made for it: 102,400.
      QTest::addRow("3,200 chains of 32 folders, %s", form)
          << most << "chains" << qint64(3200) << qint64(0) << compressed << false << qint64(0);
      // And the folder made for them: 100,001.
      QTest::addRow("100,000 empty files in a folder, %s", form)
          << most << "files" << most << qint64(0) << compressed << false << qint64(0);
      // As many as a narrower bound lets through, made whole; one more, refused.
      QTest::addRow("1,000 folders 32 deep at a bound of 1,031, %s", form)
          << qint64(1031) << "folders" << qint64(1000) << qint64(0) << compressed << true << qint64(1031);
      QTest::addRow("1,001 folders 32 deep past a bound of 1,031, %s", form)
          << qint64(1031) << "folders" << qint64(1001) << qint64(0) << compressed << false << qint64(0);
      QTest::addRow("1,000 empty files in a folder at a bound of 1,001, %s", form)
          << qint64(1001) << "files" << qint64(1000) << qint64(0) << compressed << true << qint64(1001);
    }
    // The file of zeros, the folder and 1,000 files: 1,002.
    QTest::newRow("1,000 empty files after 72 MB past a bound of 1,001, plain")
        << qint64(1001) << "files" << qint64(1000) << qint64(72) << false << false << qint64(0);
    QTest::newRow("1,000 empty files after 72 MB past a bound of 1,001, bzip2")
        << qint64(1001) << "files" << qint64(1000) << qint64(72) << true << false << qint64(1001);
  }

  void unpackRefusesPastTheEntriesBound() {
    QFETCH(qint64, bound);
    QFETCH(QString, shape);
    QFETCH(qint64, count);
    QFETCH(qint64, ahead);
    QFETCH(bool, compressed);
    QFETCH(bool, unpacked);
    QFETCH(qint64, made);
    using namespace HostileArchives;
    const Sandbox box;
    const QByteArray chain = QByteArray("/d").repeated(31);
    const NumberedHeaders folder(QByteArray("d/").repeated(31), 6, '5');
    const NumberedHeaders file("f/", 6, '0');
    const auto entry = [&](qint64 i) {
      if (shape == "chains") return TarEntry(QByteArray::number(i).rightJustified(6, '0') + chain, '5');
      return shape == "files" ? file(i) : folder(i);
    };
    const QByteArray zeros(1 << 20, '\0');
    const QByteArray head = ahead ? TarHeader("zeros.bin", '0', ahead << 20) : QByteArray();
    if (compressed) {
      QByteArray tar;
      for (qint64 i = 0; i < count; ++i) tar += entry(i);
      WriteArchiveFile(box.input(), Bzip2Repeated(head, zeros, ahead, tar + TarEnd()));
    } else {
      QVERIFY(WriteContainer(box.input(), ahead + count, [&](qint64 i) {
        if (i < ahead) return i == 0 ? head + zeros : zeros;
        return entry(i - ahead);
      }));
    }
    VestroProjectArchiver::UnpackBounds bounds;
    bounds.entries = bound;
    VestroProjectArchiver::UnpackFailure failure;
    VestroProjectArchiver::UnpackWork work;
    ScopedLog log;
    QCOMPARE(VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), bounds, &failure, nullptr,
                                                  &work),
             unpacked);
    QCOMPARE(work.made, made);
    if (unpacked) return;
    QCOMPARE(failure.kind, VestroProjectArchiver::UnpackFailure::Kind::TooManyEntries);
    QVERIFY2(failure.reason.contains(QStringLiteral("the archive holds more than %1 files and folders").arg(bound)),
             qPrintable(failure.reason));
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
  }

  // An unpack the destination's disk has no room for is refused in the words of the room it lacks
  // before anything of the entry that would pass it is written, also when another program takes
  // the room while it runs or the file is rewritten meanwhile; nothing of it stays on the disk.
  // The disk is a tmpfs of 48 MB and 256 files; the archive holds a file of 1 MB, one of 256 KB
  // and a third of `megabytes`.
  void unpackNeedsRoomOnTheDisk_data() {
    QTest::addColumn<int>("megabytes");
    QTest::addColumn<int>("files");      // empty files after them
    QTest::addColumn<int>("folders");    // empty folders after them
    QTest::addColumn<int>("taken");      // megabytes another program writes once the first is out
    QTest::addColumn<int>("rewritten");  // megabytes the third has once the first is out; 0: as it was
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("made");  // files and folders made before the refusal
    const QString bytes = QStringLiteral("not enough room on the disk (No space left on device): the archive's files "
                                         "need at least %1 MB, and the disk has ");
    // Of the disk's 256 files its own folder, the destination and the folder unpacked into take 3.
    const QString files = QStringLiteral(
        "not enough room on the disk (No space left on device): the archive "
        "makes at least 254 files and folders, and the disk has room for 253");
    QTest::newRow("room enough") << 20 << 10 << 10 << 0 << 0 << QString() << 0;
    QTest::newRow("files larger than the free room") << 60 << 0 << 0 << 0 << 0 << bytes.arg(62) << 2;
    QTest::newRow("more files than the disk can take") << 0 << 300 << 0 << 0 << 0 << files << 253;
    // Counted at a block each they would pass the free room, which they do not take.
    QTest::newRow("more empty folders than the disk can take") << 0 << 0 << 13000 << 0 << 0 << files << 253;
    QTest::newRow("room taken while it unpacks") << 20 << 0 << 0 << 40 << 0 << bytes.arg(22) << 2;
    QTest::newRow("file rewritten while it unpacks") << 20 << 0 << 0 << 0 << 60 << bytes.arg(62) << 2;
  }

  void unpackNeedsRoomOnTheDisk() {
    QFETCH(int, megabytes);
    QFETCH(int, files);
    QFETCH(int, folders);
    QFETCH(int, taken);
    QFETCH(int, rewritten);
    QFETCH(QString, reason);
    QFETCH(int, made);
    using namespace HostileArchives;
    const Sandbox box;
    const QString disk = box.dir.path() + "/disk";
    QVERIFY(QDir().mkpath(disk));
    QProcess mount;
    mount.start("/usr/bin/mount", {"-t", "tmpfs", "-o", "size=48m,nr_inodes=256", "tmpfs", disk});
    if (!mount.waitForFinished(WaitGuard::kGuardMs) || mount.exitCode() != 0) QSKIP("mounting a small disk needs root");
    const auto unmount = qScopeGuard([&] { QProcess::execute("/usr/bin/umount", {disk}); });
    const auto used = [&] {
      struct statvfs room {};
      ::statvfs(QFile::encodeName(disk).constData(), &room);
      return qint64(room.f_blocks - room.f_bfree) * qint64(room.f_frsize);
    };
    constexpr qint64 kFirstBytes = (1 << 20) + (256 << 10);
    const QByteArray head =
        TarEntry("a.bin", '0', QByteArray(1 << 20, 'a')) + TarEntry("pad.bin", '0', QByteArray(256 << 10, 'p'));
    QByteArray tail;
    for (int i = 0; i < files; ++i) tail += TarEntry("f" + QByteArray::number(i), '0');
    for (int i = 0; i < folders; ++i) tail += TarEntry("d" + QByteArray::number(i) + '/', '5');
    tail += TarEnd();
    // Plain when it is rewritten, so that what comes after the first files is read after it; else
    // compressed, a few kilobytes.
    const auto plain = [&](int third) {
      return Container(head + TarEntry("b.bin", '0', QByteArray(qint64(third) << 20, '\0')) + tail);
    };
    const QByteArray compressed = Container(Bzip2Repeated(head + TarHeader("b.bin", '0', qint64(megabytes) << 20),
                                                          QByteArray(1 << 20, '\0'), megabytes, tail));
    WriteArchiveFile(box.input(), rewritten ? plain(megabytes) : compressed);
    const QString filler = disk + "/filler";
    bool first = true;
    VestroProjectArchiver::AfterUnpackedEntryForTests() = [&] {
      if (!std::exchange(first, false)) return;
      if (taken) WriteArchiveFile(filler, QByteArray(taken << 20, 'x'));
      if (rewritten) {
        // In place, as another program writing the file would.
        QFile file(box.input());
        const QByteArray content = plain(rewritten);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.write(content) == content.size());
      }
    };
    const auto unhook = qScopeGuard([] { VestroProjectArchiver::AfterUnpackedEntryForTests() = nullptr; });
    const QString destination = disk + "/project";
    QVERIFY(QDir().mkpath(destination));
    VestroProjectArchiver::UnpackFailure failure;
    VestroProjectArchiver::UnpackWork work;
    ScopedLog log;
    const bool unpacked =
        VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(destination), {}, &failure, nullptr, &work);
    if (reason.isEmpty()) {
      QVERIFY2(unpacked, qPrintable(failure.reason));
      QCOMPARE(QFileInfo(destination + "/b.bin").size(), qint64(megabytes) << 20);
      return;
    }
    QVERIFY(!unpacked);
    QCOMPARE(failure.kind, VestroProjectArchiver::UnpackFailure::Kind::NoRoom);
    QVERIFY2(failure.reason.contains(reason), qPrintable(failure.reason));
    // Nothing of the third file written, nothing made past the disk's files, and none of it stays.
    QCOMPARE(work.writtenBytes, kFirstBytes);
    QCOMPARE(work.made, qint64(made));
    QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             taken ? QStringList{"filler"} : QStringList());
    QCOMPARE(used(), taken ? QFileInfo(filler).size() : 0);
  }

  // A disk short of room is told in the words of the room it lacks: of files where an entry finds
  // none left (also when its folders, counted at a block each, passed the free bytes, which they
  // do not take), of bytes where a file is larger than the free room. The disk is a stand-in whose
  // free room is what it was given less what the unpack has made since; its folders take no bytes
  // (as a tmpfs's). The archive holds `folders` empty folders, then a file of `megabytes`.
  void unpackTellsTheRoomItLacks_data() {
    QTest::addColumn<int>("freeMegabytes");
    QTest::addColumn<int>("freeFiles");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("megabytes");  // 0: no file
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("made");  // files and folders made before the refusal
    const QString start = QStringLiteral("there is not enough room on the disk (No space left on device): ");
    // The folder the archive is unpacked into takes one of the disk's files.
    QTest::newRow("empty folders past the disk's files")
        << 2 << 1000 << 1500 << 0
        << start + "the archive makes at least 1000 files and folders, and the disk has room for 999" << 999;
    QTest::newRow("a file larger than the free room")
        << 50 << 1000 << 0 << 60
        << start + "the archive's files need at least 60 MB, and the disk has 50 MB free for them" << 0;
    // A file finds neither: no file is left on the disk for it.
    QTest::newRow("a file past the disk's files and bytes")
        << 1 << 5 << 4 << 2 << start + "the archive makes at least 5 files and folders, and the disk has room for 4"
        << 4;
    QTest::newRow("room enough") << 50 << 1000 << 500 << 20 << QString() << 0;
  }

  void unpackTellsTheRoomItLacks() {
    QFETCH(int, freeMegabytes);
    QFETCH(int, freeFiles);
    QFETCH(int, folders);
    QFETCH(int, megabytes);
    QFETCH(QString, reason);
    QFETCH(int, made);
    using namespace HostileArchives;
    const Sandbox box;
    QByteArray head;
    for (int i = 0; i < folders; ++i) head += TarEntry("d" + QByteArray::number(i) + '/', '5');
    WriteArchiveFile(box.input(),
                     Container(megabytes ? Bzip2Repeated(head + TarHeader("b.bin", '0', qint64(megabytes) << 20),
                                                         QByteArray(1 << 20, '\0'), megabytes, TarEnd())
                                         : head + TarEnd()));
    // What the sandbox holds: its entries, and its files' bytes.
    const auto used = [&] {
      std::pair<qint64, qint64> entries{0, 0};
      for (QDirIterator it(box.root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
           it.hasNext();) {
        const QFileInfo entry = it.nextFileInfo();
        ++entries.first;
        if (entry.isFile()) entries.second += entry.size();
      }
      return entries;
    };
    const std::pair<qint64, qint64> before = used();
    qint64 asked = 0;
    VestroProjectArchiver::FreeRoomForTests() = [&](int) {
      ++asked;
      const auto [entries, bytes] = used();
      return std::optional(VestroProjectArchiver::DiskFreeRoom{(qint64(freeMegabytes) << 20) - (bytes - before.second),
                                                               freeFiles - (entries - before.first), 4096});
    };
    const auto unhook = qScopeGuard([] { VestroProjectArchiver::FreeRoomForTests() = nullptr; });
    VestroProjectArchiver::UnpackFailure failure;
    VestroProjectArchiver::UnpackWork work;
    ScopedLog log;
    const bool unpacked =
        VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure, nullptr, &work);
    QVERIFY(asked > 0);
    if (reason.isEmpty()) {
      QVERIFY2(unpacked, qPrintable(failure.reason));
      QCOMPARE(QFileInfo(box.destination() + "/b.bin").size(), qint64(megabytes) << 20);
      return;
    }
    QVERIFY(!unpacked);
    QCOMPARE(failure.kind, VestroProjectArchiver::UnpackFailure::Kind::NoRoom);
    QCOMPARE(failure.reason, reason);
    QCOMPARE(work.made, qint64(made));
    QCOMPARE(work.writtenBytes, 0);
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
  }

  // A file's room is taken at the size its header declares before anything of it is written, and
  // no byte past that size is written: a header whose size lies (a sparse entry without a map
  // declares `declared` bytes and carries more) is refused before its data passes the room taken
  // for it, and the disk is left as it was. The disk is a stand-in of 4 MB free, less what the
  // unpack has written since.
  void unpackWritesNoMoreThanTheRoomTaken_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("declared");
    using namespace HostileArchives;
    constexpr qint64 kMegabyte = 1 << 20;
    const QByteArray carried = Padded(QByteArray(8 * kMegabyte, 'x'));
    QTest::newRow("old sparse, declares nothing, carries 8 MB")
        << Container(OldSparseHeader({}, false, 0, carried.size()) + carried + TarEnd()) << qint64(0);
    QTest::newRow("old sparse, declares 1 MB, carries 8 MB")
        << Container(OldSparseHeader({}, false, kMegabyte, carried.size()) + carried + TarEnd()) << kMegabyte;
    QTest::newRow("old sparse, declares nothing, carries 64 MB of zeros in bzip2")
        << Container(Bzip2Repeated(OldSparseHeader({}, false, 0, 64 * kMegabyte), QByteArray(kMegabyte, '\0'), 64,
                                   TarEnd()))
        << qint64(0);
    QTest::newRow("sparse 1.0 of no pieces, declares nothing, carries 8 MB")
        << Container(Sparse10({}, 0, 0, carried)) << qint64(0);
  }

  void unpackWritesNoMoreThanTheRoomTaken() {
    QFETCH(QByteArray, file);
    QFETCH(qint64, declared);
    constexpr qint64 kMegabyte = 1 << 20;
    const Sandbox box;
    WriteArchiveFile(box.input(), file);
    const qint64 before = QFileInfo(box.input()).size() + QFileInfo(box.outside() + "/victim").size();
    // What the unpack has written on the disk.
    const auto written = [&] {
      qint64 bytes = 0;
      for (QDirIterator it(box.root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
           it.hasNext();)
        bytes += it.nextFileInfo().size();
      return bytes - before;
    };
    VestroProjectArchiver::FreeRoomForTests() = [&](int) {
      return std::optional(VestroProjectArchiver::DiskFreeRoom{4 * kMegabyte - written(), 1000, 4096});
    };
    const auto unhook = qScopeGuard([] { VestroProjectArchiver::FreeRoomForTests() = nullptr; });
    VestroProjectArchiver::UnpackFailure failure;
    VestroProjectArchiver::UnpackWork work;
    ScopedLog log;
    QVERIFY(
        !VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure, nullptr, &work));
    QCOMPARE(failure.kind, VestroProjectArchiver::UnpackFailure::Kind::Refused);
    QVERIFY2(failure.reason.contains("is a sparse file"), qPrintable(failure.reason));
    QVERIFY2(work.writtenBytes <= declared, qPrintable(QString::number(work.writtenBytes)));
    QCOMPARE(written(), 0);
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
  }

  // A raised cancel flag is heard before anything more of the file is read, however long its
  // header line (a search for its NUL that read the line whole would read it all).
  void unpackCancelledReadsNoMore_data() {
    QTest::addColumn<QByteArray>("line");  // after "Vestro 2", up to the archive
    QTest::addColumn<bool>("nul");
    const QByteArray long_ = QByteArray(64 << 20, 'v');
    QTest::newRow("header line of 64 MB without NUL") << long_ << false;
    QTest::newRow("header line of 64 MB") << long_ << true;
    QTest::newRow("short header line") << QByteArray(" Data File") << true;
  }

  void unpackCancelledReadsNoMore() {
    QFETCH(QByteArray, line);
    QFETCH(bool, nul);
    using namespace HostileArchives;
    const Sandbox box;
    WriteArchiveFile(box.input(), "Vestro 2" + line + (nul ? QByteArray(1, '\0') : QByteArray()) +
                                      TarEntry("show.cfg", '0', "x\n") + TarEnd());
    const std::atomic<bool> cancelled = true;
    VestroProjectArchiver::UnpackFailure failure;
    VestroProjectArchiver::UnpackWork work;
    const ThreadReads reads;
    QVERIFY(!VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure, &cancelled,
                                                  &work));
    QCOMPARE(reads.bytes(), 0);
    QCOMPARE(work.readBytes, 0);
    QCOMPARE(failure.kind, VestroProjectArchiver::UnpackFailure::Kind::Cancelled);
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
  }

  // A cancel raised while the NUL of the header line is looked for is heard before the next block
  // is read: nothing more of a long line is read after it, whether it ends in a NUL or not. The
  // cancel is raised once `raiseAfter` bytes were read.
  void unpackCancelHeardInTheHeaderLine_data() {
    QTest::addColumn<bool>("nul");  // at the line's end, before the archive
    QTest::addColumn<qint64>("raiseAfter");
    QTest::newRow("line of 64 MiB without NUL, raised at once") << false << qint64(1);
    QTest::newRow("line of 64 MiB without NUL, raised after 1 MiB") << false << qint64(1 << 20);
    QTest::newRow("line of 64 MiB with NUL, raised after 16 MiB") << true << qint64(16 << 20);
  }

  void unpackCancelHeardInTheHeaderLine() {
    QFETCH(bool, nul);
    QFETCH(qint64, raiseAfter);
    using namespace HostileArchives;
    const Sandbox box;
    WriteArchiveFile(box.input(), "Vestro 2" + QByteArray(64 << 20, 'v') + QByteArray(nul ? 1 : 0, '\0') +
                                      TarEntry("show.cfg", '0', "x\n") + TarEnd());
    std::atomic<bool> cancelled = false;
    qint64 readWhenRaised = -1;
    VestroProjectArchiver::AfterReadBlockForTests() = [&](qint64 read) {
      if (read < raiseAfter || cancelled) return;
      readWhenRaised = read;
      cancelled = true;
    };
    const auto unhook = qScopeGuard([] { VestroProjectArchiver::AfterReadBlockForTests() = nullptr; });
    VestroProjectArchiver::UnpackFailure failure;
    VestroProjectArchiver::UnpackWork work;
    const ThreadReads reads;
    QVERIFY(!VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure, &cancelled,
                                                  &work));
    QCOMPARE(failure.kind, VestroProjectArchiver::UnpackFailure::Kind::Cancelled);
    QVERIFY(readWhenRaised >= raiseAfter);
    // Raised at the block that reached `raiseAfter`, and heard before another was read.
    QVERIFY2(readWhenRaised < raiseAfter + (1 << 20), qPrintable(QString::number(readWhenRaised)));
    QCOMPARE(work.readBytes, readWhenRaised);
    QCOMPARE(reads.bytes(), readWhenRaised);
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
  }

  // Names are bounded in length and depth before anything is made; a refusal leaves nothing.
  void unpackBoundsNames_data() {
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("padding");  // the sandbox's path made at least this long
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
    QTest::newRow("link to a long name") << TarEntry("l", '2', QByteArray(), far) + TarEnd()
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
    while (base.size() < padding) base += u'/' + QString(200, u'p');
    QVERIFY(QDir().mkpath(base + "/project"));
    const QString input = base + "/input.vs2";
    WriteArchiveFile(input, Container(kHeaderStart, archive));
    VestroProjectArchiver::UnpackFailure failure;
    ScopedLog log;
    bool unpacked = false;
    const qint64 spent = ProcessorTime::ThreadMsOf(
        [&] { unpacked = VestroProjectArchiver::UnpackProject(input, QFileInfo(base + "/project"), {}, &failure); });
    QVERIFY2(spent < 5000, qPrintable(QStringLiteral("%1 ms of processor time").arg(spent)));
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

  // An unpack that cannot open the private folder it made (the process has no file descriptor
  // left) fails having removed it: nothing stays beside the destination.
  void unpackWithoutDescriptorsLeavesNothing() {
    using namespace HostileArchives;
    const Sandbox box;
    WriteArchiveFile(box.input(), Container(TarEntry("show.cfg", '0', "x\n") + TarEnd()));
    // A failure first, while there are descriptors: the sanitizers look a failure's type up in
    // files the first time they meet it.
    VestroProjectArchiver::UnpackFailure failure;
    ScopedLog log;
    QVERIFY(!VestroProjectArchiver::UnpackProject(box.root + "/missing.vs2", QFileInfo(box.destination()), {},
                                                  &failure));
    QVERIFY(QDir().mkpath(box.destination()));
    struct rlimit old {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
    struct rlimit few = old;
    few.rlim_cur = std::min<rlim_t>(old.rlim_cur, 4096);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &few), 0);
    std::vector<int> taken;
    const auto restore = qScopeGuard([&] {
      for (const int fd : taken) ::close(fd);
      ::setrlimit(RLIMIT_NOFILE, &old);
    });
    for (int fd; (fd = ::dup(0)) >= 0;) taken.push_back(fd);
    QCOMPARE(errno, EMFILE);
    const bool unpacked = VestroProjectArchiver::UnpackProject(box.input(), QFileInfo(box.destination()), {}, &failure);
    for (const int fd : std::exchange(taken, {})) ::close(fd);
    QVERIFY(!unpacked);
    QVERIFY2(failure.reason.contains("making a folder beside"), qPrintable(failure.reason));
    QCOMPARE(QDir(box.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"input.vs2", "outside"}));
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
