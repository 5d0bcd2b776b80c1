#include <QTest>

#include "IndicatorStates.h"
#include "ScopedLog.h"
#include "StationResource.h"
#include "TestRegistry.h"

Q_DECLARE_METATYPE(Color)

class StationResourceTest : public QObject {
  Q_OBJECT
 private slots:
  void newStationReadsDefaults() {
    StationResource station;
    QCOMPARE(station.resID, -1);
    QCOMPARE(station.StringValue(), LibConfig::Config().StringValue(0));
    QCOMPARE(station.station(), -1);
    QCOMPARE(station.driverID(), -1);
    QCOMPARE(station.hubID(), -1);
    QCOMPARE(station.colorID(), 0);
    QCOMPARE(station.sizeID(), 0);
    QCOMPARE(station.buttons(), 0);
    QCOMPARE(station.contacts(), 0);
    QCOMPARE(station.outputs(), 0);
    QCOMPARE(station.ports(), 0);
    QCOMPARE(station.viewportWidth(), 640);
    QCOMPARE(station.viewportHeight(), 400);
    QCOMPARE(station.viewportScaleMode(), 4);
    QVERIFY(!station.hasPages());
    QVERIFY(!station.enablePageNav());
    QVERIFY(!station.viewportExtendBackground());
    QVERIFY(!station.webAccess());
    QVERIFY(station.name().isEmpty());
    QVERIFY(station.zone().isEmpty());
    QVERIFY(station.style().isEmpty());
    QVERIFY(station.userName().isEmpty());
    QVERIFY(station.password().isEmpty());
    for (int state = 0; state < IndicatorStates::kCount; ++state) {
      QCOMPARE(station.colors(state), IndicatorStates::kCleared);
    }
  }

  void countsFollowTheDriver_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<qint64>>("counts");
    QTest::newRow("built-in") << QByteArray("driverID = 0;\n") << QList<qint64>{8, 8, 8, 2};
    QTest::newRow("button station") << QByteArray("driverID = 1;\n") << QList<qint64>{0, 0, 0, 0};
    QTest::newRow("no driver") << QByteArray("name = \"x\";\n") << QList<qint64>{0, 0, 0, 0};
    QTest::newRow("built-in with counts")
        << QByteArray("driverID = 0;\nbuttons = 3;\nports = 0;\n") << QList<qint64>{3, 8, 8, 0};
  }

  void countsFollowTheDriver() {
    QFETCH(QByteArray, text);
    QFETCH(QList<qint64>, counts);
    StationResource station;
    station.SetStringValue(text);
    QCOMPARE((QList<qint64>{station.buttons(), station.contacts(), station.outputs(), station.ports()}), counts);
  }

  void flags() {
    StationResource station;
    station.setHasPages(true);
    QCOMPARE(station.config()->GetValue(QStringLiteral("hasPages"), false).Text(), QByteArray("1"));
    station.setHasPages(false);
    QCOMPARE(station.config()->GetValue(QStringLiteral("hasPages"), false).Text(), QByteArray("0"));
    QVERIFY(!station.hasPages());
    station.SetStringValue("hasPages = 5;\nwebAccess = 0;\n");
    QVERIFY(station.hasPages());
    QVERIFY(!station.webAccess());
  }

  void emptyTextKeepsItsKey() {
    StationResource station;
    station.setName(QString());
    QCOMPARE(station.config()->GetValue(QStringLiteral("name"), false).Text(), QByteArray("\"\""));
    station.setPassword(QStringLiteral("a\"b\\c"));
    StationResource decoded;
    decoded.SetStringValue(station.StringValue());
    QCOMPARE(decoded.password(), QStringLiteral("a\"b\\c"));
    QVERIFY(decoded.name().isEmpty());
  }

  void colours_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<Color>("colour");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("red on") << 4 << Color{255, 0, 0, 0} << "onColor"
                            << "\"FF0000\"";
    QTest::newRow("half alpha") << 0 << Color{0x12, 0x34, 0x56, 128} << "user1Color"
                                << "\"12345680\"";
    QTest::newRow("cleared recorded") << 8 << IndicatorStates::kCleared << "recordedColor"
                                      << "\"000000FF\"";
    QTest::newRow("locked") << 7 << Color{1, 2, 3, 0} << "lockedColor"
                            << "\"010203\"";
    QTest::newRow("index beyond") << 12 << Color{1, 2, 3, 0} << "recordedColor"
                                  << "\"010203\"";
  }

  void colours() {
    QFETCH(int, state);
    QFETCH(Color, colour);
    QFETCH(QString, key);
    QFETCH(QString, text);
    StationResource station;
    station.setColors(state, colour);
    QCOMPARE(QString::fromUtf8(station.config()->GetValue(key, false).Text()), text);
    StationResource decoded;
    decoded.SetStringValue(station.StringValue());
    QCOMPARE(decoded.colors(state), colour);
  }

  void colourTexts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Color>("colour");
    QTest::newRow("green") << QByteArray("offColor = \"00FF00\";") << Color{0, 255, 0, 0};
    QTest::newRow("absent") << QByteArray() << IndicatorStates::kCleared;
    QTest::newRow("short") << QByteArray("offColor = \"FF\";") << Color{255, 0, 0, 0};
    QTest::newRow("not hexadecimal") << QByteArray("offColor = \"#00FF00\";") << IndicatorStates::kCleared;
  }

  void colourTexts() {
    QFETCH(QByteArray, text);
    QFETCH(Color, colour);
    StationResource station;
    station.SetStringValue(text);
    QCOMPARE(station.colors(5), colour);
  }

  void roundTripKeepsUnknownSettings() {
    StationResource station;
    station.SetStringValue("custom = { a = 1; };\nstation = 3;\n");
    station.setStation(12);
    station.setName(QStringLiteral("Lobby"));
    station.setZone(QStringLiteral("Front"));
    station.setDriverID(4);
    station.setStyle(QStringLiteral("Tarbel"));
    station.setHubID(2);
    station.setColorID(3);
    station.setSizeID(9);
    station.setButtons(24);
    station.setViewportWidth(800);
    station.setViewportScaleMode(1);
    station.setViewportExtendBackground(true);
    station.setEnablePageNav(true);
    station.setWebAccess(true);
    station.setUserName(QStringLiteral("u"));

    const std::shared_ptr<Resource> clone = station.Clone();
    QVERIFY(clone->IsEqualTo(&station));
    auto& copy = static_cast<StationResource&>(*clone);
    QCOMPARE(copy.station(), 12);
    QCOMPARE(copy.name(), QStringLiteral("Lobby"));
    QCOMPARE(copy.zone(), QStringLiteral("Front"));
    QCOMPARE(copy.driverID(), 4);
    QCOMPARE(copy.style(), QStringLiteral("Tarbel"));
    QCOMPARE(copy.hubID(), 2);
    QCOMPARE(copy.colorID(), 3);
    QCOMPARE(copy.sizeID(), 9);
    QCOMPARE(copy.buttons(), 24);
    QCOMPARE(copy.viewportWidth(), 800);
    QCOMPARE(copy.viewportScaleMode(), 1);
    QVERIFY(copy.viewportExtendBackground());
    QVERIFY(copy.enablePageNav());
    QVERIFY(copy.webAccess());
    QCOMPARE(copy.userName(), QStringLiteral("u"));
    QCOMPARE(copy.config()->GetIntValue(QStringLiteral("custom,a"), 0), 1);

    // The clone holds its own tree.
    copy.setName(QStringLiteral("Changed"));
    QCOMPARE(station.name(), QStringLiteral("Lobby"));
    QVERIFY(!clone->IsEqualTo(&station));
  }

  void decodingReplacesTheTree() {
    StationResource station;
    station.SetStringValue("name = \"first\";\nhubID = 4;\n");
    station.SetStringValue("zone = \"z\";\n");
    QVERIFY(station.name().isEmpty());
    QCOMPARE(station.hubID(), -1);
    QCOMPARE(station.zone(), QStringLiteral("z"));
  }

  // A text that does not parse is not taken: the record is marked invalid, keeps the tree it had
  // (and so writes back what it held), and the failure is logged with the file's path.
  void unreadableTextIsRefused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("unclosed group") << QByteArray("name = \"x\";\ngroup = { a = 1;");
    QTest::newRow("binary") << QByteArray::fromHex("5432FF00000000800000");
  }

  void unreadableTextIsRefused() {
    QFETCH(QByteArray, text);
    StationResource station;
    station.directory = QStringLiteral("stations/3/");
    const QByteArray before = "name = \"before\";\nhubID = 4;\n";
    station.SetStringValue(before);
    QVERIFY(station.valid);
    ScopedLog log;
    station.SetStringValue(text);
    QVERIFY(!station.valid);
    QCOMPARE(station.name(), QStringLiteral("before"));
    QCOMPARE(station.StringValue(), before);
    QVERIFY(log.all().contains("stations/3/station.cfg"));
    // A readable text afterwards is taken again.
    station.SetStringValue("zone = \"z\";\n");
    QVERIFY(station.valid);
    QCOMPARE(station.zone(), QStringLiteral("z"));
  }

  void withoutATree() {
    StationResource station;
    station.setConfig(nullptr);
    QCOMPARE(station.driverID(), -1);
    QCOMPARE(station.colors(0), IndicatorStates::kCleared);
    QVERIFY(station.StringValue().isEmpty());
    station.setZone(QStringLiteral("z"));
    QCOMPARE(station.zone(), QStringLiteral("z"));
  }

  void fileName() {
    StationResource station;
    station.resID = 7;
    station.resName = QStringLiteral("Lobby");
    station.directory = QStringLiteral("stations/7/");
    QCOMPARE(station.FileName(), QStringLiteral("station.cfg"));
    QCOMPARE(station.Path(), QStringLiteral("stations/7/station.cfg"));
  }
};

VS_TEST(StationResourceTest)
#include "StationResource_test.moc"
