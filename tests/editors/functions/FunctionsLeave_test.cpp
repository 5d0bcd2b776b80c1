// The Functions and Event Handlers pages left every way (another section, Ctrl+W, Ctrl+Q, Ctrl+S),
// on a controller and offline: an edit is stored before the leave goes on, also when Apply was
// pressed just before and the store's answer is still on its way; a store the controller or the
// project folder refuses is told once, by the window, the edit stays on the page and the leave does
// not happen; a name typed into the list's cell and not ended is taken by the leave, or, refused,
// told in the page's words; an edit held or shown outlives a listing that finds its file changed,
// and a kept rename or new function one that does not find it where the edit names it; and a
// window closed with the page shown goes without a fault.
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <nlohmann/json.hpp>

#include "../../app_editor/EditorWayOut.h"
#include "App.h"
#include "DisclosureListBox.h"
#include "EventLoopWait.h"
#include "FunctionResource.h"
#include "FunctionsEditorPanel.h"
#include "FunctionsEditorTestSupport.h"
#include "HeldReply.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SuperSpriteButton.h"
#include "base/SuperTextArea.h"

using EditorWayOut::Way;

namespace {

// A page of the editor and the function on it that the test edits.
struct FunctionsLeavePage {
  bool eventMode = false;
  QString row;    // the function's row
  QString file;   // its file
  QString code;   // its code as stored
  QString shown;  // what the user is told of a refused store
};

FunctionsLeavePage FunctionsLeaveFunction() {
  return {false, QStringLiteral("fade"), QStringLiteral("functions/fade.code"), QStringLiteral("GO"),
          QStringLiteral("The function \"fade\" could not be stored.")};
}

FunctionsLeavePage FunctionsLeaveHandler() {
  return {true, QStringLiteral("onLevel"), QStringLiteral("handlers/Stage.onLevel.code"), QStringLiteral("// level"),
          QStringLiteral("The event handler \"Stage.onLevel\" could not be stored.")};
}

// The list is read again by the page's Extras › Refresh (offline, the store refused by the
// project folder) or by the listing that follows a refused deletion of the other function (on a
// controller, which refuses the store and the deletion).
enum class Relisting { Refresh, RefusedDeletion };

// The other function of the page, which the test chooses: "level", or the handler "onFade".
FunctionsLeavePage FunctionsLeaveOther(const FunctionsLeavePage& page) {
  if (!page.eventMode)
    return {false, QStringLiteral("level"), QStringLiteral("functions/level.code"), QStringLiteral("GO"),
            QStringLiteral("The function \"level\" could not be stored.")};
  return {true, QStringLiteral("onFade"), QStringLiteral("handlers/Stage.onFade.code"), QStringLiteral("// fade"),
          QStringLiteral("The event handler \"Stage.onFade\" could not be stored.")};
}

// Two functions, a handler of the instance "Stage", and, with `plugins`, the plugin that provides it.
QList<std::pair<QString, QByteArray>> FunctionsLeaveFiles(bool plugins) {
  using FunctionsEditorTest::FunctionFile;
  QList<std::pair<QString, QByteArray>> files = {
      {QStringLiteral("functions/fade.code"), FunctionFile(QString(), QStringLiteral("fade"), QStringLiteral("GO"))},
      {QStringLiteral("functions/level.code"), FunctionFile(QString(), QStringLiteral("level"), QStringLiteral("GO"))},
      {QStringLiteral("handlers/Stage.onLevel.code"),
       FunctionFile(QStringLiteral("Stage"), QStringLiteral("onLevel"), QStringLiteral("// level"))}};
  if (plugins) {
    files.append({QStringLiteral("plugins/Lights/meta.json"), FunctionsEditorTest::kLightsMeta});
    files.append({QStringLiteral("plugins/Lights.conf"), FunctionsEditorTest::kLightsConf});
  }
  return files;
}

// Shows the page and chooses the function on it, as the user does.
FunctionsEditorPanel* FunctionsLeaveOpen(ShowEditorWindow* window, const FunctionsLeavePage& page) {
  window->SelectItemByName(page.eventMode ? QStringLiteral("Event Handlers") : QStringLiteral("Functions"),
                           page.eventMode ? QStringLiteral("TRIGGERS") : QStringLiteral("RESOURCES"));
  FunctionsEditorPanel* panel = nullptr;
  const bool listed = EventLoopWait::Until(
      [&] {
        panel = dynamic_cast<FunctionsEditorPanel*>(window->currentPanel());
        return panel && panel->eventMode() == page.eventMode &&
               FunctionsEditorTest::Show::RowOf(panel->List(), page.row) >= 0;
      },
      15000);
  if (!listed) return nullptr;
  FunctionsEditorTest::Show::Choose(panel->List(), FunctionsEditorTest::Show::RowOf(panel->List(), page.row));
  return panel->shownFunction() && panel->shownFunction()->name == page.row ? panel : nullptr;
}

// Types at the end of the function's code, key by key.
void FunctionsLeaveType(FunctionsEditorPanel* panel, const QString& text) {
  panel->CodeField()->setFocus();
  panel->CodeField()->moveCursor(QTextCursor::End);
  QTest::keyClicks(panel->CodeField(), text);
}

// A member of a function file; "<none>" when the file holds no such text.
QString FunctionsLeaveMember(const std::optional<QByteArray>& file, const char* key) {
  if (!file) return QStringLiteral("<no file>");
  const auto json = nlohmann::json::parse(file->constBegin(), file->constEnd(), nullptr, false);
  return json.is_object() && json.contains(key) && json[key].is_string()
             ? QString::fromStdString(json[key].get<std::string>())
             : QStringLiteral("<none>");
}

// Where a leave that went on put the show's files: the project file once the window has gone or
// saved, else the folder or the controller.
std::optional<QByteArray> FunctionsLeaveStored(const EditorWayOut::Show& show, const QString& path, Way way) {
  if (show.offline && way != Way::Section) return show.Packed(path);
  if (!show.Exists(path)) return std::nullopt;
  return show.File(path);
}

// Extras › Refresh, as the user chooses it; true once the list is listed (again).
bool FunctionsLeaveRefresh(FunctionsEditorPanel* panel, FunctionResourceManager* functions) {
  const std::unique_ptr<QMenu> extras = panel->SettingsButton()->BuildMenu();
  QAction* refresh = nullptr;
  for (QAction* item : extras->actions())
    if (item->text() == QStringLiteral("Refresh")) refresh = item;
  if (!refresh) return false;
  emit panel->SettingsButton()->MenuAction(refresh);
  return EventLoopWait::Until([functions] { return functions->IsValid(); }, 10000);
}

}  // namespace

Q_DECLARE_METATYPE(FunctionsLeavePage)
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Relisting)

class FunctionsLeaveTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { FunctionsEditorPanel::Register(); }
  void cleanupTestCase() { EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kFunctions), nullptr); }

  void everyWayOutKeepsTheEdit_data() {
    QTest::addColumn<FunctionsLeavePage>("page");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<Way>("way");
    for (const FunctionsLeavePage& page : {FunctionsLeaveFunction(), FunctionsLeaveHandler()})
      for (const bool offline : {false, true})
        for (const Way way : {Way::Section, Way::Close, Way::Quit, Way::Save})
          for (const bool refused : {false, true})
            for (const bool applied : {false, true}) {
              // A show on a controller is saved as it is stored.
              if (way == Way::Save && !offline) continue;
              // Handlers are stored by the functions' road: they are left by Ctrl+W and Ctrl+S after Apply.
              if (page.eventMode && (!applied || (way != Way::Close && way != Way::Save))) continue;
              QTest::addRow("%s, %s, %s, %s, %s", page.eventMode ? "handler" : "function",
                            offline ? "offline" : "controller", refused ? "store refused" : "stored",
                            applied ? "applied, then left" : "left", EditorWayOut::WayName(way))
                  << page << offline << refused << applied << way;
            }
  }
  // The code of a function typed key by key; Apply pressed, or not, just before the way out is
  // taken. On a controller every reply is held until the leave has been seen waiting.
  void everyWayOutKeepsTheEdit() {
    QFETCH(FunctionsLeavePage, page);
    QFETCH(bool, offline);
    QFETCH(bool, refused);
    QFETCH(bool, applied);
    QFETCH(Way, way);
    EditorWayOut::Show show(offline);
    if (refused && !offline) show.Refuse("PUT", page.file);
    QVERIFY(show.Start(FunctionsLeaveFiles(true)));
    QPointer<FunctionsEditorPanel> panel = FunctionsLeaveOpen(show.window, page);
    QVERIFY(panel);
    const QByteArray before = show.File(page.file);
    const QString edited = page.code + QStringLiteral(" 2");
    FunctionsLeaveType(panel, QStringLiteral(" 2"));
    QVERIFY(panel->HasPendingEdits());
    if (refused && offline) QVERIFY(show.FolderInPlaceOf(page.file));
    show.controller.Clear();
    QVERIFY(show.Hold());
    if (applied) {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(!panel->HasPendingEdits());
    }
    bool waited = offline;
    const int quit = show.Leave(way, !refused, [&] {
      if (offline) return;
      // The store waits for its answer, and what the window set under way meanwhile has run.
      waited = ReplyHeldAtProxy(show.proxy, page.file) && EventLoopWait::PostedHandled() && show.window &&
               show.window->isVisible() && show.presenter.shown.isEmpty() &&
               show.window->currentPanel() == panel.data();
      QVERIFY(show.Release());
    });
    QVERIFY2(waited, "the leave did not wait for the store's answer");

    if (!refused) {
      QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
      if (way == Way::Close) QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
      if (way == Way::Quit) {
        QCOMPARE(quit, 0);
        QVERIFY(!show.window || show.window->closed());
      }
      if (way == Way::Section) {
        QCOMPARE(show.window->SourceListControl()->SelectedItem()->Name, QStringLiteral("Notes"));
        QVERIFY(!panel || show.window->currentPanel() != panel.data());
      }
      if (way == Way::Save) {
        QVERIFY(show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
        QVERIFY(!show.window->isWindowModified());
        QCOMPARE(show.window->currentPanel(), panel.data());
        QVERIFY(!panel->HasPendingEdits());
      }
      QCOMPARE(FunctionsLeaveMember(FunctionsLeaveStored(show, page.file, way), "code"), edited);
      if (!offline) {
        const QString notice = page.eventMode ? QStringLiteral("[_handlerReload('Stage.onLevel');]")
                                              : QStringLiteral("[_functionReload('fade');]");
        QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=") + notice));
      }
      return;
    }

    // Told once, by the window, with what became of the leave; the page still holds the edit.
    QCOMPARE(show.presenter.messages(), QStringList{page.shown});
    QVERIFY2(show.presenter.explanations().constFirst().endsWith(EditorWayOut::Consequence(way)),
             qPrintable(show.presenter.explanations().constFirst()));
    QVERIFY(show.window && show.window->isVisible() && !show.window->closing());
    QCOMPARE(show.window->currentPanel(), panel.data());
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QCOMPARE(panel->CodeField()->toPlainText(), edited);
    QCOMPARE(panel->shownFunction()->code, edited);
    if (way == Way::Quit) {
      QCOMPARE(quit, 2);
      QVERIFY(!show.app->quitting());
    }
    if (way == Way::Save) {
      QVERIFY(!show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
      QVERIFY(show.window->isWindowModified());
    }
    if (!offline) {
      QCOMPARE(show.File(page.file), before);
      QStringList toldSoFar;
      QVERIFY(EditorTest::WaitIdle(show.window) && ToldSoFar(*show.device, show.controller, toldSoFar));
      QVERIFY(toldSoFar.filter(QStringLiteral("Reload")).isEmpty());
      // The leave given up stays given up: another Apply, refused again, is told again and leaves
      // the window where it is.
      show.presenter.shown.clear();
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{page.shown}, 10000);
      QVERIFY(EditorTest::WaitIdle(show.window));
      QVERIFY(show.window && show.window->isVisible() && !show.window->closing());
      QVERIFY(!show.app->quitting());
      QCOMPARE(show.window->currentPanel(), panel.data());
      return;
    }
    QVERIFY(show.ProjectUnchanged());
    // Once the folder takes the file, the close stores the edit that stayed.
    QVERIFY(show.FolderGoneFrom(page.file));
    show.presenter.shown.clear();
    QVERIFY(EditorTest::CloseAndWait(show.window));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(FunctionsLeaveMember(show.Packed(page.file), "code"), edited);
  }

  void refusedStoreOfTheFunctionLeftIsKept_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("controller") << false;
    QTest::newRow("offline") << true;
  }
  // "fade" edited, then "level" chosen, which applies "fade": its refusal is told once and says the
  // edit is kept, and "level" shows untouched. Chosen again, "fade" shows its edit, touched, and
  // the next way out stores it.
  void refusedStoreOfTheFunctionLeftIsKept() {
    QFETCH(bool, offline);
    EditorWayOut::Show show(offline);
    if (!offline) show.Refuse("PUT", QStringLiteral("functions/fade.code"));
    QVERIFY(show.Start(FunctionsLeaveFiles(false)));
    QPointer<FunctionsEditorPanel> panel = FunctionsLeaveOpen(show.window, FunctionsLeaveFunction());
    QVERIFY(panel);
    FunctionsLeaveType(panel, QStringLiteral(" 2"));
    if (offline) QVERIFY(show.FolderInPlaceOf(QStringLiteral("functions/fade.code")));
    FunctionsEditorTest::Show::Choose(panel->List(), FunctionsEditorTest::Show::RowOf(panel->List(), "level"));
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{FunctionsLeaveFunction().shown}, 10000);
    QVERIFY(show.presenter.explanations().constFirst().endsWith(
        QStringLiteral("The changes are kept on the page; apply them again.")));
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("level"));
    QVERIFY(!panel->HasPendingEdits());
    QVERIFY(!panel->ApplyButton()->isEnabled());

    FunctionsEditorTest::Show::Choose(panel->List(), FunctionsEditorTest::Show::RowOf(panel->List(), "fade"));
    QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("GO 2"));
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(panel->ApplyButton()->isEnabled());
    if (!offline) return;
    QVERIFY(show.FolderGoneFrom(QStringLiteral("functions/fade.code")));
    show.presenter.shown.clear();
    QVERIFY(EditorTest::CloseAndWait(show.window));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(FunctionsLeaveMember(show.Packed(QStringLiteral("functions/fade.code")), "code"), QStringLiteral("GO 2"));
  }

  void listedAgainKeepsTheEdit_data() {
    QTest::addColumn<FunctionsLeavePage>("page");
    QTest::addColumn<Relisting>("relisting");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("edited");
    for (const FunctionsLeavePage& page : {FunctionsLeaveFunction(), FunctionsLeaveHandler()}) {
      const char* kind = page.eventMode ? "handler" : "function";
      QTest::addRow("%s, Refresh, kept by the window", kind) << page << Relisting::Refresh << true << true;
      QTest::addRow("%s, Refresh, shown, not applied", kind) << page << Relisting::Refresh << false << true;
      QTest::addRow("%s, Refresh, no edits: read again", kind) << page << Relisting::Refresh << false << false;
      // The deletion is of the function shown, so the edited one is kept, not shown.
      QTest::addRow("%s, refused deletion, kept by the window", kind)
          << page << Relisting::RefusedDeletion << true << true;
      QTest::addRow("%s, refused deletion, no edits: read again", kind)
          << page << Relisting::RefusedDeletion << false << false;
    }
  }
  // "fade" (or the handler "onLevel") typed on key by key, its store refused as the other one is
  // chosen, or left on the page; then its file changed, with a later time, and the list read
  // again: the edit stays held and shown, the file stays as it was changed, Ctrl+W asks about a
  // kept edit, and offline Ctrl+S stores the edit over the changed file. Without edits, the
  // function shows the file as it is now, holds no change, and offline Ctrl+W asks nothing and
  // stores nothing over it.
  void listedAgainKeepsTheEdit() {
    QFETCH(FunctionsLeavePage, page);
    QFETCH(Relisting, relisting);
    QFETCH(bool, refused);
    QFETCH(bool, edited);
    const bool offline = relisting == Relisting::Refresh;
    const FunctionsLeavePage other = FunctionsLeaveOther(page);
    EditorWayOut::Show show(offline);
    if (!offline) {
      if (refused) show.Refuse("PUT", page.file);
      show.Refuse("DELETE", other.file);
    }
    QList<std::pair<QString, QByteArray>> files = FunctionsLeaveFiles(false);
    files.append({QStringLiteral("handlers/Stage.onFade.code"),
                  FunctionsEditorTest::FunctionFile(QStringLiteral("Stage"), QStringLiteral("onFade"),
                                                    QStringLiteral("// fade"))});
    QVERIFY(show.Start(files));
    QPointer<FunctionsEditorPanel> panel = FunctionsLeaveOpen(show.window, page);
    QVERIFY(panel);
    const QString typed = page.code + QStringLiteral(" X");
    if (edited) FunctionsLeaveType(panel, QStringLiteral(" X"));
    if (refused) {
      if (offline) QVERIFY(show.FolderInPlaceOf(page.file));
      FunctionsEditorTest::Show::Choose(panel->List(), FunctionsEditorTest::Show::RowOf(panel->List(), other.row));
      QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{page.shown}, 10000);
      if (offline) QVERIFY(show.FolderGoneFrom(page.file));
      show.presenter.shown.clear();
    }
    // The file changes behind the page, with a later time.
    const QByteArray changedFile = FunctionsEditorTest::FunctionFile(
        page.eventMode ? QStringLiteral("Stage") : QString(), page.row, page.code + QStringLiteral(" 3"));
    const QString onDisk =
        offline ? show.window->showPath + u'/' + page.file : QDir(show.apache.root()).filePath(show.kShow + page.file);
    QVERIFY(offline ? TestFiles::Write(onDisk, changedFile)
                    : show.apache.WriteFile(show.kShow + page.file, changedFile));
    const qint64 later = QDateTime::currentSecsSinceEpoch() + 120;
    const utimbuf times{later, later};
    QCOMPARE(::utime(QFile::encodeName(onDisk).constData(), &times), 0);

    FunctionResourceManager* functions = page.eventMode ? show.window->handlers() : show.window->functions();
    if (offline) {
      QVERIFY(FunctionsLeaveRefresh(panel, functions));
      QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    } else {
      // The other one, shown, deleted; the deletion is refused and the listing brings it back.
      if (!refused)
        FunctionsEditorTest::Show::Choose(panel->List(), FunctionsEditorTest::Show::RowOf(panel->List(), other.row));
      QCOMPARE(panel->shownFunction()->name, other.row);
      show.presenter.answers = {DialogPresenter::Button::Action};
      emit panel->DeleteButton()->Action();
      QTRY_COMPARE_WITH_TIMEOUT(show.presenter.shown.size(), 2, 10000);
      QVERIFY2(show.presenter.messages().constLast().endsWith(QStringLiteral(" could not be deleted.")),
               qPrintable(show.presenter.messages().join(u'\n')));
      QTRY_VERIFY_WITH_TIMEOUT(functions->IsValid() && FunctionsEditorTest::Show::RowOf(panel->List(), other.row) >= 0,
                               10000);
      QVERIFY(EditorTest::WaitIdle(show.window));
      show.presenter.shown.clear();
    }
    // The list read again writes nothing.
    QCOMPARE(show.File(page.file), changedFile);

    if (!edited) {
      if (!offline)
        FunctionsEditorTest::Show::Choose(panel->List(), FunctionsEditorTest::Show::RowOf(panel->List(), page.row));
      QCOMPARE(panel->shownFunction()->name, page.row);
      QCOMPARE(panel->CodeField()->toPlainText(), page.code + QStringLiteral(" 3"));
      QVERIFY(!panel->HasPendingEdits());
      QVERIFY(!panel->shownFunction()->Touched());
      QVERIFY(show.window->keptStores().isEmpty());
      if (!offline) return;
      // Nothing to store: Ctrl+W asks nothing.
      show.Leave(Way::Close, true);
      QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
      QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
      return;
    }
    if (refused) {
      QCOMPARE(show.window->keptStores(), QStringList{page.shown});
      // The other one, or nothing once the deleted one has gone from the page.
      QVERIFY(!panel->shownFunction() || panel->shownFunction()->name == other.row);
      QVERIFY(!panel->HasPendingEdits());
      // Ctrl+W asks about the kept edit; cancelled, the window stays.
      show.Leave(Way::Close, false);
      QCOMPARE(show.presenter.messages(), QStringList{page.shown});
      QVERIFY(show.window && show.window->isVisible());
      show.presenter.shown.clear();
      FunctionsEditorTest::Show::Choose(panel->List(), FunctionsEditorTest::Show::RowOf(panel->List(), page.row));
    }
    QCOMPARE(panel->CodeField()->toPlainText(), typed);
    QVERIFY(panel->HasPendingEdits());
    QCOMPARE(show.File(page.file), changedFile);
    if (!offline) return;
    show.Leave(Way::Save, true);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QVERIFY(show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
    QCOMPARE(FunctionsLeaveMember(show.Packed(page.file), "code"), typed);
  }

  // Offline, "fade" renamed "dim" in its cell, or a new function typed, key by key; its store
  // refused by the project folder as "level" is chosen; then the list read again (Extras ›
  // Refresh). The kept function stays listed once, under the name typed, held and shown: Ctrl+W
  // asks about it, the files stay as they were, and Ctrl+S stores it.
  void listedAgainKeepsAKeptRenameOrNewFunction_data() {
    QTest::addColumn<bool>("renamed");
    QTest::newRow("renamed") << true;
    QTest::newRow("new") << false;
  }
  void listedAgainKeepsAKeptRenameOrNewFunction() {
    QFETCH(bool, renamed);
    const QString name = renamed ? QStringLiteral("dim") : QStringLiteral("Untitled");
    const QString file = QStringLiteral("functions/") + name + QStringLiteral(".code");
    const QString code = renamed ? QStringLiteral("GO") : QStringLiteral("GO X");
    const QString told = QStringLiteral("The function \"") + name + QStringLiteral("\" could not be stored.");
    EditorWayOut::Show show(true);
    QVERIFY(show.Start(FunctionsLeaveFiles(false)));
    QPointer<FunctionsEditorPanel> panel = FunctionsLeaveOpen(show.window, FunctionsLeaveFunction());
    QVERIFY(panel);
    DisclosureListBox* list = panel->List();
    if (renamed) {
      const QPoint at = list->visualRect(list->model()->index(int(list->selectedRow()), 0)).center();
      // A user's double click starts with a click's press.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      QLineEdit* cell = FunctionsEditorTest::CellEditor(panel);
      QVERIFY(cell);
      QTRY_COMPARE(QApplication::focusWidget(), cell);
      cell->selectAll();
      QTest::keyClick(cell, Qt::Key_Backspace);
      QTest::keyClicks(cell, name);
      QTest::keyClick(cell, Qt::Key_Return);
      QTRY_VERIFY(!FunctionsEditorTest::CellEditor(panel));
    } else {
      emit panel->NewButton()->Action();
      QCOMPARE(panel->shownFunction()->name, name);
      FunctionsLeaveType(panel, code);
    }
    QCOMPARE(panel->shownFunction()->name, name);
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(show.FolderInPlaceOf(file));
    FunctionsEditorTest::Show::Choose(list, FunctionsEditorTest::Show::RowOf(list, "level"));
    QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{told}, 10000);
    QVERIFY(show.FolderGoneFrom(file));
    show.presenter.shown.clear();

    QVERIFY(FunctionsLeaveRefresh(panel, show.window->functions()));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(list->RowCount(), renamed ? 2 : 3);
    QVERIFY(FunctionsEditorTest::Show::RowOf(list, name) >= 0);
    QCOMPARE(FunctionsEditorTest::Show::RowOf(list, "fade") >= 0, !renamed);
    QCOMPARE(show.window->keptStores(), QStringList{told});
    QVERIFY(!show.Exists(file));
    QCOMPARE(show.File(QStringLiteral("functions/fade.code")),
             FunctionsEditorTest::FunctionFile(QString(), QStringLiteral("fade"), QStringLiteral("GO")));
    // Ctrl+W asks about the kept function; cancelled, the window stays.
    show.Leave(Way::Close, false);
    QCOMPARE(show.presenter.messages(), QStringList{told});
    QVERIFY(show.window && show.window->isVisible());
    show.presenter.shown.clear();
    FunctionsEditorTest::Show::Choose(list, FunctionsEditorTest::Show::RowOf(list, name));
    QCOMPARE(panel->shownFunction()->name, name);
    QCOMPARE(panel->CodeField()->toPlainText(), code);
    QVERIFY(panel->HasPendingEdits());

    show.Leave(Way::Save, true);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QVERIFY(show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
    QCOMPARE(FunctionsLeaveMember(show.Packed(file), "name"), name);
    QCOMPARE(FunctionsLeaveMember(show.Packed(file), "code"), code);
    QCOMPARE(show.Packed(QStringLiteral("functions/fade.code")).has_value(), !renamed);
  }

  void openNameCellIsTaken_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");  // the page's words; empty when the name is taken
    const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("dim"), QString()},
        {QStringLiteral("level"), QStringLiteral("Another function is named \"level\".")},
        {QStringLiteral("2fade"), QStringLiteral("\"2fade\" cannot be the name of a function.")},
        {QString(), QStringLiteral("The function has no name.")}};
    for (const auto& [offline, way] :
         {std::pair{false, Way::Close}, std::pair{true, Way::Close}, std::pair{true, Way::Save}})
      for (const auto& [typed, refusal] : names)
        QTest::addRow("%s, %s, \"%s\"", offline ? "offline" : "controller", EditorWayOut::WayName(way),
                      qPrintable(typed))
            << offline << way << typed << refusal;
  }
  // "fade" renamed in its cell, typed key by key and not ended with Return or Tab, then Ctrl+W or
  // Ctrl+S: the rename is stored under the new name (the old file gone). A name the list refuses
  // keeps the leave, told once in the page's words, the cell open with it; corrected, the same way
  // out stores the rename.
  void openNameCellIsTaken() {
    QFETCH(bool, offline);
    QFETCH(Way, way);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(FunctionsLeaveFiles(false)));
    QPointer<FunctionsEditorPanel> panel = FunctionsLeaveOpen(show.window, FunctionsLeaveFunction());
    QVERIFY(panel);
    // A double click on the name opens its cell, which holds the name selected.
    DisclosureListBox* list = panel->List();
    const QPoint name = list->visualRect(list->model()->index(int(list->selectedRow()), 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, name);
    QLineEdit* cell = FunctionsEditorTest::CellEditor(panel);
    QVERIFY(cell);
    QTRY_COMPARE(QApplication::focusWidget(), cell);
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClicks(cell, typed);
    QCOMPARE(cell->text(), typed);

    if (!refusal.isEmpty()) {
      show.Leave(way, false);
      QCOMPARE(show.presenter.messages(), QStringList{refusal});
      QVERIFY(show.window && show.window->isVisible());
      QCOMPARE(show.window->currentPanel(), panel.data());
      QCOMPARE(FunctionsEditorTest::CellEditor(panel), cell);
      QCOMPARE(cell->text(), typed);
      QCOMPARE(panel->shownFunction()->name, QStringLiteral("fade"));
      if (way == Way::Save) QVERIFY(!show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
      // The keyboard is back in the cell, where the user corrects the name.
      QTRY_COMPARE(QApplication::focusWidget(), cell);
      cell->selectAll();
      QTest::keyClick(cell, Qt::Key_Backspace);
      QTest::keyClicks(cell, QStringLiteral("dim"));
      show.presenter.shown.clear();
    }
    show.Leave(way, true);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    if (way == Way::Close) {
      QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    } else {
      QVERIFY(show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
      QCOMPARE(panel->shownFunction()->name, QStringLiteral("dim"));
      QVERIFY(!panel->HasPendingEdits());
    }
    const auto stored = [&](const QString& path) -> std::optional<QByteArray> {
      if (offline) return show.Packed(path);
      return show.Exists(path) ? std::optional<QByteArray>(show.File(path)) : std::nullopt;
    };
    QCOMPARE(FunctionsLeaveMember(stored(QStringLiteral("functions/dim.code")), "name"), QStringLiteral("dim"));
    QCOMPARE(FunctionsLeaveMember(stored(QStringLiteral("functions/dim.code")), "code"), QStringLiteral("GO"));
    QVERIFY(!stored(QStringLiteral("functions/fade.code")));
    QCOMPARE(FunctionsLeaveMember(stored(QStringLiteral("functions/level.code")), "name"), QStringLiteral("level"));
  }

  void closingWithThePageShown_data() {
    QTest::addColumn<bool>("eventMode");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("plugins");
    QTest::addColumn<Way>("way");
    for (const bool eventMode : {false, true})
      for (const bool offline : {false, true})
        for (const bool plugins : {false, true})
          for (const Way way : {Way::Close, Way::Quit})
            QTest::addRow("%s, %s, %s, %s", eventMode ? "Event Handlers" : "Functions",
                          offline ? "offline" : "controller", plugins ? "with plugins" : "no plugins",
                          EditorWayOut::WayName(way))
                << eventMode << offline << plugins << way;
  }
  // The window closes, with nothing told and nothing written, and its pages go before the
  // resource lists they follow.
  void closingWithThePageShown() {
    QFETCH(bool, eventMode);
    QFETCH(bool, offline);
    QFETCH(bool, plugins);
    QFETCH(Way, way);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(FunctionsLeaveFiles(plugins)));
    QVERIFY(FunctionsLeaveOpen(show.window, eventMode ? FunctionsLeaveHandler() : FunctionsLeaveFunction()));
    const QByteArray before = show.File(QStringLiteral("functions/fade.code"));
    const int quit = show.Leave(way, true);
    if (way == Way::Quit) QCOMPARE(quit, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!show.window || show.window->closed(), 10000);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    if (offline)
      QVERIFY(show.ProjectUnchanged());
    else
      QCOMPARE(show.File(QStringLiteral("functions/fade.code")), before);
  }
};

VS_TEST(FunctionsLeaveTest)
#include "FunctionsLeave_test.moc"
