// Histories of the cue page in which the user's steps and the controller's replies interleave: a
// reply held while the user types, chooses, makes a new cue or duplicates one, a store refused or
// not answered in time. Each ends with what the user did in the files and the list: every applied
// edit in its file or told and kept, every listed cue in one row with what its file holds, no file
// changed that the user did not change, and Close asking exactly when the window keeps an edit.
#include <QClipboard>
#include <QDialog>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "CueEditorTestSupport.h"
#include "HistorySteps.h"
#include "ZoneSettingsSupport.h"
#include "CueListTexts.h"
#include "ChannelGroups.h"
#include "CueStackDialogs.h"
#include "CueZonePanel.h"
#include "CuePropertiesPanel.h"
#include "EventLoopWait.h"
#include "TestRegistry.h"
#include "ZoneResource.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextField.h"
#include "transport/VSWebDAVSocket.h"

using namespace CueEditorTest;
using Button = DialogPresenter::Button;

class CueRecordHistoriesTest : public QObject {
  Q_OBJECT

  // "number: name" of every cue file of the stack, in number order.
  static QStringList StackFiles(const Show& show, const QString& stack) {
    QStringList files;
    const QDir folder(show.Folder() + QStringLiteral("cues/") + stack);
    QList<std::pair<qint64, QString>> found;
    for (const QString& name : folder.entryList({QStringLiteral("*.cue")}, QDir::Files)) {
      const std::shared_ptr<CueResource> cue = Decoded(show.File(QStringLiteral("cues/%1/%2").arg(stack, name)));
      QString number = name;
      number.chop(4);
      found.append({qint64(number.toDouble() * 100 + 0.5), cue ? cue->name : QStringLiteral("unreadable")});
    }
    std::sort(found.begin(), found.end());
    for (const auto& [id, name] : found) files << CueListTexts::CueNumberText(id) + QStringLiteral(": ") + name;
    return files;
  }

  // Whether the file holds a cue of that name (a file being written holds none yet).
  static bool Holds(const Show& show, const QString& path, const QString& name) {
    const std::shared_ptr<CueResource> cue = Decoded(show.File(path));
    return cue && cue->name == name;
  }

  // Chooses the row of the cue numbered `id` as the user clicks it, and waits until it is shown.
  static bool Choose(CuesEditorPanel* panel, qint64 id) {
    const qint64 row = panel->ObjectList()->RowWithID(id, QString(), 0);
    if (row < 0) return false;
    Show::SelectRow(panel, row);
    return EventLoopWait::Until([&] { return panel->cue() && panel->cue()->resID == id; }, 10000);
  }

  // Cues 1 "One" and 5 "Five" listed, cue 1 chosen, and the controller's replies held; none when
  // the show does not get there.
  static CuesEditorPanel* CueOneChosenRepliesHeld(Show& show) {
    show.replyDelay = 1;
    if (!show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue", CueFile(500, "Five")}}))
      return nullptr;
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    return panel && Choose(panel, 100) && Hold(show) ? panel : nullptr;
  }

  // CueOneChosenRepliesHeld, and the name "N1" applied on cue 1: its file holds it, the store's
  // reply held.
  static CuesEditorPanel* CueOneNameAppliedReplyHeld(Show& show) {
    CuesEditorPanel* panel = CueOneChosenRepliesHeld(show);
    if (!panel) return nullptr;
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "N1");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    return EventLoopWait::Until([&] { return Holds(show, "cues/Main/1.00.cue", "N1"); }, 10000) ? panel : nullptr;
  }

  // The controller stops answering: the store of cue 1 out gives up, and the user is told so, and
  // of nothing else.
  static bool StoreOfCueOneGivesUp(Show& show) {
    const qsizetype told = show.presenter.shown.size();
    return TimeOut(show) && EventLoopWait::Until([&] { return show.presenter.shown.size() > told; }, 10000) &&
           show.presenter.messages().mid(told) == QStringList{"Cue 1 may not have been stored."};
  }

  // Waits until the window is idle and the list read whole, every record of it read and none
  // still to be read again.
  static bool Settled(Show& show, CuesEditorPanel* panel) {
    VSResourceListBox* list = panel->ObjectList();
    const auto read = [list, panel] {
      if (!Show::AllLoaded(panel, int(list->RowCount()))) return false;
      for (qint64 row = 0; row < list->RowCount(); ++row)
        if (list->rowData(row)->dirty) return false;
      return true;
    };
    return EditorTest::WaitIdle(show.window) && EventLoopWait::Until(read, 10000) && EditorTest::WaitIdle(show.window);
  }

  // Two offline shows, each in its window with cue 1 of "Other" chosen and its Duplicate sheet
  // asked for: the sheets, each active and filled as it came.
  static bool OpenTwoDuplicateSheets(Show (&shows)[2], QPointer<QDialog> (&sheets)[2]) {
    for (int index : {0, 1}) {
      Show& show = shows[index];
      if (!Open(show, true, {{"cues/Other/1.00.cue", CueFile(100, "One")}})) return false;
      show.window->activateWindow();
      if (!EventLoopWait::WindowActive(show.window)) return false;
      CuesEditorPanel* panel = show.Select("Other", "Cues", 1);
      if (!panel || !Choose(panel, 100) || !EditorTest::WaitIdle(show.window)) return false;
      panel->RunSettingsAction(0);
      sheets[index] = OpenSheet(show);
      // The activation is handled: the sheet is filled as it comes.
      if (!sheets[index] || !EventLoopWait::WindowActive(sheets[index]) || !EventLoopWait::PostedHandled())
        return false;
    }
    return true;
  }

 private slots:
  void init() { QGuiApplication::clipboard()->clear(); }

  // Cue 3 duplicated as 2, the copy's answer held; a name typed on cue 3 meanwhile is stored
  // behind the copy, which is of cue 3 as it was stored.
  void nameTypedWhileACopyIsAnswered() {
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/3.00.cue", CueFile(300, "Three")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    QVERIFY(Choose(panel, 300));
    QVERIFY(Hold(show, "COPY"));
    panel->Duplicate(300, 200);
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "Typed");
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QCOMPARE(Rows(panel), (QStringList{"1: One", "2: Three", "3: Typed"}));
    QCOMPARE(CloseAsked(show), QStringList{});
    QVERIFY(!show.window);
    QCOMPARE(StackFiles(show, "Main"), (QStringList{"1: One", "2: Three", "3: Typed"}));
  }

  // Cue 1 renumbered 9, whose store the controller refuses with its answer held; a listing meanwhile
  // gives cue 1's file a row of its own, renamed "Later" and applied. The refused cue keeps number 9,
  // a cue the controller does not hold, kept by the window; cue 1 holds "Later"; each number is
  // listed once, and Close asks about the cue kept.
  void refusedRenumberingOverARowListedMeanwhile() {
    Show show;
    show.replyDelay = 1;
    show.apache.Refuse("PUT", show.kShow + QStringLiteral("cues/Main/9.00.cue"));
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    QVERIFY(Choose(panel, 100));
    QVERIFY(Hold(show, "9.00.cue"));
    TypeAndLeave(panel->PropertiesPanel()->NumberField(), "9");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    VSResourceListBox* list = panel->ObjectList();
    list->RefreshListing(-1);
    QVERIFY(EventLoopWait::Until(
        [&] {
          const VSResourceListRowDataPtr one = list->rowData(list->RowWithID(100, QString(), 0));
          return !list->listingInProgress() && one && one->res() && one->res()->valid && !one->loading;
        },
        10000));
    QVERIFY(Choose(panel, 100));
    QCOMPARE(panel->cue()->name, QStringLiteral("One"));
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "Later");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{"Cue 9 could not be stored."});
    QCOMPARE(Rows(panel), (QStringList{"1: Later", "5: Five", "9: One"}));
    QCOMPARE(StackFiles(show, "Main"), (QStringList{"1: Later", "5: Five"}));
    QCOMPARE(CloseAsked(show), QStringList{"Cue 9 could not be stored."});
    QVERIFY(show.window);
  }

  // Applied twice while the controller holds its answers, both stores refused: Revert takes the
  // page back to what the controller holds, a new cue gone, a stored one as its file.
  void appliedTwiceBothRefused_data() {
    QTest::addColumn<bool>("newCue");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a new cue") << true << QStringList{"1: One", "3: Three"};
    QTest::newRow("cue 3") << false << QStringList{"1: One", "3: Three"};
  }
  void appliedTwiceBothRefused() {
    QFETCH(bool, newCue);
    QFETCH(QStringList, rows);
    Show show;
    show.replyDelay = 1;
    show.apache.Refuse("PUT", show.kShow + QStringLiteral("cues/Main/%1.00.cue").arg(newCue ? 4 : 3));
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/3.00.cue", CueFile(300, "Three")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    if (newCue) {
      QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
      QCOMPARE(panel->newResource(), qint64(400));
    } else {
      QVERIFY(Choose(panel, 300));
    }
    QVERIFY(Hold(show));
    for (const QString& name : {QStringLiteral("First"), QStringLiteral("Second")}) {
      TypeAndLeave(panel->PropertiesPanel()->NameField(), name);
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    const QString refused = newCue ? QStringLiteral("Cue 4 could not be stored.") : QStringLiteral("Cue 3 could not be stored.");
    QCOMPARE(show.presenter.messages(), (QStringList{refused, refused}));
    QCOMPARE(panel->PropertiesPanel()->NameField()->mText(), QStringLiteral("Second"));
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(Settled(show, panel));
    QCOMPARE(Rows(panel), rows);
    if (newCue) {
      QVERIFY(!panel->cue());
    } else {
      QCOMPARE(panel->PropertiesPanel()->NameField()->mText(), QStringLiteral("Three"));
    }
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(StackFiles(show, "Main"), (QStringList{"1: One", "3: Three"}));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // New while a number past the rows may be held: the stack's listing not come yet, or a copy into
  // the next number on its way. Nothing listed is offered: New says why or takes the number after
  // the copy, and Save overwrites nothing.
  void newOffersNoNumberTheStackHolds_data() {
    QTest::addColumn<QString>("held");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("the listing held") << "PROPFIND"
                                      << QStringList{"No number is known to be free for a new cue."}
                                      << QStringList{"1: Elsewhere"};
    QTest::newRow("a copy held") << "COPY" << QStringList{} << QStringList{"1: Elsewhere", "2: Elsewhere", "3: Typed"};
  }
  void newOffersNoNumberTheStackHolds() {
    QFETCH(QString, held);
    QFETCH(QStringList, told);
    QFETCH(QStringList, files);
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Other/1.00.cue", CueFile(100, "Elsewhere")}}));
    QVERIFY(show.Select("Main", "Cues", 1));
    CuesEditorPanel* panel = nullptr;
    if (held == QLatin1String("PROPFIND")) {
      QVERIFY(Hold(show, "cues/Other/ HTTP"));
      show.window->SelectItemByName(QStringLiteral("Other"), QStringLiteral("Cues"));
      panel = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
      QVERIFY(panel);
      QVERIFY(panel->ObjectList()->listingInProgress());
    } else {
      panel = show.Select("Other", "Cues", 1);
      QVERIFY(panel);
      QVERIFY(Hold(show, held));
      panel->Duplicate(100, 200);
    }
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(), told);
    if (panel->newResource() >= 0) {
      QCOMPARE(panel->newResource(), qint64(300));
      TypeAndLeave(panel->PropertiesPanel()->NameField(), "Typed");
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QCOMPARE(StackFiles(show, "Other"), files);
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // New while a copy of cue 1 into 9 is on its way: the copy's answer leaves the new cue shown and
  // chosen, and Close stores it.
  void newCueStaysChosenThroughACopysAnswer() {
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")},
                        {"cues/Main/3.00.cue", CueFile(300, "Three")},
                        {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 3);
    QVERIFY(panel);
    QVERIFY(Choose(panel, 100));
    QVERIFY(Hold(show, "COPY"));
    panel->Duplicate(100, 900);
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    const qint64 made = panel->newResource();
    QVERIFY(made > 500);
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "Typed");
    QVERIFY(Release(show));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(EventLoopWait::Until([&] { return !panel->ObjectList()->listingInProgress(); }, 10000));
    QVERIFY(panel->cue());
    QCOMPARE(panel->cue()->resID, made);
    QCOMPARE(panel->ObjectList()->selectedRow(), panel->ObjectList()->RowWithID(made, QString(), 0));
    QCOMPARE(CloseAsked(show), QStringList{});
    QVERIFY(!show.window);
    QVERIFY(StackFiles(show, "Main").contains(CueListTexts::CueNumberText(made) + QStringLiteral(": Typed")));
  }

  // Offline, New right after a Duplicate of cue 1 into 9, before the queue runs the copy: the new
  // cue stays chosen through the copy's answer, and Save stores it with the copy and says saved.
  void newCueRightAfterADuplicateIsSaved() {
    Show show;
    QVERIFY(Open(show, true,
                 {{"cues/Main/1.00.cue", CueFile(100, "One")},
                  {"cues/Main/3.00.cue", CueFile(300, "Three")},
                  {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 3);
    QVERIFY(panel);
    QVERIFY(Choose(panel, 100));
    panel->Duplicate(100, 900);
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    const qint64 made = panel->newResource();
    QVERIFY(made > 500);
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "Typed");
    QVERIFY(Settled(show, panel));
    QVERIFY(panel->cue());
    QCOMPARE(panel->cue()->resID, made);
    QCOMPARE(panel->ObjectList()->selectedRow(), panel->ObjectList()->RowWithID(made, QString(), 0));
    QSignalSpy saved(show.window, &ShowEditorWindow::Saved);
    show.window->SaveProject();
    QVERIFY(EventLoopWait::Until([&] { return !saved.isEmpty() && !show.window->saving(); }, 20000));
    QVERIFY(saved.constFirst().constFirst().toBool());
    QCOMPARE(show.presenter.messages(), QStringList{});
    QVERIFY(StackFiles(show, "Main").contains(CueListTexts::CueNumberText(made) + QStringLiteral(": Typed")));
    QVERIFY(StackFiles(show, "Main").contains(QStringLiteral("9: One")));
  }

  // A cue renumbered over another (Overwrite), and a name typed while that store is out: the name
  // follows the store into the file of the number applied.
  void nameTypedWhileARenumberingOverAnotherIsOut_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QStringList>("files");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, 1 onto 5", where) << offline << qint64(100) << qint64(500) << QStringList{"3: Three", "5: N1"};
      QTest::addRow("%s, 5 onto 1", where) << offline << qint64(500) << qint64(100) << QStringList{"1: N1", "3: Three"};
    }
  }
  void nameTypedWhileARenumberingOverAnotherIsOut() {
    QFETCH(bool, offline);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QStringList, files);
    Show show;
    QVERIFY(Open(show, offline,
                 {{"cues/Main/1.00.cue", CueFile(100, "One")},
                  {"cues/Main/3.00.cue", CueFile(300, "Three")},
                  {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 3);
    QVERIFY(panel);
    QVERIFY(Choose(panel, from));
    QVERIFY(Hold(show));
    TypeAndLeave(panel->PropertiesPanel()->NumberField(), CueListTexts::CueNumberText(to));
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "N1");
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QCOMPARE(StackFiles(show, "Main"), files);
    QCOMPARE(Rows(panel), files);
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // Cue 1 deleted while the controller holds the answer, a name typed on it meanwhile: once the
  // deletion is answered the cue is gone from the list and the page, and Close makes no file of it.
  void cueDeletedWhileANameIsTyped() {
    Show show;
    CuesEditorPanel* panel = CueOneChosenRepliesHeld(show);
    QVERIFY(panel);
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "Typed");
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QCOMPARE(Rows(panel), QStringList{"5: Five"});
    QVERIFY(!panel->cue());
    QCOMPARE(CloseAsked(show), QStringList{});
    QVERIFY(!show.window);
    QCOMPARE(StackFiles(show, "Main"), QStringList{"5: Five"});
  }

  // Cue 1's name applied, its store held at the controller, the cue deleted behind it, and levels
  // moved on the content page since (after levels moved before it, too, which the user moved back
  // since: the page tells of a move as its touched state turns): the store not answered in time
  // leaves them there. The page is sent nothing that would put the cue's levels back over them,
  // as it would for a cue shown anew, and the cue's edits stay pending until the deletion takes
  // them.
  void levelsMovedSinceADeletionStayWhenTheStoreAheadGivesUp_data() {
    QTest::addColumn<bool>("movedBefore");
    QTest::newRow("moved since only") << false;
    QTest::newRow("moved before, back and again since") << true;
  }
  void levelsMovedSinceADeletionStayWhenTheStoreAheadGivesUp() {
    QFETCH(bool, movedBefore);
    Show show;
    CuesEditorPanel* panel = CueOneNameAppliedReplyHeld(show);
    QVERIFY(panel);
    if (movedBefore) show.lastPage->Answer("touchedChanged", R"({"value": true})");
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    if (movedBefore) show.lastPage->Answer("touchedChanged", R"({"value": false})");
    show.lastPage->Answer("touchedChanged", R"({"value": true})");
    QVERIFY(panel->HasPendingEdits());
    const qsizetype sent = show.lastPage->sent.size();
    QVERIFY(StoreOfCueOneGivesUp(show));
    const QStringList sentSince = show.lastPage->sent.mid(sent);
    QCOMPARE(sentSince.filter(QStringLiteral("editCueData")), QStringList{});
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QCOMPARE(Rows(panel), QStringList{"5: Five"});
    QCOMPARE(StackFiles(show, "Main"), QStringList{"5: Five"});
  }

  // Cue 1's name applied, its store held at the controller, levels moved on the content page, and
  // the cue deleted behind the store: the levels stay on the page while the deletion is out. Once
  // the store ahead is not answered in time the row is put back to what its file held, and the
  // levels, moved before the deletion, go with the name typed: the page is shown the cue's own
  // levels, and nothing of the cue is left to store: Close asks the page for no levels and stores
  // nothing behind the deletion. The page once kept the levels moved before the deletion as moved
  // since, and Close stored the cue behind it, bringing it back.
  void levelsMovedBeforeADeletionGoWithTheCue() {
    Show show;
    CuesEditorPanel* panel = CueOneNameAppliedReplyHeld(show);
    QVERIFY(panel);
    show.lastPage->Answer("touchedChanged", R"({"value": true})");
    const qsizetype sent = show.lastPage->sent.size();
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    QCOMPARE(show.lastPage->sent.mid(sent).filter(QStringLiteral("editCueData")), QStringList{});
    QVERIFY(panel->HasPendingEdits());
    const qsizetype told = show.presenter.shown.size();
    QVERIFY(StoreOfCueOneGivesUp(show));
    const QStringList shownAnew = show.lastPage->sent.mid(sent).filter(QStringLiteral("editCueData"));
    QVERIFY(!panel->HasPendingEdits());
    const QPointer<ShowEditorWindow> window(show.window);
    QTest::keyClick(show.window, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(EventLoopWait::PostedHandled());
    QCOMPARE(show.lastPage->sent.mid(sent).filter(QStringLiteral("requestCueData")), QStringList{});
    QVERIFY(Release(show));
    QVERIFY(EventLoopWait::Until([&] { return window.isNull(); }, 10000));
    show.window = nullptr;
    QCOMPARE(show.presenter.messages().mid(told), QStringList{"Cue 1 may not have been stored."});
    QCOMPARE(StackFiles(show, "Main"), QStringList{"5: Five"});
    QCOMPARE(shownAnew.size(), 1);
  }

  // Levels moved on cue 1 (the content page reports them) and the cue deleted, the deletion
  // refused or not answered in time: the levels stay on the page, which is sent nothing that would
  // put the cue's own back, and the cue holds them as an edit: Apply asks the page for them and
  // stores them with the cue. So it goes when the levels were moved after a name applied, whose
  // store is answered before the deletion is given up, and when an Apply asked the page for them
  // and the Delete came before it handed them over. The page once dropped them at the Delete,
  // though the refusal's words say the cue stays, and the time-out's that the changes are kept on
  // the page; then it counted the levels moved behind a store out as none when the deletion was
  // not answered, and the levels an Apply waited for as handed over.
  void levelsMovedBeforeADeletionThatFailsStay_data() {
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("ahead");  // "", "store answered", "levels asked for"
    QTest::newRow("refused") << true << QString();
    QTest::newRow("not answered in time") << false << QString();
    QTest::newRow("not answered in time, a store answered ahead") << false << QStringLiteral("store answered");
    QTest::newRow("refused, levels asked for") << true << QStringLiteral("levels asked for");
    QTest::newRow("not answered in time, levels asked for") << false << QStringLiteral("levels asked for");
  }
  void levelsMovedBeforeADeletionThatFailsStay() {
    QFETCH(bool, refused);
    QFETCH(QString, ahead);
    const bool stored = ahead == QLatin1String("store answered");
    const bool asked = ahead == QLatin1String("levels asked for");
    // The levels the content page hands over: channel 1 at 200.
    const QByteArray levels = QStringLiteral(R"({"mask":"%1","levels":"%2"})")
                                  .arg(QString::fromLatin1(QByteArray(1, char(0x80)).toBase64()),
                                       QString::fromLatin1(QByteArray(8, char(200)).toBase64()))
                                  .toUtf8();
    Show show;
    show.replyDelay = 1;
    // With a store answered ahead, the listing after it reads the folder while the deletion is
    // out: the controller leaves the file in place (its answer, a refusal, never comes), so that
    // listing finds the file whichever of the two the server takes first. Carried out, the
    // deletion raced the listing, which then found the file gone and took the row with it.
    if (refused || stored) show.apache.Refuse("DELETE", show.kShow + QStringLiteral("cues/Main/1.00.cue"));
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    // Cue 1's file dated an hour back before the stack is listed: the store's write is dated apart
    // from it to the second, so the listing after the store finds the file changed and reads it.
    QFile dated(show.Folder() + QStringLiteral("cues/Main/1.00.cue"));
    QVERIFY(dated.open(QIODevice::ReadWrite) &&
            dated.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    dated.close();
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    // With a store answered ahead, only the replies of cue 1's own requests are held, so that the
    // listing after the store comes and goes.
    QVERIFY(panel && Choose(panel, 100) && Hold(show, stored ? QStringLiteral("1.00.cue") : QString()));
    if (stored) {
      TypeAndLeave(panel->PropertiesPanel()->NameField(), "N1");
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(EventLoopWait::Until([&] { return Holds(show, "cues/Main/1.00.cue", "N1"); }, 10000));
    }
    show.lastPage->Answer("touchedChanged", R"({"value": true})");
    if (asked) {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QCOMPARE(show.lastPage->sent.constLast(), QStringLiteral("requestCueData"));
    }
    const qsizetype sent = show.lastPage->sent.size();
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    const qsizetype told = show.presenter.shown.size();
    // The page answers the Apply withdrawn: those levels are of no store.
    if (asked) show.lastPage->Answer("currentCueData", levels);
    if (stored) {
      // The store's answer goes on and is taken in, and so do the reads of the listing after it;
      // the deletion alone waits for its answer.
      QSignalSpy listed(panel->ObjectList(), &VSResourceListBox::DirectoryUpdated);
      QVERIFY(show.proxy.Command(QStringLiteral("release PUT"), QStringLiteral("RELEASED")));
      QVERIFY(show.proxy.Command(QStringLiteral("release GET"), QStringLiteral("RELEASED")));
      QVERIFY(EventLoopWait::Until(
          [&] {
            // "HELD W H": of the replies held, one (the deletion's, the others let go or never held).
            const QStringList held =
                show.proxy.AskAtOnce(QStringLiteral("held"), QStringLiteral("HELD")).value_or(QString()).split(u' ');
            const QList<VSWebDAVSocket*> sockets = show.vestro->findChildren<VSWebDAVSocket*>();
            return held.size() == 3 && held[2] == QLatin1String("1") &&
                   std::count_if(sockets.cbegin(), sockets.cend(), [](VSWebDAVSocket* s) { return !s->released(); }) == 1;
          },
          10000));
      // The listing has ended, its read of cue 1 asked for or held back, before the deletion is
      // given up.
      QVERIFY(EventLoopWait::Until([&] { return !listed.isEmpty(); }, 10000));
      QVERIFY(EventLoopWait::PostedHandled());
    }
    if (!refused) QVERIFY(TimeOut(show));
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages().mid(told),
             QStringList{refused ? "Cue 1 could not be deleted." : "Cue 1 may not have been deleted."});
    const QString why = show.presenter.explanations().value(told);
    if (!refused) QVERIFY2(why.contains(QLatin1String("kept on the page")), qPrintable(why));
    QCOMPARE(show.lastPage->sent.mid(sent).filter(QStringLiteral("editCueData")), QStringList{});
    QCOMPARE(Rows(panel), (QStringList{stored ? "1: N1" : "1: One", "5: Five"}));
    QVERIFY(panel->cue() && panel->cue()->resID == 100);
    QVERIFY(panel->HasPendingEdits());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(show.lastPage->sent.constLast(), QStringLiteral("requestCueData"));
    show.lastPage->Answer("currentCueData", levels);
    QVERIFY(Settled(show, panel));
    const std::shared_ptr<CueResource> file = Decoded(show.File("cues/Main/1.00.cue"));
    QVERIFY(file);
    QCOMPARE(file->ChannelValue(1), qint64(200));
    QCOMPARE(file->name, QString::fromLatin1(stored ? "N1" : "One"));
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // Cue 1's file written by another client, the read of it that choosing the cue sends held, and
  // the cue deleted meanwhile, the deletion refused: that read is not the page's to take. Nothing
  // is held as typed, Close asks nothing, and the list shows the file as the other client left
  // it. Taken under the record, the read once left the page touched, and the next leave would
  // have stored the cue as it was over the other client's change; dropped with no listing after
  // the refusal, the row went on showing the cue as it was.
  void readAnsweredWhileARefusedDeletionIsOut() {
    Show show;
    show.replyDelay = 1;
    show.apache.Refuse("DELETE", show.kShow + QStringLiteral("cues/Main/1.00.cue"));
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel && Choose(panel, 500) && Settled(show, panel));
    QVERIFY(show.Write(QStringLiteral("cues/Main/1.00.cue"), CueFile(100, "Theirs")));
    QVERIFY(Hold(show, QStringLiteral("1.00.cue")));
    QVERIFY(Choose(panel, 100));
    // "HELD W H": the read's answer has come and is held.
    QVERIFY(EventLoopWait::Until(
        [&] {
          const QStringList held =
              show.proxy.AskAtOnce(QStringLiteral("held"), QStringLiteral("HELD")).value_or(QString()).split(u' ');
          return held.size() == 3 && held[2] == QLatin1String("1");
        },
        10000));
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    const qsizetype told = show.presenter.shown.size();
    QVERIFY(show.proxy.Command(QStringLiteral("release GET"), QStringLiteral("RELEASED")));
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QVERIFY2(show.presenter.messages().mid(told) == QStringList{"Cue 1 could not be deleted."},
             qPrintable(show.presenter.messages().mid(told).join(u'|')));
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(Rows(panel), (QStringList{"1: Theirs", "5: Five"}));
    QCOMPARE(CloseAsked(show), QStringList{});
    const std::shared_ptr<CueResource> file = Decoded(show.File("cues/Main/1.00.cue"));
    QVERIFY(file);
    QCOMPARE(file->name, QStringLiteral("Theirs"));
  }

  // Cue 1 copied and pasted as new (6), the paste renumbered onto another cue (Overwrite), a name
  // typed on it and the window closed while that store waits at the controller: Close stores the
  // name behind it and closes, asking nothing.
  void pastedCueRenumberedOverAnotherThenClosed_data() {
    QTest::addColumn<qint64>("onto");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("onto 1") << qint64(100) << QStringList{"1: Moved", "3: Three", "5: Five"};
    QTest::newRow("onto 3") << qint64(300) << QStringList{"1: One", "3: Moved", "5: Five"};
    QTest::newRow("onto 5") << qint64(500) << QStringList{"1: One", "3: Three", "5: Moved"};
  }
  void pastedCueRenumberedOverAnotherThenClosed() {
    QFETCH(qint64, onto);
    QFETCH(QStringList, files);
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")},
                        {"cues/Main/3.00.cue", CueFile(300, "Three")},
                        {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 3);
    QVERIFY(panel);
    QVERIFY(Choose(panel, 100));
    QVERIFY(panel->ObjectList()->EditCopy());
    show.presenter.answer = Button::Alternate;
    QVERIFY(panel->ObjectList()->EditPaste());
    QVERIFY(Settled(show, panel));
    QCOMPARE(Rows(panel), (QStringList{"1: One", "3: Three", "5: Five", "6: One"}));
    QVERIFY(Choose(panel, 600));
    QVERIFY(Hold(show));
    TypeAndLeave(panel->PropertiesPanel()->NumberField(), CueListTexts::CueNumberText(onto));
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    // The page still shows the cue renumbered, chosen: a name typed now is its next edit.
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "Moved");
    show.presenter.shown.clear();
    show.presenter.answer = Button::Cancel;
    const QPointer<ShowEditorWindow> window(show.window);
    QSignalSpy cancelled(window.data(), &ShowEditorWindow::CloseCancelled);
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(Release(show));
    QVERIFY(EventLoopWait::Until([&] { return !window || !cancelled.isEmpty(); }, 10000));
    if (!window) show.window = nullptr;
    QCOMPARE(show.presenter.messages(), QStringList{});
    QVERIFY(!window);
    QCOMPARE(StackFiles(show, "Main"), files);
  }

  // A store of cue 5 the controller made but did not answer in time: told, and once the list is
  // read again the row holds what the controller holds, so Revert shows "N1".
  void storeNotAnsweredInTimeIsReadAgain() {
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 1);
    QVERIFY(panel);
    QVERIFY(Choose(panel, 500));
    QVERIFY(Hold(show));
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "N1");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return Holds(show, "cues/Main/5.00.cue", "N1"); }, 10000));
    QVERIFY(TimeOut(show));
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), QStringList{"Cue 5 may not have been stored."});
    panel->ObjectList()->RefreshListing(-1);
    QVERIFY(Settled(show, panel));
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(panel->PropertiesPanel()->NameField()->mText(), QStringLiteral("N1"));
    QCOMPARE(Rows(panel), QStringList{"5: N1"});
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // Cue 3 duplicated over cue 1, the copy made within the second cue 1's file was last listed in:
  // the row of cue 1 is read again, and lists the copy.
  void copyOverACueChangedWithinItsSecond() {
    Show show;
    show.replyDelay = 1;
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/3.00.cue", CueFile(300, "Three")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    QFile first(show.apache.root() + u'/' + show.kShow + QStringLiteral("cues/Main/1.00.cue"));
    const QDateTime listed = QFileInfo(first).lastModified();
    QVERIFY(Hold(show, "COPY"));
    show.presenter.answer = Button::Action;
    panel->Duplicate(300, 100);
    QVERIFY(EventLoopWait::Until([&] { return Holds(show, "cues/Main/1.00.cue", "Three"); }, 10000));
    QVERIFY(first.open(QIODevice::ReadWrite) && first.setFileTime(listed, QFileDevice::FileModificationTime));
    first.close();
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QCOMPARE(Rows(panel), (QStringList{"1: Three", "3: Three"}));
  }

  // Cue 1 renumbered 9 and applied, a name typed and applied again while the first store is out,
  // both refused: cue 1 is listed once, under its number, as its file holds it with the edits kept,
  // the number typed still pending.
  void renumberingRefusedAndAppliedAgain() {
    Show show;
    show.replyDelay = 1;
    show.apache.Refuse("PUT", show.kShow + QStringLiteral("cues/Main/9.00.cue"));
    QVERIFY(show.Start({{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 2);
    QVERIFY(panel);
    QVERIFY(Choose(panel, 100));
    QVERIFY(Hold(show));
    TypeAndLeave(panel->PropertiesPanel()->NumberField(), "9");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "Uno");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Release(show));
    QVERIFY(Settled(show, panel));
    QCOMPARE(show.presenter.messages(), (QStringList{"Cue 9 could not be stored.", "Cue 9 could not be stored."}));
    QCOMPARE(Rows(panel), (QStringList{"1: Uno", "5: Five"}));
    QCOMPARE(panel->PropertiesPanel()->NumberField()->text(), QStringLiteral("9"));
    QCOMPARE(StackFiles(show, "Main"), (QStringList{"1: One", "5: Five"}));
  }

  // Stack Other renamed S1 while the controller holds the move's answer, and a new cue saved on
  // Other's page meanwhile: it is not stored under the old name, the user is told; once the move
  // is done the window goes to S1, the page's leave storing the cue there, and no stack Other is
  // made again.
  void cueAppliedWhileItsStackIsRenamed_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void cueAppliedWhileItsStackIsRenamed() {
    QFETCH(bool, offline);
    Show show;
    QVERIFY(Open(show, offline,
                 {{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Other/1.00.cue", CueFile(100, "Elsewhere")}}));
    CuesEditorPanel* panel = show.Select("Other", "Cues", 1);
    QVERIFY(panel);
    QVERIFY(Hold(show, "MOVE"));
    panel->RunSettingsAction(2);
    RenameCueStackWindow* sheet = nullptr;
    QVERIFY(EventLoopWait::Until(
        [&] { return (sheet = show.window->findChild<RenameCueStackWindow*>()) && sheet->isVisible(); }, 5000));
    TypeAndLeave(sheet->NameField(), "S1");
    QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    QCOMPARE(panel->newResource(), qint64(200));
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "Two");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(), QStringList{"Cue 2 cannot be stored now."});
    QVERIFY(Release(show));
    QVERIFY(EventLoopWait::Until(
        [&] {
          auto* shown = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
          return shown && shown->stackName() == QLatin1String("S1") && !show.window->leavingSection();
        },
        10000));
    auto* renamed = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(Settled(show, renamed));
    QCOMPARE(StackFiles(show, "S1"), (QStringList{"1: Elsewhere", "2: Two"}));
    QVERIFY(!show.Exists("cues/Other/"));
    QCOMPARE(Rows(renamed), (QStringList{"1: Elsewhere", "2: Two"}));
    QCOMPARE(show.presenter.messages(), QStringList{"Cue 2 cannot be stored now."});
    QCOMPARE(CloseAsked(show), QStringList{});
    QVERIFY(!show.window);
  }

  // Cue 3's name applied while its stack's rename to S1 waits (told "cannot be stored now"), the
  // rename done, the name stored under S1 as the old page leaves and refused there: the window
  // keeps the refused name. Another cue chosen, the page left for another section and S1 come
  // back to: the refused name is still the user's, its row showing it or Close asking about it.
  void refusedWhileItsStackWasRenamedKeptThroughALeave() {
    Show show;
    show.apache.Refuse("PUT", show.kShow + QStringLiteral("cues/S1/3.00.cue"));
    QVERIFY(Open(show, false,
                 {{"cues/Main/1.00.cue", CueFile(100, "One")},
                  {"cues/Main/3.00.cue", CueFile(300, "Three")},
                  {"cues/Main/5.00.cue", CueFile(500, "Five")}}));
    CuesEditorPanel* panel = show.Select("Main", "Cues", 3);
    QVERIFY(panel);
    QVERIFY(Choose(panel, 300));
    QVERIFY(Hold(show, "MOVE"));
    panel->RunSettingsAction(2);
    RenameCueStackWindow* sheet = nullptr;
    QVERIFY(EventLoopWait::Until(
        [&] { return (sheet = show.window->findChild<RenameCueStackWindow*>()) && sheet->isVisible(); }, 5000));
    TypeAndLeave(sheet->NameField(), "S1");
    QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "N6");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Release(show));
    QVERIFY(EventLoopWait::Until(
        [&] { return EditorTest::ChildNames(show.window->cuesItem()).contains(QStringLiteral("S1")); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(EventLoopWait::Until([&] { return !show.window->leavingSection(); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    const QString told = show.presenter.messages().join(u'|');
    QVERIFY2(told.contains(QLatin1String("Cue 3 could not be stored.")), qPrintable(told));
    show.presenter.answer = Button::Cancel;
    auto* shown = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(shown);
    const qint64 five = shown->ObjectList()->RowWithID(500, QString(), 0);
    if (five >= 0) Show::SelectRow(shown, five);
    QVERIFY(EditorTest::WaitIdle(show.window));
    show.window->SelectItemByName(QStringLiteral("Notes"), QStringLiteral("SETTINGS"));
    QVERIFY(EventLoopWait::Until([&] { return !show.window->leavingSection(); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    show.window->SelectItemByName(QStringLiteral("S1"), QStringLiteral("Cues"));
    QVERIFY(EventLoopWait::Until([&] { return !show.window->leavingSection(); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    auto* back = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY(back && back->stackName() == QLatin1String("S1"));
    QVERIFY(EventLoopWait::Until([&] { return Show::AllLoaded(back, 3); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(StackFiles(show, "S1"), (QStringList{"1: One", "3: Three", "5: Five"}));
    const QStringList rows = Rows(back);
    const QStringList asked = CloseAsked(show);
    QVERIFY2(rows.contains(QStringLiteral("3: N6")) || !asked.isEmpty(),
             qPrintable(QStringLiteral("rows: %1; told: %2").arg(rows.join(u'|'), told)));
  }

  // A sheet of the cue or zone page answered before the window system has activated it (the user
  // quicker than the window system, or a test), its answer making the page change the show: once
  // it is gone Ctrl+W reaches the window it was over, which closes, nothing being unstored. Or
  // the user goes to another program before the sheet is answered: the program does not take the
  // activation back from it; back in the window, Ctrl+W closes it. However many turns the window
  // system takes to tell the activation lost.
  void closeAfterASheet_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<qint64>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("away");
    QTest::addColumn<bool>("late");
    const struct {
      bool away, late;
      const char* user;
    } users[] = {{false, false, ""}, {false, true, ", the lost activation late"}, {true, false, ", answered from elsewhere"}};
    for (const auto& [away, late, user] : users) {
      for (const bool offline : {false, true}) {
        const char* where = offline ? "offline" : "online";
        QTest::addRow("%s, Rename Cue Stack%s", where, user)
            << offline << "Other" << qint64(2) << "S1" << "Rename" << "cues/S1/" << away << late;
        QTest::addRow("%s, Rename Zone%s", where, user)
            << offline << "Stage" << qint64(2) << "Z1" << "Rename" << "presets/Z1/" << away << late;
      }
      QTest::addRow("offline, New Cue Stack%s", user)
          << true << "Other" << qint64(1) << "Third" << "Create" << "cues/Third/" << away << late;
      QTest::addRow("offline, Duplicate%s", user)
          << true << "Other" << qint64(0) << "2" << "Duplicate" << "cues/Other/2.00.cue" << away << late;
    }
  }
  void closeAfterASheet() {
    QFETCH(bool, offline);
    QFETCH(QString, stack);
    QFETCH(qint64, action);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, made);
    QFETCH(bool, away);
    QFETCH(bool, late);
    Show show;
    QVERIFY(Open(show, offline,
                 {{"cues/Main/1.00.cue", CueFile(100, "One")},
                  {"cues/Other/1.00.cue", CueFile(100, "Elsewhere")},
                  {"presets/Stage/0.zone", ZoneFile(0, {5})},
                  {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select(stack, stack == QLatin1String("Other") ? "Cues" : "Presets", 1);
    QVERIFY(panel);
    if (action == 0) QVERIFY(Choose(panel, 100));
    QVERIFY(EditorTest::WaitIdle(show.window));
    // Opened and answered in one turn of the event loop, as the technician's keys come.
    panel->RunSettingsAction(action);
    QDialog* sheet = OpenSheet(show);
    QVERIFY(sheet);
    if (away) QVERIFY(GoElsewhere());
    QVERIFY(AnswerSheet(sheet, typed, button));
    // A window system answering after a round trip: the program's own events take several turns
    // before the activation the sheet was given, and lost with it, is heard of.
    if (late)
      for (int turn = 0; turn < 8; ++turn) QCoreApplication::sendPostedEvents();
    if (!made.isEmpty()) QVERIFY(EventLoopWait::Until([&] { return show.Exists(made); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(EventLoopWait::Until([&] { return !show.window->leavingSection(); }, 10000));
    if (away) QVERIFY(StayedElsewhereThenBack(show));
    QCOMPARE(CloseAsked(show), QStringList{});
    QVERIFY(!show.window);
  }

  // Two shows in two windows, a Duplicate asked in each before either is answered, the copy's
  // number typed key by key: each sheet stays over its own window and makes its copy in its own
  // show only, whichever is answered first.
  void duplicateInTwoWindows_data() {
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("the later sheet answered first") << QList<int>{1, 0};
    QTest::newRow("the earlier sheet answered first") << QList<int>{0, 1};
  }
  void duplicateInTwoWindows() {
    QFETCH(QList<int>, order);
    Show shows[2];
    const QString typed[2] = {QStringLiteral("3"), QStringLiteral("5")};
    const QString made[2] = {QStringLiteral("cues/Other/3.00.cue"), QStringLiteral("cues/Other/5.00.cue")};
    QPointer<QDialog> sheets[2];
    QVERIFY(OpenTwoDuplicateSheets(shows, sheets));
    for (int index : {0, 1}) QCOMPARE(OpenSheet(shows[index]), sheets[index].data());
    for (int index : order) {
      QVERIFY(AnswerSheet(sheets[index], typed[index], QStringLiteral("Duplicate")));
      QVERIFY(EventLoopWait::Until([&] { return shows[index].Exists(made[index]); }, 10000));
      const int other = 1 - index;
      if (sheets[other]) QCOMPARE(OpenSheet(shows[other]), sheets[other].data());
    }
    for (int index : {0, 1}) {
      QVERIFY(EditorTest::WaitIdle(shows[index].window));
      QVERIFY(EventLoopWait::PostedHandled());
      QVERIFY2(!shows[index].Exists(made[1 - index]), qPrintable(made[1 - index]));
      QVERIFY(!OpenSheet(shows[index]));
    }
  }

  // A sheet left for the other window and come back to keeps what was typed in it: the number
  // is proposed (and selected) as it is asked for, not each time it is active again. Each
  // sheet's Return then copies to the number typed in it, not to the one proposed.
  void duplicateSheetKeepsItsTypingAcrossWindows() {
    Show shows[2];
    const QString typed[2] = {QStringLiteral("12"), QStringLiteral("7")};
    const QString made[2] = {QStringLiteral("cues/Other/12.00.cue"), QStringLiteral("cues/Other/7.00.cue")};
    QPointer<QDialog> sheets[2];
    QVERIFY(OpenTwoDuplicateSheets(shows, sheets));
    QLineEdit* fields[2] = {sheets[0]->findChild<QLineEdit*>(), sheets[1]->findChild<QLineEdit*>()};
    // Typed over the proposal, key by key, in each sheet in turn, each one left for the other.
    for (int index : {0, 1}) {
      QVERIFY(fields[index]);
      sheets[index]->activateWindow();
      QVERIFY(EventLoopWait::WindowActive(sheets[index]));
      QVERIFY(EventLoopWait::PostedHandled());
      QCOMPARE(fields[index]->text(), QStringLiteral("2"));
      QCOMPARE(fields[index]->selectedText(), QStringLiteral("2"));
      QTest::keyClicks(fields[index], typed[index]);
      QCOMPARE(fields[index]->text(), typed[index]);
    }
    for (int index : {0, 1}) {
      sheets[index]->activateWindow();
      QVERIFY(EventLoopWait::WindowActive(sheets[index]));
      QVERIFY(EventLoopWait::PostedHandled());
      QCOMPARE(fields[index]->text(), typed[index]);
      QTest::keyClick(fields[index], Qt::Key_Return);
      QVERIFY(EventLoopWait::Until([&] { return shows[index].Exists(made[index]); }, 10000));
    }
    for (int index : {0, 1}) {
      QVERIFY(EditorTest::WaitIdle(shows[index].window));
      QVERIFY2(!shows[index].Exists(QStringLiteral("cues/Other/2.00.cue")), "copied to the number proposed");
    }
  }

  // A cue deleted, or pasted as new, on Other's page while Other's rename to S1 waits in the
  // queue: the change would go to the folder under its old name, so it is refused in words and
  // nothing changes; the stack moves whole, and no stack Other is made again.
  void cueDeletedOrPastedWhileItsStackIsRenamed_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("paste");
    QTest::newRow("online, delete") << false << false;
    QTest::newRow("offline, delete") << true << false;
    QTest::newRow("online, paste") << false << true;
    QTest::newRow("offline, paste") << true << true;
  }
  void cueDeletedOrPastedWhileItsStackIsRenamed() {
    QFETCH(bool, offline);
    QFETCH(bool, paste);
    Show show;
    QVERIFY(Open(show, offline,
                 {{"cues/Main/1.00.cue", CueFile(100, "One")},
                  {"cues/Other/1.00.cue", CueFile(100, "Elsewhere")},
                  {"cues/Other/2.00.cue", CueFile(200, "Two")}}));
    CuesEditorPanel* panel = show.Select("Other", "Cues", 2);
    QVERIFY(panel);
    QVERIFY(Choose(panel, paste ? 100 : 200));
    if (paste) QVERIFY(panel->ObjectList()->EditCopy());
    QVERIFY(Hold(show, "MOVE"));
    panel->RunSettingsAction(2);
    RenameCueStackWindow* sheet = nullptr;
    QVERIFY(EventLoopWait::Until(
        [&] { return (sheet = show.window->findChild<RenameCueStackWindow*>()) && sheet->isVisible(); }, 5000));
    TypeAndLeave(sheet->NameField(), "S1");
    QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
    show.presenter.shown.clear();
    if (paste) {
      show.presenter.answer = Button::Alternate;  // "Cue 1 already exists": Paste as New
      QVERIFY(panel->ObjectList()->EditPaste());
    } else {
      show.presenter.answer = Button::Action;
      QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    }
    QCOMPARE(show.presenter.messages(),
             QStringList{paste ? QStringLiteral("Cue 1 cannot be pasted now.") : QStringLiteral("Cue 2 cannot be deleted now.")});
    QVERIFY(Release(show));
    // The move is done; the section list shows the stack renamed.
    QVERIFY(EventLoopWait::Until(
        [&] { return EditorTest::ChildNames(show.window->cuesItem()).contains(QStringLiteral("S1")); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(EventLoopWait::Until([&] { return !show.window->leavingSection(); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    const QStringList told = show.presenter.messages();
    QVERIFY2(!show.Exists("cues/Other/"), qPrintable("a stack Other was made again: " + StackFiles(show, "Other").join(", ")));
    QCOMPARE(StackFiles(show, "S1"), (QStringList{"1: Elsewhere", "2: Two"}));
    QCOMPARE(told.size(), 1);
    // No page stays shown for a stack the section list no longer has.
    const auto* shown = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    QVERIFY2(!shown || EditorTest::ChildNames(show.window->cuesItem()).contains(shown->stackName()),
             qPrintable(QStringLiteral("the page of %1 is shown; told: %2").arg(shown ? shown->stackName() : QString(), told.join(" | "))));
  }

  // The zone's settings applied while the zone's rename waits in the queue: refused in words and
  // kept on the page; once the zone has its new name they are stored there, and no zone of the
  // old name is made again.
  void zoneSettingsAppliedWhileTheZoneIsRenamed() {
    Show show;
    QVERIFY(Open(show, false,
                 {{"presets/Stage/0.zone", ZoneResource(0).StringValue()},
                  {"presets/Stage/1.preset", CueFile(1, "Warm", CueResource::kPreset)}}));
    CuesEditorPanel* panel = show.Select("Stage", "Presets", 1);
    QVERIFY(panel);
    QTabBar* tabs = panel->TabButtons();
    QCOMPARE(tabs->tabText(3), QStringLiteral("Zone Settings"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    QPointer<CueZonePanel> zone = panel->ZonePanel();
    QVERIFY(zone && EventLoopWait::Until([&] { return zone->ChannelsField()->isEnabled(); }, 10000));
    TypeAndLeave(zone->ChannelsField(), "7-8");
    QVERIFY(zone->touched());
    QVERIFY(Hold(show, "MOVE"));
    panel->RenameCueStack(QStringLiteral("Stage"), QStringLiteral("Lights"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(), QStringList{"The settings of the zone \"Stage\" cannot be stored now."});
    QVERIFY(zone->touched());
    QVERIFY(Release(show));
    QVERIFY(EventLoopWait::Until(
        [&] { return EditorTest::ChildNames(show.window->presetsItem()).contains(QStringLiteral("Lights")); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    // Still on the page, the user applies them again; a leave meanwhile stored them.
    if (zone && zone->touched()) QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY2(!show.Exists("presets/Stage/"), qPrintable(show.presenter.messages().join(" | ")));
    ZoneResource stored(0);
    stored.SetStringValue(show.File("presets/Lights/0.zone"));
    QVERIFY(stored.valid);
    QCOMPARE(StringConversions::GroupString(stored.mask, 1), QStringLiteral("7-8"));
    QCOMPARE(show.presenter.messages().size(), 1);
  }

  // Other renamed S1, the controller doing the move but its answer not coming in time, and a name
  // typed and applied on cue 1 while the move waited (told "cannot be stored now"). The listing
  // shows the folder is S1 now: the edit reaches cues/S1/1.00.cue, or stays held and is asked
  // about at Close; it is never stored into a folder Other.
  void cueTypedWhileItsStacksRenameIsNotAnswered() {
    Show show;
    QVERIFY(Open(show, false,
                 {{"cues/Main/1.00.cue", CueFile(100, "One")}, {"cues/Other/1.00.cue", CueFile(100, "Elsewhere")}}));
    CuesEditorPanel* panel = show.Select("Other", "Cues", 1);
    QVERIFY(panel);
    QVERIFY(Choose(panel, 100));
    QVERIFY(Hold(show, "MOVE"));
    panel->RunSettingsAction(2);
    RenameCueStackWindow* sheet = nullptr;
    QVERIFY(EventLoopWait::Until(
        [&] { return (sheet = show.window->findChild<RenameCueStackWindow*>()) && sheet->isVisible(); }, 5000));
    TypeAndLeave(sheet->NameField(), "S1");
    QTest::mouseClick(sheet->RenameButton(), Qt::LeftButton);
    TypeAndLeave(panel->PropertiesPanel()->NameField(), "Typed");
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(), QStringList{"Cue 1 cannot be stored now."});
    QVERIFY(EventLoopWait::Until([&] { return show.Exists("cues/S1/"); }, 10000));
    QVERIFY(TimeOut(show));
    QVERIFY(Release(show));
    QVERIFY(EventLoopWait::Until(
        [&] { return EditorTest::ChildNames(show.window->cuesItem()).contains(QStringLiteral("S1")); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(EventLoopWait::Until([&] { return !show.window->leavingSection(); }, 10000));
    QVERIFY(EditorTest::WaitIdle(show.window));
    const QStringList told = show.presenter.messages();
    const auto* shown = dynamic_cast<CuesEditorPanel*>(show.window->currentPanel());
    const QString where = QStringLiteral("shown: %1; told: %2")
                              .arg(shown ? shown->stackName() : QStringLiteral("no cue page"), told.join(" | "));
    QVERIFY2(!show.Exists("cues/Other/"), qPrintable(where));
    if (!Holds(show, "cues/S1/1.00.cue", "Typed")) {
      // Not stored: it must still be held, the page able to store it into S1.
      QVERIFY2(shown && shown->stackName() == QLatin1String("S1"), qPrintable(where));
      QVERIFY2(CloseAsked(show).size() == 1, qPrintable(where));
      show.presenter.answer = Button::Action;
      QTest::mouseClick(shown->ApplyButton(), Qt::LeftButton);
      QVERIFY(EditorTest::WaitIdle(show.window));
      QVERIFY2(Holds(show, "cues/S1/1.00.cue", "Typed"), qPrintable(where));
    }
  }
};

VS_TEST(CueRecordHistoriesTest)
#include "CueRecordHistories_test.moc"
