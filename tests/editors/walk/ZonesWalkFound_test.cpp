// Histories of the Zones page the walk found, each a few fixed steps on the walk's show and model
// (WalkZonesPage.cpp), online (every reply held until the walk lets it go) and offline.
#include <QTest>

#include "TestRegistry.h"
#include "WalkPages.h"

class ZonesWalkFoundTest : public QObject {
  Q_OBJECT
 private slots:
  void history_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("offline");
    // Where a creation is out only online (offline it is answered before the next step), a
    // history of it walks online alone.
    enum Modes { Both, Online };
    struct History {
      const char* name;
      QStringList steps;
      Modes modes = Both;
    };
    const QList<History> histories = {
        // A zone made and checked, then Close: the show (offline the project file packed from its
        // working folder too) holds its folder and record, and every other file as it was.
        {"a zone made is left at Close", {"new Balcony", "check"}},
        // The zone chosen is the one Delete deletes, after a listing that brings a row before it;
        // once it has gone from the list, nothing is chosen.
        {"the zone chosen is deleted after a listing before it",
         {"choose 1", "new Bar", "let go", "delete", "check", "delete"}},
        // The zone chosen (another client took it away) and the one deleted before it leave the
        // list in two listings: nothing is chosen, Delete Zone is off.
        {"the zone chosen gone, and the zone chosen before it",
         {"new Lobby", "change Lobby", "away", "choose 1", "delete", "choose 2", "let go", "check", "delete"},
         Online},
        // A name the page lists, in its letter case or another: the sheet says the zone exists
        // already and keeps Create off.
        {"a zone listed is refused by the sheet as it is typed", {"new stage", "new House", "check"}},
        // A folder listed without a zone record is named as that folder: the sheet notes it as the
        // name is typed, and Delete Zone asks about it and tells its refusal.
        {"a folder listed without a record is no zone to the sheet and to Delete Zone",
         {"refuse PUT Bar", "refuse DELETE Bar", "new Bar", "check", "away", "check", "new bar", "choose Bar", "delete",
          "check"},
         Online},
        // Another client's zone made after the listing: its creation is refused, told as a zone
        // there, never to be made again while its folder stays.
        {"a zone made after the listing is told as there", {"change Lobby", "new Lobby", "check"}},
        // A zone whose record is refused: told, and its empty folder taken away again, so that
        // no row of a zone never made is listed; its deletion refused too, the folder stays.
        {"a zone whose record is refused leaves no folder", {"refuse PUT Bar", "new Bar", "check", "away", "check"}},
        {"a zone whose record and deletion are refused leaves its folder",
         {"refuse PUT Bar", "refuse DELETE Bar", "new Bar", "check", "away", "check"},
         Online},
        // A listing (after a deletion) that may see the folder of a creation before its record
        // is refused: the page lists again once the folder has gone.
        {"a zone whose record is refused, a listing out", {"refuse PUT Bar", "choose 1", "delete", "new Bar", "check"},
         Online},
        // A folder's making not answered in time: made by this or another client, it is not
        // known whose, so nothing is taken away; the zones are listed again.
        {"a zone whose folder is not answered in time: its folder is listed, nothing deleted",
         {"new Bar", "let go until MKCOL", "time out", "check"},
         Online},
        // The look into "presets/" a creation starts with not answered in time (alone, or beside
        // the page's listing as it is shown again): nothing is made, the zone is told as not
        // created, and the page lists what it listed before.
        {"a zone whose look into presets/ is not answered in time makes nothing",
         {"new Bar", "time out, giving up the look of Bar", "check"},
         Online},
        {"a zone whose look into presets/ is not answered in time, the page's listing out too",
         {"away", "new Bar", "time out, giving up the look of Bar", "check"},
         Online},
        // Another client's zone, made after the listing, taken away once the controller refused to
        // make a zone of its name over it, before the page looks: nothing is in its place, and
        // the zone can be made now.
        {"a zone's folder taken away between the refusal and the look", {"change Lobby", "new Lobby", "behind Lobby", "check"},
         Online},
        // The look for a record in a folder made not answered in time: the folder, empty, is
        // taken away again, and the zone is told as not created.
        {"a zone whose look for a record is not answered in time leaves no folder",
         {"new Bar", "let go until GET", "time out", "check"},
         Online},
        {"a zone whose look for a record is not answered in time, its deletion refused, is listed",
         {"refuse DELETE Bar", "new Bar", "let go until GET", "time out", "check"},
         Online},
        // A zone being created, asked for again in another letter case (the controller's card
        // does not tell the names apart): refused at once, as the same name is.
        {"a zone being created asked for again in another case", {"new Bar", "new BAR", "check"}, Online},
        {"a zone being created asked for again in another case, a refusal out",
         {"refuse MKCOL Bar", "new Bar", "new bar", "check"},
         Online},
        // A refusal told at a quiet point, then another out as the section is left: the page is
        // kept for the second, as for the first.
        {"a refusal out after one told at a quiet point keeps the page",
         {"refuse MKCOL Bar", "new Bar", "check", "new Bar", "away", "check"},
         Online},
    };
    for (const History& history : histories)
      for (const bool offline : {false, true})
        if (history.modes == Both || !offline)
          QTest::addRow("%s, %s", history.name, offline ? "offline" : "online") << history.steps << offline;
  }
  void history() {
    QFETCH(QStringList, steps);
    QFETCH(bool, offline);
    QString account;
    const QString fault = WalkPages::ZonesHistory(steps, offline, &account);
    if (!fault.isEmpty()) qInfo("%s", qPrintable(account));
    QVERIFY2(fault.isEmpty(), qPrintable(fault.left(900)));
  }
};

VS_TEST(ZonesWalkFoundTest)
#include "ZonesWalkFound_test.moc"
