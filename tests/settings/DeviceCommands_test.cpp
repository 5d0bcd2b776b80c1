// The command texts a device takes without answering, field by field.
#include <QTest>

#include "DeviceCommands.h"
#include "NetworkChecks.h"
#include "NumberNotations.h"
#include "TestRegistry.h"

Q_DECLARE_METATYPE(DeviceCommands::ControllerNetwork)
Q_DECLARE_METATYPE(DeviceCommands::ClockSetting)
Q_DECLARE_METATYPE(DeviceCommands::NodePort)

using DeviceCommands::ParseIPv4;
using StringConversions::StringToIP;

class DeviceCommandsTest : public QObject {
  Q_OBJECT
 private slots:
  void parseIPv4_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("address");
    QTest::newRow("plain") << "192.168.1.10" << true << 0xC0A8010Au;
    QTest::newRow("zeros") << "0.0.0.0" << true << 0u;
    QTest::newRow("top") << "255.255.255.255" << true << 0xFFFFFFFFu;
    QTest::newRow("leading zeros") << "010.001.000.009" << true << 0x0A010009u;
    QTest::newRow("empty") << "" << false << 0u;
    QTest::newRow("three parts") << "10.1.2" << false << 0u;
    QTest::newRow("five parts") << "10.1.2.3.4" << false << 0u;
    QTest::newRow("256") << "10.1.2.256" << false << 0u;
    QTest::newRow("empty part") << "10..2.3" << false << 0u;
    QTest::newRow("trailing point") << "10.1.2.3." << false << 0u;
    QTest::newRow("letters") << "10.1.2.x" << false << 0u;
    QTest::newRow("sign") << "10.1.2.+3" << false << 0u;
    QTest::newRow("blank") << "10.1.2. 3" << false << 0u;
    QTest::newRow("four digits") << "10.1.2.0003" << false << 0u;
    QTest::newRow("placeholder") << "Supplied by DHCP" << false << 0u;
    QTest::newRow("other digits") << QString::fromUtf8("10.1.2.\u0663") << false << 0u;
  }
  void parseIPv4() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(quint32, address);
    const std::optional<quint32> parsed = ParseIPv4(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid) QCOMPARE(*parsed, address);
  }

  void controllerCommand_data() {
    QTest::addColumn<DeviceCommands::ControllerNetwork>("settings");
    QTest::addColumn<QByteArray>("command");
    DeviceCommands::ControllerNetwork single{QStringLiteral("S"),
                                             QStringLiteral("Stage"),
                                             StringToIP(u"192.168.1.10"),
                                             StringToIP(u"255.255.255.0"),
                                             StringToIP(u"192.168.1.1"),
                                             false,
                                             1,
                                             0,
                                             0,
                                             false,
                                             12};
    QTest::newRow("one LAN, manual") << single
                                     << QByteArray(
                                            "#SET|S|C0A8010A|FFFFFF00|C0A80101|0|Stage|1|00000000|00000000|0|12");
    DeviceCommands::ControllerNetwork singleKeepsB = single;
    singleKeepsB.addressB = StringToIP(u"10.0.0.5");
    singleKeepsB.maskB = StringToIP(u"255.0.0.0");
    singleKeepsB.dhcpB = true;
    QTest::newRow("one LAN sends no LAN B")
        << singleKeepsB << QByteArray("#SET|S|C0A8010A|FFFFFF00|C0A80101|0|Stage|1|00000000|00000000|0|12");
    DeviceCommands::ControllerNetwork dual{
        QStringLiteral("VS3-0042"), QStringLiteral("Main Stage"), 0,     0,   0, true, 2,
        StringToIP(u"10.0.1.123"),  StringToIP(u"255.255.255.0"), false, 0xF5};
    QTest::newRow("two LANs, A by DHCP")
        << dual << QByteArray("#SET|VS3-0042|00000000|00000000|00000000|1|Main Stage|2|0A00017B|FFFFFF00|0|245");
    DeviceCommands::ControllerNetwork dualDHCP = dual;
    dualDHCP.dhcpB = true;
    dualDHCP.addressB = 0;
    dualDHCP.maskB = 0;
    dualDHCP.deviceName = QString::fromUtf8("Bühne");
    QTest::newRow("both by DHCP, name as typed")
        << dualDHCP << QByteArray("#SET|VS3-0042|00000000|00000000|00000000|1|B\xC3\xBChne|2|00000000|00000000|1|245");
    DeviceCommands::ControllerNetwork empty = single;
    empty.deviceName.clear();
    empty.netOptions = 0;
    QTest::newRow("empty name") << empty << QByteArray("#SET|S|C0A8010A|FFFFFF00|C0A80101|0||1|00000000|00000000|0|0");
  }
  void controllerCommand() {
    QFETCH(DeviceCommands::ControllerNetwork, settings);
    QFETCH(QByteArray, command);
    QCOMPARE(DeviceCommands::ControllerCommand(settings).value_or("nothing"), command);
  }

  void touchscreenCommand() {
    DeviceCommands::TouchscreenNetwork settings{QStringLiteral("X"),
                                                QStringLiteral("Lobby"),
                                                StringToIP(u"192.168.1.10"),
                                                StringToIP(u"255.255.255.0"),
                                                StringToIP(u"192.168.1.1"),
                                                false,
                                                QStringLiteral("192.168.1.20"),
                                                3};
    QCOMPARE(DeviceCommands::TouchscreenCommand(settings).value_or("nothing"),
             QByteArray("#SET|X|C0A8010A|FFFFFF00|C0A80101|0|Lobby|192.168.1.20|3"));
    settings.deviceName.clear();
    settings.controllerAddress.clear();
    settings.gateway = 0;
    settings.dhcp = true;
    settings.stationID = 12;
    QCOMPARE(DeviceCommands::TouchscreenCommand(settings).value_or("nothing"),
             QByteArray("#SET|X|C0A8010A|FFFFFF00|00000000|1|||12"));
  }

  void clockCommand_data() {
    QTest::addColumn<DeviceCommands::ClockSetting>("settings");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("manual") << DeviceCommands::ClockSetting{QStringLiteral("S1"),
                                                            2025,
                                                            3,
                                                            31,
                                                            18,
                                                            5,
                                                            9,
                                                            {},
                                                            QStringLiteral("America/New_York"),
                                                            20}
                            << QByteArray("#TIME|S1|2025|03|31|18|05|09||America/New_York|20");
    QTest::newRow("NTP, host list")
        << DeviceCommands::ClockSetting{QStringLiteral("S1"),
                                        2026,
                                        12,
                                        1,
                                        0,
                                        0,
                                        0,
                                        QStringLiteral("0.pool.ntp.org 1.pool.ntp.org+4096"),
                                        QStringLiteral("Europe/Berlin"),
                                        5}
        << QByteArray("#TIME|S1|2026|12|01|00|00|00|0.pool.ntp.org 1.pool.ntp.org+4096|Europe/Berlin|5");
    QTest::newRow("NTP, server lines")
        << DeviceCommands::ClockSetting{QStringLiteral("S1"),
                                        2026,
                                        1,
                                        2,
                                        3,
                                        4,
                                        5,
                                        QStringLiteral("server a iburst minpoll 6 maxpoll 12\n"),
                                        QStringLiteral("Etc/UTC"),
                                        0}
        << QByteArray("#TIME|S1|2026|01|02|03|04|05|server a iburst minpoll 6 maxpoll 12\n|Etc/UTC|0");
  }
  void clockCommand() {
    QFETCH(DeviceCommands::ClockSetting, settings);
    QFETCH(QByteArray, command);
    QCOMPARE(DeviceCommands::ClockCommand(settings).value_or("nothing"), command);
  }

  void nodeCommand_data() {
    QTest::addColumn<DeviceCommands::NodePort>("portA");
    QTest::addColumn<DeviceCommands::NodePort>("portB");
    QTest::addColumn<QByteArray>("command");
    const DeviceCommands::NodePort controllerC{false, StringToIP(u"192.168.1.10"), 2, 0, 0, 0};
    const DeviceCommands::NodePort output5{true, 0, 0, 2, 100, 5};
    QTest::newRow("controller and sACN")
        << controllerC << output5
        << QByteArray("#SET|N1|C0A80132|FFFFFF00|C0A80101|0|Stage Left|C0A8010A|00000002|FFFFFFFF|02640005");
    const DeviceCommands::NodePort edges{true, 0, 0, 1, 200, 63999};
    const DeviceCommands::NodePort lowest{true, 0, 0, 0, 0, 1};
    QTest::newRow("range edges")
        << edges << lowest
        << QByteArray("#SET|N1|C0A80132|FFFFFF00|C0A80101|0|Stage Left|FFFFFFFF|01C8F9FF|FFFFFFFF|00000001");
    // Values the word cannot carry are never sent into the neighbouring bits.
    QTest::newRow("universe 64000") << DeviceCommands::NodePort{true, 0, 0, 2, 100, 64000} << output5 << QByteArray();
    QTest::newRow("universe 0") << DeviceCommands::NodePort{true, 0, 0, 2, 100, 0} << output5 << QByteArray();
    QTest::newRow("priority 201") << output5 << DeviceCommands::NodePort{true, 0, 0, 2, 201, 5} << QByteArray();
    QTest::newRow("direction 3") << output5 << DeviceCommands::NodePort{true, 0, 0, 3, 100, 5} << QByteArray();
    QTest::newRow("controller port 8") << DeviceCommands::NodePort{false, 1, 8, 0, 0, 0} << output5 << QByteArray();
  }
  void nodeCommand() {
    QFETCH(DeviceCommands::NodePort, portA);
    QFETCH(DeviceCommands::NodePort, portB);
    QFETCH(QByteArray, command);
    const DeviceCommands::NodeNetwork node{QStringLiteral("N1"),
                                           QStringLiteral("Stage Left"),
                                           StringToIP(u"192.168.1.50"),
                                           StringToIP(u"255.255.255.0"),
                                           StringToIP(u"192.168.1.1"),
                                           false,
                                           portA,
                                           portB};
    QCOMPARE(DeviceCommands::NodeCommand(node).value_or(QByteArray()), command);
  }

  // A "|" anywhere in a text field would add a field: the builders give nothing rather than that.
  void separatorNeverTravels() {
    DeviceCommands::ControllerNetwork controller;
    controller.serialNumber = QStringLiteral("S");
    controller.deviceName = QStringLiteral("Stage|0A000001");
    QVERIFY(!DeviceCommands::ControllerCommand(controller));
    controller.deviceName = QStringLiteral("Stage");
    controller.serialNumber = QStringLiteral("S|T");
    QVERIFY(!DeviceCommands::ControllerCommand(controller));
    DeviceCommands::TouchscreenNetwork station;
    station.controllerAddress = QStringLiteral("10.0.0.1|2");
    QVERIFY(!DeviceCommands::TouchscreenCommand(station));
    DeviceCommands::ClockSetting clock;
    clock.timeZone = QStringLiteral("Europe/Berlin|x");
    QVERIFY(!DeviceCommands::ClockCommand(clock));
    clock.timeZone.clear();
    clock.ntpText = QStringLiteral("a|b+64");
    QVERIFY(!DeviceCommands::ClockCommand(clock));
    QCOMPARE(DeviceCommands::WithoutRefused(QStringLiteral("|A|B||")), QStringLiteral("AB"));
  }

  // A line break, NUL or other control character in a name would end or cut the command's line:
  // every "#SET|" builder refuses it, and a name field never keeps one. The NTP servers of
  // "#TIME|" are lines and keep their line breaks, but nothing else of the kind.
  void controlCharactersNeverTravel_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("line feed") << QStringLiteral("Stage\n#SET");
    QTest::newRow("carriage return") << QStringLiteral("Stage\r");
    QTest::newRow("NUL") << QString(QStringLiteral("Stage")).append(QChar(0)).append(u'x');
    QTest::newRow("tab") << QStringLiteral("Sta\tge");
    QTest::newRow("delete") << QString(QStringLiteral("Stage")).append(QChar(0x7F));
  }
  void controlCharactersNeverTravel() {
    QFETCH(QString, name);
    DeviceCommands::ControllerNetwork controller;
    controller.serialNumber = QStringLiteral("S");
    controller.deviceName = name;
    QVERIFY(!DeviceCommands::ControllerCommand(controller));
    DeviceCommands::TouchscreenNetwork station;
    station.deviceName = name;
    QVERIFY(!DeviceCommands::TouchscreenCommand(station));
    DeviceCommands::NodeNetwork node;
    node.deviceName = name;
    QVERIFY(!DeviceCommands::NodeCommand(node));
    controller.deviceName = DeviceCommands::WithoutRefused(name);
    const std::optional<QByteArray> command = DeviceCommands::ControllerCommand(controller);
    QVERIFY(command);
    QCOMPARE(command->count('|'), 11);
    for (const char c : *command) QVERIFY(uchar(c) >= 0x20 && uchar(c) != 0x7F);
    DeviceCommands::ClockSetting clock;
    clock.ntpText = QStringLiteral("server a iburst\nserver b iburst\n");
    QVERIFY(DeviceCommands::ClockCommand(clock));
    clock.timeZone = name;
    QVERIFY(!DeviceCommands::ClockCommand(clock));
  }
};
VS_TEST(DeviceCommandsTest)

class NetworkChecksTest : public QObject {
  Q_OBJECT
 private slots:
  void overlap_data() {
    QTest::addColumn<QString>("ipA");
    QTest::addColumn<QString>("maskA");
    QTest::addColumn<QString>("ipB");
    QTest::addColumn<QString>("maskB");
    QTest::addColumn<bool>("overlap");
    QTest::newRow("same subnet") << "192.168.1.10"
                                 << "255.255.255.0"
                                 << "192.168.1.20"
                                 << "255.255.255.0" << true;
    QTest::newRow("apart") << "192.168.1.10"
                           << "255.255.255.0"
                           << "10.0.0.20"
                           << "255.0.0.0" << false;
    QTest::newRow("adjacent") << "10.0.0.1"
                              << "255.255.255.0"
                              << "10.0.1.1"
                              << "255.255.255.0" << false;
    QTest::newRow("B inside A") << "10.0.0.1"
                                << "255.255.0.0"
                                << "10.0.1.1"
                                << "255.255.255.0" << true;
    QTest::newRow("B empty covers all") << "10.0.0.1"
                                        << "255.255.255.0"
                                        << ""
                                        << "" << true;
  }
  void overlap() {
    QFETCH(QString, ipA);
    QFETCH(QString, maskA);
    QFETCH(QString, ipB);
    QFETCH(QString, maskB);
    QFETCH(bool, overlap);
    QCOMPARE(NetworkChecks::RangesOverlap(StringToIP(ipA), StringToIP(maskA), StringToIP(ipB), StringToIP(maskB)),
             overlap);
  }

  void gatewayNote_data() {
    QTest::addColumn<bool>("dual");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("ipB");
    QTest::addColumn<QString>("maskB");
    QTest::addColumn<QString>("text");
    // LAN A is 192.168.1.10/24 throughout.
    QTest::newRow("none") << false << ""
                          << ""
                          << ""
                          << "(Public Internet access disabled without a Gateway)";
    QTest::newRow("local") << false << "192.168.1.1"
                           << ""
                           << ""
                           << "(Gateway is on the local subnet)";
    QTest::newRow("not local") << false << "192.168.2.1"
                               << ""
                               << ""
                               << "(Gateway is not on the local subnet)";
    QTest::newRow("on B") << true << "10.0.0.1"
                          << "10.0.0.10"
                          << "255.0.0.0"
                          << "(Gateway is on the LAN B subnet)";
    QTest::newRow("on A") << true << "192.168.1.1"
                          << "10.0.0.10"
                          << "255.0.0.0"
                          << "(Gateway is on the LAN A subnet)";
    QTest::newRow("neither") << true << "172.16.0.1"
                             << "10.0.0.10"
                             << "255.0.0.0"
                             << "(Gateway is not on any local subnet)";
    QTest::newRow("both") << true << "192.168.1.1"
                          << "192.168.1.20"
                          << "255.255.255.0"
                          << "(Gateway should not be on both subnets)";
  }
  void gatewayNote() {
    QFETCH(bool, dual);
    QFETCH(QString, gateway);
    QFETCH(QString, ipB);
    QFETCH(QString, maskB);
    QFETCH(QString, text);
    const auto note = NetworkChecks::GatewayNoteFor(false, dual, StringToIP(gateway), StringToIP(u"192.168.1.10"),
                                                    StringToIP(u"255.255.255.0"), StringToIP(ipB), StringToIP(maskB));
    QCOMPARE(QString::fromLatin1(NetworkChecks::GatewayNoteText(note)), text);
    QCOMPARE(NetworkChecks::GatewayNoteFor(true, dual, StringToIP(gateway), 1, 2, 3, 4),
             NetworkChecks::GatewayNote::None);
  }

  void refit_data() {
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("result");
    QTest::newRow("moved") << "10.0.1.50"
                           << "255.255.255.0"
                           << "192.168.1.1"
                           << "10.0.1.1";
    QTest::newRow("empty gateway") << "10.0.1.50"
                                   << "255.255.255.0"
                                   << ""
                                   << "10.0.1.0";
    QTest::newRow("wider mask") << "10.0.1.50"
                                << "255.255.0.0"
                                << "192.168.1.254"
                                << "10.0.1.254";
    QTest::newRow("no network") << ""
                                << "255.255.255.0"
                                << "192.168.1.1"
                                << "0.0.0.2";
    QTest::newRow("no mask") << "10.0.1.50"
                             << ""
                             << "192.168.1.1"
                             << "192.168.1.2";
  }
  void refit() {
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, result);
    QCOMPARE(StringConversions::IPToString(
                 NetworkChecks::RefitGateway(StringToIP(gateway), StringToIP(ip), StringToIP(mask))),
             result);
  }
};
VS_TEST(NetworkChecksTest)

#include "DeviceCommands_test.moc"
