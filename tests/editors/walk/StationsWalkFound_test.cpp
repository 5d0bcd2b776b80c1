// Histories of the Stations page the walk found, each a few fixed steps on the walk's show and
// model (WalkStationsPage.cpp), online (every reply held until the walk lets it go) and offline.
#include <QTest>

#include "TestRegistry.h"
#include "WalkPages.h"

class StationsWalkFoundTest : public QObject {
  Q_OBJECT
 private slots:
  void history_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("offline");
    const QList<std::pair<const char*, QStringList>> histories = {
        // Another station chosen while the store of a new one is out: the controller holds the
        // new station once answered, and the menu still lists it.
        {"a new station left while its store is out", {"new", "name", "choose 0"}},
        // ...and chosen again (the menu's fourth row) and typed on: the page shows it again.
        {"a new station chosen again while its store is out", {"new", "name", "choose 0", "choose 3", "type"}},
        // A new station renumbered while its store is out is moved as a stored one is: the
        // controller holds it under the new number alone.
        {"a new station renumbered while its store is out", {"new", "name", "number"}},
        // A name refused on station 5, then station 1 chosen and left: station 1, never typed on,
        // is not stored.
        {"a station left after another's store was refused", {"choose 2", "name", "choose 0", "choose 1"}},
        // Revert while the store of the name applied is out brings back what was applied, which
        // the controller then holds.
        {"reverted while the store applied is out", {"name", "revert"}},
        {"a new station reverted while its store is out", {"new", "name", "revert"}},
    };
    for (const auto& [name, steps] : histories)
      for (const bool offline : {false, true})
        QTest::addRow("%s, %s", name, offline ? "offline" : "online") << steps << offline;
  }
  void history() {
    QFETCH(QStringList, steps);
    QFETCH(bool, offline);
    QString account;
    const QString fault = WalkPages::StationsHistory(steps, offline, &account);
    if (!fault.isEmpty()) qInfo("%s", qPrintable(account));
    QVERIFY2(fault.isEmpty(), qPrintable(fault.left(900)));
  }
};

VS_TEST(StationsWalkFoundTest)
#include "StationsWalkFound_test.moc"
