// The tools' readers: the interface listing against `ip -j addr`, the button-station datagrams to
// events, filters and captions, and E1.31 data packets with their checks.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>

#include "E131Packets.h"
#include "NetworkInterfaceListing.h"
#include "StationEvents.h"
#include "TestRegistry.h"
#include "ToolsTestSupport.h"
#include "WaitGuard.h"

using NetworkInterfaceListing::InterfaceRecord;
using StationEvents::Kind;

class NetworkInterfaceListingTest : public QObject {
  Q_OBJECT
 private slots:
  void listing_data() {
    QTest::addColumn<bool>("advanced");
    QTest::addColumn<QString>("text");
    QTest::newRow("normal") << false
                            << "1 interface shown (2 hidden).\n\n"
                               "Interface 1 (eth0):\n    IP Address: 10.0.0.5\n    Subnet: 255.255.255.0\n"
                               "    Flags: Up, Running, Broadcast, Multicast\n    MAC Address: 00:11:22:33:44:55\n\n";
    QTest::newRow("advanced") << true
                              << "3 interfaces found.\n\n"
                                 "Interface 1 (lo):\n    IPv4 Address: 127.0.0.1\n    IPv4 Subnet: 255.0.0.0\n"
                                 "    IPv6 Address: ::1\n    IPv6 Subnet: ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff\n"
                                 "    Flags: Up, Running, Loopback\n    MAC Address: \n\n"
                                 "Interface 2 (eth0):\n    IPv4 Address: 10.0.0.5\n    IPv4 Subnet: 255.255.255.0\n"
                                 "    IPv6 Address: \n    IPv6 Subnet: \n"
                                 "    Flags: Up, Running, Broadcast, Multicast\n    MAC Address: 00:11:22:33:44:55\n\n"
                                 "Interface 3 (wlan0):\n    IPv4 Address: \n    IPv4 Subnet: \n"
                                 "    IPv6 Address: \n    IPv6 Subnet: \n"
                                 "    Flags: \n    MAC Address: 66:77:88:99:AA:BB\n\n";
  }
  void listing() {
    QFETCH(bool, advanced);
    QFETCH(QString, text);
    const QList<InterfaceRecord> records = {
        {"lo", "127.0.0.1", "255.0.0.0", "::1", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "", true, true, true, false,
         false},
        {"eth0", "10.0.0.5", "255.255.255.0", "", "", "00:11:22:33:44:55", true, true, false, true, true},
        {"wlan0", "", "", "", "", "66:77:88:99:AA:BB", false, false, false, false, false}};
    QCOMPARE(NetworkInterfaceListing::ListingText(records, advanced), text);
  }

  void summaries() {
    QCOMPARE(NetworkInterfaceListing::ListingText({}, false), QStringLiteral("0 interfaces found.\n\n"));
    const QList<InterfaceRecord> one = {{"eth0", "10.0.0.5", "255.0.0.0", "", "", "00:11:22:33:44:55", true}};
    QVERIFY(NetworkInterfaceListing::ListingText(one, false).startsWith(QStringLiteral("1 interface found.\n")));
  }

  // The computer's own interfaces, as `ip -j addr` names them, with their first IPv4 address.
  void matchesIp() {
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty()) QSKIP("no ip program");
    QProcess ip;
    ip.start(QStringLiteral("ip"), {"-j", "addr"});
    QVERIFY(ip.waitForFinished(WaitGuard::kGuardMs));
    const QJsonArray links = QJsonDocument::fromJson(ip.readAllStandardOutput()).array();
    QVERIFY(!links.isEmpty());
    const QList<InterfaceRecord> records = NetworkInterfaceListing::Records();
    QCOMPARE(records.size(), links.size());
    for (const QJsonValue& value : links) {
      const QJsonObject link = value.toObject();
      const QString name = link.value("ifname").toString();
      const auto record =
          std::find_if(records.begin(), records.end(), [&name](const InterfaceRecord& r) { return r.name == name; });
      QVERIFY2(record != records.end(), qPrintable(name));
      QString firstIPv4;
      for (const QJsonValue& address : link.value("addr_info").toArray())
        if (address.toObject().value("family").toString() == "inet" && firstIPv4.isEmpty())
          firstIPv4 = address.toObject().value("local").toString();
      QCOMPARE(record->ipv4, firstIPv4);
      const QStringList flags = link.value("flags").toVariant().toStringList();
      QCOMPARE(record->up, flags.contains("UP"));
      QCOMPARE(record->loopback, flags.contains("LOOPBACK"));
    }
  }
};
VS_TEST(NetworkInterfaceListingTest)

class StationEventsTest : public QObject {
  Q_OBJECT
 private slots:
  void datagrams_data() {
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("event");
    QTest::addColumn<qint64>("station");
    QTest::addColumn<qint64>("button");
    QTest::addColumn<qint64>("hub");
    QTest::newRow("press") << QByteArray("#BD0A0203FF") << true << "P~Press" << qint64(10) << qint64(2) << qint64(3);
    QTest::newRow("hold") << QByteArray("#BM01020304") << true << "H~Hold" << qint64(1) << qint64(2) << qint64(3);
    QTest::newRow("indicator") << QByteArray("#IS05010203") << true << "5~Indicator" << qint64(1) << qint64(2)
                               << qint64(3);
    QTest::newRow("short release") << QByteArray("#BU0A02") << true << "R~Release" << qint64(10) << qint64(2)
                                   << qint64(0);
    QTest::newRow("odd length") << QByteArray("#BD0A0") << true << "P~Press" << qint64(10) << qint64(0) << qint64(0);
    QTest::newRow("no digits") << QByteArray("#BDzz0x1G") << true << "P~Press" << qint64(0) << qint64(0) << qint64(1);
    QTest::newRow("lower-case hex") << QByteArray("#BDff0a01") << true << "P~Press" << qint64(255) << qint64(10)
                                    << qint64(1);
    QTest::newRow("unknown code") << QByteArray("#XX01020304") << false << "" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("code only") << QByteArray("#BD") << true << "P~Press" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("two bytes") << QByteArray("#B") << false << "" << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("empty") << QByteArray() << false << "" << qint64(0) << qint64(0) << qint64(0);
  }
  void datagrams() {
    QFETCH(QByteArray, datagram);
    QFETCH(bool, read);
    QFETCH(QString, event);
    QFETCH(qint64, station);
    QFETCH(qint64, button);
    QFETCH(qint64, hub);
    const auto result = StationEvents::ReadDatagram(datagram);
    QCOMPARE(result.has_value(), read);
    if (!read) return;
    const QStringList cells = StationEvents::Cells(*result);
    QCOMPARE(cells.size(), 6);
    QCOMPARE(cells.at(1), event);
    QCOMPARE(result->station, station);
    QCOMPARE(result->button, button);
    QCOMPARE(result->hub, hub);
  }

  void cells() {
    StationEvents::StationEvent event = *StationEvents::ReadDatagram("#BD0A0203");
    event.time = QTime(9, 5, 7);
    // A name holding "|" stays one cell.
    event.source = StationEvents::SourceText(QStringLiteral("10.0.0.5"), QStringLiteral("Rack|B"));
    QCOMPARE(StationEvents::Cells(event), (QStringList{"09:05:07: ", "P~Press", "10", "2", "3", "Rack|B [10.0.0.5]"}));
    QCOMPARE(StationEvents::Cells(StationEvents::Mark(QTime(14, 3, 22))),
             (QStringList{"14:03:22: ", "", "", "", "", ""}));
    QCOMPARE(StationEvents::SourceText(QStringLiteral("10.0.0.5"), QString()), QStringLiteral("10.0.0.5"));
  }

  void addressFromSource_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("address");
    QTest::newRow("named") << "Stage Rack [10.0.0.5]"
                           << "10.0.0.5";
    QTest::newRow("bare") << "10.0.0.5"
                          << "10.0.0.5";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("brackets in the name") << "Rack [B] [10.0.0.5]"
                                          << "B";
    QTest::newRow("close before open") << "Rack ] [10.0.0.5]"
                                       << "10.0.0.5";
  }
  void addressFromSource() {
    QFETCH(QString, source);
    QFETCH(QString, address);
    QCOMPARE(StationEvents::AddressFromSource(source), address);
  }

  void filters_data() {
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("passes");
    QTest::newRow("press, all on") << QByteArray("#BD0A0203") << "" << true;
    QTest::newRow("press, press off") << QByteArray("#BD0A0203") << "nopress" << false;
    QTest::newRow("hold, press off") << QByteArray("#BM0A0203") << "nopress" << true;
    QTest::newRow("indicator off") << QByteArray("#IS05010203") << "noindicator" << false;
    QTest::newRow("hub matches") << QByteArray("#BD0A0203") << "hub=3" << true;
    QTest::newRow("hub differs") << QByteArray("#BD0A0203") << "hub=4" << false;
    QTest::newRow("hub text without number") << QByteArray("#BD0A0200") << "hub=abc" << true;
    QTest::newRow("hub fraction") << QByteArray("#BD0A0203") << "hub=3.5" << false;
    QTest::newRow("station") << QByteArray("#BD0A0203") << "station=10" << true;
    QTest::newRow("button differs") << QByteArray("#BD0A0203") << "button=1" << false;
    QTest::newRow("source matches") << QByteArray("#BD0A0203") << "source=10.0.0.5" << true;
    QTest::newRow("source differs") << QByteArray("#BD0A0203") << "source=10.0.0.6" << false;
  }
  void filters() {
    QFETCH(QByteArray, datagram);
    QFETCH(QString, filter);
    QFETCH(bool, passes);
    StationEvents::StationEvent event = *StationEvents::ReadDatagram(datagram);
    event.source = QStringLiteral("Stage [10.0.0.5]");
    StationEvents::Filter settings;
    if (filter == "nopress") settings.press = false;
    if (filter == "noindicator") settings.indicator = false;
    if (filter.startsWith("hub=")) settings.hub = StationEvents::FilterNumber(filter.mid(4));
    if (filter.startsWith("station=")) settings.station = StationEvents::FilterNumber(filter.mid(8));
    if (filter.startsWith("button=")) settings.button = StationEvents::FilterNumber(filter.mid(7));
    if (filter.startsWith("source=")) settings.source = filter.mid(7);
    QCOMPARE(StationEvents::Passes(event, settings), passes);
    // A mark passes whatever the filters.
    StationEvents::Filter none{false, false, false, false, QString("x"), 9.0, 9.0, 9.0};
    QVERIFY(StationEvents::Passes(StationEvents::Mark(QTime(1, 2, 3)), none));
  }

  void captions() {
    QCOMPARE(StationEvents::Caption(0, 0), QStringLiteral("No Events Captured"));
    QCOMPARE(StationEvents::Caption(4, 4), QStringLiteral("Showing All 4 Events"));
    QCOMPARE(StationEvents::Caption(4, 1), QStringLiteral("Showing 1 of 4 Events"));
    QCOMPARE(StationEvents::Caption(1, 0), QStringLiteral("Showing 0 of 1 Event"));
  }

  void colours_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("8") << qint64(8) << QColor(102, 0, 0);
    QTest::newRow("63") << qint64(63) << QColor(102, 102, 102);
    QTest::newRow("127") << qint64(127) << QColor(153, 153, 153);
    QTest::newRow("200") << qint64(200) << QColor(255, 0, 0);
    QTest::newRow("255") << qint64(255) << QColor(255, 255, 255);
    QTest::newRow("0") << qint64(0) << QColor(0, 0, 0);
  }
  void colours() {
    QFETCH(qint64, value);
    QFETCH(QColor, colour);
    QCOMPARE(StationEvents::ColorFromValue(value), colour);
  }
};
VS_TEST(StationEventsTest)

class E131PacketsTest : public QObject {
  Q_OBJECT
 private slots:
  void good() {
    const QByteArray values = QByteArray::fromHex("00FF7F01");
    const auto packet =
        E131Packets::ReadDataPacket(ToolsTest::E131Datagram(7, 150, 42, QStringLiteral("Front of House"), 0, values));
    QVERIFY(packet);
    QCOMPARE(packet->universe, quint16(7));
    QCOMPARE(packet->priority, quint8(150));
    QCOMPARE(packet->sequence, quint8(42));
    QCOMPARE(packet->sourceName, QStringLiteral("Front of House"));
    QCOMPARE(packet->startCode, quint8(0));
    QCOMPARE(packet->values, values);
    QCOMPARE(packet->cid.size(), 16);
    const auto full =
        E131Packets::ReadDataPacket(ToolsTest::E131Datagram(63999, 100, 0, {}, 0xDD, QByteArray(512, 'x')));
    QVERIFY(full);
    QCOMPARE(full->startCode, quint8(0xDD));
    QCOMPARE(full->values.size(), 512);
    QCOMPARE(E131Packets::UniverseGroup(7), QStringLiteral("239.255.0.7"));
    QCOMPARE(E131Packets::UniverseGroup(258), QStringLiteral("239.255.1.2"));
  }

  void refused_data() {
    QTest::addColumn<QByteArray>("datagram");
    const QByteArray good = ToolsTest::E131Datagram(1, 100, 0, QStringLiteral("A"), 0, QByteArray(8, '\x10'));
    const auto changed = [&good](qsizetype offset, const QByteArray& bytes) {
      QByteArray copy = good;
      copy.replace(offset, bytes.size(), bytes);
      return copy;
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short") << good.left(100);
    QTest::newRow("cut in the values") << good.left(good.size() - 1);
    QTest::newRow("longer than its layers") << good + QByteArray(1, '\0');
    QTest::newRow("preamble") << changed(0, QByteArray::fromHex("0011"));
    QTest::newRow("identifier") << changed(4, "ASC-E1.18");
    QTest::newRow("root vector") << changed(18, QByteArray::fromHex("00000008"));
    QTest::newRow("framing vector: sync") << changed(40, QByteArray::fromHex("00000001"));
    QTest::newRow("dmp vector") << changed(117, QByteArray::fromHex("01"));
    QTest::newRow("address type") << changed(118, QByteArray::fromHex("A2"));
    QTest::newRow("value count 0") << changed(123, QByteArray::fromHex("0000"));
    QTest::newRow("value count too large") << changed(123, QByteArray::fromHex("FFFF"));
    QTest::newRow("universe 0") << changed(113, QByteArray::fromHex("0000"));
    QTest::newRow("universe 64000") << changed(113, QByteArray::fromHex("FA00"));
    QTest::newRow("root flags") << changed(16, QByteArray::fromHex("0000"));
  }
  void refused() {
    QFETCH(QByteArray, datagram);
    QVERIFY(!E131Packets::ReadDataPacket(datagram));
  }
};
VS_TEST(E131PacketsTest)

#include "ToolReaders_test.moc"
