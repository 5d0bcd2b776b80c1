#include <QTest>

#include "TestRegistry.h"
#include "ZoneMenus.h"

namespace {
QString Lines(const QStringList& lines) { return lines.join(u'\r'); }
}  // namespace

class ZoneMenusTest : public QObject {
  Q_OBJECT
 private slots:
  void stationMenu_data() {
    QTest::addColumn<QStringList>("zones");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<qint64>("selected");
    QTest::newRow("no zone") << QStringList{"Stage", "House"} << "" << Lines({"0|None", "-", "1|Stage", "2|House"}) << qint64(0);
    QTest::newRow("case ignored") << QStringList{"Stage", "House"} << "house" << Lines({"0|None", "-", "1|Stage", "2|House"})
                                  << qint64(2);
    QTest::newRow("later of two equal names") << QStringList{"Stage", "stage"} << "STAGE"
                                              << Lines({"0|None", "-", "1|Stage", "2|stage"}) << qint64(2);
    QTest::newRow("missing zone") << QStringList{"Stage"} << "Balcony"
                                  << Lines({"0|None", "-", "1|Stage", "-", "-2|???: Balcony"}) << qint64(-2);
    QTest::newRow("show without zones") << QStringList{} << "" << Lines({"0|None"}) << qint64(0);
    QTest::newRow("show without zones, zone set") << QStringList{} << "Pit" << Lines({"0|None", "-", "-2|???: Pit"})
                                                  << qint64(-2);
  }
  void stationMenu() {
    QFETCH(QStringList, zones);
    QFETCH(QString, zone);
    QFETCH(QString, lines);
    QFETCH(qint64, selected);
    const ZoneMenus::Menu menu = ZoneMenus::StationZoneMenu(zones, zone);
    QCOMPARE(menu.lines, lines);
    QCOMPARE(menu.selected, selected);
  }

  void pageMenu_data() {
    QTest::addColumn<QStringList>("zones");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("stationZone");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<qint64>("selected");
    QTest::newRow("follows its station") << QStringList{"Stage"} << "" << "Stage"
                                         << Lines({"0|Stage  (→Station)", "-", "254|None", "-", "1|Stage"}) << qint64(0);
    QTest::newRow("station without zone") << QStringList{"Stage"} << "" << ""
                                          << Lines({"0|None  (→Station)", "-", "254|None", "-", "1|Stage"}) << qint64(0);
    QTest::newRow("no zone of its own") << QStringList{"Stage"} << "-" << "Stage"
                                        << Lines({"0|Stage  (→Station)", "-", "254|None", "-", "1|Stage"}) << qint64(254);
    QTest::newRow("a zone") << QStringList{"Stage", "House"} << "HOUSE" << ""
                            << Lines({"0|None  (→Station)", "-", "254|None", "-", "1|Stage", "2|House"}) << qint64(2);
    QTest::newRow("missing zone") << QStringList{"Stage"} << "Balcony" << ""
                                  << Lines({"0|None  (→Station)", "-", "254|None", "-", "1|Stage", "-", "-2|???: Balcony"})
                                  << qint64(-2);
    // Without zones "None" has no row: the menu keeps 254 as a value no row has.
    QTest::newRow("show without zones") << QStringList{} << "-" << "" << Lines({"0|None  (→Station)"}) << qint64(254);
  }
  void pageMenu() {
    QFETCH(QStringList, zones);
    QFETCH(QString, zone);
    QFETCH(QString, stationZone);
    QFETCH(QString, lines);
    QFETCH(qint64, selected);
    const ZoneMenus::Menu menu = ZoneMenus::PageZoneMenu(zones, zone, stationZone);
    QCOMPARE(menu.lines, lines);
    QCOMPARE(menu.selected, selected);
  }

  void definitionMenu_data() {
    QTest::addColumn<QStringList>("zones");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("inherited");
    QTest::addColumn<bool>("onPage");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<qint64>("selected");
    QTest::newRow("button on a page") << QStringList{"Stage", "House"} << "House" << "Stage" << true
                                      << Lines({"0|Stage  (→Page)", "-", "254|None", "-", "1|Stage", "2|House"}) << qint64(2);
    QTest::newRow("station without pages") << QStringList{"Stage"} << "" << "" << false
                                           << Lines({"0|None  (→Station)", "-", "254|None", "-", "1|Stage"}) << qint64(0);
    // Definitions match zone names exactly.
    QTest::newRow("case counts") << QStringList{"Stage"} << "stage" << "" << false
                                 << Lines({"0|None  (→Station)", "-", "254|None", "-", "1|Stage", "-", "-2|???: stage"})
                                 << qint64(-2);
    QTest::newRow("shared control") << QStringList{"Stage"} << "-" << "-" << false << Lines({"254|None", "-", "1|Stage"})
                                    << qint64(254);
    QTest::newRow("shared control without zones") << QStringList{} << "" << "-" << false << Lines({"254|None"}) << qint64(0);
  }
  void definitionMenu() {
    QFETCH(QStringList, zones);
    QFETCH(QString, zone);
    QFETCH(QString, inherited);
    QFETCH(bool, onPage);
    QFETCH(QString, lines);
    QFETCH(qint64, selected);
    const ZoneMenus::Menu menu = ZoneMenus::DefinitionZoneMenu(zones, zone, inherited, onPage);
    QCOMPARE(menu.lines, lines);
    QCOMPARE(menu.selected, selected);
  }

  // A chosen row is read by its tag: a zone stores its name as listed, also one whose line break
  // had to be shown as a space; the "???: " row keeps the zone it names (but clears a station's).
  void chosenRows() {
    const QStringList zones{"Stage", "Two\nLines"};
    const ZoneMenus::Menu page = ZoneMenus::PageZoneMenu(zones, "Balcony", "");
    QVERIFY(page.lines.contains(QStringLiteral("2|Two Lines")));
    QCOMPARE(ZoneMenus::ZoneForTag(page, 2, false), QStringLiteral("Two\nLines"));
    QCOMPARE(ZoneMenus::ZoneForTag(page, 0, false), QString());
    QCOMPARE(ZoneMenus::ZoneForTag(page, 254, false), QStringLiteral("-"));
    QCOMPARE(ZoneMenus::ZoneForTag(page, -2, false), QStringLiteral("Balcony"));
    const ZoneMenus::Menu station = ZoneMenus::StationZoneMenu(zones, "Balcony");
    QCOMPARE(ZoneMenus::ZoneForTag(station, -2, true), QString());
    QCOMPARE(ZoneMenus::ZoneForTag(station, 1, true), QStringLiteral("Stage"));
  }
};

VS_TEST(ZoneMenusTest)
#include "ZoneMenus_test.moc"
