// Histories of the Functions and Event Handlers pages in which the user's steps and the device's
// answers interleave, on a controller and offline: a store held while the user types, refused, or
// not answered in time; a deletion held; a rename onto a name the folder holds; New while the
// folder is still being listed. Each ends with what the user did in the files and the list: every
// applied edit in its file or told and kept, every listed function on a file (or kept, told), no
// file changed that the user did not change, and Close asking exactly when the window keeps an
// edit.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "../../app_editor/EditorWayOut.h"
#include "ConnectionTimeOut.h"
#include "DisclosureListBox.h"
#include "EventLoopWait.h"
#include "FunctionResource.h"
#include "FunctionsEditorPanel.h"
#include "FunctionsEditorTestSupport.h"
#include "HeldReply.h"
#include "PluginResource.h"
#include "TestRegistry.h"
#include "base/SuperListBox.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"
#include "base/SuperTextField.h"
#include "controller/Vestro.h"
#include "editor/DuplicateWindow.h"
#include "transport/VSWebDAVSocket.h"

using EditorWayOut::SaveAsked;
using EditorWayOut::Way;
using FunctionsEditorTest::FunctionFile;
using Button = DialogPresenter::Button;

namespace {

using Files = QList<std::pair<QString, QByteArray>>;

// Two functions and two handlers of the instance "Stage".
Files HistoryFiles() {
  return {{QStringLiteral("functions/fade.code"), FunctionFile(QString(), QStringLiteral("fade"), QStringLiteral("GO"))},
          {QStringLiteral("functions/level.code"), FunctionFile(QString(), QStringLiteral("level"), QStringLiteral("UP"))},
          {QStringLiteral("handlers/Stage.onLevel.code"),
           FunctionFile(QStringLiteral("Stage"), QStringLiteral("onLevel"), QStringLiteral("// level"))},
          {QStringLiteral("handlers/Stage.onFade.code"),
           FunctionFile(QStringLiteral("Stage"), QStringLiteral("onFade"), QStringLiteral("// fade"))}};
}

// The function a history types on, on the page that lists it, and another of that page.
struct HistoryPage {
  bool eventMode = false;
  QString row;    // the function's row
  QString file;   // its file
  QString code;   // its code as stored
  QString other;  // the other function's row
  QString named;   // how a message names it: "The function \"fade\""
  QString reload;  // what the controller is told once it is stored
};

HistoryPage FunctionsPage() {
  return {false, QStringLiteral("fade"), QStringLiteral("functions/fade.code"), QStringLiteral("GO"),
          QStringLiteral("level"), QStringLiteral("The function \"fade\""),
          QStringLiteral("[_functionReload('fade');]")};
}
HistoryPage HandlersPage() {
  return {true, QStringLiteral("onLevel"), QStringLiteral("handlers/Stage.onLevel.code"), QStringLiteral("// level"),
          QStringLiteral("onFade"), QStringLiteral("The event handler \"Stage.onLevel\""),
          QStringLiteral("[_handlerReload('Stage.onLevel');]")};
}

// A member of a function file: "<no file>" when there is none, "<none>" when it holds no such text.
QString Member(const std::optional<QByteArray>& file, const char* key) {
  if (!file) return QStringLiteral("<no file>");
  const auto json = nlohmann::json::parse(file->constBegin(), file->constEnd(), nullptr, false);
  return json.is_object() && json.contains(key) && json[key].is_string()
             ? QString::fromStdString(json[key].get<std::string>())
             : QStringLiteral("<none>");
}

// The file as the show holds it now (on the controller, or in the project's folder), none when
// there is none.
std::optional<QByteArray> Now(const EditorWayOut::Show& show, const QString& path) {
  if (!show.Exists(path)) return std::nullopt;
  return show.File(path);
}

// The file where the show keeps it once the window has gone: on the controller, or in the project
// file.
std::optional<QByteArray> Kept(const EditorWayOut::Show& show, const QString& path) {
  return show.offline ? show.Packed(path) : Now(show, path);
}

QStringList Sorted(QStringList names) {
  names.sort();
  return names;
}

QStringList Names(const SuperListBox* list) {
  QStringList names;
  for (qint64 row = 0; row < list->RowCount(); ++row) names << list->CellText(row, 0);
  return names;
}

// The page of the editor registry the history runs on, shown as the user chooses it and listed.
FunctionsEditorPanel* OpenPage(EditorWayOut::Show& show, bool eventMode, bool waitForList = true) {
  show.window->SelectItemByName(eventMode ? QStringLiteral("Event Handlers") : QStringLiteral("Functions"),
                                eventMode ? QStringLiteral("TRIGGERS") : QStringLiteral("RESOURCES"));
  FunctionsEditorPanel* panel = nullptr;
  const bool shown = EventLoopWait::Until(
      [&] {
        panel = dynamic_cast<FunctionsEditorPanel*>(show.window->currentPanel());
        return panel && panel->eventMode() == eventMode;
      },
      15000);
  if (!shown) return nullptr;
  if (!waitForList) return panel;
  FunctionResourceManager* manager = eventMode ? show.window->handlers() : show.window->functions();
  return EventLoopWait::Until([&] { return manager->IsValid() && panel->List()->RowCount() > 0; }, 15000) ? panel
                                                                                                         : nullptr;
}

// Chooses the function's row as the user does; true once it is shown.
bool Choose(FunctionsEditorPanel* panel, const QString& name) {
  const qint64 row = FunctionsEditorTest::Show::RowOf(panel->List(), name);
  if (row < 0) return false;
  FunctionsEditorTest::Show::Choose(panel->List(), row);
  return panel->shownFunction() && panel->shownFunction()->name == name;
}

// Types at the end of the function's code, key by key.
void TypeCode(FunctionsEditorPanel* panel, const QString& text) {
  panel->CodeField()->setFocus();
  panel->CodeField()->moveCursor(QTextCursor::End);
  QTest::keyClicks(panel->CodeField(), text);
}

using FunctionsEditorTest::CellEditor;

// Renames the chosen function in its name cell, as the user does; true once the cell took it.
bool TypeName(FunctionsEditorPanel* panel, const QString& name) {
  return FunctionsEditorTest::TypeNameCell(panel, name) && EventLoopWait::Until([&] { return !CellEditor(panel); }, 5000);
}

// Extras › Refresh, as the user chooses it.
bool Refresh(FunctionsEditorPanel* panel) {
  const std::unique_ptr<QMenu> extras = panel->SettingsButton()->BuildMenu();
  for (QAction* item : extras->actions()) {
    if (item->text() == QStringLiteral("Refresh")) {
      emit panel->SettingsButton()->MenuAction(item);
      return true;
    }
  }
  return false;
}

// The window is idle and the page's list read whole.
bool Settled(EditorWayOut::Show& show, bool eventMode) {
  FunctionResourceManager* manager = eventMode ? show.window->handlers() : show.window->functions();
  return EditorTest::WaitIdle(show.window) && EventLoopWait::Until([&] { return manager->IsValid(); }, 15000) &&
         EditorTest::WaitIdle(show.window);
}

// The store of the file is refused: on a controller by the relay, which sends the request to a
// place that answers 403; offline by a folder where the file goes.
bool RefuseStore(EditorWayOut::Show& show, const QString& file) {
  if (show.offline) return show.FolderInPlaceOf(file);
  return show.proxy.Command(QStringLiteral("refuse PUT /sdcard/") + show.kShow + file, QStringLiteral("REFUSING"));
}
bool AllowStore(EditorWayOut::Show& show, const QString& file) {
  if (show.offline) return show.FolderGoneFrom(file);
  return show.proxy.Command(QStringLiteral("allow PUT /sdcard/") + show.kShow + file, QStringLiteral("ALLOWED"));
}

// A file written beside the program (another client, the controller's own scripts).
bool WriteBeside(EditorWayOut::Show& show, const QString& path, const QByteArray& data) {
  if (!show.offline) return show.apache.WriteFile(show.kShow + path, data);
  QFile file(show.window->showPath + u'/' + path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Another client writes the code "THEIRS" and the parameters "level" into the file of "fade" on
// the controller, dated two seconds after the listed one: the next listing finds it changed.
bool WriteTheirsLater(EditorWayOut::Show& show, const QString& file) {
  const QString onDisk = show.apache.root() + u'/' + show.kShow + file;
  const QDateTime listed = QFileInfo(onDisk).lastModified();
  if (!WriteBeside(show, file,
                   FunctionFile(QString(), QStringLiteral("fade"), QStringLiteral("THEIRS"))
                       .replace(R"("params":"")", R"("params":"level")")))
    return false;
  QFile changed(onDisk);
  return changed.open(QIODevice::ReadWrite) && changed.setFileTime(listed.addSecs(2), QFileDevice::FileModificationTime);
}

// A file taken away beside the program.
bool RemoveBeside(EditorWayOut::Show& show, const QString& path) {
  return QFile::remove(show.offline ? show.window->showPath + u'/' + path : show.apache.root() + u'/' + show.kShow + path);
}

// The controller stops answering (see TimeOutRequestsOf).
bool TimeOut(EditorWayOut::Show& show) { return TimeOutRequestsOf(show.device.get()); }

// The page's function, its code typed on (" 2"), deleted, the user agreeing: the controller's
// answer held (the file gone once the deletion reached it), or where the relay is to refuse some
// requests from the deletion on (`refused`, each a request's opening), their answers told. The page,
// or none where a step failed.
FunctionsEditorPanel* TypedOnAndDeleted(EditorWayOut::Show& show, const HistoryPage& page,
                                        const QStringList& refused = {}) {
  FunctionsEditorPanel* panel = OpenPage(show, page.eventMode);
  if (!panel || !Choose(panel, page.row)) return nullptr;
  TypeCode(panel, QStringLiteral(" 2"));
  for (const QString& request : refused)
    if (!show.proxy.Command(QStringLiteral("refuse ") + request, QStringLiteral("REFUSING"))) return nullptr;
  if (refused.isEmpty() && !show.Hold()) return nullptr;
  show.presenter.answer = Button::Action;
  QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
  if (!refused.isEmpty()) return panel;
  return EventLoopWait::Until([&] { return !show.Exists(page.file); }, 10000) ? panel : nullptr;
}

// The command lines the controller was told since the last call, everything the window sent until
// it came to rest included.
QStringList Told(EditorWayOut::Show& show) {
  QStringList lines;
  if ((show.window && !EditorTest::WaitIdle(show.window)) || !ToldSoFar(*show.device, show.controller, lines))
    return {QStringLiteral("<the window never came to rest>")};
  return FunctionsEditorTest::Show::CommandLines(lines);
}

// Ctrl+W, every question answered Cancel: the questions asked; the window is gone when none was.
QStringList CloseAsked(EditorWayOut::Show& show) {
  show.presenter.shown.clear();
  show.presenter.answer = Button::Cancel;
  show.Leave(Way::Close, true);
  return show.presenter.messages();
}

// Makes a new function as `made` says and applies it: "New" (named `name`, "Untitled"), a
// "Duplicate" of fade named `name` as typed in the sheet, or the picker's handler Stage.onFault
// ("picked"); the new one's code typed. False where a step found no page to take it.
bool MakeNew(EditorWayOut::Show& show, FunctionsEditorPanel* panel, const QString& made, const QString& name) {
  if (made == QStringLiteral("Duplicate")) {
    if (!Choose(panel, QStringLiteral("fade"))) return false;
    panel->DuplicateShowDialog();
    const QPointer<DuplicateWindow> sheet = DuplicateWindow::Over(show.window);
    if (!sheet || !EventLoopWait::Until([&] { return sheet && sheet->isVisible(); })) return false;
    sheet->NumberField->setFocus();
    sheet->NumberField->selectAll();
    QTest::keyClicks(sheet->NumberField, name);
    QTest::mouseClick(sheet->DuplicateButton, Qt::LeftButton);
    return true;
  }
  if (made == QStringLiteral("picked")) {
    panel->AddEventHandler(nlohmann::ordered_json{{"name", "onFault"}}, QStringLiteral("Stage"));
  } else {
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    if (!panel->shownFunction() || panel->shownFunction()->name != name) return false;
    if (CellEditor(panel)) QTest::keyClick(CellEditor(panel), Qt::Key_Escape);
  }
  if (!panel->shownFunction()) return false;
  TypeCode(panel, QStringLiteral("MINE"));
  QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
  return true;
}

}  // namespace

Q_DECLARE_METATYPE(HistoryPage)

class FunctionRecordHistoriesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { FunctionsEditorPanel::Register(); }
  void cleanupTestCase() { EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kFunctions), nullptr); }

  // Code applied, and more code (or, on the Functions page, a new name) typed while that store is
  // out: once it is answered what was typed is stored behind it, as on every record page, and
  // Close has nothing left to store.
  void typedWhileTheStoreIsOut_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<HistoryPage>("page");
    QTest::addColumn<QString>("renamed");  // empty: code typed
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, code of a function", where) << offline << FunctionsPage() << QString();
      QTest::addRow("%s, code of a handler", where) << offline << HandlersPage() << QString();
      QTest::addRow("%s, a function's name", where) << offline << FunctionsPage() << QStringLiteral("dim");
    }
  }
  void typedWhileTheStoreIsOut() {
    QFETCH(bool, offline);
    QFETCH(HistoryPage, page);
    QFETCH(QString, renamed);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, page.eventMode);
    QVERIFY(panel);
    QVERIFY(Choose(panel, page.row));
    QVERIFY(show.Hold());
    TypeCode(panel, QStringLiteral(" 2"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    if (!offline) QVERIFY(ReplyHeldAtProxy(show.proxy, page.file));
    if (renamed.isEmpty())
      TypeCode(panel, QStringLiteral(" 3"));
    else
      QVERIFY(TypeName(panel, renamed));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, page.eventMode));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    const QString code = page.code + (renamed.isEmpty() ? QStringLiteral(" 2 3") : QStringLiteral(" 2"));
    const QString name = renamed.isEmpty() ? page.row : renamed;
    QCOMPARE(panel->shownFunction()->name, name);
    QCOMPARE(panel->CodeField()->toPlainText(), code);
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY(!panel->ApplyButton()->isEnabled());
    QVERIFY(Names(panel->List()).contains(name));
    const QString file = renamed.isEmpty() ? page.file : QStringLiteral("functions/") + renamed + ".code";
    QCOMPARE(Member(Now(show, file), "code"), code);
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(Member(Kept(show, file), "code"), code);
    QCOMPARE(Member(Kept(show, file), "name"), name);
    if (!renamed.isEmpty()) QVERIFY(!Kept(show, page.file));
  }

  // The function's store refused, and then another function applied, the list read again, or the
  // page left for the other page and back: the window keeps the refused edits whichever record is
  // shown, and Close (and a project's Save) asks about them; shown again, the function still holds
  // them.
  void refusedStoreStaysKept_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("after");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      for (const char* after : {"the other applied", "the list read again", "the other page shown"})
        QTest::addRow("%s, %s", where, after) << offline << QString::fromLatin1(after);
    }
  }
  void refusedStoreStaysKept() {
    QFETCH(bool, offline);
    QFETCH(QString, after);
    const HistoryPage page = FunctionsPage();
    const QString told = page.named + QStringLiteral(" could not be stored.");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    QPointer<FunctionsEditorPanel> panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, page.row));
    TypeCode(panel, QStringLiteral(" 2"));
    QVERIFY(RefuseStore(show, page.file));
    QVERIFY(Choose(panel, page.other));
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{told}, 10000);
    show.presenter.shown.clear();
    if (after == QLatin1String("the other applied")) {
      TypeCode(panel, QStringLiteral(" 9"));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    } else if (after == QLatin1String("the list read again")) {
      QVERIFY(Refresh(panel));
    } else {
      QVERIFY(OpenPage(show, true));
      panel = OpenPage(show, false);
      QVERIFY(panel);
    }
    QVERIFY(Settled(show, false));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    // Offline a folder stands where the file goes while the store is refused.
    if (!offline) QCOMPARE(Member(Now(show, page.file), "code"), page.code);
    if (after == QLatin1String("the other applied"))
      QCOMPARE(Member(Now(show, QStringLiteral("functions/level.code")), "code"), QStringLiteral("UP 9"));

    // Only a project is saved.
    if (offline) {
      QCOMPARE(SaveAsked(show), QStringList{told});
      QVERIFY(show.window);
    }
    QCOMPARE(CloseAsked(show), QStringList{told});
    QVERIFY(show.window && show.window->isVisible());
    QVERIFY(Choose(panel, page.row));
    QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 2"));
    QVERIFY(panel->HasPendingEdits());
    // Once the store goes through, the close stores the kept edits and asks nothing.
    QVERIFY(AllowStore(show, page.file));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(Member(Kept(show, page.file), "code"), page.code + QStringLiteral(" 2"));
  }

  // The function's store refused (told, kept), then nothing left kept: Revert, or the code typed
  // back to what is stored key by key. What is typed next is a new edit: Close stores it, and
  // refused it is told and the window stays with it on the page, never asked about as the kept
  // work that went (whose Discard would drop what was typed since, unasked).
  void keptEditsGoneThenTypedAnew_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<HistoryPage>("page");
    QTest::addColumn<bool>("revert");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      for (const bool revert : {true, false}) {
        const char* gone = revert ? "reverted" : "typed back";
        QTest::addRow("%s, a function, %s", where, gone) << offline << FunctionsPage() << revert;
        QTest::addRow("%s, a handler, %s", where, gone) << offline << HandlersPage() << revert;
      }
    }
  }
  void keptEditsGoneThenTypedAnew() {
    QFETCH(bool, offline);
    QFETCH(HistoryPage, page);
    QFETCH(bool, revert);
    const QString told = page.named + QStringLiteral(" could not be stored.");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, page.eventMode);
    QVERIFY(panel);
    QVERIFY(Choose(panel, page.row));
    QVERIFY(RefuseStore(show, page.file));
    TypeCode(panel, QStringLiteral(" 2"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, page.eventMode));
    QCOMPARE(show.presenter.messages(), QStringList{told});
    show.presenter.shown.clear();
    if (revert) {
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    } else {
      panel->CodeField()->setFocus();
      QTest::keyClick(panel->CodeField(), Qt::Key_Backspace);
      QTest::keyClick(panel->CodeField(), Qt::Key_Backspace);
    }
    QVERIFY(Settled(show, page.eventMode));
    QCOMPARE(panel->CodeField()->toPlainText(), page.code);
    QVERIFY(!panel->HasPendingEdits());
    TypeCode(panel, QStringLiteral(" 3"));
    // Close's store of it is refused: told, not asked about; Discard Changes, were it offered,
    // would be taken.
    show.presenter.answer = Button::Alternate;
    show.Leave(Way::Close, true);
    QCOMPARE(show.presenter.messages(), QStringList{told});
    QVERIFY(!show.presenter.shown.constFirst().alternateVisible);
    QVERIFY(show.window && show.window->isVisible());
    QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 3"));
    QVERIFY(AllowStore(show, page.file));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(Member(Kept(show, page.file), "code"), page.code + QStringLiteral(" 3"));
  }

  // A store the controller made but did not answer in time, and code typed meanwhile: told that it
  // may not have been stored; the list read again takes what the controller holds as the stored
  // copy and keeps what was typed over it: Revert shows the code applied, and Close asks nothing.
  void storeNotAnsweredInTimeIsReadAgain_data() {
    QTest::addColumn<HistoryPage>("page");
    QTest::newRow("a function") << FunctionsPage();
    QTest::newRow("a handler") << HandlersPage();
  }
  void storeNotAnsweredInTimeIsReadAgain() {
    QFETCH(HistoryPage, page);
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, page.eventMode);
    QVERIFY(panel);
    QVERIFY(Choose(panel, page.row));
    (void)Told(show);
    QVERIFY(show.Hold());
    TypeCode(panel, QStringLiteral(" 2"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return Member(Now(show, page.file), "code") == page.code + " 2"; }, 10000));
    TypeCode(panel, QStringLiteral(" 3"));
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, page.eventMode));
    QCOMPARE(show.presenter.messages(), QStringList{page.named + QStringLiteral(" may not have been stored.")});
    // Whether it was stored is not known yet: the controller is told nothing.
    QCOMPARE(Told(show), QStringList{});
    show.presenter.shown.clear();
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, page.eventMode));
    // The list read again finds the code applied: the controller hears of it as of a store answered.
    QCOMPARE(Told(show), QStringList{page.reload});
    QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 2 3"));
    QVERIFY(panel->HasPendingEdits());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(Settled(show, page.eventMode));
    QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 2"));
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(Member(Kept(show, page.file), "code"), page.code + QStringLiteral(" 2"));
    QCOMPARE(Told(show), QStringList{});
  }

  // A function renamed (its code changed too, or not) whose change the controller made without
  // answering in time, code typed meanwhile or not: the store under the new name, or also the old
  // file's deletion. The list read again shows what the folder holds: the function once, under
  // its new name with what the user typed, and an old file left as a function of its own, and the
  // controller hears of the change as of one answered in time, once; Revert goes back to what was
  // applied, or Close stores what was typed since.
  void renameNotAnsweredInTimeListedOnce_data() {
    QTest::addColumn<QString>("held");     // the request whose answer does not come in time
    QTest::addColumn<QString>("applied");  // code applied with the rename
    QTest::addColumn<QString>("typed");    // code typed after it
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("told");  // what the controller hears once the list is read again
    QTest::addColumn<bool>("closed");       // Close stores what was typed, not reverted
    const QStringList moved{"dim", "level"};
    const QStringList left{"dim", "fade", "level"};
    // The old name goes only with its file.
    const QStringList renamed{"[_functionRemoved('fade');]", "[_functionReload('dim');]"};
    const QStringList added{"[_functionReload('dim');]"};
    QTest::newRow("deleted, the name alone")
        << QStringLiteral("DELETE") << QString() << QString() << moved << renamed << false;
    QTest::newRow("deleted, with code, typed on")
        << QStringLiteral("DELETE") << QStringLiteral(" 2") << QStringLiteral(" 3") << moved << renamed << false;
    QTest::newRow("deleted, with code, typed on, closed")
        << QStringLiteral("DELETE") << QStringLiteral(" 2") << QStringLiteral(" 3") << moved << renamed << true;
    QTest::newRow("stored, the name alone") << QStringLiteral("PUT") << QString() << QString() << left << added << false;
    QTest::newRow("stored, with code, typed on")
        << QStringLiteral("PUT") << QStringLiteral(" 2") << QStringLiteral(" 3") << left << added << false;
  }
  void renameNotAnsweredInTimeListedOnce() {
    QFETCH(QString, held);
    QFETCH(QString, applied);
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, told);
    QFETCH(bool, closed);
    const QString oldFile = QStringLiteral("functions/fade.code");
    const QString newFile = QStringLiteral("functions/dim.code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    (void)Told(show);
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + held, QStringLiteral("HOLDING")));
    QVERIFY(TypeName(panel, QStringLiteral("dim")));
    if (!applied.isEmpty()) TypeCode(panel, applied);
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(ReplyHeldAtProxy(show.proxy, held));
    QVERIFY(EventLoopWait::Until(
        [&] { return held == QLatin1String("DELETE") ? !Now(show, oldFile) : Now(show, newFile).has_value(); }, 10000));
    if (!typed.isEmpty()) TypeCode(panel, typed);
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, false));
    // Stored under the new name, only the old file's deletion unanswered: the headline says so.
    QCOMPARE(show.presenter.messages(),
             QStringList{held == QLatin1String("DELETE")
                             ? QStringLiteral("The function \"dim\" was stored, but its old file may still be there.")
                             : QStringLiteral("The function \"dim\" may not have been stored.")});
    // What is not known is not told as a failure.
    const QString why = show.presenter.explanations().join(u'\n');
    QVERIFY2(!why.contains(QLatin1String("could not be deleted")), qPrintable(why));
    QCOMPARE(Told(show), QStringList{});
    show.presenter.shown.clear();
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, false));
    QCOMPARE(Sorted(Names(panel->List())), rows);
    QCOMPARE(Told(show), told);
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("dim"));
    QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("GO") + applied + typed);
    QCOMPARE(panel->HasPendingEdits(), !typed.isEmpty());
    if (!closed) {
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
      QVERIFY(Settled(show, false));
      QCOMPARE(Sorted(Names(panel->List())), rows);
      QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("GO") + applied);
      QVERIFY(!panel->HasPendingEdits());
    }
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(Member(Kept(show, newFile), "code"), QStringLiteral("GO") + applied + (closed ? typed : QString()));
    QCOMPARE(Member(Kept(show, oldFile), "code"),
             rows.contains(QStringLiteral("fade")) ? QStringLiteral("GO") : QStringLiteral("<no file>"));
    // Told once: neither Revert nor Close tells it again; Close's store of what was typed since
    // reloads the function under its name, its old one gone already.
    QCOMPARE(Told(show), closed ? QStringList{QStringLiteral("[_functionReload('dim');]")} : QStringList{});
  }

  // A rename whose store never made the file and was not answered in time, another client making
  // a function of the new name meanwhile: the list read again shows that function as its own and
  // the user's under the name typed, still an edit; Revert goes back to what was stored, and
  // Apply again is refused as onto a name taken: the other client's file is never written over.
  // Closed at once, Close's store of the kept rename is refused so too: the question about the
  // kept edits says why (the first refusal's reason was another). Applied again before the list is
  // read again, the file of the new name is read first: not holding what was sent, it is another's,
  // and the store is refused so too.
  void renameNotAnsweredInTimeOntoAnothersFile_data() {
    QTest::addColumn<QString>("then");
    // What the other client wrote under the new name.
    QTest::addColumn<QByteArray>("others");
    // The functions listed while the rename is kept at the old file, at one listing and the next:
    // a file that is no function is listed by its name at every listing, as one not read.
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("listedAgain");
    const QByteArray function = FunctionFile(QString(), QStringLiteral("dim"), QStringLiteral("DIM"));
    const QStringList both{"dim", "dim", "level"};
    QTest::newRow("reverted") << QStringLiteral("revert") << function << both << both;
    QTest::newRow("applied again") << QStringLiteral("apply") << function << both << both;
    // Files that read as nothing, or as just what was sent, are still another's.
    QTest::newRow("applied again before the list is read, not a function")
        << QStringLiteral("apply unread") << QByteArray("not a function, another tool's file") << both << both;
    QTest::newRow("applied again before the list is read, empty")
        << QStringLiteral("apply unread") << QByteArray() << both << both;
    QTest::newRow("applied again before the list is read, what was sent and more")
        << QStringLiteral("apply unread")
        << QByteArray(R"({"class":"","code":"GO","language":"Talvic","name":"dim","params":"","returns":"",)"
                      R"("author":"another tool"})")
        << both << both;
    QTest::newRow("closed") << QStringLiteral("close") << function << both << both;
  }
  void renameNotAnsweredInTimeOntoAnothersFile() {
    QFETCH(QString, then);
    QFETCH(QByteArray, others);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, listedAgain);
    const bool revert = then == QLatin1String("revert");
    const QString taken = QStringLiteral("The show already holds a function of that name: choose another name.");
    const QString oldFile = QStringLiteral("functions/fade.code");
    const QString newFile = QStringLiteral("functions/dim.code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    QVERIFY(RefuseStore(show, newFile));
    QVERIFY(show.proxy.Command(QStringLiteral("hold PUT"), QStringLiteral("HOLDING")));
    QVERIFY(TypeName(panel, QStringLiteral("dim")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("PUT")));
    QVERIFY(WriteBeside(show, newFile, others));
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(AllowStore(show, newFile));
    QVERIFY(Settled(show, false));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The function \"dim\" may not have been stored.")});
    show.presenter.shown.clear();
    if (then == QLatin1String("apply unread")) {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, false));
      QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The function \"dim\" could not be stored.")});
      QVERIFY2(show.presenter.explanations().join(u'\n').contains(taken),
               qPrintable(show.presenter.explanations().join(u'\n')));
      QCOMPARE(Now(show, newFile), std::optional<QByteArray>(others));
      show.presenter.shown.clear();
    }
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, false));
    // The other client's function, and the user's renamed one still kept at its old file; so at
    // every listing after.
    QCOMPARE(Sorted(Names(panel->List())), listed);
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, false));
    QCOMPARE(Sorted(Names(panel->List())), listedAgain);
    QVERIFY(panel->shownFunction());
    QCOMPARE(panel->shownFunction()->Path(), newFile);
    QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("GO"));
    QVERIFY(panel->HasPendingEdits());
    if (revert) {
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
      QVERIFY(Settled(show, false));
      QCOMPARE(Sorted(Names(panel->List())), (QStringList{"dim", "fade", "level"}));
      QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("GO"));
    } else if (then == QLatin1String("apply")) {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, false));
      QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The function \"dim\" could not be stored.")});
      QVERIFY2(show.presenter.explanations().join(u'\n').contains(taken),
               qPrintable(show.presenter.explanations().join(u'\n')));
    } else {
      // One question, with Show and Discard, that says why this store was refused.
      QCOMPARE(CloseAsked(show), QStringList{QStringLiteral("The function \"dim\" could not be stored.")});
      QVERIFY(show.window);
      QVERIFY(show.presenter.shown.constFirst().alternateVisible);
      QVERIFY2(show.presenter.explanations().constFirst().startsWith(taken),
               qPrintable(show.presenter.explanations().join(u'\n')));
      QVERIFY(panel->HasPendingEdits());
    }
    QCOMPARE(Now(show, newFile), std::optional<QByteArray>(others));
    QCOMPARE(Member(Now(show, oldFile), "code"), QStringLiteral("GO"));
    QCOMPARE(CloseAsked(show),
             revert ? QStringList{} : QStringList{QStringLiteral("The function \"dim\" could not be stored.")});
    if (revert) QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(Now(show, newFile), std::optional<QByteArray>(others));
    QCOMPARE(Member(Now(show, oldFile), "code"), QStringLiteral("GO"));
  }

  // A function renamed "Untitled" whose store the controller made without answering in time, the
  // rename then reverted: until the list is read again the file of that name may be the
  // function's, so New offers the name after it.
  void newAfterARenameNotAnsweredInTime() {
    const QString newFile = QStringLiteral("functions/Untitled.code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    QVERIFY(show.proxy.Command(QStringLiteral("hold PUT"), QStringLiteral("HOLDING")));
    QVERIFY(TypeName(panel, QStringLiteral("Untitled")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("PUT")));
    QVERIFY(EventLoopWait::Until([&] { return Now(show, newFile).has_value(); }, 10000));
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, false));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The function \"Untitled\" may not have been stored.")});
    show.presenter.shown.clear();
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(Settled(show, false));
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("fade"));
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    QVERIFY(panel->shownFunction());
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("Untitled2"));
  }

  // A function with code typed on it deleted while the deletion's answer is held, the user typing
  // on meanwhile: once answered the function is listed no more, and Close makes no file of it.
  void deletedWhileTypedOn_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<HistoryPage>("page");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, a function", where) << offline << FunctionsPage();
      QTest::addRow("%s, a handler", where) << offline << HandlersPage();
    }
  }
  void deletedWhileTypedOn() {
    QFETCH(bool, offline);
    QFETCH(HistoryPage, page);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, page.eventMode);
    QVERIFY(panel);
    QVERIFY(Choose(panel, page.row));
    TypeCode(panel, QStringLiteral(" 2"));
    QVERIFY(show.Hold());
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    TypeCode(panel, QStringLiteral(" 3"));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, page.eventMode));
    QVERIFY(!Names(panel->List()).contains(page.row));
    QVERIFY(Names(panel->List()).contains(page.other));
    QVERIFY(!panel->shownFunction() || panel->shownFunction()->name != page.row);
    QVERIFY(!Now(show, page.file));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QVERIFY(!Kept(show, page.file));
  }

  // A function with code typed on it deleted, the controller making the deletion without
  // answering in time: the listing after it decides. The file gone ("gone"), the work stays as a
  // function never stored and the user hears why; a file another client makes under its name
  // then is never written over by its Apply (it was stored onto that name unchecked, as if the
  // file were still its own). The file listed as it was, or changed by another client (its code
  // "THEIRS", its parameters "level", dated later), the function keeps its stored copy: Apply
  // stores what was typed over it, the other client's parameters kept. Applied before that
  // listing ("apply"), the store is checked at its turn: it never goes over another client's file
  // made under the name once the file was gone ("gone"), nor over one whose bytes are not what was
  // stored (the file put back as it was, in another tool's layout): refused, the work is kept, and
  // applied again once the listing has found the file its own it is stored. Reverted before it
  // ("revert"), the file gone, nothing of the work comes back.
  void deletedNotAnsweredInTime_data() {
    QTest::addColumn<HistoryPage>("page");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("before");
    QTest::newRow("a function, gone") << FunctionsPage() << QStringLiteral("gone") << QString();
    QTest::newRow("a handler, gone") << HandlersPage() << QStringLiteral("gone") << QString();
    QTest::newRow("a function, listed as it was") << FunctionsPage() << QStringLiteral("as it was") << QString();
    QTest::newRow("a function, listed changed") << FunctionsPage() << QStringLiteral("changed") << QString();
    QTest::newRow("a function, gone, applied first")
        << FunctionsPage() << QStringLiteral("gone") << QStringLiteral("apply");
    QTest::newRow("a handler, gone, applied first")
        << HandlersPage() << QStringLiteral("gone") << QStringLiteral("apply");
    QTest::newRow("a function, listed as it was, applied first")
        << FunctionsPage() << QStringLiteral("as it was") << QStringLiteral("apply");
    QTest::newRow("a function, gone, reverted first")
        << FunctionsPage() << QStringLiteral("gone") << QStringLiteral("revert");
  }
  void deletedNotAnsweredInTime() {
    QFETCH(HistoryPage, page);
    QFETCH(QString, left);
    QFETCH(QString, before);
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, page.eventMode);
    QVERIFY(panel);
    QVERIFY(Choose(panel, page.row));
    const QString onDisk = show.apache.root() + u'/' + show.kShow + page.file;
    const QByteArray stored = show.File(page.file);
    const QDateTime listed = QFileInfo(onDisk).lastModified();
    TypeCode(panel, QStringLiteral(" 2"));
    QVERIFY(show.Hold());
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return !show.Exists(page.file); }, 10000));
    // Put back before the listing the time-out asks for reads the folder.
    if (left == QLatin1String("as it was")) {
      QVERIFY(WriteBeside(show, page.file, stored));
      QFile back(onDisk);
      QVERIFY(back.open(QIODevice::ReadWrite) && back.setFileTime(listed, QFileDevice::FileModificationTime));
    } else if (left == QLatin1String("changed")) {
      QVERIFY(WriteBeside(show, page.file, stored));
      QVERIFY(WriteTheirsLater(show, page.file));
    }
    const bool gone = left == QLatin1String("gone");
    const QString className = page.eventMode ? QStringLiteral("Stage") : QString();
    if (gone && before == QLatin1String("apply"))
      QVERIFY(WriteBeside(show, page.file, FunctionFile(className, page.row, QStringLiteral("THEIRS"))));
    QVERIFY(TimeOut(show));
    const QStringList asked{QStringLiteral("Are you sure you want to remove the function \"%1\"?").arg(page.row),
                            page.named + QStringLiteral(" may not have been deleted.")};
    if (!before.isEmpty()) {
      // The listing the time-out asks for is still held.
      QVERIFY(Choose(panel, page.row));
      QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 2"));
      if (before == QLatin1String("revert")) {
        QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
        QCOMPARE(panel->CodeField()->toPlainText(), page.code);
        QVERIFY(show.Release());
        QVERIFY(Settled(show, page.eventMode));
        QCOMPARE(show.presenter.messages(), asked);
        QVERIFY(!Choose(panel, page.row));
        QVERIFY(!show.Exists(page.file));
        return;
      }
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(show.Release());
      QVERIFY(Settled(show, page.eventMode));
      QCOMPARE(show.presenter.messages(), QStringList(asked) << page.named + QStringLiteral(" could not be stored."));
      QCOMPARE(Member(Now(show, page.file), "code"), gone ? QStringLiteral("THEIRS") : page.code);
      QVERIFY(Choose(panel, page.row));
      QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 2"));
      QVERIFY(panel->HasPendingEdits());
      if (gone) return;
      show.presenter.shown.clear();
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, page.eventMode));
      QCOMPARE(show.presenter.messages(), QStringList{});
      QCOMPARE(Member(Now(show, page.file), "code"), page.code + QStringLiteral(" 2"));
      QVERIFY(!panel->HasPendingEdits());
      return;
    }
    QVERIFY(show.Release());
    QVERIFY(Settled(show, page.eventMode));
    QStringList told = asked;
    if (gone) told << page.named + QStringLiteral(" was deleted on the controller.");
    QCOMPARE(show.presenter.messages(), told);
    QVERIFY(Choose(panel, page.row));
    QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 2"));
    QVERIFY(panel->HasPendingEdits());
    if (gone) QVERIFY(WriteBeside(show, page.file, FunctionFile(className, page.row, QStringLiteral("THEIRS"))));
    show.presenter.shown.clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, page.eventMode));
    if (gone) {
      QCOMPARE(show.presenter.messages(), QStringList{page.named + QStringLiteral(" could not be stored.")});
      QCOMPARE(Member(Now(show, page.file), "code"), QStringLiteral("THEIRS"));
      QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 2"));
      QVERIFY(panel->HasPendingEdits());
      return;
    }
    QCOMPARE(show.presenter.messages(), QStringList{});
    QCOMPARE(Member(Now(show, page.file), "code"), page.code + QStringLiteral(" 2"));
    QCOMPARE(Member(Now(show, page.file), "params"),
             left == QLatin1String("changed") ? QStringLiteral("level") : QString());
    QVERIFY(!panel->HasPendingEdits());
  }

  // A function typed on and deleted, the deletion not answered in time and its file gone; before
  // the listing that decides, the user reverts it and types in its parameters cell, still open as
  // that listing ends. What the cell holds is work on a function whose file is gone: it stays as
  // a new function, told, whose store checks its name first, never writing unasked over the file
  // another client makes under that name. (The cell's edits were not asked: the gone file's stored
  // copy stayed, and the store went onto that name unchecked.)
  void deletedNotAnsweredInTimeRevertedThenTyped() {
    const HistoryPage page = FunctionsPage();
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = TypedOnAndDeleted(show, page);
    QVERIFY(panel);
    QVERIFY(TimeOut(show));
    // The listing the time-out asks for is still held.
    QVERIFY(Choose(panel, page.row));
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(panel->CodeField()->toPlainText(), page.code);
    const QPointer<QLineEdit> cell = FunctionsEditorTest::OpenCell(panel, 1);
    QVERIFY(cell);
    QTest::keyClicks(cell, QStringLiteral("a"));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, page.eventMode));
    QCOMPARE(show.presenter.messages(),
             (QStringList{QStringLiteral("Are you sure you want to remove the function \"%1\"?").arg(page.row),
                          page.named + QStringLiteral(" may not have been deleted."),
                          page.named + QStringLiteral(" was deleted on the controller.")}));
    QVERIFY(cell);
    QTest::keyClick(cell, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!CellEditor(panel), 5000);
    QCOMPARE(panel->shownFunction()->parameters, QStringLiteral("a"));
    QVERIFY(WriteBeside(show, page.file, FunctionFile(QString(), page.row, QStringLiteral("THEIRS"))));
    show.presenter.shown.clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, page.eventMode));
    QCOMPARE(show.presenter.messages(), QStringList{page.named + QStringLiteral(" could not be stored.")});
    QCOMPARE(Member(Now(show, page.file), "code"), QStringLiteral("THEIRS"));
    QCOMPARE(Member(Now(show, page.file), "params"), QString());
    QVERIFY(panel->HasPendingEdits());
  }

  // A function typed on and deleted, the deletion not answered in time and its file gone; its
  // Apply is queued behind another function's store, whose answer is held, and another client
  // makes a file of that name meanwhile. Its file still in doubt at its turn, the store checks
  // what the file holds and is refused; the other client's file stays, the other function is
  // stored, and what was typed stays on the page. What this row shows beyond what the program did
  // already is only the words the refusal is told in (not that the name is another's).
  void storeInDoubtBehindAnotherToldWhy() {
    const HistoryPage page = FunctionsPage();
    const QString ahead = QStringLiteral("PUT /sdcard/shows/Demo/functions/level.code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = TypedOnAndDeleted(show, page);
    QVERIFY(panel);
    QVERIFY(TimeOut(show));
    // The listing the time-out asks for is still held; the other function's store, and this
    // one's behind it, are queued after it.
    QVERIFY(Choose(panel, page.other));
    TypeCode(panel, QStringLiteral(" 3"));
    QVERIFY(Choose(panel, page.row));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + ahead, QStringLiteral("HOLDING")));
    QVERIFY(show.proxy.Command(QStringLiteral("release PROPFIND"), QStringLiteral("RELEASED")));
    QVERIFY(ReplyHeldAtProxy(show.proxy, ahead));
    QVERIFY(WriteBeside(show, page.file, FunctionFile(QString(), page.row, QStringLiteral("THEIRS"))));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, page.eventMode));
    QCOMPARE(show.presenter.messages(),
             (QStringList{QStringLiteral("Are you sure you want to remove the function \"%1\"?").arg(page.row),
                          page.named + QStringLiteral(" may not have been deleted."),
                          page.named + QStringLiteral(" could not be stored."),
                          page.named + QStringLiteral(" was deleted on the controller.")}));
    const QString why = show.presenter.explanations().value(2);
    QVERIFY2(why.contains(QStringLiteral("Its deletion was refused or not answered in time")), qPrintable(why));
    QCOMPARE(Member(Now(show, page.file), "code"), QStringLiteral("THEIRS"));
    QCOMPARE(Member(Now(show, QStringLiteral("functions/level.code")), "code"), QStringLiteral("UP 3"));
    QVERIFY(Choose(panel, page.row));
    QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 2"));
    QVERIFY(panel->HasPendingEdits());
  }

  // A function typed on and deleted, the deletion not answered in time or refused, and the listing
  // that was to tell what became of its file refused: its file stays in doubt. Another client
  // writes that file; Apply is refused, told why in words of its own that fit either cause (not
  // that the name is another's, which it never was) and say what a failed listing leaves, and the
  // folder is listed again, which settles the doubt: Revert then shows what the file holds, and
  // what was typed stays. (The refusal said to choose another name, then that a change was not
  // answered in time after a deletion refused, and promised a listing's outcome however it ended.)
  void storeInDoubtRefused_data() {
    QTest::addColumn<bool>("timedOut");  // the deletion not answered in time, else refused
    QTest::newRow("not answered in time") << true;
    QTest::newRow("refused") << false;
  }
  void storeInDoubtRefused() {
    QFETCH(bool, timedOut);
    const HistoryPage page = FunctionsPage();
    const QString listing = QStringLiteral("functions/ HTTP");
    EditorWayOut::Show show(false);
    const QString deletion = QStringLiteral("DELETE /sdcard/") + show.kShow + page.file + u' ';
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel =
        TypedOnAndDeleted(show, page, timedOut ? QStringList() : QStringList{deletion, listing});
    QVERIFY(panel);
    if (timedOut) {
      QVERIFY(show.proxy.Command(QStringLiteral("refuse ") + listing, QStringLiteral("REFUSING")));
      QVERIFY(TimeOut(show));
      QVERIFY(show.Release());
    }
    QVERIFY(Settled(show, page.eventMode));
    QVERIFY(show.proxy.Command(QStringLiteral("allow ") + listing, QStringLiteral("ALLOWED")));
    QVERIFY(WriteBeside(show, page.file, FunctionFile(QString(), page.row, QStringLiteral("THEIRS"))));
    QVERIFY(Choose(panel, page.row));
    QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 2"));
    show.presenter.shown.clear();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, page.eventMode));
    QCOMPARE(show.presenter.messages(), QStringList{page.named + QStringLiteral(" could not be stored.")});
    const QString why = show.presenter.explanations().join(u'\n');
    QVERIFY2(why.contains(QStringLiteral("Its deletion was refused or not answered in time")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("should that listing fail, the file stays in doubt until the folder is "
                                         "listed (Refresh)")),
             qPrintable(why));
    QVERIFY2(!why.contains(QStringLiteral("choose another name")), qPrintable(why));
    QCOMPARE(Member(Now(show, page.file), "code"), QStringLiteral("THEIRS"));
    QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 2"));
    QVERIFY(panel->HasPendingEdits());
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("THEIRS"));
  }

  // A file under a function's name that reads as no function (another tool's), listed from the
  // first listing: typed on and applied, it is never written over, and the user is told why, what
  // was typed kept; deleted and the deletion refused, the refusal is told as any function's.
  void unreadFileListed_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("then");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, applied", where) << offline << QStringLiteral("apply");
    }
    QTest::newRow("online, deletion refused") << false << QStringLiteral("delete");
  }
  void unreadFileListed() {
    QFETCH(bool, offline);
    QFETCH(QString, then);
    const QString file = QStringLiteral("functions/dim.code");
    const QByteArray others("not a function, another tool's file");
    Files files = HistoryFiles();
    files.append({file, others});
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(files));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Settled(show, false));
    QVERIFY(Choose(panel, QStringLiteral("dim")));
    TypeCode(panel, QStringLiteral("GO"));
    show.presenter.answer = Button::Action;
    if (then == QLatin1String("apply")) {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, false));
      QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The function \"dim\" could not be stored.")});
      const QString why = show.presenter.explanations().join(u'\n');
      QVERIFY2(why.contains(QLatin1String("Its file could not be read, so it is not written over")), qPrintable(why));
      QVERIFY(panel->HasPendingEdits());
      QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("GO"));
    } else {
      QVERIFY(show.proxy.Command(QStringLiteral("refuse DELETE /sdcard/") + show.kShow + file + u' ',
                                 QStringLiteral("REFUSING")));
      QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
      QVERIFY(Settled(show, false));
      QCOMPARE(show.presenter.messages(),
               (QStringList{QStringLiteral("Are you sure you want to remove the function \"dim\"?"),
                            QStringLiteral("The function \"dim\" could not be deleted.")}));
      QVERIFY(Names(panel->List()).contains(QStringLiteral("dim")));
    }
    QCOMPARE(Now(show, file), std::optional<QByteArray>(others));
  }

  // A function whose store was refused, its edits kept on the page, while another client changes
  // its file (dated apart from what the page listed): the listing reads the change under the
  // edits, into every field not typed. Revert then shows what the file holds now, not what it held
  // before that change; Apply stores what was typed over it, and keeps what the other client wrote
  // in the fields not typed.
  void changedUnderKeptEdits_data() {
    QTest::addColumn<bool>("apply");  // else Revert
    QTest::newRow("reverted") << false;
    QTest::newRow("applied") << true;
  }
  void changedUnderKeptEdits() {
    QFETCH(bool, apply);
    const QString file = QStringLiteral("functions/fade.code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    QVERIFY(RefuseStore(show, file));
    TypeCode(panel, QStringLiteral(" 2"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, false));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The function \"fade\" could not be stored.")});
    QVERIFY(WriteTheirsLater(show, file));
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, false));
    QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("GO 2"));
    if (apply) QVERIFY(AllowStore(show, file));
    QTest::mouseClick(apply ? panel->ApplyButton() : panel->RevertButton(), Qt::LeftButton);
    QVERIFY(Settled(show, false));
    const QString code = apply ? QStringLiteral("GO 2") : QStringLiteral("THEIRS");
    QCOMPARE(panel->CodeField()->toPlainText(), code);
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(Member(Now(show, file), "code"), code);
    QCOMPARE(Member(Now(show, file), "params"), QStringLiteral("level"));
  }

  // Another client changes a function's file (the code "THEIRS", the parameters "level"); a
  // listing reads it again, and while that read (or the folder's) is out the function is renamed
  // and applied. The change goes into the fields not typed: the rename's store, coming after the
  // listing's end, carries it under the new name; refused, the change is what Revert goes back to
  // and what the rename applied again carries. No store writes the older code over the change or
  // deletes the file that holds it. (The read was dropped for the store applied since: the
  // rename wrote "GO" and deleted the other client's file.)
  void changedWhileARenameIsApplied_data() {
    QTest::addColumn<QString>("held");  // the reply held as the rename is applied
    QTest::addColumn<bool>("refused");
    const QString read = QStringLiteral("GET /sdcard/shows/Demo/functions/fade.code");
    QTest::newRow("file read, stored") << read << false;
    QTest::newRow("file read, refused, then applied again") << read << true;
    QTest::newRow("folder read, refused, then applied again") << QStringLiteral("functions/ HTTP") << true;
  }
  void changedWhileARenameIsApplied() {
    QFETCH(QString, held);
    QFETCH(bool, refused);
    const QString file = QStringLiteral("functions/fade.code");
    const QString renamed = QStringLiteral("functions/dim.code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    QVERIFY(WriteTheirsLater(show, file));
    if (refused) QVERIFY(RefuseStore(show, renamed));
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + held, QStringLiteral("HOLDING")));
    QVERIFY(Refresh(panel));
    QVERIFY(ReplyHeldAtProxy(show.proxy, held));
    QVERIFY(TypeName(panel, QStringLiteral("dim")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.Release());
    QVERIFY(Settled(show, false));
    if (refused) {
      QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The function \"dim\" could not be stored.")});
      QCOMPARE(Member(Now(show, file), "code"), QStringLiteral("THEIRS"));
      QVERIFY(!Now(show, renamed));
      QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("THEIRS"));
      show.presenter.shown.clear();
      QVERIFY(AllowStore(show, renamed));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, false));
    }
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("THEIRS"));
    QVERIFY(!Now(show, file));
    QCOMPARE(Member(Now(show, renamed), "name"), QStringLiteral("dim"));
    QCOMPARE(Member(Now(show, renamed), "code"), QStringLiteral("THEIRS"));
    QCOMPARE(Member(Now(show, renamed), "params"), QStringLiteral("level"));
  }

  // Another client changes a function's file (code "THEIRS", parameters "level"); while the
  // listing's read of it is out the code is typed on and applied, and then typed back to what it
  // was ("GO"), left so or applied again. Typed back, the code is the user's, not a field to take
  // the other client's code into: the page keeps "GO", and the controller ends with "GO" beside
  // the other client's parameters.
  void typedBackWhileAStoreIsOut_data() {
    QTest::addColumn<bool>("applied");  // the code typed back is applied before the read ends
    QTest::newRow("left typed") << false;
    QTest::newRow("applied again") << true;
  }
  void typedBackWhileAStoreIsOut() {
    QFETCH(bool, applied);
    const QString file = QStringLiteral("functions/fade.code");
    const QString read = QStringLiteral("GET /sdcard/shows/Demo/functions/fade.code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    QVERIFY(WriteTheirsLater(show, file));
    QVERIFY(show.proxy.Command(QStringLiteral("hold ") + read, QStringLiteral("HOLDING")));
    QVERIFY(Refresh(panel));
    QVERIFY(ReplyHeldAtProxy(show.proxy, read));
    TypeCode(panel, QStringLiteral(" 2"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QTest::keyClick(panel->CodeField(), Qt::Key_Backspace);
    QTest::keyClick(panel->CodeField(), Qt::Key_Backspace);
    QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("GO"));
    if (applied) QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.Release());
    QVERIFY(Settled(show, false));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    // Left typed, it is stored behind the first store, as what is typed meanwhile is.
    QCOMPARE(Member(Now(show, file), "code"), QStringLiteral("GO"));
    QCOMPARE(Member(Now(show, file), "params"), QStringLiteral("level"));
    QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("GO"));
    QVERIFY(!panel->HasPendingEdits());
  }

  // Another client changes a function's code ("THEIRS"); while the listing's read of it is out the
  // parameters are typed and applied, and that store, sent behind the read with the other client's
  // code, is not answered in time. The next listing finds the file holding what was sent and tells
  // the controller of it as of a store answered. (What was sent was checked against the code the
  // page held when Apply was clicked, so the store was taken for one not made.)
  void storeBehindAReadNotAnsweredInTime() {
    const QString file = QStringLiteral("functions/fade.code");
    const QString read = QStringLiteral("GET /sdcard/shows/Demo/functions/fade.code");
    const QString store = QStringLiteral("PUT /sdcard/shows/Demo/functions/fade.code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    (void)Told(show);
    QVERIFY(WriteTheirsLater(show, file));
    QVERIFY(show.proxy.Command(QStringLiteral("hold functions/fade.code"), QStringLiteral("HOLDING")));
    QVERIFY(Refresh(panel));
    QVERIFY(ReplyHeldAtProxy(show.proxy, read));
    QLineEdit* cell = FunctionsEditorTest::OpenCell(panel, 1);
    QVERIFY(cell);
    QTest::keyClicks(cell, QStringLiteral("a"));
    QTest::keyClick(cell, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!CellEditor(panel), 5000);
    QCOMPARE(panel->shownFunction()->parameters, QStringLiteral("a"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.proxy.Command(QStringLiteral("release ") + read, QStringLiteral("RELEASED")));
    QVERIFY(ReplyHeldAtProxy(show.proxy, store));
    QVERIFY(EventLoopWait::Until([&] { return Member(Now(show, file), "params") == QStringLiteral("a"); }, 10000));
    QCOMPARE(Member(Now(show, file), "code"), QStringLiteral("THEIRS"));
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, false));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The function \"fade\" may not have been stored.")});
    QCOMPARE(Told(show), QStringList{});
    show.presenter.shown.clear();
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, false));
    QCOMPARE(Told(show), QStringList{QStringLiteral("[_functionReload('fade');]")});
    QCOMPARE(Names(panel->List()).count(QStringLiteral("fade")), 1);
    QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("THEIRS"));
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
  }

  // A listing that ends while a cell of the function shown is open takes another client's change
  // (the code "THEIRS", the parameters "level") into every field not typed, leaving the page as it
  // was while the cell is open; once it closes the page shows the change, so that neither a key
  // typed in the code nor an Apply writes back the older code or stores what the user never saw,
  // and a cell closed as it opened leaves the field it shows to the file. (The page kept the older
  // code, which the next key wrote over the change; a cell closed unchanged wrote its old text.)
  void changedWhileACellIsOpen_data() {
    QTest::addColumn<bool>("paramsTyped");  // "a" typed in the parameters, else " 2" in the code
    QTest::addColumn<bool>("escaped");      // the cell opened again closed by Escape, else Return
    QTest::addColumn<QString>("typedAfter");  // in the code, once the cell closed
    QTest::addColumn<QString>("code");        // shown once the cell closed
    QTest::addColumn<QString>("storedCode");
    QTest::addColumn<QString>("params");  // shown and stored
    QTest::newRow("parameters typed, closed by Return, code typed")
        << true << false << QStringLiteral("3") << QStringLiteral("THEIRS") << QStringLiteral("THEIRS3")
        << QStringLiteral("a");
    QTest::newRow("parameters typed, closed by Escape, nothing typed")
        << true << true << QString() << QStringLiteral("THEIRS") << QStringLiteral("THEIRS") << QStringLiteral("a");
    QTest::newRow("code typed, parameters cell closed as it opened")
        << false << false << QString() << QStringLiteral("GO 2") << QStringLiteral("GO 2") << QStringLiteral("level");
  }
  void changedWhileACellIsOpen() {
    QFETCH(bool, paramsTyped);
    QFETCH(bool, escaped);
    QFETCH(QString, typedAfter);
    QFETCH(QString, code);
    QFETCH(QString, storedCode);
    QFETCH(QString, params);
    const QString file = QStringLiteral("functions/fade.code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    if (paramsTyped) {
      QLineEdit* cell = FunctionsEditorTest::OpenCell(panel, 1);
      QVERIFY(cell);
      QTest::keyClicks(cell, QStringLiteral("a"));
      QTest::keyClick(cell, Qt::Key_Return);
      QTRY_VERIFY_WITH_TIMEOUT(!CellEditor(panel), 5000);
      QCOMPARE(panel->shownFunction()->parameters, QStringLiteral("a"));
    } else {
      TypeCode(panel, QStringLiteral(" 2"));
    }
    QVERIFY(WriteTheirsLater(show, file));
    const QPointer<QLineEdit> cell = FunctionsEditorTest::OpenCell(panel, 1);
    QVERIFY(cell);
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, false));
    QCOMPARE(CellEditor(panel), cell.data());
    QTest::keyClick(cell, escaped ? Qt::Key_Escape : Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!CellEditor(panel), 5000);
    QCOMPARE(panel->CodeField()->toPlainText(), code);
    const DisclosureListBox* list = panel->List();
    QCOMPARE(list->CellText(list->selectedRow(), 1), params);
    TypeCode(panel, typedAfter);
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, false));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(Member(Now(show, file), "code"), storedCode);
    QCOMPARE(Member(Now(show, file), "params"), params);
  }

  // Another function chosen by the keys that move the row (the arrows, Page Up and Page Down)
  // while a cell of the one shown is being typed: the cell's text is taken into the function left,
  // which is stored before the other is shown, as a click on the other row does. (The cell stayed
  // open over the other function, and what it held never reached the one it was typed for.)
  void cellTypedWhenAnotherIsChosen_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    const QString fade = QStringLiteral("fade");
    const QString level = QStringLiteral("level");
    QTest::newRow("parameters") << 1 << QStringLiteral("params") << int(Qt::Key_Down) << fade << level;
    QTest::newRow("returns") << 2 << QStringLiteral("returns") << int(Qt::Key_Down) << fade << level;
    QTest::newRow("parameters, Page Down") << 1 << QStringLiteral("params") << int(Qt::Key_PageDown) << fade << level;
    QTest::newRow("returns, Page Up") << 2 << QStringLiteral("returns") << int(Qt::Key_PageUp) << level << fade;
  }
  void cellTypedWhenAnotherIsChosen() {
    QFETCH(int, column);
    QFETCH(QString, member);
    QFETCH(int, key);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const QString file = QStringLiteral("functions/%1.code").arg(from);
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Settled(show, false));
    QVERIFY(Choose(panel, from));
    QLineEdit* cell = FunctionsEditorTest::OpenCell(panel, column);
    QVERIFY(cell);
    QTest::keyClicks(cell, QStringLiteral("abc"));
    DisclosureListBox* list = panel->List();
    QCOMPARE(FunctionsEditorTest::Show::RowOf(list, to),
             list->selectedRow() + (key == Qt::Key_Down || key == Qt::Key_PageDown ? 1 : -1));
    QTest::keyClick(cell, Qt::Key(key));
    QVERIFY(!CellEditor(panel));
    QVERIFY(panel->shownFunction() && panel->shownFunction()->name == to);
    QVERIFY(Settled(show, false));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(Member(Now(show, file), member.toUtf8().constData()), QStringLiteral("abc"));
    QCOMPARE(list->CellText(FunctionsEditorTest::Show::RowOf(list, from), column), QStringLiteral("abc"));
    QVERIFY(!panel->HasPendingEdits());
  }

  // Duplicate of a function that holds nothing of its file (a file of no function, its read
  // refused, or not answered in time): no copy is made, none stored, and the user is told why.
  // (The copy was made from the blank function the row held: an empty function stored under the
  // new name.)
  void unreadFunctionNotDuplicated_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("eventMode");
    QTest::addColumn<QString>("read");  // "no function", "refused", "not answered"
    QTest::newRow("online, no function in its file") << false << false << QStringLiteral("no function");
    QTest::newRow("offline, no function in its file") << true << false << QStringLiteral("no function");
    QTest::newRow("online, its read refused") << false << false << QStringLiteral("refused");
    QTest::newRow("online, its read not answered in time") << false << false << QStringLiteral("not answered");
    QTest::newRow("online, event handler, its read refused") << false << true << QStringLiteral("refused");
  }
  void unreadFunctionNotDuplicated() {
    QFETCH(bool, offline);
    QFETCH(bool, eventMode);
    QFETCH(QString, read);
    const QString folder = eventMode ? QStringLiteral("handlers/Stage.") : QStringLiteral("functions/");
    const QString file = folder + QStringLiteral("dim.code");
    const QByteArray others("not a function, another tool's file");
    const QString copyFile = folder + QStringLiteral("copy.code");
    Files files = HistoryFiles();
    files.append({file, read == QLatin1String("no function")
                            ? others
                            : FunctionFile(eventMode ? QStringLiteral("Stage") : QString(), "dim", "DIM")});
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(files));
    const QString get = QStringLiteral("GET /sdcard/") + show.kShow + file + u' ';
    if (read == QLatin1String("refused")) QVERIFY(show.proxy.Command(QStringLiteral("refuse ") + get, "REFUSING"));
    const bool held = read == QLatin1String("not answered");
    if (held) QVERIFY(show.proxy.Command(QStringLiteral("hold ") + get, "HOLDING"));
    FunctionsEditorPanel* panel = OpenPage(show, eventMode, !held);
    QVERIFY(panel);
    if (held) {
      QVERIFY(ReplyHeldAtProxy(show.proxy, get));
      QVERIFY(TimeOut(show));
      QVERIFY(show.Release());
    }
    QVERIFY(Settled(show, eventMode));
    QVERIFY(Choose(panel, QStringLiteral("dim")));
    panel->DuplicateShowDialog();
    // Before, the sheet was asked and the copy made.
    if (const QPointer<DuplicateWindow> sheet = DuplicateWindow::Over(show.window); sheet) {
      sheet->NumberField->setFocus();
      sheet->NumberField->selectAll();
      QTest::keyClicks(sheet->NumberField, QStringLiteral("copy"));
      QTest::mouseClick(sheet->DuplicateButton, Qt::LeftButton);
    }
    QVERIFY(Settled(show, eventMode));
    const QString named =
        eventMode ? QStringLiteral("The event handler \"Stage.dim\"") : QStringLiteral("The function \"dim\"");
    QCOMPARE(show.presenter.messages(),
             QStringList{named + QStringLiteral(" was not copied: its file could not be read, and a copy would hold "
                                                "none of what it holds.")});
    QCOMPARE(Now(show, copyFile), std::optional<QByteArray>());
    QVERIFY(!Names(panel->List()).contains(QStringLiteral("copy")));
    if (read == QLatin1String("no function")) QCOMPARE(Now(show, file), std::optional<QByteArray>(others));
  }

  // A function renamed onto a name another client takes while a store of it ahead is out, then
  // deleted, confirmed under the name typed: the rename is refused as onto a name taken, and the
  // deletion goes to the file the function still has. The controller hears the removal of that
  // function, never of the other client's, and a refused deletion is told under the name it has.
  void deletedBehindARenameOntoAnothersName_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("deleted") << false;
    QTest::newRow("refused") << true;
  }
  void deletedBehindARenameOntoAnothersName() {
    QFETCH(bool, refused);
    const QString oldFile = QStringLiteral("functions/fade.code");
    const QString newFile = QStringLiteral("functions/dim.code");
    const QByteArray others = FunctionFile(QString(), QStringLiteral("dim"), QStringLiteral("DIM"));
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    (void)Told(show);
    if (refused)
      QVERIFY(show.proxy.Command(QStringLiteral("refuse DELETE /sdcard/") + show.kShow + oldFile + u' ',
                                 QStringLiteral("REFUSING")));
    TypeCode(panel, QStringLiteral(" 2"));
    QVERIFY(show.proxy.Command(QStringLiteral("hold PUT"), QStringLiteral("HOLDING")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("PUT")));
    QVERIFY(TypeName(panel, QStringLiteral("dim")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(WriteBeside(show, newFile, others));
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(),
             QStringList{QStringLiteral("Are you sure you want to remove the function \"dim\"?")});
    show.presenter.shown.clear();
    QVERIFY(show.Release());
    QVERIFY(Settled(show, false));
    QStringList told{QStringLiteral("[_functionReload('fade');]")};
    QStringList messages{QStringLiteral("The function \"dim\" could not be stored.")};
    if (refused)
      messages << QStringLiteral("The function \"fade\" could not be deleted.");
    else
      told << QStringLiteral("[_functionRemoved('fade');]");
    QCOMPARE(show.presenter.messages(), messages);
    QCOMPARE(Told(show), told);
    QCOMPARE(Now(show, newFile), std::optional<QByteArray>(others));
    QCOMPARE(Member(Now(show, oldFile), "code"), refused ? QStringLiteral("GO 2") : QStringLiteral("<no file>"));
  }

  // A function renamed onto the name of one the folder holds but the list does not show yet (made
  // beside the program since the listing; in the function's own name in other letters too, which
  // both controllers here tell apart from its file), or onto a listed one's name in other letters:
  // the user is asked or refused; answered Cancel, the other function's file is as it was.
  void renameOntoAnothersName_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listed");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, made since the listing", where) << offline << QStringLiteral("dim") << false;
      QTest::addRow("%s, made since the listing, its own name in other letters", where)
          << offline << QStringLiteral("Fade") << false;
      QTest::addRow("%s, listed, other letters", where) << offline << QStringLiteral("LEVEL") << true;
    }
  }
  void renameOntoAnothersName() {
    QFETCH(bool, offline);
    QFETCH(QString, name);
    QFETCH(bool, listed);
    const QString otherFile =
        listed ? QStringLiteral("functions/level.code") : QStringLiteral("functions/%1.code").arg(name);
    const QByteArray other = FunctionFile(QString(), listed ? QStringLiteral("level") : name,
                                          listed ? QStringLiteral("UP") : QStringLiteral("THEIRS"));
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    if (!listed) QVERIFY(WriteBeside(show, otherFile, other));
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    show.presenter.answer = Button::Cancel;
    // A name the list refuses keeps its cell open: Escape gives it up.
    if (!TypeName(panel, name) && CellEditor(panel)) QTest::keyClick(CellEditor(panel), Qt::Key_Escape);
    if (panel->ApplyButton()->isEnabled()) QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, false));
    QCOMPARE(Now(show, otherFile), std::optional<QByteArray>(other));
    QCOMPARE(Member(Now(show, QStringLiteral("functions/fade.code")), "code"), QStringLiteral("GO"));
    // Nothing went ahead without a word: the user was asked or told, or the function keeps its name.
    QVERIFY2(!show.presenter.shown.isEmpty() || Names(panel->List()).contains(QStringLiteral("fade")),
             qPrintable(Names(panel->List()).join(u',')));
    // Refused, the user is told why; the rename is kept: the window asks about it at Close.
    if (!listed)
      QVERIFY2(show.presenter.explanations().join(u'\n').contains(
                   QStringLiteral("The show already holds a function of that name: choose another name.")),
               qPrintable(show.presenter.explanations().join(u'\n')));
    if (!listed)
      QCOMPARE(CloseAsked(show), QStringList{QStringLiteral("The function \"%1\" could not be stored.").arg(name)});
  }

  // A function renamed while the folder cannot be listed (refused, or not answered in time) for
  // the check that its new name is free: nothing is sent, and the user is told so, not that it may
  // have arrived; the rename stays on the page, and once the folder lists, Close stores it.
  void renameWhoseNameCheckCannotList_data() {
    QTest::addColumn<bool>("timedOut");
    QTest::newRow("refused") << false;
    QTest::newRow("not answered in time") << true;
  }
  void renameWhoseNameCheckCannotList() {
    QFETCH(bool, timedOut);
    const QString listing = QStringLiteral("functions/ HTTP");
    const QString told = QStringLiteral("The function \"dim\" could not be stored.");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    if (timedOut)
      QVERIFY(show.proxy.Command(QStringLiteral("hold ") + listing, QStringLiteral("HOLDING")));
    else
      QVERIFY(show.proxy.Command(QStringLiteral("refuse ") + listing, QStringLiteral("REFUSING")));
    QVERIFY(TypeName(panel, QStringLiteral("dim")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    if (timedOut) {
      QVERIFY(ReplyHeldAtProxy(show.proxy, listing));
      QVERIFY(TimeOut(show));
      QVERIFY(show.Release());
    }
    QVERIFY(Settled(show, false));
    QCOMPARE(show.presenter.messages(), QStringList{told});
    const QString why = show.presenter.explanations().join(u'\n');
    QVERIFY2(why.contains(QStringLiteral("could not be read, so nothing was sent.")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("The changes are kept on the page; apply them again.")), qPrintable(why));
    QVERIFY2(!why.contains(QStringLiteral("not known")), qPrintable(why));
    QCOMPARE(Member(Now(show, QStringLiteral("functions/fade.code")), "name"), QStringLiteral("fade"));
    QVERIFY(!Now(show, QStringLiteral("functions/dim.code")));
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("dim"));
    QVERIFY(panel->HasPendingEdits());
    if (!timedOut) QVERIFY(show.proxy.Command(QStringLiteral("allow ") + listing, QStringLiteral("ALLOWED")));
    // The folder lists again: Close stores the rename kept on the page, and asks nothing.
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QCOMPARE(Member(Kept(show, QStringLiteral("functions/dim.code")), "name"), QStringLiteral("dim"));
    QVERIFY(!Kept(show, QStringLiteral("functions/fade.code")));
  }

  // A function renamed in other letters only: its own file is no other function's, so the rename
  // is stored as any other, told nothing, and its file goes under the new letters.
  void renameInOtherLetters_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void renameInOtherLetters() {
    QFETCH(bool, offline);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    QVERIFY(TypeName(panel, QStringLiteral("Fade")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, false));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(Member(Now(show, QStringLiteral("functions/Fade.code")), "name"), QStringLiteral("Fade"));
    QCOMPARE(Member(Now(show, QStringLiteral("functions/Fade.code")), "code"), QStringLiteral("GO"));
    QCOMPARE(Now(show, QStringLiteral("functions/fade.code")), std::optional<QByteArray>());
    QVERIFY(!panel->HasPendingEdits());
    QCOMPARE(CloseAsked(show), QStringList{});
  }

  // A rename whose store was not answered in time, then renamed again in other letters only and
  // applied, on a controller that tells letter case apart. The name check, which ignores case,
  // finds the file under the first name: the function's own where that store made it, so the store
  // goes on; another's where that store made nothing and another client wrote a file of the name
  // in other letters, refused as onto a name taken. Neither is told as a file that could not be
  // read (the read once asked for the name in the new letters, which no file has).
  void renamedInOtherLettersAfterARenameNotAnsweredInTime_data() {
    QTest::addColumn<bool>("made");
    QTest::newRow("its own file") << true;
    QTest::newRow("another's file") << false;
  }
  void renamedInOtherLettersAfterARenameNotAnsweredInTime() {
    QFETCH(bool, made);
    const QString sentFile = QStringLiteral("functions/Dim.code");
    const QString othersFile = QStringLiteral("functions/DIM.code");
    const QString newFile = QStringLiteral("functions/dim.code");
    const QByteArray others = FunctionFile(QString(), QStringLiteral("DIM"), QStringLiteral("THEIRS"));
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    if (!made) QVERIFY(RefuseStore(show, sentFile));
    QVERIFY(show.proxy.Command(QStringLiteral("hold PUT"), QStringLiteral("HOLDING")));
    QVERIFY(TypeName(panel, QStringLiteral("Dim")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("PUT")));
    if (made) QVERIFY(EventLoopWait::Until([&] { return Now(show, sentFile).has_value(); }, 10000));
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    if (!made) {
      QVERIFY(AllowStore(show, sentFile));
      QVERIFY(WriteBeside(show, othersFile, others));
    }
    QVERIFY(Settled(show, false));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The function \"Dim\" may not have been stored.")});
    show.presenter.shown.clear();
    QVERIFY(TypeName(panel, QStringLiteral("dim")));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, false));
    const QString why = show.presenter.explanations().join(u'\n');
    QVERIFY2(!why.contains(QLatin1String("could not be read")), qPrintable(why));
    if (made) {
      QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
      QCOMPARE(Member(Now(show, newFile), "name"), QStringLiteral("dim"));
      // The file the store not answered in time made, in the letters before, goes with the rename.
      QCOMPARE(Now(show, sentFile), std::optional<QByteArray>());
      QVERIFY(!panel->HasPendingEdits());
    } else {
      QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The function \"dim\" could not be stored.")});
      QVERIFY2(why.contains(QLatin1String("The show already holds a function of that name")), qPrintable(why));
      QCOMPARE(Now(show, othersFile), std::optional<QByteArray>(others));
      QCOMPARE(Now(show, newFile), std::optional<QByteArray>());
      QCOMPARE(Member(Now(show, QStringLiteral("functions/fade.code")), "code"), QStringLiteral("GO"));
      QVERIFY(panel->HasPendingEdits());
    }
  }

  // A new function (New, or a copy by Duplicate) under a name the list does not show but the
  // folder holds (made beside the program since the listing): the other function's file is as it
  // was; the user is told why, and the new one stays on the page for another name.
  void newOntoAnUnlistedFile_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("duplicate");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, New", where) << offline << false;
      QTest::addRow("%s, Duplicate", where) << offline << true;
    }
  }
  void newOntoAnUnlistedFile() {
    QFETCH(bool, offline);
    QFETCH(bool, duplicate);
    const QString name = duplicate ? QStringLiteral("dim") : QStringLiteral("Untitled");
    const QString file = QStringLiteral("functions/") + name + QStringLiteral(".code");
    const QByteArray other = FunctionFile(QString(), name, QStringLiteral("THEIRS"));
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(WriteBeside(show, file, other));
    QVERIFY(MakeNew(show, panel, duplicate ? QStringLiteral("Duplicate") : QStringLiteral("New"), name));
    QVERIFY(Settled(show, false));
    QCOMPARE(Now(show, file), std::optional<QByteArray>(other));
    QCOMPARE(Member(Now(show, QStringLiteral("functions/fade.code")), "code"), QStringLiteral("GO"));
    const QString told = QStringLiteral("The function \"%1\" could not be stored.").arg(name);
    QCOMPARE(show.presenter.messages(), QStringList{told});
    QVERIFY2(show.presenter.explanations().join(u'\n').contains(
                 QStringLiteral("The show already holds a function of that name: choose another name.")),
             qPrintable(show.presenter.explanations().join(u'\n')));
    QCOMPARE(CloseAsked(show), QStringList{told});
  }

  // A new event handler from the picker, named by its event, whose file another client made since
  // the listing: that file is as it was, and the user is told so, not to rename the handler
  // (another name would not handle the event), nor to apply it again (refused again), but what is
  // left to do: Cancel.
  void pickedHandlerOntoAnUnlistedFile_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void pickedHandlerOntoAnUnlistedFile() {
    QFETCH(bool, offline);
    const QString file = QStringLiteral("handlers/Stage.onFault.code");
    const QByteArray other = FunctionFile(QStringLiteral("Stage"), QStringLiteral("onFault"), QStringLiteral("THEIRS"));
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, true);
    QVERIFY(panel);
    QVERIFY(WriteBeside(show, file, other));
    QVERIFY(MakeNew(show, panel, QStringLiteral("picked"), QString()));
    QVERIFY(Settled(show, true));
    QCOMPARE(Now(show, file), std::optional<QByteArray>(other));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The event handler \"Stage.onFault\" could not be stored.")});
    const QString why = show.presenter.explanations().join(u'\n');
    QVERIFY2(why.contains(QStringLiteral("The show already holds an event handler of that name, made since the list was "
                                         "read, so this one was not stored.")),
             qPrintable(why));
    QVERIFY2(!why.contains(QStringLiteral("choose another name")), qPrintable(why));
    QVERIFY2(!why.contains(QStringLiteral("apply them again")), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("Cancel drops this one; the show's stays as it is.")), qPrintable(why));
  }

  // A new function, a copy or a picked handler refused as onto a file another client made since
  // the listing, then let go (Cancel, Delete, or a close that discards it): it never had a file,
  // so the other client's file of its name is as it was.
  void refusedNewLetGo_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("made");  // New, Duplicate, or the picker's handler
    QTest::addColumn<QString>("letGo");
    for (const bool offline : {false, true})
      for (const char* made : {"New", "Duplicate", "picked"})
        for (const char* letGo : {"Cancel", "Delete", "close"})
          // An offline project closed without saving keeps none of the folder's files, another's
          // included.
          if (!offline || qstrcmp(letGo, "close") != 0)
            QTest::addRow("%s, %s, %s", offline ? "offline" : "online", made, letGo)
                << offline << QString::fromLatin1(made) << QString::fromLatin1(letGo);
  }
  void refusedNewLetGo() {
    QFETCH(bool, offline);
    QFETCH(QString, made);
    QFETCH(QString, letGo);
    const bool eventMode = made == QStringLiteral("picked");
    const QString name = made == QStringLiteral("Duplicate") ? QStringLiteral("dim") : QStringLiteral("Untitled");
    const QString file = eventMode ? QStringLiteral("handlers/Stage.onFault.code")
                                   : QStringLiteral("functions/") + name + QStringLiteral(".code");
    const QByteArray other = eventMode ? FunctionFile(QStringLiteral("Stage"), QStringLiteral("onFault"), QStringLiteral("THEIRS"))
                                       : FunctionFile(QString(), name, QStringLiteral("THEIRS"));
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, eventMode);
    QVERIFY(panel);
    QVERIFY(WriteBeside(show, file, other));
    QVERIFY(MakeNew(show, panel, made, name));
    QVERIFY(Settled(show, eventMode));
    QCOMPARE(Now(show, file), std::optional<QByteArray>(other));
    // The copy stays listed beside the function it was made from.
    if (made == QStringLiteral("Duplicate")) QVERIFY(Choose(panel, name));
    QVERIFY(panel->shownFunction());
    QCOMPARE(panel->shownFunction()->name, eventMode ? QStringLiteral("onFault") : name);
    show.presenter.shown.clear();
    if (letGo == QStringLiteral("close")) {
      show.presenter.answer = Button::Alternate;
      show.Leave(Way::Close, true);
      QVERIFY(!show.presenter.shown.isEmpty());
      QVERIFY(show.presenter.shown.constFirst().alternateVisible);
      QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
      QCOMPARE(Now(show, file), std::optional<QByteArray>(other));
      return;
    }
    show.presenter.answer = Button::Action;
    if (!offline) (void)Told(show);
    QTest::mouseClick(letGo == QStringLiteral("Cancel") ? static_cast<QWidget*>(panel->RevertButton())
                                                        : static_cast<QWidget*>(panel->DeleteButton()),
                      Qt::LeftButton);
    QVERIFY(Settled(show, eventMode));
    QCOMPARE(Now(show, file), std::optional<QByteArray>(other));
    QVERIFY(!Names(panel->List()).contains(name));
    // Nothing was removed, so the controller hears of no removal.
    if (!offline) QCOMPARE(Told(show), QStringList{});
  }

  // A new function or a copy whose first store is refused while it is shown (chosen as its
  // refusal is on its way): the page counts it as changed again, so choosing another row stores it
  // again, now allowed.
  void refusedWhileShownStoredAtTheLeave_data() {
    QTest::addColumn<QString>("made");  // New or Duplicate
    QTest::newRow("New") << QStringLiteral("New");
    QTest::newRow("Duplicate") << QStringLiteral("Duplicate");
  }
  void refusedWhileShownStoredAtTheLeave() {
    QFETCH(QString, made);
    const QString name = made == QStringLiteral("Duplicate") ? QStringLiteral("dim") : QStringLiteral("Untitled");
    const QString file = QStringLiteral("functions/") + name + QStringLiteral(".code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(RefuseStore(show, file));
    QVERIFY(show.proxy.Command(QStringLiteral("hold PUT"), QStringLiteral("HOLDING")));
    QVERIFY(MakeNew(show, panel, made, name));
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("PUT")));
    QVERIFY(Choose(panel, name));
    QVERIFY(AllowStore(show, file));
    QVERIFY(show.proxy.Command(QStringLiteral("release"), QStringLiteral("RELEASED")));
    QVERIFY(Settled(show, false));
    QCOMPARE(show.presenter.messages(),
             QStringList{QStringLiteral("The function \"%1\" could not be stored.").arg(name)});
    QCOMPARE(Now(show, file), std::nullopt);
    show.presenter.shown.clear();
    QVERIFY(Choose(panel, QStringLiteral("fade")));
    QVERIFY(Settled(show, false));
    QCOMPARE(show.presenter.messages(), QStringList{});
    QCOMPARE(Member(Now(show, file), "code"), made == QStringLiteral("Duplicate") ? QStringLiteral("GO") : QStringLiteral("MINE"));
  }

  // A new function, a copy or a picked handler whose first store the controller made without
  // answering in time, the list read again: the file is the function's own. Applied again it goes
  // there, unrefused; deleted, the file and the row are gone.
  void unansweredNewKeepsItsFile_data() {
    QTest::addColumn<QString>("made");  // New, Duplicate, or the picker's handler
    QTest::addColumn<QString>("then");  // Apply again, or Delete
    for (const char* made : {"New", "Duplicate", "picked"})
      for (const char* then : {"Apply", "Delete"})
        QTest::addRow("%s, %s", made, then) << QString::fromLatin1(made) << QString::fromLatin1(then);
  }
  void unansweredNewKeepsItsFile() {
    QFETCH(QString, made);
    QFETCH(QString, then);
    const bool eventMode = made == QStringLiteral("picked");
    const QString name = eventMode                          ? QStringLiteral("onFault")
                         : made == QStringLiteral("Duplicate") ? QStringLiteral("dim")
                                                               : QStringLiteral("Untitled");
    const QString file = eventMode ? QStringLiteral("handlers/Stage.onFault.code")
                                   : QStringLiteral("functions/") + name + QStringLiteral(".code");
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, eventMode);
    QVERIFY(panel);
    QVERIFY(show.proxy.Command(QStringLiteral("hold PUT"), QStringLiteral("HOLDING")));
    QVERIFY(MakeNew(show, panel, made, name));
    QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("PUT")));
    QVERIFY(EventLoopWait::Until([&] { return Now(show, file).has_value(); }, 10000));
    QVERIFY(TimeOut(show));
    QVERIFY(show.Release());
    QVERIFY(Settled(show, eventMode));
    QCOMPARE(show.presenter.messages().size(), 1);
    QVERIFY2(show.presenter.messages().constFirst().endsWith(QStringLiteral(" may not have been stored.")),
             qPrintable(show.presenter.messages().constFirst()));
    show.presenter.shown.clear();
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, eventMode));
    QVERIFY(Choose(panel, name));
    if (then == QStringLiteral("Apply")) {
      const QString sent = Member(Now(show, file), "code");
      TypeCode(panel, QStringLiteral(" AGAIN"));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(Settled(show, eventMode));
      QCOMPARE(show.presenter.messages(), QStringList{});
      QCOMPARE(Member(Now(show, file), "code"), sent + QStringLiteral(" AGAIN"));
      QCOMPARE(Names(panel->List()).count(name), 1);
      return;
    }
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    // Past the question Delete asks, nothing is told: the deletion went.
    show.presenter.shown.clear();
    QVERIFY(Settled(show, eventMode));
    QCOMPARE(show.presenter.messages(), QStringList{});
    QCOMPARE(Now(show, file), std::nullopt);
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, eventMode));
    QVERIFY(!Names(panel->List()).contains(name));
  }

  // New while the folder's listing is on its way (on a controller the listing's answer held,
  // offline pressed before the listing has run), with a function "Untitled" in the folder: New
  // offers no name the folder holds, or says why it makes none; the new function saved, Untitled
  // is as it was.
  void newWhileTheListingIsOut_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void newWhileTheListingIsOut() {
    QFETCH(bool, offline);
    const QByteArray untitled = FunctionFile(QString(), QStringLiteral("Untitled"), QStringLiteral("KEEP"));
    Files files = HistoryFiles();
    files.append({QStringLiteral("functions/Untitled.code"), untitled});
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(files));
    if (!offline) QVERIFY(show.proxy.Command(QStringLiteral("hold functions/ HTTP"), QStringLiteral("HOLDING")));
    FunctionsEditorPanel* panel = OpenPage(show, false, false);
    QVERIFY(panel);
    QVERIFY(!show.window->functions()->IsValid());
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    const std::shared_ptr<FunctionResource> made = panel->shownFunction();
    if (made) {
      QVERIFY2(!QStringList({"fade", "level", "Untitled"}).contains(made->name, Qt::CaseInsensitive),
               qPrintable(made->name));
      TypeCode(panel, QStringLiteral("NEW"));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    } else {
      QVERIFY(!show.presenter.shown.isEmpty());
    }
    QVERIFY(show.Release());
    QVERIFY(Settled(show, false));
    QCOMPARE(Now(show, QStringLiteral("functions/Untitled.code")), std::optional<QByteArray>(untitled));
    QCOMPARE(Names(panel->List()).filter(QStringLiteral("Untitled"), Qt::CaseInsensitive).size(),
             made ? 2 : 1);
  }

  // A handler deleted (typed on or not), the deletion's answer held, and the event picker opened
  // meanwhile: the handler is still in use there, for a deletion not made lists it again; once it
  // was offered, and added again it was listed twice when the deletion was refused. So too once
  // the deletion was refused, while the listing after it is on its way: the file is still there
  // (once offered, and Add refused).
  void handlerInUseWhileItsDeletionIsOut_data() {
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("as stored") << false << false;
    QTest::newRow("typed on") << true << false;
    QTest::newRow("as stored, refused, listed again") << false << true;
  }
  void handlerInUseWhileItsDeletionIsOut() {
    QFETCH(bool, typed);
    QFETCH(bool, refused);
    const QString file = QStringLiteral("handlers/Stage.onLevel.code");
    Files files = HistoryFiles();
    files.append({QStringLiteral("plugins/Lights/meta.json"), FunctionsEditorTest::kLightsMeta});
    files.append({QStringLiteral("plugins/Lights.conf"), FunctionsEditorTest::kLightsConf});
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(files));
    FunctionsEditorPanel* panel = OpenPage(show, true);
    QVERIFY(panel);
    PluginResourceManager* plugins = show.window->plugins();
    QVERIFY(EventLoopWait::Until(
        [&] { return plugins->IsValid() && plugins->List().size() == 1 && plugins->List()[0]->valid; }, 15000));
    QVERIFY(Choose(panel, QStringLiteral("onLevel")));
    if (typed) TypeCode(panel, QStringLiteral(" 2"));
    if (refused) {
      QVERIFY(show.proxy.Command(QStringLiteral("refuse DELETE /sdcard/") + show.kShow + file + u' ',
                                 QStringLiteral("REFUSING")));
      QVERIFY(show.proxy.Command(QStringLiteral("hold handlers/ HTTP"), QStringLiteral("HOLDING")));
    } else {
      QVERIFY(show.Hold());
    }
    show.presenter.answer = Button::Action;
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    if (refused) {
      QVERIFY(ReplyHeldAtProxy(show.proxy, QStringLiteral("handlers/ HTTP")));
      QVERIFY(show.presenter.messages().contains(QStringLiteral("The event handler \"Stage.onLevel\" could not be deleted.")));
    }
    QVERIFY(!Names(panel->List()).contains(QStringLiteral("onLevel")));
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    FunctionsAddEventWindow* picker = FunctionsEditorTest::Show::Picker();
    QVERIFY(picker);
    DisclosureListBox* modules = picker->PluginList();
    QVERIFY(EventLoopWait::Until([&] { return modules->RowCount() == 1; }));
    modules->SetRowExpanded(0, true);
    FunctionsEditorTest::Show::Choose(modules, FunctionsEditorTest::Show::RowOf(modules, QStringLiteral("Stage")));
    SuperListBox* handlers = picker->HandlerList();
    const qint64 onLevel = FunctionsEditorTest::Show::RowOf(handlers, QStringLiteral("onLevel(level)"));
    QVERIFY(FunctionsEditorTest::Show::KeyTo(handlers, onLevel));
    QVERIFY(picker->InUseWarningLabel()->isVisibleTo(picker));
    QVERIFY(!picker->AddButton()->isEnabled());
    // The other event of the instance is free.
    QVERIFY(FunctionsEditorTest::Show::KeyTo(
        handlers, FunctionsEditorTest::Show::RowOf(handlers, QStringLiteral("onFault(code)"))));
    QVERIFY(picker->AddButton()->isEnabled());
    picker->reject();
    QVERIFY(show.Release());
    QVERIFY(Settled(show, true));
    QCOMPARE(Now(show, file).has_value(), refused);
    QCOMPARE(Names(panel->List()).count(QStringLiteral("onLevel")), refused ? 1 : 0);
  }

  // New, its name cell open, and the list read again without a function listed above the new one
  // (another client took its file away): the cell moves with its row, so the name typed there
  // names the new function, which Apply stores under it, and the next cell double-clicked opens.
  void newNamedAcrossARowGoneAbove_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void newNamedAcrossARowGoneAbove() {
    QFETCH(bool, offline);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    const QPointer<QLineEdit> cell = CellEditor(panel);
    QVERIFY(cell);
    QVERIFY(FunctionsEditorTest::Show::RowOf(panel->List(), QStringLiteral("fade")) < panel->List()->editingRow());
    QVERIFY(RemoveBeside(show, QStringLiteral("functions/fade.code")));
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, false));
    QCOMPARE(Names(panel->List()).count(QStringLiteral("fade")), 0);
    QVERIFY(cell && cell->isVisible());
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cell, QStringLiteral("dim"));
    QTest::keyClick(cell, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!CellEditor(panel), 5000);
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("dim"));
    TypeCode(panel, QStringLiteral("MINE"));
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(Settled(show, false));
    QCOMPARE(Member(Now(show, QStringLiteral("functions/dim.code")), "code"), QStringLiteral("MINE"));
    QVERIFY(!Now(show, QStringLiteral("functions/Untitled.code")));
    QVERIFY(Choose(panel, QStringLiteral("level")));
    QVERIFY(TypeName(panel, QStringLiteral("rise")));
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("rise"));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
  }

  // A double click whose two halves a listing comes between, taking away the function above the
  // one pressed: its second half opens the name cell of the function pressed, not of the one
  // that moved up under the pointer.
  void doubleClickAcrossARowGoneAbove_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("online") << false;
    QTest::newRow("offline") << true;
  }
  void doubleClickAcrossARowGoneAbove() {
    QFETCH(bool, offline);
    Files files = HistoryFiles();
    files.append({QStringLiteral("functions/zoom.code"), FunctionFile(QString(), QStringLiteral("zoom"), QStringLiteral("IN"))});
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(files));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    DisclosureListBox* list = panel->List();
    QCOMPARE(Names(list), QStringList({"fade", "level", "zoom"}));
    const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("level"));
    QVERIFY(RemoveBeside(show, QStringLiteral("functions/fade.code")));
    QVERIFY(Refresh(panel));
    QVERIFY(Settled(show, false));
    QCOMPARE(Names(list), QStringList({"level", "zoom"}));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(CellEditor(panel));
    QCOMPARE(list->CellText(list->editingRow(), 0), QStringLiteral("level"));
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("level"));
  }

  // New after the folder's listing failed: nothing is on its way, so the folder is listed again
  // and the user told so; once the list has come, New makes a function.
  void newAfterTheListingFailed() {
    EditorWayOut::Show show(false);
    QVERIFY(show.Start(HistoryFiles()));
    QVERIFY(show.proxy.Command(QStringLiteral("refuse functions/ HTTP"), QStringLiteral("REFUSING")));
    FunctionsEditorPanel* panel = OpenPage(show, false, false);
    QVERIFY(panel);
    FunctionResourceManager* manager = show.window->functions();
    QVERIFY(EventLoopWait::Until([&] { return !manager->Listing(); }, 15000));
    QVERIFY(!manager->IsValid());
    QVERIFY(show.proxy.Command(QStringLiteral("allow functions/ HTTP"), QStringLiteral("ALLOWED")));
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    QVERIFY2(show.presenter.explanations().join(u'\n').contains(QStringLiteral("could not be listed; it is being listed again")),
             qPrintable(show.presenter.explanations().join(u'\n')));
    QVERIFY(EventLoopWait::Until([&] { return manager->IsValid(); }, 15000));
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    QVERIFY(panel->shownFunction());
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("Untitled"));
  }

  // A new function saved (once, or twice before the first answer) and refused: it stays listed
  // while it holds its edits, Close asks about it; Cancel (Revert) takes it away, and then Close
  // asks nothing and no file of it is made.
  void refusedNewFunction_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("saves");
    for (const bool offline : {false, true}) {
      const char* where = offline ? "offline" : "online";
      QTest::addRow("%s, saved once", where) << offline << 1;
      QTest::addRow("%s, saved twice", where) << offline << 2;
    }
  }
  void refusedNewFunction() {
    QFETCH(bool, offline);
    QFETCH(int, saves);
    const QString file = QStringLiteral("functions/Untitled.code");
    const QString told = QStringLiteral("The function \"Untitled\" could not be stored.");
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(HistoryFiles()));
    FunctionsEditorPanel* panel = OpenPage(show, false);
    QVERIFY(panel);
    QVERIFY(RefuseStore(show, file));
    QTest::mouseClick(panel->NewButton(), Qt::LeftButton);
    QVERIFY(panel->shownFunction());
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("Untitled"));
    QVERIFY(show.Hold());
    for (int save = 1; save <= saves; ++save) {
      TypeCode(panel, QString::number(save));
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    }
    QVERIFY(show.Release());
    QVERIFY(Settled(show, false));
    QCOMPARE(show.presenter.messages(), QStringList(saves, told));
    QVERIFY(Names(panel->List()).contains(QStringLiteral("Untitled")));
    QCOMPARE(CloseAsked(show), QStringList{told});
    QVERIFY(show.window);
    QVERIFY(Choose(panel, QStringLiteral("Untitled")) || panel->shownFunction()->name == QStringLiteral("Untitled"));
    QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
    QVERIFY(Settled(show, false));
    QCOMPARE(Names(panel->List()), (QStringList{"fade", "level"}));
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY(AllowStore(show, file));
    QCOMPARE(CloseAsked(show), QStringList{});
    QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    QVERIFY(!Kept(show, file));
  }
};

VS_TEST(FunctionRecordHistoriesTest)
#include "FunctionRecordHistories_test.moc"
