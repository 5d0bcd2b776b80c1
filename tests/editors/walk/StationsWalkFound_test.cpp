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
    // Where a store is out only online (offline it is answered before the next step), a history
    // of it walks online alone: offline, its step would not be there to take.
    enum Modes { Both, Online, Offline };
    struct History {
      const char* name;
      QStringList steps;
      Modes modes = Both;
    };
    const QList<History> histories = {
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
        {"reverted while the store applied is out", {"name", "revert"}, Online},
        {"a new station reverted while its store is out", {"new", "name", "revert"}, Online},
        // A new station whose store was refused is refused work: another station chosen (after
        // another section, or at once) keeps it listed with its edits, and Close asks about it.
        {"a refused new station left", {"refuse 6", "new", "name", "choose 0"}},
        {"a refused new station left after another section", {"refuse 6", "new", "name", "notes", "choose 0"}},
        // ...and left while its store is out, then another station typed on and left: the new
        // station stays, and the edit typed is stored.
        {"a station left while a refused new one is kept",
         {"refuse 6", "new", "name", "choose 0", "type", "let go", "choose 1"}},
        // Revert while a store that is then refused is out: what the controller holds comes back
        // (a new station goes), not the refused edits.
        {"reverted while a refused store is out", {"choose 2", "name", "revert"}, Online},
        {"a new station reverted while its refused store is out", {"refuse 6", "new", "name", "revert"}, Online},
        // A new station made while the store of the station left is out, then left for another
        // section: that store's answer leaves it all edit, and the leave stores it.
        {"a new station made while a store is out, left", {"name", "revert", "new", "notes", "new"}, Online},
        // New pressed while two renumberings of the station shown are out follows the last of
        // them: the new station takes the number past the one it went to.
        {"New behind two renumberings out", {"choose 2", "name", "number", "number", "new"}, Online},
        // New pressed while the store of a new station is out, another station shown (after a
        // Cancel, or renumbered, while out): New follows that store and makes the next station.
        {"New while a new station's store is out", {"new", "name", "choose 0", "new"}, Online},
        {"New while a reverted new station's store is out", {"new", "name", "revert", "new"}, Online},
        {"New while a renumbered new station's store is out", {"new", "name", "number", "choose 0", "new"}, Online},
        // New pressed on a station shown again while the store of its name is out (left for
        // another and chosen again, nothing typed since): New follows that store, as when it is
        // pressed before the station is left; refused, none is made and the station stays.
        {"New on a station chosen again while its refused store is out",
         {"choose 2", "name", "choose 0", "choose 2", "new"},
         Online},
        // ...but reverted while that store is out, New makes the next station: the refusal
        // brings nothing back (the station goes back to its file).
        {"New on a station reverted while its refused store is out", {"choose 2", "name", "revert", "new"}, Online},
        // ...and so for a new station reverted while its refused creation is out: it goes, and New
        // makes the next one.
        {"New on a new station reverted while its refused creation is out",
         {"refuse 6", "new", "name", "revert", "new", "check"},
         Online},
        // A new station applied twice and renumbered while its refused creation is out, then
        // reverted: it goes at the refusal, the stores behind its creation making nothing, and
        // only the creation's refusal is told.
        {"a new station stored again and reverted while its refused creation is out",
         {"refuse 6", "new", "name", "name", "number", "revert", "check"},
         Online},
        // ...and while a refused new station is kept: none is made, and the user is told why.
        {"New while a refused new station is kept", {"refuse 6", "new", "name", "choose 0", "let go", "new", "check"}},
        // A new station chosen again and renumbered while its store is out, applied twice more
        // and typed on: the window's leave stores what was typed last.
        {"typed on after a new station's stores, left",
         {"new", "name", "choose 0", "choose 3", "number", "name", "name", "type"},
         Online},
        // Names refused on station 5, then a number that goes, then station 1 chosen while they are
        // out: the last store settles the refused ones, and station 1 stays shown.
        {"left while refused stores and a later one that goes are out",
         {"choose 2", "name", "name", "number", "choose 0", "check"},
         Online},
        // A refused new station discarded at a save goes: neither listed nor stored by a later leave.
        {"a refused new station discarded at a save",
         {"refuse 6", "new", "name", "choose 0", "save", "check", "choose 1"},
         Offline},
    };
    for (const History& history : histories)
      for (const bool offline : {false, true})
        if (history.modes == Both || (history.modes == Offline) == offline)
          QTest::addRow("%s, %s", history.name, offline ? "offline" : "online") << history.steps << offline;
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
