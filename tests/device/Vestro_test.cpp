#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "ApachePeer.h"
#include "DiskCalls.h"
#include "EventLoopWait.h"
#include "FolderHandle.h"
#include "ProjectBounds.h"
#include "TestDeviceFiles.h"
#include "TestRegistry.h"
#include "WebDAVTestDoubles.h"
#include "WorkingFolders.h"
#include "controller/OfflineFileService.h"
#include "controller/Vestro.h"
#include "controller/VestroExceptions.h"
#include "transport/ListenerErrors.h"

using namespace WebDAVTest;

namespace {
// The controller with command execution answered locally, so the file requests can be tested
// on their own.
class TestVestro : public Vestro {
 public:
  bool SendTalvic(const QString&, VSHTTPListener*, const QVariant&, qint64) override { return false; }
};

QByteArray Pattern(qsizetype size, int seed) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) bytes[i] = char((i * 13 + seed) & 0xFF);
  return bytes;
}

bool Write(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file below `root` with its content, by relative path.
QMap<QString, QByteArray> Tree(const QString& root) {
  QMap<QString, QByteArray> tree;
  const QDir dir(root);
  std::function<void(const QString&)> walk = [&](const QString& folder) {
    for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      if (e.isDir()) {
        tree.insert(dir.relativeFilePath(e.filePath()) + u'/', QByteArray());
        walk(e.filePath());
      } else {
        tree.insert(dir.relativeFilePath(e.filePath()), Read(e.filePath()));
      }
    }
  };
  walk(root);
  return tree;
}

// A project folder on a memory-backed disk where there is one, holding "cues/1.cue" to
// "cues/<count>.cue": made once for the whole test run, and only grown or shrunk to the count asked.
QString LargeFolder(int count) {
  static const std::unique_ptr<QTemporaryDir> folder = [] {
    const QString shm = QStringLiteral("/dev/shm");
    const QFileInfo memory(shm);
    return std::make_unique<QTemporaryDir>((memory.isDir() && memory.isWritable() ? shm : QDir::tempPath()) +
                                           QStringLiteral("/vs-listing-XXXXXX"));
  }();
  static int made = 0;
  const QByteArray cues = QFile::encodeName(folder->path() + QStringLiteral("/cues/"));
  if (made == 0 && !QDir().mkpath(folder->path() + QStringLiteral("/cues"))) return QString();
  for (; made < count; ++made) {
    const int fd = ::open((cues + QByteArray::number(made + 1) + ".cue").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return QString();
    ::close(fd);
  }
  for (; made > count; --made) ::unlink((cues + QByteArray::number(made) + ".cue").constData());
  return folder->path() + u'/';
}

// Waits until the listener has `count` events.
bool WaitEvents(const Recorder& listener, int count, int ms = 20000) {
  return EventLoopWait::Until([&] { return listener.events.size() >= count; }, ms);
}

// Waits until nothing more can reach a listener of `vestro`: every file-channel connection has
// been released and deleted, the offline service has delivered all it queued (its delivery
// timer runs only while something waits), and what was posted meanwhile has come.
bool Quiet(const Vestro& vestro, int ms = 20000) {
  return EventLoopWait::Until(
             [&] {
               const auto* service = vestro.findChild<OfflineFileService*>(QString(), Qt::FindDirectChildrenOnly);
               const auto* timer = service ? service->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
               return vestro.findChildren<VSWebDAVSocket*>(QString(), Qt::FindDirectChildrenOnly).isEmpty() &&
                      !(timer && timer->isActive());
             },
             ms) &&
         EventLoopWait::Turn();
}
}  // namespace

// The controller's file requests on an offline project folder.
class VestroOfflineTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> mDir;
  QString mPrefix;
  TestVestro mVestro;

 private slots:
  void init() {
    mDir = std::make_unique<QTemporaryDir>();
    mPrefix = mDir->path() + u'/';
  }

  // Every outcome arrives after the request has returned, exactly once.
  void outcomes_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("expected");
    QTest::newRow("load missing") << "load show.cfg"
                                  << "ERR 404 show.cfg 7";
    QTest::newRow("load file") << "load a.txt"
                               << "DATA hello 7";
    QTest::newRow("load folder") << "load cues"
                                 << "DATA  7";
    QTest::newRow("store") << "store x/y/z.bin"
                           << "ACK x/y/z.bin 4 7";
    QTest::newRow("delete missing") << "delete nothing"
                                    << "ACK nothing 2 7";
    QTest::newRow("delete folder") << "delete cues"
                                   << "ACK cues 2 7";
    QTest::newRow("move") << "move a.txt b.txt"
                          << "ACK a.txt,b.txt 3 7";
    QTest::newRow("copy") << "copy a.txt b.txt"
                          << "ACK a.txt,b.txt 5 7";
    QTest::newRow("move missing") << "move none.txt b.txt"
                                  << "ERR 404 none.txt,b.txt 7";
    // A move leaves what is at its destination, a file or a folder, as the file channel does
    // with "Overwrite: F"; unless it is to replace it.
    QTest::newRow("move onto a file") << "move a.txt cues/1/1.cue"
                                      << "ERR 412 a.txt,cues/1/1.cue 7";
    QTest::newRow("move a folder onto a folder") << "move cues/1 in2"
                                                 << "ERR 412 cues/1,in2 7";
    QTest::newRow("replace a file") << "replace a.txt cues/1/1.cue"
                                    << "ACK a.txt,cues/1/1.cue 3 7";
    QTest::newRow("copy missing") << "copy none.txt b.txt"
                                  << "ERR 404 none.txt,b.txt 7";
    QTest::newRow("create directory") << "mkdir cues/new/"
                                      << "ACK cues/new/ 1 7";
    QTest::newRow("dotdot") << "load ../outside.txt"
                            << "ERR 403 ../outside.txt 7";
    QTest::newRow("dotdot store") << "store cues/../../evil"
                                  << "ERR 403 cues/../../evil 7";
    QTest::newRow("link out") << "load out/secret"
                              << "ERR 403 out/secret 7";
    QTest::newRow("store through link") << "store out/new"
                                        << "ERR 403 out/new 7";
    // Links are never followed, also those that stay inside the project.
    QTest::newRow("link inside") << "load in/1/1.cue"
                                 << "ERR 403 in/1/1.cue 7";
  }
  void outcomes() {
    QFETCH(QString, request);
    QFETCH(QString, expected);
    QTemporaryDir outside;
    QVERIFY(Write(outside.filePath("secret"), "top secret"));
    QVERIFY(QFile::link(outside.path(), mPrefix + "out"));
    QVERIFY(QFile::link(mPrefix + "cues", mPrefix + "in"));
    QVERIFY(Write(mPrefix + "a.txt", "hello"));
    QVERIFY(Write(mPrefix + "cues/1/1.cue", "cue"));
    QVERIFY(Write(mPrefix + "in2/2.cue", "two"));
    const QStringList words = request.split(u' ');
    Recorder listener;
    bool result = false;
    const QString& verb = words[0];
    if (verb == "load") result = TestDeviceFiles(mVestro).RequestLoadFile(mPrefix, words[1], &listener, 7);
    if (verb == "store") result = TestDeviceFiles(mVestro).RequestStoreFile(mPrefix, words[1], "data", &listener, 7);
    if (verb == "delete") result = TestDeviceFiles(mVestro).RequestDeletePath(mPrefix, words[1], &listener, 7);
    if (verb == "move") result = TestDeviceFiles(mVestro).RequestMoveFile(mPrefix, words[1], words[2], &listener, 7);
    if (verb == "replace")
      result = TestDeviceFiles(mVestro).RequestMoveFile(mPrefix, words[1], words[2], &listener, 7, true);
    if (verb == "copy") result = TestDeviceFiles(mVestro).RequestCopyFile(mPrefix, words[1], words[2], &listener, 7);
    if (verb == "mkdir") result = TestDeviceFiles(mVestro).RequestCreateDirectory(mPrefix, words[1], &listener, 7);
    QVERIFY(result);
    QVERIFY(listener.events.isEmpty());  // nothing inside the request
    QVERIFY(WaitEvents(listener, 1));
    QVERIFY(Quiet(mVestro));
    QCOMPARE(listener.events, QStringList{expected});
    QCOMPARE(Read(outside.filePath("secret")), QByteArray("top secret"));
    QVERIFY(!QFileInfo::exists(mDir->path() + "/../evil"));
  }

  // A change reaches a working folder only once the folder is marked as holding it: unmarked, a
  // later look would take the folder for idle and remove it, and the change with it.
  void changeWithoutItsMarkIsRefused_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("request");
    QTest::newRow("held: store") << "held"
                                 << "store";
    QTest::newRow("held: mkdir") << "held"
                                 << "mkdir";
    QTest::newRow("let go: store") << "released"
                                   << "store";
    QTest::newRow("let go: delete") << "released"
                                    << "delete";
    QTest::newRow("replaced: store") << "replaced"
                                     << "store";
    QTest::newRow("replaced: copy") << "replaced"
                                    << "copy";
  }
  void changeWithoutItsMarkIsRefused() {
    QFETCH(QString, folder);
    QFETCH(QString, request);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const auto restore = qScopeGuard([&oldHome] { qputenv("XDG_DATA_HOME", oldHome); });
    QTemporaryDir files;
    const QString show = WorkingFolders::Make(files.filePath("Gala.vs2"));
    const QString working = QFileInfo(show).path();
    const auto release = qScopeGuard([&show] { WorkingFolders::Release(show); });
    QVERIFY(Write(show + "/a.txt", "kept"));
    if (folder == u"released") WorkingFolders::Release(show);
    if (folder == u"replaced") {
      // The folder held is gone; one of the same name stands in its place, where no mark can be
      // made through the folder claimed.
      QVERIFY(QDir().rename(working, working + ".gone"));
      QVERIFY(QDir(working + ".gone").removeRecursively());
      QVERIFY(Write(show + "/a.txt", "kept"));
    }
    const QString prefix = show + u'/';
    Recorder listener;
    if (request == u"store") QVERIFY(TestDeviceFiles(mVestro).RequestStoreFile(prefix, "b.txt", "new", &listener, 1));
    if (request == u"mkdir") QVERIFY(TestDeviceFiles(mVestro).RequestCreateDirectory(prefix, "b.txt/", &listener, 1));
    if (request == u"delete") QVERIFY(TestDeviceFiles(mVestro).RequestDeletePath(prefix, "a.txt", &listener, 1));
    if (request == u"copy") QVERIFY(TestDeviceFiles(mVestro).RequestCopyFile(prefix, "a.txt", "b.txt", &listener, 1));
    QVERIFY(WaitEvents(listener, 1));
    QVERIFY(Quiet(mVestro));
    const bool marked = QFileInfo::exists(working + "/changed");
    if (folder == u"held") {
      QCOMPARE(listener.events.size(), 1);
      QVERIFY(listener.events.constFirst().startsWith("ACK "));
      QVERIFY(QFileInfo::exists(show + "/b.txt"));
      QVERIFY(marked);
      return;
    }
    const QString pathText = request == u"copy" ? QStringLiteral("a.txt,b.txt") : request == u"delete" ? "a.txt" : "b.txt";
    QCOMPARE(listener.events,
             QStringList{QStringLiteral("ERR %1 %2 1").arg(ListenerErrors::kUnmarked).arg(pathText)});
    QVERIFY(!marked);
    QVERIFY(!QFileInfo::exists(show + "/b.txt"));
    QCOMPARE(Read(show + "/a.txt"), QByteArray("kept"));
  }

  void listing() {
    QVERIFY(Write(mPrefix + "cues/1.cue", "12345"));
    QVERIFY(Write(mPrefix + "cues/.hidden", "h"));
    QVERIFY(QDir().mkpath(mPrefix + "cues/sub"));
    Recorder listener;
    QVERIFY(TestDeviceFiles(mVestro).GetDirectoryListingFromPath(mPrefix, "cues/", &listener, 3));
    QVERIFY(listener.events.isEmpty());
    QVERIFY(WaitEvents(listener, 4));
    QVERIFY(Quiet(mVestro));
    // The folder's own entry is no entry of its listing.
    QCOMPARE(listener.events.size(), 4);
    QCOMPARE(listener.events.last(), QStringLiteral("END 3"));
    QStringList entries = listener.events.mid(0, 3);
    entries.sort();
    const QString folderSize = QString::number(QFileInfo(mPrefix + "cues/sub").size());
    QCOMPARE(entries, (QStringList{"ITEM cues/.hidden 1 F 3", "ITEM cues/1.cue 5 F 3",
                                   "ITEM cues/sub/ " + folderSize + " D 3"}));
  }

  // A project holds regular files and folders; a FIFO, a device file or a link is never read or
  // written through (a FIFO would make a load wait for ever), and a listing leaves them out.
  void specialFilesAreRefused_data() {
    QTest::addColumn<QString>("request");
    QTest::newRow("load") << "load";
    QTest::newRow("load record") << "record";
    QTest::newRow("store") << "store";
    QTest::newRow("store range") << "range";
    QTest::newRow("copy") << "copy";
  }
  void specialFilesAreRefused() {
    QFETCH(QString, request);
    QVERIFY(QDir().mkpath(mPrefix + "cues"));
    QCOMPARE(::mkfifo(QFile::encodeName(mPrefix + "cues/1.cue").constData(), 0600), 0);
    Recorder listener;
    ImageRecord record;
    // A request that opened the FIFO would wait for a writer that never comes: the test would
    // hang here, not fail later.
    const QString path = QStringLiteral("cues/1.cue");
    if (request == u"load") QVERIFY(TestDeviceFiles(mVestro).RequestLoadFile(mPrefix, path, &listener, 1));
    if (request == u"record")
      QVERIFY(TestDeviceFiles(mVestro).RequestLoadResource(mPrefix, path, &record, std::nullopt, &listener, 1));
    if (request == u"store") QVERIFY(TestDeviceFiles(mVestro).RequestStoreFile(mPrefix, path, "data", &listener, 1));
    if (request == u"range")
      QVERIFY(TestDeviceFiles(mVestro).RequestStoreResource(mPrefix, {path, "data", Vestro::ByteRange{0, 4}}, &listener,
                                                            1));
    if (request == u"copy")
      QVERIFY(TestDeviceFiles(mVestro).RequestCopyFile(mPrefix, path, "cues/2.cue", &listener, 1));
    QVERIFY(WaitEvents(listener, 1));
    QVERIFY(Quiet(mVestro));
    const QString pathText = request == u"copy" ? path + ",cues/2.cue" : path;
    QCOMPARE(listener.events, QStringList{"ERR 403 " + pathText + " 1"});
    QCOMPARE(record.calls, 0);
    QVERIFY(QFileInfo(mPrefix + "cues/1.cue").isFile() == false);  // still the FIFO
  }

  void listingLeavesOutLinksAndSpecialFiles() {
    QVERIFY(Write(mPrefix + "cues/1.cue", "1"));
    QCOMPARE(::mkfifo(QFile::encodeName(mPrefix + "cues/fifo").constData(), 0600), 0);
    QVERIFY(QFile::link(mPrefix + "cues/1.cue", mPrefix + "cues/link.cue"));
    Recorder listener;
    QVERIFY(TestDeviceFiles(mVestro).GetDirectoryListingFromPath(mPrefix, "cues/", &listener, 3));
    QVERIFY(WaitEvents(listener, 2));
    QVERIFY(Quiet(mVestro));
    QCOMPARE(listener.events, (QStringList{"ITEM cues/1.cue 1 F 3", "END 3"}));
  }

  // A folder on the way is swapped for a link to a folder outside, and back, all the time the
  // requests run: no load ever reads the outside file, no store ever writes there.
  void linkSwappedInCannotRedirect() {
    QTemporaryDir outside;
    QVERIFY(Write(outside.filePath("1.cue"), "secret"));
    QVERIFY(Write(mPrefix + "cues/1.cue", "inside"));
    QVERIFY(QFile::link(outside.path(), mPrefix + "cues.link"));
    std::atomic<bool> stop = false;
    // "cues" is the folder and the link by turns, swapped in one step, so it is always there.
    std::thread swapper([&] {
      const QByteArray cues = QFile::encodeName(mPrefix + "cues");
      const QByteArray link = QFile::encodeName(mPrefix + "cues.link");
      while (!stop) {
        ::renameat2(AT_FDCWD, link.constData(), AT_FDCWD, cues.constData(), RENAME_EXCHANGE);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    });
    // Requests go on, a batch at a time once the last batch is answered, until both states of the
    // folder were met many times, or a bound of requests far beyond that is reached.
    Recorder listener;
    int requests = 0;
    const auto met = [&](QStringView outcome) { return listener.events.filter(outcome).size() >= 50; };
    bool enough = false;
    while (!enough && requests < 100000) {
      for (int i = 0; i < 100; ++i) {
        TestDeviceFiles(mVestro).RequestLoadFile(mPrefix, "cues/1.cue", &listener, requests++);
        if (i % 10 == 0)
          TestDeviceFiles(mVestro).RequestStoreFile(mPrefix, "cues/new.cue", "written", &listener, requests++);
      }
      if (!WaitEvents(listener, requests)) break;  // told below, once the swapper has stopped
      enough = requests >= 2000 && met(u"DATA inside") && met(u"ERR 403");
    }
    stop = true;
    swapper.join();
    QVERIFY(WaitEvents(listener, requests));
    QVERIFY(met(u"DATA inside") && met(u"ERR 403"));
    QCOMPARE(listener.events.filter(u"secret").size(), 0);
    QVERIFY(!QFileInfo::exists(outside.filePath("new.cue")));
  }

  void listingOfGoneFolderClosesWindow() {
    TestVestro vestro;
    Recorder listener;
    QVERIFY_THROWS_EXCEPTION(VestroExceptions::CloseEditorWindow, TestDeviceFiles(vestro).GetDirectoryListingFromPath(
                                                                      mPrefix + "gone/", "cues/", &listener, 0));
  }

  void missingRecordGivesOneOutcome() {
    ImageRecord record;
    Recorder listener;
    QVERIFY(TestDeviceFiles(mVestro).RequestLoadResource(mPrefix, "groups/5.grp", &record, std::nullopt, &listener, 1));
    QVERIFY(WaitEvents(listener, 1));
    QVERIFY(Quiet(mVestro));
    QCOMPARE(listener.events, QStringList{"ERR 404 groups/5.grp 1"});
    QCOMPARE(record.calls, 0);
  }

  void recordRange_data() {
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<int>("expected");
    QTest::newRow("longer file") << 30000 << 24576;
    QTest::newRow("shorter file") << 10000 << 10000;
  }
  void recordRange() {
    QFETCH(int, fileSize);
    QFETCH(int, expected);
    const QByteArray content = Pattern(fileSize, 3);
    QVERIFY(Write(mPrefix + "cues/1/1.cue", content));
    ImageRecord record;
    Recorder listener;
    QVERIFY(TestDeviceFiles(mVestro).RequestLoadResource(mPrefix, "cues/1/1.cue", &record, Vestro::ByteRange{0, 24576},
                                                         &listener, 2));
    QVERIFY(WaitEvents(listener, 1));
    QCOMPARE(record.image, content.left(expected));
    QCOMPARE(listener.objects.first().value<VSWebDAVRecord*>(), static_cast<VSWebDAVRecord*>(&record));
  }

  void storeRecord_data() {
    QTest::addColumn<bool>("ranged");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray old = Pattern(100, 1);
    QTest::newRow("whole file: no stale tail") << false << QByteArray("0123456789");
    QTest::newRow("range: tail kept") << true << QByteArray("0123456789") + old.mid(10);
  }
  void storeRecord() {
    QFETCH(bool, ranged);
    QFETCH(QByteArray, expected);
    QVERIFY(Write(mPrefix + "macros/1.mac", Pattern(100, 1)));
    Recorder listener;
    Vestro::RecordImage image{"macros/1.mac", "0123456789", std::nullopt};
    if (ranged) image.range = Vestro::ByteRange{0, 10};
    QVERIFY(TestDeviceFiles(mVestro).RequestStoreResource(mPrefix, image, &listener, 4));
    QVERIFY(WaitEvents(listener, 1));
    QCOMPARE(listener.events, QStringList{"ACK macros/1.mac 4 4"});
    QCOMPARE(Read(mPrefix + "macros/1.mac"), expected);
  }

  void failedWriteReportsError() {
    QVERIFY(QDir().mkpath(mPrefix + "groups/9.grp"));  // a folder where the file should go
    Recorder listener;
    QVERIFY(
        TestDeviceFiles(mVestro).RequestStoreResource(mPrefix, {"groups/9.grp", "new", std::nullopt}, &listener, 1));
    QVERIFY(WaitEvents(listener, 1));
    const qint64 inTheWay = ListenerErrors::DiskError(EISDIR);
    QCOMPARE(listener.events, QStringList{QStringLiteral("ERR %1 groups/9.grp 1").arg(inTheWay)});
    Recorder plain;
    QVERIFY(TestDeviceFiles(mVestro).RequestStoreFile(mPrefix, "groups/9.grp", "x", &plain, 2));
    QVERIFY(WaitEvents(plain, 1));
    QCOMPARE(plain.events, QStringList{QStringLiteral("ERR %1 groups/9.grp 2").arg(inTheWay)});
  }

  // What the project's folder refuses is told in the disk's own words (or, for a path no project
  // file can hold, the project's), never as a status a controller would send, and nothing of the
  // refused write stays. Small disks are tmpfs mounts of their own.
  void refusalsInTheDisksWords_data() {
    QTest::addColumn<QString>("disk");  // mount options of the disk the project lies on; none: /tmp's
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a full disk") << "size=1m" << "media/clip.bin" << (2 << 20) << ListenerErrors::DiskError(ENOSPC)
                                 << "No space left on device";
    QTest::newRow("a read-only disk") << "size=1m,ro" << "1.cue" << 16 << ListenerErrors::DiskError(EROFS)
                                      << "Read-only file system";
    QTest::newRow("a name too long for the disk") << QString() << "media/" + QString(300, u'n') << 16
                                                  << ListenerErrors::DiskError(ENAMETOOLONG) << "File name too long";
    QTest::newRow("a folder in the way") << QString() << "groups/9.grp" << 16 << ListenerErrors::DiskError(EISDIR)
                                         << "a folder of that name is in the way";
    QTest::newRow("too deep for a project file")
        << QString() << QStringLiteral("d/").repeated(33) + "f" << 16 << ListenerErrors::kBeyondProject
        << "a project file cannot hold it (a path more than 32 folders deep or longer than 1024 bytes)";
    QTest::newRow("too long for a project file")
        << QString() << (QString(200, u'n') + u'/').repeated(6) + "f" << 16 << ListenerErrors::kBeyondProject
        << "a project file cannot hold it (a path more than 32 folders deep or longer than 1024 bytes)";
  }
  void refusalsInTheDisksWords() {
    QFETCH(QString, disk);
    QFETCH(QString, path);
    QFETCH(int, bytes);
    QFETCH(qint64, code);
    QFETCH(QString, reason);
    QString prefix = mPrefix;
    if (!disk.isEmpty()) {
      prefix += "disk/";
      QVERIFY(QDir().mkpath(prefix));
      if (QProcess::execute("/usr/bin/mount", {"-t", "tmpfs", "-o", disk, "tmpfs", prefix}) != 0)
        QSKIP("mounting a small disk needs root");
    }
    const auto unmount = qScopeGuard([&] {
      if (!disk.isEmpty()) QProcess::execute("/usr/bin/umount", {prefix});
    });
    // The folders on the way are there (a folder in the way too): only the write itself is refused.
    if (!disk.endsWith(",ro")) QVERIFY(QDir().mkpath(prefix + (path == "groups/9.grp" ? path : "media")));
    const QMap<QString, QByteArray> before = Tree(prefix);
    Recorder listener;
    QVERIFY(TestDeviceFiles(mVestro).RequestStoreFile(prefix, path, QByteArray(bytes, 'x'), &listener, 1));
    QVERIFY(WaitEvents(listener, 1));
    QCOMPARE(listener.events, QStringList{QStringLiteral("ERR %1 %2 1").arg(code).arg(path)});
    QCOMPARE(ListenerErrors::Reason(code), reason);
    QCOMPARE(Tree(prefix), before);
  }

  // A folder moved or copied inside a project makes a path for everything below it: each is held
  // to what a project file can hold, and so is the count a copy adds, not only the destination's
  // own path. A refusal leaves the project as it was.
  void transfersOfFoldersKeepToTheProjectsBounds_data() {
    QTest::addColumn<QString>("shape");  // of the source folder
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("destination");  // its folder is there
    QTest::addColumn<qint64>("code");          // 0: done
    // "deep": "s" holds "d/" 30 deep and a file below them, 31 folders above it.
    QTest::newRow("moved 32 folders deep") << "deep"
                                           << "move"
                                           << "x/s" << qint64(0);
    QTest::newRow("moved 33 folders deep") << "deep"
                                           << "move"
                                           << "x/y/s" << ListenerErrors::kBeyondProject;
    QTest::newRow("copied 33 folders deep") << "deep"
                                            << "copy"
                                            << "x/y/s" << ListenerErrors::kBeyondProject;
    // "long": "s" holds a folder of a 255-byte name and a file in it, 258 bytes below "s".
    const QString names = QString(255, u'n') + u'/' + QString(255, u'm') + u'/';
    QTest::newRow("moved to 766 bytes") << "long"
                                        << "move"
                                        << "x/" + names + QString(250, u'o') << qint64(0);
    QTest::newRow("moved to 771 bytes, past 1024 below it")
        << "long"
        << "move"
        << "x/" + names + QString(255, u'o') << ListenerErrors::kBeyondProject;
    // "many": "s" holds half the entries a project may hold: a copy passes the bound.
    QTest::newRow("copied, too many together") << "many"
                                               << "copy"
                                               << "x/s" << ListenerErrors::kProjectFull;
    QTest::newRow("moved, as many as before") << "many"
                                              << "move"
                                              << "x/s" << qint64(0);
  }
  void transfersOfFoldersKeepToTheProjectsBounds() {
    QFETCH(QString, shape);
    QFETCH(QString, verb);
    QFETCH(QString, destination);
    QFETCH(qint64, code);
    if (shape == "many") {
      QVERIFY(QDir().mkpath(mPrefix + "s"));
      const QByteArray folder = QFile::encodeName(mPrefix + "s/");
      for (qint64 i = 0; i < ProjectBounds::kMaxEntries / 2; ++i) {
        const int fd = ::open((folder + QByteArray::number(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
      }
    } else if (shape == "deep") {
      QVERIFY(Write(mPrefix + "s/" + QStringLiteral("d/").repeated(30) + "f", "deep"));
    } else {
      QVERIFY(Write(mPrefix + "s/" + QString(255, u'l') + "/f", "long"));
    }
    QVERIFY(QDir().mkpath(mPrefix + destination.left(destination.lastIndexOf(u'/'))));
    const qsizetype before = shape == "many" ? 0 : Tree(mPrefix).size();
    Recorder listener;
    if (verb == "move") QVERIFY(TestDeviceFiles(mVestro).RequestMoveFile(mPrefix, "s", destination, &listener, 1));
    if (verb == "copy") QVERIFY(TestDeviceFiles(mVestro).RequestCopyFile(mPrefix, "s", destination, &listener, 1));
    QVERIFY(WaitEvents(listener, 1));
    const QString pair = "s," + destination;
    if (code == 0) {
      QCOMPARE(listener.events, QStringList{"ACK " + pair + (verb == "move" ? " 3 1" : " 5 1")});
      QVERIFY(QFileInfo(mPrefix + destination).isDir());
      return;
    }
    QCOMPARE(listener.events, QStringList{QStringLiteral("ERR %1 %2 1").arg(code).arg(pair)});
    QVERIFY(QFileInfo(mPrefix + "s").isDir());
    QVERIFY(!QFileInfo::exists(mPrefix + destination));
    if (shape != "many") QCOMPARE(Tree(mPrefix).size(), before);
  }

  // A copy's count of the project stops as soon as it passes the room the copy left, in the
  // middle of a folder too: past it no further name is read, however many the folder holds.
  void copyPastTheBoundReadsNoFurther() {
    // "s" holds all but 10 of the entries a project may hold: its copy nearly fills the room, and
    // counting the project's entries as they are passes it a few names into "s".
    QVERIFY(QDir().mkpath(mPrefix + "s"));
    QVERIFY(QDir().mkpath(mPrefix + "x"));
    const QByteArray folder = QFile::encodeName(mPrefix + "s/");
    for (qint64 i = 0; i < ProjectBounds::kMaxEntries - 10; ++i) {
      const int fd = ::open((folder + QByteArray::number(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
      QVERIFY(fd >= 0);
      ::close(fd);
    }
    const quint64 before = FolderHandle::NamesRead();
    Recorder listener;
    QVERIFY(TestDeviceFiles(mVestro).RequestCopyFile(mPrefix, "s", "x/s", &listener, 1));
    QVERIFY(WaitEvents(listener, 1));
    QCOMPARE(listener.events, QStringList{QStringLiteral("ERR %1 s,x/s 1").arg(ListenerErrors::kProjectFull)});
    QVERIFY(!QFileInfo::exists(mPrefix + "x/s"));
    // The copy's own entries, the project's two folders, and the names "s" holds up to the bound.
    QCOMPARE(FolderHandle::NamesRead() - before, quint64(ProjectBounds::kMaxEntries));
  }

  // A folder of tens of thousands of files is read by a worker, never by the interface thread,
  // and its entries come a bounded number per turn of the event loop, in the folder's order: the
  // worker hands them over at once, and a turn takes at most one slice of them into the service's
  // queue. One past the project's bound is refused whole, no entry before the refusal.
  void largeFolderIsListedAside_data() {
    QTest::addColumn<int>("files");
    QTest::newRow("80,000") << 80000;
    QTest::newRow("the project's bound") << int(ProjectBounds::kMaxEntries);
    QTest::newRow("one past the bound") << int(ProjectBounds::kMaxEntries) + 1;
  }
  void largeFolderIsListedAside() {
    QFETCH(int, files);
    const QString project = LargeFolder(files);
    QVERIFY(!project.isEmpty());
    Recorder listener;
    const auto ended = [&] {
      return !listener.events.isEmpty() && !listener.events.constLast().startsWith(QStringLiteral("ITEM"));
    };
    bool late = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] { late = true; });
    guard.start(120000);
    DiskCalls::Count calls;
    QVERIFY(TestDeviceFiles(mVestro).GetDirectoryListingFromPath(project, "cues/", &listener, 1));
    // Nothing of the listing is taken inside the request.
    const auto* service = mVestro.findChild<OfflineFileService*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(service);
    const quint64 slicesBefore = service->SlicesTaken();
    // One turn of the event loop at a time, each waiting for the next event.
    qsizetype mostInATurn = 0;
    quint64 mostSlicesInATurn = 0;
    while (!ended() && !late) {
      const qsizetype before = listener.events.size();
      const quint64 slices = service->SlicesTaken();
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      mostInATurn = std::max(mostInATurn, listener.events.size() - before);
      mostSlicesInATurn = std::max(mostSlicesInATurn, service->SlicesTaken() - slices);
    }
    QVERIFY(ended());
    QCOMPARE(calls.Looks(), 0);
    QVERIFY2(mostInATurn <= OfflineFileService::kDeliveriesPerTurn, qPrintable(QString::number(mostInATurn)));
    QVERIFY2(mostSlicesInATurn <= 1, qPrintable(QStringLiteral("%1 slices in one turn").arg(mostSlicesInATurn)));
    // Every slice, the one that ends the listing with it (a refusal is one alone).
    const quint64 slicesExpected =
        files > ProjectBounds::kMaxEntries ? 1 : (files + OfflineFileService::kListingSliceEntries - 1) /
                                                     OfflineFileService::kListingSliceEntries;
    QCOMPARE(service->SlicesTaken() - slicesBefore, slicesExpected);
    if (files > ProjectBounds::kMaxEntries) {
      QCOMPARE(listener.events, QStringList{QStringLiteral("ERR %1 cues/ 1").arg(ListenerErrors::kListingTooLong)});
      return;
    }
    QCOMPARE(listener.events.size(), qsizetype(files) + 1);
    QCOMPARE(listener.events.takeLast(), QStringLiteral("END 1"));
    QSet<QString> names(listener.events.cbegin(), listener.events.cend());
    QCOMPARE(names.size(), qsizetype(files));
    for (int n = 1; n <= files; n += 997) QVERIFY(names.contains(QStringLiteral("ITEM cues/%1.cue 0 F 1").arg(n)));
    QStringList visited;
    FolderHandle::Open(project)->Visit(QStringLiteral("cues/"), [&visited](const FolderHandle::Entry& entry) {
      visited.append(QStringLiteral("ITEM cues/%1 0 F 1").arg(entry.name));
    });
    QCOMPARE(listener.events, visited);
  }

  // A listing cancelled while its worker reads is freed on the interface thread, the listener's
  // data with it, whichever of its references goes last: a worker that let go of the last one
  // freed the interface thread's data on its own.
  void cancelledListingIsFreedOnTheInterfaceThread() {
    const QString project = LargeFolder(80000);
    QVERIFY(!project.isEmpty());
    struct Probe {
      std::atomic<QThread*>* freedOn;
      ~Probe() { *freedOn = QThread::currentThread(); }
    };
    std::atomic<QThread*> freedOn{nullptr};
    Recorder listener;
    {
      const QVariant data = QVariant::fromValue(std::shared_ptr<Probe>(new Probe{&freedOn}));
      QVERIFY(TestDeviceFiles(mVestro).GetDirectoryListingFromPath(project, "cues/", &listener, data));
    }
    mVestro.DequeueRequestsForListener(&listener);
    QVERIFY(EventLoopWait::Until([&] { return freedOn.load() != nullptr; }, 120000));
    QCOMPARE(freedOn.load(), QThread::currentThread());
    QVERIFY(listener.events.isEmpty());
  }

  // A path is held to the project's bound in UTF-8 bytes, as a controller's listing holds it: an
  // entry whose path is longer fails the listing, which would not be whole without it.
  void longListedPath_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("listed");
    // The listed folder takes 969 bytes of the bound in 489 letters.
    QTest::newRow("a file at the bound") << QString(55, u'f') << false << true;
    QTest::newRow("a folder at the bound, its final / aside") << QString(55, u'f') << true << true;
    QTest::newRow("a file past the bound") << QString(56, u'f') << false << false;
    QTest::newRow("a file past the bound in bytes") << QStringLiteral("\u00fc").repeated(28) << false << false;
  }
  void longListedPath() {
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, listed);
    const QString part = QStringLiteral("\u00fc").repeated(120) + u'/';
    const QString path = QStringLiteral("cues/") + part.repeated(4);
    QCOMPARE(path.toUtf8().size(), 969);
    QVERIFY(QDir().mkpath(mPrefix + path));
    if (folder) {
      QVERIFY(QDir().mkpath(mPrefix + path + name));
    } else {
      QFile file(mPrefix + path + name);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Recorder listener;
    QVERIFY(TestDeviceFiles(mVestro).GetDirectoryListingFromPath(mPrefix, path, &listener, 1));
    QVERIFY(WaitEvents(listener, 1));
    if (!listed) {
      const QString refused = QStringLiteral("ERR %1 %2 1").arg(ListenerErrors::kListingNameTooLong).arg(path);
      QCOMPARE(listener.events, QStringList{refused});
      return;
    }
    QVERIFY(WaitEvents(listener, 2));
    QCOMPARE(listener.events.size(), 2);
    // A folder's size is what the disk says of it.
    const QString item = listener.events.first();
    const QString listedPath = path + name + (folder ? QStringLiteral("/") : QString());
    QVERIFY(item.startsWith(QStringLiteral("ITEM ") + listedPath + u' '));
    QVERIFY2(item.endsWith(folder ? QStringLiteral(" D 1") : QStringLiteral(" 0 F 1")), qPrintable(item.right(12)));
    QCOMPARE(listener.events.last(), QStringLiteral("END 1"));
  }

  void dequeuedListenerHearsNothing() {
    Recorder listener;
    QVERIFY(TestDeviceFiles(mVestro).RequestStoreFile(mPrefix, "a", "1", &listener, 0));
    mVestro.DequeueRequestsForListener(&listener);
    QVERIFY(Quiet(mVestro));
    QVERIFY(listener.events.isEmpty());
    QCOMPARE(Read(mPrefix + "a"), QByteArray("1"));
  }

  // A queue of stores that starts each from the previous acknowledgement: under the sanitizers a
  // nested delivery would overflow the stack long before the end.
  void chainedStoresDoNotNest() {
    const int total = 1000;
    Recorder listener;
    int stored = 0;
    int depth = 0;
    int maxDepth = 0;
    listener.onEvent = [&](const QString& line) {
      QVERIFY(line.startsWith("ACK"));
      ++depth;
      maxDepth = qMax(maxDepth, depth);
      if (++stored < total)
        TestDeviceFiles(mVestro).RequestStoreFile(mPrefix, QString("f/%1").arg(stored % 50), "x", &listener, stored);
      --depth;
    };
    QVERIFY(TestDeviceFiles(mVestro).RequestStoreFile(mPrefix, "f/0", "x", &listener, 0));
    // Each store starts in the turn after the previous one's acknowledgement: the event loop runs
    // freely (QTest::qWaitFor would sleep 10 ms between turns, most of the test's time).
    QVERIFY2(EventLoopWait::Until([&] { return stored >= total; }, 120000), qPrintable(QString::number(stored)));
    QCOMPARE(maxDepth, 1);
  }
};
VS_TEST(VestroOfflineTest)

// The same requests against Apache with mod_dav, the controller's file channel, and against an
// offline folder holding the same files: the outcomes and the resulting trees must agree.
class VestroApacheTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ApachePeer> mPeer;
  TestVestro mDevice;
  TestVestro mOffline;
  QTemporaryDir mOfflineDir;

  struct Step {
    std::function<bool(Vestro&, const QString& prefix, Recorder*)> run;
    int events;
  };

  // Runs the step on both and answers both event lists.
  QPair<QStringList, QStringList> RunBoth(const Step& step) {
    Recorder device;
    Recorder offline;
    if (!step.run(mDevice, "shows/demo/", &device)) return {{"refused"}, {}};
    if (!step.run(mOffline, mOfflineDir.path() + "/shows/demo/", &offline)) return {{}, {"refused"}};
    WaitEvents(device, step.events);
    WaitEvents(offline, step.events);
    if (!Quiet(mDevice) || !Quiet(mOffline)) return {{"still busy"}, {}};
    return {device.events, offline.events};
  }

 private slots:
  void initTestCase() {
    mPeer = std::make_unique<ApachePeer>();
    QVERIFY2(mPeer->Start(), qPrintable(mPeer->errorText()));
    mDevice.setIPAddress(mPeer->address());
    mDevice.httpAuthCache = Basic(mPeer->userName(), mPeer->password());
  }
  void cleanupTestCase() { mPeer.reset(); }

  void sameRequestsSameResults() {
    const QByteArray cue = Pattern(30000, 9);
    for (const auto& [path, data] : {std::pair<QString, QByteArray>{"show.cfg", "config"},
                                     {"cues/1/1.cue", cue},
                                     {"groups/5.grp", "group five"},
                                     {"cues/1/2.cue", cue}}) {
      QVERIFY(mPeer->WriteFile("shows/demo/" + path, data));
      QVERIFY(Write(mOfflineDir.path() + "/shows/demo/" + path, data));
    }
    ImageRecord deviceRecord;
    ImageRecord offlineRecord;
    const QList<Step> steps = {
        {[](Vestro& v, const QString& p, Recorder* l) {
           return TestDeviceFiles(v).RequestLoadFile(p, "show.cfg", l, 1);
         },
         1},
        {[](Vestro& v, const QString& p, Recorder* l) {
           return TestDeviceFiles(v).RequestLoadFile(p, "missing.cfg", l, 2);
         },
         1},
        {[](Vestro& v, const QString& p, Recorder* l) {
           return TestDeviceFiles(v).RequestStoreFile(p, "groups/a.txt", "stored", l, 3);
         },
         1},
        {[](Vestro& v, const QString& p, Recorder* l) {
           return TestDeviceFiles(v).RequestCreateDirectory(p, "cues/7/", l, 4);
         },
         1},
        {[](Vestro& v, const QString& p, Recorder* l) {
           return TestDeviceFiles(v).RequestCopyFile(p, "show.cfg", "copy.cfg", l, 5);
         },
         1},
        {[](Vestro& v, const QString& p, Recorder* l) {
           return TestDeviceFiles(v).RequestMoveFile(p, "copy.cfg", "moved.cfg", l, 6);
         },
         1},
        {[](Vestro& v, const QString& p, Recorder* l) {
           return TestDeviceFiles(v).RequestDeletePath(p, "moved.cfg", l, 7);
         },
         1},
        {[](Vestro& v, const QString& p, Recorder* l) {
           return TestDeviceFiles(v).RequestStoreResource(
               p, {"cues/1/1.cue", Pattern(24576, 1), Vestro::ByteRange{0, 24576}}, l, 8);
         },
         1},
        {[](Vestro& v, const QString& p, Recorder* l) {
           return TestDeviceFiles(v).RequestStoreResource(p, {"groups/5.grp", "short", std::nullopt}, l, 9);
         },
         1},
    };
    for (int i = 0; i < steps.size(); ++i) {
      const auto [device, offline] = RunBoth(steps[i]);
      QVERIFY2(device == offline, qPrintable(QString("step %1: %2 | %3").arg(i).arg(device.join(';'), offline.join(';'))));
    }
    const auto [deviceLoad, offlineLoad] = RunBoth(
        {[&](Vestro& v, const QString& p, Recorder* l) {
           return TestDeviceFiles(v).RequestLoadResource(
               p, "cues/1/2.cue", &v == &mDevice ? &deviceRecord : &offlineRecord, Vestro::ByteRange{0, 24576}, l, 10);
         },
         1});
    QCOMPARE(deviceLoad.size(), 1);
    QCOMPARE(deviceRecord.image, cue.left(24576));
    QCOMPARE(offlineRecord.image, cue.left(24576));
    QCOMPARE(Tree(mPeer->root() + "/shows/demo"), Tree(mOfflineDir.path() + "/shows/demo"));
  }

  // A listing names its entries alike on both, at the top of the show folder as below it.
  void listingsNameEntriesAlike_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("top") << "";
    QTest::newRow("folder") << "cues/";
  }
  void listingsNameEntriesAlike() {
    QFETCH(QString, path);
    for (const QString& file : {"shows/list/show.cfg", "shows/list/cues/1.cue"}) {
      QVERIFY(mPeer->WriteFile(file, "abc"));
      QVERIFY(Write(mOfflineDir.path() + u'/' + file, "abc"));
    }
    Recorder device;
    Recorder offline;
    QVERIFY(TestDeviceFiles(mDevice).GetDirectoryListingFromPath("shows/list/", path, &device, 1));
    QVERIFY(
        TestDeviceFiles(mOffline).GetDirectoryListingFromPath(mOfflineDir.path() + "/shows/list/", path, &offline, 1));
    QVERIFY(WaitEvents(device, path.isEmpty() ? 3 : 2));
    QVERIFY(WaitEvents(offline, path.isEmpty() ? 3 : 2));
    // Without the dates: the copies were written at different times.
    const auto names = [](const Recorder& recorder) {
      QStringList names;
      for (const QString& event : recorder.events) names << event.section(u' ', 0, 1);
      names.sort();
      return names;
    };
    QCOMPARE(names(offline), names(device));
    QVERIFY(names(offline).contains(path.isEmpty() ? "ITEM show.cfg" : "ITEM cues/1.cue"));
  }

  void failedStoreReportsOnce() {
    Recorder listener;
    QVERIFY(TestDeviceFiles(mDevice).RequestStoreResource("shows/demo/", {"../../forbidden/6.grp", "x", std::nullopt},
                                                          &listener, 3));
    QVERIFY(WaitEvents(listener, 1));
    QVERIFY(Quiet(mDevice));
    QCOMPARE(listener.events.size(), 1);
    QVERIFY(listener.events.first().startsWith("ERR "));
  }

  void fullPoolRefuses() {
    ScopedLog log;
    TestVestro silent;
    silent.setIPAddress("127.0.0.1:9");  // nothing listens: requests stay until released
    QList<std::shared_ptr<Recorder>> listeners;
    for (int i = 0; i < 8; ++i) {
      listeners << std::make_shared<Recorder>();
      QVERIFY(TestDeviceFiles(silent).RequestLoadFile("shows/", "x", listeners.last().get(), i));
    }
    Recorder ninth;
    QVERIFY(!TestDeviceFiles(silent).RequestLoadFile("shows/", "x", &ninth, 9));
    QVERIFY(log.lines.contains("No WebDAV Sockets Available"));
    for (auto& l : listeners) silent.DequeueRequestsForListener(l.get());
    QVERIFY(Quiet(silent));
    QVERIFY(TestDeviceFiles(silent).RequestLoadFile("shows/", "x", &ninth, 9));
    silent.DequeueRequestsForListener(&ninth);
    QVERIFY(Quiet(silent));
    QVERIFY(ninth.events.isEmpty());
  }
};
VS_TEST(VestroApacheTest)

#include "Vestro_test.moc"
