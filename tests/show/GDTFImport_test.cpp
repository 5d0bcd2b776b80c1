// Whole imports of fixture files: zipped, unpacked, read, and turned into the fixture
// description and profile of every mode.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <libconfig.h++>
#include <limits>

#include "FixtureResource.h"
#include "GDTFHelpers.h"
#include "GDTFTestPackages.h"
#include "RuntimeException.h"
#include "ShowTestDoubles.h"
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

const DMXMode* ModeNamed(const AvailableFixtureDefinition& definition, const QString& name) {
  for (const auto& mode : definition.modes)
    if (mode->name == name) return mode.get();
  return nullptr;
}

QString Text(const GDTFHelpers::json& value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Checks one mode slot by slot. `footprint` names what each DMX slot of the profile holds: the first
// function's name and the channel's geometry ("Red@Cell 2"), "~" before it for the second byte
// of a 16-bit channel, empty for a slot no channel uses. The description's channels must come in
// slot order, no slot may be claimed twice, and the lines reported must be exactly `lines`.
void VerifyMode(const AvailableFixtureDefinition& definition, const QString& modeName, const QStringList& footprint,
                const QStringList& lines) {
  const DMXMode* mode = ModeNamed(definition, modeName);
  QVERIFY2(mode, qPrintable(modeName));
  QCOMPARE(mode->channels, qint64(footprint.size()));
  QStringList reported;
  const GDTFHelpers::json description = GDTFHelpers::MakeJSONFromDMXMode(*mode, &reported);
  QCOMPARE(description["channelCount"].get<qint64>(), qint64(footprint.size()));

  QStringList described(footprint.size());
  QStringList order;
  for (const GDTFHelpers::json& entry : description["channels"]) {
    const GDTFHelpers::json& object = entry[0];
    const QString label =
        Text(object["functions"][0]["name"]) + "@" + Text(object.value("geometry", GDTFHelpers::json()));
    const GDTFHelpers::json& channel = object["channel"];
    const QList<qint64> offsets =
        channel.is_array() ? channel.get<QList<qint64>>() : QList<qint64>{channel.get<qint64>()};
    QCOMPARE(qsizetype(object["size"].get<qint64>()), offsets.size());
    for (qsizetype i = 0; i < offsets.size(); ++i) {
      QVERIFY2(offsets[i] >= 1 && offsets[i] <= footprint.size(), qPrintable(QString::number(offsets[i])));
      QString& slot = described[offsets[i] - 1];
      QVERIFY2(slot.isEmpty(),
               qPrintable(QStringLiteral("slot %1 claimed by %2 and %3").arg(offsets[i]).arg(slot, label)));
      slot = (i ? "~" : "") + label;
    }
    order << label;
  }
  QCOMPARE(described, footprint);
  QStringList firstBytes;
  for (const QString& slot : footprint)
    if (!slot.isEmpty() && !slot.startsWith(u'~')) firstBytes << slot;
  QCOMPARE(order, firstBytes);

  const QByteArray profile = GDTFHelpers::MakeCFGFromJSON(description, &reported)->StringValue(0);
  QCOMPARE(reported, lines);
  if (footprint.isEmpty()) {
    QCOMPARE(profile, QByteArray());
    return;
  }
  libconfig::Config reader;
  reader.readString(profile.constData());
  const libconfig::Setting& list = reader.lookup("channels");
  QCOMPARE(list.getLength(), int(footprint.size()));
  for (int k = 0; k < list.getLength(); ++k) {
    const QString& slot = footprint[k];
    std::string name;
    const bool named = list[k].lookupValue("attributeName", name);
    int flags = 0;
    list[k].lookupValue("flags", flags);
    if (slot.isEmpty() || slot.startsWith(u'~')) {
      QVERIFY2(!named, qPrintable(QStringLiteral("slot %1").arg(k + 1)));
      QCOMPARE(flags, slot.isEmpty() ? 0 : 4);
    } else {
      QCOMPARE(QString::fromStdString(name), slot.section(u'@', 0, 0));
    }
  }
}

// Red, green and blue of each named cell.
QStringList Cells(const QStringList& cells, bool wide = false) {
  QStringList footprint;
  for (const QString& cell : cells) {
    for (const char* colour : {"Red", "Green", "Blue"}) {
      footprint << colour + QStringLiteral("@") + cell;
      if (wide) footprint << "~" + footprint.last();
    }
  }
  return footprint;
}

// A definition of one mode "M" whose geometries nest `depth` levels deep, each with a position,
// and with `emitters` emitters of their own names.
QByteArray DeepAndWideDefinition(int depth, int emitters) {
  QByteArray geometries;
  for (int level = 0; level < depth; ++level)
    geometries += "<Geometry Name=\"G" + QByteArray::number(level) +
                  "\" Position=\"{1,0,0,0}{0,1,0,0}{0,0,1,0.5}{0,0,0,1}\">";
  for (int level = 0; level < depth; ++level) geometries += "</Geometry>";
  QByteArray emitterList;
  for (int i = 0; i < emitters; ++i)
    emitterList += "<Emitter Name=\"E" + QByteArray::number(i) + "\" Color=\"0.3,0.3,100\"/>";
  return GDTFTestPackages::Description(
      "Name=\"Deep\"", "<PhysicalDescriptions><Emitters>" + emitterList + "</Emitters></PhysicalDescriptions>" +
                           "<Geometries>" + geometries + "</Geometries><DMXModes><DMXMode Name=\"M\" " +
                           "Geometry=\"G0\"><DMXChannels/></DMXMode></DMXModes>");
}

QString OtherBreaks(const QString& mode, const QString& count, const QString& others) {
  return QStringLiteral("Mode \"%1\" uses %2; channels of %3 are not in this profile: patch them as their own fixture.")
      .arg(mode, count, others);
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

  // Fixtures made of several parts: geometries used through references and second DMX breaks.
  void multiPartModes_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("footprint");
    QTest::addColumn<QStringList>("lines");
    const QStringList cells{"Cell 1", "Cell 2", "Cell 3", "Cell 4"};
    QTest::newRow("bar, mode without cells") << "refbar"
                                             << "Dimmer" << QStringList{"Dimmer@Body"} << QStringList();
    QTest::newRow("bar, cell referenced four times")
        << "refbar"
        << "Pixel" << QStringList{"Dimmer@Body"} + Cells(cells) << QStringList();
    QTest::newRow("bar, 16-bit cells of a sub-geometry")
        << "refbar"
        << "Pixel 16 bit"
        << QStringList{"Dimmer@Body 16 bit", "~Dimmer@Body 16 bit"} +
               Cells({"Wide cell 1", "Wide cell 2", "Wide cell 3", "Wide cell 4"}, true)
        << QStringList();
    QTest::newRow("bar, last two cells on break 2")
        << "refbar"
        << "Pixel split" << QStringList{"Dimmer@Body split"} + Cells({"Split cell 1", "Split cell 2"})
        << QStringList{OtherBreaks("Pixel split", "2 DMX breaks", "break 2")};
    QTest::newRow("head, pixel ring on break 2")
        << "ringhead"
        << "Standard" << QStringList{"Pan@Yoke", "~Pan@Yoke", "Tilt@Head", "~Tilt@Head", "Dimmer@Beam", "Shutter@Beam"}
        << QStringList{OtherBreaks("Standard", "2 DMX breaks", "break 2")};
    QTest::newRow("head, mode without ring")
        << "ringhead"
        << "Basic" << QStringList{"Pan@Yoke", "Tilt@Head", "Dimmer@Beam"} << QStringList();
    QTest::newRow("top-level beam") << "beamonly"
                                    << "2 ch" << QStringList{"Dimmer@Lamp", "Strobe@Lamp"} << QStringList();
  }

  void multiPartModes() {
    QFETCH(QString, fixture);
    QFETCH(QString, mode);
    QFETCH(QStringList, footprint);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const auto definition = Import(dir, ReadFile(FixturePath(fixture + ".xml")));
    QVERIFY(definition);
    VerifyMode(*definition, mode, footprint, lines);
  }

  void referenceEdgeCases_data() {
    QTest::addColumn<QByteArray>("geometries");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QStringList>("footprint");
    QTest::addColumn<QStringList>("lines");
    const QByteArray cellAB =
        "<Geometry Name=\"Cell\"/><Geometry Name=\"Body\"><GeometryReference Name=\"A\" Geometry=\"Cell\"><Break/>"
        "</GeometryReference><GeometryReference Name=\"B\" Geometry=\"Cell\"><Break DMXOffset=\"2\" DMXBreak=\"1\"/>"
        "</GeometryReference></Geometry>";
    auto mode = [](const QByteArray& geometry, const QByteArray& channels) {
      return "<DMXMode Name=\"M\" Geometry=\"" + geometry + "\"><DMXChannels>" + channels + "</DMXChannels></DMXMode>";
    };
    auto channel = [](const QByteArray& name, const QByteArray& geometry, const QByteArray& offset,
                      const QByteArray& dmxBreak = QByteArray()) {
      return "<DMXChannel Offset=\"" + offset + "\" Geometry=\"" + geometry + "\"" +
             (dmxBreak.isNull() ? QByteArray() : " DMXBreak=\"" + dmxBreak + "\"") +
             "><LogicalChannel Attribute=\"Dimmer\"><ChannelFunction Name=\"" + name +
             "\"/></LogicalChannel></DMXChannel>";
    };
    const auto noBreak = [](const QString& reference, const QString& dmxBreak) {
      return QStringLiteral(
                 "Mode \"M\": geometry reference \"%1\" has no Break for DMX break %2; its copies of those "
                 "channels are left out")
          .arg(reference, dmxBreak);
    };
    QTest::newRow("Break without attributes: offset 1 on break 1")
        << cellAB << mode("Body", channel("Red", "Cell", "1")) << QStringList{"Red@A", "Red@B"} << QStringList();
    QTest::newRow("reference without a Break for the channel's break")
        << cellAB << mode("Body", channel("Red", "Cell", "1", "2")) << QStringList()
        << QStringList{noBreak("A", "2"), noBreak("B", "2")};
    QTest::newRow("overwritten break without any Break")
        << QByteArray(
               "<Geometry Name=\"Cell\"/><Geometry Name=\"Body\"><GeometryReference Name=\"A\" Geometry=\"Cell\">"
               "<Break DMXOffset=\"3\"/></GeometryReference><GeometryReference Name=\"C\" "
               "Geometry=\"Cell\"/></Geometry>")
        << mode("Body", channel("Red", "Cell", "1", "Overwrite")) << QStringList{"", "", "Red@A"}
        << QStringList{noBreak("C", "\"Overwrite\"")};
    QTest::newRow("geometry referenced only by another mode's tree")
        << cellAB + "<Geometry Name=\"Solo\"/>" << mode("Solo", channel("Red", "Cell", "2"))
        << QStringList{"", "Red@Cell"} << QStringList();
    QTest::newRow("mode naming no geometry: references of every tree")
        << cellAB << mode("", channel("Red", "Cell", "1")) << QStringList{"Red@A", "Red@B"} << QStringList();
    QTest::newRow("reference inside the referenced geometry itself is no copy")
        << QByteArray(
               "<Geometry Name=\"Body\"><Beam Name=\"Lamp\"/><GeometryReference Name=\"Self\" Geometry=\"Body\">"
               "<Break DMXOffset=\"5\"/></GeometryReference></Geometry>")
        << mode("Body", channel("Dim", "Lamp", "1")) << QStringList{"Dim@Lamp"} << QStringList();
    QTest::newRow("only a second break") << QByteArray() << mode("", channel("Dim", "", "1", "2")) << QStringList()
                                         << QStringList{OtherBreaks("M", "1 DMX break", "break 2")};
    QTest::newRow("three breaks; unreadable and overwritten breaks count as 1")
        << QByteArray()
        << mode("", channel("A", "", "1", "0") + channel("B", "", "1", "3") + channel("C", "", "1", "2") +
                        channel("D", "", "2", "Overwrite") + channel("E", "", "3", "x"))
        << QStringList{"A@", "D@", "E@"} << QStringList{OtherBreaks("M", "3 DMX breaks", "breaks 2 and 3")};
  }

  void referenceEdgeCases() {
    QFETCH(QByteArray, geometries);
    QFETCH(QByteArray, mode);
    QFETCH(QStringList, footprint);
    QFETCH(QStringList, lines);
    const auto definition = GDTFHelpers::LoadGDTFDescription(
        GDTFTestPackages::Description("Name=\"X\"",
                                      "<Geometries>" + geometries + "</Geometries><DMXModes>" + mode + "</DMXModes>"),
        QString());
    QVERIFY(definition);
    VerifyMode(*definition, "M", footprint, lines);
  }

  // Offsets far outside DMX neither overflow nor slip into the profile: the profile refuses them.
  void hostileOffsets() {
    const auto definition = GDTFHelpers::LoadGDTFDescription(
        GDTFTestPackages::Description(
            "Name=\"X\"",
            "<Geometries><Geometry Name=\"Cell\"/><Geometry Name=\"Body\"><GeometryReference Name=\"Up\" "
            "Geometry=\"Cell\"><Break DMXOffset=\"9300000000000000000\"/></GeometryReference><GeometryReference "
            "Name=\"Down\" Geometry=\"Cell\"><Break DMXOffset=\"-9300000000000000000\"/></GeometryReference>"
            "</Geometry></Geometries><DMXModes><DMXMode Name=\"M\" Geometry=\"Body\"><DMXChannels><DMXChannel "
            "Offset=\"9200000000000000000\" Geometry=\"Cell\"/><DMXChannel Offset=\"-9200000000000000000\" "
            "Geometry=\"Cell\"><LogicalChannel/></DMXChannel></DMXChannels></DMXMode></DMXModes>"),
        QString());
    QVERIFY(definition);
    QCOMPARE(definition->modes[0]->channels, std::numeric_limits<qint64>::max());
    const GDTFHelpers::json description = GDTFHelpers::MakeJSONFromDMXMode(*definition->modes[0]);
    QCOMPARE(description["channels"][3][0]["channel"].get<qint64>(), std::numeric_limits<qint64>::min());
    QVERIFY_THROWS_EXCEPTION(RuntimeException, GDTFHelpers::MakeCFGFromJSON(description));
  }

  // A file asking for more copies than any fixture has gets a bounded layout and says so.
  void copiesAreBounded() {
    QByteArray references;
    QByteArray channels;
    for (int i = 0; i < 300; ++i) {
      references += "<GeometryReference Name=\"R" + QByteArray::number(i) + "\" Geometry=\"Cell\"><Break DMXOffset=\"" +
                    QByteArray::number(i * 300 + 1) + "\"/></GeometryReference>";
      channels += "<DMXChannel Offset=\"" + QByteArray::number(i + 1) + "\" Geometry=\"Cell\"/>";
    }
    const std::shared_ptr<const GDTFHelpers::XmlElement> root =
        GDTFHelpers::XmlElement::Parse(GDTFTestPackages::Description(
            "Name=\"X\"", "<Geometries><Geometry Name=\"Cell\"/><Geometry Name=\"Body\">" + references +
                              "</Geometry></Geometries><DMXModes><DMXMode Name=\"Big\" "
                              "Geometry=\"Body\"><DMXChannels>" +
                              channels + "</DMXChannels></DMXMode></DMXModes>"));
    QVERIFY(root);
    const GDTFHelpers::ChannelLayout layout =
        GDTFHelpers::LayOutChannels(*root->Path(u"FixtureType/DMXModes/DMXMode").first());
    QCOMPARE(qsizetype(layout.channels.size()), GDTFHelpers::kMaxPlacedChannels);
    QCOMPARE(layout.problems, QStringList{"Mode \"Big\" places more than 65536 DMX channels; the rest are left out"});
    QCOMPARE(layout.channels.back().offsets, QList<qint64>{GDTFHelpers::kMaxPlacedChannels});
  }

  // A copy keeps every field of the channel it copies; only its offsets and geometry are its own.
  void copyKeepsTheChannelsFields() {
    QTemporaryDir dir;
    const auto definition = Import(dir, ReadFile(FixturePath("refbar.xml")));
    QVERIFY(definition);
    const GDTFHelpers::json description = GDTFHelpers::MakeJSONFromDMXMode(*ModeNamed(*definition, "Pixel 16 bit"));
    QCOMPARE(QByteArray::fromStdString(GDTFHelpers::DescriptionText(description["channels"][8], -1)),
             QByteArray("[{\"size\":2,\"attribute\":\"ColorAdd_G\",\"default\":65535,\"highlight\":65535,"
                        "\"master\":\"Group\",\"geometry\":\"Wide cell 3\",\"channel\":[17,18],\"functions\":"
                        "[{\"valueFrom\":0,\"name\":\"Green\",\"attribute\":\"ColorAdd_G\",\"default\":65535}]}]"));
  }

  // What a show stores of a mode is read back by the fixture profile reader: a definition nesting
  // its geometries, or listing its emitters, past what that reader takes is refused with a reason
  // as its description is made; one at the bounds is made and reads back whole.
  void descriptionsReadBack_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("emitters");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("30 geometries deep") << 30 << 1 << QString();
    QTest::newRow("31 geometries deep")
        << 31 << 1
        << "Its geometries are beyond what a show can read back (the description nests deeper than 64 levels of "
           "lists and objects).";
    QTest::newRow("1000 emitters") << 1 << 1000 << QString();
    QTest::newRow("1001 emitters")
        << 1 << 1001
        << "Its emitters and filters are beyond what a show can read back (the description holds an object of more "
           "than 1000 members).";
  }
  void descriptionsReadBack() {
    QFETCH(int, depth);
    QFETCH(int, emitters);
    QFETCH(QString, refusal);
    const auto definition = GDTFHelpers::LoadGDTFDescription(DeepAndWideDefinition(depth, emitters), QString());
    QVERIFY(definition);
    QCOMPARE(definition->modes.size(), size_t(1));
    GDTFHelpers::json description;
    try {
      description = GDTFHelpers::MakeJSONFromDMXMode(*definition->modes[0]);
    } catch (const RuntimeException& error) {
      QCOMPARE(error.Message(), refusal);
      return;
    }
    QVERIFY2(refusal.isEmpty(), "the description was made");
    QCOMPARE(description["emitters"].size(), size_t(emitters));
    // As a show stores it and reads it again.
    NullEditorWindow window;
    FixtureResource stored(window);
    bool uuidRead = false;
    QVERIFY(stored.ReadJSON(QByteArray::fromStdString(GDTFHelpers::DescriptionText(description, -1)), &uuidRead));
    QVERIFY(uuidRead);
    QVERIFY(stored.json == description);
  }

  // Every top-level geometry is described, whatever its kind; one that is no Geometry says its kind.
  void topLevelGeometriesOfEveryKind() {
    QTemporaryDir dir;
    const auto definition = Import(dir, ReadFile(FixturePath("beamonly.xml")));
    QVERIFY(definition);
    const GDTFHelpers::json description = GDTFHelpers::MakeJSONFromDMXMode(*definition->modes[0]);
    QCOMPARE(Text(description["modeGeometry"]), QString("Lamp"));
    QCOMPARE(QByteArray::fromStdString(GDTFHelpers::DescriptionText(description["geometries"], -1)),
             QByteArray("[{\"name\":\"Lamp\",\"model\":\"Lamp\",\"position\":{\"x\":\"0\",\"y\":\"0\","
                        "\"z\":\"0.05\",\"translation\":[\"0\",\"0\",\"0\",\"1\"]},\"lampType\":\"Tungsten\","
                        "\"powerConsumption\":\"650\",\"beamType\":\"Wash\",\"beamAngle\":\"60\",\"fieldAngle\":"
                        "\"70\",\"beamRadius\":\"0.08\",\"type\":\"Beam\",\"items\":{}}]"));
  }
};
VS_TEST(GDTFImportTest)

#include "GDTFImport_test.moc"
