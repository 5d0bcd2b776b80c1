#include <QTest>
#include <limits>

#include "ShowConfig.h"
#include "TestRegistry.h"

namespace {
using ModuleIDs = QList<quint8>;

// A show.cfg with the given preferred model (none when 0 is not wanted: pass -1), universe count
// and port groups, one group body per port.
QByteArray ShowText(qint64 model, qint64 universeCount, const QList<QByteArray>& ports) {
  QByteArray text;
  if (model >= 0) text += "preferredModel = " + QByteArray::number(model) + ";\n";
  text += "dmx = {\n    universeCount = " + QByteArray::number(universeCount) + ";\n    ports = (\n";
  for (qsizetype i = 0; i < ports.size(); ++i)
    text += "        { " + ports[i] + " }" + (i + 1 < ports.size() ? ",\n" : "\n");
  text += "    );\n};\n";
  return text;
}

std::unique_ptr<ShowConfig> Parse(const QByteArray& text) {
  auto config = std::make_unique<ShowConfig>();
  if (!config->AddDataToConfig(text)) qWarning() << "test configuration does not parse:" << config->parseError();
  return config;
}
}  // namespace

class ShowConfigTest : public QObject {
  Q_OBJECT

 private slots:
  void portCount_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("count");
    QTest::newRow("four ports") << ShowText(0, 1, {"type = 1;", "type = 1;", "type = 0;", "type = 2;"}) << qint64(4);
    QTest::newRow("no dmx") << QByteArray("preferredModel = 224;\n") << qint64(0);
    QTest::newRow("ports holds text") << QByteArray("dmx = { ports = 3; };\n") << qint64(0);
    QTest::newRow("ports is a group") << QByteArray("dmx = { ports = { a = 1; }; };\n") << qint64(0);
  }

  void portCount() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, count);
    QCOMPARE(Parse(text)->PortCount(), count);
  }

  void modelAndUniverses() {
    const auto config = Parse(ShowText(8272, 6, {}));
    QCOMPARE(config->PreferredModel(), qint64(8272));
    QCOMPARE(config->UniverseCount(), qint64(6));
    const auto empty = Parse(QByteArray());
    QCOMPARE(empty->PreferredModel(), qint64(0));
    QCOMPARE(empty->UniverseCount(), qint64(0));
  }

  // The one reading of the show's channel and playback counts, used by every page: a count the
  // show does not set is no allocation and no playbacks, and the show's channels are then the ones
  // its universes use.
  void counts_data() {
    QTest::addColumn<QByteArray>("dmx");
    QTest::addColumn<qint64>("allocation");
    QTest::addColumn<qint64>("playbacks");
    QTest::addColumn<qint64>("channels");
    const QByteArray one = "universeCount = 1; universes = ( { channels = 512; } );";
    QTest::newRow("no counts, one universe") << one << ShowConfig::kNoAllocation << qint64(0) << qint64(512);
    QTest::newRow("no counts, no universes") << QByteArray() << ShowConfig::kNoAllocation << qint64(0) << qint64(0);
    QTest::newRow("playbacks only") << one + " playbackCount = 1;" << ShowConfig::kNoAllocation << qint64(1)
                                    << qint64(512);
    QTest::newRow("channels only") << one + " channelCount = 2048;" << qint64(2048) << qint64(0) << qint64(2048);
    QTest::newRow("both") << one + " channelCount = 1024; playbackCount = 16;" << qint64(1024) << qint64(16)
                          << qint64(1024);
    QTest::newRow("channels 0") << one + " channelCount = 0;" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("counts below 0") << one + " channelCount = -512; playbackCount = -3;" << ShowConfig::kNoAllocation
                                    << qint64(0) << qint64(512);
    QTest::newRow("playbacks past the most")
        << one + " playbackCount = 1002;" << ShowConfig::kNoAllocation << ShowConfig::kMostPlaybacks << qint64(512);
    QTest::newRow("three universes counted, one defined")
        << QByteArray("universeCount = 3; universes = ( { channels = 100; } );") << ShowConfig::kNoAllocation
        << qint64(0) << qint64(1124);
  }
  void counts() {
    QFETCH(QByteArray, dmx);
    QFETCH(qint64, allocation);
    QFETCH(qint64, playbacks);
    QFETCH(qint64, channels);
    const auto config = Parse("dmx = { " + dmx + " };\n");
    QCOMPARE(ShowConfig::ChannelAllocation(*config), allocation);
    QCOMPARE(ShowConfig::PlaybackCount(*config), playbacks);
    QCOMPARE(config->Channels(), channels);
  }

  // The channels a hostile universe count asks for saturate instead of overflowing; a row's count
  // beyond a universe reads as a full one where it is read.
  void usedChannelsSaturate() {
    QCOMPARE(Parse("dmx = { universeCount = 9223372036854775807; };\n")->UsedChannels(),
             std::numeric_limits<qint64>::max());
    QCOMPARE(Parse("dmx = { universeCount = 2; universes = ( { channels = 9223372036854775807; }, {} ); };\n")
                 ->UsedChannels(),
             qint64(1024));
  }

  // The one reading of a universe row's channel count, used by every caller.
  void universeRows_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<qint64>("channels");
    QTest::addColumn<QString>("name");
    QTest::newRow("count and name") << QByteArray("channels = 24; name = \"Stage\";") << qint64(24) << "Stage";
    QTest::newRow("no count is full") << QByteArray("name = \"B\";") << qint64(512) << "B";
    QTest::newRow("-1 is full") << QByteArray("channels = -1;") << qint64(512) << "";
    QTest::newRow("other negative is full") << QByteArray("channels = -5;") << qint64(512) << "";
    QTest::newRow("0 is not in use") << QByteArray("channels = 0;") << qint64(0) << "";
    QTest::newRow("count beyond a frame is full") << QByteArray("channels = 1024;") << qint64(512) << "";
    QTest::newRow("exponent is full") << QByteArray("channels = 5e18;") << qint64(512) << "";
  }

  void universeRows() {
    QFETCH(QByteArray, row);
    QFETCH(qint64, channels);
    QFETCH(QString, name);
    const auto config = Parse("dmx = { universeCount = 2; universes = ( { channels = 7; }, { " + row + " } ); };");
    QCOMPARE(config->UniverseChannelCount(1), channels);
    QCOMPARE(config->UniverseName(1), name);
    QCOMPARE(config->UniverseChannelCount(0), qint64(7));
    // A row the list does not hold has no count and no name.
    QCOMPARE(config->UniverseChannelCount(2), qint64(512));
    QCOMPARE(config->UniverseName(2), QString());
  }

  void portType_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("port");
    QTest::addColumn<qint64>("type");
    QTest::newRow("type 0 beats the model's default") << ShowText(224, 1, {"type = 0;"}) << qint64(0) << qint64(0);
    QTest::newRow("own type") << ShowText(224, 1, {"type = 12;"}) << qint64(0) << qint64(12);
    QTest::newRow("negative type counts as missing") << ShowText(224, 1, {"type = -3;"}) << qint64(0) << qint64(1);
    QTest::newRow("no type, model 224") << ShowText(224, 1, {"direction = 1;"}) << qint64(0) << qint64(1);
    QTest::newRow("no type, model 8272") << ShowText(8272, 1, {"direction = 0;"}) << qint64(0) << qint64(2);
    QTest::newRow("no type, 160, no direction") << ShowText(160, 1, {"universe = 1;"}) << qint64(0) << qint64(0);
    QTest::newRow("no type, 160, off") << ShowText(160, 1, {"direction = 0;"}) << qint64(0) << qint64(0);
    QTest::newRow("no type, 160, input") << ShowText(160, 1, {"direction = 1;"}) << qint64(0) << qint64(-1);
    QTest::newRow("no type, 160, output") << ShowText(160, 1, {"direction = 2;"}) << qint64(0) << qint64(-1);
    QTest::newRow("no type, no model, output") << ShowText(-1, 1, {"direction = 2;"}) << qint64(0) << qint64(-1);
    QTest::newRow("second port") << ShowText(0, 1, {"type = 1;", "type = 23;"}) << qint64(1) << qint64(23);
    QTest::newRow("port beyond the list") << ShowText(0, 1, {"type = 1;"}) << qint64(5) << qint64(0);
  }

  void portType() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, port);
    QFETCH(qint64, type);
    QCOMPARE(Parse(text)->PortType(port), type);
  }

  void portWarnings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("port");
    QTest::addColumn<ModuleIDs>("modules");
    QTest::addColumn<quint32>("warnings");

    // Model 160 ports accept 0, 15, 14, 12, 13, 10, 11.
    const QByteArray mixed = ShowText(160, 4, {"type = 10;", "type = 2;", "type = 12; universe = 5;", "type = 0;"});
    QTest::newRow("all ports, -1") << mixed << qint64(-1) << ModuleIDs{} << quint32(1 | 4);
    QTest::newRow("all ports, -7") << mixed << qint64(-7) << ModuleIDs{} << quint32(1 | 4);
    QTest::newRow("port 2 alone") << mixed << qint64(2) << ModuleIDs{} << quint32(4);
    QTest::newRow("port 1 alone") << mixed << qint64(1) << ModuleIDs{} << quint32(1);
    QTest::newRow("port 0 alone") << mixed << qint64(0) << ModuleIDs{} << quint32(0);
    QTest::newRow("port beyond the list") << mixed << qint64(9) << ModuleIDs{} << quint32(0);

    const QByteArray noModel = ShowText(0, 4, {"type = 2; direction = 2; universe = 5;", "type = 20;"});
    QTest::newRow("no model: no bits 1 and 2") << noModel << qint64(0) << ModuleIDs{} << quint32(4);
    QTest::newRow("no model: module bit") << noModel << qint64(-1) << ModuleIDs{1, 1} << quint32(4 | 8);

    // 8368 (0x20B0): ports 4 and up take type 1 only.
    const QByteArray slotPlus =
        ShowText(8368, 4, {"type = 10;", "type = 10;", "type = 10;", "type = 10;", "type = 10;", "type = 1;"});
    QTest::newRow("8368 port 3 type 10") << slotPlus << qint64(3) << ModuleIDs{} << quint32(0);
    QTest::newRow("8368 port 4 type 10") << slotPlus << qint64(4) << ModuleIDs{} << quint32(1);
    QTest::newRow("8368 port 5 type 1") << slotPlus << qint64(5) << ModuleIDs{} << quint32(0);

    // 224: ports 0 and 2 are inputs, 1 and 3 outputs.
    const QByteArray fixed = ShowText(224, 4,
                                      {"type = 1; direction = 2;", "type = 1; direction = 1;",
                                       "type = 1; direction = 1;", "type = 1; direction = 2;"});
    QTest::newRow("224 port 0 output") << fixed << qint64(0) << ModuleIDs{} << quint32(2);
    QTest::newRow("224 port 1 input") << fixed << qint64(1) << ModuleIDs{} << quint32(2);
    QTest::newRow("224 port 2 input") << fixed << qint64(2) << ModuleIDs{} << quint32(0);
    QTest::newRow("224 port 3 output") << fixed << qint64(3) << ModuleIDs{} << quint32(0);
    QTest::newRow("224 port 0 input") << ShowText(224, 4, {"type = 1; direction = 1;"}) << qint64(0) << ModuleIDs{}
                                      << quint32(0);
    // 480 (0x1E0) is a later revision of the family of 224; the direction rule is 224's alone.
    QTest::newRow("480 port 0 output") << ShowText(480, 4, {"type = 1; direction = 2;"}) << qint64(0) << ModuleIDs{}
                                       << quint32(0);

    QTest::newRow("universe beyond the count")
        << ShowText(0, 4, {"type = 1; universe = 5;"}) << qint64(0) << ModuleIDs{} << quint32(4);
    QTest::newRow("universe at the count")
        << ShowText(0, 4, {"type = 1; universe = 4;"}) << qint64(0) << ModuleIDs{} << quint32(0);
    QTest::newRow("universe 0") << ShowText(0, 4, {"type = 1; universe = 0;"}) << qint64(0) << ModuleIDs{}
                                << quint32(0);
    QTest::newRow("universe missing") << ShowText(0, 4, {"type = 1;"}) << qint64(0) << ModuleIDs{} << quint32(0);
    QTest::newRow("non-DMX port ignores universes")
        << ShowText(0, 4, {"type = 20; universe = 9;"}) << qint64(0) << ModuleIDs{} << quint32(0);

    const QByteArray threePorts = ShowText(0, 1, {"type = 20;", "type = 20;", "type = 20;"});
    QTest::newRow("empty module list") << threePorts << qint64(-1) << ModuleIDs{} << quint32(0);
    QTest::newRow("two modules check two ports") << threePorts << qint64(2) << ModuleIDs{4, 1} << quint32(0);
    QTest::newRow("module mismatch on port 1") << threePorts << qint64(1) << ModuleIDs{4, 1} << quint32(8);
    QTest::newRow("module 240 fits all") << threePorts << qint64(-1) << ModuleIDs{240, 240, 240} << quint32(0);
    QTest::newRow("module 255 fits empty only")
        << ShowText(0, 1, {"type = 0;", "type = 20;"}) << qint64(-1) << ModuleIDs{255, 255} << quint32(8);
    QTest::newRow("module 255 and empty port")
        << ShowText(0, 1, {"type = 0;"}) << qint64(-1) << ModuleIDs{255} << quint32(0);

    const QByteArray inUse = ShowText(160, 1, {"direction = 1;"});
    QTest::newRow("port in use without type, module") << inUse << qint64(0) << ModuleIDs{1} << quint32(1 | 8);
    QTest::newRow("port in use without type, 240") << inUse << qint64(0) << ModuleIDs{240} << quint32(1);
    QTest::newRow("port in use without type, no model")
        << ShowText(0, 1, {"direction = 1;"}) << qint64(0) << ModuleIDs{} << quint32(0);

    QTest::newRow("model accepting nothing: 8256")
        << ShowText(8256, 1, {"type = 0;", "type = 2;"}) << qint64(-1) << ModuleIDs{} << quint32(1);
    QTest::newRow("model outside the catalogue")
        << ShowText(7, 1, {"type = 0;"}) << qint64(0) << ModuleIDs{} << quint32(1);
    QTest::newRow("no ports list") << QByteArray("preferredModel = 224;\n") << qint64(-1) << ModuleIDs{1, 2}
                                   << quint32(0);
  }

  void portWarnings() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, port);
    QFETCH(ModuleIDs, modules);
    QFETCH(quint32, warnings);
    QCOMPARE(Parse(text)->PortWarnings(port, modules), warnings);
  }
};

VS_TEST(ShowConfigTest)
#include "ShowConfig_test.moc"
