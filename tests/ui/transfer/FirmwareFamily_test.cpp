#include <QTemporaryDir>
#include <QTest>

#include "ScopedLocale.h"
#include "TestRegistry.h"
#include "TransferTestSupport.h"
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "firmware/FirmwareFamily.h"
#include "firmware/TFTPWriteClient.h"

namespace {
std::unique_ptr<Device> Make(const QString& kind, qint64 model) {
  std::unique_ptr<Device> device;
  if (kind == QLatin1String("vestro")) device = std::make_unique<Vestro>();
  if (kind == QLatin1String("touchscreen")) device = std::make_unique<Touchscreen>();
  if (kind == QLatin1String("node")) device = std::make_unique<Node>();
  if (kind == QLatin1String("device")) device = std::make_unique<Device>();
  device->model = model;
  return device;
}
}  // namespace

class FirmwareFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  void families_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("model");
    QTest::addColumn<QString>("extension");  // "" when the device has no firmware road
    QTest::addColumn<QString>("problem");
    QTest::newRow("generation 3") << "vestro" << qint64(8192) << "v3f"
                                  << "";
    QTest::newRow("generation 3 slot") << "vestro" << qint64(0x20A0) << "v3f"
                                       << "";
    QTest::newRow("generation 2") << "vestro" << qint64(100) << "v2f"
                                  << "";
    QTest::newRow("station as a controller object") << "vestro" << qint64(4096) << "t7f"
                                                    << "";
    QTest::newRow("generation 1") << "vestro" << qint64(50) << ""
                                  << "Unknown Vestro Type";
    QTest::newRow("station found on the network") << "touchscreen" << qint64(4100) << "t7f"
                                                  << "";
    QTest::newRow("node") << "node" << qint64(0) << "n2f"
                          << "";
    QTest::newRow("other device") << "device" << qint64(100) << ""
                                  << "Unknown Device Type";
  }
  void families() {
    QFETCH(QString, kind);
    QFETCH(qint64, model);
    QFETCH(QString, extension);
    QFETCH(QString, problem);
    const std::unique_ptr<Device> device = Make(kind, model);
    QString why;
    const std::optional<FirmwareFamily> family = FirmwareFamily::ForDevice(*device, &why);
    QCOMPARE(family ? family->extension : QString(), extension);
    QCOMPARE(why, problem);
    if (family) QCOMPARE(family->tftp, extension == QLatin1String("n2f"));
  }

  // The firmware file must be named as the family's firmware and be a readable file; a node's
  // must fit TFTP's block numbers.
  void files_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("problem");
    const int v3 = int(FirmwareFamily::Kind::Vestro3), node = int(FirmwareFamily::Kind::Node);
    const QString v3Name = QStringLiteral(
        "\"%1\" is not a firmware file for this device. Its firmware files are "
        "named like \"vestro5.1.2.v3f\".");
    QTest::newRow("good") << v3 << "vestro5.1.2.v3f" << qint64(2048) << "";
    QTest::newRow("upper case") << v3 << "VESTRO5.1.2D3.V3F" << qint64(2048) << "";
    QTest::newRow("another family's") << v3 << "vestro5.1.2.v2f" << qint64(2048) << v3Name.arg("vestro5.1.2.v2f");
    QTest::newRow("no version") << v3 << "firmware.v3f" << qint64(2048) << v3Name.arg("firmware.v3f");
    QTest::newRow("a show") << v3 << "Gala.vs2" << qint64(2048) << v3Name.arg("Gala.vs2");
    QTest::newRow("empty") << v3 << "vestro5.1.2.v3f" << qint64(0) << "The file \"vestro5.1.2.v3f\" is empty.";
    QTest::newRow("node") << node << "node2.0.1.n2f" << qint64(1500) << "";
    QTest::newRow("node, largest") << node << "node2.0.1.n2f" << TFTPWriteClient::kLargestFile << "";
    QTest::newRow("node, one byte too many")
        << node << "node2.0.1.n2f" << TFTPWriteClient::kLargestFile + 1
        << "The file \"node2.0.1.n2f\" is too large to send by TFTP: it has 33,553,920 bytes, and at most "
           "33,553,919 fit.";
  }
  void files() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, problem);
    const ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));  // sparse: no disk is used for the large ones
    file.close();
    QCOMPARE(FirmwareFamily::ForKind(FirmwareFamily::Kind(kind)).FileProblem(path), problem);
  }

  void shippedFiles() {
    QTemporaryDir resources;
    for (const char* name : {"vestro5.1.2.v3f", "vestro5.2.0.v3f", "vestro4.9.0.v2f", "node2.0.1.n2f"})
      QVERIFY(TransferTest::WriteFile(resources.filePath(QStringLiteral("Firmware/") + QLatin1String(name)), "fw"));
    const QByteArray previous = qgetenv("VESTRO_RESOURCES");
    qputenv("VESTRO_RESOURCES", resources.path().toLocal8Bit());
    const auto shipped = [](FirmwareFamily::Kind kind) {
      const std::optional<QFileInfo> file = FirmwareFamily::ForKind(kind).ShippedFile();
      return file ? file->fileName() : QString();
    };
    QCOMPARE(shipped(FirmwareFamily::Kind::Vestro3), QStringLiteral("vestro5.2.0.v3f"));
    QCOMPARE(shipped(FirmwareFamily::Kind::Vestro2), QStringLiteral("vestro4.9.0.v2f"));
    QCOMPARE(shipped(FirmwareFamily::Kind::Node), QStringLiteral("node2.0.1.n2f"));
    QCOMPARE(shipped(FirmwareFamily::Kind::Tarbel), QString());
    qputenv("VESTRO_RESOURCES", previous);
  }
};
VS_TEST(FirmwareFamilyTest)

#include "FirmwareFamily_test.moc"
