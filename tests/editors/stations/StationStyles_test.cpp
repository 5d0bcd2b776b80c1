#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "StationResource.h"
#include "StationStyles.h"
#include "TestRegistry.h"

namespace {
std::shared_ptr<StationResource> Station(const QString& style, qint64 buttons, qint64 colour) {
  auto station = std::make_shared<StationResource>();
  station->setStyle(style);
  station->setButtons(buttons);
  station->setColorID(colour);
  return station;
}
}  // namespace

class StationStylesTest : public QObject {
  Q_OBJECT
 private slots:
  // The blank layouts, written exactly as the controller's layout reader takes them.
  void blankLayout_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<qint64>("buttons");
    QTest::addColumn<qint64>("colour");
    QTest::addColumn<QByteArray>("layout");
    QTest::newRow("Tarbel") << "Tarbel" << qint64(-1) << qint64(0) << QByteArray("{ \"background\":\"#69c\", \"controls\":[] }\n");
    QTest::newRow("Custom, any case") << "cUSTOM" << qint64(8) << qint64(3)
                                      << QByteArray("{ \"background\":\"#69c\", \"controls\":[] }\n");
    QTest::newRow("Selvane") << "Selvane" << qint64(8) << qint64(0)
                             << QByteArray("{ \"background\":\"#fff\", \"controls\":[{ \"x\":0, \"y\":0, \"type\":\"vsSelvane\", "
                                           "\"width\":196, \"height\":324, \"numButtons\":8, \"stationColor\":0, "
                                           "\"stationNumber\":1, \"svg_id\":\"VestroStudioSvg1\" }] }\n");
    QTest::newRow("Tovra") << "Tovra" << qint64(6) << qint64(2)
                           << QByteArray("{ \"background\":\"#fff\", \"controls\":[{ \"x\":0, \"y\":0, \"type\":\"vsTovra\", "
                                         "\"resource\":\"vsSelvane\", \"width\":196, \"height\":324, \"numButtons\":6, "
                                         "\"stationColor\":2, \"stationNumber\":1, \"svg_id\":\"VestroStudioSvg1\" }] }\n");
    QTest::newRow("DX-5 has none") << "DX-5" << qint64(0) << qint64(0) << QByteArray();
    QTest::newRow("unknown style has none") << "Kiosk" << qint64(4) << qint64(0) << QByteArray();
  }
  void blankLayout() {
    QFETCH(QString, style);
    QFETCH(qint64, buttons);
    QFETCH(qint64, colour);
    QFETCH(QByteArray, layout);
    const QByteArray made = StationStyles::CreateBlankLayoutTemplate(*Station(style, buttons, colour));
    QCOMPARE(made, layout);
    // What the layout page reads: one JSON object.
    if (!made.isEmpty()) QVERIFY(QJsonDocument::fromJson(made).isObject());
  }

  void viewportAndPaging_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<qint64>("mode");
    QTest::addColumn<bool>("paged");
    // Width 0: the style keeps the viewport it has.
    QTest::newRow("Tarbel") << "Tarbel" << qint64(640) << qint64(400) << qint64(4) << true;
    QTest::newRow("Custom") << "Custom" << qint64(1024) << qint64(768) << qint64(2) << true;
    QTest::newRow("Selvane") << "selvane" << qint64(196) << qint64(324) << qint64(2) << false;
    QTest::newRow("Tovra") << "Tovra" << qint64(196) << qint64(324) << qint64(2) << false;
    QTest::newRow("DX-5") << "DX-5" << qint64(0) << qint64(0) << qint64(0) << false;
  }
  void viewportAndPaging() {
    QFETCH(QString, style);
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(qint64, mode);
    QFETCH(bool, paged);
    auto station = Station(style, 8, 0);
    station->setViewportWidth(800);
    station->setViewportHeight(480);
    station->setViewportScaleMode(5);
    StationStyles::SetDefaultStationParams(*station);
    if (width == 0) {
      QCOMPARE(station->viewportWidth(), qint64(800));
      QCOMPARE(station->viewportScaleMode(), qint64(5));
    } else {
      QCOMPARE(station->viewportWidth(), width);
      QCOMPARE(station->viewportHeight(), height);
      QCOMPARE(station->viewportScaleMode(), mode);
    }
    QCOMPARE(StationStyles::NewStationInstanceIsPaged(style), paged);
  }

  // What a type choice writes: driver, style, address, hub, buttons, contacts, outputs, ports.
  void typeChoice_data() {
    QTest::addColumn<qint64>("tag");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QList<qint64>>("fields");
    QTest::addColumn<bool>("askCustom");
    // From a record with 12 buttons, address 0, hub -1, 3 contacts, 3 outputs and 1 port.
    QTest::newRow("Selvane") << qint64(1) << "Selvane" << QList<qint64>{1, 1, 0, 8, 0, 0, 0} << false;
    QTest::newRow("Tovra") << qint64(2) << "Tovra" << QList<qint64>{1, 1, 0, 6, 0, 0, 0} << false;
    QTest::newRow("Tarbel") << qint64(3) << "Tarbel" << QList<qint64>{4, 0, -1, 12, 2, 2, 0} << false;
    QTest::newRow("DX-5") << qint64(4) << "DX-5" << QList<qint64>{1, 0, -1, 0, 8, 8, 0} << false;
    QTest::newRow("Custom") << qint64(5) << "Custom" << QList<qint64>{4, 0, -1, 12, 0, 0, 0} << true;
  }
  void typeChoice() {
    QFETCH(qint64, tag);
    QFETCH(QString, style);
    QFETCH(QList<qint64>, fields);
    QFETCH(bool, askCustom);
    StationResource station;
    station.setDriverID(0);
    station.setButtons(12);
    station.setStation(0);
    station.setHubID(-1);
    station.setContacts(3);
    station.setOutputs(3);
    station.setPorts(1);
    bool custom = !askCustom;
    QVERIFY(StationStyles::ApplyTypeChoice(station, tag, custom));
    QCOMPARE(custom, askCustom);
    QCOMPARE(station.style(), style);
    QCOMPARE((QList<qint64>{station.driverID(), station.station(), station.hubID(), station.buttons(), station.contacts(),
                            station.outputs(), station.ports()}),
             fields);
    QCOMPARE(StationStyles::TypeOf(station), std::optional<StationStyles::TypeTag>(StationStyles::TypeTag(tag)));
  }

  void unknownTypeWritesNothing() {
    StationResource station;
    station.setStyle("Selvane");
    const QByteArray before = station.StringValue();
    bool custom = true;
    QVERIFY(!StationStyles::ApplyTypeChoice(station, 7, custom));
    QVERIFY(!custom);
    QCOMPARE(station.StringValue(), before);
  }

  // The built-in station shows no type whatever its style; an unknown style shows none either.
  void typeOfRecords() {
    StationResource builtIn;
    builtIn.setDriverID(0);
    builtIn.setStyle("Selvane");
    QVERIFY(!StationStyles::TypeOf(builtIn));
    StationResource unknown;
    unknown.setDriverID(1);
    unknown.setStyle("Kiosk");
    QVERIFY(!StationStyles::TypeOf(unknown));
    StationResource noDriver;
    noDriver.setStyle("tarbel");
    QCOMPARE(StationStyles::TypeOf(noDriver), std::optional(StationStyles::TypeTag::Tarbel));
  }
};

VS_TEST(StationStylesTest)
#include "StationStyles_test.moc"
