// Imports 100 generated GDTF packages (a 40-channel mode of 8, 16 and 24-bit channels, a gobo
// wheel with media, emitters and a geometry tree each): unpack, read, and build the fixture
// description and profile of every mode. A second figure leaves the disk out.
#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "GDTFHelpers.h"
#include "TestRegistry.h"

namespace {
constexpr int kPackages = 100;

QByteArray GeneratedDescription(int index) {
  QByteArray channels;
  int offset = 1;
  for (int c = 0; c < 40; ++c) {
    const int bytes = c % 3 + 1;
    QByteArray offsets;
    for (int b = 0; b < bytes; ++b) offsets += (b ? "," : "") + QByteArray::number(offset++);
    channels += "<DMXChannel Offset=\"" + offsets +
                "\" Highlight=\"255/1\" Geometry=\"Head\"><LogicalChannel Attribute=\"" +
                (c % 2 ? "Dimmer" : "ColorAdd_R") + "\" Master=\"Grand\">";
    for (int f = 0; f < 4; ++f)
      channels += "<ChannelFunction Name=\"F" + QByteArray::number(f) + "\" DMXFrom=\"" + QByteArray::number(f * 64) +
                  "/1\" Default=\"0/1\" PhysicalFrom=\"0\" PhysicalTo=\"1\"><ChannelSet Name=\"S\" DMXFrom=\"" +
                  QByteArray::number(f * 64) + "/1\" WheelSlotIndex=\"1\"/></ChannelFunction>";
    channels += "</LogicalChannel></DMXChannel>";
  }
  QByteArray slotText;
  for (int s = 0; s < 8; ++s)
    slotText += "<Slot Name=\"Gobo" + QByteArray::number(s) + "\" MediaFileName=\"gobo" + QByteArray::number(s) +
                "\" Color=\"0.7,0.3,20\"/>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><GDTF DataVersion=\"1.1\"><FixtureType Name=\"Fixture " +
         QByteArray::number(index) + "\" Manufacturer=\"Bench\" FixtureTypeID=\"" +
         QByteArray::number(0x10000000 + index, 16) +
         "-2222-3333-4444-555555555555\">"
         "<AttributeDefinitions><Attributes><Attribute Name=\"Dimmer\" Color=\"0.64,0.33,21.26\"/>"
         "<Attribute Name=\"ColorAdd_R\"/></Attributes></AttributeDefinitions><Wheels><Wheel Name=\"Gobo\">" +
         slotText +
         "</Wheel></Wheels><PhysicalDescriptions><ColorSpace Mode=\"sRGB\"/><Emitters><Emitter Name=\"Red\" "
         "Color=\"0.7,0.3,20\"><Measurement><MeasurementPoint WaveLength=\"620\" Energy=\"1\"/></Measurement>"
         "</Emitter></Emitters></PhysicalDescriptions><Geometries><Geometry Name=\"Base\" "
         "Position=\"{1,0,0,0}{0,1,0,0}{0,0,1,0}{0,0,0,1}\"><Axis Name=\"Yoke\"><Axis Name=\"Head\"><Beam Name=\"B\"/>"
         "</Axis></Axis></Geometry></Geometries><Revisions><Revision Date=\"2021-05-05T08:00:00\" Text=\"r\"/>"
         "</Revisions><DMXModes><DMXMode Name=\"Standard\" Geometry=\"Base\"><DMXChannels>" +
         channels + "</DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>";
}

bool WriteZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& files) {
  archive* writer = archive_write_new();
  archive_write_set_format_zip(writer);
  bool ok = archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
  for (const auto& [name, data] : files) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.constData());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, data.size());
    ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK &&
         archive_write_data(writer, data.constData(), size_t(data.size())) == data.size();
    archive_entry_free(entry);
  }
  ok = archive_write_close(writer) == ARCHIVE_OK && ok;
  archive_write_free(writer);
  return ok;
}

// Builds the description and profile of every mode; false when any build fails.
bool Convert(const AvailableFixtureDefinition& definition) {
  for (const auto& mode : definition.modes) {
    const GDTFHelpers::json description = GDTFHelpers::MakeJSONFromDMXMode(*mode);
    if (GDTFHelpers::DescriptionText(description).empty() ||
        GDTFHelpers::MakeCFGFromJSON(description)->StringValue(0).isEmpty())
      return false;
  }
  return true;
}
}  // namespace

class GDTFImportBench : public QObject {
  Q_OBJECT
  QTemporaryDir mDir;
  QStringList mPackages;
  QList<QByteArray> mDescriptions;

 private slots:
  void initTestCase() {
    QVERIFY(mDir.isValid());
    const QByteArray picture(20000, '\x5a');
    for (int i = 0; i < kPackages; ++i) {
      QList<std::pair<QByteArray, QByteArray>> files{{"description.xml", GeneratedDescription(i)}};
      for (int s = 0; s < 8; ++s) files.append({"wheels/gobo" + QByteArray::number(s) + ".png", picture});
      const QString path = mDir.filePath(QStringLiteral("fixture%1.gdtf").arg(i));
      QVERIFY(WriteZip(path, files));
      mPackages << path;
      mDescriptions << files.first().second;
    }
  }

  void unpackReadAndConvert() {
    int run = 0;
    QBENCHMARK {
      const QString root = mDir.filePath(QStringLiteral("run%1").arg(run++));
      for (const QString& package : mPackages) {
        const QString folder = root + "/" + QFileInfo(package).completeBaseName();
        QVERIFY(QDir().mkpath(folder));
        QStringList errors;
        QVERIFY(GDTFHelpers::UnpackGDTF(package, folder, errors));
        const auto definition = GDTFHelpers::LoadGDTF(folder);
        QVERIFY(definition && Convert(*definition));
      }
      QDir(root).removeRecursively();
    }
  }

  void readAndConvertInMemory() {
    QBENCHMARK {
      for (const QByteArray& xml : mDescriptions) {
        const auto definition = GDTFHelpers::LoadGDTFDescription(xml, QString());
        QVERIFY(definition && Convert(*definition));
      }
    }
  }
};
VS_TEST(GDTFImportBench)

#include "GDTFImport_bench.moc"
