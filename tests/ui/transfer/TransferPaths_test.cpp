#include <QTemporaryDir>
#include <QTest>

#include "TestRegistry.h"
#include "TransferPaths.h"
#include "TransferTestSupport.h"

class TransferPathsTest : public QObject {
  Q_OBJECT

 private slots:
  void plainFileNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("plain");
    QTest::newRow("plain") << "Gala.vs2"
                           << "Gala.vs2";
    QTest::newRow("parent path") << "../../evil.vs2"
                                 << "evil.vs2";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "passwd";
    QTest::newRow("backslashes") << "..\\..\\evil.vs2"
                                 << "evil.vs2";
    QTest::newRow("control characters") << "Ga\nla\t.vs2"
                                        << "Gala.vs2";
    QTest::newRow("blanks at the ends") << "  Gala.vs2 "
                                        << "Gala.vs2";
    QTest::newRow("only a folder") << "shows/"
                                   << "";
    QTest::newRow("parent alone") << "a/.."
                                  << "";
    QTest::newRow("dot alone") << "."
                               << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void plainFileNames() {
    QFETCH(QString, name);
    QFETCH(QString, plain);
    QCOMPARE(TransferPaths::PlainFileName(name), plain);
  }

  // Only a plain name directly inside the listed folder may become a local file or folder.
  void listedNames_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");  // "<refused>" when refused
    QTest::newRow("file") << "shows/Gala/show.cfg"
                          << "show.cfg";
    QTest::newRow("folder") << "shows/Gala/cues/"
                            << "cues";
    QTest::newRow("hidden") << "shows/Gala/.DS_Store"
                            << ".DS_Store";
    QTest::newRow("parent") << "shows/Gala/../"
                            << "<refused>";
    QTest::newRow("parent file") << "shows/Gala/.."
                                 << "<refused>";
    QTest::newRow("climbing") << "shows/Gala/../../etc/passwd"
                              << "<refused>";
    QTest::newRow("deeper") << "shows/Gala/cues/1.cue"
                            << "<refused>";
    QTest::newRow("outside") << "shows/Other/show.cfg"
                             << "<refused>";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "<refused>";
    QTest::newRow("the folder itself") << "shows/Gala/"
                                       << "<refused>";
    QTest::newRow("dot") << "shows/Gala/./"
                         << "<refused>";
    QTest::newRow("backslash") << "shows/Gala/..\\..\\x"
                               << "<refused>";
    QTest::newRow("nul") << QStringLiteral("shows/Gala/a") + QChar(0) + QStringLiteral("b") << "<refused>";
  }
  void listedNames() {
    QFETCH(QString, entry);
    QFETCH(QString, name);
    const std::optional<QString> child = TransferPaths::ListedChildName(QStringLiteral("shows/Gala/"), entry);
    QCOMPARE(child.value_or(QStringLiteral("<refused>")), name);
  }

  void hiddenNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("showTransfer");
    QTest::addColumn<bool>("fileUpload");
    QTest::newRow("plain") << "show.cfg" << false << false;
    QTest::newRow("resource fork") << "._show.cfg" << true << true;
    QTest::newRow("desktop store") << ".DS_Store" << true << true;
    QTest::newRow("desktop store, lower case") << ".ds_store" << true << true;
    QTest::newRow("other hidden") << ".git" << false << true;
    QTest::newRow("dot inside") << "a._b" << false << false;
  }
  void hiddenNames() {
    QFETCH(QString, name);
    QFETCH(bool, showTransfer);
    QFETCH(bool, fileUpload);
    QCOMPARE(TransferPaths::IsSkippedInShowTransfer(name), showTransfer);
    QCOMPARE(TransferPaths::IsSkippedInFileUpload(name), fileUpload);
  }

  void localFiles() {
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.bin"));
    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    const QString locked = dir.filePath(QStringLiteral("locked.bin"));
    QVERIFY(TransferTest::WriteFile(good, "x"));
    QVERIFY(TransferTest::WriteFile(empty, ""));
    QVERIFY(TransferTest::WriteFile(locked, "x"));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    QCOMPARE(TransferPaths::LocalFileProblem(good), QString());
    QCOMPARE(TransferPaths::LocalFileProblem(empty), QStringLiteral("The file \"empty.bin\" is empty."));
    QCOMPARE(TransferPaths::LocalFileProblem(dir.filePath(QStringLiteral("gone.bin"))),
             QStringLiteral("The file \"gone.bin\" does not exist."));
    QCOMPARE(TransferPaths::LocalFileProblem(dir.path()),
             QStringLiteral("\"%1\" is not a file.").arg(QFileInfo(dir.path()).fileName()));
    // Root reads every file whatever its permissions.
    if (geteuid() != 0)
      QCOMPARE(TransferPaths::LocalFileProblem(locked), QStringLiteral("The file \"locked.bin\" cannot be read."));
  }
};
VS_TEST(TransferPathsTest)

#include "TransferPaths_test.moc"
