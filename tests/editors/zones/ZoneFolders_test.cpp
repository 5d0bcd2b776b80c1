// Where zones live: the names a zone may have (never a path out of "presets/"), the entries of the
// "presets/" and zone-folder listings, and the list's caption.
#include <QTest>

#include "TestRegistry.h"
#include "ZoneFolders.h"

class ZoneFoldersTest : public QObject {
  Q_OBJECT
 private slots:
  void names_data();
  void names();
  void listedFolders_data();
  void listedFolders();
  void zoneFolderEntries_data();
  void zoneFolderEntries();
  void captions();
};

void ZoneFoldersTest::names_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("folder");
  QTest::newRow("plain") << QStringLiteral("Stage Left") << QStringLiteral("presets/Stage Left/");
  QTest::newRow("dots inside") << QStringLiteral("a.b") << QStringLiteral("presets/a.b/");
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("slash") << QStringLiteral("../shows") << QString();
  QTest::newRow("inner slash") << QStringLiteral("a/b") << QString();
  QTest::newRow("backslash") << QStringLiteral("a\\b") << QString();
  QTest::newRow("dot") << QStringLiteral(".") << QString();
  QTest::newRow("dot dot") << QStringLiteral("..") << QString();
  QTest::newRow("quote") << QStringLiteral("a\"b") << QString();
  QTest::newRow("line break") << QStringLiteral("a\nb") << QString();
  QTest::newRow("control") << QStringLiteral("a\x01") << QString();
}

void ZoneFoldersTest::names() {
  QFETCH(QString, name);
  QFETCH(QString, folder);
  const std::optional<QString> made = ZoneFolders::FolderOf(name);
  QCOMPARE(made.value_or(QString()), folder);
  QCOMPARE(ZoneFolders::NameProblem(name).isEmpty(), !folder.isEmpty());
}

void ZoneFoldersTest::listedFolders_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("isDirectory");
  QTest::addColumn<QString>("zone");
  QTest::newRow("zone folder") << QStringLiteral("presets/Stage/") << true << QStringLiteral("Stage");
  QTest::newRow("letter case of the folder") << QStringLiteral("Presets/Stage/") << true << QStringLiteral("Stage");
  QTest::newRow("file in presets") << QStringLiteral("presets/readme.txt") << false << QString();
  QTest::newRow("presets itself") << QStringLiteral("presets/") << true << QString();
  QTest::newRow("deeper folder") << QStringLiteral("presets/Stage/old/") << true << QString();
  QTest::newRow("outside") << QStringLiteral("cues/Main/") << true << QString();
}

void ZoneFoldersTest::listedFolders() {
  QFETCH(QString, path);
  QFETCH(bool, isDirectory);
  QFETCH(QString, zone);
  QCOMPARE(ZoneFolders::ZoneOfListedFolder(path, isDirectory), zone);
}

void ZoneFoldersTest::zoneFolderEntries_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("zone");
  QTest::addColumn<bool>("preset");
  QTest::addColumn<bool>("other");
  QTest::newRow("preset") << QStringLiteral("presets/Stage/1.preset") << QStringLiteral("Stage") << true << false;
  QTest::newRow("upper case") << QStringLiteral("presets/Stage/2.PRESET") << QStringLiteral("Stage") << true << false;
  QTest::newRow("zone record") << QStringLiteral("presets/Stage/0.zone") << QStringLiteral("Stage") << false << true;
  QTest::newRow("other file") << QStringLiteral("presets/Stage/notes.txt") << QStringLiteral("Stage") << false << true;
  QTest::newRow("folder named like a preset")
      << QStringLiteral("presets/Stage/x.preset/") << QStringLiteral("Stage") << false << true;
  QTest::newRow("in a sub-folder") << QStringLiteral("presets/Stage/x/3.preset") << QStringLiteral("Stage") << false
                                   << false;
  QTest::newRow("the folder itself") << QStringLiteral("presets/Stage/") << QStringLiteral("Stage") << false << false;
  QTest::newRow("outside") << QStringLiteral("cues/Stage/1.preset") << QString() << false << false;
}

void ZoneFoldersTest::zoneFolderEntries() {
  QFETCH(QString, path);
  QFETCH(QString, zone);
  QFETCH(bool, preset);
  QFETCH(bool, other);
  const ZoneFolders::ZoneEntry entry = ZoneFolders::EntryOfZoneFolder(path);
  QCOMPARE(entry.zone, zone);
  QCOMPARE(entry.preset, preset);
  QCOMPARE(entry.other, other);
}

void ZoneFoldersTest::captions() {
  QCOMPARE(ZoneFolders::Caption(0), QStringLiteral("No Zones (Click \"+\" to add a new Zone)"));
  QCOMPARE(ZoneFolders::Caption(1), QStringLiteral("1 zone"));
  QCOMPARE(ZoneFolders::Caption(4), QStringLiteral("4 zones"));
}

VS_TEST(ZoneFoldersTest)
#include "ZoneFolders_test.moc"
