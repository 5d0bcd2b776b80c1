#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "DebugExtensions.h"
#include "catalogue/FirmwareExtensions.h"
#include "TestRegistry.h"

namespace {
const QString kNoFile = QStringLiteral("Warning: No firmware file found in Resources");

// Points the resources folder at a fresh folder for one test and collects the log.
class Resources {
 public:
  Resources() : mOld(qgetenv("VESTRO_RESOURCES")) {
    qputenv("VESTRO_RESOURCES", mFolder.path().toUtf8());
    mOldSink = DebugExtensions::SetLogSink([this](const QString& line) { log.append(line); });
  }
  ~Resources() {
    DebugExtensions::SetLogSink(mOldSink);
    qputenv("VESTRO_RESOURCES", mOld);
  }
  bool AddFirmware(const QStringList& names) {
    if (!QDir(mFolder.path()).mkpath(QStringLiteral("Firmware"))) return false;
    for (const QString& name : names) {
      QFile file(firmware() + u'/' + name);
      if (!file.open(QIODevice::WriteOnly) || file.write(name.toUtf8()) <= 0) return false;
    }
    return true;
  }
  QString firmware() const { return mFolder.path() + QStringLiteral("/Firmware"); }
  QStringList log;

 private:
  QTemporaryDir mFolder;
  QByteArray mOld;
  DebugExtensions::LogSink mOldSink;
};
}  // namespace

class FirmwareExtensionsTest : public QObject {
  Q_OBJECT
 private slots:
  void versionFromName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::newRow("controller 3") << "vestro5.2.4.v3f" << "5.2.4";
    QTest::newRow("beta") << "vestro5.1.0b3.v3f" << "5.1.0b3";
    QTest::newRow("node") << "node2.0.1.n2f" << "2.0.1";
    QTest::newRow("station, development") << "tarbel1.4.2d7.t7f" << "1.4.2d7";
    QTest::newRow("upper case") << "VESTRO5.0.0.V2F" << "5.0.0";
    QTest::newRow("hyphen") << "vestro-5.0.0.v2f" << "";
    QTest::newRow("other extension") << "vestro5.0.0.zip" << "";
    QTest::newRow("no version") << "vestro.v2f" << "";
    QTest::newRow("path") << "/opt/Firmware/vestro5.0.0.v2f" << "";
    QTest::newRow("extension not at the end") << "vestro5.0.0.v2f.bak" << "";
    QTest::newRow("empty") << "" << "";
  }
  void versionFromName() {
    QFETCH(QString, name);
    QFETCH(QString, version);
    QCOMPARE(FirmwareExtensions::GetVersionStrFromFileName(name), version);
  }

  void firmwareFile_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("found");  // empty: none
    const QStringList both{"vestro5.2.4.v3f", "vestro4.8.1.v2f"};
    QTest::newRow("generation 3") << both << "vestro" << ".v3f" << "vestro5.2.4.v3f";
    QTest::newRow("generation 2") << both << "vestro" << ".v2f" << "vestro4.8.1.v2f";
    QTest::newRow("letter case ignored") << QStringList{"VESTRO5.0.0.V2F"} << "vestro" << ".v2f" << "VESTRO5.0.0.V2F";
    QTest::newRow("no version in the name") << QStringList{"vestro.v3f"} << "vestro" << ".v3f" << "vestro.v3f";
    QTest::newRow("other family only") << QStringList{"node2.0.1.n2f"} << "tarbel" << ".t7f" << "";
    QTest::newRow("empty folder") << QStringList{} << "node" << ".n2f" << "";
    // Of several files of one family, the newest version, compared as numbers.
    QTest::newRow("numeric order") << QStringList{"vestro5.9.0.v3f", "vestro5.10.0.v3f", "vestro5.2.0.v3f"}
                                   << "vestro" << ".v3f" << "vestro5.10.0.v3f";
    QTest::newRow("release after its beta") << QStringList{"vestro5.1.0b3.v3f", "vestro5.1.0.v3f"} << "vestro"
                                            << ".v3f" << "vestro5.1.0.v3f";
    QTest::newRow("beta after the previous release")
        << QStringList{"vestro5.0.9.v3f", "vestro5.1.0b1.v3f"} << "vestro" << ".v3f" << "vestro5.1.0b1.v3f";
    QTest::newRow("a version beats none") << QStringList{"vestro.v3f", "vestro0.0.1.v3f", "vestroOLD.v3f"} << "vestro"
                                          << ".v3f" << "vestro0.0.1.v3f";
  }
  void firmwareFile() {
    QFETCH(QStringList, files);
    QFETCH(QString, base);
    QFETCH(QString, extension);
    QFETCH(QString, found);
    Resources resources;
    QVERIFY(resources.AddFirmware(files));
    const std::optional<QFileInfo> file = FirmwareExtensions::GetFirmwareFile(base, extension);
    QCOMPARE(file.has_value(), !found.isEmpty());
    if (file) {
      QCOMPARE(file->absoluteFilePath(), QFileInfo(resources.firmware() + u'/' + found).absoluteFilePath());
      QVERIFY(resources.log.isEmpty());
    } else {
      QCOMPARE(resources.log, QStringList{kNoFile});
    }
  }

  // The folder is looked for again on every call until it exists.
  void missingFolderThenAdded() {
    Resources resources;
    QVERIFY(!FirmwareExtensions::GetFirmwareFile(QStringLiteral("node"), QStringLiteral(".n2f")));
    QCOMPARE(resources.log, QStringList{kNoFile});
    QCOMPARE(FirmwareExtensions::GetFirmwareFolder().absoluteFilePath(),
             QFileInfo(resources.firmware()).absoluteFilePath());
    QVERIFY(resources.AddFirmware({QStringLiteral("node2.0.1.n2f")}));
    const std::optional<QFileInfo> file = FirmwareExtensions::GetFirmwareFile("node", ".n2f");
    QVERIFY(file);
    QCOMPARE(file->fileName(), QStringLiteral("node2.0.1.n2f"));
  }

  // Another resources folder is not answered from the folder found before.
  void resourcesFolderChanged() {
    Resources first;
    QVERIFY(first.AddFirmware({QStringLiteral("node1.0.0.n2f")}));
    QCOMPARE(FirmwareExtensions::GetFirmwareFile("node", ".n2f")->fileName(), QStringLiteral("node1.0.0.n2f"));
    Resources second;
    QVERIFY(second.AddFirmware({QStringLiteral("node2.0.0.n2f")}));
    QCOMPARE(FirmwareExtensions::GetFirmwareFile("node", ".n2f")->fileName(), QStringLiteral("node2.0.0.n2f"));
  }
};
VS_TEST(FirmwareExtensionsTest)

#include "FirmwareExtensions_test.moc"
