// The working folders of offline projects: private, held by the program that uses them, found
// again when the program that held one has gone, and removed only when they were not marked
// changed since their record, whatever the clock says.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "FileHelpers.h"
#include "TestRegistry.h"
#include "WorkingFolders.h"

namespace {
// The user's data folder of one test, and the project file whose folders it makes.
struct WorkingDataHome {
  WorkingDataHome() : mOld(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", home.path().toUtf8()); }
  ~WorkingDataHome() { qputenv("XDG_DATA_HOME", mOld); }
  QString Project(const QString& name = QStringLiteral("Gala.vs2")) const { return files.filePath(name); }
  QTemporaryDir home;
  QTemporaryDir files;

 private:
  QByteArray mOld;
};

mode_t WorkingMode(const QString& path) {
  struct stat status {};
  return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 0;
}

// A file written into the show, as a change reaches it.
bool WriteWorkingFile(const QString& show, const QString& name = QStringLiteral("notes.txt")) {
  QFile file(QDir(show).filePath(name));
  return file.open(QIODevice::WriteOnly) && file.write("applied") == 7;
}

// A change applied as the editor applies it: the folder is marked first.
bool ApplyWorkingChange(const QString& show, const QString& name = QStringLiteral("notes.txt")) {
  return WorkingFolders::MarkChanged(show) && WriteWorkingFile(show, name);
}

// A working folder with a change, as a program that ended without packing leaves it.
QString LeftWorkingFolder(const QString& project) {
  const QString show = WorkingFolders::Make(project);
  if (!WorkingFolders::Record(show, project, QDateTime::currentDateTimeUtc()) || !ApplyWorkingChange(show)) return {};
  WorkingFolders::Release(show);
  return show;
}

// The number of a process that has ended.
qint64 GoneProcessNumber() {
  QProcess done;
  done.start(QStringLiteral("true"));
  if (!done.waitForStarted()) return 0;
  const qint64 pid = done.processId();
  done.waitForFinished();
  return pid;
}
}  // namespace

class WorkingFoldersTest : public QObject {
  Q_OBJECT

 private slots:
  // Each project gets a folder of its own, the user's alone, held while it is used: not offered.
  void madeFoldersArePrivateAndHeld() {
    WorkingDataHome data;
    const QString first = WorkingFolders::Make(data.Project());
    const QString second = WorkingFolders::Make(data.Project());
    QVERIFY(first != second);
    for (const QString& show : {first, second}) {
      QVERIFY(QFileInfo(show).isDir());
      QCOMPARE(QFileInfo(show).fileName(), QStringLiteral("Gala.vs2"));
      QVERIFY(QDir(show).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
      QCOMPARE(WorkingMode(QFileInfo(show).path()), mode_t(0700));
      QCOMPARE(QFileInfo(QFileInfo(show).path()).path(), WorkingFolders::Root());
      QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
      QVERIFY(ApplyWorkingChange(show));
    }
    QCOMPARE(WorkingFolders::Root(), data.home.filePath("Vestro Studio/Working Projects"));
    QCOMPARE(WorkingMode(WorkingFolders::Root()), mode_t(0700));
    QVERIFY(WorkingFolders::FindLeft().isEmpty());
    WorkingFolders::Remove(first);
    WorkingFolders::Remove(second);
    QVERIFY(QDir(WorkingFolders::Root()).isEmpty());
  }

  // A folder made open to others is made private again.
  void rootIsMadePrivate() {
    WorkingDataHome data;
    QVERIFY(QDir().mkpath(data.home.filePath("Vestro Studio/Working Projects")));
    QVERIFY(::chmod(QFile::encodeName(data.home.filePath("Vestro Studio/Working Projects")).constData(), 0755) == 0);
    QCOMPARE(WorkingMode(WorkingFolders::Root()), mode_t(0700));
  }

  // A folder no program holds any more, with a change, is found with the project it belongs to
  // and the time of its last change, and is held by whoever found it.
  void leftFolderIsFound() {
    WorkingDataHome data;
    const QString show = LeftWorkingFolder(data.Project());
    QVERIFY(!show.isEmpty());
    const QDateTime changed = QFileInfo(show + "/notes.txt").lastModified().toUTC();
    QVERIFY(WorkingFolders::FindLeft(data.Project("Other.vs2")).isEmpty());
    // Another way to the project file finds it too.
    const QList<WorkingFolders::Left> left = WorkingFolders::FindLeft(data.files.path() + "/./Gala.vs2");
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.constFirst().showFolder, show);
    QCOMPARE(left.constFirst().projectFile, data.Project());
    QCOMPARE(left.constFirst().lastChange, changed);
    // Held now: found by no one else.
    QVERIFY(WorkingFolders::FindLeft().isEmpty());
    WorkingFolders::Release(show);
    QCOMPARE(WorkingFolders::FindLeft().size(), 1);
    WorkingFolders::Remove(show);
    QVERIFY(!QFileInfo::exists(QFileInfo(show).path()));
    QVERIFY(WorkingFolders::FindLeft().isEmpty());
  }

  // A folder whose unpack never ended, or that was not marked changed since its record, holds no
  // work: it goes as it is found. File times decide nothing: a change made after the clock was set
  // back (older than the record) is kept, a file newer than the record but never marked is not
  // work, and a marked folder whose record cannot be read is left alone.
  void foldersWithoutWorkAreRemoved_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("offered");
    QTest::newRow("unpack never ended") << "unrecorded" << false << false;
    QTest::newRow("unchanged") << "unchanged" << false << false;
    QTest::newRow("changed") << "changed" << true << true;
    QTest::newRow("changed, the clock set back since") << "changed, clock back" << true << true;
    QTest::newRow("changed since a pack") << "packed, then changed" << true << true;
    QTest::newRow("unchanged since a pack") << "changed, then packed" << false << false;
    QTest::newRow("written but never marked") << "unmarked" << false << false;
    QTest::newRow("marked, its record unreadable") << "unreadable record" << true << false;
  }
  void foldersWithoutWorkAreRemoved() {
    QFETCH(QString, state);
    QFETCH(bool, kept);
    QFETCH(bool, offered);
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    QVERIFY(WriteWorkingFile(show, "show.cfg"));
    // The clock stood two hours ahead as the unpack ended; set right since, it writes older times.
    const QDateTime recorded = QDateTime::currentDateTimeUtc().addSecs(state == "changed, clock back" ? 7200 : 0);
    if (state != "unrecorded") QVERIFY(WorkingFolders::Record(show, data.Project(), recorded));
    if (state == "changed" || state == "changed, clock back") QVERIFY(ApplyWorkingChange(show));
    if (state == "packed, then changed") {
      QVERIFY(ApplyWorkingChange(show));
      QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
      QVERIFY(ApplyWorkingChange(show));
    }
    if (state == "changed, then packed") {
      QVERIFY(ApplyWorkingChange(show));
      QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    }
    if (state == "unmarked") {
      QThread::msleep(5);
      QVERIFY(WriteWorkingFile(show));
    }
    if (state == "unreadable record") {
      QVERIFY(ApplyWorkingChange(show));
      QFile record(QFileInfo(show).path() + "/project.json");
      QVERIFY(record.open(QIODevice::WriteOnly) && record.write("{ torn") == 6);
    }
    WorkingFolders::Release(show);
    const QList<WorkingFolders::Left> left = WorkingFolders::FindLeft();
    QCOMPARE(left.size(), offered ? 1 : 0);
    QCOMPARE(QFileInfo::exists(show), kept);
    if (offered) {
      QCOMPARE(left.constFirst().showFolder, show);
      QVERIFY(left.constFirst().lastChange.isValid());
    }
    if (kept) WorkingFolders::Remove(show);
  }

  // The mark is made once after each record, by whoever changes the folder first, and only in a
  // folder this program holds.
  void markIsMadeOnceAfterEachRecord() {
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    const QString mark = QFileInfo(show).path() + "/changed";
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(!QFileInfo::exists(mark));
    QVERIFY(WorkingFolders::MarkChanged(show + "/"));
    QVERIFY(QFileInfo::exists(mark));
    QVERIFY(WorkingFolders::MarkChanged(show));
    // A record clears it; the next change marks again.
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(WorkingFolders::MarkChanged(show));
    QVERIFY(QFileInfo::exists(mark));
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(!QFileInfo::exists(mark));
    // Released, the folder is no longer this program's to mark; nor is a folder of no project.
    WorkingFolders::Release(show);
    QVERIFY(!WorkingFolders::MarkChanged(show));
    QVERIFY(!QFileInfo::exists(mark));
    QTemporaryDir plain;
    QVERIFY(!WorkingFolders::MarkChanged(plain.path()));
    QVERIFY(QDir(plain.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY(WorkingFolders::FindLeft().isEmpty());
    QVERIFY(!QFileInfo::exists(show));
  }

  // After a pack into another file (Save As) the folder is that file's.
  void recordFollowsThePack() {
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(ApplyWorkingChange(show));
    QVERIFY(WorkingFolders::Record(show, data.Project("Tour.vs2"), QDateTime::currentDateTimeUtc()));
    QVERIFY(ApplyWorkingChange(show));
    WorkingFolders::Release(show);
    QVERIFY(WorkingFolders::FindLeft(data.Project()).isEmpty());
    const QList<WorkingFolders::Left> left = WorkingFolders::FindLeft(data.Project("Tour.vs2"));
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.constFirst().showFolder, show);
    WorkingFolders::Remove(show);
    // A folder that is no working folder's show has no record.
    QTemporaryDir plain;
    QVERIFY(!WorkingFolders::Record(plain.path(), data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(QDir(plain.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }

  // A lock naming a process that has gone (a program killed, or a power cut) is stale; one a
  // running program holds is not, whatever its process.
  void onlyLocksOfGoneProgramsAreStale_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("offered");
    QTest::newRow("gone") << "gone" << true;
    QTest::newRow("running") << "running" << false;
    QTest::newRow("no lock at all") << "none" << true;
  }
  void onlyLocksOfGoneProgramsAreStale() {
    QFETCH(QString, holder);
    QFETCH(bool, offered);
    WorkingDataHome data;
    const QString show = LeftWorkingFolder(data.Project());
    QVERIFY(!show.isEmpty());
    const QString lockPath = QFileInfo(show).path() + "/in-use.lock";
    QVERIFY(!QFileInfo::exists(lockPath));
    QLockFile running(lockPath);
    if (holder == "running") QVERIFY(running.tryLock(0));
    if (holder == "gone") {
      const qint64 pid = GoneProcessNumber();
      QVERIFY(pid > 0);
      QFile lock(lockPath);
      QVERIFY(lock.open(QIODevice::WriteOnly));
      lock.write(QByteArray::number(pid) + "\nvestro-studio\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    QCOMPARE(WorkingFolders::FindLeft().size(), offered ? 1 : 0);
    QVERIFY(QFileInfo::exists(show));
    if (holder == "running") running.unlock();
    WorkingFolders::Release(show);
    WorkingFolders::Remove(show);
  }
};

VS_TEST(WorkingFoldersTest)
#include "WorkingFolders_test.moc"
