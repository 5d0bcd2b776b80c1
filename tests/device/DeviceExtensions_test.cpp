#include <QTest>

#include "catalogue/Device.h"
#include "catalogue/DeviceExtensions.h"
#include "TestRegistry.h"

namespace {
const QString kGeneric = QStringLiteral("Generic Vestro");
const QString kGenericDescription = QStringLiteral(
    "A generic device if the target Vestro is not known.\n"
    "Choose this item to reveal the maximum options across all Vestro devices.");
}  // namespace

class DeviceExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void catalogue_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("ports");
    QTest::addColumn<QString>("thumbnail");
    auto row = [](const char* tag, qint64 id, const char* code, const QString& name, qint64 ports,
                  const char* thumbnail) {
      QTest::newRow(tag) << id << QString::fromUtf8(code) << name << ports << QString::fromLatin1(thumbnail);
    };
    row("negative one", -1, "", kGeneric, -1, "Unknown_Tiny");
    row("negative", -5, "Vestro (-5)", kGeneric, -1, "Unknown_Tiny");
    row("unknown", 0, "Unknown", kGeneric, -1, "Unknown_Tiny");
    row("1A", 1, "VM-1A", kGeneric, -1, "Unknown_Tiny");
    row("1P", 5, "VM-1P", kGeneric, -1, "Unknown_Tiny");
    row("1E", 6, "VM-1E", kGeneric, -1, "Unknown_Tiny");
    row("1G", 8, "VM-1G", kGeneric, -1, "Unknown_Tiny");
    row("gen1 other", 99, "Vestro (99)", kGeneric, -1, "Unknown_Tiny");
    row("gen2 model 0x60", 100, "Vestro 2 (100)", kGeneric, -1, "Unknown_Tiny");
    row("2A", 160, "VM-2A", QStringLiteral("Vestro 2 Rack"), 4, "VM_2A_Tiny");
    row("2A rev B", 416, "VM-2A", QStringLiteral("Vestro 2 Rack"), 4, "VM_2A_Tiny");
    row("2B", 176, "VM-2B", QStringLiteral("Vestro 2 Pocket"), 2, "VM_2B_Tiny");
    row("2C", 224, "VM-2C", QStringLiteral("Vestro 2 Rail"), 4, "VM_2D_Tiny");
    row("2D", 208, "VM-2D", QStringLiteral("Vestro 2 Rail"), 4, "VM_2D_Tiny");
    row("gen2 model 0x10", 272, "Vestro 2 (272)", kGeneric, -1, "Unknown_Tiny");
    row("gen2 model 0", 0x100, "Vestro 2 (256)", kGeneric, 4, "Unknown_Tiny");
    row("3A", 8256, "VM-3A", QStringLiteral("Vestro 3 Base"), 0, "VM_3A_Tiny");
    row("3B", 8272, "VM-3B", QStringLiteral("Vestro 3 Base T"), 2, "VM_3B_Tiny");
    row("3C", 8304, "VM-3C", QStringLiteral("Vestro 3 Base TX"), 2, "VM_3C_Tiny");
    row("3D", 8352, "VM-3D", QStringLiteral("Vestro 3 Slot"), 4, "VM_3D_Tiny");
    row("3E", 8368, "VM-3E", QStringLiteral("Vestro 3 Slot+"), 8, "VM_3E_Tiny");
    row("3F", 8208, "VM-3F", QStringLiteral("Vestro 3 Rack"), 8, "VM_3F_Tiny");
    row("3F rev C", 0x2210, "VM-3F", QStringLiteral("Vestro 3 Rack"), 8, "VM_3F_Tiny");
    row("gen3 model 0", 0x2000, "Vestro 3 (8192)", kGeneric, 4, "Unknown_Tiny");
    row("gen3 other", 0x2060, "Vestro 3 (8288)", kGeneric, -1, "Unknown_Tiny");
    row("gen3 wildcard", 12287, "VM-3X", kGeneric, -1, "Unknown_Tiny");
    row("gen3 by bits only", 0x12040, "VM-3A", QStringLiteral("Vestro 3 Base"), 0, "VM_3A_Tiny");
    row("station any", 4096, "TB-7*", kGeneric, -1, "Unknown_Tiny");
    row("station", 4112, "TB-7", kGeneric, -1, "Unknown_Tiny");
    row("station other", 4113, "Tarbel (4113)", kGeneric, -1, "Unknown_Tiny");
    row("station by bits only", 69632, "TB-7*", kGeneric, -1, "Unknown_Tiny");
    row("node", 12288, "NQ-2", kGeneric, -1, "Unknown_Tiny");
    row("node other", 12289, "Quenta Node (12289)", kGeneric, -1, "Unknown_Tiny");
    row("no family", 16384, "Device (16384)", kGeneric, -1, "Unknown_Tiny");
  }

  void catalogue() {
    QFETCH(qint64, id);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(qint64, ports);
    QFETCH(QString, thumbnail);
    QCOMPARE(DeviceExtensions::GetModelFromID(id), code);
    QCOMPARE(DeviceExtensions::GetModelFromID(id).isNull(), code.isEmpty());
    QCOMPARE(DeviceExtensions::GetNameFromID(id), name);
    QCOMPARE(DeviceExtensions::GetPortCountFromID(id), ports);
    QCOMPARE(DeviceExtensions::GetThumbnailFromID(id), thumbnail);
    if (name == kGeneric) QCOMPARE(DeviceExtensions::GetDescriptionFromID(id), kGenericDescription);
  }

  void descriptions_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("description");
    QTest::newRow("2B") << qint64(176)
                        << QStringLiteral(
                               "Miniature Vestro with 2 bi-directional DMX port modules, 1 Ethernet port, 2 function "
                               "buttons, 2 contact closures, 2 digital outputs, 1 serial port, and audio output.");
    QTest::newRow("2C") << qint64(224)
                        << QStringLiteral(
                               "DIN or surface mounted Vestro with 2 DMX input ports, 2 DMX output ports, 1 Ethernet "
                               "port, 8 function buttons, 8 contact closures, 8 digital outputs, 2 serial ports, audio "
                               "input/output, and an LCD display.");
    QTest::newRow("3A") << qint64(8256) << QStringLiteral("Miniature Vestro with 1 Ethernet port.");
    QTest::newRow("3E") << qint64(8368)
                        << QStringLiteral(
                               "Compact DIN mountable PoE powered Vestro with 4 smart module slots, 4 bi-directional "
                               "isolated terminal-block DMX ports, 2 Ethernet ports, and audio input/output.");
  }

  void descriptions() {
    QFETCH(qint64, id);
    QFETCH(QString, description);
    QCOMPARE(DeviceExtensions::GetDescriptionFromID(id), description);
  }

  void revision_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("letter");
    QTest::newRow("A") << qint64(5) << QStringLiteral("A");
    QTest::newRow("B") << qint64(416) << QStringLiteral("B");
    QTest::newRow("D gen3") << qint64(0x2340) << QStringLiteral("D");
    QTest::newRow("P") << qint64(0xF40) << QStringLiteral("P");
    QTest::newRow("negative") << qint64(-1) << QStringLiteral("P");
  }

  void revision() {
    QFETCH(qint64, id);
    QFETCH(QString, letter);
    QCOMPARE(DeviceExtensions::GetRevisionFromID(id), letter);
  }

  void familyTests_data() {
    QTest::addColumn<qint64>("id");
    QTest::addColumn<bool>("v1");
    QTest::addColumn<bool>("v1or2");
    QTest::addColumn<bool>("v2");
    QTest::addColumn<bool>("v2or3");
    QTest::addColumn<bool>("v3");
    QTest::addColumn<bool>("tarbel");
    QTest::addColumn<bool>("node");
    QTest::newRow("negative") << qint64(-3) << true << true << false << false << false << false << false;
    QTest::newRow("99") << qint64(99) << true << true << false << false << false << false << false;
    QTest::newRow("100") << qint64(100) << false << true << true << true << false << false << false;
    QTest::newRow("4095") << qint64(4095) << false << true << true << true << false << false << false;
    QTest::newRow("4096") << qint64(4096) << false << false << false << false << false << true << false;
    QTest::newRow("8192") << qint64(8192) << false << false << false << true << true << false << false;
    QTest::newRow("12287") << qint64(12287) << false << false << false << true << true << false << false;
    QTest::newRow("12288") << qint64(12288) << false << false << false << false << false << false << true;
    QTest::newRow("0x12000") << qint64(0x12000) << false << false << false << false << true << false << false;
    QTest::newRow("16384") << qint64(16384) << false << false << false << false << false << false << false;
  }

  void familyTests() {
    QFETCH(qint64, id);
    QFETCH(bool, v1);
    QFETCH(bool, v1or2);
    QFETCH(bool, v2);
    QFETCH(bool, v2or3);
    QFETCH(bool, v3);
    QFETCH(bool, tarbel);
    QFETCH(bool, node);
    QCOMPARE(DeviceExtensions::IsVestro1(id), v1);
    QCOMPARE(DeviceExtensions::IsVestro1or2(id), v1or2);
    QCOMPARE(DeviceExtensions::IsVestro2(id), v2);
    QCOMPARE(DeviceExtensions::IsVestro2or3(id), v2or3);
    QCOMPARE(DeviceExtensions::IsVestro3(id), v3);
    QCOMPARE(DeviceExtensions::IsTarbel(id), tarbel);
    QCOMPARE(DeviceExtensions::IsQuentaNode(id), node);

    // The overloads taking a device read its model.
    Device device;
    device.model = id;
    QCOMPARE(DeviceExtensions::IsVestro1(device), v1);
    QCOMPARE(DeviceExtensions::IsVestro2(device), v2);
    QCOMPARE(DeviceExtensions::IsVestro2or3(device), v2or3);
    QCOMPARE(DeviceExtensions::IsVestro3(device), v3);
    QCOMPARE(DeviceExtensions::IsTarbel(device), tarbel);
  }
};
VS_TEST(DeviceExtensionsTest)

#include "DeviceExtensions_test.moc"
