// Histories of the walk taken on purpose, on every list page: each where a mend of the records'
// one road holds the user's work, or where what the user agreed to decides what the page may do;
// without the mend, or with the model judging otherwise, the walk's own model (RecordWalk::Check,
// Leave) finds the work lost or misstated. Online, every reply held until the walk lets it go.
#include <QTest>
#include <algorithm>
#include <optional>

#include "RecordWalk.h"
#include "TestRegistry.h"
#include "WalkPages.h"
#include "WalkRows.h"


class RecordWalkRowsTest : public QObject {
  Q_OBJECT


 private slots:

  // A new cue numbered onto a listed cue's number is asked about as a replacement; declined, it
  // keeps its own number, and nothing is stored over the listed cue.
  void newCueOntoAListedNumberDeclined_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void newCueOntoAListedNumberDeclined() {
    QFETCH(bool, offline);
    const WalkPage* page = WalkPages::Named(QStringLiteral("Cues"));
    RecordWalk walk(*page, 0, offline);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Cancel;
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.Renumber(page->numbers.at(4)));
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
  }

  // A number typed over another record's and the overwrite declined at Apply, then the record
  // cut and pasted back: where the page puts the number back on Cancel (cues), the cut takes the
  // record from its own number and the paste lands there on a free number; elsewhere the cut's
  // leave asks again.
  void cutAfterAnOverwriteDeclined_data() { WalkRows::RecordPages(); }
  void cutAfterAnOverwriteDeclined() {
    const WalkPage* page = WalkRows::Page();
    RecordWalk walk(*page, 0, true);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Cancel;
    WALK_STEP(walk, walk.Renumber(page->numbers.at(4)));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.LetGo());
    WALK_STEP(walk, walk.Paste());
    WALK_CHECK(walk, walk.Check());
  }

  // A stack renamed while a cue's store is on its way is refused and told: the cue's edits stay
  // where the window and the page find them until the store is answered.
  void stackRenamedWhileAStoreIsOut() {
    const WalkPage* page = WalkPages::Named(QStringLiteral("Cues"));
    RecordWalk walk(*page, 0, false);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, WalkRows::PageStep(walk, "rename stack"));
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, WalkRows::PageStep(walk, "rename stack"));
    WALK_CHECK(walk, walk.Check());
  }

  // A new cue applied, its store refused with the reply held, then duplicated: the page copies
  // the cue's file, which is not there, so the copy is refused and told; the cue stays kept.
  void duplicateOfACueWhoseStoreIsRefused_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void duplicateOfACueWhoseStoreIsRefused() {
    QFETCH(bool, offline);
    const WalkPage* page = WalkPages::Named(QStringLiteral("Cues"));
    RecordWalk walk(*page, 0, offline);
    QVERIFY(walk.Open(page->files, {page->numbers.at(5)}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Duplicate(page->numbers.at(1)));
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A renumbering refused while a copy of the record pasted at its old number takes that
  // number: the record stays under the number applied, its work kept. The paste's record stored
  // anew at the old number is another record: Close still asks about the kept one.
  void refusalKeptPastAnotherRecordsStoreOfItsPath_data() { WalkRows::ListPages(); }
  void refusalKeptPastAnotherRecordsStoreOfItsPath() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Renumber(9));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.LetGo());
    const qint64 pasted = walk.List()->RowWithID(1, QString(), walk.List()->recordType);
    QVERIFY(pasted >= 0);
    WALK_STEP(walk, walk.Choose(pasted));
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.LetGo());
    WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(3, QString(), walk.List()->recordType)));
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record renumbered onto a refused number, then onto a listed record's (declined, then
  // agreed to as a name is applied), and the list refreshed, all before any answer comes: the
  // record moves onto the number agreed to, and its old file goes with the move.
  void renumberedTwiceWhileAListingIsOut_data() { WalkRows::ListPages(); }
  void renumberedTwiceWhileAListingIsOut() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(3, QString(), walk.List()->recordType)));
    WALK_STEP(walk, walk.Renumber(9));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.Renumber(1));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
  }


  // A new record applied, its store refused with the reply held, typed on and reverted: the page
  // shows what was applied, told to be kept; the refusal comes, and the record must still be
  // listed with it, and asked about at Close.
  void revertWhileARefusedStoreIsOut_data() { WalkRows::ListPages(); }
  void revertWhileARefusedStoreIsOut() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {4}));
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Revert());
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A renumbering refused while a copy pasted at its old number took that number: the record
  // stays, never stored, under the number applied, whose file is another's; Cancel takes it away,
  // and that file is listed again.
  void fileBehindACancelledRecordIsListed_data() { WalkRows::ListPages(); }
  void fileBehindACancelledRecordIsListed() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {3}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Renumber(3));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.LetGo());
    WALK_STEP(walk, walk.Choose(walk.List()->RowCount() - 1));
    WALK_STEP(walk, walk.Revert());
    WALK_CHECK(walk, walk.Check());
  }

  // A number typed over another record's, its overwrite declined, then the record cut: the cut
  // stores it there first, asked and agreed to; that store is refused, and its answer never comes.
  // The cut's deletion there goes out behind it, the page not knowing the store put nothing there:
  // the record the user agreed to overwrite goes, the cut one keeps its own file and its number
  // typed, and the user is told the store did not answer.
  void cutBehindAStoreThatGaveUp_data() { WalkRows::ListPages(); }
  void cutBehindAStoreThatGaveUp() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {3}));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.Renumber(3));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
  }

  // A new record whose store is refused stays never stored under its number; from another record
  // the user duplicates over that number, agreed to: the copy is the kept record's file from then
  // on, the page's stored copy of it, and deleting the record deletes the copy too.
  void recordDeletedOverTheCopyOnItsNumber_data() { WalkRows::RecordPagesBy("way", {"online", "offline"}); }
  void recordDeletedOverTheCopyOnItsNumber() {
    const WalkPage* page = WalkRows::Page();
    QFETCH(QString, way);
    const QList<qint64>& numbers = page->numbers;
    RecordWalk walk(*page, 0, way == QLatin1String("offline"));
    QVERIFY(walk.Open({{numbers.at(0), QStringLiteral("One")}, {numbers.at(2), QStringLiteral("Three")}}, {numbers.at(8)}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    const qint64 made = walk.SelectedNumber();
    WALK_STEP(walk, walk.Renumber(numbers.at(8)));
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.New());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Choose(walk.RowOf(numbers.at(0))));
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Duplicate(made));
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Choose(walk.RowOf(made)));
    WALK_STEP(walk, walk.Delete());
    WALK_CHECK(walk, walk.Check());
  }

  // A copy pasted as a new record onto a refused number, then renumbered over a listed record,
  // agreed to, before any answer: the paste is refused and the store made, so the record has a
  // file, which its deletion takes away.
  void recordDeletedAfterItsRefusedPasteWasStored_data() { WalkRows::ListPages(); }
  void recordDeletedAfterItsRefusedPasteWasStored() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {4}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(false));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.Paste());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(3));
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Delete());
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
  }

  // A cue cut, its deletion held, then numbered over a listed cue and the overwrite declined:
  // the number goes back, nothing typed is left, and leaving the page stores nothing, so the
  // cut cue goes when its deletion is answered.
  void cutCueWithItsNumberPutBackIsLeft() {
    const WalkPage* page = WalkPages::Named(QStringLiteral("Cues"));
    RecordWalk walk(*page, 0, false);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(page->numbers.at(2))));
    WALK_STEP(walk, walk.CopyOrCut(true));
    walk.show.presenter.answer = RecordWalk::Button::Cancel;
    WALK_STEP(walk, walk.Renumber(page->numbers.at(0)));
    WALK_STEP(walk, walk.AwayAndBack());
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
  }

  // A new record numbered over a listed one, agreed to, its store given up: the record is kept
  // under its own number, the number typed over the other's no longer listed. A paste of that
  // other record stores the kept one there first, asking nothing, then asks whether to replace
  // it; declined, the stored record stays where it went.
  void pasteOntoWhereAKeptRecordIsStored_data() { WalkRows::ListPages(); }
  void pasteOntoWhereAKeptRecordIsStored() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.Renumber(3));
    WALK_STEP(walk, walk.TimeOut());
    walk.show.presenter.answer = RecordWalk::Button::Cancel;
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
  }

  // A record's file taken away under the page, which has not listed since: the record typed on,
  // its store refused, is the stored record the page read still, its edits kept through a
  // listing; reverted, it shows what the page read, and goes once the page lists again.
  void fileTakenThenAStoreRefusedReverted_data() { WalkRows::ListPages(); }
  void fileTakenThenAStoreRefusedReverted() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Change(1, std::nullopt));
    WALK_STEP(walk, walk.Refuse(1, true));
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.LetGo());
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.LetGo());
    // Before Revert, which reads the file again: the page still holds the edits it kept.
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Revert());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record cut, and pasted back where its stores are refused, the paste not answered in time:
  // for all the page knows it was stored, and it holds it so, typed on and its store refused.
  // Deleted, a deletion goes out, and its answer not coming is told; what was typed stays kept.
  void pasteGivenUpThenTypedOnDeleted_data() { WalkRows::ListPages(); }
  void pasteGivenUpThenTypedOnDeleted() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Refuse(1, true));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.LetGo());
    const qint64 deleted = walk.SelectedNumber();
    WALK_STEP(walk, walk.Delete());
    WALK_STEP(walk, walk.TimeOut());
    // The deletion went out: the time-out gave it up (a page that dropped the record unsent would
    // pass every other check).
    const QStringList gaveUp =
        walk.steps.last().section(QStringLiteral("gave up ("), 1).section(u')', 0, 0).split(QStringLiteral(", "));
    QVERIFY2(gaveUp.contains(QStringLiteral("DELETE %1").arg(deleted)), qPrintable(walk.Describe()));
    WALK_CHECK(walk, walk.Check());
  }

  // A record renumbered where its stores are refused, cut there before the answer comes, and the
  // cut pasted as new under the record's old number and deleted: as the refusal comes, that row
  // (its deletion behind the store) still lists the old number, so the record stays under the
  // number applied, where the cut takes it; nothing of it is left.
  void cutOfARefusedRenumberingPastedAtItsOldNumber_data() { WalkRows::ListPages(); }
  void cutOfARefusedRenumberingPastedAtItsOldNumber() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {2}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(3, QString(), walk.List()->recordType)));
    WALK_STEP(walk, walk.Renumber(2));
    WALK_STEP(walk, walk.CopyOrCut(true));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.Paste());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(3, QString(), walk.List()->recordType)));
    WALK_STEP(walk, walk.Delete());
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
  }

  // A record pasted as new onto a number whose stores are refused, its paste given up unanswered
  // (told that it may not have been pasted), typed on and reverted: what it shows then is only
  // what the paste sent, nothing of the user's. A listing that finds no file there lets it go, as
  // a refused paste not typed on goes, and a leave neither stores it nor asks about it; whether it
  // was typed on before the paste gave up or only after, while the page still listed it.
  void pasteGivenUpTypedOnAndReverted_data() {
    WalkRows::RecordPagesBy("typed", {"before the time-out", "after it"}, true);
  }
  void pasteGivenUpTypedOnAndReverted() {
    QFETCH(QString, typed);
    const bool typedFirst = typed == QLatin1String("before the time-out");
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {4}));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Paste());
    if (typedFirst) WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.TimeOut());
    if (!typedFirst) WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Revert());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record cut and pasted back, that paste and the listing after it given up, so the page no
  // longer knows which numbers are free; then numbered over a listed record's number where stores
  // are refused, the overwrite agreed to as the record is pasted again over its old number: the
  // record is listed under the number applied as its store goes out, and the paste replaces none
  // of it. Its store given up too, it stays there (its old number taken by the paste); deleted,
  // the record it was to overwrite is listed again, its file untouched.
  void pasteOverTheOldNumberOfARefusedRenumbering_data() { WalkRows::ListPages(); }
  void pasteOverTheOldNumberOfARefusedRenumbering() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {3}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.LetGo());
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.TimeOut());
    walk.show.presenter.answer = RecordWalk::Button::Cancel;
    WALK_STEP(walk, walk.Renumber(3));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    WALK_STEP(walk, walk.Delete());
    WALK_STEP(walk, walk.LetGo());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
  }

  // A new record listed under a number another client has since made a file of, renumbered, its
  // store given up: the page keeps it under its number, never stored, the file there no file of
  // its own. Stored again by the leave of the page, nothing is deleted there, and a listing shows
  // the other client's file on a row of its own.
  void givenUpRenumberingOfANewRecordOverAnothersFile_data() { WalkRows::ListPages(); }
  void givenUpRenumberingOfANewRecordOverAnothersFile() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Change(4, QStringLiteral("Other")));
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.Renumber(2));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.AwayAndBack());
    WALK_STEP(walk, walk.LetGo());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
  }

  // A record cut, the list refreshed while the cut's deletion is on its way, then renumbered
  // where its stores are refused: the listing, asked once the deletion has reached the
  // controller, lists no file under the old number, so the refusal puts the record back there,
  // never stored, its name kept. Asked before the deletion had reached the controller, the
  // listing found the file still there on some runs, whose row took the old number from the
  // record: one seed walked two histories.
  void cutRefreshedThenRenumberedOntoARefusedNumber_data() { WalkRows::ListPages(); }
  void cutRefreshedThenRenumberedOntoARefusedNumber() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(3, QString(), walk.List()->recordType)));
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.Renumber(9));
    WALK_STEP(walk, walk.TypeName(false));
    const QString typed = walk.NameField()->text();
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
    const QList<std::pair<qint64, QString>> rows = walk.Rows();
    QVERIFY2(rows.contains(std::pair<qint64, QString>(3, typed)), qPrintable(walk.Describe()));
    QVERIFY2(std::none_of(rows.cbegin(), rows.cend(), [](const auto& row) { return row.first == 9; }), qPrintable(walk.Describe()));
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }
};

VS_TEST(RecordWalkRowsTest)
#include "RecordWalkRows_test.moc"
