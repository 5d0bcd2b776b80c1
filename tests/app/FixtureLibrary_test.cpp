// The fixture library: the shipped and the user's GDTF folders loaded in the background, user files
// overriding shipped ones, broken files reported, and single definitions downloaded from the
// online library into private folders under plain names.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTest>

#include "App.h"
#include "EventLoopWait.h"
#include "FileHelpers.h"
#include "AppTestSupport.h"
#include "TestRegistry.h"
#include "fixtures/FixtureLibrary.h"

using namespace AppTest;

namespace {
QString ExampleFixture(const QString& name) {
  return TestSupport::ResourcesDir() + "/Example Fixtures/" + name;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Copy(const QString& from, const QString& to) { return QFile::copy(from, to); }
}  // namespace

class FixtureLibraryTest : public QObject {
  Q_OBJECT

 private slots:
  void loadsFoldersInOrder() {
    QTemporaryDir shipped, user;
    QVERIFY(Copy(ExampleFixture("Generic Dimmer.gdtf"), shipped.filePath("Generic Dimmer.gdtf")));
    QVERIFY(Copy(ExampleFixture("Generic RGB LED PAR.gdtf"), shipped.filePath("Par.GDTF")));
    // The same fixture type again, under the same file name as a shipped one, in the user folder.
    QVERIFY(Copy(ExampleFixture("Generic Dimmer.gdtf"), user.filePath("Generic Dimmer.gdtf")));
    QFile corrupt(user.filePath("Broken.gdtf"));
    QVERIFY(corrupt.open(QIODevice::WriteOnly) && corrupt.write("PK no zip") > 0);
    corrupt.close();
    // A zip archive without a fixture description.
    const QString zip = "import sys, zipfile; zipfile.ZipFile(sys.argv[1], 'w').writestr('a.txt', 'x')";
    QVERIFY(QProcess::execute("python3", {"-c", zip, user.filePath("Empty.gdtf")}) == 0);
    QFile ignored(user.filePath("Notes.xml"));
    QVERIFY(ignored.open(QIODevice::WriteOnly));
    ignored.close();

    const FixtureLibrary::Library library = FixtureLibrary::Load({shipped.path(), user.path()});
    QCOMPARE(library.definitions.size(), size_t(2));
    QCOMPARE(library.definitions.at(0)->longName, QString("Generic RGB LED PAR"));
    QCOMPARE(library.definitions.at(1)->source, user.filePath("Generic Dimmer.gdtf"));
    // The user folder's files in name order, one line each, with the file's name only: the broken
    // ones first, then the duplicate.
    QCOMPARE(library.errors,
             (QStringList{"Broken.gdtf: it is damaged or is no GDTF file.",
                          "Empty.gdtf: it holds no fixture description that can be read.",
                          "Duplicate Fixture: Fixture data loaded from 'Generic Dimmer.gdtf' has overridden the "
                          "fixture previously loaded from 'Generic Dimmer.gdtf'."}));
    // Each file has a folder of its own, so the two of the same name keep both their files.
    QVERIFY(library.definitions.at(0)->directory != library.definitions.at(1)->directory);
    QVERIFY(library.definitions.at(0)->directory.startsWith(library.workingFolder->path()));
    QCOMPARE(QFileInfo(library.workingFolder->path()).permissions() & (QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    // Modes are found by their id, first definition first; an unknown id finds nothing.
    FixtureLibrary fixtures;
    QVERIFY(!fixtures.AvailableFixtureModeWithUUID(library.definitions.at(0)->modes.at(0)->uuid));
  }

  // The full load runs off the UI thread and replaces the library when done.
  void fullLoadSwapsIn() {
    ScopedPreferences preferences;
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", preferences.folder.path().toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("HOME", home); });
    FixtureLibrary fixtures;
    QSignalSpy loaded(&fixtures, &FixtureLibrary::Loaded);
    fixtures.LoadAvailableFixtures();
    QVERIFY(fixtures.isLoading());
    QVERIFY(EventLoopWait::Signalled(loaded, 20000));
    QVERIFY(!fixtures.isLoading());
    // The examples the program ships are in the library from the first start; the user's folder
    // was made, empty.
    QStringList names;
    for (const FixtureLibrary::Definition& definition : fixtures.availableFixtureDefinitions())
      names << QFileInfo(definition->source).fileName();
    QCOMPARE(names, (QStringList{"Generic Dimmer.gdtf", "Generic RGB LED PAR.gdtf"}));
    QVERIFY(fixtures.availableFixtureErrors().isEmpty());
    const std::optional<QFileInfo> documents = FileExtensions::GetDocumentsFolder();
    QVERIFY(documents);
    QVERIFY(QFileInfo(documents->absoluteFilePath() + "/Fixture Definitions").isDir());
  }

  void downloadNames_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("name");
    QTest::newRow("none") << QByteArray() << "unknown_fixture.gdtf";
    QTest::newRow("quoted") << QByteArray("attachment; filename=\"Wash 700.gdtf\"") << "Wash 700.gdtf";
    QTest::newRow("plain") << QByteArray("attachment;filename=spot.gdtf") << "spot.gdtf";
    QTest::newRow("folders") << QByteArray("attachment; filename=\"../../etc/evil.gdtf\"") << "evil.gdtf";
    QTest::newRow("backslashes") << QByteArray("attachment; filename=\"..\\\\a\\\\b.gdtf\"") << "b.gdtf";
    QTest::newRow("dots") << QByteArray("attachment; filename=\"..\"") << "unknown_fixture.gdtf";
    QTest::newRow("empty") << QByteArray("attachment; filename=") << "unknown_fixture.gdtf";
    QTest::newRow("second parameter") << QByteArray("attachment; filename=\"a.gdtf\"; size=3") << "a.gdtf";
  }
  void downloadNames() {
    QFETCH(QByteArray, header);
    QTEST(FixtureLibrary::DownloadFileName(header), "name");
  }

  void downloadsOneDefinition() {
    ServicePeer peer;
    QVERIFY(peer.Start());
    const QString path = "/utils/gdtf/download-fixture";
    FixtureLibrary fixtures;
    FixtureLibrary::Definition got;
    bool done = false;
    const auto download = [&](qint64 rid) {
      done = false;
      got = nullptr;
      fixtures.LoadFixtureFromNetwork(rid, &fixtures, [&](FixtureLibrary::Definition definition) {
        got = definition;
        done = true;
      });
      return EventLoopWait::Until([&] { return done; }, 20000);
    };
    QVERIFY(peer.Route(path, 200, Bytes(ExampleFixture("Generic Dimmer.gdtf")),
                       "Content-Disposition:attachment;%20filename=\"../dimmer.gdtf\""));
    QVERIFY(download(77));
    QVERIFY(got);
    QCOMPARE(peer.Requests().constLast(), "GET " + path + "?rid=77");
    QCOMPARE(QFileInfo(got->source).fileName(), QString("dimmer.gdtf"));
    QVERIFY(!got->source.startsWith(QDir::tempPath() + "/dimmer.gdtf"));
    QCOMPARE(fixtures.availableFixtureDefinitions().size(), size_t(1));
    QCOMPARE(fixtures.AvailableFixtureModeWithUUID(got->modes.at(0)->uuid), got->modes.at(0).get());

    // The same fixture type again replaces it and says so.
    QVERIFY(download(78));
    QCOMPARE(fixtures.availableFixtureDefinitions().size(), size_t(1));
    QVERIFY(fixtures.availableFixtureErrors().constLast().startsWith("Duplicate Fixture:"));

    // Refused, cut or unreadable downloads give nothing and change nothing.
    QVERIFY(peer.Route(path, 404, "no such fixture"));
    QVERIFY(download(1));
    QVERIFY(!got);
    QVERIFY(peer.Route(path, 200, Bytes(ExampleFixture("Generic Dimmer.gdtf")), "-", "cut"));
    QVERIFY(download(2));
    QVERIFY(!got);
    QVERIFY(peer.Route(path, 200, "not a package"));
    QVERIFY(download(3));
    QVERIFY(!got);
    QCOMPARE(fixtures.availableFixtureDefinitions().size(), size_t(1));
  }
};

VS_TEST(FixtureLibraryTest)
#include "FixtureLibrary_test.moc"
