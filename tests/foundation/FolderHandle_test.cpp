#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "DeepFolders.h"
#include "FolderHandle.h"
#include "TestFiles.h"
#include "TestRegistry.h"

using Reason = FolderHandle::Error::Reason;
Q_DECLARE_METATYPE(Reason)

namespace {
void Write(const QString& path, const QByteArray& content) {
  QVERIFY2(TestFiles::Write(path, content), qPrintable(path));
}
using TestFiles::Read;
using TestFiles::Tree;
}  // namespace

// The project folder as the offline file requests see it: "a.txt", "cues/1.cue", a link
// "out" to a folder outside holding "secret", a link "in" to "cues", a FIFO "pipe" and a second
// name "hard" of "secret".
class FolderHandleTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> mRoot;
  std::unique_ptr<QTemporaryDir> mOutside;
  std::optional<FolderHandle> mFolder;

  QString Path(const QString& relative) const { return mRoot->filePath(relative); }

 private slots:
  void init() {
    mRoot = std::make_unique<QTemporaryDir>();
    mOutside = std::make_unique<QTemporaryDir>();
    Write(Path("a.txt"), "a");
    Write(Path("cues/1.cue"), "cue");
    Write(mOutside->filePath("secret"), "secret");
    QVERIFY(QFile::link(mOutside->path(), Path("out")));
    QVERIFY(QFile::link(Path("cues"), Path("in")));
    QCOMPARE(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
    QCOMPARE(::link(QFile::encodeName(mOutside->filePath("secret")).constData(),
                    QFile::encodeName(Path("hard")).constData()),
             0);
    mFolder = FolderHandle::Open(mRoot->path());
    QVERIFY(mFolder);
  }

  // No operation goes out of the folder, through a link, or into a special file.
  void refusals_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<Reason>("reason");
    for (const char* operation : {"read", "write", "write at", "remove", "copy", "list", "make"}) {
      QTest::addRow("%s up and out", operation) << operation << "cues/../../x" << Reason::Refused;
      QTest::addRow("%s through a link out", operation) << operation << "out/secret" << Reason::Refused;
      QTest::addRow("%s through a link in", operation) << operation << "in/1.cue" << Reason::Refused;
    }
    QTest::newRow("read a FIFO") << "read"
                                 << "pipe" << Reason::Refused;
    QTest::newRow("write over a FIFO") << "write"
                                       << "pipe" << Reason::Refused;
    QTest::newRow("write into a FIFO") << "write at"
                                       << "pipe" << Reason::Refused;
    QTest::newRow("copy a FIFO") << "copy"
                                 << "pipe" << Reason::Refused;
    for (const char* operation : {"read", "write", "write at", "copy"})
      QTest::addRow("%s a hard link", operation) << operation << "hard" << Reason::Refused;
    QTest::newRow("read a link") << "read"
                                 << "in" << Reason::Refused;
    QTest::newRow("read a folder") << "read"
                                   << "cues" << Reason::Refused;
    QTest::newRow("read nothing") << "read"
                                  << "none.txt" << Reason::Missing;
    QTest::newRow("list nothing") << "list"
                                  << "none/" << Reason::Missing;
    QTest::newRow("remove the folder itself") << "remove"
                                              << "" << Reason::Refused;
    QTest::newRow("write over a folder") << "write"
                                         << "cues" << Reason::Failed;
  }

  void refusals() {
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(Reason, reason);
    const QStringList before = Tree(mRoot->path());
    const std::map<QString, std::function<void()>> operations = {
        {"read", [&] { mFolder->Read(path); }},
        {"write", [&] { mFolder->Write(path, "new"); }},
        {"write at", [&] { mFolder->Write(path, "new", 0); }},
        {"remove", [&] { mFolder->Remove(path); }},
        {"copy", [&] { mFolder->Copy(path, "copy"); }},
        {"list", [&] { mFolder->List(path); }},
        {"make", [&] { mFolder->MakeFolders(path + "/made"); }},
    };
    try {
      operations.at(operation)();
      QFAIL("no error raised");
    } catch (const FolderHandle::Error& error) {
      QCOMPARE(error.reason, reason);
    }
    QCOMPARE(Tree(mRoot->path()), before);
    QCOMPARE(Tree(mOutside->path()), QStringList{"secret"});
    QCOMPARE(Read(mOutside->filePath("secret")), QByteArray("secret"));
  }

  void listingHoldsFilesAndFoldersOnly() {
    QStringList names;
    for (const FolderHandle::Entry& entry : mFolder->List(QString()))
      names << entry.name + (entry.kind == FolderHandle::Kind::Folder ? "/" : "");
    names.sort();
    QCOMPARE(names, (QStringList{"a.txt", "cues/"}));
  }

  void readRanges_data() {
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("whole") << qint64(0) << qint64(-1) << QByteArray("0123456789");
    QTest::newRow("middle") << qint64(2) << qint64(3) << QByteArray("234");
    QTest::newRow("beyond the end") << qint64(8) << qint64(5) << QByteArray("89");
    QTest::newRow("start beyond the end") << qint64(20) << qint64(5) << QByteArray();
  }
  void readRanges() {
    QFETCH(qint64, start);
    QFETCH(qint64, length);
    QFETCH(QByteArray, expected);
    Write(Path("digits"), "0123456789");
    QCOMPARE(mFolder->Read("digits", start, length), expected);
  }

  // A write that fails on the way leaves the old file, and nothing beside it.
  void failedWriteKeepsTheOldFile() {
    int calls = 0;
    QVERIFY_THROWS_EXCEPTION(FolderHandle::Error, mFolder->WriteFrom("cues/1.cue", [&](char* buffer, qint64) {
      buffer[0] = 'x';
      return ++calls == 1 ? qint64(1) : qint64(-1);
    }));
    QCOMPARE(Read(Path("cues/1.cue")), QByteArray("cue"));
    QCOMPARE(Tree(Path("cues")), QStringList{"1.cue"});
  }

  void writesMakeFoldersAndKeepTails() {
    mFolder->Write("new/deep/file", "whole");
    QCOMPARE(Read(Path("new/deep/file")), QByteArray("whole"));
    mFolder->Write("new/deep/file", "W", 0);
    QCOMPARE(Read(Path("new/deep/file")), QByteArray("Whole"));
    mFolder->Write("new/deep/file", "x");
    QCOMPARE(Read(Path("new/deep/file")), QByteArray("x"));
  }

  // A link, symbolic or hard, is removed as itself; what it leads to stays.
  void removalNeverFollowsLinks() {
    QVERIFY(QFile::link(mOutside->path(), Path("cues/out")));
    mFolder->Remove("cues");
    mFolder->Remove("out");
    mFolder->Remove("hard");
    mFolder->Remove("nothing/there");
    QCOMPARE(Tree(mRoot->path()), (QStringList{"a.txt", "in", "pipe"}));
    QCOMPARE(Read(mOutside->filePath("secret")), QByteArray("secret"));
  }

  // A folder is removed whole however deep its folders nest, holding a few folders open at a time
  // (not one a level, which a process runs out of), never following the links in it; and however
  // wide, each entry found by its own name.
  void removalHoldsFewFoldersOpen_data() {
    QTest::addColumn<int>("depth");   // of a chain of folders, a file at its end
    QTest::addColumn<int>("chains");  // side by side
    QTest::addColumn<bool>("links");  // a link out of the folder in each folder of each chain
    QTest::newRow("a chain of 10,000 folders") << 10000 << 1 << false;
    QTest::newRow("a chain of 300 folders, a link out in each") << 300 << 1 << true;
    QTest::newRow("2,000 chains of 3 folders side by side") << 3 << 2000 << false;
  }
  void removalHoldsFewFoldersOpen() {
    QFETCH(int, depth);
    QFETCH(int, chains);
    QFETCH(bool, links);
    for (int i = 0; i < chains; ++i) {
      const QString chain = Path(QStringLiteral("tree/%1").arg(i));
      QVERIFY(QDir().mkpath(chain));
      QVERIFY(DeepFolders::MakeChain(chain, depth));
    }
    if (links) {
      QString folder = Path("tree/0");
      for (int i = 0; i < depth; ++i, folder += "/d") QVERIFY(QFile::link(mOutside->path(), folder + "/out"));
    }
    {
      const DeepFolders::DescriptorLimit limit(64);
      QVERIFY(limit.set());
      mFolder->Remove("tree");
    }
    QVERIFY(!QFileInfo::exists(Path("tree")));
    QCOMPARE(Tree(mOutside->path()), QStringList{"secret"});
    QCOMPARE(Tree(mRoot->path()), (QStringList{"a.txt", "cues/", "cues/1.cue", "hard", "in", "out", "pipe"}));
  }

  void movesAndCopiesReplaceTheDestination() {
    Write(Path("cues/2.cue"), "two");
    mFolder->Copy("cues", "copy");
    mFolder->Copy("a.txt", "copy/1.cue");
    mFolder->Move("copy", "a.txt");
    QCOMPARE(Tree(Path("a.txt")), (QStringList{"1.cue", "2.cue"}));
    QCOMPARE(Read(Path("a.txt/1.cue")), QByteArray("a"));
    QCOMPARE(Read(Path("cues/1.cue")), QByteArray("cue"));
  }

  // Without replacing, a file or folder at the destination stays as it is, and so does the source.
  void movesWithoutReplacingLeaveTheDestination() {
    Write(Path("other/1.cue"), "elsewhere");
    Write(Path("cues/3.cue"), "three");
    QVERIFY_THROWS_EXCEPTION(FolderHandle::Error, mFolder->Move("other", "cues", false));
    QVERIFY_THROWS_EXCEPTION(FolderHandle::Error, mFolder->Move("other/1.cue", "cues/1.cue", false));
    try {
      mFolder->Move("a.txt", "cues/3.cue", false);
      QFAIL("moved over a file");
    } catch (const FolderHandle::Error& error) {
      QCOMPARE(error.reason, FolderHandle::Error::Reason::Exists);
    }
    QCOMPARE(Tree(Path("cues")), (QStringList{"1.cue", "3.cue"}));
    QCOMPARE(Read(Path("cues/1.cue")), QByteArray("cue"));
    QCOMPARE(Read(Path("cues/3.cue")), QByteArray("three"));
    QCOMPARE(Read(Path("other/1.cue")), QByteArray("elsewhere"));
    QCOMPARE(Read(Path("a.txt")), QByteArray("a"));
    // Onto a free name it moves.
    mFolder->Move("other", "renamed", false);
    QCOMPARE(Read(Path("renamed/1.cue")), QByteArray("elsewhere"));
    QVERIFY(!QFileInfo::exists(Path("other")));
  }

  void transfersIntoThemselvesAreRefused() {
    for (const QString& to : {QStringLiteral("cues"), QStringLiteral("cues/inner"), QStringLiteral("./cues/x/")}) {
      QVERIFY_THROWS_EXCEPTION(FolderHandle::Error, mFolder->Move("cues", to));
      QVERIFY_THROWS_EXCEPTION(FolderHandle::Error, mFolder->Copy("cues/", to));
    }
    QCOMPARE(Tree(Path("cues")), QStringList{"1.cue"});
  }
};
VS_TEST(FolderHandleTest)

#include "FolderHandle_test.moc"
