// The functions editor against Apache (functions/, handlers/, plugins/) and the fake controller:
// what is stored, what the controller is told and in which order, and the failures that must
// never look like success.
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "EventLoopWait.h"
#include "FunctionResource.h"
#include "FunctionsEditorTestSupport.h"
#include "ListControlFillerBar.h"
#include "OptionKey.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"
#include "WindowFit.h"
#include "base/SuperPopupMenu.h"
#include "base/SuperPushButton.h"
#include "base/SuperTextArea.h"
#include "editor/DuplicateWindow.h"

using FunctionsEditorTest::FunctionFile;
using FunctionsEditorTest::Show;
using Json = nlohmann::ordered_json;

namespace {
Json StoredFunction(const Show& show, const QString& path) {
  const QByteArray file = show.File(path);
  return Json::parse(file.constBegin(), file.constEnd(), nullptr, false);
}
QString Member(const Json& json, const char* key) {
  return json.is_object() && json.contains(key) && json[key].is_string()
             ? QString::fromStdString(json[key].get<std::string>())
             : QStringLiteral("<none>");
}

// Types a name into the list's open cell editor and commits it with Return.
void TypeIntoCell(FunctionsEditorPanel* panel, const QString& text) {
  QLineEdit* editor = nullptr;
  for (QLineEdit* candidate : panel->List()->viewport()->findChildren<QLineEdit*>())
    if (!candidate->isHidden()) editor = candidate;
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The view closes its editor from the event loop.
  QTRY_COMPARE(panel->List()->editingRow(), qint64(-1));
}

// Holds the Option key for one scope.
struct HeldOptionKey {
  HeldOptionKey() : saved(OptionKey::SetSource([] { return true; })) {}
  ~HeldOptionKey() { OptionKey::SetSource(saved); }
  std::function<bool()> saved;
};
}  // namespace

class FunctionsEditorPanelTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioFunctionsTest")); }

  void listsFunctionsAndHandlers() {
    Show show;
    QVERIFY(show.Start());
    FunctionsEditorPanel* functions = show.Select(false, 1);
    QVERIFY(functions);
    QCOMPARE(functions->TitleLabel()->text(), QStringLiteral("Functions"));
    QCOMPARE(functions->List()->CellText(0, 0), QStringLiteral("fade"));
    QCOMPARE(functions->ListCaption()->Text(), QStringLiteral("1 function"));
    QVERIFY(!functions->CodeField()->isEnabled());
    QCOMPARE(functions->CodeHeaderLabel()->fullText(), QStringLiteral("{"));

    FunctionsEditorPanel* handlers = show.Select(true, 2);
    QVERIFY(handlers);
    QCOMPARE(handlers->TitleLabel()->text(), QStringLiteral("Event Handlers"));
    // The group of the class "Stage", an instance of the plugin Lights, and its handler.
    QCOMPARE(handlers->List()->CellText(0, 0), QStringLiteral("Stage"));
    QCOMPARE(handlers->List()->CellText(1, 0), QStringLiteral("onLevel"));
    QCOMPARE(handlers->ListCaption()->Text(), QStringLiteral("1 event handler"));
    Show::Choose(handlers->List(), 1);
    QCOMPARE(handlers->CodeHeaderLabel()->fullText(), QStringLiteral("[Stage.onLevel()] = "));
    QCOMPARE(handlers->CodeField()->toPlainText(), QStringLiteral("// level"));
    QVERIFY(!handlers->touched());
  }

  // A show without functions or handlers: each list says so in the banner every empty list has,
  // and what to do, once its folder has been listed (not while it loads).
  void emptyListsSayWhatToDo_data() {
    QTest::addColumn<bool>("eventMode");
    QTest::addColumn<QString>("none");
    QTest::newRow("functions") << false << QStringLiteral("No Functions (Click \"+\" to add a new Function)");
    QTest::newRow("event handlers") << true
                                    << QStringLiteral("No Event Handlers (Click \"+\" to add a new Event Handler)");
  }
  void emptyListsSayWhatToDo() {
    QFETCH(bool, eventMode);
    QFETCH(QString, none);
    Show show;
    QVERIFY(show.Start({{QStringLiteral("plugins/Lights/meta.json"), FunctionsEditorTest::kLightsMeta},
                        {QStringLiteral("plugins/Lights.conf"), FunctionsEditorTest::kLightsConf}}));
    FunctionsEditorPanel* panel = show.Select(eventMode, 0);
    QVERIFY(panel);
    QTRY_COMPARE(panel->List()->emptyText(), none);
    QCOMPARE(panel->ListCaption()->Text(), none);
    WindowFit::SavePicture(*show.window, QStringLiteral("FunctionsEmpty-%1").arg(eventMode ? "handlers" : "functions"));
  }

  // The Talvic example, renamed, a plugin instance's function inserted from the picker, applied:
  // the file on Apache and the notices after it; then renamed again: the new file, the old one
  // gone, the removal notice before the reload notice.
  void exampleRenameInsertApply() {
    Show show;
    QVERIFY(show.Start());
    QVERIFY(show.PluginsLoaded(1));
    FunctionsEditorPanel* panel = show.Select(false, 1);
    QVERIFY(panel);
    QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("http://localhost//example1/")));
    QCOMPARE(panel->List()->RowCount(), 2);
    QVERIFY(panel->touched());
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("Example"));
    QCOMPARE(panel->LanguageMenu()->itemIndex(), qint64(0));
    TypeIntoCell(panel, QStringLiteral("copyLevel"));
    QCOMPARE(panel->shownFunction()->name, QStringLiteral("copyLevel"));
    QCOMPARE(panel->CodeHeaderLabel()->fullText(), QStringLiteral("[copyLevel(srcChannel, dstChannel)] = "));
    QVERIFY(!show.Exists("functions/copyLevel.code"));

    // Insert the instance's function at the end of the code.
    panel->CodeField()->setFocus();
    panel->CodeField()->moveCursor(QTextCursor::End);
    QTRY_VERIFY(panel->InsertFunctionButton()->isEnabled());
    panel->InsertFunctionButton()->click();
    FunctionsAddEventWindow* picker = Show::Picker();
    QVERIFY(picker);
    QTRY_COMPARE(picker->PluginList()->RowCount(), 2);
    picker->PluginList()->SetRowExpanded(1, true);
    Show::Choose(picker->PluginList(), Show::RowOf(picker->PluginList(), "Stage"));
    Show::Choose(picker->HandlerList(), Show::RowOf(picker->HandlerList(), "fade(level, time) \u2192 ok"));
    picker->AddButton()->click();
    QVERIFY(panel->CodeField()->toPlainText().endsWith("[Stage.fade(__level__, __time__);]"));
    QVERIFY(panel->shownFunction()->code.endsWith("[Stage.fade(__level__, __time__);]"));

    show.controller.Clear();
    panel->ApplyButton()->click();
    QVERIFY(!panel->touched());
    QVERIFY(show.Told("[_functionReload('copyLevel');]"));
    const Json stored = StoredFunction(show, "functions/copyLevel.code");
    QCOMPARE(Member(stored, "name"), QStringLiteral("copyLevel"));
    QCOMPARE(Member(stored, "params"), QStringLiteral("srcChannel, dstChannel"));
    QCOMPARE(Member(stored, "language"), QStringLiteral("Talvic"));
    QVERIFY(Member(stored, "code").endsWith("[Stage.fade(__level__, __time__);]"));

    // Renamed: stored under the new name, the old file deleted, then the two notices in order.
    panel->List()->EditCellBegin(panel->List()->selectedRow(), 0);
    TypeIntoCell(panel, QStringLiteral("copyLevel2"));
    QVERIFY(panel->touched());
    show.controller.Clear();
    panel->ApplyButton()->click();
    QVERIFY(show.Told("[_functionRemoved('copyLevel');]"));
    QVERIFY(show.Told("[_functionReload('copyLevel2');]"));
    QVERIFY(show.Exists("functions/copyLevel2.code"));
    QVERIFY(!show.Exists("functions/copyLevel.code"));
  }

  // A store the controller refuses is reported, leaves the panel touched and tells nothing; the
  // old file of a rename stays.
  void failedStoreStaysTouched() {
    Show show;
    QVERIFY(show.Start(FunctionsEditorTest::UsualFiles(), {{"PUT", "functions/dim.code"}}));
    FunctionsEditorPanel* panel = show.Select(false, 1);
    QVERIFY(panel);
    Show::Choose(panel->List(), 0);
    panel->List()->EditCellBegin(0, 0);
    TypeIntoCell(panel, QStringLiteral("dim"));
    QVERIFY(panel->touched());
    show.controller.Clear();
    panel->ApplyButton()->click();
    QTRY_COMPARE(show.presenter.shown.size(), 1);
    QVERIFY(show.presenter.messages().first().contains(QStringLiteral("\"dim\" could not be stored")));
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    QVERIFY(show.Exists("functions/fade.code"));
    QVERIFY(!show.Exists("functions/dim.code"));
    QVERIFY(show.CommandsSoFar().isEmpty());
  }

  // Renamed and applied, then renamed again and applied while the first store is still out: the
  // first is refused, the second goes through, and it replaces the file the function had before
  // both, so the function is under its last name only; the controller hears of that name's removal.
  void renamedAgainWhileRefusedStoreIsOutLeavesOneFile() {
    Show show;
    QVERIFY(show.Start(FunctionsEditorTest::UsualFiles(), {{"PUT", "functions/dim.code"}}));
    FunctionsEditorPanel* panel = show.Select(false, 1);
    QVERIFY(panel);
    Show::Choose(panel->List(), 0);
    show.controller.Clear();
    panel->List()->EditCellBegin(0, 0);
    TypeIntoCell(panel, QStringLiteral("dim"));
    panel->ApplyButton()->click();
    QVERIFY(show.window->storesPending());
    panel->List()->EditCellBegin(0, 0);
    TypeIntoCell(panel, QStringLiteral("dusk"));
    panel->ApplyButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!show.window->storesPending(), 10000);

    QCOMPARE(show.presenter.shown.size(), 1);
    QVERIFY(show.presenter.messages().first().contains(QStringLiteral("\"dim\" could not be stored")));
    QVERIFY(!panel->touched());
    QCOMPARE(Member(StoredFunction(show, "functions/dusk.code"), "name"), QStringLiteral("dusk"));
    QVERIFY(!show.Exists("functions/fade.code"));
    QVERIFY(!show.Exists("functions/dim.code"));
    QTRY_COMPARE(show.Commands(), QStringList({"[_functionRemoved('fade');]", "[_functionReload('dusk');]"}));
  }

  // File > New and the New button in event mode open the event picker; the picked handler of an
  // instance is made with its class and name apart, its default code, and stored as class.name.
  void eventHandlerFromPicker() {
    Show show;
    QVERIFY(show.Start());
    QVERIFY(show.PluginsLoaded(1));
    FunctionsEditorPanel* panel = show.Select(true, 2);
    QVERIFY(panel);
    panel->NewButton_Action();
    FunctionsAddEventWindow* picker = Show::Picker();
    QVERIFY(picker);
    QVERIFY(picker->eventMode());
    QTRY_COMPARE(picker->PluginList()->RowCount(), 1);
    picker->PluginList()->SetRowExpanded(0, true);
    Show::Choose(picker->PluginList(), Show::RowOf(picker->PluginList(), "Stage"));
    Show::Choose(picker->HandlerList(), Show::RowOf(picker->HandlerList(), "onFault(code)"));
    picker->AddButton()->click();
    const std::shared_ptr<FunctionResource> handler = panel->shownFunction();
    QVERIFY(handler);
    QCOMPARE(handler->className, QStringLiteral("Stage"));
    QCOMPARE(handler->name, QStringLiteral("onFault"));
    QCOMPARE(handler->parameters, QStringLiteral("code"));
    QVERIFY(panel->touched());
    // Under the same group as the other handler of its class.
    QCOMPARE(panel->List()->CellText(0, 0), QStringLiteral("Stage"));
    QCOMPARE(panel->List()->RowCount(), 3);
    QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("2 event handlers"));
    show.controller.Clear();
    panel->ApplyButton()->click();
    QVERIFY(show.Told("[_handlerReload('Stage.onFault');]"));
    const Json stored = StoredFunction(show, "handlers/Stage.onFault.code");
    QCOMPARE(Member(stored, "class"), QStringLiteral("Stage"));
    QCOMPARE(Member(stored, "name"), QStringLiteral("onFault"));
  }

  // A plugin's own event and an instance's are reached in the picker from the keyboard alone, and
  // Return adds a handler of the plugin's class or the instance, starting with the event's default
  // code, stored under that class.
  void pluginEventHandlerByKeyboard_data() {
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("extension") << "Weather"
                               << ""
                               << "Event Handlers for 'Weather':"
                               << "onForecast(day)"
                               << "weather"
                               << "onForecast"
                               << "// forecast";
    QTest::newRow("instance") << "Tides"
                              << "Harbour"
                              << "Event Handlers for 'Harbour' instance of 'Tides':"
                              << "onHighWater(height)"
                              << "Harbour"
                              << "onHighWater"
                              << "// high water";
  }
  void pluginEventHandlerByKeyboard() {
    QFETCH(QString, plugin);
    QFETCH(QString, instance);
    QFETCH(QString, heading);
    QFETCH(QString, event);
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(QString, code);
    Show show;
    QVERIFY(show.Start(
        FunctionsEditorTest::UsualFiles() +
        QList<std::pair<QString, QByteArray>>{{"plugins/Weather/meta.json", FunctionsEditorTest::kWeatherMeta},
                                              {"plugins/Tides/meta.json", FunctionsEditorTest::kTidesMeta},
                                              {"plugins/Tides.conf", FunctionsEditorTest::kTidesConf}}));
    QVERIFY(show.PluginsLoaded(3));
    FunctionsEditorPanel* panel = show.Select(true, 2);
    QVERIFY(panel);
    panel->NewButton_Action();
    FunctionsAddEventWindow* picker = Show::Picker();
    QVERIFY(picker);
    DisclosureListBox* modules = picker->PluginList();
    QTRY_COMPARE(modules->RowCount(), 3);
    QVERIFY(Show::KeyTo(modules, Show::RowOf(modules, plugin)));
    if (!instance.isEmpty()) {
      QTest::keyClick(modules, Qt::Key_Right);
      QVERIFY(Show::KeyTo(modules, Show::RowOf(modules, instance)));
    }
    QCOMPARE(picker->HandlerLabel()->fullText(), heading);
    SuperListBox* events = picker->HandlerList();
    QCOMPARE(events->RowCount(), 1);
    QCOMPARE(events->CellText(0, 0), event);
    // The picker's own focus, whichever window the test platform has made active.
    for (int tabs = 0; tabs < 4 && picker->focusWidget() != events; ++tabs)
      QTest::keyClick(picker->focusWidget(), Qt::Key_Tab);
    QCOMPARE(picker->focusWidget(), events);
    QTest::keyClick(events, Qt::Key_Down);
    QVERIFY(picker->AddButton()->isEnabled());
    QPointer<FunctionsAddEventWindow> gone(picker);
    QTest::keyClick(events, Qt::Key_Return);
    QTRY_VERIFY(gone.isNull());

    const std::shared_ptr<FunctionResource> handler = panel->shownFunction();
    QVERIFY(handler);
    QCOMPARE(handler->className, className);
    QCOMPARE(handler->name, name);
    QCOMPARE(handler->code, code);
    QVERIFY(panel->touched());
    show.controller.Clear();
    panel->ApplyButton()->click();
    QVERIFY(show.Told(QStringLiteral("[_handlerReload('%1.%2');]").arg(className, name)));
    const Json stored = StoredFunction(show, QStringLiteral("handlers/%1.%2.code").arg(className, name));
    QCOMPARE(Member(stored, "class"), className);
    QCOMPARE(Member(stored, "code"), code);
  }

  // A duplicated handler keeps its class: file class.name, name the event's, notice class.name,
  // and one row, also after the folder is listed again.
  void duplicateHandlerKeepsClass() {
    Show show;
    QVERIFY(show.Start());
    FunctionsEditorPanel* panel = show.Select(true, 2);
    QVERIFY(panel);
    Show::Choose(panel->List(), 1);
    panel->DuplicateShowDialog();
    QCOMPARE(DuplicateWindow::Over(panel)->newName, QStringLiteral("onLevel2"));
    DuplicateWindow::Over(panel)->reject();
    show.controller.Clear();
    panel->DuplicateFunction(QStringLiteral("onLevel2"));
    QVERIFY(show.Told("[_handlerReload('Stage.onLevel2');]"));
    const Json stored = StoredFunction(show, "handlers/Stage.onLevel2.code");
    QCOMPARE(Member(stored, "class"), QStringLiteral("Stage"));
    QCOMPARE(Member(stored, "name"), QStringLiteral("onLevel2"));
    QCOMPARE(panel->List()->RowCount(), 3);
    show.window->handlers()->Refresh();
    QVERIFY(!show.window->handlers()->IsValid());
    QTRY_VERIFY(show.window->handlers()->IsValid());
    QVERIFY(EditorTest::WaitIdle(show.window));
    QCOMPARE(panel->List()->RowCount(), 3);
    // A taken name makes no copy.
    panel->DuplicateFunction(QStringLiteral("ONLEVEL"));
    QCOMPARE(panel->List()->RowCount(), 3);
  }

  // The removal notice follows a deletion that succeeded; a refused deletion is reported.
  void deletion_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("deleted") << false;
    QTest::newRow("refused") << true;
  }
  void deletion() {
    QFETCH(bool, refused);
    Show show;
    QList<std::pair<QByteArray, QString>> refusals;
    if (refused) refusals.append({QByteArray("DELETE"), QStringLiteral("functions/fade.code")});
    QVERIFY(show.Start(FunctionsEditorTest::UsualFiles(), refusals));
    FunctionsEditorPanel* panel = show.Select(false, 1);
    QVERIFY(panel);
    Show::Choose(panel->List(), 0);
    show.controller.Clear();
    {
      HeldOptionKey option;
      panel->DeleteFunction(panel->shownFunction());
    }
    QVERIFY(show.presenter.shown.size() <= 1);
    if (refused) {
      QTRY_COMPARE(show.presenter.shown.size(), 1);
      QVERIFY(show.presenter.messages().first().contains(QStringLiteral("could not be deleted")));
      QVERIFY(show.Exists("functions/fade.code"));
      QVERIFY(show.CommandsSoFar().isEmpty());
      // The listing that follows brings the function back.
      QTRY_COMPARE(panel->List()->RowCount(), 1);
    } else {
      QVERIFY(show.Told("[_functionRemoved('fade');]"));
      QVERIFY(!show.Exists("functions/fade.code"));
      QCOMPARE(panel->ListCaption()->Text(), QStringLiteral("No Functions (Click \"+\" to add a new Function)"));
      QVERIFY(show.presenter.shown.isEmpty());
    }
  }

  // Without Option the deletion asks first; declined, nothing goes.
  void deletionAsks() {
    Show show;
    QVERIFY(show.Start());
    FunctionsEditorPanel* panel = show.Select(false, 1);
    QVERIFY(panel);
    Show::Choose(panel->List(), 0);
    show.presenter.answer = DialogPresenter::Button::Cancel;
    panel->DeleteFunction(panel->shownFunction());
    QCOMPARE(show.presenter.shown.size(), 1);
    const MessageDialog& question = show.presenter.shown.first();
    QCOMPARE(question.title, QStringLiteral("Confirm Delete"));
    QCOMPARE(question.message, QStringLiteral("Are you sure you want to remove the function \"fade\"?"));
    QCOMPARE(question.actionCaption, QStringLiteral("Delete"));
    QVERIFY(question.cancelVisible);
    QVERIFY(EditorTest::WaitIdle(show.window));
    QVERIFY(show.Exists("functions/fade.code"));
    QCOMPARE(panel->List()->RowCount(), 1);
  }

  // A class name read from the controller that breaks the naming rule is listed and stored, but
  // never put into a notice.
  void hostileClassNameGetsNoNotice() {
    Show show;
    QList<std::pair<QString, QByteArray>> files = FunctionsEditorTest::UsualFiles();
    files.append({QStringLiteral("handlers/evil.onLoad.code"), FunctionFile("x');[GO", "onLoad", "// x")});
    QVERIFY(show.Start(files));
    FunctionsEditorPanel* panel = show.Select(true, 4);
    QVERIFY(panel);
    const qint64 row = Show::RowOf(panel->List(), "onLoad");
    QVERIFY(row >= 0);
    Show::Choose(panel->List(), row);
    panel->CodeField()->setFocus();
    QTest::keyClicks(panel->CodeField(), "A");
    QVERIFY(panel->touched());
    show.controller.Clear();
    panel->ApplyButton()->click();
    QTRY_VERIFY(Member(StoredFunction(show, "handlers/evil.onLoad.code"), "code").startsWith("A"));
    QVERIFY(!panel->touched());
    QVERIFY(show.CommandsSoFar().isEmpty());
  }

  // An instance or event name from a plugin's files that could lead out of "handlers/", or that
  // no file name can hold, makes no handler; the refusal quotes it on one line, cut short.
  void handlerNameOutsideTheFolderIsRefused_data() {
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quoted");  // as the explanation quotes it
    const QString many = QStringLiteral("n").repeated(4 * 1024 * 1024);
    QTest::newRow("leads out") << "../../evil"
                               << "onLevel"
                               << "\"../../evil.onLevel\"";
    QTest::newRow("4 M characters with a slash")
        << "" << QStringLiteral("a/\n") + many << QStringLiteral("\"a/\\n") + many.left(60) + QStringLiteral("…\"");
    QTest::newRow("4 M characters") << "Stage" << many
                                    << QStringLiteral("\"Stage.") + many.left(58) + QStringLiteral("…\"");
  }
  void handlerNameOutsideTheFolderIsRefused() {
    QFETCH(QString, owner);
    QFETCH(QString, name);
    QFETCH(QString, quoted);
    Show show;
    QVERIFY(show.Start());
    FunctionsEditorPanel* panel = show.Select(true, 2);
    QVERIFY(panel);
    panel->AddEventHandler(Json{{"name", name.toStdString()}}, owner);
    QCOMPARE(show.presenter.shown.size(), 1);
    QCOMPARE(show.presenter.messages().first(), QStringLiteral("The event handler cannot be added."));
    QCOMPARE(
        show.presenter.explanations().first(),
        QStringLiteral("Its name, ") + quoted + QStringLiteral(", cannot be the name of a file on the controller."));
    QCOMPARE(panel->List()->RowCount(), 2);
    QVERIFY(!panel->touched());
  }

  // Leaving the section stores unapplied edits without asking.
  void leavingApplies() {
    Show show;
    QVERIFY(show.Start());
    FunctionsEditorPanel* panel = show.Select(false, 1);
    QVERIFY(panel);
    Show::Choose(panel->List(), 0);
    panel->LanguageMenu()->setItemIndex(1);
    emit panel->LanguageMenu()->UserChanged();
    QVERIFY(panel->touched());
    QCOMPARE(panel->CodeHeaderLabel()->fullText(), QStringLiteral("fade = function() {"));
    show.controller.Clear();
    QVERIFY(show.Select(true, 2));
    QVERIFY(show.Told("[_functionReload('fade');]"));
    QCOMPARE(Member(StoredFunction(show, "functions/fade.code"), "language"), QStringLiteral("JavaScript"));
  }

  // No order is chosen at first (the manager's, by name); a heading press sorts, a second the
  // other way, and added and updated functions take their place in that order.
  void headingsSortTheList() {
    Show show;
    QVERIFY(show.Start({{QStringLiteral("functions/fade.code"), FunctionFile(QString(), "fade", "GO")},
                        {QStringLiteral("functions/alpha.code"), FunctionFile(QString(), "alpha", "GO")},
                        {QStringLiteral("functions/zeta.code"), FunctionFile(QString(), "zeta", "GO")}}));
    FunctionsEditorPanel* panel = show.Select(false, 3);
    QVERIFY(panel);
    SuperListBox* list = panel->List();
    const auto names = [list] {
      QStringList texts;
      for (qint64 row = 0; row < list->RowCount(); ++row) texts << list->CellText(row, 0);
      return texts;
    };
    QCOMPARE(list->sortColumn(), -1);
    QCOMPARE(names(), QStringList({"alpha", "fade", "zeta"}));
    QHeaderView* heading = list->header();
    const QPoint name(heading->sectionViewportPosition(0) + 10, heading->height() / 2);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, name);
    QCOMPARE(names(), QStringList({"alpha", "fade", "zeta"}));
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, name);
    QCOMPARE(names(), QStringList({"zeta", "fade", "alpha"}));

    // Added (the example), then renamed and applied (updated).
    QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("http://localhost//example1/")));
    QCOMPARE(names(), QStringList({"zeta", "fade", "Example", "alpha"}));
    TypeIntoCell(panel, QStringLiteral("yak"));
    panel->ApplyButton()->click();
    QTRY_COMPARE(names(), QStringList({"zeta", "yak", "fade", "alpha"}));
    QTRY_VERIFY(show.Exists("functions/yak.code"));
  }

  // Tab in the Returns cell, and Shift+Tab in the Name cell, end the edit (kept) and leave the
  // list to move the focus on.
  void tabPastTheRowEndsTheEdit_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("back");
    QTest::newRow("Tab in Returns") << 2 << false;
    QTest::newRow("Shift+Tab in Name") << 0 << true;
  }
  void tabPastTheRowEndsTheEdit() {
    QFETCH(int, column);
    QFETCH(bool, back);
    Show show;
    QVERIFY(show.Start());
    QVERIFY(EventLoopWait::WindowActive(show.window));
    FunctionsEditorPanel* panel = show.Select(false, 1);
    QVERIFY(panel);
    Show::Choose(panel->List(), 0);
    panel->List()->EditCellBegin(0, column);
    QLineEdit* editor = nullptr;
    for (QLineEdit* candidate : panel->List()->viewport()->findChildren<QLineEdit*>())
      if (!candidate->isHidden()) editor = candidate;
    QVERIFY(editor);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, "level");
    QTest::keyClick(editor, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QTRY_COMPARE(panel->List()->editingRow(), qint64(-1));
    QCOMPARE(panel->List()->CellText(0, column), QStringLiteral("level"));
    QCOMPARE(column == 0 ? panel->shownFunction()->name : panel->shownFunction()->returns, QStringLiteral("level"));
    QVERIFY(QApplication::focusWidget() != panel->List());
  }

  // A function never stored is saved or cancelled: Cancel drops it and stores nothing.
  void newFunctionIsSavedOrCancelled() {
    Show show;
    QVERIFY(show.Start());
    FunctionsEditorPanel* panel = show.Select(false, 1);
    QVERIFY(panel);
    Show::Choose(panel->List(), 0);
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Apply"));
    QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Revert"));
    QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("http://localhost//example1/")));
    QCOMPARE(panel->List()->RowCount(), 2);
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
    QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Cancel"));
    panel->RevertButton()->click();
    QCOMPARE(panel->List()->RowCount(), 1);
    QVERIFY(!panel->shownFunction());
    QVERIFY(!panel->touched());

    QVERIFY(panel->TitleHelpRegion_InternalLink(QStringLiteral("http://localhost//example1/")));
    panel->ApplyButton()->click();
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Apply"));
    QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Revert"));
    QTRY_VERIFY(show.Exists("functions/Example.code"));
    QCOMPARE(panel->List()->RowCount(), 2);
  }

  void revertRestores() {
    Show show;
    QVERIFY(show.Start());
    FunctionsEditorPanel* panel = show.Select(false, 1);
    QVERIFY(panel);
    Show::Choose(panel->List(), 0);
    panel->CodeField()->setFocus();
    QTest::keyClicks(panel->CodeField(), "X");
    QVERIFY(panel->touched());
    // Typing the stored text back is no change.
    QTest::keyClick(panel->CodeField(), Qt::Key_Backspace);
    QVERIFY(!panel->touched());
    QTest::keyClicks(panel->CodeField(), "Y");
    panel->RevertButton()->click();
    QCOMPARE(panel->CodeField()->toPlainText(), QStringLiteral("GO"));
    QVERIFY(!panel->touched());
    QVERIFY(!panel->ApplyButton()->isEnabled());
  }
};

VS_TEST(FunctionsEditorPanelTest)
#include "FunctionsEditorPanel_test.moc"
