// The "dmx" group of "/show.cfg": its encodings, the universe list's numbering, allocation and
// editing, and every entry the details window writes, read back with libconfig and the project's
// own reader.
#include <QTest>
#include <vector>

#include "DMXKeys.h"
#include "DMXTestSupport.h"
#include "NumberNotations.h"
#include "NumberShapes.h"
#include "ShowConfig.h"
#include "TestRegistry.h"
#include "base/VestroUIHelpers.h"

using DMXTest::Read;
using DMXTest::Tree;

namespace {
// A "dmx" group of universes whose "channels" are given (-1 leaves the key out).
QByteArray Universes(const QList<qint64>& channels, const QByteArray& extra = QByteArray()) {
  QByteArray text =
      "dmx = {\n  universeCount = " + QByteArray::number(channels.size()) + ";\n" + extra + "  universes = (\n";
  for (qsizetype i = 0; i < channels.size(); ++i) {
    text += "    { name = \"U" + QByteArray::number(i) + "\";";
    if (channels[i] >= 0) text += " channels = " + QByteArray::number(channels[i]) + ";";
    text += " tx_protocol = 1; tx_universe = " + QByteArray::number(i + 1) + "; }";
    text += i + 1 < channels.size() ? ",\n" : "\n";
  }
  return text + "  );\n};\n";
}
}  // namespace

class DMXKeysTest : public QObject {
  Q_OBJECT
 private slots:
  void artNetPortAddress_data() {
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("net");
    QTest::addColumn<qint64>("subNet");
    QTest::addColumn<qint64>("universe");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("written");
    QTest::newRow("291") << qint64(291) << qint64(1) << qint64(2) << qint64(3) << "1:2:3" << qint64(291);
    QTest::newRow("4660") << qint64(4660) << qint64(0x12) << qint64(3) << qint64(4) << "12:3:4" << qint64(4660);
    QTest::newRow("32767") << qint64(32767) << qint64(0x7F) << qint64(15) << qint64(15) << "7F:F:F" << qint64(32767);
    QTest::newRow("above the range") << qint64(40000) << qint64(0x7F) << qint64(15) << qint64(15) << "7F:F:F"
                                     << qint64(32767);
    QTest::newRow("absent") << qint64(-1) << qint64(0) << qint64(0) << qint64(0) << "0:0:0" << qint64(0);
  }
  void artNetPortAddress() {
    QFETCH(qint64, stored);
    QFETCH(qint64, net);
    QFETCH(qint64, subNet);
    QFETCH(qint64, universe);
    QFETCH(QString, shown);
    QFETCH(qint64, written);
    const DMXKeys::ArtNetAddress address = DMXKeys::ArtNetAddress::FromPortAddress(stored);
    QCOMPARE(address.net, net);
    QCOMPARE(address.subNet, subNet);
    QCOMPARE(address.universe, universe);
    QCOMPARE(address.PortAddress(), written);
    QCOMPARE(StringConversions::AddressToArtNetString(quint16(address.PortAddress())), shown);
  }

  void channelRange_data() {
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("count");
    QTest::newRow("typed 100 to 10") << qint64(100) << qint64(10) << qint64(9) << qint64(91);
    QTest::newRow("typed 1 to 512") << qint64(1) << qint64(512) << qint64(0) << qint64(512);
    QTest::newRow("one channel") << qint64(7) << qint64(7) << qint64(6) << qint64(1);
  }
  void channelRange() {
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    QFETCH(qint64, offset);
    QFETCH(qint64, count);
    const DMXKeys::ChannelRange range = DMXKeys::ChannelRange::FromChannels(first, last);
    QCOMPARE(range.offset, offset);
    QCOMPARE(range.count, count);
  }

  void shownChannels_data() {
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("channels");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    QTest::newRow("absent") << qint64(-1) << qint64(512) << qint64(512) << qint64(1) << qint64(512);
    QTest::newRow("100 and 50") << qint64(100) << qint64(50) << qint64(512) << qint64(101) << qint64(150);
    QTest::newRow("cut to 300") << qint64(100) << qint64(512) << qint64(300) << qint64(101) << qint64(300);
    QTest::newRow("first past the universe") << qint64(400) << qint64(512) << qint64(300) << qint64(401) << qint64(300);
  }
  void shownChannels() {
    QFETCH(qint64, offset);
    QFETCH(qint64, count);
    QFETCH(qint64, channels);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    const auto shown = DMXKeys::ShownChannels(offset, count, channels);
    QCOMPARE(shown.first, first);
    QCOMPARE(shown.second, last);
  }

  // Universe numbers count only the entries that are not extra outputs; first channels follow
  // one another in list order.
  void numbering_data() {
    QTest::addColumn<QList<qint64>>("channels");
    QTest::addColumn<QList<qint64>>("numbers");
    QTest::addColumn<QList<qint64>>("firsts");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<QString>("caption");
    QTest::newRow("512, 0, 100, absent") << QList<qint64>{512, 0, 100, -1} << QList<qint64>{1, 1, 2, 3}
                                         << QList<qint64>{0, 512, 512, 612} << qint64(1124)
                                         << "1124 Channels, 3 Universes, 1 Extra Output";
    QTest::newRow("negative is a full universe") << QList<qint64>{-5, 1} << QList<qint64>{1, 2} << QList<qint64>{0, 512}
                                                 << qint64(513) << "513 Channels, 2 Universes";
    QTest::newRow("extra output first") << QList<qint64>{0, 0, 512} << QList<qint64>{0, 0, 1} << QList<qint64>{0, 0, 0}
                                        << qint64(512) << "512 Channels, 1 Universe, 2 Extra Outputs";
    QTest::newRow("empty") << QList<qint64>{} << QList<qint64>{} << QList<qint64>{} << qint64(0)
                           << "0 Channels, 0 Universes";
  }
  void numbering() {
    QFETCH(QList<qint64>, channels);
    QFETCH(QList<qint64>, numbers);
    QFETCH(QList<qint64>, firsts);
    QFETCH(qint64, used);
    QFETCH(QString, caption);
    const auto tree = Tree(Universes(channels));
    QVERIFY(tree);
    for (qsizetype i = 0; i < channels.size(); ++i) {
      QCOMPARE(VestroUIHelpers::UniverseNumberByIndex(*tree, i), numbers[i]);
      qint64 first = 0, count = 0;
      VestroUIHelpers::GetChannelsForUniverse(*tree, i + 1, first, count);
      QCOMPARE(first, firsts[i]);
      // The row painter's one-pass walk agrees.
      const DMXKeys::EntryPosition position = DMXKeys::PositionOf(*tree, i);
      QCOMPARE(position.number, numbers[i]);
      QCOMPARE(position.first, firsts[i]);
      QCOMPARE(position.channels, count);
    }
    QCOMPARE(DMXKeys::PositionOf(*tree, channels.size()).number, 0);
    QCOMPARE(DMXKeys::TotalChannelsUsed(*tree), used);
    QCOMPARE(DMXKeys::Status(*tree).Caption(), caption);
  }

  // Two universes whose "channels" take every sign and length a file may hold: the sums of the
  // counts never overflow (the sanitizer build aborts on one), a count outside 0 to 512 counts
  // as a full universe and keeps its text for showing.
  void channelsOutsideTheirRange_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("channels");
    QTest::addColumn<QString>("shown");  // empty: in range
    for (const NumberShapes::Shape& shape : NumberShapes::Shapes(0, ShowConfig::kFullUniverseChannels))
      QTest::newRow(shape.name.constData()) << shape.text << (shape.inRange ? shape.value : qint64(512))
                                            << (shape.inRange ? QString() : shape.Shown());
  }
  void channelsOutsideTheirRange() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, channels);
    QFETCH(QString, shown);
    const auto tree = Tree("dmx = { universeCount = 3; universes = ( { channels = " + text + "; }, { channels = " +
                           text + "; }, { channels = 1; } ); };\n");
    QVERIFY(tree);
    const std::vector<DMXKeys::EntryPosition> positions = DMXKeys::Positions(*tree);
    QCOMPARE(positions.size(), size_t(3));
    for (size_t i = 0; i < 2; ++i) {
      QCOMPARE(positions[i].channels, channels);
      QCOMPARE(positions[i].channelsOutside.value_or(QString()), shown);
    }
    QCOMPARE(positions[2].first, 2 * channels);
    QCOMPARE(positions[2].number, channels == 0 ? 1 : 3);
    QCOMPARE(DMXKeys::TotalChannelsUsed(*tree), 2 * channels + 1);
    QCOMPARE(DMXKeys::Status(*tree).used, 2 * channels + 1);
    QCOMPARE(tree->UsedChannels(), 2 * channels + 1);
    QCOMPARE(DMXKeys::IsExtraOutput(*tree, 0), channels == 0);
  }

  // Without "dmx,channelCount" the allocation is not set: no warning, whatever is in use.
  void allocationWarning_data() {
    QTest::addColumn<QByteArray>("allocation");
    QTest::addColumn<bool>("exceeded");
    QTest::addColumn<QString>("warning");
    QTest::newRow("not set") << QByteArray() << false << QString();
    QTest::newRow("512 of 1024 used") << QByteArray("  channelCount = 512;\n") << true
                                      << "Only 512 channels allocated in \"Resources\"";
    QTest::newRow("enough") << QByteArray("  channelCount = 1024;\n") << false << QString();
    QTest::newRow("none") << QByteArray("  channelCount = 0;\n") << true
                          << "Only 0 channels allocated in \"Resources\"";
  }
  void allocationWarning() {
    QFETCH(QByteArray, allocation);
    QFETCH(bool, exceeded);
    QFETCH(QString, warning);
    const auto tree = Tree(Universes({512, 512, 0}, allocation));
    QVERIFY(tree);
    const DMXKeys::ListStatus status = DMXKeys::Status(*tree);
    QCOMPARE(status.Exceeded(), exceeded);
    if (exceeded) QCOMPARE(status.Warning(), warning);
    QCOMPARE(status.BeyondAllocation(1024), exceeded && status.allocated < 1024);
  }

  void thousandsInWarning() {
    DMXKeys::ListStatus status;
    status.allocated = 16384;
    QCOMPARE(status.Warning(), QStringLiteral("Only 16,384 channels allocated in \"Resources\""));
  }

  void artNetMode_data() {
    QTest::addColumn<qint64>("txMode");
    QTest::addColumn<QString>("address");
    QTest::addColumn<qint64>("mode");
    QTest::newRow("directed by address") << qint64(-1) << "255.255.255.254" << qint64(DMXKeys::kDirected);
    QTest::newRow("limited by address") << qint64(-1) << "255.255.255.255" << qint64(DMXKeys::kLimited);
    QTest::newRow("tx_mode 0 wins") << qint64(0) << "255.255.255.254" << qint64(DMXKeys::kLimited);
    QTest::newRow("tx_mode 1 wins") << qint64(1) << "10.0.0.7" << qint64(DMXKeys::kDirected);
    QTest::newRow("unicast") << qint64(-1) << "10.0.0.7" << qint64(DMXKeys::kUnicast);
    QTest::newRow("tx_mode 2 keeps the address") << qint64(2) << "10.0.0.7" << qint64(DMXKeys::kUnicast);
  }
  void artNetMode() {
    QFETCH(qint64, txMode);
    QFETCH(QString, address);
    QFETCH(qint64, mode);
    QCOMPARE(qint64(DMXKeys::ArtNetModeOf(txMode, StringConversions::StringToIP(address))), mode);
  }

  // An address is four numbers 0-255 and nothing else.
  void parseAddress_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "192.168.1.20" << true << "192.168.1.20";
    QTest::newRow("spaces around") << " 10.0.3.101 " << true << "10.0.3.101";
    QTest::newRow("broadcast") << "255.255.255.255" << true << "255.255.255.255";
    QTest::newRow("octet 300") << "10.0.0.300" << false << "";
    QTest::newRow("three parts") << "192.168.1" << false << "";
    QTest::newRow("five parts") << "1.2.3.4.5" << false << "";
    QTest::newRow("letters") << "10.a.0.1" << false << "";
    QTest::newRow("sign") << "10.-1.0.1" << false << "";
    QTest::newRow("empty part") << "10..0.1" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("local subnet text") << DMXKeys::kDirectedBroadcastText << false << "";
  }
  void parseAddress() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, stored);
    const std::optional<quint32> address = DMXKeys::ParseAddress(text);
    QCOMPARE(address.has_value(), valid);
    if (valid) QCOMPARE(StringConversions::IPToString(*address), stored);
  }

  void budget_data() {
    QTest::addColumn<qint64>("n");
    QTest::addColumn<qint64>("cap");
    const QList<QPair<qint64, qint64>> caps = {{1, 32}, {2, 16}, {3, 10}, {4, 8},  {5, 6},  {6, 5},  {7, 4}, {8, 4},
                                               {9, 3},  {10, 3}, {11, 2}, {16, 2}, {17, 1}, {32, 1}, {0, 1}, {-1, 1}};
    for (const auto& [n, cap] : caps) QTest::newRow(qPrintable(QString::number(n))) << n << cap;
  }
  void budget() {
    QFETCH(qint64, n);
    QFETCH(qint64, cap);
    QCOMPARE(DMXKeys::BudgetCap(n), cap);
  }

  // Raising the faders gives the new playbacks mode 0 where they have none; lowering removes
  // nothing.
  void allocationWritesModes() {
    const auto tree = Tree(
        "dmx = { channelCount = 2048; playbackCount = 4;\n"
        "  playbacks = ( { mode = 1; }, { mode = 2; }, { mode = 3; }, { mode = 4; }, { mode = 5; } ); };\n");
    QVERIFY(tree);
    DMXKeys::SetAllocation(*tree, 4, 6);
    QCOMPARE(tree->GetIntValue(QStringLiteral("dmx,playbacks,4,mode"), -1), 5);
    QCOMPARE(tree->GetIntValue(QStringLiteral("dmx,playbacks,5,mode"), -1), 0);
    DMXKeys::SetAllocation(*tree, 8, 2);
    const Read read(tree->StringValue(0));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Int("dmx.channelCount"), 4096);
    QCOMPARE(read.Int("dmx.playbackCount"), 2);
    QCOMPARE(read.Int("dmx.playbacks.[5].mode"), 0);
    QCOMPARE(read.Int("dmx.playbacks.[3].mode"), 4);

    // Without a previous count the modes are written from index 0 up.
    const auto bare = Tree("name = \"Demo\";\n");
    DMXKeys::SetAllocation(*bare, 1, 2);
    const Read fresh(bare->StringValue(0));
    QVERIFY2(fresh.ok, qPrintable(fresh.error));
    QCOMPARE(fresh.Int("dmx.playbacks.[0].mode"), 0);
    QCOMPARE(fresh.Int("dmx.playbacks.[1].mode"), 0);
    QCOMPARE(fresh.Int("dmx.channelCount"), 512);
  }

  // A configuration without a universe count gets a valid first entry.
  void addWithoutCount() {
    const auto tree = Tree("name = \"Demo\";\n");
    QCOMPARE(DMXKeys::AddEntry(*tree, 999, false), 0);
    const Read read(tree->StringValue(0));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Int("dmx.universeCount"), 1);
    QCOMPARE(read.Text("dmx.universes.[0].name"), QStringLiteral("Untitled Universe"));
    QCOMPARE(read.Int("dmx.universes.[0].channels"), 512);
    QCOMPARE(read.Int("dmx.universes.[0].rx_protocol"), 0);
    QCOMPARE(read.Int("dmx.universes.[0].tx_protocol"), 0);
  }

  void insertAndLimit() {
    const auto tree = Tree(Universes({512, 256, 100}));
    QCOMPARE(DMXKeys::AddEntry(*tree, 1, false), 1);
    QCOMPARE(DMXKeys::AddEntry(*tree, 2, true), 2);
    const Read read(tree->StringValue(0));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Int("dmx.universeCount"), 5);
    QCOMPARE(read.Text("dmx.universes.[0].name"), QStringLiteral("U0"));
    QCOMPARE(read.Text("dmx.universes.[1].name"), QStringLiteral("Untitled Universe"));
    QVERIFY(!read.Exists("dmx.universes.[2].name"));
    QCOMPARE(read.Int("dmx.universes.[2].channels"), 0);
    QCOMPARE(read.Text("dmx.universes.[3].name"), QStringLiteral("U1"));
    QCOMPARE(read.Text("dmx.universes.[4].name"), QStringLiteral("U2"));

    for (int i = 5; i < DMXKeys::kMostEntries; ++i) QCOMPARE(DMXKeys::AddEntry(*tree, 999, false), qint64(i));
    const QByteArray full = tree->StringValue(0);
    QCOMPARE(DMXKeys::AddEntry(*tree, 0, false), qint64(-1));
    QCOMPARE(tree->StringValue(0), full);
  }

  // Deleting a universe followed by an extra output keeps the universe with the output's
  // transmit settings; the next delete removes the universe.
  void deleteMovesTransmitKeys() {
    const auto tree = Tree(
        "dmx = { universeCount = 3; universes = (\n"
        "  { name = \"Wash\"; channels = 100; rx_protocol = 1; rx_universe = 9; tx_protocol = 1; tx_universe = 1;"
        " tx_priority = 120; tx_offset = 5; },\n"
        "  { channels = 0; rx_protocol = 0; tx_protocol = 2; tx_universe = -1; tx_ip = \"10.0.0.9\"; tx_offset = 7; "
        "},\n"
        "  { name = \"Spots\"; channels = 512; } ); };\n");
    QVERIFY(DMXKeys::DeleteEntry(*tree, 0));
    Read read(tree->StringValue(0));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.Int("dmx.universeCount"), 2);
    QCOMPARE(read.Text("dmx.universes.[0].name"), QStringLiteral("Wash"));
    QCOMPARE(read.Int("dmx.universes.[0].channels"), 100);
    QCOMPARE(read.Int("dmx.universes.[0].rx_universe"), 9);
    QCOMPARE(read.Int("dmx.universes.[0].tx_protocol"), 2);
    // Any universe (-1) moves as an absent universe, which reads as Any again.
    QVERIFY(!read.Exists("dmx.universes.[0].tx_universe"));
    QCOMPARE(read.Text("dmx.universes.[0].tx_ip"), QStringLiteral("10.0.0.9"));
    QVERIFY(!read.Exists("dmx.universes.[0].tx_priority"));
    QCOMPARE(read.Int("dmx.universes.[0].tx_offset"), 5);
    QCOMPARE(read.Text("dmx.universes.[1].name"), QStringLiteral("Spots"));

    QVERIFY(DMXKeys::DeleteEntry(*tree, 0));
    QVERIFY(DMXKeys::DeleteEntry(*tree, 0));
    QVERIFY(!DMXKeys::DeleteEntry(*tree, 0));
    QVERIFY(!DMXKeys::DeleteEntry(*tree, -1));
    const Read empty(tree->StringValue(0));
    QVERIFY2(empty.ok, qPrintable(empty.error));
    QCOMPARE(empty.Int("dmx.universeCount"), 0);
    QCOMPARE(DMXKeys::Status(*tree).Caption(), QStringLiteral("0 Channels, 0 Universes"));
  }

  void parentAndPreviousAddress() {
    const auto tree = Tree(
        "dmx = { universeCount = 4; universes = ( { channels = 0; }, { name = \"A\"; tx_ip = \"10.0.0.5\"; },"
        " { channels = 0; }, { channels = 0; } ); };\n");
    QCOMPARE(DMXKeys::ParentIndex(*tree, 0), 0);
    QCOMPARE(DMXKeys::ParentIndex(*tree, 3), 1);
    QCOMPARE(DMXKeys::PreviousAddress(*tree, 0), StringConversions::StringToIP(u"10.0.0.5"));
    QCOMPARE(DMXKeys::PreviousAddress(*tree, 1), DMXKeys::kDefaultAddress);
    const auto single = Tree("dmx = { universeCount = 1; universes = ( { tx_ip = \"1.2.3.4\"; } ); };\n");
    QCOMPARE(DMXKeys::PreviousAddress(*single, 0), DMXKeys::kDefaultAddress);
  }

  // Every protocol and mode the details window writes, read back with libconfig and with the
  // project's reader.
  void writeUniverse_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QVariantMap>("rx");
    QTest::addColumn<QVariantMap>("tx");
    QTest::addColumn<QVariantMap>("expected");  // key -> value; an invalid value: absent
    const QVariant absent;
    QTest::newRow("sACN out")
        << QByteArray(
               "tx_protocol = 3; tx_port = 4; tx_flags = 3; tx_ip = \"1.2.3.4\"; tx_mode = 1; tx_portout = \"x\";")
        << QVariantMap{{"protocol", 0}} << QVariantMap{{"protocol", 1}, {"universe", 7}, {"priority", 180}}
        << QVariantMap{{"rx_protocol", 0},   {"tx_protocol", 1},  {"tx_universe", 7},
                       {"tx_priority", 180}, {"tx_port", absent}, {"tx_flags", absent},
                       {"tx_ip", absent},    {"tx_mode", absent}, {"tx_portout", absent}};
    QTest::newRow("sACN in with priorities")
        << QByteArray("rx_protocol = 3; rx_port = 2;")
        << QVariantMap{{"protocol", 1}, {"universe", 63999}, {"low", 10}, {"high", 100}} << QVariantMap{{"protocol", 0}}
        << QVariantMap{{"rx_protocol", 1},        {"rx_universe", 63999}, {"rx_priority_low", 10},
                       {"rx_priority_high", 100}, {"rx_port", absent},    {"tx_protocol", 0}};
    QTest::newRow("Art-Net in") << QByteArray("rx_protocol = 1; rx_priority_low = 5; rx_priority_high = 6;")
                                << QVariantMap{{"protocol", 4}, {"net", 1}, {"sub", 2}, {"univ", 3}}
                                << QVariantMap{{"protocol", 0}}
                                << QVariantMap{{"rx_protocol", 4},
                                               {"rx_universe", 291},
                                               {"rx_priority_low", absent},
                                               {"rx_priority_high", absent}};
    QTest::newRow("KiNET v2 with Any") << QByteArray("tx_protocol = 1; tx_priority = 100;")
                                       << QVariantMap{{"protocol", 3}, {"any", true}, {"universe", 77}, {"port", 16}}
                                       << QVariantMap{{"protocol", 3},    {"any", true}, {"first", 100},
                                                      {"last", 10},       {"port", 2},   {"address", "10.0.3.7"},
                                                      {"chromasic", true}}
                                       << QVariantMap{{"rx_protocol", 3},    {"rx_universe", -1},    {"rx_port", 16},
                                                      {"tx_protocol", 3},    {"tx_universe", -1},    {"tx_offset", 9},
                                                      {"tx_count", 91},      {"tx_port", 2},         {"tx_flags", 1},
                                                      {"tx_ip", "10.0.3.7"}, {"tx_priority", absent}};
    QTest::newRow("KiNET v1 out") << QByteArray("tx_protocol = 3; tx_port = 4; tx_flags = 2;")
                                  << QVariantMap{{"protocol", 2}, {"universe", 0}}
                                  << QVariantMap{{"protocol", 2}, {"universe", 12}, {"address", "192.168.0.9"}}
                                  << QVariantMap{{"rx_protocol", 2},       {"rx_universe", 0},  {"tx_universe", 12},
                                                 {"tx_ip", "192.168.0.9"}, {"tx_port", absent}, {"tx_flags", absent}};
    QTest::newRow("Art-Net limited broadcast")
        << QByteArray("tx_protocol = 3; tx_port = 4; tx_offset = 3; tx_count = 5; tx_flags = 1;")
        << QVariantMap{{"protocol", 0}}
        << QVariantMap{{"protocol", 4}, {"net", 0x7F}, {"sub", 15}, {"univ", 15}, {"mode", 0}}
        << QVariantMap{{"tx_universe", 32767}, {"tx_ip", "255.255.255.255"}, {"tx_port", 4}, {"tx_offset", 3},
                       {"tx_count", 5},        {"tx_flags", absent}};
    QTest::newRow("Art-Net directed broadcast")
        << QByteArray("tx_protocol = 4; tx_ip = \"10.0.0.1\";") << QVariantMap{{"protocol", 0}}
        << QVariantMap{{"protocol", 4}, {"mode", 1}} << QVariantMap{{"tx_ip", "255.255.255.254"}, {"tx_universe", 0}};
    QTest::newRow("Art-Net unicast") << QByteArray("tx_protocol = 4; tx_mode = 0;") << QVariantMap{{"protocol", 0}}
                                     << QVariantMap{{"protocol", 4}, {"mode", 2}, {"address", "10.9.8.7"}}
                                     << QVariantMap{{"tx_ip", "10.9.8.7"}, {"tx_mode", absent}};
    // Nothing picked in a protocol menu: the stored protocol and its keys stay.
    QTest::newRow("no pick keeps the stored protocol")
        << QByteArray("rx_universe = 5; tx_protocol = 9; tx_universe = 3;")
        << QVariantMap{{"protocol", DMXKeys::kNoPick}} << QVariantMap{{"protocol", -1}}
        << QVariantMap{{"rx_protocol", absent}, {"rx_universe", 5}, {"tx_protocol", 9}, {"tx_universe", 3}};
    // An address that is not valid is not stored: the stored one stays.
    QTest::newRow("invalid address keeps the stored one")
        << QByteArray("tx_protocol = 2; tx_ip = \"10.0.0.2\";") << QVariantMap{{"protocol", 0}}
        << QVariantMap{{"protocol", 2}, {"universe", 4}, {"address", "10.0.0.300"}}
        << QVariantMap{{"tx_ip", "10.0.0.2"}, {"tx_universe", 4}};
  }
  void writeUniverse() {
    QFETCH(QByteArray, entry);
    QFETCH(QVariantMap, rx);
    QFETCH(QVariantMap, tx);
    QFETCH(QVariantMap, expected);
    const auto tree =
        Tree("dmx = { universeCount = 1; universes = ( { name = \"Old\"; channels = 512; " + entry + " } ); };\n");
    QVERIFY(tree);
    const auto column = [](const QVariantMap& m) {
      DMXKeys::ColumnEdit c;
      c.protocol = m.value("protocol", -1).toLongLong();
      c.universe = m.value("universe", 1).toLongLong();
      c.any = m.value("any").toBool();
      c.artNet = {m.value("net").toLongLong(), m.value("sub").toLongLong(), m.value("univ").toLongLong()};
      c.port = m.value("port", 1).toLongLong();
      c.priorityLow = m.value("low", 0).toLongLong();
      c.priorityHigh = m.value("high", 200).toLongLong();
      c.priority = m.value("priority", 150).toLongLong();
      c.firstChannel = m.value("first", 1).toLongLong();
      c.lastChannel = m.value("last", 512).toLongLong();
      c.artNetMode = m.value("mode", DMXKeys::kUnicast).toLongLong();
      c.address = DMXKeys::ParseAddress(m.value("address").toString());
      c.chromasic = m.value("chromasic").toBool();
      c.sync = m.value("sync").toBool();
      return c;
    };
    DMXKeys::UniverseEdit edit;
    edit.name = QStringLiteral("Wash \"front\"");
    edit.channels = 300;
    edit.rx = column(rx);
    edit.tx = column(tx);
    DMXKeys::WriteUniverse(*tree, 0, edit);
    const QByteArray text = tree->StringValue(0);
    const Read read(text);
    QVERIFY2(read.ok, qPrintable(read.error + "\n" + text));
    const auto reread = Tree(text);
    QVERIFY(reread);
    QCOMPARE(read.Text("dmx.universes.[0].name"), QStringLiteral("Wash \"front\""));
    QCOMPARE(reread->GetStringValue(QStringLiteral("dmx,universes,0,name"), QString()),
             QStringLiteral("Wash \"front\""));
    QCOMPARE(read.Int("dmx.universes.[0].channels"), 300);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
      const QByteArray path = "dmx.universes.[0]." + it.key().toUtf8();
      const QString ours = DMXKeys::UniversePrefix(0) + it.key();
      if (!it.value().isValid()) {
        QVERIFY2(!read.Exists(path.constData()), path.constData());
        QCOMPARE(reread->GetIntValue(ours, -12345), -12345);
      } else if (it.value().typeId() == QMetaType::QString) {
        QCOMPARE(read.Text(path.constData()), it.value().toString());
        QCOMPARE(reread->GetStringValue(ours, QString()), it.value().toString());
      } else {
        QCOMPARE(read.Int(path.constData()), it.value().toLongLong());
        QCOMPARE(reread->GetIntValue(ours, -12345), it.value().toLongLong());
      }
    }
  }

  void playbackDefaults() {
    const auto tree = Tree(
        "dmx = { playbackCount = 3; playbacks = ( { name = \"House\"; ltp = false; stopped = true; },"
        " { mode = 4; enabled = false; stack = \"Main\"; } ); };\n");
    const DMXKeys::PlaybackDefaults first = DMXKeys::ReadPlayback(*tree, 0);
    QCOMPARE(first.name, QStringLiteral("House"));
    QCOMPARE(first.mode, 0);
    QVERIFY(first.enabled);
    QVERIFY(first.stopped);
    QVERIFY(first.ltpDisabled);
    const DMXKeys::PlaybackDefaults second = DMXKeys::ReadPlayback(*tree, 1);
    QCOMPARE(second.mode, 4);
    QVERIFY(!second.enabled);
    QCOMPARE(second.stack, QStringLiteral("Main"));
    QVERIFY(!second.ltpDisabled);
    QCOMPARE(DMXKeys::PlaybackRowText(*tree, 0), QStringLiteral("  1 - House"));
    QCOMPARE(DMXKeys::PlaybackRowText(*tree, 1), QStringLiteral("  2"));
    QCOMPARE(DMXKeys::ModeName(7), QStringLiteral("Unknown"));
  }
};

VS_TEST(DMXKeysTest)
#include "DMXKeys_test.moc"
