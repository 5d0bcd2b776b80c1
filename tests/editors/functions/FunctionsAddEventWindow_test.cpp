// The function picker over a show on Apache: built-in modules from folders made here, the show's
// plugins and instances, the handlers in use, the help page and its example links, and what the
// picker hands back.
#include <QDir>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

#include "EventLoopWait.h"
#include "FunctionModules.h"
#include "FunctionsEditorTestSupport.h"
#include "MarkupProbe.h"
#include "PreferencesModule.h"
#include "TestRegistry.h"
#include "base/SuperPushButton.h"
#include "base/SystemBeep.h"
#include "editor/ShowEditorWindow.h"

using FunctionsEditorTest::ScopedModules;
using FunctionsEditorTest::Show;
using Json = nlohmann::ordered_json;

namespace {
const QByteArray kClockMeta = R"({
  "Time": [{"name": "now", "params": "", "returns": "seconds", "help": [{"example": "var t = now();", "text": "x"},
                                                                        {"example": "now();", "text": "y"}]},
           {"name": "at", "params": "hour, minute", "help": []}],
  "Dates": []
})";

FunctionsAddEventWindow* OpenPicker(Show& show, bool eventMode) {
  auto* picker = new FunctionsAddEventWindow(*show.window, eventMode);
  picker->ShowOver(show.window);
  return picker;
}

}  // namespace

class FunctionsAddEventWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Each test starts from no stored preferences.
  void init() { PreferencesModule::Initialize(QStringLiteral("VestroStudioFunctionsTest")); }

  void builtInModules() {
    Show show;
    QVERIFY(show.Start({}));
    ScopedModules modules;
    QVERIFY(modules.Write("clock/meta.json", kClockMeta));
    QVERIFY(modules.Write("clock/icon.png", QByteArray()));  // empty: the default icon
    QVERIFY(modules.Write(".cache/meta.json", kClockMeta));
    QVERIFY(modules.Write("notes.txt", "not a module"));
    QVERIFY(modules.Write("broken/meta.json", "[1, 2]"));
    QVERIFY(modules.Write("broken/icon.png", "PNG"));
    QVERIFY(modules.Write("empty/readme", "no meta.json"));
    QList<std::shared_ptr<PluginResource>> loaded = FunctionModules::LoadRootFunctions(*show.window);
    std::sort(loaded.begin(), loaded.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    QStringList names;
    for (const auto& module : loaded) names << module->name;
    QCOMPARE(names, QStringList({"broken", "clock", "empty"}));
    for (const auto& module : loaded) {
      QVERIFY(module->valid);
      QVERIFY(module->className.isEmpty());
      QVERIFY(module->icon.isEmpty());
    }
    const QList<FunctionModules::Group> groups = FunctionModules::Groups(*loaded[1]);
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups[0].name, QStringLiteral("Time"));
    QCOMPARE(groups[0].entries.size(), 2);
    QCOMPARE(groups[1].name, QStringLiteral("Dates"));
    QVERIFY(FunctionModules::Groups(*loaded[0]).isEmpty());
    QVERIFY(FunctionModules::Groups(*loaded[2]).isEmpty());
  }

  void expansionIsRemembered() {
    using FunctionModules::RememberRowExpandedAt;
    using FunctionModules::ShouldBeRowExpandedAt;
    auto stored = [] {
      return PreferencesModule::Preferences()->StringValue(QStringLiteral("ExpandedFunctionsList"), QString());
    };
    RememberRowExpandedAt("Built-In", true);
    QCOMPARE(stored(), QStringLiteral("|Built-In|"));
    RememberRowExpandedAt("built-in", true);
    QCOMPARE(stored(), QStringLiteral("|Built-In|"));
    RememberRowExpandedAt("In", true);
    QCOMPARE(stored(), QStringLiteral("|Built-In|In|"));
    RememberRowExpandedAt("Built-In", false);
    QCOMPARE(stored(), QStringLiteral("|In|"));
    QVERIFY(ShouldBeRowExpandedAt("in"));
    QVERIFY(!ShouldBeRowExpandedAt("Built-In"));
    RememberRowExpandedAt("In", false);
    QCOMPARE(stored(), QStringLiteral("|"));
  }

  // Handlers mode: plugins only; the instance whose settings hold "list" is an instance; the
  // handler the show has is greyed and cannot be added; another is added for its instance.
  void handlersMode() {
    Show show;
    QVERIFY(show.Start());
    ScopedModules modules;
    QVERIFY(modules.Write("clock/meta.json", kClockMeta));
    QVERIFY(show.PluginsLoaded(1));
    FunctionsAddEventWindow* picker = OpenPicker(show, true);
    QCOMPARE(picker->windowTitle(), QStringLiteral("Add Event Handler"));
    DisclosureListBox* modulesList = picker->PluginList();
    QTRY_COMPARE(modulesList->RowCount(), 1);
    QCOMPARE(modulesList->CellText(0, 0), QStringLiteral("Lights"));
    QTRY_VERIFY(show.window->handlers()->IsValid());
    QCOMPARE(picker->HandlerList()->emptyText(),
             QStringLiteral("No plugin chosen.\nChoose a plugin or one of its instances at the left to see its event "
                            "handlers."));

    Show::Choose(modulesList, 0);
    QCOMPARE(picker->HandlerLabel()->fullText(), QStringLiteral("Global Event Handlers for 'Lights':"));
    QCOMPARE(picker->HandlerList()->RowCount(), 1);
    QCOMPARE(picker->HandlerList()->CellText(0, 0), QStringLiteral("onStart()"));

    modulesList->SetRowExpanded(0, true);
    QCOMPARE(modulesList->RowCount(), 3);
    QVERIFY(FunctionModules::ShouldBeRowExpandedAt("Lights"));
    Show::Choose(modulesList, Show::RowOf(modulesList, "Hostile"));
    QCOMPARE(picker->HandlerLabel()->fullText(), QStringLiteral("Event Handlers for 'Hostile' instance of 'Lights':"));
    QCOMPARE(picker->instance(), QStringLiteral("Hostile"));

    Show::Choose(modulesList, Show::RowOf(modulesList, "Stage"));
    SuperListBox* handlers = picker->HandlerList();
    QCOMPARE(handlers->RowCount(), 2);
    QCOMPARE(handlers->CellText(0, 0), QStringLiteral("onFault(code)"));
    QCOMPARE(handlers->CellText(1, 0), QStringLiteral("onLevel(level)"));
    QSignalSpy added(picker, &FunctionsAddEventWindow::AddEventHandler);
    Show::Choose(handlers, 1);
    QVERIFY(picker->InUseWarningLabel()->isVisibleTo(picker));
    QVERIFY(!picker->AddButton()->isEnabled());
    picker->DoAdd();
    QVERIFY(added.isEmpty());
    QVERIFY(picker->isVisible());

    Show::Choose(handlers, 0);
    QVERIFY(!picker->InUseWarningLabel()->isVisibleTo(picker));
    QVERIFY(picker->AddButton()->isEnabled());
    QPointer<FunctionsAddEventWindow> gone(picker);
    picker->AddButton()->click();
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0][1].toString(), QStringLiteral("Stage"));
    QTRY_VERIFY(gone.isNull());
  }

  // A plugin whose row offers nothing to add says why, in the words of the mode, whichever way the
  // user reached the row; Add stays off.
  void nothingToAddSaysWhy_data() {
    QTest::addColumn<bool>("eventMode");
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("why");
    QTest::newRow("events without a class")
        << true << QByteArray(R"({"handlers": [{"name": "onForecast"}]})") << QByteArray() << "Weather"
        << "Event Handlers:"
        << "No class name.\n'Weather' declares events but names no class for them, so no handler can be added.";
    QTest::newRow("functions without a class")
        << false << QByteArray(R"({"exports": [{"name": "today"}]})") << QByteArray() << "Weather"
        << "Functions:"
        << "No class name.\n'Weather' declares functions but names no class to call them through.";
    QTest::newRow("events without a class, and in the instances")
        << true
        << QByteArray(
               R"({"service": true, "handlers": [{"name": "onStart"}], "instanceHandlers": [{"name": "onRain"}]})")
        << QByteArray(R"({"instances": {"Roof": {}}})") << "Weather"
        << "Event Handlers:"
        << "No class name.\n'Weather' declares events but names no class for them, so no handler can be added. Those "
           "of its instances can: open it at the left and choose one.";
    QTest::newRow("no events")
        << true << QByteArray(R"({"class": "weather", "exports": [{"name": "today"}], "handlers": [7]})")
        << QByteArray() << "Weather"
        << "Event Handlers for 'Weather':"
        << "No handlers available.\n'Weather' raises no events: choose another plugin at the left.";
    QTest::newRow("events in the instances")
        << true << QByteArray(R"({"service": true, "class": "weather", "instanceHandlers": [{"name": "onRain"}]})")
        << QByteArray(R"({"instances": {"Roof": {}}})") << "Weather"
        << "Global Event Handlers for 'Weather':"
        << "No instance chosen.\n'Weather' raises its events in its instances: open it at the left and choose one.";
    QTest::newRow("no instances yet")
        << true << QByteArray(R"({"service": true, "class": "weather", "instanceHandlers": [{"name": "onRain"}]})")
        << QByteArray() << "Weather"
        << "Global Event Handlers for 'Weather':"
        << "No instances.\n'Weather' raises its events in its instances and has none yet: add one under Plugins, on "
           "its Instances tab.";
    QTest::newRow("instance without events")
        << true << QByteArray(R"({"service": true, "class": "weather", "handlers": [{"name": "onStart"}]})")
        << QByteArray(R"({"instances": {"Roof": {}}})") << "Roof"
        << "Event Handlers for 'Roof' instance of 'Weather':"
        << "No handlers available.\nThe instances of 'Weather' raise no events.";
  }
  void nothingToAddSaysWhy() {
    QFETCH(bool, eventMode);
    QFETCH(QByteArray, meta);
    QFETCH(QByteArray, conf);
    QFETCH(QString, choose);
    QFETCH(QString, heading);
    QFETCH(QString, why);
    Show show;
    QList<std::pair<QString, QByteArray>> files{{"plugins/Weather/meta.json", meta}};
    if (!conf.isEmpty()) files.append({"plugins/Weather.conf", conf});
    QVERIFY(show.Start(files));
    ScopedModules modules;
    QVERIFY(show.PluginsLoaded(1));
    FunctionsAddEventWindow* picker = OpenPicker(show, eventMode);
    DisclosureListBox* list = picker->PluginList();
    QTRY_COMPARE(list->RowCount(), 1);
    if (choose != QLatin1String("Weather")) list->SetRowExpanded(0, true);
    const qint64 row = Show::RowOf(list, choose);
    QVERIFY(row >= 0);
    SuperListBox* entries = picker->HandlerList();
    // By the keyboard, and by a click (a user change of the selection) after another row.
    for (const bool byKeyboard : {true, false}) {
      Show::Choose(list, -1);
      QCOMPARE(entries->emptyText().contains(why), false);
      if (byKeyboard)
        QVERIFY(Show::KeyTo(list, row));
      else
        Show::Choose(list, row);
      QCOMPARE(picker->HandlerLabel()->fullText(), heading);
      QCOMPARE(entries->RowCount(), 0);
      QCOMPARE(entries->emptyText(), why);
      QVERIFY(!picker->AddButton()->isEnabled());
    }
    QSignalSpy added(picker, &FunctionsAddEventWindow::AddEventHandler);
    picker->DoAdd();
    QVERIFY(added.isEmpty());
    picker->CancelButton()->click();
  }

  // A show without plugins has no events to offer: the empty lists say where they come from.
  void handlersModeWithoutPlugins() {
    Show show;
    QVERIFY(show.Start({}));
    QVERIFY(show.PluginsLoaded(0));
    FunctionsAddEventWindow* picker = OpenPicker(show, true);
    DisclosureListBox* modulesList = picker->PluginList();
    QTRY_VERIFY(!modulesList->emptyText().isEmpty());
    QCOMPARE(modulesList->RowCount(), 0);
    QCOMPARE(modulesList->emptyText(), QStringLiteral("No plugins.\nEvents come from plugins."));
    // Nothing at the left to choose: the list of handlers says how events come, not to choose one.
    QCOMPARE(picker->HandlerList()->emptyText(),
             QStringLiteral("No event handlers to add.\nInstall a plugin on the Plugins page: the events it gives are "
                            "handled here."));
  }

  // Functions mode: the built-in modules under "Built-In", their groups, the help page and its
  // example links; expansion comes back in the next picker.
  void functionsModeAndHelp() {
    Show show;
    QVERIFY(show.Start());
    ScopedModules modules;
    QVERIFY(modules.Write("clock/meta.json", kClockMeta));
    QVERIFY(show.PluginsLoaded(1));
    FunctionsAddEventWindow* picker = OpenPicker(show, false);
    QCOMPARE(picker->windowTitle(), QStringLiteral("Insert Function Call"));
    DisclosureListBox* list = picker->PluginList();
    QTRY_COMPARE(list->RowCount(), 2);
    QCOMPARE(list->CellText(0, 0), QStringLiteral("Built-In"));
    // Until a group or plugin is chosen, the empty list says where the functions are.
    QCOMPARE(picker->HandlerList()->RowCount(), 0);
    QVERIFY(picker->HandlerList()->emptyText().startsWith(QStringLiteral("No module chosen.\n")));
    list->SetRowExpanded(0, true);
    Show::Choose(list, 1);
    QCOMPARE(picker->HandlerList()->emptyText(),
             QStringLiteral("No group chosen.\nOpen 'clock' at the left and choose one of its groups to see its "
                            "functions."));
    list->SetRowExpanded(1, true);
    QCOMPARE(list->CellText(1, 0), QStringLiteral("clock"));
    QCOMPARE(list->CellText(2, 0), QStringLiteral("Time"));
    QCOMPARE(list->CellText(3, 0), QStringLiteral("Dates"));
    QCOMPARE(list->CellText(4, 0), QStringLiteral("Lights"));

    Show::Choose(list, 3);
    QCOMPARE(picker->HandlerLabel()->fullText(), QStringLiteral("Functions in 'Dates' instance of 'clock':"));
    QCOMPARE(picker->HandlerList()->RowCount(), 0);
    QVERIFY(picker->HandlerList()->emptyText().startsWith(QStringLiteral("No functions available.\n")));

    Show::Choose(list, 2);
    QCOMPARE(picker->HandlerLabel()->fullText(), QStringLiteral("Functions in 'clock/Time':"));
    SuperListBox* functions = picker->HandlerList();
    QCOMPARE(functions->CellText(0, 0), QStringLiteral("at(hour, minute)"));
    QCOMPARE(functions->CellText(1, 0), QStringLiteral("now() \u2192 seconds"));
    Show::Choose(functions, 1);
    QVERIFY(picker->AddButton()->isEnabled());
    QCOMPARE(picker->examples(), QStringList({"var t = now();", "now();"}));
    QVERIFY(picker->HelpView()->toHtml().contains(QStringLiteral("Examples:")));

    // A change of appearance builds the page again for the same entry.
    AppearanceListeners::NotifyAll();
    QCOMPARE(picker->examples().size(), 2);

    // Links that are no example, and example 0, are not taken.
    QVERIFY(!picker->HelpView_CancelLoad(QStringLiteral("vestro-help:/example0")));
    QVERIFY(!picker->HelpView_CancelLoad(QStringLiteral("https://example.com/")));
    QSignalSpy text(picker, &FunctionsAddEventWindow::AddText);
    QSignalSpy function(picker, &FunctionsAddEventWindow::AddFunction);
    QPointer<FunctionsAddEventWindow> gone(picker);
    emit picker->HelpView()->anchorClicked(QUrl(QStringLiteral("example2")));
    QCOMPARE(text.size(), 1);
    QCOMPARE(text[0][0].toString(), QStringLiteral("now();"));
    QVERIFY(function.isEmpty());
    QTRY_VERIFY(gone.isNull());

    // The next picker opens with the same rows expanded.
    FunctionsAddEventWindow* next = OpenPicker(show, false);
    QTRY_COMPARE(next->PluginList()->RowCount(), 5);
    QVERIFY(next->PluginList()->RowExpanded(0));
    next->CancelButton()->click();
  }

  // A module's help that names files shows as the text it is, and the help view reads no file a
  // page names even when given the page itself.
  void helpReadsNoFile_data() { MarkupProbe::AddHostilePageRows(true); }
  void helpReadsNoFile() {
    QFETCH(QString, page);
    MarkupProbe::Folder folder;
    QVERIFY(folder.ready());
    const QString hostile = MarkupProbe::Page(page, folder.path());
    Show show;
    QVERIFY(show.Start());
    ScopedModules modules;
    const Json meta = {
        {"Time",
         Json::array({{{"name", "now"}, {"params", ""}, {"help", Json::array({{{"text", hostile.toStdString()}}})}}})}};
    QVERIFY(modules.Write("clock/meta.json", QByteArray::fromStdString(meta.dump())));
    QVERIFY(show.PluginsLoaded(1));
    FunctionsAddEventWindow* picker = OpenPicker(show, false);
    DisclosureListBox* list = picker->PluginList();
    QTRY_COMPARE(list->RowCount(), 2);
    list->SetRowExpanded(0, true);
    list->SetRowExpanded(1, true);
    Show::Choose(list, 2);
    Show::Choose(picker->HandlerList(), 0);
    picker->HelpView()->grab();
    QVERIFY(picker->HelpView()->toPlainText().contains(hostile));

    picker->HelpView()->setHtml(hostile);
    picker->HelpView()->grab();
    QCOMPARE(folder.opened(), QStringList());
    picker->CancelButton()->click();
  }

  // A function of an instance goes back with the instance's name, a built-in one with none.
  void addFunctionTargets_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("target");
    QTest::newRow("instance") << "Stage"
                              << "fade(level, time) \u2192 ok"
                              << "Stage";
    QTest::newRow("plugin") << "Lights"
                            << "blackout()"
                            << "lights";
    QTest::newRow("built-in") << "Time"
                              << "at(hour, minute)"
                              << "";
  }
  void addFunctionTargets() {
    QFETCH(QString, module);
    QFETCH(QString, entry);
    QFETCH(QString, target);
    Show show;
    QVERIFY(show.Start());
    ScopedModules modules;
    QVERIFY(modules.Write("clock/meta.json", kClockMeta));
    QVERIFY(show.PluginsLoaded(1));
    PreferencesModule::Preferences()->SetStringValue(QStringLiteral("ExpandedFunctionsList"),
                                                     QStringLiteral("|Built-In|clock|Lights|"));
    FunctionsAddEventWindow* picker = OpenPicker(show, false);
    QTRY_COMPARE(picker->PluginList()->RowCount(), 7);
    Show::Choose(picker->PluginList(), Show::RowOf(picker->PluginList(), module));
    const qint64 row = Show::RowOf(picker->HandlerList(), entry);
    QVERIFY(row >= 0);
    QSignalSpy added(picker, &FunctionsAddEventWindow::AddFunction);
    Show::Choose(picker->HandlerList(), row);
    emit picker->HandlerList()->DoublePressed();
    QCOMPARE(added.size(), 1);
    QCOMPARE(added[0][1].toString(), target);
  }

  // A double click whose two halves a listing of the plugins comes between, taking away the
  // plugin above the one pressed: the rows are built anew, so the second half opens or closes no
  // row, least of all the expandable one that moved up under the pointer.
  void doubleClickAcrossARowGoneAbove() {
    const QByteArray alpha = QByteArray(FunctionsEditorTest::kWeatherMeta).replace("\"weather\"", "\"alpha\"");
    const QByteArray beta = QByteArray(FunctionsEditorTest::kWeatherMeta).replace("\"weather\"", "\"beta\"");
    Show show;
    QVERIFY(show.Start({{"plugins/Alpha/meta.json", alpha},
                        {"plugins/Beta/meta.json", beta},
                        {"plugins/Lights/meta.json", FunctionsEditorTest::kLightsMeta},
                        {"plugins/Lights.conf", FunctionsEditorTest::kLightsConf}}));
    QVERIFY(show.PluginsLoaded(3));
    FunctionsAddEventWindow* picker = OpenPicker(show, true);
    DisclosureListBox* modules = picker->PluginList();
    QTRY_COMPARE(modules->RowCount(), 3);
    QCOMPARE(QStringList({modules->CellText(0, 0), modules->CellText(1, 0), modules->CellText(2, 0)}),
             QStringList({"Alpha", "Beta", "Lights"}));
    QVERIFY(modules->IsRowExpandable(2) && !modules->RowExpanded(2));
    const QPoint at = modules->visualRect(modules->model()->index(1, 0)).center();
    QTest::mouseClick(modules->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(QDir(show.apache.root() + u'/' + show.kShow + QStringLiteral("plugins/Alpha")).removeRecursively());
    show.window->plugins()->Refresh();
    QVERIFY(show.PluginsLoaded(2));
    QTRY_COMPARE(modules->RowCount(), 2);
    QCOMPARE(modules->CellText(1, 0), QStringLiteral("Lights"));
    QTest::mouseDClick(modules->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(modules->RowCount(), 2);
    QVERIFY(!modules->RowExpanded(1));
    QVERIFY(!FunctionModules::ShouldBeRowExpandedAt("Lights"));
  }

  void cancelRaisesNothing() {
    Show show;
    QVERIFY(show.Start());
    FunctionsAddEventWindow* picker = OpenPicker(show, true);
    QSignalSpy added(picker, &FunctionsAddEventWindow::AddEventHandler);
    QSignalSpy text(picker, &FunctionsAddEventWindow::AddText);
    QPointer<FunctionsAddEventWindow> gone(picker);
    QTest::keyClick(picker, Qt::Key_Escape);
    QTRY_VERIFY(gone.isNull());
    QVERIFY(added.isEmpty() && text.isEmpty());
  }

  // Ctrl+Q in the picker quits, as in every window, the picker going with its window; within a
  // question's own loop, which is to be answered first, the key beeps and nothing quits.
  void quitKeyReachesThePicker() {
    Show show;
    QVERIFY(show.Start());
    QPointer<FunctionsAddEventWindow> picker(OpenPicker(show, true));
    QVERIFY(EventLoopWait::WindowExposed(picker));
    int beeps = 0;
    const std::function<void()> sound = SystemBeep::SetBeep([&beeps] { ++beeps; });
    const auto restore = qScopeGuard([&sound] { SystemBeep::SetBeep(sound); });
    QEventLoop question;
    QEventLoop inner;
    QTimer::singleShot(0, &question, [&] {
      QTimer::singleShot(0, &inner, [&] {
        QTest::keyClick(picker->PluginList(), Qt::Key_Q, Qt::ControlModifier);
        inner.quit();
      });
      inner.exec();
      question.quit();
    });
    question.exec();
    QCOMPARE(beeps, 1);
    QVERIFY(!show.app->quitting());
    QVERIFY(picker && picker->isVisible());

    QPointer<ShowEditorWindow> window(show.window);
    QTest::keyClick(picker->PluginList(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(show.app->quitting());
    QTRY_VERIFY(!show.app->quitting());
    QTRY_VERIFY(picker.isNull());
    // Closed for the quit; such a window stays until the application ends, which here it does not.
    QVERIFY(!window || window->closed());
    QCOMPARE(beeps, 1);
    show.window = nullptr;
    delete window.data();
  }

  void closesWithItsWindow_data() {
    QTest::addColumn<bool>("eventMode");
    // Deleted: as the application deletes its windows when it ends, without closing them first.
    QTest::addColumn<bool>("deleted");
    QTest::newRow("handlers, closed") << true << false;
    QTest::newRow("functions, closed") << false << false;
    QTest::newRow("handlers, deleted") << true << true;
    QTest::newRow("functions, deleted") << false << true;
  }

  // The editor window closes on its own, or is deleted, while the picker is open: the picker goes
  // with it rather than reading from the window after it has gone.
  void closesWithItsWindow() {
    QFETCH(bool, eventMode);
    QFETCH(bool, deleted);
    Show show;
    QVERIFY(show.Start());
    QVERIFY(show.PluginsLoaded(1));
    QPointer<FunctionsAddEventWindow> picker(OpenPicker(show, eventMode));
    QTRY_VERIFY(Show::RowOf(picker->PluginList(), QStringLiteral("Lights")) >= 0);
    QPointer<ShowEditorWindow> window(show.window);
    show.window = nullptr;
    if (deleted)
      delete window.data();
    else
      window->CloseWindow();
    QTRY_VERIFY(window.isNull());
    QTRY_VERIFY(picker.isNull());
  }

  // Size and splitter positions are kept as they change and restored by the next picker.
  void sizeAndSplittersRemembered() {
    Show show;
    QVERIFY(show.Start());
    FunctionsAddEventWindow* picker = OpenPicker(show, false);
    QCOMPARE(picker->size(), QSize(600, 434));
    picker->resize(720, 520);
    QTRY_COMPARE(PreferencesModule::Preferences()->IntegerValue(QStringLiteral("FunctionWindowPreferredWidth"), -1),
                 qint64(720));
    picker->CancelButton()->click();
    FunctionsAddEventWindow* next = OpenPicker(show, false);
    QCOMPARE(next->size(), QSize(720, 520));
    // The column between the lists ends at most at half the width plus 82.
    QSplitter* vertical = next->SplitterVertical();
    vertical->setSizes({600, 100});
    QVERIFY(vertical->widget(0)->mapTo(next, QPoint(vertical->widget(0)->width(), 0)).x() <= 720 / 2 + 82);
    next->CancelButton()->click();
  }

  // The modules' column takes a long name's width when the picker first lists it, unless the user
  // has placed its divider; a later change of the plugins (a listing's reply while it is open)
  // leaves the window and the divider where they are.
  void modulesColumnFitsOnlyAtFirst_data() {
    QTest::addColumn<qint64>("saved");  // the divider's stored place; none below 1
    QTest::newRow("no divider of the user's") << qint64(-1);
    QTest::newRow("the user's divider") << qint64(150);
  }
  void modulesColumnFitsOnlyAtFirst() {
    QFETCH(qint64, saved);
    if (saved >= 1)
      PreferencesModule::Preferences()->SetIntegerValue(QStringLiteral("SplitterPositionFunctionVert"), saved);
    Show show;
    const QString name = QStringLiteral("WeatherForecastForStationsAndCities");
    QVERIFY(show.Start({{QStringLiteral("plugins/") + name + QStringLiteral("/meta.json"),
                         QByteArray(R"({"class": "weather", "handlers": [{"name": "onForecast"}]})")}}));
    QVERIFY(show.PluginsLoaded(1));
    FunctionsAddEventWindow* picker = OpenPicker(show, true);
    QTRY_VERIFY(Show::RowOf(picker->PluginList(), name) >= 0);
    QSplitter* vertical = picker->SplitterVertical();
    const auto bar = [picker, vertical] { return vertical->handle(1)->mapTo(picker, QPoint()).x(); };
    if (saved >= 1) {
      QCOMPARE(bar(), int(saved));
      QCOMPARE(picker->size(), QSize(600, 434));
    } else {
      QFont bold = picker->PluginList()->font();
      bold.setBold(true);
      QVERIFY2(vertical->widget(0)->width() >= QFontMetrics(bold).horizontalAdvance(name),
               qPrintable(QString::number(vertical->widget(0)->width())));
    }
    // The user moves the divider; the plugins change.
    vertical->setSizes({120, vertical->sizes().at(0) + vertical->sizes().at(1) - 120});
    const int moved = bar();
    const QSize size = picker->size();
    for (const ResourceManager::Code code : {ResourceManager::kUpdated, ResourceManager::kAdded}) {
      picker->ResourceListChanged(code, {});
      QVERIFY(Show::RowOf(picker->PluginList(), name) >= 0);
      QCOMPARE(bar(), moved);
      QCOMPARE(picker->size(), size);
    }
    picker->CancelButton()->click();
  }
};

VS_TEST(FunctionsAddEventWindowTest)
#include "FunctionsAddEventWindow_test.moc"
