// The working folders of offline projects: private, held by the program that uses them (the
// system's lock, which an ended program holds no more, whatever its lock file says), found again
// when the program that held one has gone, removed only when they were not marked changed since
// their record, whatever the clock says, and told of when their project cannot be read; their
// entries never followed or waited on, and every look reads each folder once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>

#include "DeepFolders.h"
#include "EventLoopWait.h"
#include "FileHelpers.h"
#include "LeftFolders.h"
#include "ScopedLog.h"
#include "SmallDisk.h"
#include "TestRegistry.h"
#include "WorkingFolders.h"
#include "WorkingFoldersPeer.h"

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

// A file's bytes; empty when it cannot be read.
QByteArray WorkingFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteWorkingBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry below `folder` with what it holds (a file's bytes, a link's target), by path.
QStringList WorkingTree(const QString& folder) {
  QStringList tree;
  QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QFileInfo entry(entries.next());
    const QString held = entry.isSymLink() ? "-> " + entry.symLinkTarget()
                         : entry.isDir()   ? QStringLiteral("/")
                                           : QString::fromUtf8(WorkingFileBytes(entry.filePath()));
    tree << QDir(folder).relativeFilePath(entry.filePath()) + ": " + held;
  }
  tree.sort();
  return tree;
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

  // What a change gave up is noted with the work, each once, and offered with it; the next pack's
  // record drops the notes (the file holds the change then), and a change after it is offered
  // with none. A folder that is no working folder's show takes no note.
  void givenUpIsNotedUntilThePack() {
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(ApplyWorkingChange(show));
    const QStringList given{QStringLiteral("the configuration data of station 3"),
                            QStringLiteral("the settings of page 2 of station 5")};
    for (const QString& what : given + given) QVERIFY(WorkingFolders::NoteGivenUp(show, what));
    WorkingFolders::Release(show);
    QList<WorkingFolders::Left> left = WorkingFolders::FindLeft(data.Project());
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.constFirst().givenUp, given);
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(ApplyWorkingChange(show));
    WorkingFolders::Release(show);
    left = WorkingFolders::FindLeft(data.Project());
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.constFirst().givenUp, QStringList());
    WorkingFolders::Remove(show);
    QTemporaryDir plain;
    QString error;
    QVERIFY(!WorkingFolders::NoteGivenUp(plain.path(), given.constFirst(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir(plain.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  }

  // A pack's record clears the mark only when nothing was marked since the pack started: a change
  // that came while it read the folder may not be in the file.
  void changeDuringAPackKeepsTheMark_data() {
    QTest::addColumn<bool>("changedDuringThePack");
    QTest::newRow("nothing changed meanwhile") << false;
    QTest::newRow("a change marked meanwhile") << true;
  }
  void changeDuringAPackKeepsTheMark() {
    QFETCH(bool, changedDuringThePack);
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    QCOMPARE(WorkingFolders::Changes(show), quint64(0));
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(ApplyWorkingChange(show));
    const quint64 atStart = WorkingFolders::Changes(show);
    QVERIFY(atStart > 0);
    if (changedDuringThePack) QVERIFY(ApplyWorkingChange(show, QStringLiteral("late.txt")));
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc(), atStart));
    QCOMPARE(QFileInfo::exists(QFileInfo(show).path() + "/changed"), changedDuringThePack);
    WorkingFolders::Release(show);
    QCOMPARE(WorkingFolders::FindLeft(data.Project()).size(), changedDuringThePack ? 1 : 0);
    QCOMPARE(QFileInfo::exists(show), changedDuringThePack);
    if (changedDuringThePack) WorkingFolders::Remove(show);
    QCOMPARE(WorkingFolders::Changes(show), quint64(0));
  }

  // A project whose working folder another running program holds is open there, from the moment
  // its folder is made; folders of other projects, this program's own and left ones are not.
  void projectHeldByAnotherProgram_data() {
    QTest::addColumn<bool>("recorded");  // the unpack ended and recorded the show
    QTest::newRow("while it unpacks") << false;
    QTest::newRow("once it is recorded") << true;
  }
  void projectHeldByAnotherProgram() {
    QFETCH(bool, recorded);
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    if (recorded) QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(!WorkingFolders::HeldByAnother(data.Project()));
    WorkingFolders::Release(show);
    QVERIFY(!WorkingFolders::HeldByAnother(data.Project()));
    // Another program takes it (a lock this program does not hold).
    QLockFile other(QFileInfo(show).path() + "/in-use.lock");
    QVERIFY(other.tryLock(0));
    QVERIFY(WorkingFolders::HeldByAnother(data.Project()));
    QVERIFY(WorkingFolders::HeldByAnother(QDir(data.files.path()).filePath("./Gala.vs2")));
    QVERIFY(!WorkingFolders::HeldByAnother(data.Project("Tour.vs2")));
    QVERIFY(WorkingFolders::FindLeft(data.Project()).isEmpty());
    other.unlock();
    QVERIFY(!WorkingFolders::HeldByAnother(data.Project()));
    // Let go by this program, the folder was not removed by the look.
    QVERIFY(QFileInfo::exists(QFileInfo(show).path()));
  }

  // A project whose claim cannot be taken gets no folder: unclaimed, another program could open
  // it too. Why is said in the system's words; once the claim can be taken, it opens.
  void projectThatCannotBeClaimedGetsNoFolder_data() {
    QTest::addColumn<QString>("inPlace");
    QTest::addColumn<int>("error");
    QTest::newRow("a folder in the claim's place") << "folder" << EISDIR;
    QTest::newRow("a link in the claim's place") << "link" << ELOOP;
  }
  void projectThatCannotBeClaimedGetsNoFolder() {
    QFETCH(QString, inPlace);
    QFETCH(int, error);
    WorkingDataHome data;
    const QString claim = LeftFolders::ClaimFileOf(data.Project());
    QVERIFY(!claim.isEmpty());
    const QString elsewhere = data.files.filePath("elsewhere.lock");
    QVERIFY(WriteWorkingBytes(elsewhere, {}));
    QVERIFY(inPlace == u"folder" ? QDir().mkdir(claim) : QFile::link(elsewhere, claim));
    QString said;
    try {
      const QString show = WorkingFolders::Make(data.Project());
      WorkingFolders::Remove(show);
    } catch (const WorkingFolders::OpenElsewhere&) {
      QFAIL("an unclaimed project is no project open elsewhere");
    } catch (const FileExtensions::FileError& failure) {
      said = failure.Message();
    }
    QVERIFY2(said.contains("could not be claimed") && said.contains(QString::fromLocal8Bit(std::strerror(error))),
             qPrintable(said));
    const QDir root(WorkingFolders::Root());
    QCOMPARE(root.entryList(QDir::Dirs | QDir::NoDotAndDotDot), inPlace == u"folder" ? QStringList{QFileInfo(claim).fileName()} : QStringList{});
    QCOMPARE(WorkingFileBytes(elsewhere), QByteArray());
    QVERIFY(inPlace == u"folder" ? QDir().rmdir(claim) : QFile::remove(claim));
    const QString show = WorkingFolders::Make(data.Project());
    QVERIFY(QFileInfo(show).isDir());
    WorkingFolders::Remove(show);
  }

  // A folder this program let go with work it could not save is told so when it is offered again;
  // one only put off (the offer cancelled) keeps how it was left.
  void folderLetGoUnsavedIsToldSo() {
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(ApplyWorkingChange(show));
    WorkingFolders::Release(show, true);
    QList<WorkingFolders::Left> left = WorkingFolders::FindLeft(data.Project());
    QCOMPARE(left.size(), 1);
    QVERIFY(left.constFirst().releasedHere);
    WorkingFolders::Release(show);
    left = WorkingFolders::FindLeft(data.Project());
    QCOMPARE(left.size(), 1);
    QVERIFY(left.constFirst().releasedHere);
    WorkingFolders::Remove(show);
    const QString other = LeftWorkingFolder(data.Project("Tour.vs2"));
    QVERIFY(!other.isEmpty());
    left = WorkingFolders::FindLeft(data.Project("Tour.vs2"));
    QCOMPARE(left.size(), 1);
    QVERIFY(!left.constFirst().releasedHere);
    WorkingFolders::Remove(other);
  }

  // A folder is held only by a running program that holds its lock: whatever the lock file says
  // (nothing, garbage, a process gone, another computer) or whatever stands in its place (a
  // folder, a FIFO), no program holding it leaves the work offered, said as what it is, with
  // nothing deleted; an older program's lock file it holds (QLockFile) keeps it that program's.
  void onlyLocksARunningProgramHoldsCount_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<int>("lock");  // WorkingFolders::LeftLock
    QTest::addColumn<QString>("host");
    const int ended = int(WorkingFolders::LeftLock::Ended), unreadable = int(WorkingFolders::LeftLock::Unreadable);
    QTest::newRow("no lock file") << "none" << true << int(WorkingFolders::LeftLock::Missing) << "";
    QTest::newRow("a program gone") << "gone" << true << ended << "";
    QTest::newRow("this very process, not holding it") << "this process" << true << ended << "";
    QTest::newRow("another computer") << "other host" << true << int(WorkingFolders::LeftLock::OtherComputer)
                                      << "stage-laptop";
    const int nameless = int(WorkingFolders::LeftLock::Nameless);
    QTest::newRow("empty") << "empty" << true << nameless << "";
    QTest::newRow("garbage") << "garbage" << true << nameless << "";
    QTest::newRow("a folder in its place") << "folder" << true << unreadable << "";
    QTest::newRow("a FIFO in its place") << "fifo" << true << unreadable << "";
    QTest::newRow("an older program running") << "running" << false << 0 << "";
  }
  void onlyLocksARunningProgramHoldsCount() {
    QFETCH(QString, holder);
    QFETCH(bool, offered);
    WorkingDataHome data;
    const QString show = LeftWorkingFolder(data.Project());
    QVERIFY(!show.isEmpty());
    const QString lockPath = QFileInfo(show).path() + "/in-use.lock";
    QVERIFY(!QFileInfo::exists(lockPath));
    QLockFile running(lockPath);
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    if (holder == "running") QVERIFY(running.tryLock(0));
    if (holder == "gone") {
      const qint64 pid = GoneProcessNumber();
      QVERIFY(pid > 0);
      QVERIFY(WriteWorkingBytes(lockPath, QByteArray::number(pid) + "\nvestro-studio\n" + host + "\n"));
    }
    if (holder == "this process")
      QVERIFY(WriteWorkingBytes(lockPath, QByteArray::number(::getpid()) + "\nvestro-studio\n" + host + "\n"));
    // A program of another computer sharing the folder has ended too: it holds no lock.
    if (holder == "other host") QVERIFY(WriteWorkingBytes(lockPath, "4242\nvestro-studio\nstage-laptop\n"));
    if (holder == "empty") QVERIFY(WriteWorkingBytes(lockPath, {}));
    if (holder == "garbage") QVERIFY(WriteWorkingBytes(lockPath, QByteArray("\x01\xff not a lock\n", 14)));
    if (holder == "folder") QVERIFY(QDir().mkdir(lockPath));
    if (holder == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);
    QVERIFY(!WorkingFolders::HeldByAnother(data.Project()) || !offered);
    const WorkingFolders::Look look = WorkingFolders::LookFor(data.Project());
    QCOMPARE(look.heldByAnother, !offered);
    QCOMPARE(look.left.size(), offered ? 1 : 0);
    QCOMPARE(WorkingFileBytes(show + "/notes.txt"), QByteArray("applied"));
    if (offered) {
      const WorkingFolders::Left& left = look.left.constFirst();
      QCOMPARE(left.showFolder, show);
      QTEST(int(left.lock), "lock");
      QTEST(left.lockHost, "host");
      // Held by this program now: an older program sees it held (a lock file it finds none in
      // names this program), and no look offers it again.
      const QByteArray planted = QFileInfo(lockPath).isFile() ? WorkingFileBytes(lockPath) : QByteArray();
      QLockFile older(lockPath);
      if (holder != "folder" && holder != "fifo") QVERIFY(!older.tryLock(0));
      if (holder == "none") {
        qint64 pid = 0;
        QString named;
        QString application;
        QVERIFY(older.getLockInfo(&pid, &named, &application));
        QCOMPARE(pid, qint64(::getpid()));
        QCOMPARE(named, QSysInfo::machineHostName());
      }
      QVERIFY(WorkingFolders::LookFor(data.Project()).left.isEmpty());
      WorkingFolders::Release(show);
      // What stood in the lock's place is left as it was, to say who left the work next time too;
      // the lock this program wrote goes with it.
      if (holder == "none") QVERIFY(!QFileInfo::exists(lockPath));
      if (holder == "folder") QVERIFY(QFileInfo(lockPath).isDir());
      if (holder == "fifo") QVERIFY(QFileInfo(lockPath).exists());
      if (holder != "none" && holder != "folder" && holder != "fifo") QCOMPARE(WorkingFileBytes(lockPath), planted);
      QCOMPARE(int(WorkingFolders::LookFor(data.Project()).left.value(0).lock), int(left.lock));
      WorkingFolders::Release(show);
    } else {
      QVERIFY(WorkingFolders::HeldByAnother(data.Project()));
      running.unlock();
      QVERIFY(!WorkingFolders::HeldByAnother(data.Project()));
    }
    WorkingFolders::Remove(show);
  }

  // A disk under the working folders that takes no lock file (full, or read-only) still has its
  // folders held by the system's lock: the work is offered, with the disk said as it is, and
  // nothing is deleted or taken for another program's.
  void diskThatTakesNoLockFileStillOffers_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("full") << false;
    QTest::newRow("read-only") << true;
  }
  void diskThatTakesNoLockFileStillOffers() {
    QFETCH(bool, readOnly);
    QTemporaryDir mountPoint;
    SmallDisk disk(mountPoint.path());
    if (!disk.mounted()) QSKIP(qPrintable("a small disk of its own could not be mounted: " + disk.errorText()));
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(disk.path()));
    const auto restore = qScopeGuard([&old] { qputenv("XDG_DATA_HOME", old); });
    QTemporaryDir files;
    const QString project = files.filePath("Gala.vs2");
    const QString show = LeftWorkingFolder(project);
    QVERIFY(!show.isEmpty());
    QVERIFY(readOnly ? disk.MakeReadOnly() : disk.Fill());
    QVERIFY(!WorkingFolders::HeldByAnother(project));
    const WorkingFolders::Look look = WorkingFolders::LookFor(project);
    QVERIFY(!look.heldByAnother);
    QCOMPARE(look.left.size(), 1);
    QCOMPARE(look.left.constFirst().showFolder, show);
    QCOMPARE(look.left.constFirst().disk,
             readOnly ? WorkingFolders::LeftDisk::ReadOnly : WorkingFolders::LeftDisk::Full);
    QVERIFY(!QFileInfo::exists(QFileInfo(show).path() + "/in-use.lock"));
    QCOMPARE(WorkingFileBytes(show + "/notes.txt"), QByteArray("applied"));
    // Held without its lock file all the same: another look does not offer it meanwhile.
    QVERIFY(WorkingFolders::LookFor(project).left.isEmpty());
    WorkingFolders::Release(show);
    QCOMPARE(WorkingFolders::LookFor(project).left.size(), 1);
    WorkingFolders::Release(show);
    QVERIFY(QFileInfo::exists(show + "/notes.txt"));
  }

  // A marked folder whose project cannot be told (no record, one that cannot be read or that
  // stands for something else, one naming no project file or a show it does not hold, beside
  // what it does hold) is never offered as a project, never waited on, and never deleted: a look
  // for every project tells it, with why.
  void workOfNoTellableProjectIsToldNotOffered_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("why");  // WorkingFolders::Unmatched::Why
    const int unreadable = int(WorkingFolders::Unmatched::Why::Unreadable);
    const int noProject = int(WorkingFolders::Unmatched::Why::NoProject);
    QTest::newRow("missing") << "missing" << int(WorkingFolders::Unmatched::Why::NoRecord);
    QTest::newRow("torn") << "{ \"project\": \"/x/Gala" << unreadable;
    QTest::newRow("a folder in its place") << "folder" << unreadable;
    QTest::newRow("a FIFO in its place") << "fifo" << unreadable;
    QTest::newRow("far too large") << "large" << unreadable;
    QTest::newRow("a system file") << R"({"project": "/etc/passwd", "show": "passwd"})" << noProject;
    QTest::newRow("a relative name") << R"({"project": "Gala.vs2", "show": "Gala.vs2"})" << noProject;
    QTest::newRow("a name with a line break") << R"({"project": "/tmp/Gala\n.vs2", "show": "Gala.vs2"})" << noProject;
    QTest::newRow("a show leading out") << R"({"project": "/tmp/Gala.vs2", "show": ".."})" << unreadable;
    QTest::newRow("a show it does not hold")
        << R"({"project": "/tmp/Gala.vs2", "show": "Moved.vs2"})" << int(WorkingFolders::Unmatched::Why::NoShow);
  }
  void workOfNoTellableProjectIsToldNotOffered() {
    QFETCH(QString, record);
    WorkingDataHome data;
    const QString show = LeftWorkingFolder(data.Project());
    QVERIFY(!show.isEmpty());
    const QString folder = QFileInfo(show).path();
    const QString recordPath = folder + "/project.json";
    QVERIFY(QFile::remove(recordPath));
    if (record == "folder") {
      QVERIFY(QDir().mkdir(recordPath));
    } else if (record == "fifo") {
      QCOMPARE(::mkfifo(QFile::encodeName(recordPath).constData(), 0600), 0);
    } else if (record == "large") {
      QVERIFY(WriteWorkingBytes(recordPath, QByteArray(1 << 20, ' ') + "{}"));
    } else if (record != "missing") {
      QVERIFY(WriteWorkingBytes(recordPath, record.toUtf8()));
    }
    // Not the project's, nor anyone's: not offered for it, and not waited on.
    QVERIFY(WorkingFolders::LookFor(data.Project()).left.isEmpty());
    const WorkingFolders::Look look = WorkingFolders::LookFor();
    QVERIFY(look.left.isEmpty());
    QCOMPARE(look.unmatched.size(), 1);
    QCOMPARE(look.unmatched.constFirst().folder, folder);
    QTEST(int(look.unmatched.constFirst().why), "why");
    QCOMPARE(WorkingFileBytes(show + "/notes.txt"), QByteArray("applied"));
    QVERIFY(QFileInfo::exists(folder + "/changed"));
    // Told again by the next look: nothing of it was taken.
    QCOMPARE(WorkingFolders::LookFor().unmatched.size(), 1);
    QVERIFY(QDir(folder).removeRecursively());
  }

  // The mark is never made through a link put in its place (its target keeps what it holds) and
  // never waits on a FIFO there; either counts as the mark, so the work stays offered.
  void markNeitherFollowsNorWaits_data() {
    QTest::addColumn<QString>("planted");
    QTest::newRow("a link") << "link";
    QTest::newRow("a FIFO") << "fifo";
  }
  void markNeitherFollowsNorWaits() {
    QFETCH(QString, planted);
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    const QString mark = QFileInfo(show).path() + "/changed";
    const QString target = data.files.filePath("precious.txt");
    QVERIFY(WriteWorkingBytes(target, "keep me"));
    if (planted == "link") QVERIFY(QFile::link(target, mark));
    if (planted == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(mark).constData(), 0600), 0);
    QFuture<bool> marked = QtConcurrent::run([show] { return WorkingFolders::MarkChanged(show); });
    // Only a hang ends here: the mark that waits is let go by a reader of the FIFO.
    const bool returned = EventLoopWait::Until([&] { return marked.isFinished(); }, 20000);
    if (!returned) {
      const int reader = ::open(QFile::encodeName(mark).constData(), O_RDONLY | O_NONBLOCK);
      marked.waitForFinished();
      if (reader >= 0) ::close(reader);
    }
    QVERIFY2(returned, "the mark waited on what stood in its place");
    QVERIFY(marked.result());
    QCOMPARE(WorkingFileBytes(target), QByteArray("keep me"));
    WorkingFolders::Release(show);
    QCOMPARE(WorkingFolders::LookFor(data.Project()).left.size(), 1);
    WorkingFolders::Remove(show);
    QCOMPARE(WorkingFileBytes(target), QByteArray("keep me"));
  }

  // The record is never written through a link put in its place or where it is written first:
  // the link's target keeps what it holds, and the record is the folder's own, read as written.
  void recordNeverFollowsALink_data() {
    QTest::addColumn<QString>("planted");  // the name in the working folder that is a link
    QTest::newRow("the record") << "project.json";
    QTest::newRow("the record as it is written") << "project.json.new";
  }
  void recordNeverFollowsALink() {
    QFETCH(QString, planted);
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    const QString folder = QFileInfo(show).path();
    const QString target = data.files.filePath("precious.txt");
    QVERIFY(WriteWorkingBytes(target, "keep me"));
    QFile::remove(folder + u'/' + planted);
    QVERIFY(QFile::link(target, folder + u'/' + planted));
    QString error;
    QVERIFY2(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt,
                                    &error),
             qPrintable(error));
    QCOMPARE(WorkingFileBytes(target), QByteArray("keep me"));
    QVERIFY(!QFileInfo(folder + "/project.json").isSymLink());
    QVERIFY(WorkingFolders::MarkChanged(show));
    WorkingFolders::Release(show);
    const QList<WorkingFolders::Left> left = WorkingFolders::LookFor(data.Project()).left;
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.constFirst().showFolder, show);
    WorkingFolders::Remove(show);
    QCOMPARE(WorkingFileBytes(target), QByteArray("keep me"));
  }

  // The record keeps the project file as the show matched it: a file written or replaced since, or
  // gone, is told so, by the look and beside the window's own file; a record of an older program,
  // which kept nothing of the file, cannot tell.
  void recordTellsWhatBecameOfTheFile_data() {
    QTest::addColumn<QString>("since");
    QTest::addColumn<int>("told");  // WorkingFolders::FileSince
    QTest::newRow("untouched") << "untouched" << int(WorkingFolders::FileSince::Same);
    QTest::newRow("written again") << "written" << int(WorkingFolders::FileSince::Changed);
    QTest::newRow("replaced by a newer copy") << "replaced" << int(WorkingFolders::FileSince::Changed);
    QTest::newRow("replaced while it was unpacked") << "during unpack" << int(WorkingFolders::FileSince::Changed);
    QTest::newRow("gone") << "gone" << int(WorkingFolders::FileSince::Gone);
    QTest::newRow("recorded by an older program") << "older record" << int(WorkingFolders::FileSince::Untold);
  }
  void recordTellsWhatBecameOfTheFile() {
    QFETCH(QString, since);
    WorkingDataHome data;
    const QString project = data.Project();
    QVERIFY(WriteWorkingBytes(project, "the show as unpacked"));
    const std::optional<WorkingFolders::FileMark> before = WorkingFolders::MarkOf(project);
    QVERIFY(before);
    const QString show = WorkingFolders::Make(project);
    if (since == "during unpack") {
      QThread::msleep(5);
      QVERIFY(WriteWorkingBytes(data.Project("newer.tmp"), "a newer show"));
      QVERIFY(::rename(QFile::encodeName(data.Project("newer.tmp")).constData(),
                       QFile::encodeName(project).constData()) == 0);
    }
    QVERIFY(WorkingFolders::Record(show, project, QDateTime::currentDateTimeUtc(), std::nullopt, before));
    QVERIFY(WorkingFolders::MarkChanged(show));
    QThread::msleep(5);
    if (since == "written") QVERIFY(WriteWorkingBytes(project, "the show as unpacked"));
    if (since == "replaced") {
      QVERIFY(WriteWorkingBytes(data.Project("newer.tmp"), "a newer show, saved elsewhere"));
      QVERIFY(::rename(QFile::encodeName(data.Project("newer.tmp")).constData(),
                       QFile::encodeName(project).constData()) == 0);
    }
    if (since == "gone") QVERIFY(QFile::remove(project));
    if (since == "older record")
      QVERIFY(
          WriteWorkingBytes(QFileInfo(show).path() + "/project.json",
                            "{\"project\": \"" + project.toUtf8() + "\", \"show\": \"Gala.vs2\", \"since\": \"x\"}"));
    QTEST(int(WorkingFolders::SinceRecord(show, data.files.path() + "/./Gala.vs2").value()), "told");
    WorkingFolders::Release(show);
    const QList<WorkingFolders::Left> left = WorkingFolders::LookFor(project).left;
    QCOMPARE(left.size(), 1);
    QTEST(int(left.constFirst().file), "told");
    WorkingFolders::Remove(show);
    // A show that is no working folder's has nothing recorded to tell by.
    QTemporaryDir plain;
    QVERIFY(!WorkingFolders::SinceRecord(plain.path(), project));
  }

  // A look reads each working folder's record once (a look for one project, not even another
  // project's lock), and the projects of what it found are told apart by one identity each: with
  // 5,000 folders of other projects an Open and the look at start stay linear.
  void looksGrowLinearlyWithTheFolders() {
    WorkingDataHome data;
    constexpr int kOthers = 5000;
    QVERIFY(LeftFolders::WriteOthers(WorkingFolders::Root(), kOthers, data.files.path()));
    const QString ours = LeftWorkingFolder(data.Project());
    QVERIFY(!ours.isEmpty());
    const quint64 folders = kOthers + 1;

    WorkingFolders::Tally before = WorkingFolders::Counted();
    const WorkingFolders::Look look = WorkingFolders::LookFor(data.Project());
    WorkingFolders::Tally after = WorkingFolders::Counted();
    QCOMPARE(look.left.size(), 1);
    QCOMPARE(after.folders - before.folders, folders);
    // Each record once, the project's own again once it is held.
    QCOMPARE(after.records - before.records, folders + 1);
    QVERIFY2(after.identities - before.identities <= folders,
             qPrintable(QString::number(after.identities - before.identities)));
    // Another project's folder is not claimed: it has no lock of this program's.
    QVERIFY(!QFileInfo::exists(WorkingFolders::Root() + "/other00000/in-use.lock"));
    WorkingFolders::Release(ours);

    // A look for every project holds what it found without a descriptor each (a program may open
    // only so many files).
    const auto openFiles = [] {
      return QDir(QStringLiteral("/proc/self/fd"))
          .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
          .size();
    };
    const qsizetype filesBefore = openFiles();
    before = WorkingFolders::Counted();
    const WorkingFolders::Look every = WorkingFolders::LookFor();
    const QStringList projects = WorkingFolders::ProjectsOf(every.left);
    after = WorkingFolders::Counted();
    QVERIFY2(openFiles() < filesBefore + 16, qPrintable(QString::number(openFiles() - filesBefore)));
    QVERIFY(WorkingFolders::LookFor().left.isEmpty());
    QCOMPARE(every.left.size(), kOthers + 1);
    QCOMPARE(projects.size(), kOthers + 1);
    QCOMPARE(after.records - before.records, folders);
    QVERIFY2(after.identities - before.identities <= 2 * folders,
             qPrintable(QString::number(after.identities - before.identities)));
    for (const WorkingFolders::Left& left : every.left) WorkingFolders::Release(left.showFolder);
    // Two paths to one file are one project.
    QCOMPARE(WorkingFolders::ProjectsOf({every.left.constFirst(), every.left.constFirst()}).size(), 1);
  }

  // A left folder claimed by a look may have a link to another of the user's folders put in its
  // place while it is offered, or while its discard runs: the discard removes only what is in the
  // folder it claimed, never what the link leads to, and says that it could not remove it all.
  void discardReachesOnlyTheFolderClaimed_data() {
    QTest::addColumn<bool>("every");        // claimed by a look for every project, which keeps no descriptor
    QTest::addColumn<bool>("whileItGoes");  // put in place as the first entry is removed
    QTest::newRow("after a look for its project") << false << false;
    QTest::newRow("after a look for every project") << true << false;
    QTest::newRow("while it goes") << false << true;
    QTest::newRow("while it goes, after a look for every project") << true << true;
  }
  void discardReachesOnlyTheFolderClaimed() {
    QFETCH(bool, every);
    QFETCH(bool, whileItGoes);
    WorkingDataHome data;
    const QString show = LeftWorkingFolder(data.Project());
    QVERIFY(!show.isEmpty());
    const QString folder = QFileInfo(show).path();
    // Another folder of the user's, with the names a working folder holds.
    QTemporaryDir victim;
    for (const QString& name : {"project.json", "changed", "in-use.lock", "Gala.vs2/notes.txt",
                                "Gala.vs2/cues/Main.cfg", "keep.txt"}) {
      QVERIFY(QDir().mkpath(QFileInfo(victim.filePath(name)).path()));
      QVERIFY(WriteWorkingBytes(victim.filePath(name), "the user's " + name.toUtf8()));
    }
    const QStringList victimBefore = WorkingTree(victim.path());
    const QList<WorkingFolders::Left> left =
        every ? WorkingFolders::LookFor().left : WorkingFolders::FindLeft(data.Project());
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.constFirst().showFolder, show);
    const QString moved = data.home.filePath("moved");
    int swaps = 0;
    const auto swap = [&] {
      ++swaps;
      return ::rename(QFile::encodeName(folder).constData(), QFile::encodeName(moved).constData()) == 0 &&
             QFile::link(victim.path(), folder);
    };
    const auto unhook = qScopeGuard([] { WorkingFolders::BeforeEachRemoval() = nullptr; });
    bool swapped = false;
    if (whileItGoes)
      WorkingFolders::BeforeEachRemoval() = [&](const QString&) {
        if (swaps == 0) swapped = swap();
      };
    else
      QVERIFY(swapped = swap());
    QVERIFY_THROWS_EXCEPTION(FileExtensions::FileError, WorkingFolders::Remove(show));
    QVERIFY(swapped);
    QCOMPARE(WorkingTree(victim.path()), victimBefore);
    QCOMPARE(QFileInfo(folder).symLinkTarget(), victim.path());
  }

  // Two programs that open one project at the same moment (two starts, each with a runtime folder
  // of its own, so neither hands the file to the other) each look for the project's folders and
  // then make one unless another program has it open. Released at once (both wait on one pipe,
  // which closes), exactly one of them opens it in every round, and the other is told it is open
  // elsewhere.
  void twoProgramsOpeningOneProjectAtOnce() {
    WorkingDataHome data;
    QVERIFY(WriteWorkingBytes(data.Project(), "project"));
    for (int round = 0; round < 24; ++round) {
      QStringList outcomes;
      {
        WorkingFoldersPeer::Gate gate;
        WorkingFoldersPeer first(data.Project(), &gate);
        WorkingFoldersPeer second(data.Project(), &gate);
        QVERIFY(first.waiting() && second.waiting());
        gate.Open();
        outcomes << first.Outcome() << second.Outcome();
      }
      outcomes.sort();
      QVERIFY2(outcomes == QStringList({"open elsewhere", "opened"}),
               qPrintable(QStringLiteral("round %1: %2").arg(round).arg(outcomes.join(", "))));
      // Ended, they left no work: what they made goes at the next look.
      QVERIFY(WorkingFolders::LookFor().left.isEmpty());
      QVERIFY(QDir(WorkingFolders::Root()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
  }

  // A folder packed into another file (Save As) is that file's from then on: another program
  // opens the file it came from, and is told the other is open here.
  void folderPackedIntoAnotherFileHoldsThatFile() {
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    QVERIFY(WriteWorkingBytes(data.Project("Tour.vs2"), "packed"));
    QVERIFY(WorkingFolders::Record(show, data.Project("Tour.vs2"), QDateTime::currentDateTimeUtc()));
    {
      WorkingFoldersPeer gala(data.Project());
      QCOMPARE(gala.Outcome(), QStringLiteral("opened"));
    }
    WorkingFoldersPeer tour(data.Project("Tour.vs2"));
    QCOMPARE(tour.Outcome(), QStringLiteral("open elsewhere"));
    tour.End();
    WorkingFolders::Remove(show);
  }

  // A folder of no work goes at a look however deep the folders in it nest, the look holding a
  // few open at a time and recursing not at all (a chain of 40,000, 8,000 under the sanitizer,
  // crashed the program at every start); one with work is offered. A chain it cannot remove (a
  // disk mounted in it) is said in the log and stays; the look goes on to the next folder.
  void deepFolderOfNoWorkGoes_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("mountedAt");  // 0: nothing mounted
    QTest::newRow("a chain of 10,000 folders") << 10000 << 0;
    QTest::newRow("a chain of 10,000 folders, changed") << -10000 << 0;
    QTest::newRow("a chain with a disk mounted 20 folders down") << 20 << 20;
  }
  void deepFolderOfNoWorkGoes() {
    QFETCH(int, depth);
    QFETCH(int, mountedAt);
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    QVERIFY(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc()));
    const bool changed = depth < 0;
    depth = std::abs(depth);
    if (changed) QVERIFY(ApplyWorkingChange(show));
    WorkingFolders::Release(show);
    QVERIFY(DeepFolders::MakeChain(show, depth));
    std::optional<SmallDisk> disk;
    if (mountedAt) {
      disk.emplace(show + QStringLiteral("/d").repeated(mountedAt));
      if (!disk->mounted()) QSKIP(qPrintable(disk->errorText()));
      QVERIFY(WriteWorkingBytes(disk->path() + "/inside", "x"));
    }
    // Another project's left work, which the look finds beside it.
    const QString other = LeftWorkingFolder(data.Project("Tour.vs2"));
    QVERIFY(!other.isEmpty());
    ScopedLog log;
    QList<WorkingFolders::Left> left;
    {
      const DeepFolders::DescriptorLimit limit(64);
      QVERIFY(limit.set());
      left = WorkingFolders::LookFor().left;
    }
    QStringList offered;
    for (const WorkingFolders::Left& folder : left) offered << folder.showFolder;
    offered.sort();
    QStringList expected{other};
    if (changed) expected << show;
    expected.sort();
    QCOMPARE(offered, expected);
    WorkingFolders::Remove(other);
    if (changed) return;
    if (!mountedAt) {
      QVERIFY2(log.lines.isEmpty(), qPrintable(log.all()));
      QVERIFY(QDir(WorkingFolders::Root()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
      return;
    }
    QVERIFY2(log.all().contains("A working folder of no work stays: Could not remove \"" + show + "/d"),
             qPrintable(log.all()));
    QVERIFY(QFileInfo(disk->path()).isDir());
    QVERIFY(!QFileInfo::exists(disk->path() + "/inside"));
    QVERIFY(!QFileInfo::exists(QFileInfo(show).path() + "/project.json"));
  }

  // A held working folder that a link was put in place of (the folder itself moved aside): its
  // record and mark are written in the folder claimed, never through the link, and the record
  // says that the folder at its path is no longer the one it made; what the link leads to (another
  // of the user's folders with the names a working folder holds) stays as it was.
  void recordNeverFollowsTheFolderSwappedForALink() {
    WorkingDataHome data;
    const QString show = WorkingFolders::Make(data.Project());
    const QString folder = QFileInfo(show).path();
    QTemporaryDir victim;
    for (const QString& name : {"project.json", "project.json.new", "changed", "Gala.vs2/notes.txt"}) {
      QVERIFY(QDir().mkpath(QFileInfo(victim.filePath(name)).path()));
      QVERIFY(WriteWorkingBytes(victim.filePath(name), "the user's " + name.toUtf8()));
    }
    const QStringList before = WorkingTree(victim.path());
    const QString moved = data.home.filePath("moved");
    QCOMPARE(::rename(QFile::encodeName(folder).constData(), QFile::encodeName(moved).constData()), 0);
    QVERIFY(QFile::link(victim.path(), folder));
    QVERIFY(WorkingFolders::MarkChanged(show));
    QString error;
    QVERIFY(!WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt,
                                    &error));
    QVERIFY2(error.contains("\"" + folder + "\" is no longer the working folder Vestro Studio made there"),
             qPrintable(error));
    QVERIFY(!WorkingFolders::SinceRecord(show, data.Project()));
    QCOMPARE(WorkingTree(victim.path()), before);
    QVERIFY(QFileInfo::exists(moved + "/changed"));
    // Put back, it is the folder claimed again.
    QVERIFY(QFile::remove(folder));
    QCOMPARE(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(folder).constData()), 0);
    QVERIFY2(WorkingFolders::Record(show, data.Project(), QDateTime::currentDateTimeUtc(), std::nullopt, std::nullopt,
                                    &error),
             qPrintable(error));
    QVERIFY(!QFileInfo::exists(folder + "/changed"));
    WorkingFolders::Remove(show);
  }

  // The folder of the working folders is the user's own folder or nothing: a link there is
  // refused, saying so.
  void rootThatIsALinkIsRefusedSayingSo() {
    WorkingDataHome data;
    QTemporaryDir elsewhere;
    QVERIFY(QDir().mkpath(data.home.filePath("Vestro Studio")));
    QVERIFY(QFile::link(elsewhere.path(), data.home.filePath("Vestro Studio/Working Projects")));
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [] { WorkingFolders::Root(); }, [&data] { WorkingFolders::Make(data.Project()); }}) {
      try {
        call();
        QFAIL("a link was taken for the working folders");
      } catch (const FileExtensions::FileError& error) {
        QVERIFY2(error.Message().contains("is a link"), qPrintable(error.Message()));
      }
    }
    QVERIFY(QDir(elsewhere.path()).isEmpty());
  }
};

VS_TEST(WorkingFoldersTest)
#include "WorkingFolders_test.moc"
