// Whole imports of fixture files: zipped, unpacked, read, and turned into the fixture
// description and profile of every mode.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "GDTFHelpers.h"
#include "GDTFTestPackages.h"
#include "RuntimeException.h"
#include "TestRegistry.h"
#include "TestSupport.h"

namespace {
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FixturePath(const QString& name) { return TestSupport::SupportDir() + QStringLiteral("/gdtf/") + name; }

// Zips a description with a wheel picture, unpacks it as the fixture library does and reads it.
std::unique_ptr<AvailableFixtureDefinition> Import(const QTemporaryDir& dir, const QByteArray& description) {
  const QString package = dir.filePath(QStringLiteral("fixture.gdtf"));
  QFile file(package);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(GDTFTestPackages::MakeZip({{"description.xml", description}, {"wheels/gobo_star.png", "PNG"}})) < 0)
    return nullptr;
  file.close();
  const QString folder = dir.filePath(QStringLiteral("fixture"));
  QStringList errors;
  if (!QDir().mkpath(folder) || !GDTFHelpers::UnpackGDTF(package, folder, errors)) return nullptr;
  return GDTFHelpers::LoadGDTF(folder);
}

// Everything an import gives for every mode, as one text: the mode's fields, the lines it
// reports, the wheel media, the fixture description and the fixture profile.
QByteArray ImportText(const AvailableFixtureDefinition& definition) {
  QByteArray text = "fixture " + definition.name.toUtf8() + " " + definition.fixtureTypeID.toUtf8() + "\n";
  for (const auto& mode : definition.modes) {
    text += "mode \"" + mode->name.toUtf8() + "\" id " + mode->id.toUtf8() + " uuid " +
            QByteArray::number(mode->uuid, 16) + " channels " + QByteArray::number(mode->channels) + "\n";
    QStringList lines;
    GDTFHelpers::json description;
    try {
      description = GDTFHelpers::MakeJSONFromDMXMode(*mode, &lines);
    } catch (const RuntimeException& error) {
      text += "description failed: " + error.Message().toUtf8() + "\n";
      continue;
    }
    const QStringList media = GDTFHelpers::gGDTFMediaList;
    QByteArray profile;
    try {
      profile = GDTFHelpers::MakeCFGFromJSON(description, &lines)->StringValue(0);
    } catch (const RuntimeException& error) {
      profile = "profile failed: " + error.Message().toUtf8() + "\n";
    }
    for (const QString& line : std::as_const(lines)) text += "line: " + line.toUtf8() + "\n";
    text += "media:";
    for (const QString& name : media) text += " " + name.toUtf8();
    text += "\n";
    text += "--- profile.json\n" + QByteArray::fromStdString(GDTFHelpers::DescriptionText(description, -1)) + "\n";
    text += "--- profile.cfg\n" + profile;
  }
  return text;
}
}  // namespace

class GDTFImportTest : public QObject {
  Q_OBJECT
 private slots:
  // Fixtures of one DMX break without geometry references import exactly as they always have:
  // the expected texts were written by the importer before it learnt breaks and references.
  void unchangedImports_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("moving spot") << "spot";
    QTest::newRow("bar of separately drawn cells") << "cellbar";
  }

  void unchangedImports() {
    QFETCH(QString, fixture);
    QTemporaryDir dir;
    const QByteArray xml = ReadFile(FixturePath(fixture + ".xml"));
    QVERIFY(!xml.isEmpty());
    const auto definition = Import(dir, xml);
    QVERIFY(definition);
    const QByteArray actual = ImportText(*definition);
    const QByteArray expected = ReadFile(FixturePath(fixture + ".import.txt"));
    if (actual != expected) {
      const QString kept = QDir(TestSupport::OutputDir()).filePath(fixture + ".import.txt");
      QFile out(kept);
      QVERIFY(out.open(QIODevice::WriteOnly) && out.write(actual) == actual.size());
      QFAIL(qPrintable("import differs from the expected text; what came out is in " + kept));
    }
  }
};
VS_TEST(GDTFImportTest)

#include "GDTFImport_test.moc"
