#include <QTest>

#include "TestRegistry.h"
#include "controller/VestroDeviceExtensions.h"

using namespace VestroDeviceExtensions;

class VestroDeviceExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void portTypes_data() {
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<QString>("thumbnail");
    QTest::addColumn<bool>("dmx");
    QTest::addColumn<bool>("station");
    QTest::addColumn<int>("moduleID");
    auto row = [](qint64 type, const char* l1, const char* l2, const char* pic, bool dmx, bool station, int module) {
      QTest::addRow("%lld", type) << type << QString::fromLatin1(l1) << QString::fromLatin1(l2)
                                  << QString::fromLatin1(pic) << dmx << station << module;
    };
    row(0, "Empty", "", "Port_Mod_Blank", false, false, 255);
    row(1, "Terminal", "Block", "Port_Terminals", true, false, 136);
    row(2, "RJ45", "", "Port_RJ45", true, false, 137);
    row(10, "5-Pin XLR", "Female", "Port_Mod_X5F", true, false, 14);
    row(11, "5-Pin XLR", "Male", "Port_Mod_X5M", true, false, 15);
    row(12, "3-Pin XLR", "Female", "Port_Mod_X3F", true, false, 12);
    row(13, "3-Pin XLR", "Male", "Port_Mod_X3M", true, false, 13);
    row(14, "Terminal", "Block", "Port_Mod_Terminal", true, false, 8);
    row(15, "EtherCON", "RJ45", "Port_Mod_RJ45", true, false, 9);
    row(20, "8 Channel", "I/O Module", "Port_Mod_IO8", false, false, 4);
    row(21, "Quad Relay", "Module", "Port_Mod_RELAY4", false, false, 5);
    row(22, "RS-232", "Module", "Port_Mod_RS232", false, false, 2);
    row(23, "RS-485", "Module", "Port_Mod_RS485", false, false, 240);
    row(24, "MIDI", "Module", "Port_Mod_MIDI", false, false, 3);
    row(30, "5 Wire", "Station Bus", "Port_Mod_SBUS", false, true, 1);
    row(31, "2 Wire", "Station Bus", "Port_Mod_SBUS", false, true, 7);
    row(40, "Pixel", "Driver", "Port_Mod_Unknown", false, false, 240);
    row(-1, "Unknown", "", "Port_Mod_Unknown", false, false, 240);
    row(3, "Unknown", "", "Port_Mod_Unknown", false, false, 240);
    row(255, "Unknown", "", "Port_Mod_Unknown", false, false, 240);
  }

  void portTypes() {
    QFETCH(qint64, type);
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    QFETCH(QString, thumbnail);
    QFETCH(bool, dmx);
    QFETCH(bool, station);
    QFETCH(int, moduleID);
    QString got1 = QStringLiteral("stale"), got2 = QStringLiteral("stale");
    GetPortTypeLabels(type, got1, got2);
    QCOMPARE(got1, line1);
    QCOMPARE(got2, line2);
    QCOMPARE(GetPortTypeThumbnail(type), thumbnail);
    QCOMPARE(IsPortTypeDMX(type), dmx);
    QCOMPARE(IsPortTypeStation(type), station);
    QCOMPARE(int(ConvertPortTypeToModuleID(type)), moduleID);
  }

  void moduleToType_data() {
    QTest::addColumn<int>("moduleID");
    QTest::addColumn<qint64>("type");
    const int modules[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 136, 137, 255, 240, 0, 6, 11, 130};
    const qint64 types[] = {30, 22, 24, 20, 21, 31, 14, 15, 23, 12, 13, 10, 11, 1, 2, 0, -1, -1, -1, -1, -1};
    for (size_t i = 0; i < std::size(modules); ++i) QTest::addRow("%d", modules[i]) << modules[i] << types[i];
  }

  void moduleToType() {
    QFETCH(int, moduleID);
    QFETCH(qint64, type);
    QCOMPARE(ConvertModuleIDToPortType(quint8(moduleID)), type);
  }

  void match_data() {
    QTest::addColumn<qint64>("moduleID");
    QTest::addColumn<QList<qint64>>("fitting");
    const QList<qint64> dmxLike = {1, 2, 10, 11, 12, 13, 14, 15, 23, 30};
    for (qint64 m : {1, 8, 9, 10, 12, 13, 14, 15, 136, 137}) QTest::addRow("module %lld", m) << m << dmxLike;
    QTest::newRow("RS-232") << qint64(2) << QList<qint64>{22};
    QTest::newRow("RS-232 variant") << qint64(130) << QList<qint64>{22};
    QTest::newRow("MIDI") << qint64(3) << QList<qint64>{24};
    QTest::newRow("IO8") << qint64(4) << QList<qint64>{20};
    QTest::newRow("relay") << qint64(5) << QList<qint64>{21};
    QTest::newRow("2-wire bus") << qint64(7) << QList<qint64>{31};
    QTest::newRow("empty slot") << qint64(255) << QList<qint64>{0};
    QTest::newRow("module 6") << qint64(6) << QList<qint64>{};
    QTest::newRow("negative") << qint64(-1) << QList<qint64>{};
  }

  void match() {
    QFETCH(qint64, moduleID);
    QFETCH(QList<qint64>, fitting);
    for (qint64 type : {-1, 0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 24, 30, 31, 40, 255}) {
      QVERIFY2(DoesPortTypeMatchModuleID(type, moduleID) == fitting.contains(type), qPrintable(QString::number(type)));
    }
  }

  void unknownModuleFitsEverything() {
    for (qint64 type : {-1, 0, 1, 22, 40, 9999}) QVERIFY(DoesPortTypeMatchModuleID(type, kModuleUnknown));
  }

  void models_data() {
    QTest::addColumn<qint64>("modelID");
    QTest::addColumn<qint64>("defaultType");
    QTest::addColumn<QList<qint64>>("valid");
    QTest::addColumn<bool>("moduleBased");
    const QList<qint64> v2 = {0, 15, 14, 12, 13, 10, 11};
    const QList<qint64> v3 = {0, 15, 14, 12, 13, 10, 11, 20, 24, 21, 22, 23, 31, 30};
    QTest::newRow("VM-2A") << qint64(0xA0) << qint64(0) << v2 << true;
    QTest::newRow("VM-2A rev B") << qint64(0x1A3) << qint64(0) << v2 << true;
    QTest::newRow("VM-2B") << qint64(0xB0) << qint64(0) << v2 << true;
    QTest::newRow("VM-2C") << qint64(0xE0) << qint64(1) << QList<qint64>{1} << false;
    QTest::newRow("VM-2D") << qint64(0xD0) << qint64(1) << QList<qint64>{1} << false;
    QTest::newRow("gen2 0x40") << qint64(0x140) << qint64(0) << QList<qint64>{} << false;
    QTest::newRow("VM-3F") << qint64(0x2010) << qint64(0) << v3 << true;
    QTest::newRow("VM-3A") << qint64(0x2040) << qint64(0) << QList<qint64>{} << false;
    QTest::newRow("VM-3B") << qint64(0x2050) << qint64(2) << QList<qint64>{2} << false;
    QTest::newRow("VM-3C") << qint64(0x2070) << qint64(2) << QList<qint64>{2} << false;
    QTest::newRow("VM-3D") << qint64(0x20A0) << qint64(0) << v3 << true;
    QTest::newRow("VM-3E") << qint64(0x20B0) << qint64(0) << v3 << true;
    QTest::newRow("gen3 wildcard") << qint64(12287) << qint64(0) << QList<qint64>{} << false;
    QTest::newRow("gen1 0xA0 bits") << qint64(0x50) << qint64(0) << QList<qint64>{} << false;
    QTest::newRow("station") << qint64(0x10A0) << qint64(0) << QList<qint64>{} << false;
    QTest::newRow("node") << qint64(0x30D0) << qint64(0) << QList<qint64>{} << false;
    QTest::newRow("unknown") << qint64(0) << qint64(0) << QList<qint64>{} << false;
  }

  void models() {
    QFETCH(qint64, modelID);
    QFETCH(qint64, defaultType);
    QFETCH(QList<qint64>, valid);
    QFETCH(bool, moduleBased);
    QCOMPARE(GetDefaultPortTypeFromID(modelID), defaultType);
    QCOMPARE(GetValidPortTypesFromID(modelID), valid);
    QCOMPARE(IsDeviceModuleBased(modelID), moduleBased);
  }
};
VS_TEST(VestroDeviceExtensionsTest)

#include "VestroDeviceExtensions_test.moc"
