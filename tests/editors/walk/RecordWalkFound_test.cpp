// Histories the walk found on the list pages, each distilled to its few steps and run on every
// list page (the one record road they share; a cue stack's on the cue page, a function's on the Functions page), online against the controller whose replies are
// held until the walk lets them go (offline where a row says so); checked by the walk's own model
// (RecordWalk::Check, Leave).
//
// A row whose fault is not mended yet expects its verdict to fail (QEXPECT_FAIL, just before it),
// so that its mend shows as an unexpected pass; the row then holds the mend as the rows of
// RecordWalkRows_test.cpp do.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "App.h"
#include "ChannelGroups.h"
#include "CueStackDialogs.h"
#include "HeldPool.h"
#include "controller/OfflineFileService.h"
#include "RecordWalk.h"
#include "Resource.h"
#include "ShowEditorWindowTestAccess.h"
#include "ShowFilesSnapshot.h"
#include "lists/ResourceBundle.h"
#include "TestRegistry.h"
#include "TextResources.h"
#include "WalkPages.h"
#include "WalkRows.h"
#include "base/RecordNumberField.h"
#include "base/SuperTextField.h"
#include "editor/ShowEditorWindow.h"
#include "panels/VSEditorPanel.h"


namespace {
// The stores of the number's file the controller was asked for so far, refused ones among them.
qsizetype StoresAsked(RecordWalk& walk, qint64 number) {
  const QByteArray file = (u'/' + walk.Path(number)).toUtf8();
  const QList<QByteArray> writes = ShowFilesSnapshot::Writes(walk.show.apache.AccessLog());
  return std::count_if(writes.cbegin(), writes.cend(),
                       [&file](const QByteArray& line) { return line.contains(" PUT ") && line.contains(file); });
}

// From now on the controller refuses deletions of the number's file.
bool RefuseDeletions(RecordWalk& walk, qint64 number) {
  return walk.show.proxy.CommandAtOnce(
      QStringLiteral("refuse DELETE /sdcard/") + walk.show.kShow + walk.Path(number) + u' ', QStringLiteral("REFUSING"));
}

// Whether a message shown from `from` on says that (its headline, or the words under it).
bool Told(const RecordWalk& walk, qsizetype from, QLatin1String said) {
  for (; from < walk.show.presenter.shown.size(); ++from)
    if (const auto& shown = walk.show.presenter.shown.at(from);
        shown.message.contains(said) || shown.explanation.contains(said))
      return true;
  return false;
}

// Whether the clipboard holds the one record a cut put there.
bool ClipboardHoldsTheCut() {
  const std::optional<ResourceBundle> cut = ResourceBundle::GetFromClipboard();
  return cut && cut->res.size() == 1;
}

// The first record renumbered onto 8 units (its reply held), cut, the renumbering's store and then
// the cut's deletion not answered in time: the record is back under its old number, the
// renumbering held back behind a deletion that may have landed. A fault, empty when none.
QString CutBehindAGivenUpRenumbering(RecordWalk& walk, qint64 unit) {
  if (walk.page.refused.contains(8 * unit) || walk.page.files.contains(8 * unit))
    return QStringLiteral("8 units taken");
  walk.show.presenter.answer = RecordWalk::Button::Action;
  // Each step noted in the walk's account; false when it found a fault.
  QString fault;
  const auto take = [&](const QString& done) {
    walk.steps << done;
    if (done.startsWith(QLatin1String("FAULT: "))) fault = done.mid(7);
    return fault.isEmpty();
  };
  if (!take(walk.Renumber(8 * unit)) || !take(walk.CopyOrCut(true)) || !take(walk.TimeOut())) return fault;
  if (!walk.LetGoUntilAwaiting(QStringLiteral("DELETE"))) return QStringLiteral("no deletion");
  if (!take(walk.TimeOut())) return fault;
  return walk.Settle() ? QString() : QStringLiteral("never settled");
}

// Over the record "Three" (a new record whose store was refused, then let through and sent again,
// its reply held; or, `over` starting "stored", the stored one), a Duplicate of another record the
// user agrees to, out still, (`over` holding "unread") made and not yet read, or (holding "timed
// out") not answered in time; the record's row chosen again, showing what it showed. Its number,
// none when a step failed.
qint64 CopiedOverAShownRecord(RecordWalk& walk, const QString& over) {
  if (!walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {4})) return 0;
  walk.show.presenter.answer = RecordWalk::Button::Action;
  const auto take = [&walk](const QString& done) {
    walk.steps << done;
    return !done.startsWith(QLatin1String("FAULT: "));
  };
  qint64 target = 3;
  if (over.startsWith(QLatin1String("new"))) {
    if (!take(walk.New())) return 0;
    target = walk.SelectedNumber();
    if (!take(walk.Choose(walk.RowOf(1))) || !take(walk.Sync()) || !take(walk.Refuse(target, false))) return 0;
  }
  if (!take(walk.Choose(walk.RowOf(1))) || !take(walk.Duplicate(target))) return 0;
  if (over.contains(QLatin1String("unread")) &&
      !walk.LetGoUntilAwaiting(QStringLiteral("GET /sdcard/") + walk.show.kShow + walk.Path(target)))
    return 0;
  if (over.contains(QLatin1String("timed out")) && !take(walk.TimeOut())) return 0;
  return take(walk.Choose(walk.RowOf(target))) ? target : 0;
}

// Another row than the record cut's chosen: it stores nothing of the renumbering and tells
// nothing. A fault, empty when none.
QString ChooseAnotherStoringNothing(RecordWalk& walk, qint64 unit, qsizetype storesBefore) {
  qint64 other = 0;
  while (other < walk.page.view.count(walk.panel) && walk.page.view.number(walk.panel, other) == unit) ++other;
  if (other == walk.page.view.count(walk.panel)) return QStringLiteral("no other row");
  const qsizetype told = walk.show.presenter.shown.size();
  walk.steps << walk.Choose(other);
  if (!walk.Settle()) return QStringLiteral("never settled");
  const QMap<QString, QByteArray> held = ShowFilesSnapshot::Files(walk.show.Folder());
  if (StoresAsked(walk, 8 * unit) != storesBefore || held.contains(walk.Path(8 * unit)) ||
      !held.contains(walk.Path(unit)) || walk.show.presenter.shown.size() != told)
    return QStringLiteral("another row chosen stored the renumbering");
  return QString();
}

// Ctrl+`key` (Close, Quit) asks about the renumbering held back, Cancel keeping the window: in
// words that say what became of the record and what each answer does with it, the clipboard
// holding it still (`onClipboard`) or, another record copied or cut since, no longer. A fault,
// empty when none.
QString AsksAboutTheCut(RecordWalk& walk, qint64 unit, qsizetype storesBefore, Qt::Key key, bool onClipboard = true) {
  ShowEditorWindow* window = walk.show.window;
  const qsizetype from = walk.show.presenter.shown.size();
  walk.show.presenter.answer = RecordWalk::Button::Cancel;
  QTest::keyClick(window, key, Qt::ControlModifier);
  if (!walk.RunUntil([&] { return walk.show.presenter.shown.size() > from; }))
    return QStringLiteral("the leave said nothing");
  if (!walk.show.window || window->closed() || !walk.show.presenter.shown.at(from).cancelVisible ||
      StoresAsked(walk, 8 * unit) != storesBefore)
    return QStringLiteral("the leave did not ask about the renumbering kept");
  const QString words = walk.show.presenter.shown.at(from).explanation;
  const QString cut = onClipboard ? QStringLiteral("%1 was cut and is on the clipboard")
                                  : QStringLiteral("%1 was cut; the clipboard no longer holds it");
  for (const QString& said :
       {cut.arg(walk.page.recordName(8 * unit)), QStringLiteral("it comes back as %1").arg(walk.page.recordName(8 * unit)),
        QStringLiteral("discarded, it stays listed under its old number, as %1").arg(walk.page.recordName(unit))})
    if (!words.contains(said)) return QStringLiteral("the question said \"%1\", not \"%2\"").arg(words, said);
  if (words.contains(QLatin1String("is on the clipboard")) != onClipboard)
    return QStringLiteral("the question said \"%1\" of the clipboard").arg(words);
  if (onClipboard && !ClipboardHoldsTheCut()) return QStringLiteral("the clipboard does not hold the record cut");
  return QString();
}

// The window's end with nobody to answer: the program quitting under it (the replies let go from
// inside the quit's own wait), or the session ending. Once a request of the method `awaited`
// ("DELETE") is out, `whileOut` runs (a fault starts "FAULT: "); then every reply is let go until
// the end is over. A fault, empty when none; the walk holds no window after it.
QString EndUnasked(RecordWalk& walk, bool quitting, const QString& awaited, const std::function<QString()>& whileOut) {
  const QPointer<ShowEditorWindow> window(walk.show.window);
  bool kept = false;
  const auto letGo = [&]() -> QString {
    if (!walk.LetGoUntilAwaiting(awaited)) return awaited + QStringLiteral(" never went out");
    if (const QString fault = whileOut(); fault.startsWith(QLatin1String("FAULT: "))) return fault;
    if (!walk.RunUntil([&] { return !window || window->closed() || kept; })) return QStringLiteral("the end never came");
    return QString();
  };
  const qsizetype from = walk.show.presenter.shown.size();
  QString fault = QStringLiteral("the quit waited for nothing");
  if (quitting) {
    QTimer::singleShot(0, window, [&] { fault = letGo(); });
    ShowEditorWindowTestAccess::FinishBeforeQuit(*window);
    if (fault.isEmpty() && window && !window->closed()) fault = QStringLiteral("the window stayed as the program quit");
  } else {
    window->KeepForSessionEnd(true, [&kept] { kept = true; });
    fault = letGo();
  }
  // The window goes whatever a refusal told meanwhile did to the leave, and nobody goes back to
  // its page to apply anything again.
  for (const QLatin1String untrue : {QLatin1String("stays open"), QLatin1String("did not quit"),
                                     QLatin1String("apply them again"), QLatin1String("make them again"),
                                     QLatin1String("try again")})
    if (fault.isEmpty() && Told(walk, from, untrue)) fault = QStringLiteral("told as if the window stayed: ") + untrue;
  // The program's end: its window goes with it, closed or not.
  walk.show.window = nullptr;
  delete window.data();
  return fault;
}

// Runs `then` at the next turn of the event loop after the rename sheet hides (its Rename
// pressed, the change asked for).
class SheetHidden : public QObject {
 public:
  explicit SheetHidden(std::function<void()> then) : mThen(std::move(then)) { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && mThen && qobject_cast<RenameCueStackWindow*>(watched))
      QMetaObject::invokeMethod(this, std::exchange(mThen, nullptr), Qt::QueuedConnection);
    return false;
  }

 private:
  std::function<void()> mThen;
};

// The page's field of a group's members; none on a page whose records have none.
SuperTextField* MembersField(const QWidget* panel) {
  for (SuperTextField* text : panel->findChildren<SuperTextField*>())
    if (text->accessibleName() == QLatin1String("Group members")) return text;
  return nullptr;
}
}  // namespace

class RecordWalkFoundTest : public QObject {
  Q_OBJECT

 private slots:
  // New while a listing asked for is on its way waits for it: else it offers a number the listing
  // brings (another client's record made there since the page last listed), which stored would
  // replace that record unasked.
  void newWhileAListingIsOnItsWay_data() { WalkRows::ListPages(); }
  void newWhileAListingIsOnItsWay() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    WALK_STEP(walk, walk.Change(4, QStringLiteral("Other")));
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_CHECK(walk, walk.Check());
  }

  // New pressed while the listing after a Duplicate (its record stored first) is held on the
  // disk's listing workers: the window has nothing out, the page still lists. The New is made
  // once the listing comes, which the user waits for; the page left on the record copied, with
  // nothing made, is no quiet page.
  void newWaitingForTheListingAfterADuplicate_data() { WalkRows::ListPages(); }
  void newWaitingForTheListingAfterADuplicate() {
    RecordWalk walk(*WalkRows::Page(), 0, true);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.TypeName(false));
    HeldPool listers(OfflineFileService::Listers());
    listers.Hold();
    WALK_STEP(walk, walk.Duplicate(4));
    WALK_CHECK(walk, walk.Sync());
    QVERIFY(walk.List()->listingInProgress());
    walk.whileWaiting = [&listers] { listers.Release(); };
    WALK_STEP(walk, walk.New());
    QVERIFY(!walk.whileWaiting);
    WALK_CHECK(walk, walk.Check());
  }

  // New on a record whose renumbering the disk refuses, pressed while a listing is held on the
  // disk's listing workers: the press stores the kept edit once, and its refusal asks for a
  // listing behind the held one. The New made once the listings have come stores nothing again
  // (no edit was typed since): it once stored the kept edit at each listing's end, each refusal
  // asking for the next listing, and under load never made the record.
  void newAfterAListingStoresAKeptEditOnce_data() { WalkRows::ListPages(); }
  void newAfterAListingStoresAKeptEditOnce() {
    RecordWalk walk(*WalkRows::Page(), 0, true);
    QVERIFY(walk.Open({{3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {2}));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.Renumber(2));
    WALK_CHECK(walk, walk.Sync());
    const qint64 kept = walk.SelectedNumber();
    HeldPool listers(OfflineFileService::Listers());
    listers.Hold();
    WALK_STEP(walk, walk.Refresh());
    QVERIFY(walk.List()->listingInProgress());
    const qsizetype from = walk.show.presenter.shown.size();
    const auto refusals = [&walk, from] {
      int told = 0;
      for (qsizetype index = from; index < walk.show.presenter.shown.size(); ++index)
        if (walk.show.presenter.shown.at(index).message.endsWith(QStringLiteral(" could not be stored."))) ++told;
      return told;
    };
    bool waited = false;
    walk.whileWaiting = [&] {
      // The held listing comes, the refusal's behind it: the New is made, or the kept edit is
      // stored once more as the held listing ends.
      listers.Release();
      waited = walk.RunUntil([&] { return walk.SelectedNumber() != kept || refusals() > 1; });
    };
    WALK_STEP(walk, walk.New());
    QVERIFY(waited);
    QCOMPARE(refusals(), 1);
    QVERIFY(walk.SelectedNumber() != kept);
    WALK_CHECK(walk, walk.Check());
  }

  // A cue stack renamed offline while the stacks' listing after the move is held on the disk's
  // listing workers: that listing takes the page of the old name with its item, and the renamed
  // stack's page is the one the user goes on with. The walk once took the page before that
  // listing had come, and found it gone at its next step.
  void stackRenamedWhileTheStacksAreListed() {
    const WalkPage* page = WalkPages::Named(QStringLiteral("Cues"));
    RecordWalk walk(*page, 0, true);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    QThreadPool& pool = OfflineFileService::Listers();
    HeldPool listers(pool);
    listers.Hold();
    // Behind every listing asked for until the disk goes on, ahead of those asked for after.
    QSemaphore stacks;
    bool stacksHeld = true;
    const auto letStacksGo = [&] {
      if (std::exchange(stacksHeld, false)) stacks.release();
    };
    const auto stacksGo = qScopeGuard(letStacksGo);
    pool.start([&stacks] { stacks.acquire(); }, -1);
    // The disk goes on once the rename has asked for its look at the stacks' folder.
    SheetHidden renamed([&listers] { listers.Release(); });
    walk.whileWaiting = letStacksGo;
    WALK_STEP(walk, WalkRows::PageStep(walk, "rename stack"));
    letStacksGo();
    QVERIFY(walk.RunUntil([&walk] { return !walk.show.window->stackListingOut(); }));
    QVERIFY(walk.panel);
    QCOMPARE(walk.panel.data(), walk.show.window->currentPanel());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_CHECK(walk, walk.Check());
  }

  // A copy pasted over a listed record (Replace), typed on, reverted and renumbered: the record
  // goes on in the page's folder.
  void pastedOverReplacedRevertedAndRenumbered_data() { WalkRows::ListPages(); }
  void pastedOverReplacedRevertedAndRenumbered() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Revert());
    WALK_STEP(walk, walk.Renumber(6));
    WALK_CHECK(walk, walk.Check());
  }

  // A copy pasted as new onto a number whose stores are refused, typed on and reverted while its
  // paste is out, then left: the page stores nothing (the record is as pasted), and the paste's
  // refusal, told, takes its row. The model once kept the typing past the Revert.
  void pasteRefusedAfterItsEditsWereReverted_data() { WalkRows::ListPages(); }
  void pasteRefusedAfterItsEditsWereReverted() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {4}));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Paste());
    QCOMPARE(walk.SelectedNumber(), qint64(4));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Revert());
    WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(3, QString(), walk.List()->recordType)));
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A copy pasted as new while a renumbering onto a refused number is on its way: the record's old
  // number is no free one (the refusal gives it back), so the paste goes past it. Pasted there, its
  // store overwrote the record's file, which the refusal then held as never stored, and a Close
  // that discarded took it from the controller unasked.
  void pastedAsNewPastARefusedRenumberingsOldNumber_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("offline");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows() || !page.listEditor) continue;
      QTest::addRow("%s, online", qPrintable(page.name)) << page.name << false;
      QTest::addRow("%s, offline", qPrintable(page.name)) << page.name << true;
    }
  }
  void pastedAsNewPastARefusedRenumberingsOldNumber() {
    QFETCH(bool, offline);
    RecordWalk walk(*WalkRows::Page(), 0, offline);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {2}));
    const QByteArray three = walk.show.File(walk.Path(3));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(3, QString(), walk.List()->recordType)));
    WALK_STEP(walk, walk.Renumber(2));
    WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(1, QString(), walk.List()->recordType)));
    WALK_STEP(walk, walk.CopyOrCut(false));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.Paste());
    QCOMPARE(walk.SelectedNumber(), qint64(4));
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Sync());
    QCOMPARE(walk.show.File(walk.Path(3)), three);
    walk.leaveAnswer = RecordWalk::Button::Alternate;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A name typed on a pasted record while its paste is on its way is an edit of it: Apply takes
  // it, and the listing after the paste does not read the file over it (the shared controls once
  // pasted on a road of their own, which knew of neither).
  void typedOnARecordWhosePasteIsOut_data() { WalkRows::ListPages(); }
  void typedOnARecordWhosePasteIsOut() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TypeName(false));
    WALK_CHECK(walk, walk.Check());
  }

  // A new record renumbered onto a refused number, its reply held; a Duplicate of it onto the
  // number it came from, that copy's row chosen, cut, and renumbered onto another refused number:
  // the first refusal puts the record back under its old number, the copy lands there, the cut
  // takes that file and the copy's store is refused. Both records are never stored, each listed
  // with its kept work, and a Close asks about both. The copy's answer once gave its file to the
  // record back under that number, so the cut's deletion took that record's row, its typed work
  // and kept refusal with it, and left the copy under no row the window could show.
  void copyCutWhileItsSourceWentBackToItsNumber_data() { WalkRows::ListPages(); }
  void copyCutWhileItsSourceWentBackToItsNumber() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {5, 7}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    const qint64 made = walk.SelectedNumber();
    WALK_STEP(walk, walk.Renumber(5));
    WALK_STEP(walk, walk.Duplicate(made));
    WALK_STEP(walk, walk.Choose(walk.RowOf(made)));
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Renumber(7));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // The record listed under a refused number copied; another renumbered onto that number over it,
  // not answered in time, the number kept typed; once listed again, a paste stores the
  // renumbering again (the user agreeing to overwrite) and replaces its row, then pastes over
  // that, and the name typed is applied: all refused. The first paste lands as on a free number
  // (the file there is the one the user agreed to overwrite), but the file is still there, under
  // its row: the second, over that row, holds it under what is typed, as after a paste over the
  // record listed, refused, and Revert shows it. The second once counted as landing on a free
  // number too, the row one never stored over a listed file, whose read waited for ever and the
  // window never became quiet.
  void pastedOverARenumberingOntoAListedRecord_data() { WalkRows::ListPages(); }
  void pastedOverARenumberingOntoAListedRecord() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {5}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Choose(walk.RowOf(1)));
    WALK_STEP(walk, walk.Renumber(5));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.TypeName(false));
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Revert());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A Duplicate of another record onto the number of a record, agreed to overwrite it: a new
  // record whose store was refused, then let through and sent again (its reply held), or a stored
  // one. That record, still showing what it showed, renumbered while the copy is out, or once the
  // copy is made and before the page has read it: the copy the user asked for stays under the
  // number, listed as itself, and what the user had of the record renumbered is stored under its
  // new number. Nothing of the copy is deleted.
  void renumberedWhileACopyOverItIsOut_data() {
    WalkRows::RecordPagesBy("over", {"new, copy out", "new, copy unread", "stored, copy out", "stored, copy unread"},
                            true);
  }
  void renumberedWhileACopyOverItIsOut() {
    QFETCH(QString, over);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 target = CopiedOverAShownRecord(walk, over);
    QVERIFY2(target > 0, qPrintable(walk.Account(QStringLiteral("the copy was not made: ") + walk.paceStop)));
    WALK_STEP(walk, walk.Renumber(6));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // The same, the record typed on and applied under its own number: the copy the user asked for
  // is what that number holds now, and the Apply asks before it overwrites it; Cancel keeps the
  // copy and what was typed, unapplied. The copy was once overwritten untold. Overwritten, the
  // number holds the record's own again: its next Apply asks nothing (declined, it would store
  // nothing).
  void appliedWhileACopyOverItIsOut_data() {
    WalkRows::RecordPagesBy("over",
                            {"new, copy out, overwritten", "new, copy unread, overwritten",
                             "stored, copy out, overwritten", "stored, copy unread, overwritten", "new, copy out, kept",
                             "new, copy unread, kept", "stored, copy out, kept", "stored, copy unread, kept",
                             "stored, copy timed out, overwritten", "stored, copy timed out, kept"},
                            true);
  }
  void appliedWhileACopyOverItIsOut() {
    QFETCH(QString, over);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 target = CopiedOverAShownRecord(walk, over);
    QVERIFY2(target > 0, qPrintable(walk.Account(QStringLiteral("the copy was not made: ") + walk.paceStop)));
    const bool overwritten = over.endsWith(QLatin1String("overwritten"));
    walk.show.presenter.answer = overwritten ? RecordWalk::Button::Action : RecordWalk::Button::Cancel;
    const qsizetype from = walk.show.presenter.shown.size();
    WALK_STEP(walk, walk.TypeName(true));
    QVERIFY2(Told(walk, from, QLatin1String("was replaced by the copy you made there")),
             qPrintable(walk.show.presenter.messages().join(u'\n')));
    if (overwritten) {
      walk.show.presenter.answer = RecordWalk::Button::Cancel;
      const qsizetype again = walk.show.presenter.shown.size();
      WALK_STEP(walk, walk.TypeName(true));
      QVERIFY2(!Told(walk, again, QLatin1String("was replaced by the copy you made there")),
               qPrintable(walk.Account(QStringLiteral("asked again over the record's own file"))));
    }
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // The same, typed on and not applied: the copy's reply, come after the typing, stores the edits
  // behind it only once the user agrees to overwrite the copy, asked then as at an Apply; a copy
  // made before the typing stores nothing behind it. The copy was once overwritten untold. (Over
  // a new record the read awaited is its own store's: the copy, queued behind, is out still.)
  void typedWhileACopyOverItIsOut_data() {
    WalkRows::RecordPagesBy("over", {"new, copy out", "stored, copy out", "new, copy unread", "stored, copy unread"},
                            true);
  }
  void typedWhileACopyOverItIsOut() {
    QFETCH(QString, over);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 target = CopiedOverAShownRecord(walk, over);
    QVERIFY2(target > 0, qPrintable(walk.Account(QStringLiteral("the copy was not made: ") + walk.paceStop)));
    WALK_STEP(walk, walk.TypeName(false));
    const qsizetype from = walk.show.presenter.shown.size();
    WALK_STEP(walk, walk.Sync());
    const bool answeredAfter = over != QLatin1String("stored, copy unread");
    QVERIFY2(Told(walk, from, QLatin1String("was replaced by the copy you made there")) == answeredAfter,
             qPrintable(walk.Account(walk.show.presenter.messages().join(u'\n'))));
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // The same, typed on and the window closed while the copy is out: the leave asks as the Apply
  // does; Cancel keeps the window and what was typed, and the next Close asks again.
  void closedWhileACopyOverItIsOut_data() { WalkRows::RecordPagesBy("over", {"stored, copy out"}, true); }
  void closedWhileACopyOverItIsOut() {
    QFETCH(QString, over);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 target = CopiedOverAShownRecord(walk, over);
    QVERIFY2(target > 0, qPrintable(walk.Account(QStringLiteral("the copy was not made: ") + walk.paceStop)));
    WALK_STEP(walk, walk.TypeName(false));
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    for (int close = 0; close < 2; ++close) {
      const qsizetype from = walk.show.presenter.shown.size();
      RecordWalk::Closed closed;
      WALK_CHECK(walk, walk.CloseByKey([](const QString&) { return false; }, &closed));
      QVERIFY2(closed.stayed && Told(walk, from, QLatin1String("was replaced by the copy you made there")),
               qPrintable(walk.Account(closed.told.lines.join(QStringLiteral(" | ")))));
      QCOMPARE(walk.NameField()->text(), QStringLiteral("N1"));
    }
    walk.leaveAnswer = RecordWalk::Button::Action;
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record a Duplicate the user agreed to replaced, the copy made and its read on its way, is
  // deleted, the controller refusing: the read, come while the deletion is out, is dropped, and
  // the page shows the record as it was. Typed on and applied before the copy is read, the Apply
  // asks as it did before the read; Cancel keeps the copy. The dropped read once ended the
  // question, and the Apply wrote over the copy untold.
  void typedOnAfterTheReadOfACopyOverItWasDropped_data() { WalkRows::ListPages(); }
  void typedOnAfterTheReadOfACopyOverItWasDropped() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 target = CopiedOverAShownRecord(walk, QStringLiteral("stored, copy unread"));
    QVERIFY2(target > 0, qPrintable(walk.Account(QStringLiteral("the copy was not made: ") + walk.paceStop)));
    QVERIFY(RefuseDeletions(walk, target));
    WALK_STEP(walk, walk.Delete());
    // The copy's read answered, then the deletion's refusal; what follows it is held.
    QVERIFY2(walk.LetGoUntilAwaiting(QStringLiteral("DELETE")) && walk.LetGoOldest() && walk.Settle(),
             qPrintable(walk.Account(QStringLiteral("the deletion never went: ") + walk.Waiting())));
    const qint64 row = walk.RowOf(target);
    QVERIFY2(row >= 0, qPrintable(walk.Account(QStringLiteral("the record refused its deletion is not listed"))));
    walk.steps << walk.Choose(row);
    QCOMPARE(walk.page.shownText(walk.panel), QStringLiteral("Three"));
    walk.page.typeShown(walk.panel, QStringLiteral("Typed"));
    walk.show.presenter.answer = RecordWalk::Button::Cancel;
    const qsizetype from = walk.show.presenter.shown.size();
    QTest::mouseClick(walk.page.applyButton(walk.panel), Qt::LeftButton);
    QVERIFY2(Told(walk, from, QLatin1String("was replaced by the copy you made there")),
             qPrintable(walk.Account(walk.show.presenter.messages().join(u'\n'))));
    QVERIFY(walk.Settle());
    const QMap<QString, QByteArray> held = ShowFilesSnapshot::Files(walk.show.Folder());
    QCOMPARE(walk.page.storedName(held.value(walk.Path(target))), QStringLiteral("One"));
  }

  // A record cut, typed on (its Apply declined) and renumbered before the cut's deletion is
  // answered: the renumbering goes behind the deletion, and stores the record anew at its new
  // number. Its old file, gone with the deletion, is the user's to keep only if nothing made it
  // again: the page once took it for gone, and the cut record stayed under both numbers.
  void renumberedBehindItsCut_data() { WalkRows::RecordPagesBy("where", {"online", "offline"}, true); }
  void renumberedBehindItsCut() {
    QFETCH(QString, where);
    RecordWalk walk(*WalkRows::Page(), 0, where == QLatin1String("offline"));
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.CopyOrCut(true));
    walk.show.presenter.answer = RecordWalk::Button::Cancel;
    WALK_STEP(walk, walk.TypeName(true));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.Renumber(4));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // The same, the store under the record's number not answered in time: the controller refused it
  // (it wrote nothing, and once the cut's deletion has emptied the number another client makes a
  // file there before the renumbering's deletion comes), or made it; or the record applied there
  // again before the renumbering, two or three stores made and none answered in time. The other
  // client's file stays: the renumbering once took it for the record's own, which the store might
  // have written, and deleted it unread. The record's own file goes, whichever of the stores
  // wrote it last. So too when the cut's deletion itself goes unanswered, the store refused after
  // it (given up, or at once), or refused at once and the record applied there again, that store
  // made: the file is read, and goes as the one store sent it. So too when a store of the record
  // was already out as it was cut, it and the deletion not answered in time: the store behind the
  // deletion is the first that may have found the number emptied, and the other client's file
  // once went unread, the doubt asked of the store ahead of the cut.
  void renumberedBehindItsCutPastAStoreNotAnsweredInTime_data() {
    WalkRows::RecordPagesBy("store",
                            {"refused, another's file made", "made", "made twice", "made three times",
                             "deletion unanswered, refused, another's file made",
                             "deletion unanswered, refused at once, another's file made",
                             "deletion unanswered, refused, then made",
                             "stored before the cut, deletion unanswered, refused, another's file made"},
                            true);
  }
  void renumberedBehindItsCutPastAStoreNotAnsweredInTime() {
    QFETCH(QString, store);
    const bool refused = store.contains(QLatin1String("refused"));
    const bool before = store.startsWith(QLatin1String("stored before the cut"));
    const bool deletionUnanswered = store.contains(QLatin1String("deletion unanswered"));
    const bool thenMade = store.endsWith(QLatin1String("then made"));
    const int applied = store.endsWith(QLatin1String("three times"))         ? 3
                        : store.endsWith(QLatin1String("twice")) || thenMade ? 2
                        : before                                             ? 1
                                                                             : 0;
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}},
                      refused ? QSet<qint64>{3} : QSet<qint64>{}));
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    // Applied and its reply held: the store is out as the record is cut.
    if (before) WALK_STEP(walk, walk.TypeName(true));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.CopyOrCut(true));
    // Applied where it was cut, each store behind the deletion; or declined, once.
    walk.show.presenter.answer = applied > 0 ? RecordWalk::Button::Alternate : RecordWalk::Button::Cancel;
    for (int n = 0; n < std::max(applied, 1); ++n) WALK_STEP(walk, walk.TypeName(true));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.Renumber(4));
    const QString put = QStringLiteral("PUT /sdcard/") + walk.show.kShow + walk.Path(3);
    if (before) {
      QVERIFY2(walk.LetGoUntilAwaiting(put),
               qPrintable(walk.Account(QStringLiteral("the store before the cut never went out: ") + walk.paceStop)));
      WALK_STEP(walk, walk.TimeOut());
    }
    if (deletionUnanswered) {
      QVERIFY2(walk.LetGoUntilAwaiting(QStringLiteral("DELETE")),
               qPrintable(walk.Account(QStringLiteral("the cut's deletion never went out: ") + walk.paceStop)));
      WALK_STEP(walk, walk.TimeOut());
    }
    for (int n = 0; n < std::max(applied, 1); ++n) {
      QVERIFY2(walk.LetGoUntilAwaiting(put),
               qPrintable(walk.Account(QStringLiteral("a store under 3 never went out: ") + walk.paceStop)));
      if (store.contains(QLatin1String("at once")) || (thenMade && n == 0)) {
        QVERIFY(walk.LetGoOldest());
        walk.steps << QStringLiteral("controller: the store under 3 refused");
      } else {
        WALK_STEP(walk, walk.TimeOut());
      }
      if (thenMade && n == 0) {
        // Let through from here, the next store's reply still held.
        QVERIFY(walk.show.Refuse(walk.Path(3), false));
        walk.model.refusing.remove(3);
        walk.steps << QStringLiteral("controller: stores of 3 no longer refused");
      }
    }
    if (refused && !thenMade) {
      // Straight onto the controller's disk, the renumbering's reply still held.
      QVERIFY(walk.show.Change(walk.Path(3), walk.page.file(3, QStringLiteral("Other"))));
      walk.model.Changed(3, QStringLiteral("Other"));
      walk.steps << QStringLiteral("controller: made 3 \"Other\"");
    }
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // Chains of a record's stores behind a cut of it, read as the user's steps ('s' a store applied,
  // 'x' declined, 'c' a cut, 'r' renumbered to 4, '5'/'3' renumbered to that number), then the
  // controller's ('p' a PUT of 3 not answered in time, 'q' any PUT so, 'd' a DELETE so, capitals the
  // same answered, 'o' another client makes 3, 'R' deletions of 3 refused from then). Stores of 3
  // are refused throughout: the other client's file stays, whichever store came to 3 behind the
  // deletion (one of 5 too) and whether the deletion emptied 3 or went unanswered.
  void reviewChains_data() {
    WalkRows::RecordPagesBy("chain", {"scsr pdpo", "scsr pDpo", "sxcsr pdpo", "c53r dQpo", "c53r dqpo", "sc53r pdQpo",
                                      "sc53r pdqpo", "cscsr dpoRDp", "scscsr pdpoRDp", "cscsr dpoDp"},
                            true);
  }
  void reviewChains() {
    QFETCH(QString, chain);
    const QString user = chain.section(u' ', 0, 0);
    const QString controller = chain.section(u' ', 1, 1);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, QSet<qint64>{3}));
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    const QString put = QStringLiteral("PUT /sdcard/") + walk.show.kShow + walk.Path(3);
    for (const QChar step : user) {
      walk.show.presenter.answer = step == u'x' ? RecordWalk::Button::Cancel : RecordWalk::Button::Alternate;
      if (step == u's' || step == u'x') WALK_STEP(walk, walk.TypeName(true));
      if (step == u'c') WALK_STEP(walk, walk.CopyOrCut(true));
      if (step == u'r') WALK_STEP(walk, walk.Renumber(4));
      if (step == u'5' || step == u'3') WALK_STEP(walk, walk.Renumber(step.digitValue()));
    }
    for (const QChar step : controller) {
      if (step == u'o') {
        QVERIFY(walk.show.Change(walk.Path(3), walk.page.file(3, QStringLiteral("Other"))));
        walk.model.Changed(3, QStringLiteral("Other"));
        walk.steps << QStringLiteral("controller: made 3 \"Other\"");
        continue;
      }
      if (step == u'R') {
        // Deletions of 3 refused from here.
        QVERIFY(walk.show.proxy.CommandAtOnce(QStringLiteral("refuse DELETE /sdcard/") + walk.show.kShow +
                                                  walk.Path(3) + u' ',
                                              QStringLiteral("REFUSING")));
        walk.steps << QStringLiteral("controller: deletions of 3 refused");
        continue;
      }
      const QString method = step.toLower() == u'p'   ? put
                             : step.toLower() == u'q' ? QStringLiteral("PUT")
                                                      : QStringLiteral("DELETE");
      QVERIFY2(walk.LetGoUntilAwaiting(method), qPrintable(walk.Account(method + QStringLiteral(" never out"))));
      if (step.isUpper()) {
        QVERIFY(walk.LetGoOldest());
        walk.steps << QStringLiteral("controller: answered ") + method;
      } else {
        WALK_STEP(walk, walk.TimeOut());
      }
    }
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record renumbered onto a listed record's number (the user agreeing to write over it) and on
  // to another before that store is answered; that store is not answered in time (the controller
  // refused it), the record is typed on and a copy of it made onto the number it left (agreed,
  // refused): the file under the number is still the listed record's. The last store, taking over
  // the deletions of the one before it, once deleted that file unread as the record's old one, the
  // copy's row standing over it: the other record's file lost.
  void renumberedOnFromAListedRecordsFile_data() { WalkRows::ListPages(); }
  void renumberedOnFromAListedRecordsFile() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {5}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.LetGo());
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.Renumber(5));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Renumber(4));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Duplicate(5));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record copied, renumbered onto a listed record's number (the user agreeing), and its copy
  // pasted back under the number it left (or another record duplicated there), then renumbered
  // onto another number: both renumberings refused. The paste or copy took the number the record
  // left: the record stays under the
  // number typed on it, never stored, its edits held and told, and the copy goes back to the
  // number it was pasted under, on its own file, the number typed on it kept. The record once went
  // back to its old number (the copy's row was under the number typed on it), the copy's refusal
  // then took that row for another's and left the copy never stored, its read waiting for ever:
  // two rows of one file, the window never quiet. Neither the renumbering nor the paste answered in
  // time, the record stays chosen under the number typed on it, over the listed file the user
  // agreed to write over, and is renumbered from there (or the paste is): refused, the record goes
  // back over that file. It once stayed under the refused number, never stored, and the listed
  // record came back as though the user had never agreed to replace it.
  void pastedWhereARefusedRenumberingLeftThenRenumbered_data() {
    WalkRows::RecordPagesBy(
        "made",
        {"pasted", "pasted, not answered in time", "pasted, not answered in time, the paste renumbered",
         "pasted, not answered in time, 5 written by another", "duplicated"},
        true);
  }
  void pastedWhereARefusedRenumberingLeftThenRenumbered() {
    QFETCH(QString, made);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {5, 9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    if (made.startsWith(QLatin1String("pasted"))) {
      WALK_STEP(walk, walk.CopyOrCut(false));
      WALK_STEP(walk, walk.Renumber(5));
      WALK_STEP(walk, walk.Paste());
      if (made.contains(QLatin1String("in time"))) WALK_STEP(walk, walk.TimeOut());
      if (made.endsWith(QLatin1String("renumbered"))) WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
      if (made.endsWith(QLatin1String("by another"))) {
        WALK_STEP(walk, walk.Change(5, QStringLiteral("C1")));
        WALK_STEP(walk, walk.Refresh());
      }
    } else {
      WALK_STEP(walk, walk.Renumber(5));
      WALK_STEP(walk, walk.Choose(walk.RowOf(1)));
      WALK_STEP(walk, walk.Duplicate(3));
      WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    }
    WALK_STEP(walk, walk.Renumber(9));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A renumbering refused, and a paste or copy there refused, where a file no record stores to is
  // left under the number: away, a record renumbered from it onto a refused number while a copy
  // of it is pasted there, or a Duplicate made there (refused), and typed on, the typed name
  // applied (refused) or not; onto, a record renumbered onto it over the record listed there
  // (Replace), refused, and pasted over. What is made there is a copy of the record itself or of
  // another ("Three", copied from another show numbered as it, or a Duplicate of it). Away, the
  // file is that row's stored copy, the typed name an edit over it: Revert brings it back and no
  // store overwrites it unasked; the user is told the edits stay on the page. The page once held
  // that row as never stored, the file listed by no row, and a store of the row at its own number
  // wrote over it. Onto, the user agreed to overwrite the file: the paste lands as on a free
  // number.
  void madeWhereARefusedRenumberingLeftAFile_data() {
    WalkRows::RecordPagesBy("made", {"pasted away", "pasted away, applied", "copied away", "copied away, applied",
                                     "pasted another away", "pasted another away, applied", "copied another away",
                                     "copied another away, applied", "pasted onto"});
  }
  void madeWhereARefusedRenumberingLeftAFile() {
    QFETCH(QString, made);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {5, 9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    if (made.contains(QLatin1String("away"))) {
      const bool pasted = made.startsWith(QLatin1String("pasted"));
      const bool another = made.contains(QLatin1String("another"));
      const bool applied = made.endsWith(QLatin1String("applied"));
      // On Cues a Duplicate of another cue onto the number is stored before the renumbering is
      // refused (the page and the model agree): no file is left to it.
      if (another && !pasted && QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("Cues")))
        QSKIP("a cue's copy onto the number is not refused");
      WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
      if (pasted) WALK_STEP(walk, walk.CopyOrCut(false));
      if (pasted && another) {
        // Three as another show numbers it: under Five's number.
        const std::optional<ResourceBundle> five = ResourceBundle::GetFromClipboard();
        QVERIFY(five && five->res.size() == 1);
        WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
        WALK_STEP(walk, walk.CopyOrCut(false));
        const std::optional<ResourceBundle> three = ResourceBundle::GetFromClipboard();
        QVERIFY(three && three->res.size() == 1);
        ResourceBundle renumbered;
        three->res.first()->resID = five->resID.first();
        renumbered.AddResource(three->res.first(), five->resID.first(), three->resType.first());
        renumbered.CopyToClipboard();
        WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
      }
      WALK_STEP(walk, walk.Renumber(9));
      if (pasted) {
        WALK_STEP(walk, walk.Paste());
      } else {
        if (another) WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
        WALK_STEP(walk, walk.Duplicate(5));
        WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
      }
      const QString madeName = walk.model.At(5) ? walk.model.At(5)->shown : QString();
      QCOMPARE(madeName, another ? QStringLiteral("Three") : QStringLiteral("Five"));
      WALK_STEP(walk, walk.TypeName(applied));
      WALK_CHECK(walk, walk.Check());
      const WalkModel::Rec* five = walk.model.At(5);
      QVERIFY(five);
      QCOMPARE(five->own, qint64(5));
      // Before the answers another's copy holds only what it was made of.
      if (!another) QCOMPARE(five->base, QStringLiteral("Five"));
      WALK_STEP(walk, walk.Refuse(5, false));
      WALK_CHECK(walk, walk.Check());
      // What was typed over the pasted or copied record stays, an edit over the file left there.
      const WalkModel::Rec* kept = walk.model.At(5);
      QVERIFY(kept);
      QCOMPARE(kept->base, QStringLiteral("Five"));
      QVERIFY(kept->shown != QStringLiteral("Five") && kept->shown != madeName);
      if (!applied) {
        // No store of it behind the paste or copy: its refusal tells that the edits stay.
        const QStringList told = walk.show.presenter.messages();
        const qsizetype at =
            told.indexOf(QRegularExpression(QStringLiteral(".* could not be (pasted|copied to .+)\\.")));
        QVERIFY2(at >= 0, qPrintable(told.join(u'\n')));
        const QString why = walk.show.presenter.explanations().value(at);
        QVERIFY2(why.contains(QLatin1String("The changes are kept on the page; apply them again.")), qPrintable(why));
      }
      WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
      WALK_STEP(walk, walk.Revert());
      WALK_CHECK(walk, walk.Check());
      QCOMPARE(walk.model.At(5)->shown, QStringLiteral("Five"));
      WALK_STEP(walk, walk.TypeName(false));
      WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
      return;
    }
    WALK_STEP(walk, walk.Renumber(5));
    WALK_STEP(walk, walk.CopyOrCut(false));
    QCOMPARE(walk.SelectedNumber(), qint64(5));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TypeName(false));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A renumbering away not answered in time, its old file left as it was, while a copy of the
  // record is pasted onto the number it left (refused) and typed on, the typed name applied
  // (refused) or not: the file is the pasted row's, as after a renumbering refused, what was typed
  // kept over it, and a cut of that row deletes it. The page once held the row as one never
  // stored, over a file it never read: a cut sent nothing, and the file came back as a row.
  // Where the renumbering's store is answered and only the deletion of its old file gives up (the
  // controller made it), the user is told the old file may still be there, and the pasted row holds
  // no file: a cut of it leaves nothing under the number either. The walk's model once took such a
  // deletion for no change of the user's, and the page's telling of it for a fault.
  void cutWhereAGivenUpRenumberingLeftAFile_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("storeAnswered");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows()) continue;
      for (const char* typed : {"not applied", "applied"}) {
        QTest::addRow("%s, %s", qPrintable(page.name), typed) << page.name << QString::fromLatin1(typed) << false;
        QTest::addRow("%s, %s, only the old file's deletion given up", qPrintable(page.name), typed)
            << page.name << QString::fromLatin1(typed) << true;
      }
    }
  }
  void cutWhereAGivenUpRenumberingLeftAFile() {
    QFETCH(QString, typed);
    QFETCH(bool, storeAnswered);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {5}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Renumber(4));
    WALK_STEP(walk, walk.Paste());
    QCOMPARE(walk.SelectedNumber(), qint64(5));
    WALK_STEP(walk, walk.TypeName(typed == QLatin1String("applied")));
    // The store's reply alone goes: the deletion of the old file it sends next waits, and gives up.
    if (storeAnswered) QVERIFY(walk.LetGoUntilAwaiting(QStringLiteral("DELETE")));
    WALK_STEP(walk, walk.TimeOut());
    WALK_CHECK(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    QVERIFY2(walk.RowOf(5) < 0, qPrintable(walk.Describe()));
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A cut whose deletion is held, a paste of it onto the number it left, renumbered away and
  // applied behind it, then a time-out: the deletion out is the cut's, the renumbering never sent
  // one, so the page rightly tells the cut may not have been made. The walk's model once took the
  // deletion for the renumbering's of its old file, wanted the user told that instead, and flagged
  // the cut's message.
  void cutHeldUnderARenumberedPaste_data() { WalkRows::RecordPages(); }
  void cutHeldUnderARenumberedPaste() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Paste());
    QCOMPARE(walk.SelectedNumber(), qint64(5));
    WALK_STEP(walk, walk.Renumber(4));
    WALK_STEP(walk, walk.TimeOut());
    WALK_CHECK(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A new record renumbered onto a number whose stores are refused while a file lies under its
  // old number that the page lists before the refusal comes. Another client's file, made while the
  // record's store was refused (the page lists the folder as another record's store or deletion,
  // ahead of the renumbering in the queue, is answered), holds the old number: the record stays
  // under the number applied, never stored, the file listed apart. The file its own store, not
  // answered in time, made there (the listing its give-up asked for lists it, read only after the
  // refusal) is the record's: it goes back to it, once listed, the number applied still typed.
  // So too where the renumbering went out before the give-up and the user lists the folder after
  // it: the refusal comes to a store of the name alone applied since, which carries the
  // renumbering on. The model once put the record back under its old number, as over a file the
  // page had read, or over none; the page once kept the record apart from its own file as well.
  void newRenumberedOverAFileListedAtItsNumber_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("another");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("renamedAfter");
    for (const WalkPage& page : WalkPages::All())
      if (page.InSharedRows() && page.listEditor) {
        QTest::addRow("%s, its store given up", qPrintable(page.name)) << page.name << false << false << false;
        QTest::addRow("%s, its store given up behind the renumbering, renamed after", qPrintable(page.name))
            << page.name << false << false << true;
        QTest::addRow("%s, another's file", qPrintable(page.name)) << page.name << true << false << false;
        QTest::addRow("%s, another's file, listed as a deletion is answered", qPrintable(page.name))
            << page.name << true << true << false;
      }
  }
  void newRenumberedOverAFileListedAtItsNumber() {
    QFETCH(bool, another);
    QFETCH(bool, deleted);
    QFETCH(bool, renamedAfter);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    const qint64 made = walk.SelectedNumber();
    if (another) {
      WALK_STEP(walk, walk.Refuse(made, true));
      WALK_STEP(walk, walk.Change(made, QStringLiteral("Other")));
      WALK_STEP(walk, walk.Choose(walk.RowOf(1)));
      WALK_STEP(walk, deleted ? walk.Delete() : walk.TypeName(true));
    } else {
      WALK_STEP(walk, walk.Choose(walk.RowOf(1)));
      if (renamedAfter) {
        WALK_STEP(walk, walk.Choose(walk.RowOf(made)));
        WALK_STEP(walk, walk.Renumber(9));
      }
      WALK_STEP(walk, walk.TimeOut());
    }
    if (renamedAfter) {
      WALK_STEP(walk, walk.Refresh());
      QCOMPARE(walk.SelectedNumber(), 9);
      WALK_STEP(walk, walk.TypeName(true));
    } else {
      if (walk.SelectedNumber() != made) WALK_STEP(walk, walk.Choose(walk.RowOf(made)));
      QCOMPARE(walk.SelectedNumber(), made);
      WALK_STEP(walk, walk.Renumber(9));
    }
    const QString kept = walk.NameField()->text();
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
    const QList<std::pair<qint64, QString>> rows = walk.Rows();
    if (another) {
      QVERIFY2(rows.contains(std::pair<qint64, QString>(9, kept)), qPrintable(walk.Describe()));
      QVERIFY2(rows.contains(std::pair<qint64, QString>(made, QStringLiteral("Other"))), qPrintable(walk.Describe()));
    } else {
      QVERIFY2(rows.contains(std::pair<qint64, QString>(made, kept)) && walk.RowOf(9) < 0, qPrintable(walk.Describe()));
    }
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A row whose file another client took away, the page not having listed the folder since, with
  // a copy onto it refused: the row shows what the page read of it still, and a Duplicate of it
  // copies that. The model once took the copy on its way for the record listed there, and had the
  // second copy hold what the first was to put there.
  void duplicateOfARowWhoseFileWentUnderThePage_data() { WalkRows::ListPages(); }
  void duplicateOfARowWhoseFileWentUnderThePage() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Change(9, QStringLiteral("Other")));
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.Change(9, std::nullopt));
    WALK_STEP(walk, walk.Choose(walk.RowOf(1)));
    WALK_STEP(walk, walk.Duplicate(9));
    WALK_STEP(walk, walk.Choose(walk.RowOf(9)));
    // The row the user duplicates is the one listed before the file went.
    QCOMPARE(walk.SelectedNumber(), 9);
    QVERIFY2(walk.Rows().contains(std::pair<qint64, QString>(9, QStringLiteral("Other"))), qPrintable(walk.Describe()));
    WALK_STEP(walk, walk.Duplicate(4));
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // Edits typed on a record whose number field holds that of a file another client made, which
  // a listing has given a row since: the store behind another's answer asks before it overwrites
  // that file, and Cancel leaves both. The model once counted only the numbers of records it knew,
  // and had the file overwritten.
  void storedBehindOntoAListedFileOfAnother_data() {
    QTest::addColumn<QString>("page");
    for (const WalkPage& page : WalkPages::All())
      if (page.InSharedRows() && page.listEditor && !page.numberBackOnCancel) QTest::newRow(qPrintable(page.name)) << page.name;
  }
  void storedBehindOntoAListedFileOfAnother() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Change(4, QStringLiteral("Four")));
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.LetGo());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Choose(walk.RowOf(1)));
    walk.show.presenter.answer = RecordWalk::Button::Cancel;
    WALK_STEP(walk, walk.Renumber(4));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
    QVERIFY2(walk.Rows().contains(std::pair<qint64, QString>(4, QStringLiteral("Four"))), qPrintable(walk.Describe()));
  }

  // A record renumbered onto another's number (the user agrees to overwrite it), the controller
  // refusing stores there, then renumbered again to a free number while that store is out; the
  // first store is not answered in time. The second once deleted the file under the first number
  // as the record's own, though it still held the record the user had agreed to replace. Where
  // the first store did reach the file, the file is the record's and goes, as it does when a name
  // applied there after it holds the file now. Renumbered away to a refused free number and back
  // onto its own before that, its own file there is its own still: the later store replaces it.
  void renumberedOnBehindAnUnansweredOverwrite_data() {
    WalkRows::RecordPagesBy("first", {"refused", "made", "made, a name applied after it",
                                      "back onto its own number, refused", "back onto its own number, timed out"});
  }
  void renumberedOnBehindAnUnansweredOverwrite() {
    QFETCH(QString, first);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 unit = walk.page.numbers.first();
    const bool back = first.startsWith(QLatin1String("back"));
    QSet<qint64> refused;
    if (first == QLatin1String("refused")) refused << 5 * unit;
    if (back) refused << 3 * unit << 7 * unit;
    QVERIFY(walk.Open({{1 * unit, QStringLiteral("One")}, {3 * unit, QStringLiteral("Three")},
                       {5 * unit, QStringLiteral("Five")}},
                      refused));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(3 * unit)));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Renumber((back ? 7 : 5) * unit));
    if (first.endsWith(QLatin1String("after it"))) WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Renumber((back ? 3 : 4) * unit));
    if (back) WALK_STEP(walk, walk.Renumber(6 * unit));
    if (first != QLatin1String("back onto its own number, refused")) WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    QVERIFY2(walk.Rows().contains(std::pair<qint64, QString>(5 * unit, QStringLiteral("Five"))) == !refused.isEmpty(),
             qPrintable(walk.Describe()));
  }

  // As above, the first store answered as stored and the controller holding it in bytes of its
  // own (a line end added): the file under the first number is the record's, and goes with the
  // second store. It was read first, kept as another's for its bytes, untold, and the record was
  // listed under both numbers.
  void renumberedOnBehindAnAnsweredOverwrite_data() { WalkRows::RecordPages(); }
  void renumberedOnBehindAnAnsweredOverwrite() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.Open({{1 * unit, QStringLiteral("One")}, {3 * unit, QStringLiteral("Three")},
                       {5 * unit, QStringLiteral("Five")}},
                      {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(3 * unit)));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Renumber(5 * unit));
    WALK_STEP(walk, walk.Renumber(4 * unit));
    // The first store and its deletion of the old file answered, the second store out.
    QVERIFY(walk.LetGoUntilAwaiting(QStringLiteral("PUT /sdcard/") + walk.show.kShow + walk.Path(4 * unit)));
    const QString first = walk.Path(5 * unit);
    QVERIFY(walk.show.Change(first, walk.show.File(first) + '\n'));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    QVERIFY2(!walk.show.Exists(first), qPrintable(walk.Describe()));
  }

  // The record shown taken away under the page: the listing after it chooses another row, and a
  // name typed there is an edit of that row's record, applied as any other.
  void typedOnTheRowChosenAsTheShownWent_data() { WalkRows::ListPages(); }
  void typedOnTheRowChosenAsTheShownWent() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {9}));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Duplicate(9));
    WALK_STEP(walk, walk.Change(3, std::nullopt));
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_CHECK(walk, walk.Check());
  }

  // A record deleted, its reply held, and renumbered behind the deletion onto a number whose
  // stores are refused; the deletion not answered in time (it may have landed), the renumbering
  // refused. A listing then shows the old file gone: the record is one never stored, its edits
  // kept, and a cut of it takes it off the page with no request. The page once went back to the
  // stored copy of the file the deletion took, so the cut sent a deletion and the record came back
  // listed under the number refused. When the listing finds the old file still holding what was
  // stored, the record is stored there again, and its cut deletes that file: the page once took it
  // as never stored, so the cut left the file to come back at the next listing.
  void cutAfterItsRenumberingBehindItsDeletionGaveUp_data() {
    WalkRows::RecordPagesBy("file", {"gone", "still stored"});
  }
  void cutAfterItsRenumberingBehindItsDeletionGaveUp() {
    QFETCH(QString, file);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.Open({{unit, QStringLiteral("One")}, {3 * unit, QStringLiteral("Three")}}, {9 * unit}));
    QCOMPARE(walk.SelectedNumber(), unit);
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Delete());
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.TimeOut());
    if (file == QLatin1String("still stored")) WALK_STEP(walk, walk.Change(unit, QStringLiteral("One")));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record copied, another typed on, and the copy pasted back over the record copied (Replace)
  // while stores there are refused: the leave's store of the record typed on is refused, and so
  // is the paste, which never had a file. Cut (nothing of it there to delete) and renumbered onto
  // a number refused too, it keeps the number applied as a record never stored: the file under
  // its old number is the record's it replaced, which the listing after the first refusal gives
  // a row of its own. The walk's model once took the paste back to its old number: a store behind
  // the record's own deletion there stores it anew.
  void pasteOverItsSourceRefusedCutAndRenumbered_data() { WalkRows::ListPages(); }
  void pasteOverItsSourceRefusedCutAndRenumbered() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.Open(
        {{unit, QStringLiteral("One")}, {3 * unit, QStringLiteral("Three")}, {5 * unit, QStringLiteral("Five")}},
        {unit, 5 * unit, 9 * unit}));
    QCOMPARE(walk.SelectedNumber(), unit);
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Choose(walk.RowOf(5 * unit)));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Paste());
    QCOMPARE(walk.SelectedNumber(), unit);
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Choose(walk.RowOf(9 * unit)));
    WALK_CHECK(walk, walk.Check());
  }

  // A record typed on and cut: the leave's store goes out, then the cut's deletion. The store not
  // answered in time, the deletion is: the record is gone, and nothing stores it again (a New
  // once stored the edits of the record cut anew, over its deletion).
  void cutWhoseStoreIsNotAnswered_data() { WalkRows::RecordPages(); }
  void cutWhoseStoreIsNotAnswered() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.New());
    WALK_CHECK(walk, walk.Check());
  }

  // A record typed on and cut, its store refused and then its deletion too: what the store's
  // refusal says holds once the deletion has failed (the record stays listed as stored, without
  // the edits); nothing told the edits were kept, nor that they went with a deletion.
  void cutWhoseStoreAndDeletionAreRefused_data() { WalkRows::RecordPages(); }
  void cutWhoseStoreAndDeletionAreRefused() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {1}));
    QCOMPARE(walk.SelectedNumber(), qint64(1));
    QVERIFY(walk.show.proxy.CommandAtOnce(
        QStringLiteral("refuse DELETE /sdcard/") + walk.show.kShow + walk.Path(1) + u' ', QStringLiteral("REFUSING")));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const QByteArray stored = walk.show.File(walk.Path(1));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Sync());
    QCOMPARE(walk.show.File(walk.Path(1)), stored);
    QVERIFY2(walk.Rows().contains(std::pair<qint64, QString>(1, QStringLiteral("One"))),
             qPrintable(walk.Describe()));
    const QStringList told = walk.show.presenter.messages();
    QCOMPARE(told.size(), 2);
    QVERIFY2(told[0].endsWith(QLatin1String(" could not be stored.")), qPrintable(told.join(u'\n')));
    QVERIFY2(told[1].endsWith(QLatin1String(" could not be cut.")), qPrintable(told.join(u'\n')));
    const QString why = walk.show.presenter.explanations().value(0);
    QVERIFY2(why.contains(QLatin1String("The changes are not kept")), qPrintable(why));
    QVERIFY2(!why.contains(QLatin1String("go with it")) && !why.contains(QLatin1String("are kept")), qPrintable(why));
  }

  // A record renumbered onto a number whose stores are refused, then duplicated: the Duplicate
  // stores it first (refused again), and the copy is of its file where it still is, under its old
  // number (the cue page, which copies the file, once copied from the number refused, which holds
  // none).
  void duplicatedAfterItsRenumberingWasRefused_data() { WalkRows::RecordPages(); }
  void duplicatedAfterItsRenumberingWasRefused() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Duplicate(6 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
  }

  // The same with two stores of the record ahead of the copy, their replies held: renumbered
  // onto a refused number (one with no file, or another record's, replaced), then typed on; the
  // Duplicate stores it again, refused too. The copy is of its file where both left it, under its
  // old number: never of the number applied, which holds none, or the record it was to replace.
  void duplicatedBehindTwoRefusedStores_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<qint64>("onto");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows()) continue;
      QTest::addRow("%s, onto no file", qPrintable(page.name)) << page.name << qint64(9);
      QTest::addRow("%s, onto another's", qPrintable(page.name)) << page.name << qint64(5);
    }
  }
  void duplicatedBehindTwoRefusedStores() {
    QFETCH(qint64, onto);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.page.refused.contains(onto * unit));
    QCOMPARE(walk.page.files.contains(onto * unit), onto == 5);
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(onto * unit));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Duplicate(6 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record never stored, typed on and renumbered onto another record's number whose stores are
  // refused (Replace), then duplicated, the refusal come or still on its way: the copy is of the
  // record as the user has it, which has no file of its own: never of a file at its number (none:
  // the cue page, which copies files, once had its copy refused) or of the file it was to replace.
  void duplicatedNeverStoredAfterARefusedReplace_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("refusedFirst");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows()) continue;
      QTest::addRow("%s, online", qPrintable(page.name)) << page.name << false << true;
      QTest::addRow("%s, online, refusal held", qPrintable(page.name)) << page.name << false << false;
      QTest::addRow("%s, offline", qPrintable(page.name)) << page.name << true << true;
    }
  }
  void duplicatedNeverStoredAfterARefusedReplace() {
    QFETCH(bool, offline);
    QFETCH(bool, refusedFirst);
    RecordWalk walk(*WalkRows::Page(), 0, offline);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const qint64 other = 5 * unit;
    const qint64 copy = 8 * unit;
    QVERIFY(walk.page.refused.contains(other) && walk.page.files.contains(other));
    QVERIFY(!walk.page.files.contains(copy) && !walk.page.refused.contains(copy));
    const QByteArray others = walk.show.File(walk.Path(other));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.TypeName(false));
    const QString typed = walk.NameField()->text();
    WALK_STEP(walk, walk.Renumber(other));
    if (refusedFirst) {
      WALK_STEP(walk, walk.Sync());
      WALK_CHECK(walk, walk.Check());
    }
    WALK_STEP(walk, walk.Duplicate(copy));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    QCOMPARE(walk.show.File(walk.Path(other)), others);
    const bool copied = walk.show.File(walk.Path(copy)) != others;
    QVERIFY2(copied,
             copied ? "" : qPrintable(WalkRows::Failed(walk, QStringLiteral("the copy holds the other record"))));
    const bool listed = walk.Rows().contains(std::pair<qint64, QString>(copy, typed));
    QVERIFY2(listed,
             listed ? "" : qPrintable(WalkRows::Failed(walk, QStringLiteral("the copy is not listed as typed"))));
  }

  // A record never stored, typed on and applied under a number whose stores are refused, then
  // duplicated while that store is out, or after: the store is not answered in time. The page
  // cannot know whether the file was made: the copy is of the record as the user has it, made
  // either way (the cue page, which copies files, once copied the file the refused store never
  // made, and told the copy not made).
  void duplicatedBehindAnUnansweredFirstStore_data() {
    WalkRows::RecordPagesBy("duplicated", {"while the store is out", "after its time-out"});
  }
  void duplicatedBehindAnUnansweredFirstStore() {
    QFETCH(QString, duplicated);
    const bool afterTimeOut = duplicated == QLatin1String("after its time-out");
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const qint64 copy = 8 * unit;
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    QVERIFY(!walk.page.files.contains(copy) && !walk.page.refused.contains(copy));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.TypeName(false));
    const QString typed = walk.NameField()->text();
    WALK_STEP(walk, walk.Renumber(9 * unit));
    if (afterTimeOut) {
      WALK_STEP(walk, walk.TimeOut());
      WALK_STEP(walk, walk.Sync());
    }
    WALK_STEP(walk, walk.Duplicate(copy));
    if (!afterTimeOut) WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    const bool listed = walk.Rows().contains(std::pair<qint64, QString>(copy, typed));
    QVERIFY2(listed,
             listed ? "" : qPrintable(WalkRows::Failed(walk, QStringLiteral("the copy is not listed as typed"))));
  }

  // A record renumbered, its store held, then deleted or cut (the user agrees): the store and then
  // the deletion are not answered in time. The deletion is the user's last word on the record:
  // leaving it stores nothing there again, unless it held edits as it was deleted (a name typed
  // after the Apply), which stay kept. With a copy made onto its old number meanwhile, that number
  // is the copy's, and the store deletes no old file: the store's time-out once left what it sent
  // as edits of a record never stored, which the deletion's time-out kept and the leave stored.
  // So is it when the copy is not answered in time either, as it was made: a Cut's own store of
  // what was typed, given up behind the renumbering's, once took the copy's row for a listing's
  // view of its old file, went back there with its edits kept, was stored again after its
  // deletion and deleted the copy's file.
  void deletedBehindAnUnansweredRenumbering_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("typed");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows()) continue;
      for (const bool cut : {false, true}) {
        const char* way = cut ? "cut" : "deleted";
        QTest::addRow("%s, %s", qPrintable(page.name), way) << page.name << false << cut << false;
        QTest::addRow("%s, %s, copied onto its old number", qPrintable(page.name), way)
            << page.name << true << cut << false;
      }
      for (const bool cut : {false, true})
        QTest::addRow("%s, typed on and %s, copied onto its old number", qPrintable(page.name),
                      cut ? "cut" : "deleted")
            << page.name << true << cut << true;
    }
  }
  void deletedBehindAnUnansweredRenumbering() {
    QFETCH(bool, copied);
    QFETCH(bool, cut);
    QFETCH(bool, typed);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const qint64 old = walk.SelectedNumber();
    QVERIFY(!walk.page.refused.contains(8 * unit) && !walk.page.files.contains(8 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(8 * unit));
    if (copied) WALK_STEP(walk, walk.Duplicate(old));
    QCOMPARE(walk.SelectedNumber(), 8 * unit);
    if (typed) WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, cut ? walk.CopyOrCut(true) : walk.Delete());
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(3 * unit, QString(), walk.List()->recordType)));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record renumbered, its reply held, then cut or deleted under the number applied; the
  // renumbering is not answered in time, and the record is left (New, another row chosen, or
  // chosen again and left) while its deletion is out. The deletion is the user's last word on what
  // was applied: the page once took the renumbering back as edits touching the page, stored it
  // again at the leave behind the deletion, and so deleted the file under the old number the user
  // was shown the record back at.
  void leftWhileItsDeletionIsOutBehindAGivenUpRenumbering_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("leave");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows()) continue;
      for (const bool cut : {false, true})
        for (const char* leave : {"New", "another chosen", "chosen again and left"})
          QTest::addRow("%s, %s, %s", qPrintable(page.name), cut ? "cut" : "deleted", leave)
              << page.name << cut << QString::fromLatin1(leave);
    }
  }
  void leftWhileItsDeletionIsOutBehindAGivenUpRenumbering() {
    QFETCH(bool, cut);
    QFETCH(QString, leave);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(!walk.page.refused.contains(8 * unit) && !walk.page.files.contains(8 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(8 * unit));
    WALK_STEP(walk, cut ? walk.CopyOrCut(true) : walk.Delete());
    WALK_STEP(walk, walk.TimeOut());
    const auto choose = [&walk](qint64 number) {
      return walk.Choose(walk.List()->RowWithID(number, QString(), walk.List()->recordType));
    };
    if (leave == QLatin1String("New")) {
      WALK_STEP(walk, walk.New());
    } else {
      WALK_STEP(walk, choose(3 * unit));
      if (leave == QLatin1String("chosen again and left")) {
        WALK_STEP(walk, choose(unit));
        WALK_STEP(walk, choose(3 * unit));
      }
    }
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // The same history, the window left while the deletion is out: by Close or Quit, or as the
  // program quits under it or the session ends (nobody answers then). Answered, the deletion is
  // the user's last word: nothing is stored (a store of the renumbering behind it would bring the
  // record cut back); a Close or Quit goes, or asks about what the window keeps. Refused, or not
  // answered in time either, the record is back under its old number with the renumbering as
  // the user's work: a Close or Quit stays, told. Refused, the next one stores it or asks (a
  // question kept by Cancel stores nothing); not answered in time, the cut may have landed, and
  // the next one asks about it as the window's kept work, storing nothing unasked (it once
  // stored it, bringing the record cut back under the number applied), Discard letting the
  // window go with nothing stored. A quit or session end stores it once the deletion is
  // refused, unless the page asks first (the refusal leaves the file the given-up store made under
  // the number applied); not answered in time, the cut may have landed, and the end stores
  // nothing behind it. A session's end once went without the refused one, the deletion's time-out
  // giving up the leave; the ends once stored the renumbering over a cut that may have landed,
  // bringing it back under the number applied and deleting its old file, untold.
  void leftWhileItsDeletionIsOutBehindAGivenUpRenumberingByTheWindow_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("deletion");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows()) continue;
      for (const char* leave : {"Close", "Quit", "the program quitting", "the session ending"})
        for (const char* deletion : {"answered", "refused", "not answered in time"})
          QTest::addRow("%s, %s, the deletion %s", qPrintable(page.name), leave, deletion)
              << page.name << QString::fromLatin1(leave) << QString::fromLatin1(deletion);
    }
  }
  void leftWhileItsDeletionIsOutBehindAGivenUpRenumberingByTheWindow() {
    QFETCH(QString, leave);
    QFETCH(QString, deletion);
    const bool answered = deletion == QLatin1String("answered");
    const bool refused = deletion == QLatin1String("refused");
    const bool quitting = leave == QLatin1String("the program quitting");
    const bool sessionEnds = leave == QLatin1String("the session ending");
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(!walk.page.refused.contains(8 * unit) && !walk.page.files.contains(8 * unit));
    if (refused)
      QVERIFY(RefuseDeletions(walk, 8 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(8 * unit));
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.TimeOut());
    const qsizetype storesBefore = StoresAsked(walk, 8 * unit);
    // Every question of the leave kept: what it asks about stays the user's.
    walk.show.presenter.answer = RecordWalk::Button::Cancel;
    const QPointer<ShowEditorWindow> window(walk.show.window);
    QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
    // A quit asks the windows still storing after a while whether to wait: never here.
    const int notice = App::QuitNoticeMs();
    App::QuitNoticeMs() = std::numeric_limits<int>::max();
    const auto restoreNotice = qScopeGuard([notice] { App::QuitNoticeMs() = notice; });
    // The deletion out given up where it is not answered in time.
    const auto giveUp = [&]() -> QString {
      return deletion == QLatin1String("not answered in time") ? walk.TimeOut() : QString();
    };
    // The way out taken (`deletionOut`: while the deletion is), every reply let go until it ends;
    // a fault, empty when none.
    const auto away = [&](bool deletionOut) -> QString {
      if (quitting || sessionEnds) return EndUnasked(walk, quitting, QStringLiteral("DELETE"), giveUp);
      const qsizetype before = cancelled.size();
      QTest::keyClick(window.data(), leave == QLatin1String("Quit") ? Qt::Key_Q : Qt::Key_W, Qt::ControlModifier);
      if (deletionOut) {
        if (!walk.LetGoUntilAwaiting(QStringLiteral("DELETE"))) return QStringLiteral("the deletion never went out");
        if (const QString fault = giveUp(); fault.startsWith(QLatin1String("FAULT: "))) return fault;
      }
      if (!walk.RunUntil([&] { return !window || window->closed() || cancelled.size() > before; }))
        return QStringLiteral("the leave never ended");
      if (!window || window->closed()) walk.show.window = nullptr;
      return QString();
    };
    // Whether a question came from `index` on, which the walk's Cancel kept.
    const auto askedFrom = [&walk](qsizetype index) {
      for (; index < walk.show.presenter.shown.size(); ++index)
        if (walk.show.presenter.shown.at(index).cancelVisible) return true;
      return false;
    };
    // A window a leave closed goes as the test ends.
    const auto closed = qScopeGuard([&] {
      if (!walk.show.window) delete window.data();
    });
    const qsizetype from = walk.show.presenter.shown.size();
    const QString first = away(true);
    QVERIFY2(first.isEmpty(), qPrintable(walk.Account(first)));
    const bool stayed = walk.show.window;
    const QMap<QString, QByteArray> held = ShowFilesSnapshot::Files(walk.show.Folder());
    if (answered) {
      QVERIFY2(!stayed || askedFrom(from), qPrintable(walk.Account(QStringLiteral("the window stayed, asking nothing"))));
      QVERIFY2(StoresAsked(walk, 8 * unit) == storesBefore && !held.contains(walk.Path(8 * unit)),
               qPrintable(walk.Account(QStringLiteral("the record cut was stored again"))));
      QVERIFY2(held.contains(walk.Path(unit)),
               qPrintable(walk.Account(QStringLiteral("the file under the old number went"))));
      return;
    }
    if ((quitting || sessionEnds) && !refused) {
      // Not answered in time, the cut may have landed: nothing is stored behind it, the record
      // staying under its old number and on the clipboard; the quit tells that the page's
      // changes went with the window, and nobody is told at the session's end.
      QVERIFY2(StoresAsked(walk, 8 * unit) == storesBefore && !held.contains(walk.Path(8 * unit)),
               qPrintable(walk.Account(QStringLiteral("the renumbering was stored over a cut that may have landed"))));
      QVERIFY2(held.contains(walk.Path(unit)) && ClipboardHoldsTheCut(),
               qPrintable(walk.Account(QStringLiteral("the record cut went from its old number or the clipboard"))));
      const bool toldLost = Told(walk, from, QLatin1String("The changes on this page were not stored.")) &&
                            Told(walk, from, QLatin1String("Vestro Studio is quitting"));
      QVERIFY2(quitting ? toldLost : !Told(walk, from, QLatin1String("not stored")),
               qPrintable(walk.Account(QStringLiteral("not told as due that the renumbering went"))));
      return;
    }
    if (quitting || sessionEnds) {
      // Nobody is left to ask: the renumbering is stored, after the deletion's refusal, which
      // leaves the file the given-up store made there, listed: the page asks before it writes
      // over it, and nobody answering keeps it, as at any question at the end.
      const bool stored = held.contains(walk.Path(8 * unit)) &&
                          walk.page.storedName(held.value(walk.Path(8 * unit))) == walk.page.files.value(unit) &&
                          StoresAsked(walk, 8 * unit) > storesBefore;
      const bool asked = askedFrom(from) && StoresAsked(walk, 8 * unit) == storesBefore;
      QVERIFY2(stored || asked, qPrintable(walk.Account(QStringLiteral("the renumbering was not stored at the end"))));
      return;
    }
    // The deletion failed: nothing was stored behind it, and the user was told.
    QVERIFY2(stayed && StoresAsked(walk, 8 * unit) == storesBefore && walk.show.presenter.shown.size() > from,
             qPrintable(walk.Account(QStringLiteral("the window did not stay, told, storing nothing"))));
    const qsizetype again = walk.show.presenter.shown.size();
    const QString second = away(false);
    QVERIFY2(second.isEmpty(), qPrintable(walk.Account(second)));
    if (!refused) {
      // Not answered in time, the cut may have landed: the next way out stores nothing of it
      // unasked, and asks about it as the window's kept work; discarded, the window goes with
      // nothing stored, the record under its old number and on the clipboard.
      QVERIFY2(window && !window->closed() && askedFrom(again) && StoresAsked(walk, 8 * unit) == storesBefore,
               qPrintable(walk.Account(QStringLiteral("the next way out stored the renumbering unasked"))));
      walk.show.presenter.answer = RecordWalk::Button::Alternate;
      const QString third = away(false);
      QVERIFY2(third.isEmpty(), qPrintable(walk.Account(third)));
      const QMap<QString, QByteArray> left = ShowFilesSnapshot::Files(walk.show.Folder());
      QVERIFY2(!walk.show.window && StoresAsked(walk, 8 * unit) == storesBefore && !left.contains(walk.Path(8 * unit)) &&
                   left.contains(walk.Path(unit)) && ClipboardHoldsTheCut(),
               qPrintable(walk.Account(QStringLiteral("discarded, the renumbering was stored or the window stayed"))));
      return;
    }
    if (window && !window->closed()) {
      QVERIFY2(askedFrom(again), qPrintable(walk.Account(QStringLiteral("the next way out stayed, asking nothing"))));
      QVERIFY2(StoresAsked(walk, 8 * unit) == storesBefore,
               qPrintable(walk.Account(QStringLiteral("a store the user kept back by the Cancel"))));
      return;
    }
    QVERIFY2(StoresAsked(walk, 8 * unit) > storesBefore,
             qPrintable(walk.Account(QStringLiteral("the window went without the renumbering"))));
  }

  // The same history, the deletion not answered in time while the user is there, then another
  // section chosen and the page again: that leave stores nothing of the renumbering (it once
  // stored it, bringing the record cut back under the number applied and deleting its old file,
  // untold), nor does another row chosen then (it once did, untold). A Close then asks about it as
  // the window's kept work, saying the record was cut, is on the clipboard, comes back under the
  // number applied if applied, and stays under its old one if discarded (it once said only that
  // the changes may or may not have been stored); the user's own Apply stores it.
  void leftForAnotherSectionAfterItsCutWentUnanswered_data() {
    WalkRows::RecordPagesBy("then", {"Close", "Apply", "another row, Close"});
  }
  void leftForAnotherSectionAfterItsCutWentUnanswered() {
    QFETCH(QString, then);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const QString cut = CutBehindAGivenUpRenumbering(walk, unit);
    QVERIFY2(cut.isEmpty(), qPrintable(walk.Account(cut)));
    const qsizetype storesBefore = StoresAsked(walk, 8 * unit);
    ShowEditorWindow* window = walk.show.window;
    window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    QVERIFY2(walk.RunUntil([&] { return !window->leavingSection() && walk.Out() == 0; }),
             qPrintable(walk.Account(QStringLiteral("the leave never ended"))));
    QVERIFY2(StoresAsked(walk, 8 * unit) == storesBefore,
             qPrintable(walk.Account(QStringLiteral("another section stored the renumbering unasked"))));
    window->SelectItemByName(walk.item, walk.page.section);
    QVERIFY2(walk.RunUntil([&] { return !window->leavingSection(); }), "the page never came back");
    walk.panel = window->currentPanel();
    QVERIFY(walk.Settle());
    if (then == QLatin1String("Apply")) {
      QVERIFY(walk.page.applyButton(walk.panel)->isEnabled());
      QTest::mouseClick(walk.page.applyButton(walk.panel), Qt::LeftButton);
      QVERIFY(walk.Settle());
      const QMap<QString, QByteArray> held = ShowFilesSnapshot::Files(walk.show.Folder());
      QVERIFY2(StoresAsked(walk, 8 * unit) > storesBefore && held.contains(walk.Path(8 * unit)),
               qPrintable(walk.Account(QStringLiteral("the user's Apply did not store the renumbering"))));
      return;
    }
    if (then.startsWith(QLatin1String("another row"))) {
      const QString chose = ChooseAnotherStoringNothing(walk, unit, storesBefore);
      QVERIFY2(chose.isEmpty(), qPrintable(walk.Account(chose)));
    }
    const QString asked = AsksAboutTheCut(walk, unit, storesBefore, Qt::Key_W);
    QVERIFY2(asked.isEmpty(), qPrintable(walk.Account(asked)));
  }

  // The same history, another row chosen straight after the deletion's time-out: nothing of the
  // renumbering is stored (it once was, bringing the record cut back under the number applied and
  // deleting its old file, untold). A Close or Quit then asks about it as the window's kept work,
  // in words that hold whichever record is shown, the one cut chosen again among them. That other
  // record copied or cut (its deletion answered) takes the clipboard: the words say the clipboard
  // no longer holds the record cut (they once said it did, whatever was copied since).
  void anotherRowChosenAfterItsCutWentUnanswered_data() {
    WalkRows::RecordPagesBy("then", {"Close", "Quit", "chosen again, Close", "copied, Close", "cut, Close"});
  }
  void anotherRowChosenAfterItsCutWentUnanswered() {
    QFETCH(QString, then);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const QString cut = CutBehindAGivenUpRenumbering(walk, unit);
    QVERIFY2(cut.isEmpty(), qPrintable(walk.Account(cut)));
    const qsizetype storesBefore = StoresAsked(walk, 8 * unit);
    const QString chose = ChooseAnotherStoringNothing(walk, unit, storesBefore);
    QVERIFY2(chose.isEmpty(), qPrintable(walk.Account(chose)));
    if (then.startsWith(QLatin1String("chosen again"))) {
      WALK_STEP(walk, walk.Choose(walk.RowOf(unit)));
      QVERIFY(walk.Settle());
      QVERIFY2(StoresAsked(walk, 8 * unit) == storesBefore,
               qPrintable(walk.Account(QStringLiteral("the record chosen again stored the renumbering"))));
    }
    const bool taken = then.startsWith(QLatin1String("copied")) || then.startsWith(QLatin1String("cut"));
    if (taken) {
      walk.show.presenter.answer = RecordWalk::Button::Action;
      WALK_STEP(walk, walk.CopyOrCut(then.startsWith(QLatin1String("cut"))));
      QVERIFY(walk.Settle());
    }
    const QString asked =
        AsksAboutTheCut(walk, unit, storesBefore, then == QLatin1String("Quit") ? Qt::Key_Q : Qt::Key_W, !taken);
    QVERIFY2(asked.isEmpty(), qPrintable(walk.Account(asked)));
  }

  // The same history, a listing answered (so that a number is known free), then a New or a
  // Duplicate of the record shown: nothing of the renumbering is stored on the way (a Duplicate
  // once stored it, bringing the record cut back under the number applied, untold), and a Close
  // asks about it as the window's kept work.
  void newOrDuplicateAfterItsCutWentUnanswered_data() { WalkRows::RecordPagesBy("then", {"New", "Duplicate"}); }
  void newOrDuplicateAfterItsCutWentUnanswered() {
    QFETCH(QString, then);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const QString cut = CutBehindAGivenUpRenumbering(walk, unit);
    QVERIFY2(cut.isEmpty(), qPrintable(walk.Account(cut)));
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.Sync());
    const qsizetype storesBefore = StoresAsked(walk, 8 * unit);
    if (then == QLatin1String("New")) {
      WALK_STEP(walk, walk.New());
    } else {
      qint64 free = 9 * unit;
      while (walk.page.files.contains(free) || walk.page.refused.contains(free)) free += unit;
      WALK_STEP(walk, walk.Duplicate(free));
    }
    QVERIFY(walk.Settle());
    const QMap<QString, QByteArray> held = ShowFilesSnapshot::Files(walk.show.Folder());
    QVERIFY2(StoresAsked(walk, 8 * unit) == storesBefore && !held.contains(walk.Path(8 * unit)) &&
                 held.contains(walk.Path(unit)),
             qPrintable(walk.Account(then + QStringLiteral(" stored the renumbering"))));
    const QString asked = AsksAboutTheCut(walk, unit, storesBefore, Qt::Key_W);
    QVERIFY2(asked.isEmpty(), qPrintable(walk.Account(asked)));
  }

  // A record renumbered onto a number whose stores are refused, its reply held; while it is out,
  // another record of the user's takes the old number (a copy made there, the record copied and
  // pasted back there, another record renumbered there), answered as made, and the record is
  // applied again. The refusals leave the record under the number applied, never stored: the old
  // file is the other record's now. The road once took that record's row and file back as the
  // refused one's own, so the row of the copy went and the next Apply would overwrite it unasked.
  void oldNumberTakenWhileTheRenumberingIsOut_data() { WalkRows::RecordPagesBy("by", {"copy", "paste", "renumbering"}); }
  void oldNumberTakenWhileTheRenumberingIsOut() {
    QFETCH(QString, by);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const qint64 old = walk.SelectedNumber();
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const auto row = [&walk](qint64 number) {
      return walk.List()->RowWithID(number, QString(), walk.List()->recordType);
    };
    if (by == QLatin1String("paste")) WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Renumber(9 * unit));
    if (by == QLatin1String("copy")) {
      WALK_STEP(walk, walk.Duplicate(old));
    } else if (by == QLatin1String("paste")) {
      WALK_STEP(walk, walk.Paste());
    } else {
      const auto other = std::find_if(walk.page.files.keyBegin(), walk.page.files.keyEnd(),
                                      [old](qint64 number) { return number != old; });
      QVERIFY(other != walk.page.files.keyEnd());
      WALK_STEP(walk, walk.Choose(row(*other)));
      WALK_STEP(walk, walk.Renumber(old));
    }
    QCOMPARE(walk.SelectedNumber() == 9 * unit, by == QLatin1String("copy"));
    if (walk.SelectedNumber() != 9 * unit) WALK_STEP(walk, walk.Choose(row(9 * unit)));
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record copied, renumbered onto a number whose stores are refused, its reply held, and while
  // that store is out renumbered again onto a free number, then pasted back under its first number;
  // the controller refuses stores of that number, so the paste is refused. The second renumbering
  // deletes the record's file there before the paste runs: that file is the record's still, and
  // goes. It once counted as the pasted record's, was kept, and came back at the next listing as
  // a record the user had moved away.
  void oldFileKeptForAPasteRefusedBehindTheRenumbering_data() { WalkRows::RecordPages(); }
  void oldFileKeptForAPasteRefusedBehindTheRenumbering() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.page.refused.contains(5 * unit) && walk.page.files.contains(5 * unit));
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    QVERIFY(!walk.page.refused.contains(6 * unit) && !walk.page.files.contains(6 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(5 * unit)));
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Renumber(6 * unit));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record typed on and renumbered onto a number whose stores are refused, its reply held, then
  // duplicated onto its old number, where its file is: the copy is of the record as the user has
  // it, stored there. The cue page, which copies files, once answered the copy made with nothing
  // sent, listing what was typed where the file still held what it had before.
  void duplicatedOntoItsOwnFile_data() { WalkRows::RecordPages(); }
  void duplicatedOntoItsOwnFile() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const qint64 old = walk.SelectedNumber();
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.TypeName(false));
    const QString typed = walk.NameField()->text();
    WALK_STEP(walk, walk.Renumber(9 * unit));
    QCOMPARE(walk.SelectedNumber(), 9 * unit);
    WALK_STEP(walk, walk.Duplicate(old));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    const bool copied = walk.page.storedName(walk.show.File(walk.Path(old))) == typed;
    QVERIFY2(copied, copied ? "" : qPrintable(WalkRows::Failed(walk, QStringLiteral("the copy is not as typed"))));
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A new record applied, its store not answered in time though made, then renumbered: the file
  // that store made holds what it sent, so it is the record's and goes with it (it once stayed
  // behind, listing the record twice, and the next listing showed a record the user never made).
  // What another client put there since, or took away, is no file of the record's: it stays. So
  // does a file that reads as no record at all (damaged, or another tool's), whatever it leaves of
  // the copy read into.
  void renumberedAfterItsFirstStoreWentUnanswered_data() {
    WalkRows::RecordPagesBy("since", {"nothing", "another's", "taken away", "damaged"});
  }
  void renumberedAfterItsFirstStoreWentUnanswered() {
    QFETCH(QString, since);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    const qint64 made = walk.SelectedNumber();
    QVERIFY(made != 8 * unit && !walk.page.refused.contains(8 * unit) && !walk.page.files.contains(8 * unit));
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.TimeOut());
    if (since == QLatin1String("another's")) WALK_STEP(walk, walk.Change(made, QStringLiteral("Other")));
    if (since == QLatin1String("taken away")) WALK_STEP(walk, walk.Change(made, std::nullopt));
    // No record of any kind: the model knows no such file, so the folder is asked.
    const QByteArray damaged("not a record, another tool's file");
    const bool isDamaged = since == QLatin1String("damaged");
    if (isDamaged) QVERIFY(walk.show.Change(walk.Path(made), damaged));
    WALK_STEP(walk, walk.Renumber(8 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    if (isDamaged) {
      QVERIFY2(walk.show.Exists(walk.Path(made)), "the damaged file was deleted");
      QCOMPARE(walk.show.File(walk.Path(made)), damaged);
      return;
    }
    WALK_CHECK(walk, walk.Check());
  }

  // A new record applied, its store not answered in time though made, then renumbered to a number
  // whose stores the controller refuses, that store refused or not answered either: the record is
  // back under the number it was made under, where the file its first store made is its own, and
  // is listed once, as it holds it.
  void renumberedOntoARefusedNumberAfterItsFirstStoreWentUnanswered_data() {
    WalkRows::RecordPagesBy("renumbering", {"refused", "not answered"});
  }
  void renumberedOntoARefusedNumberAfterItsFirstStoreWentUnanswered() {
    QFETCH(QString, renumbering);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.Open({{1 * unit, QStringLiteral("One")}, {3 * unit, QStringLiteral("Three")}}, {8 * unit}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    const qint64 made = walk.SelectedNumber();
    QVERIFY(made != 8 * unit);
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Renumber(8 * unit));
    if (renumbering == QLatin1String("not answered")) WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    QVERIFY2(walk.Rows().size() == 3 && walk.RowOf(made) >= 0 && walk.RowOf(8 * unit) < 0, qPrintable(walk.Describe()));
  }

  // The same record renumbered onto a refused number once more while the listing's read of the
  // file its first store made still waits, that second renumbering refused or stored: the file
  // is the record's whichever store answers first, and the record is listed once.
  void renumberedTwiceWhileTheReadOfItsFirstFileWaits_data() {
    WalkRows::RecordPagesBy("second", {"refused", "stored"});
  }
  void renumberedTwiceWhileTheReadOfItsFirstFileWaits() {
    QFETCH(QString, second);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 unit = walk.page.numbers.first();
    QSet<qint64> refused{8 * unit};
    if (second == QLatin1String("refused")) refused << 9 * unit;
    QVERIFY(walk.Open({{1 * unit, QStringLiteral("One")}, {3 * unit, QStringLiteral("Three")}}, refused));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    const qint64 made = walk.SelectedNumber();
    QVERIFY(made != 8 * unit && made != 9 * unit);
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Renumber(8 * unit));
    QVERIFY2(walk.LetGoUntilAwaiting(QStringLiteral("GET /sdcard/") + walk.show.kShow + walk.Path(made)),
             qPrintable(walk.paceStop));
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    QVERIFY2(walk.Rows().size() == 3, qPrintable(walk.Describe()));
  }

  // A new record's first store given up and never made, the record renumbered onto a refused
  // number: a listing finds no file at its first number, and another new record is stored there
  // with the same bytes. The first record's next store leaves the other's file.
  void renumberedAfterItsUnmadeFileWasTakenByAnother_data() { WalkRows::RecordPages(); }
  void renumberedAfterItsUnmadeFileWasTakenByAnother() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.Open({{1 * unit, QStringLiteral("One")}, {3 * unit, QStringLiteral("Three")}}, {2 * unit}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    const qint64 first = walk.SelectedNumber();
    WALK_STEP(walk, walk.Refuse(first, true));
    WALK_STEP(walk, walk.Choose(walk.RowOf(1 * unit)));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Refuse(first, false));
    WALK_STEP(walk, walk.Choose(walk.RowOf(first)));
    WALK_STEP(walk, walk.Renumber(2 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.New());
    if (walk.SelectedNumber() != first) WALK_STEP(walk, walk.Renumber(first));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Choose(walk.RowOf(2 * unit)));
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
  }

  // A record typed on and deleted (or cut), its reply held, its row chosen again while the
  // deletion is out, then left: what was typed before the Delete goes with the record. With a
  // store of another record still out as the user typed, that store's answer stored the deleted
  // record's edits behind the deletion, bringing back the record the user had deleted.
  void chosenAgainWhileItsDeletionIsOut_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("storeOut");  // another record applied twice, the replies held, before
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows()) continue;
      for (const bool storeOut : {false, true}) {
        const char* out = storeOut ? ", another's store out" : "";
        QTest::addRow("%s, deleted%s", qPrintable(page.name), out) << page.name << false << storeOut;
        QTest::addRow("%s, cut%s", qPrintable(page.name), out) << page.name << true << storeOut;
      }
    }
  }
  void chosenAgainWhileItsDeletionIsOut() {
    QFETCH(bool, cut);
    QFETCH(bool, storeOut);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    if (storeOut) {
      WALK_STEP(walk, walk.TypeName(true));
      WALK_STEP(walk, walk.TypeName(true));
      WALK_STEP(walk, walk.Choose(walk.List()->selectedRow() + 1));
    }
    const qint64 row = walk.List()->selectedRow();
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, cut ? walk.CopyOrCut(true) : walk.Delete());
    WALK_STEP(walk, walk.Choose(row));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Choose(0));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
  }

  // A paste as new onto a number whose stores are refused, not answered in time: the page keeps
  // its row, not knowing whether the record is there. That row copied and pasted over (Replace),
  // the paste refused, typed on and applied, refused too: the page holds the record as a stored
  // one whose file is not there (a listing shows none), and a Cut stores its edits before it
  // deletes it, told. The model once held it as one never stored, to be dropped with no request.
  void cutAfterAPasteOverWhatATimeOutLeft_data() { WalkRows::ListPages(); }
  void cutAfterAPasteOverWhatATimeOutLeft() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {6, QStringLiteral("Six")}}, {7}));
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Paste());
    QCOMPARE(walk.SelectedNumber(), qint64(7));
    WALK_STEP(walk, walk.TimeOut());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
  }

  // A record kept never stored (renumbered onto a number whose stores are refused, its old number
  // pasted over meanwhile), applied again and not answered in time, then cut: the store may have
  // made its file, so its row waits for a listing, showing nothing. Cut again while that listing
  // is out, the row is not taken (the page beeps); the walk once took it for the file's record,
  // cut, and expected that file gone.
  void cutAfterItsFirstStoreWentUnanswered_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("overFile");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows() || !page.listEditor) continue;
      QTest::addRow("%s, over a file", qPrintable(page.name)) << page.name << true;
      QTest::addRow("%s, onto no file", qPrintable(page.name)) << page.name << false;
    }
  }
  void cutAfterItsFirstStoreWentUnanswered() {
    QFETCH(bool, overFile);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {5, 9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const qint64 target = overFile ? 5 : 9;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Renumber(target));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.Sync());
    if (walk.SelectedNumber() != target)
      WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(target, QString(), walk.List()->recordType)));
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
  }

  // A record typed on and deleted, the deletion not answered in time: the page keeps what was
  // typed on a record never stored, told, with Apply at hand. Another row chosen then stores it,
  // as any kept edit is stored when left; the page once held it untouched, so that Apply and
  // Revert were off and the leave stored nothing (a trip to another row and back stored it).
  void leftAfterItsDeletionWentUnanswered_data() { WalkRows::ListPages(); }
  void leftAfterItsDeletionWentUnanswered() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const qint64 row = walk.List()->selectedRow();
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Delete());
    WALK_STEP(walk, walk.TimeOut());
    QVERIFY(walk.page.applyButton(walk.panel)->isEnabled());
    WALK_STEP(walk, walk.Choose(row + 1));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record applied, its reply held, copied and pasted over itself (Replace), the copy typed on
  // unapplied: the store's answer stores what was typed behind it, as any store answered does for
  // the record shown, though the record it stored is the one the paste replaced. The walk once
  // took a store of a record no longer listed for none, and called the file changed unasked.
  void typedOnAPasteOverARecordWhoseStoreIsOut_data() { WalkRows::ListPages(); }
  void typedOnAPasteOverARecordWhoseStoreIsOut() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const qint64 shown = walk.SelectedNumber();
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Paste());
    QCOMPARE(walk.SelectedNumber(), shown);
    WALK_STEP(walk, walk.TypeName(false));
    const QString typed = walk.NameField()->text();
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    const bool stored = walk.page.storedName(walk.show.File(walk.Path(shown))) == typed;
    QVERIFY2(stored, stored ? "" : qPrintable(WalkRows::Failed(walk, QStringLiteral("what was typed is not stored"))));
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record stored (a name applied, or a Cut's own store of what was typed), its reply held, and
  // deleted behind it; the store is not answered in time, the deletion still out. What the store
  // was to put there goes with the deletion: the row shows what its file held before, which a
  // Duplicate then copies (the walk once kept the store's edits on it). What was typed on the row
  // after its deletion was asked for is the user's next word: the leave stores it anew (the page
  // once put the row back over it too, so nothing was stored and the deletion took the record);
  // what was typed before it goes with the record.
  void storeNotAnsweredAheadOfItsDeletion_data() {
    WalkRows::RecordPagesBy("then", {"deleted, typed on", "typed on, deleted", "cut, typed on", "cut, duplicated"});
  }
  void storeNotAnsweredAheadOfItsDeletion() {
    QFETCH(QString, then);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(!walk.page.refused.contains(8 * unit) && !walk.page.files.contains(8 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const qint64 row = walk.List()->selectedRow();
    const bool cut = then.startsWith(QLatin1String("cut"));
    WALK_STEP(walk, walk.TypeName(!cut));
    if (then == QLatin1String("typed on, deleted")) WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, cut ? walk.CopyOrCut(true) : walk.Delete());
    const bool typed = then.endsWith(QLatin1String("typed on"));
    if (typed) WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.TimeOut());
    if (then == QLatin1String("cut, duplicated"))
      WALK_STEP(walk, walk.Duplicate(8 * unit));
    else
      WALK_STEP(walk, walk.Choose(row + 1));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record stored (a name applied, or a Cut's own store of what was typed), deleted behind it and
  // typed on while both are out, nothing applied; the store, then the deletion, not answered in
  // time. The record's file may be there still: what was typed since the deletion was asked for
  // stays on the page, Apply at hand, and the leave stores it.
  void typedSinceItsDeletionStaysWhenItsStoreAndTheDeletionAreGivenUp_data() {
    WalkRows::RecordPagesBy("deletion", {"deleted", "cut"});
  }
  void typedSinceItsDeletionStaysWhenItsStoreAndTheDeletionAreGivenUp() {
    QFETCH(QString, deletion);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const bool cut = deletion == QLatin1String("cut");
    // The cut stores what was typed before it deletes; a delete's store is the user's Apply.
    WALK_STEP(walk, walk.TypeName(!cut));
    WALK_STEP(walk, cut ? walk.CopyOrCut(true) : walk.Delete());
    WALK_STEP(walk, walk.TypeName(false));
    const QString typed = walk.NameField()->text();
    // The queue sends one request at a time: the deletion goes out once the store ahead gave up.
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    const bool onPage = walk.NameField() && walk.NameField()->isEnabled() && walk.NameField()->text() == typed;
    QVERIFY2(onPage,
             onPage ? "" : qPrintable(WalkRows::Failed(walk, QStringLiteral("what was typed is not on the page"))));
    QVERIFY(walk.page.applyButton(walk.panel)->isEnabled());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record stored, its reply held, and deleted behind it, with something typed key by key: a
  // number the field refuses, typed after the deletion (the record's own number typed back once
  // the store gave up), or, typed before it and never applied, a number no record has or a group's
  // members, read whole or not (text that is no member list stays as typed, the group marked as
  // changed by it). Nothing of the record was typed since its deletion was asked for: the store given up
  // puts the row back to what its file held, and leaving the row stores nothing, the deletion
  // taking the record with what was typed before it. A refused number stays in the field as the
  // user goes on typing it: it never reached the record. The page once took the refused number
  // for something typed since, kept the record as the store carried it, and the leave stored that
  // behind the deletion, which brought the deleted record back; so did the number or members typed
  // before, which the note the deletion took of the record dropped. Then the refused number was
  // reset under the user's typing.
  void typedAroundADeletionIsNothingTypedSince_data() {
    WalkRows::RecordPagesBy("typed", {"refused number, after", "unapplied number, before", "members, before",
                                      "unreadable members, before"});
  }
  void typedAroundADeletionIsNothingTypedSince() {
    QFETCH(QString, typed);
    const bool refused = typed.startsWith(QLatin1String("refused"));
    const bool unreadable = typed.startsWith(QLatin1String("unreadable"));
    const bool members = unreadable || typed.startsWith(QLatin1String("members"));
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    auto* field = walk.panel->findChild<RecordNumberField*>();
    if (!field || !field->isVisible()) QSKIP("The page's numbers are typed in no number field of their own.");
    SuperTextField* membersField = MembersField(walk.panel);
    if (members && !membersField) QSKIP("The page's records have no members.");
    const auto unlisted = std::find_if(walk.page.numbers.cbegin(), walk.page.numbers.cend(),
                                       [&walk](qint64 n) { return walk.RowOf(n) < 0; });
    QVERIFY(unlisted != walk.page.numbers.cend());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const qint64 row = walk.List()->selectedRow();
    const qint64 shown = walk.SelectedNumber();
    const QString stored = walk.NameField()->text();
    WALK_STEP(walk, walk.TypeName(true));
    if (members) {
      membersField->setFocus();
      membersField->end(false);
      QTest::keyClicks(membersField, unreadable ? QStringLiteral(", x") : QStringLiteral("1-4"));
    } else if (!refused) {
      walk.page.typeNumber(walk.panel, *unlisted);
      walk.model.TypedNumber(*walk.Shown(), *unlisted);
    }
    WALK_STEP(walk, walk.Delete());
    if (refused) {
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, QStringLiteral("123456789"));
      QVERIFY(field->refused());
    }
    WALK_STEP(walk, walk.TimeOut());
    QCOMPARE(walk.NameField()->text(), stored);
    if (refused) {
      QVERIFY(field->hasFocus());
      QTest::keyClicks(field, QStringLiteral("0"));
      QCOMPARE(field->text(), QStringLiteral("1234567890"));
      walk.page.typeNumber(walk.panel, shown);
      QVERIFY(!field->refused());
    }
    WALK_STEP(walk, walk.Choose(row + 1));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A group stored, its reply held, members typed on it and never applied (a member list, or text
  // that is none), the group deleted behind the store, and other members typed since, key by key;
  // the store, then the deletion, not answered in time. The members typed before went with the
  // deletion; those typed since stay on the page, Apply at hand, and the leave stores them. The
  // page once took the members typed since for those typed before, which the deletion took: the
  // group went with its file, what was typed since dropped unasked. Then, where the text typed
  // before was no member list, it counted the group as typed on neither before nor since, the
  // group being marked changed by the text either way.
  void membersTypedSinceADeletionStayWhenItsStoreAndTheDeletionAreGivenUp_data() {
    WalkRows::RecordPagesBy("before", {"members", "unreadable members"});
  }
  void membersTypedSinceADeletionStayWhenItsStoreAndTheDeletionAreGivenUp() {
    QFETCH(QString, before);
    const bool unreadable = before.startsWith(QLatin1String("unreadable"));
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    SuperTextField* members = MembersField(walk.panel);
    if (!members) QSKIP("The page's records have no members.");
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const qint64 number = walk.SelectedNumber();
    WALK_STEP(walk, walk.TypeName(true));
    members->setFocus();
    if (unreadable) {
      members->end(false);
      QTest::keyClicks(members, QStringLiteral(", x"));
    } else {
      members->selectAll();
      QTest::keyClicks(members, QStringLiteral("1-4"));
    }
    WALK_STEP(walk, walk.Delete());
    members->setFocus();
    members->selectAll();
    QTest::keyClicks(members, QStringLiteral("9"));
    // For the model, whose records hold names only, what was typed since is the name shown.
    walk.model.Typed(*walk.Shown(), walk.NameField()->text());
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    QCOMPARE(members->text(), QStringLiteral("9"));
    QVERIFY(walk.page.applyButton(walk.panel)->isEnabled());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
    GroupResource stored(-1);
    stored.SetStringValue(walk.show.File(walk.Path(number)));
    QCOMPARE(StringConversions::GroupString(stored.mask(), 1), QStringLiteral("9"));
  }

  // A group's members typed key by key and never applied, and the group deleted, the deletion
  // refused or not answered in time: the members stay the group's, in the field with Apply at
  // hand, and Apply stores them. The page once dropped them at the Delete as text not taken into
  // the group yet, though the refusal's words say the group stays, and the time-out's that the
  // changes are kept on the page.
  void membersTypedBeforeADeletionThatFailsStay_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused") << true;
    QTest::newRow("not answered in time") << false;
  }
  void membersTypedBeforeADeletionThatFailsStay() {
    QFETCH(bool, refused);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Groups")), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    QCOMPARE(walk.SelectedNumber(), qint64(1));
    if (refused)
      QVERIFY(walk.show.proxy.CommandAtOnce(
          QStringLiteral("refuse DELETE /sdcard/") + walk.show.kShow + walk.Path(1) + u' ', QStringLiteral("REFUSING")));
    SuperTextField* members = MembersField(walk.panel);
    QVERIFY(members);
    walk.show.presenter.answer = RecordWalk::Button::Action;
    members->setFocus();
    members->selectAll();
    QTest::keyClicks(members, QStringLiteral("1-4"));
    WALK_STEP(walk, walk.Delete());
    const qsizetype told = walk.show.presenter.shown.size();
    if (!refused) WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Sync());
    QCOMPARE(walk.show.presenter.messages().mid(told),
             QStringList{refused ? "Group 1 could not be deleted." : "Group 1 may not have been deleted."});
    const QString why = walk.show.presenter.explanations().value(told);
    if (!refused) QVERIFY2(why.contains(QLatin1String("kept on the page")), qPrintable(why));
    QCOMPARE(walk.SelectedNumber(), qint64(1));
    QCOMPARE(members->text(), QStringLiteral("1-4"));
    QVERIFY(walk.page.applyButton(walk.panel)->isEnabled());
    QTest::mouseClick(walk.page.applyButton(walk.panel), Qt::LeftButton);
    WALK_STEP(walk, walk.Sync());
    GroupResource stored(-1);
    stored.SetStringValue(walk.show.File(walk.Path(1)));
    QCOMPARE(StringConversions::GroupString(stored.mask(), 1), QStringLiteral("1-4"));
  }

  // A record stored, its reply held, a name typed on it and never applied, and the record deleted
  // behind the store; since, a key typed on the name and taken back. Nothing was typed since the
  // deletion was asked for: the store's answer stores nothing behind the deletion, which takes
  // the record. The page once stored the name typed before the deletion there, as an edit made
  // while the store was out, and the deleted record came back.
  void aKeyTakenBackSinceADeletionIsNothingTyped_data() { WalkRows::RecordPages(); }
  void aKeyTakenBackSinceADeletionIsNothingTyped() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Delete());
    SuperTextField* name = walk.NameField();
    QVERIFY(name && name->isEnabled());
    name->setFocus();
    name->end(false);
    QTest::keyClicks(name, QStringLiteral("x"));
    QTest::keyClick(name, Qt::Key_Backspace);
    WALK_STEP(walk, walk.LetGo());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record stored, its reply held, and a name its file cannot hold (a zero character) pasted
  // over its name; the record deleted behind the store, which is not answered in time. The
  // deletion takes the record, and nothing is stored of it: the note the deletion takes of the
  // record, a copy through its file image, once raised out of the Delete and ended the program.
  void aRecordItsFileCannotHoldIsDeleted_data() { WalkRows::RecordPages(); }
  void aRecordItsFileCannotHoldIsDeleted() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.TypeName(true));
    SuperTextField* name = walk.NameField();
    QVERIFY(name && name->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("Zero") + QChar(0) + QStringLiteral("Held"));
    name->setFocus();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(name->text().contains(QChar(0)));
    const qsizetype from = walk.show.presenter.shown.size();
    WALK_STEP(walk, walk.Delete());
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Sync());
    QCOMPARE(walk.show.presenter.messages().mid(from).filter(QStringLiteral("cannot be stored")), QStringList{});
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A store refused or not answered in time keeps its edits, which the user then reverts, or types
  // back to what is stored key by key: that ends what the window kept. What is typed next is a new
  // edit; refused at a leave it is told and the window stays, never asked about as the kept work
  // that went (the window once took it for those edits again, and asked).
  void revertedKeptEditsTypedAnewAndRefusedAtALeave_data() {
    WalkRows::RecordPagesBy("first", {"refused", "not answered in time", "refused, its name typed back"});
  }
  void revertedKeptEditsTypedAnewAndRefusedAtALeave() {
    QFETCH(QString, first);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const qint64 shown = walk.SelectedNumber();
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    QVERIFY(!walk.page.refused.contains(8 * unit) && !walk.page.files.contains(8 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const bool typedBack = first.endsWith(QLatin1String("typed back"));
    const bool refused = first.startsWith(QLatin1String("refused"));
    if (typedBack) {
      WALK_STEP(walk, walk.Refuse(shown, true));
      WALK_STEP(walk, walk.TypeName(true));
    } else {
      WALK_STEP(walk, walk.Renumber(refused ? 9 * unit : 8 * unit));
      if (!refused) WALK_STEP(walk, walk.TimeOut());
    }
    WALK_STEP(walk, walk.Sync());
    QCOMPARE(walk.SelectedNumber(), shown);
    if (typedBack) {
      WALK_STEP(walk, walk.TypeStoredName());
      QVERIFY(!walk.page.applyButton(walk.panel)->isEnabled());
    } else {
      WALK_STEP(walk, walk.Revert());
    }
    WALK_STEP(walk, walk.TypeName(false));
    if (!typedBack) WALK_STEP(walk, walk.Refuse(shown, true));
    walk.leaveAnswer = RecordWalk::Button::Alternate;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // Edits a refusal kept (told), the page left by Close as they are: the leave stores them again,
  // refused again, and the Close asks about them; the refusal is never told a second time (the
  // store on its way makes the record look stored, which must not end what the window kept).
  void keptEditsRefusedAgainAtALeaveAreToldOnce_data() { WalkRows::RecordPages(); }
  void keptEditsRefusedAgainAtALeaveAreToldOnce() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 shown = walk.SelectedNumber();
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Refuse(shown, true));
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Sync());
    const qsizetype from = walk.show.presenter.shown.size();
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
    QStringList told;
    for (qsizetype index = from; index < walk.show.presenter.shown.size(); ++index)
      if (walk.show.presenter.shown.at(index).alternateCaption != QLatin1String("Discard Changes"))
        told << walk.show.presenter.shown.at(index).message;
    QCOMPARE(told, QStringList{});
  }

  // A record whose renumbering onto a number whose stores are refused is kept, typed on and
  // applied again (refused again), then duplicated onto the number it was given: the Duplicate
  // stores it there first, so the copy goes onto its own row, listed once (the walk once listed a
  // second record there). That row cut, and pasted over (Replace) while the refusals are out: the
  // paste takes the record's row, and refused, nothing of the record's is left but its file.
  void duplicatedOntoTheNumberItsStoreTakes_data() { WalkRows::RecordPagesBy("then", {"left", "cut and pasted over"}); }
  void duplicatedOntoTheNumberItsStoreTakes() {
    QFETCH(QString, then);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Duplicate(9 * unit));
    QCOMPARE(walk.Rows().count(std::pair<qint64, QString>(9 * unit, walk.NameField()->text())), 1);
    if (then == QLatin1String("cut and pasted over")) {
      WALK_STEP(walk, walk.CopyOrCut(true));
      WALK_STEP(walk, walk.Paste());
    }
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A new function, the page refreshed before it is stored, then typed on and saved: it stays
  // listed as the function the page shows and stores.
  void functionNewRefreshedThenSaved_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void functionNewRefreshedThenSaved() {
    QFETCH(bool, offline);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, offline);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.TypeName(true));
    // The listing the Refresh asked for may read the folder before the first store makes the file
    // and end after that store's answer: the function, stored since the ask, stays.
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function renamed onto a name whose store is refused keeps its file under the old name, and
  // New then stores it again first, the old file staying until that store is answered: New offers
  // another name, not that one. Deleted instead, the function goes with the file it has, the old
  // one: the name refused holds none.
  void functionRenameRefusedThen_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("deleted");
    for (const bool deleted : {false, true})
      for (const bool offline : {false, true})
        QTest::addRow("%s, %s", offline ? "offline" : "online", deleted ? "deleted" : "new") << offline << deleted;
  }
  void functionRenameRefusedThen() {
    QFETCH(bool, offline);
    QFETCH(bool, deleted);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, offline);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9));
    WALK_STEP(walk, walk.Sync());
    if (!deleted) {
      WALK_STEP(walk, walk.New());
      return;
    }
    WALK_STEP(walk, walk.Delete());
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    // The refused rename leaves the function stored under its old name while its row shows the
    // new one: the deletion is of the old file (once of the new name's, refused as not found
    // online, and offline nothing deleted, said or not).
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record deleted, or renumbered (its store made), while a listing asked for is on its way: the
  // listing read the folder first, and its file listed there is gone by the time it is read. No
  // row stays for it (once an empty one under the old name or number). On every page CI walks,
  // and the Functions page (renamed).
  void changedWhileAListingIsOnItsWay_data() {
    WalkRows::RecordPagesBy("change", {"deleted", "renumbered"});
    for (const char* change : {"deleted", "renumbered"})
      QTest::addRow("Functions, %s", change) << QStringLiteral("Functions") << QString::fromLatin1(change);
  }
  void changedWhileAListingIsOnItsWay() {
    QFETCH(QString, change);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, change == QLatin1String("deleted") ? walk.Delete() : walk.Renumber(8));
    WALK_CHECK(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record renumbered onto a number whose stores are refused, and typed on and applied again
  // while that store is out: the first refusal comes while the second store carries the edits on,
  // so the edits are told as kept, not lost; the second's refusal keeps them on the page. On every
  // page CI walks, and the Functions page (renamed onto a name refused).
  void refusedStoreWithAnotherBehindIt_data() {
    WalkRows::RecordPages();
    QTest::newRow("Functions") << QStringLiteral("Functions");
  }
  void refusedStoreWithAnotherBehindIt() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9));
    WALK_STEP(walk, walk.TypeName(true));
    WALK_CHECK(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function's store refused while a later store of it is out: the later store carries the edits
  // (nothing to apply, Apply off), or the function deleted since took them with it. Neither asks
  // the user to apply them again.
  void functionRefusedWithAnotherStoreBehindIt_data() {
    QTest::addColumn<bool>("deleted");
    QTest::newRow("listed") << false;
    QTest::newRow("deleted") << true;
  }
  void functionRefusedWithAnotherStoreBehindIt() {
    QFETCH(bool, deleted);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9));
    WALK_STEP(walk, walk.TypeName(true));
    if (deleted) WALK_STEP(walk, walk.Delete());
    WALK_CHECK(walk, walk.Sync());
    // The first store's refusal, told after the deletion's question where there was one.
    const QStringList told = walk.show.presenter.messages();
    const qsizetype first = told.indexOf(QRegularExpression(QStringLiteral(".* could not be stored\\.")));
    QVERIFY2(first >= 0, qPrintable(told.join(u'\n')));
    const QString why = walk.show.presenter.explanations().value(first);
    QVERIFY2(!why.contains(QLatin1String("apply them again")), qPrintable(why));
    QVERIFY2(why.contains(deleted ? QLatin1String("its deletion was asked for after them")
                                  : QLatin1String("the store asked for after this one")),
             qPrintable(why));
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function renamed onto a name refused and deleted while that store is out: at its turn the
  // deletion goes to the file the function still has, and there its answer not coming in time is
  // matched, told under the name that file holds.
  void functionDeletedBehindARefusedRenameNotAnsweredInTime() {
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9));
    WALK_STEP(walk, walk.Delete());
    QVERIFY2(walk.RunUntil([&] { return walk.show.presenter.messages().join(u'\n').contains(" could not be stored."); }),
             qPrintable(walk.paceStop));
    const QString cut = walk.TimeOut();
    walk.steps << cut;
    QVERIFY2(cut.contains(QLatin1String("(DELETE 1)")), qPrintable(WalkRows::Failed(walk, cut)));
    WALK_CHECK(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function renamed in its cell onto another's name (refused at the cell, Escape), then another
  // function chosen and renamed in its cell onto a free name: the rename is taken, to be applied.
  void functionRenamedAfterARefusedCellRename() {
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, WalkRows::PageStep(walk, "rename onto a listed name"));
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    WALK_STEP(walk, walk.Renumber(8));
    WALK_CHECK(walk, walk.Check());
    // The first cell's editor, let go at its Escape, lost the keyboard as the second opened: the
    // delegate's queued close of it once ended the second cell's edit (its Return then left it open
    // with the old name, Apply off), and where the first was deleted by then, crashed.
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function renamed, and while that store is out copied under the name it had: no copy is
  // made, and the user is told, for the name is the function's until that store is answered:
  // refused, or given up at the check that its new name is free (nothing sent), the rename leaves
  // its file there, and a copy kept under that name would be a second record of it, the one the
  // user chose by that name being either (the copy was once made, refused at its own check and
  // kept beside the function). Applied again while the first is out, the rename given up is
  // stored by the later store, which deletes the old file. Once the changes have ended, a copy of
  // another function goes onto the name where the rename freed it, and is refused, told, where it
  // did not.
  void functionCopiedOntoTheNameItsRenameLeaves_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("rename");
    for (const bool offline : {false, true})
      for (const char* rename : {"stored", "refused", "given up", "given up, applied again"})
        if (!offline || !QByteArray(rename).startsWith("given up"))
          QTest::addRow("%s, rename %s", offline ? "offline" : "online", rename) << offline << QString::fromLatin1(rename);
  }
  void functionCopiedOntoTheNameItsRenameLeaves() {
    QFETCH(bool, offline);
    QFETCH(QString, rename);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, offline);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    const bool refused = rename == QLatin1String("refused");
    WALK_STEP(walk, walk.Renumber(refused ? 9 : 7));
    if (rename.endsWith(QLatin1String("applied again"))) WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Duplicate(1));
    if (!walk.steps.constLast().contains(QLatin1String("refused, told")))
      QFAIL(qPrintable(WalkRows::Failed(walk, QStringLiteral("the copy onto the name being left was not refused"))));
    if (rename.startsWith(QLatin1String("given up"))) {
      const QString cut = walk.TimeOut();
      walk.steps << cut;
      if (!cut.contains(QLatin1String("(the check of 7)"))) QFAIL(qPrintable(WalkRows::Failed(walk, cut)));
    }
    WALK_CHECK(walk, walk.Sync());
    const bool freed = rename == QLatin1String("stored") || rename.endsWith(QLatin1String("applied again"));
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    WALK_STEP(walk, walk.Duplicate(1));
    if (walk.steps.constLast().contains(QLatin1String("refused, told")) == freed)
      QFAIL(qPrintable(WalkRows::Failed(walk, freed ? QStringLiteral("the copy onto the name freed was refused")
                                                    : QStringLiteral("the copy onto the function's name was made"))));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function renamed onto a name whose store is refused, kept with that name in its cell, and
  // another copied under it: no copy is made, a second record of that name, and the user is told
  // why, the sheet having gone (the page once only beeped).
  void functionCopiedOntoANameAnotherHolds_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void functionCopiedOntoANameAnotherHolds() {
    QFETCH(bool, offline);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, offline);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    WALK_STEP(walk, walk.Duplicate(9));
    if (!walk.steps.constLast().contains(QLatin1String("refused, told")))
      QFAIL(
          qPrintable(WalkRows::Failed(walk, QStringLiteral("the copy onto the name the other holds was not refused"))));
    WALK_CHECK(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A new function renamed onto a name whose store is refused, saved: never stored, it has no name
  // but the one typed, and stays listed under it with what was typed, kept and asked about at the
  // leave (the walk's model once put it back under the name New gave it).
  void functionNewRenamedThenRefused_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void functionNewRenamedThenRefused() {
    QFETCH(bool, offline);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, offline);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Renumber(9));
    WALK_CHECK(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function's copy whose store is refused stays listed, the user's to store again: the window
  // holds it as work not stored, so a Close asks before it goes, whichever function is shown.
  void functionCopyRefusedIsAskedAboutAtTheLeave_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("away");
    QTest::newRow("online, as left") << false << false;
    QTest::newRow("online, another chosen") << false << true;
    QTest::newRow("offline, as left") << true << false;
    QTest::newRow("offline, another chosen") << true << true;
  }
  void functionCopyRefusedIsAskedAboutAtTheLeave() {
    QFETCH(bool, offline);
    QFETCH(bool, away);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, offline);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {9}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Duplicate(9));
    WALK_STEP(walk, walk.Sync());
    if (away) WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // The function shown goes (deleted, or online its file taken away by another client and the
  // page refreshed): nothing is chosen, and a click on the row after it chooses that function and
  // shows it (the highlight once moved onto that row, showing nothing, and the click chose nothing).
  void functionGoneThenTheNextRowChosen_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("online, deleted") << false << true;
    QTest::newRow("online, taken away") << false << false;
    QTest::newRow("offline, deleted") << true << true;
  }
  void functionGoneThenTheNextRowChosen() {
    QFETCH(bool, offline);
    QFETCH(bool, deleted);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, offline);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}, {5, QStringLiteral("Five")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    if (deleted) {
      WALK_STEP(walk, walk.Delete());
    } else {
      WALK_STEP(walk, walk.Change(3, std::nullopt));
      WALK_STEP(walk, walk.Refresh());
    }
    WALK_CHECK(walk, walk.Sync());
    QCOMPARE(walk.page.view.chosen(walk.panel), qint64(-1));
    WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
    QCOMPARE(walk.page.shownText(walk.panel), QStringLiteral("Five"));
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function typed on and deleted, the deletion not answered in time: whether its file went only
  // a listing tells, and what was typed on it is kept, listed and asked about at the leave (the
  // page once dropped it, and the next Refresh brought back only what the file held).
  void functionTypedOnDeletedNotAnsweredInTime() {
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Delete());
    QVERIFY2(walk.LetGoUntilAwaiting(QStringLiteral("DELETE")), qPrintable(walk.paceStop));
    const QString cut = walk.TimeOut();
    walk.steps << cut;
    if (!cut.contains(QLatin1String("(DELETE 1)"))) QFAIL(qPrintable(WalkRows::Failed(walk, cut)));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function typed on and deleted, and a new function made while the deletion is out: the new
  // one is not given the deleted one's name, which the deletion not answered in time gives back
  // with what was typed (the two once shared it, and the kept work was lost at the next listing).
  void functionDeletedThenANewOneWhileItIsOut() {
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Delete());
    QVERIFY2(walk.LetGoUntilAwaiting(QStringLiteral("DELETE")), qPrintable(walk.paceStop));
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.TypeName(false));
    const QString cut = walk.TimeOut();
    walk.steps << cut;
    if (!cut.contains(QLatin1String("(DELETE 1)"))) QFAIL(qPrintable(WalkRows::Failed(walk, cut)));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function renamed whose store under the new name, or the deletion of its old file after it,
  // the controller made without answering in time; then another function chosen, which stores the
  // rename again, and the list read again. The file under the new name holds what the rename sent:
  // it is the function's own, so that store goes there (the user was once told the show already
  // held a function of that name) and takes the old file away: the function is listed once.
  void functionRenameNotAnsweredInTimeThenAnotherChosen_data() {
    QTest::addColumn<QString>("held");
    QTest::newRow("store") << QStringLiteral("PUT");
    QTest::newRow("deletion") << QStringLiteral("DELETE");
  }
  void functionRenameNotAnsweredInTimeThenAnotherChosen() {
    QFETCH(QString, held);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(7));
    QVERIFY2(walk.LetGoUntilAwaiting(held), qPrintable(walk.paceStop));
    const QString cut = walk.TimeOut();
    walk.steps << cut;
    if (!cut.contains(QStringLiteral("(%1 %2)").arg(held).arg(held == QLatin1String("PUT") ? 7 : 1)))
      QFAIL(qPrintable(WalkRows::Failed(walk, cut)));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function applied where its stores are refused, the refusal not answered in time, then
  // renamed away and that store answered: its old file is gone with the deletion the rename made,
  // so the name is free for a copy (the page once held it as one the unanswered store may have
  // written to, and refused the copy until the next listing).
  void functionRenamedAwayFromAnUnansweredStore() {
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, false);
    QVERIFY(walk.Open());
    QVERIFY(walk.page.refused.contains(5) && walk.page.files.contains(5));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
    WALK_STEP(walk, walk.TypeName(true));
    QVERIFY2(walk.LetGoUntilAwaiting(QStringLiteral("PUT")), qPrintable(walk.paceStop));
    const QString cut = walk.TimeOut();
    walk.steps << cut;
    if (!cut.contains(QLatin1String("(PUT 5)"))) QFAIL(qPrintable(WalkRows::Failed(walk, cut)));
    WALK_STEP(walk, walk.Renumber(7));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Duplicate(5));
    WALK_CHECK(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A function typed on and deleted, the deletion refused: it is listed again with what was typed,
  // to be applied or let go (the next listing once brought back only what its file held).
  void functionTypedOnDeletionRefused() {
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    QVERIFY(RefuseDeletions(walk, 1));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Delete());
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Sync());
    // The walk's model knows no refused deletion: what the page holds is asked of it alone.
    const qint64 row = walk.RowOf(1);
    QVERIFY2(row >= 0, qPrintable(walk.Account(QStringLiteral("the function refused its deletion is not listed"))));
    WALK_STEP(walk, walk.Choose(row));
    QCOMPARE(walk.page.shownText(walk.panel), QStringLiteral("N1"));
    // Close stores it, shown and touched.
    const QPointer<ShowEditorWindow> window(walk.show.window);
    QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
    walk.show.presenter.answer = RecordWalk::Button::Cancel;
    QTest::keyClick(window.data(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY2(walk.RunUntil([&] { return !window || window->closed() || !cancelled.isEmpty(); }), qPrintable(walk.paceStop));
    if (!window || window->closed()) walk.show.window = nullptr;
    QVERIFY2(!walk.show.window, "Close did not end");
    delete window.data();
    const QByteArray held = ShowFilesSnapshot::Files(walk.show.Folder()).value(walk.Path(1));
    QVERIFY2(held.contains("N1"), held.constData());
  }

  // Duplicate asked for while the folder's listing is on its way is refused (no name is known to
  // be free): nothing is copied, and the function shown, never stored, is not stored for it
  // either: it stays the user's to save or cancel.
  void functionDuplicateRefusedWhileListingStoresNothing_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
  }
  void functionDuplicateRefusedWhileListingStoresNothing() {
    QFETCH(bool, offline);
    RecordWalk walk(*WalkPages::Named(QStringLiteral("Functions")), 0, offline);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.New());
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, WalkRows::PageStep(walk, "duplicate"));
    if (!walk.show.presenter.messages().join(u'\n').contains(QLatin1String("No name is known to be free")))
      QFAIL(qPrintable(WalkRows::Failed(walk, QStringLiteral("the copy was not refused"))));
    WALK_CHECK(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    walk.leaveAnswer = RecordWalk::Button::Cancel;
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }
  // A record copied and pasted over itself twice (Replace), typed on and applied, then renumbered
  // onto a number whose stores are refused, every reply held; a listing meanwhile gives its old
  // file a row, and it is cut. The first paste, answered as made, wrote the old file, but the
  // record's own paste and store wrote it after: the refusal leaves the record its old file,
  // back under its number with the renumbering kept, which the cut (of nothing of it) leaves and
  // Quit asks about. The road once took that file for the first paste's, kept the record as one
  // never stored under the number refused, and the cut took it away with its edits, unasked.
  void renumberingRefusedAfterItsOwnStoresOverAPaste_data() { WalkRows::RecordPages(); }
  void renumberingRefusedAfterItsOwnStoresOverAPaste() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Refresh());
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Quit));
  }

  // A record renumbered onto a number whose stores are refused, its reply held, typed on and
  // reverted: it shows what that store sent, and another row chosen stores nothing more. The store
  // not answered in time is told once, as such; the walk's model once took the Revert to leave
  // what was typed to be stored, and asked to be told of a second refusal.
  void revertedBackToItsStoreOnItsWay_data() { WalkRows::RecordPages(); }
  void revertedBackToItsStoreOnItsWay() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Revert());
    WALK_STEP(walk, walk.Choose(walk.RowOf(3 * unit)));
    WALK_STEP(walk, walk.TimeOut());
    WALK_CHECK(walk, walk.Check());
  }

  // A copy pasted over a listed record (Replace) where stores are refused, typed on and applied
  // while the paste is on its way: both are refused. The record is one never stored now, its edits
  // kept on a row the page does not read; the walk's model once took the file it was pasted over
  // for its stored copy, and waited for that row to be read.
  void appliedOnARefusedPasteOverAListedRecord_data() { WalkRows::ListPages(); }
  void appliedOnARefusedPasteOverAListedRecord() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    QVERIFY(walk.page.refused.contains(5) && walk.page.files.contains(5));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(5)));
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Choose(walk.RowOf(1)));
    WALK_STEP(walk, walk.Renumber(5));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.TimeOut());
    WALK_CHECK(walk, walk.Check());
  }

  // A new record whose first store was refused, its edits kept, is copied onto by a Duplicate the
  // user agrees to: the copy on its way gives it a file. Deleted or cut before the copy is
  // answered, the deletion goes out behind the copy and takes it away; the record was once dropped
  // as one never stored, with no request, and the copy then came under the number the user had
  // deleted.
  void deletedWhileACopyOntoItIsOut_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("cut");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows()) continue;
      for (const bool offline : {false, true})
        for (const bool cut : {false, true})
          QTest::addRow("%s, %s, %s", qPrintable(page.name), offline ? "offline" : "online", cut ? "cut" : "deleted")
              << page.name << offline << cut;
    }
  }
  void deletedWhileACopyOntoItIsOut() {
    QFETCH(bool, offline);
    QFETCH(bool, cut);
    RecordWalk walk(*WalkRows::Page(), 0, offline);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const qint64 made = 6 * unit;
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Refuse(made, true));
    WALK_STEP(walk, walk.New());
    QCOMPARE(walk.SelectedNumber(), made);
    WALK_STEP(walk, walk.Choose(walk.RowOf(unit)));
    // Typed on, the record chosen stays chosen as the refusal comes.
    WALK_STEP(walk, walk.TypeName(false));
    WALK_STEP(walk, walk.Refuse(made, false));
    QCOMPARE(walk.SelectedNumber(), unit);
    WALK_STEP(walk, walk.Duplicate(made));
    WALK_STEP(walk, walk.Choose(walk.RowOf(made)));
    WALK_STEP(walk, cut ? walk.CopyOrCut(true) : walk.Delete());
    WALK_CHECK(walk, walk.Check());
  }

  // A record whose renumbering onto a number whose stores are refused is kept, then cut: the cut
  // stores it first, refused again, and deletes the number applied. That store is not answered in
  // time while the deletion is still out: the record is back under its number with the
  // renumbering kept, and the deletion is the user's last word on it until it is answered. A
  // leave meanwhile stores nothing of it; once the deletion has come (of nothing of the
  // record's), the renumbering is the user's kept work again. The page once stored it at the
  // leave, behind the deletion, bringing the record cut back under the number applied.
  void keptRenumberingLeftWhileItsCutIsOut_data() { WalkRows::RecordPages(); }
  void keptRenumberingLeftWhileItsCutIsOut() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.AwayAndBack());
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }
  // A record renumbered, then cut or deleted: the store onto the number applied (the cut's own of a
  // renumbering kept after a refusal, or the renumbering's) is not answered in time, the record is
  // back under its number, and the deletion at the number applied is done. The deletion was the
  // user's last word on that number: the record is as stored under its own, nothing of it kept,
  // and neither leaving it nor closing the window asks, or stores it there again; its file (and
  // the clipboard a cut filled) hold it still. The window once kept the renumbering on the record
  // after the deletion, Close asked about it, and a leave of the record stored it behind the
  // deletion. A name typed on the record after the deletion went out is the user's next word: it
  // is kept, stored by the leave or asked about, never dropped with the renumbering.
  void cutWhereAGivenUpStoreWent_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("history");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("typedSince");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows()) continue;
      for (const char* history : {"kept after a refusal, another chosen", "kept after a refusal, Close",
                                  "given up, another chosen", "given up, Close"})
        for (const bool cut : {true, false}) {
          // A Delete stores nothing first: a renumbering kept after a refusal is deleted under
          // its own number, no store of it out.
          if (!cut && QByteArray(history).startsWith("kept")) continue;
          for (const bool typedSince : {false, true})
            QTest::addRow("%s, %s, %s%s", qPrintable(page.name), history, cut ? "cut" : "deleted",
                          typedSince ? ", typed on since" : "")
                << page.name << QString::fromLatin1(history) << cut << typedSince;
        }
    }
  }
  void cutWhereAGivenUpStoreWent() {
    QFETCH(QString, history);
    QFETCH(bool, cut);
    QFETCH(bool, typedSince);
    const bool refused = history.startsWith(QLatin1String("kept after a refusal"));
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const qint64 applied = (refused ? 9 : 8) * unit;
    QVERIFY(walk.page.refused.contains(applied) == refused && !walk.page.files.contains(applied));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(applied));
    if (refused) WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, cut ? walk.CopyOrCut(true) : walk.Delete());
    WALK_STEP(walk, walk.TimeOut());
    QString typed;
    if (typedSince) {
      WALK_STEP(walk, walk.TypeName(false));
      QVERIFY2(walk.steps.last().startsWith(QLatin1String("typed name ")),
               qPrintable(walk.Account(QStringLiteral("no record shown to type on"))));
      typed = QStringLiteral("N%1").arg(walk.names);
    }
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    const qsizetype stores = StoresAsked(walk, applied);
    const qsizetype from = walk.show.presenter.shown.size();
    if (history.endsWith(QLatin1String("another chosen"))) {
      WALK_STEP(walk, walk.Choose(walk.List()->RowWithID(3 * unit, QString(), walk.List()->recordType)));
      WALK_STEP(walk, walk.Sync());
      WALK_CHECK(walk, walk.Check());
    }
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
    bool asked = false;
    for (qsizetype index = from; index < walk.show.presenter.shown.size(); ++index)
      asked = asked || walk.show.presenter.shown.at(index).cancelVisible;
    const QMap<QString, QByteArray> held = ShowFilesSnapshot::Files(walk.show.Folder());
    if (typedSince) {
      // Stored where the leave put it, or asked about at the Close.
      const bool stored = std::any_of(held.cbegin(), held.cend(),
                                      [&](const QByteArray& file) { return walk.page.storedName(file) == typed; });
      QVERIFY2(stored || asked, qPrintable(walk.Account(QStringLiteral("the name typed since went unasked"))));
      return;
    }
    QVERIFY2(!asked, qPrintable(walk.Account(QStringLiteral("asked at the Close"))));
    QVERIFY2(StoresAsked(walk, applied) == stores && !held.contains(walk.Path(applied)),
             qPrintable(walk.Account(QStringLiteral("the record deleted was stored again"))));
    QVERIFY2(held.contains(walk.Path(unit)) &&
                 walk.page.storedName(held.value(walk.Path(unit))) == walk.page.files.value(unit),
             qPrintable(walk.Account(QStringLiteral("the record's file under its number went"))));
    if (!cut) return;
    QVERIFY2(ClipboardHoldsTheCut(), qPrintable(walk.Account(QStringLiteral("the clipboard lost the record cut"))));
  }

  // A copy pasted over a listed record (Replace) onto a number whose stores are refused, typed on
  // and applied behind the paste, refused too, then cut once the number takes stores: the page
  // holds the record over the file it was pasted over, its edits kept against it, and the cut
  // stores them before it deletes that file. The walk's model once held the record as one never
  // stored, to be dropped with nothing sent, and then listed the file it was pasted over again.
  void cutOfARefusedPasteTypedOn_data() { WalkRows::ListPages(); }
  void cutOfARefusedPasteTypedOn() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {3}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Paste());
    walk.show.presenter.answer = RecordWalk::Button::Alternate;
    WALK_STEP(walk, walk.TypeName(true));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Refuse(3, false));
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Refresh());
    WALK_CHECK(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
  }

  // A copy pasted (Replace) over a record whose file was stored anew since the copy was taken,
  // onto a number whose stores are refused, typed on and applied behind the paste, refused too:
  // the page holds the file as the record's stored copy, the edits kept over it, and Revert brings
  // back what the file holds, not what was pasted, as a Duplicate of it then shows. The walk's
  // model once took the refused store back to the paste's content as its stored copy.
  void revertOfARefusedPasteTypedOn_data() { WalkRows::ListPages(); }
  void revertOfARefusedPasteTypedOn() {
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open({{1, QStringLiteral("One")}, {3, QStringLiteral("Three")}}, {}));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(3)));
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Refuse(3, true));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_CHECK(walk, walk.Sync());
    WALK_STEP(walk, walk.Revert());
    WALK_STEP(walk, walk.Duplicate(5));
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A copy pasted onto a number whose stores are refused, over a listed record (Replace) or onto
  // the number a renumbering away, refused too, left to it, then deleted or cut while the paste is
  // out, and typed on and applied, refused too: the deletion found nothing of the record's there
  // and sent nothing, so the record typed on since has no file, and a Cut of it drops it, the file
  // there listed again. The walk's model once gave the record that file as its stored copy at the
  // paste's refusal, typed on since, and expected the Cut to delete it, or the row to be read.
  void pastedDeletedThenTypedOn_data() {
    WalkRows::RecordPagesBy("pasted", {"over a listed record, deleted", "where a renumbering left, cut"});
  }
  void pastedDeletedThenTypedOn() {
    QFETCH(QString, pasted);
    const bool left = pasted.startsWith(QLatin1String("where a renumbering left"));
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const qint64 number = (left ? 3 : 5) * unit;
    QVERIFY(walk.page.refused.contains(5 * unit) && walk.page.files.contains(5 * unit));
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    if (left) WALK_STEP(walk, walk.Refuse(number, true));
    WALK_STEP(walk, walk.Choose(walk.RowOf(number)));
    WALK_STEP(walk, walk.CopyOrCut(false));
    if (left) WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, left ? walk.CopyOrCut(true) : walk.Delete());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.Refuse(number, false));
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
  }

  // A record typed on and applied onto a number whose stores are refused, copied, and, its store
  // out, overwritten by another record renumbered onto its number (the user agreeing), over which
  // the copy is then pasted (Replace), refused too: the file there is the one the user agreed to
  // overwrite, no record's now, and the paste lands as on a free number. Typed on and applied,
  // refused again, then cut: the record pasted is one never stored, dropped with nothing sent, and
  // the file it was pasted over is listed again. The page once took the paste, refused, for the
  // heir of that file, as if the store of the record overwritten had renumbered it away, and the
  // cut deleted the file.
  void pasteOverARecordOverwrittenCut_data() {
    WalkRows::RecordPagesBy("store", {"its store out", "its store answered"});
  }
  void pasteOverARecordOverwrittenCut() {
    QFETCH(QString, store);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.page.refused.contains(5 * unit) && walk.page.files.contains(5 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Choose(walk.RowOf(5 * unit)));
    WALK_STEP(walk, walk.TypeName(true));
    if (store == QLatin1String("its store answered")) WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.CopyOrCut(false));
    WALK_STEP(walk, walk.Choose(walk.RowOf(3 * unit)));
    WALK_STEP(walk, walk.Renumber(5 * unit));
    WALK_STEP(walk, walk.Paste());
    WALK_STEP(walk, walk.TypeName(true));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.Sync());
    WALK_CHECK(walk, walk.Check());
    WALK_CHECK(walk, walk.Leave(RecordWalk::Way::Close));
    const QMap<QString, QByteArray> held = ShowFilesSnapshot::Files(walk.show.Folder());
    QVERIFY2(held.contains(walk.Path(5 * unit)) &&
                 walk.page.storedName(held.value(walk.Path(5 * unit))) == walk.page.files.value(5 * unit),
             qPrintable(walk.Account(QStringLiteral("the file pasted over went"))));
  }

  // The same kept renumbering with its cut out, the window ending with nobody to answer: the
  // program quitting under it, or the session ending, the controller taking the number's stores
  // from then on. The deletion refused, the renumbering is the user's work: it is stored then,
  // never while the deletion is out (a refusal as it came once gave up the ending's leave, and the
  // window went without it). Not answered in time, the cut may have landed: nothing is stored
  // behind it (the end once stored the renumbering again, bringing the cut record back under the
  // number applied and deleting its old file, untold), and the quit tells that the page's changes
  // went with the window.
  void keptRenumberingEndedWhileItsCutIsOut_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("quitting");
    QTest::addColumn<QString>("deletion");
    for (const WalkPage& page : WalkPages::All()) {
      if (!page.InSharedRows()) continue;
      for (const bool quitting : {true, false})
        for (const char* deletion : {"refused", "not answered in time"})
          QTest::addRow("%s, %s, the deletion %s", qPrintable(page.name),
                        quitting ? "the program quitting" : "the session ending", deletion)
              << page.name << quitting << QString::fromLatin1(deletion);
    }
  }
  void keptRenumberingEndedWhileItsCutIsOut() {
    QFETCH(bool, quitting);
    QFETCH(QString, deletion);
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    if (deletion == QLatin1String("refused"))
      QVERIFY(RefuseDeletions(walk, 9 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.TimeOut());
    // The renumbering's Apply and the cut's store.
    QCOMPARE(StoresAsked(walk, 9 * unit), qsizetype(2));
    QVERIFY(walk.show.Refuse(walk.Path(9 * unit), false));
    const qsizetype from = walk.show.presenter.shown.size();
    const QString fault = EndUnasked(walk, quitting, QStringLiteral("DELETE"), [&]() -> QString {
      // Nothing of the record's goes out behind its deletion.
      if (StoresAsked(walk, 9 * unit) != 2) return QStringLiteral("FAULT: a store behind the deletion");
      return deletion == QLatin1String("not answered in time") ? walk.TimeOut() : QString();
    });
    QVERIFY2(fault.isEmpty(), qPrintable(walk.Account(fault)));
    const QMap<QString, QByteArray> held = ShowFilesSnapshot::Files(walk.show.Folder());
    if (deletion == QLatin1String("refused")) {
      QVERIFY2(StoresAsked(walk, 9 * unit) == 3 && held.contains(walk.Path(9 * unit)) &&
                   walk.page.storedName(held.value(walk.Path(9 * unit))) == walk.page.files.value(unit),
               qPrintable(walk.Account(QStringLiteral("the renumbering was not stored at the end"))));
      return;
    }
    QVERIFY2(StoresAsked(walk, 9 * unit) == 2 && !held.contains(walk.Path(9 * unit)),
             qPrintable(walk.Account(QStringLiteral("the renumbering was stored over a cut that may have landed"))));
    QVERIFY2(held.contains(walk.Path(unit)) &&
                 walk.page.storedName(held.value(walk.Path(unit))) == walk.page.files.value(unit) &&
                 ClipboardHoldsTheCut(),
             qPrintable(walk.Account(QStringLiteral("the record cut went from its old number or the clipboard"))));
    QVERIFY2(Told(walk, from, QLatin1String("The changes on this page were not stored.")) == quitting,
             qPrintable(walk.Account(QStringLiteral("not told as due that the renumbering went"))));
  }

  // The same kept renumbering, its cut's deletion not answered in time while the user is there
  // (the controller taking the number's stores by then), then applied by the user: that Apply
  // stores the record after the deletion, so it no longer goes with the window as one behind a
  // deletion that may have landed. Its own store not answered in time as the window ends with
  // nobody to answer, the end sends it again, as any plain store. It once went with the window,
  // the record left under both numbers and the quit telling the page's changes were not stored.
  void renumberingAppliedAfterItsCutWentUnanswered_data() {
    WalkRows::RecordPagesBy("end", {"the program quitting", "the session ending"});
  }
  void renumberingAppliedAfterItsCutWentUnanswered() {
    QFETCH(QString, end);
    const bool quitting = end == QLatin1String("the program quitting");
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    QVERIFY(walk.page.refused.contains(9 * unit) && !walk.page.files.contains(9 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, walk.Renumber(9 * unit));
    WALK_STEP(walk, walk.Sync());
    WALK_STEP(walk, walk.CopyOrCut(true));
    WALK_STEP(walk, walk.TimeOut());
    QVERIFY(walk.show.Refuse(walk.Path(9 * unit), false));
    QVERIFY2(walk.LetGoUntilAwaiting(QStringLiteral("DELETE")), qPrintable(walk.Account(QStringLiteral("no deletion"))));
    WALK_STEP(walk, walk.TimeOut());
    WALK_STEP(walk, walk.Sync());
    QVERIFY(walk.page.applyButton(walk.panel)->isEnabled());
    QTest::mouseClick(walk.page.applyButton(walk.panel), Qt::LeftButton);
    const qsizetype storesBefore = StoresAsked(walk, 9 * unit);
    const int notice = App::QuitNoticeMs();
    App::QuitNoticeMs() = std::numeric_limits<int>::max();
    const auto restoreNotice = qScopeGuard([notice] { App::QuitNoticeMs() = notice; });
    const qsizetype from = walk.show.presenter.shown.size();
    const QString fault = EndUnasked(walk, quitting, QStringLiteral("PUT"), [&walk] { return walk.TimeOut(); });
    QVERIFY2(fault.isEmpty(), qPrintable(walk.Account(fault)));
    const QMap<QString, QByteArray> held = ShowFilesSnapshot::Files(walk.show.Folder());
    QVERIFY2(StoresAsked(walk, 9 * unit) > storesBefore && held.contains(walk.Path(9 * unit)) &&
                 walk.page.storedName(held.value(walk.Path(9 * unit))) == walk.page.files.value(unit) &&
                 !held.contains(walk.Path(unit)),
             qPrintable(walk.Account(QStringLiteral("the Apply's store not answered in time was not sent again"))));
    QVERIFY2(!Told(walk, from, QLatin1String("The changes on this page were not stored.")),
             qPrintable(walk.Account(QStringLiteral("told the page's changes were not stored"))));
  }

  // A store out as the window ends with nobody to answer (the program quitting under it, or the
  // session ending), not answered in time: no deletion of the record is behind it, so what it
  // carried, back on the page, is sent again by the end's next round and stored, a name typed or
  // a renumbering alike (its old file going then). The quit tells nothing to apply again.
  void storeUnansweredAsTheWindowEnds_data() {
    WalkRows::RecordPagesBy("end", {"the program quitting, a name typed", "the program quitting, renumbered",
                                    "the session ending, a name typed", "the session ending, renumbered"});
  }
  void storeUnansweredAsTheWindowEnds() {
    QFETCH(QString, end);
    const bool quitting = end.startsWith(QLatin1String("the program quitting"));
    const bool renumbered = end.endsWith(QLatin1String("renumbered"));
    RecordWalk walk(*WalkRows::Page(), 0, false);
    QVERIFY(walk.Open());
    const qint64 unit = walk.page.numbers.first();
    const qint64 target = renumbered ? 8 * unit : unit;
    QVERIFY(!walk.page.refused.contains(8 * unit) && !walk.page.files.contains(8 * unit));
    walk.show.presenter.answer = RecordWalk::Button::Action;
    WALK_STEP(walk, renumbered ? walk.Renumber(8 * unit) : walk.TypeName(true));
    const QString name = renumbered ? walk.page.files.value(unit) : QStringLiteral("N1");
    // A quit asks the windows still storing after a while whether to wait: never here.
    const int notice = App::QuitNoticeMs();
    App::QuitNoticeMs() = std::numeric_limits<int>::max();
    const auto restoreNotice = qScopeGuard([notice] { App::QuitNoticeMs() = notice; });
    const QString fault = EndUnasked(walk, quitting, QStringLiteral("PUT"), [&walk] { return walk.TimeOut(); });
    QVERIFY2(fault.isEmpty(), qPrintable(walk.Account(fault)));
    const QMap<QString, QByteArray> held = ShowFilesSnapshot::Files(walk.show.Folder());
    // The Apply's store, and the end's.
    QVERIFY2(StoresAsked(walk, target) == 2 && held.contains(walk.Path(target)) &&
                 walk.page.storedName(held.value(walk.Path(target))) == name,
             qPrintable(walk.Account(QStringLiteral("the store not answered in time was not sent again at the end"))));
    QVERIFY2(!renumbered || !held.contains(walk.Path(unit)),
             qPrintable(walk.Account(QStringLiteral("the renumbering left the file under the old number"))));
  }
};

VS_TEST(RecordWalkFoundTest)
#include "RecordWalkFound_test.moc"
