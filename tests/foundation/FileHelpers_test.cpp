#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

#include "FileHelpers.h"
#include "TestFiles.h"
#include "TestRegistry.h"

using namespace FileExtensions;
using TestFiles::Tree;

namespace {
void WriteFile(const QString& path, const QByteArray& content = "data") {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
  file.write(content);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool IsRoot() { return geteuid() == 0; }

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QString& value)
      : mName(name), mHad(qEnvironmentVariableIsSet(name)), mOld(qgetenv(name)) {
    qputenv(name, value.toUtf8());
  }
  ~ScopedEnv() { mHad ? qputenv(mName, mOld) : qunsetenv(mName); }

 private:
  const char* mName;
  bool mHad;
  QByteArray mOld;
};
}  // namespace

class FileHelpersTest : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir mRoot;
  QString Path(const QString& relative) const { return mRoot.filePath(relative); }

  // src/ with a visible file, a hidden file, a hidden folder and a subfolder.
  void MakeSourceTree() {
    WriteFile(Path("src/a.txt"), "alpha");
    WriteFile(Path("src/.hidden"));
    WriteFile(Path("src/.hdir/b.txt"));
    WriteFile(Path("src/.hdir/.c"));
    WriteFile(Path("src/sub/d.txt"), "delta");
    QDir().mkpath(Path("dest"));
  }

 private slots:
  void init() { QVERIFY(mRoot.isValid()); }

  void cleanup() {
    // Leaves the next test an empty sandbox; a folder made read-only by a test is opened again.
    QDirIterator it(mRoot.path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QFileInfo& entry :
         QDir(mRoot.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
      if (entry.isDir() && !entry.isSymLink()) {
        QDir(entry.filePath()).removeRecursively();
      } else {
        QFile::remove(entry.filePath());
      }
    }
  }

  void copyFolderDecidesHiddenFiles_data() {
    QTest::addColumn<bool>("includeHidden");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("hidden files left out")
        << false << QStringList{"src/", "src/.hdir/", "src/.hdir/b.txt", "src/a.txt", "src/sub/", "src/sub/d.txt"};
    QTest::newRow("hidden files copied") << true
                                         << QStringList{"src/",        "src/.hdir/", "src/.hdir/.c", "src/.hdir/b.txt",
                                                        "src/.hidden", "src/a.txt",  "src/sub/",     "src/sub/d.txt"};
  }

  void copyFolderDecidesHiddenFiles() {
    QFETCH(bool, includeHidden);
    QFETCH(QStringList, expected);
    MakeSourceTree();
    QVERIFY(CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("dest")), includeHidden));
    QCOMPARE(Tree(Path("dest")), expected);
    QCOMPARE(ReadFile(Path("dest/src/a.txt")), QByteArray("alpha"));
    QCOMPARE(ReadFile(Path("dest/src/sub/d.txt")), QByteArray("delta"));
  }

  void copySingleFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("includeHidden");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("visible") << "a.txt" << false << QStringList{"a.txt"};
    QTest::newRow("hidden left out") << ".hidden" << false << QStringList{};
    QTest::newRow("hidden copied") << ".hidden" << true << QStringList{".hidden"};
  }

  void copySingleFile() {
    QFETCH(QString, name);
    QFETCH(bool, includeHidden);
    QFETCH(QStringList, expected);
    MakeSourceTree();
    QVERIFY(CopyFileOrFolder(QFileInfo(Path("src/" + name)), QFileInfo(Path("dest")), includeHidden));
    QCOMPARE(Tree(Path("dest")), expected);
  }

  void copyNeverOverwritesAFile() {
    MakeSourceTree();
    WriteFile(Path("dest/a.txt"), "kept");
    QVERIFY(!CopyFileOrFolder(QFileInfo(Path("src/a.txt")), QFileInfo(Path("dest")), false));
    QCOMPARE(ReadFile(Path("dest/a.txt")), QByteArray("kept"));
  }

  void copyIntoExistingFolderUsesIt() {
    MakeSourceTree();
    WriteFile(Path("dest/src/old.txt"), "old");
    QVERIFY(CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("dest")), false));
    QVERIFY(QFileInfo::exists(Path("dest/src/old.txt")));
    QVERIFY(QFileInfo::exists(Path("dest/src/sub/d.txt")));
  }

  void copyFailsWhereNoFolderCanStand() {
    MakeSourceTree();
    WriteFile(Path("dest/src"), "a file in the way");
    QVERIFY(!CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("dest")), false));
    QVERIFY(!CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("nowhere")), false));
  }

  void copyFailsOnAFileBeneathAndKeepsEarlierCopies() {
    MakeSourceTree();
    WriteFile(Path("dest/src/sub/d.txt"), "kept");
    QVERIFY(!CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("dest")), false));
    QCOMPARE(ReadFile(Path("dest/src/sub/d.txt")), QByteArray("kept"));
    QCOMPARE(ReadFile(Path("dest/src/a.txt")), QByteArray("alpha"));
  }

  void copyLeavesLinksOut() {
    MakeSourceTree();
    WriteFile(Path("outside/secret.txt"), "secret");
    QVERIFY(QFile::link(Path("outside"), Path("src/folderLink")));
    QVERIFY(QFile::link(Path("outside/secret.txt"), Path("src/sub/fileLink")));
    QVERIFY(QFile::link(Path("src/a.txt"), Path("src/innerLink")));
    QVERIFY(QFile::link(Path("missing"), Path("src/dangling")));
    QVERIFY(CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("dest")), true));
    QCOMPARE(Tree(Path("dest")), (QStringList{"src/", "src/.hdir/", "src/.hdir/.c", "src/.hdir/b.txt", "src/.hidden",
                                              "src/a.txt", "src/sub/", "src/sub/d.txt"}));
  }

  void copyRefusesALinkInPlaceOfTheFolder() {
    MakeSourceTree();
    QDir().mkpath(Path("outside"));
    QVERIFY(QFile::link(Path("outside"), Path("dest/src")));
    QVERIFY(!CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("dest")), false));
    QCOMPARE(Tree(Path("outside")), QStringList{});
  }

  void copyLeavesPipesOut() {
    MakeSourceTree();
    QVERIFY(mkfifo(QFile::encodeName(Path("src/pipe")).constData(), 0600) == 0);
    QVERIFY(CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("dest")), false));
    QVERIFY(!QFileInfo::exists(Path("dest/src/pipe")));
    QVERIFY(QFileInfo::exists(Path("dest/src/a.txt")));
  }

  void copyRefusesToCopyIntoItself() {
    MakeSourceTree();
    const QStringList before = Tree(Path("src"));
    QVERIFY(!CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("src")), false));
    QVERIFY(!CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("src/sub")), false));
    QVERIFY(!CopyFolderTo(QFileInfo(Path("src")), QFileInfo(Path("src/sub")), false));
    QCOMPARE(Tree(Path("src")), before);
  }

  void copyOfUnreadableFolderFails() {
    if (IsRoot()) QSKIP("the superuser reads every folder");
    MakeSourceTree();
    QVERIFY(QFile::setPermissions(Path("src/sub"), QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!CopyFileOrFolder(QFileInfo(Path("src")), QFileInfo(Path("dest")), false));
  }

  void copyFolderToCopiesTheContents() {
    MakeSourceTree();
    QVERIFY(CopyFolderTo(QFileInfo(Path("src")), QFileInfo(Path("made")), false));
    QCOMPARE(Tree(Path("made")), (QStringList{".hdir/", ".hdir/b.txt", "a.txt", "sub/", "sub/d.txt"}));
  }

  void copyFolderToWithAFileCopiesNothing() {
    MakeSourceTree();
    QVERIFY(CopyFolderTo(QFileInfo(Path("src/a.txt")), QFileInfo(Path("dest")), false));
    QCOMPARE(Tree(Path("dest")), QStringList{});
  }

  void copyFolderToFailsWithoutFolder() {
    MakeSourceTree();
    WriteFile(Path("blocked"));
    QVERIFY(!CopyFolderTo(QFileInfo(Path("src")), QFileInfo(Path("blocked")), false));
  }

  void missingItemsRaise() {
    const QFileInfo none;
    const QFileInfo some(mRoot.path());
    QVERIFY_THROWS_EXCEPTION(MissingItemError, CopyFileOrFolder(none, some, false));
    QVERIFY_THROWS_EXCEPTION(MissingItemError, CopyFileOrFolder(some, none, false));
    QVERIFY_THROWS_EXCEPTION(MissingItemError, CopyFolderTo(none, some, false));
    QVERIFY_THROWS_EXCEPTION(MissingItemError, CopyFolderTo(some, none, false));
    QVERIFY_THROWS_EXCEPTION(MissingItemError, DeleteEntireFolder(none));
    QVERIFY_THROWS_EXCEPTION(MissingItemError, IsValidVestroProject(none));
    QVERIFY_THROWS_EXCEPTION(MissingItemError, IsValidVestroPlugin(none));
    QVERIFY_THROWS_EXCEPTION(MissingItemError, OpenOrCreate(none));
  }

  void deleteOfMissingFolderDoesNothing() {
    DeleteEntireFolder(QFileInfo(Path("never/made")));
    QVERIFY(!QFileInfo::exists(Path("never")));
  }

  void deleteRemovesTheWholeTree() {
    WriteFile(Path("tree/1.txt"));
    WriteFile(Path("tree/.hidden"));
    WriteFile(Path("tree/a/2.txt"));
    WriteFile(Path("tree/a/b/3.txt"));
    QDir().mkpath(Path("tree/a/b/empty"));
    WriteFile(Path("kept.txt"));
    DeleteEntireFolder(QFileInfo(Path("tree")));
    QCOMPARE(Tree(mRoot.path()), QStringList{"kept.txt"});
  }

  void deleteNeverFollowsLinks() {
    WriteFile(Path("outside/keep.txt"), "keep");
    WriteFile(Path("outside/deeper/keep2.txt"));
    WriteFile(Path("outside.txt"), "keep");
    WriteFile(Path("tree/a/own.txt"));
    QVERIFY(QFile::link(Path("outside"), Path("tree/folderLink")));
    QVERIFY(QFile::link(Path("outside"), Path("tree/a/deepFolderLink")));
    QVERIFY(QFile::link(Path("outside.txt"), Path("tree/fileLink")));
    QVERIFY(QFile::link(Path("missing"), Path("tree/dangling")));
    DeleteEntireFolder(QFileInfo(Path("tree")));
    QVERIFY(!QFileInfo(Path("tree")).exists() && !QFileInfo(Path("tree")).isSymLink());
    QCOMPARE(Tree(Path("outside")), (QStringList{"deeper/", "deeper/keep2.txt", "keep.txt"}));
    QCOMPARE(ReadFile(Path("outside.txt")), QByteArray("keep"));
  }

  void deleteOfALinkRemovesOnlyTheLink() {
    WriteFile(Path("outside/keep.txt"));
    QVERIFY(QFile::link(Path("outside"), Path("link")));
    DeleteEntireFolder(QFileInfo(Path("link")));
    QVERIFY(!QFileInfo(Path("link")).isSymLink());
    QVERIFY(QFileInfo::exists(Path("outside/keep.txt")));
  }

  void deleteStopsAtAnEntryItCannotRemove() {
    if (IsRoot()) QSKIP("the superuser removes every entry");
    WriteFile(Path("tree/first.txt"));
    WriteFile(Path("tree/locked/stuck.txt"));
    QVERIFY(QFile::setPermissions(Path("tree/locked"), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY_THROWS_EXCEPTION(FileError, DeleteEntireFolder(QFileInfo(Path("tree"))));
    QVERIFY(!QFileInfo::exists(Path("tree/first.txt")));  // files of a level go before its folders
    QVERIFY(QFileInfo::exists(Path("tree/locked/stuck.txt")));
  }

  void newFolderItemCreatePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two levels made") << "a/b/c/file.txt" << QStringList{"a/", "a/b/", "a/b/c/"};
    QTest::newRow("stops at empty component") << "a//b/file.txt" << QStringList{"a/"};
    QTest::newRow("folder path") << "a/x/" << QStringList{"a/", "a/x/"};
    QTest::newRow("existing folders") << "a/file.txt" << QStringList{"a/"};
  }

  void newFolderItemCreatePath() {
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    QDir().mkpath(Path("a"));
    const QString full = Path(path);
    const QFileInfo item = NewFolderItemCreatePath(full);
    QCOMPARE(item.filePath(), full);
    QCOMPARE(Tree(mRoot.path()), expected);
    if (!path.endsWith(u'/')) QVERIFY(!item.exists());
  }

  void newFolderItemCreatePathWithoutSlashMakesNothing() {
    const QFileInfo item = NewFolderItemCreatePath(QStringLiteral("vs-not-made.txt"));
    QCOMPARE(item.filePath(), QStringLiteral("vs-not-made.txt"));
    QVERIFY(!item.exists());
  }

  void newFolderItemCreatePathRaisesWhenAFileIsInTheWay() {
    WriteFile(Path("a"));
    QVERIFY_THROWS_EXCEPTION(FileError, NewFolderItemCreatePath(Path("a/b/file.txt")));
  }

  void recognisesProjectsAndPlugins_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("child");
    QTest::addColumn<bool>("project");
    QTest::addColumn<bool>("plugin");
    QTest::newRow("show folder") << "My Show" << true << "show.cfg" << true << false;
    QTest::newRow("folder without show.cfg") << "Empty" << true << "other.cfg" << false << false;
    QTest::newRow("packed show, any case") << "Show.VS2" << false << "" << true << false;
    QTest::newRow("show.cfg itself") << "show.cfg" << false << "" << false << false;
    QTest::newRow("folder named .vs2") << "x.vs2" << true << "" << false << false;
    QTest::newRow("plugin folder") << "Fader" << true << "plugin.js" << false << true;
    QTest::newRow("folder named .v2p without plugin.js") << "Fader.v2p" << true << "main.js" << false << false;
    QTest::newRow("packed plugin, any case") << "fader.V2P" << false << "" << false << true;
    QTest::newRow("plugin.js itself") << "plugin.js" << false << "" << false << false;
    QTest::newRow("no extension") << "vs2" << false << "" << false << false;
  }

  void recognisesProjectsAndPlugins() {
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QString, child);
    QFETCH(bool, project);
    QFETCH(bool, plugin);
    const QString path = Path(name);
    if (folder) {
      QDir().mkpath(path);
      if (!child.isEmpty()) WriteFile(path + u'/' + child);
    } else {
      WriteFile(path);
    }
    QCOMPARE(IsValidVestroProject(QFileInfo(path)), project);
    QCOMPARE(IsValidVestroPlugin(QFileInfo(path)), plugin);
  }

  // Paths relative to the sandbox, which holds "shows/Gala.vs2", "shows/Other.vs2", a link "also"
  // to "shows" and a link "Link.vs2" to the project file.
  void sameFile_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("one path") << "shows/Gala.vs2" << "shows/Gala.vs2" << true;
    QTest::newRow("through a linked folder") << "shows/Gala.vs2" << "also/Gala.vs2" << true;
    QTest::newRow("through ..") << "shows/Gala.vs2" << "also/../shows/Gala.vs2" << true;
    QTest::newRow("a link to the file") << "Link.vs2" << "shows/Gala.vs2" << true;
    QTest::newRow("another file") << "shows/Gala.vs2" << "shows/Other.vs2" << false;
    QTest::newRow("only one there") << "shows/Gala.vs2" << "shows/New.vs2" << false;
    QTest::newRow("neither there, through a linked folder") << "shows/New.vs2" << "also/New.vs2" << true;
    QTest::newRow("neither there, other letter case") << "shows/New.vs2" << "shows/new.vs2" << false;
    QTest::newRow("neither there, other folders") << "shows/New.vs2" << "New.vs2" << false;
    QTest::newRow("no path") << "" << "" << false;
  }
  void sameFile() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    WriteFile(Path("shows/Gala.vs2"));
    WriteFile(Path("shows/Other.vs2"));
    QVERIFY(QFile::link(Path("shows"), Path("also")));
    QVERIFY(QFile::link(Path("shows/Gala.vs2"), Path("Link.vs2")));
    const auto full = [this](const QString& path) { return path.isEmpty() ? path : Path(path); };
    QTEST(SameFile(full(first), full(second)), "same");
    QTEST(SameFile(full(second), full(first)), "same");
  }

  void openOrCreateMakesAMissingFile() {
    const QString path = Path("new.bin");
    {
      const std::unique_ptr<QFile> stream = OpenOrCreate(QFileInfo(path));
      QCOMPARE(stream->size(), qint64(0));
      QCOMPARE(stream->write("abc"), qint64(3));
    }
    QCOMPARE(ReadFile(path), QByteArray("abc"));
  }

  void openOrCreateKeepsAnExistingFile() {
    const QString path = Path("old.bin");
    WriteFile(path, "hello world");
    {
      const std::unique_ptr<QFile> stream = OpenOrCreate(QFileInfo(path));
      QCOMPARE(stream->readAll(), QByteArray("hello world"));
      stream->seek(0);
      stream->write("J");
    }
    QCOMPARE(ReadFile(path), QByteArray("Jello world"));
  }

  void openOrCreateRaisesForAFolder() {
    QVERIFY_THROWS_EXCEPTION(FileError, OpenOrCreate(QFileInfo(mRoot.path())));
    QVERIFY_THROWS_EXCEPTION(FileError, OpenOrCreate(QFileInfo(Path("no/such/folder/file"))));
  }

  void resourcesFolderFollowsTheEnvironment() {
    QDir().mkpath(Path("res1"));
    QDir().mkpath(Path("res2"));
    {
      ScopedEnv env("VESTRO_RESOURCES", Path("res1"));
      QCOMPARE(GetResourcesFolder().filePath(), Path("res1"));
      QCOMPARE(GetResourcesFolder().filePath(), Path("res1"));
    }
    {
      // A folder that went away is looked up again.
      QDir(Path("res1")).removeRecursively();
      ScopedEnv env("VESTRO_RESOURCES", Path("res2"));
      QCOMPARE(GetResourcesFolder().filePath(), Path("res2"));
    }
    {
      ScopedEnv env("VESTRO_RESOURCES", QString());
      QCOMPARE(GetResourcesFolder().filePath(),
               QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/vestro-studio"));
    }
  }

  void temporaryFolderIsPrivate() {
    const QFileInfo folder = GetTemporaryFolder();
    QVERIFY(folder.isDir());
    QVERIFY(!folder.isSymLink());
    QCOMPARE(folder.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY(folder.fileName().startsWith(QLatin1String("vestro-studio-")));
    QVERIFY(folder.fileName().size() > QStringLiteral("vestro-studio-").size());
    struct stat status {};
    QCOMPARE(stat(QFile::encodeName(folder.filePath()).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, mode_t(0700));
    QCOMPARE(status.st_uid, geteuid());
    QCOMPARE(GetTemporaryFolder().filePath(), folder.filePath());
  }

  void temporaryFolderIsMadeAnewWhenGone() {
    const QString first = GetTemporaryFolder().filePath();
    QVERIFY(QDir(first).removeRecursively());
    const QFileInfo second = GetTemporaryFolder();
    QVERIFY(second.isDir());
    QVERIFY(second.filePath() != first);  // a fresh random name, never the old one re-made
  }

  void temporaryFolderIsOneAcrossThreads() {
    const QString expected = GetTemporaryFolder().filePath();
    QStringList answers(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < answers.size(); ++i) {
      threads.emplace_back([&answers, i] { answers[i] = GetTemporaryFolder().filePath(); });
    }
    for (std::thread& t : threads) t.join();
    for (const QString& answer : answers) QCOMPARE(answer, expected);
  }

  void documentsFolderIsMadeInTheDocuments() {
    ScopedEnv home("HOME", Path("home"));
    ScopedEnv config("XDG_CONFIG_HOME", Path("home/.config"));
    const std::optional<QFileInfo> folder = GetDocumentsFolder();
    QVERIFY(folder.has_value());
    QCOMPARE(folder->filePath(), Path("home/Documents/Vestro Studio"));
    QVERIFY(folder->isDir());
    QCOMPARE(GetDocumentsFolder()->filePath(), folder->filePath());
  }

  void documentsFolderAnswersNothingWhenAFileIsInTheWay() {
    ScopedEnv home("HOME", Path("home"));
    ScopedEnv config("XDG_CONFIG_HOME", Path("home/.config"));
    WriteFile(Path("home/Documents/Vestro Studio"));
    QVERIFY(!GetDocumentsFolder().has_value());
  }

  void appPeerFolderLiesBesideTheProgram() {
    const std::optional<QFileInfo> folder = GetAppPeerFolderByName(QStringLiteral("Example Shows"));
    QVERIFY(folder.has_value());
    QCOMPARE(folder->filePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/Example Shows"));
  }
};

VS_TEST(FileHelpersTest)
#include "FileHelpers_test.moc"
