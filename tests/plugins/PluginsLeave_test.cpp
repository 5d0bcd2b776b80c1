// The Plugins page left every way (another section, Ctrl+W, Ctrl+Q, Ctrl+S), on a controller and
// offline, with an edit of an instance's settings, the metadata, the script or the readme: the
// edit is stored before the leave goes on, also when Apply was pressed just before and the store's
// answer is still on its way; a store the controller or the project folder refuses is told once,
// by the window, the edit stays on the page and the leave does not happen; an instance name typed
// into its cell and not ended is taken by the leave, or, refused, told in the page's words, and
// outlives a listing that finds the plugin changed; and a window closed with the page shown goes
// without a fault.
#include <utime.h>

#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "../app_editor/EditorWayOut.h"
#include "EventLoopWait.h"
#include "HeldReply.h"
#include "PluginCodePanel.h"
#include "PluginMetaEditorPanel.h"
#include "PluginResource.h"
#include "PluginSettingsPanel.h"
#include "PluginTabPanels.h"
#include "PluginsEditorPanel.h"
#include "TestFiles.h"
#include "TestRegistry.h"

using EditorWayOut::Way;

namespace {

// A service plugin "Clock" with a text setting "City", two instances, a script and a readme.
QList<std::pair<QString, QByteArray>> PluginsLeaveFiles(bool plugins) {
  if (!plugins) return {};
  return {{QStringLiteral("plugins/Clock/meta.json"),
           R"({"name": "Clock", "version": "2.0", "author": "Ada", "brief": "Tells the time", "service": true,
               "class": "clock", "settings": [{"type": "text", "key": "city", "name": "City"}]})"},
          {QStringLiteral("plugins/Clock/plugin.js"), "// clock\n"},
          {QStringLiteral("plugins/Clock/readme.md"), "# Clock"},
          {QStringLiteral("plugins/Clock.conf"), R"({"instances": {"Roof": {"city": "Oslo"}, "Stage": {"city": "Bergen"}}})"}};
}

template <typename Json>
std::string PluginsLeaveText(const Json& json) {
  return json.is_string() ? json.template get<std::string>() : "<none>";
}

nlohmann::json PluginsLeaveJson(const QByteArray& file) {
  return nlohmann::json::parse(file.constBegin(), file.constEnd(), nullptr, false);
}

// Clicks a row of a list, as the user chooses it.
void PluginsLeaveClick(QListWidget* list, QListWidgetItem* row, bool twice = false) {
  const QPoint at = list->visualItemRect(row).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

QListWidgetItem* PluginsLeaveRow(QListWidget* list, const QString& name) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().section(u'\n', 0, 0) == name) return list->item(i);
  return nullptr;
}

// Types at the end of a field, key by key.
template <typename Field>
void PluginsLeaveTypeAtEnd(Field* field, const QString& text) {
  field->setFocus();
  if constexpr (std::is_base_of_v<QLineEdit, Field>)
    field->end(false);
  else
    field->moveCursor(QTextCursor::End);
  QTest::keyClicks(field, text);
}

// One edit of the page: how it is typed, and where it shows and is stored.
struct PluginsLeaveEdit {
  QString name;
  QString file;
  QString edited;  // the value once edited
  // Opens the tab and types the edit as the user does.
  std::function<bool(PluginsEditorPanel*)> type;
  // The value as the plugin holds it, and as the file does.
  std::function<QString(const PluginResource&)> held;
  std::function<QString(const QByteArray&)> stored;
};

PluginsLeaveEdit PluginsLeaveSetting() {
  PluginsLeaveEdit edit;
  edit.name = QStringLiteral("instance setting");
  edit.file = QStringLiteral("plugins/Clock.conf");
  edit.edited = QStringLiteral("Oslo 2");
  edit.type = [](PluginsEditorPanel* panel) {
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInstances);
    PluginSettingsPanel* settings = panel->SettingsPanel();
    if (!settings) return false;
    PluginsLeaveClick(settings->InstanceList(), settings->InstanceList()->findItems("Roof", Qt::MatchExactly).value(0));
    QLineEdit* city = nullptr;
    for (QLineEdit* field : settings->PropertyPanel()->findChildren<QLineEdit*>())
      if (field->accessibleName() == QLatin1String("City")) city = field;
    if (!city) return false;
    PluginsLeaveTypeAtEnd(city, QStringLiteral(" 2"));
    return true;
  };
  edit.held = [](const PluginResource& plugin) {
    return QString::fromStdString(PluginsLeaveText(plugin.instances.value("Roof", nlohmann::ordered_json())
                                                       .value("city", nlohmann::ordered_json())));
  };
  edit.stored = [](const QByteArray& file) {
    const nlohmann::json json = PluginsLeaveJson(file);
    return json.is_object() && json.contains("instances") && json["instances"].contains("Roof")
               ? QString::fromStdString(PluginsLeaveText(json["instances"]["Roof"].value("city", nlohmann::json())))
               : QStringLiteral("<none>");
  };
  return edit;
}

PluginsLeaveEdit PluginsLeaveMeta() {
  PluginsLeaveEdit edit;
  edit.name = QStringLiteral("metadata");
  edit.file = QStringLiteral("plugins/Clock/meta.json");
  edit.edited = QStringLiteral("2.0 2");
  edit.type = [](PluginsEditorPanel* panel) {
    panel->setDeveloperMode(true);
    if (!panel->OverviewPanel()) return false;
    QTest::mouseClick(panel->OverviewPanel()->EditButton(), Qt::LeftButton);
    if (!panel->MetaEditorPanel()) return false;
    PluginsLeaveTypeAtEnd(panel->MetaEditorPanel()->Form()->VersionField(), QStringLiteral(" 2"));
    return true;
  };
  edit.held = [](const PluginResource& plugin) { return plugin.version; };
  edit.stored = [](const QByteArray& file) {
    const nlohmann::json json = PluginsLeaveJson(file);
    return json.is_object() ? QString::fromStdString(PluginsLeaveText(json.value("version", nlohmann::json())))
                            : QStringLiteral("<none>");
  };
  return edit;
}

PluginsLeaveEdit PluginsLeaveScript() {
  PluginsLeaveEdit edit;
  edit.name = QStringLiteral("script");
  edit.file = QStringLiteral("plugins/Clock/plugin.js");
  edit.edited = QStringLiteral("// clock\ntick();");
  edit.type = [](PluginsEditorPanel* panel) {
    panel->setDeveloperMode(true);
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kCode);
    if (!panel->CodePanel()) return false;
    PluginsLeaveTypeAtEnd(panel->CodePanel()->CodeField(), QStringLiteral("tick();"));
    return true;
  };
  edit.held = [](const PluginResource& plugin) { return plugin.code; };
  edit.stored = [](const QByteArray& file) { return QString::fromUtf8(file); };
  return edit;
}

PluginsLeaveEdit PluginsLeaveReadme() {
  PluginsLeaveEdit edit;
  edit.name = QStringLiteral("readme");
  edit.file = QStringLiteral("plugins/Clock/readme.md");
  edit.edited = QStringLiteral("# Clock 2");
  edit.type = [](PluginsEditorPanel* panel) {
    panel->setDeveloperMode(true);
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInformation);
    if (!panel->InfoPanel()) return false;
    QTest::mouseClick(panel->InfoPanel()->EditButton(), Qt::LeftButton);
    PluginsLeaveTypeAtEnd(panel->InfoPanel()->CodeField(), QStringLiteral(" 2"));
    return true;
  };
  edit.held = [](const PluginResource& plugin) { return plugin.info; };
  edit.stored = [](const QByteArray& file) { return QString::fromUtf8(file); };
  return edit;
}

// Shows the Plugins page and chooses "Clock" once it is loaded, as the user does.
PluginsEditorPanel* PluginsLeaveOpen(ShowEditorWindow* window, bool choose = true) {
  window->SelectItemByName(QStringLiteral("Plugins"), QStringLiteral("SETTINGS"));
  PluginsEditorPanel* panel = nullptr;
  const bool shown = EventLoopWait::Until(
      [&] {
        panel = dynamic_cast<PluginsEditorPanel*>(window->currentPanel());
        return panel && panel->LoadingPlacard()->isHidden() && window->plugins()->IsValid();
      },
      15000);
  if (!shown || !choose) return shown ? panel : nullptr;
  QListWidgetItem* row = nullptr;
  if (!EventLoopWait::Until([&] { return (row = PluginsLeaveRow(panel->List(), QStringLiteral("Clock"))); }, 15000))
    return nullptr;
  PluginsLeaveClick(panel->List(), row);
  const bool loaded =
      EventLoopWait::Until([&] { return panel->DisplayedPlugin() && panel->DisplayedPlugin()->valid; }, 15000);
  return loaded ? panel : nullptr;
}

// Where a leave that went on put the show's files: the project file once the window has gone or
// saved, else the folder or the controller.
QByteArray PluginsLeaveStored(const EditorWayOut::Show& show, const QString& path, Way way) {
  if (show.offline && way != Way::Section) return show.Packed(path).value_or(QByteArray("<no file>"));
  return show.Exists(path) ? show.File(path) : QByteArray("<no file>");
}

// The instance list's open cell editor.
QLineEdit* PluginsLeaveCell(PluginSettingsPanel* settings) {
  QListWidget* list = settings->InstanceList();
  return qobject_cast<QLineEdit*>(list->indexWidget(list->currentIndex()));
}

const QString kPluginsLeaveRefusal = QStringLiteral("The changes of the plugin \"Clock\" could not all be stored.");

}  // namespace

Q_DECLARE_METATYPE(PluginsLeaveEdit)
Q_DECLARE_METATYPE(Way)

class PluginsLeaveTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { PluginsEditorPanel::Register(); }
  void cleanupTestCase() { EditorPanelRegistry::Register(QLatin1String(EditorPanelRegistry::kPlugins), nullptr); }

  void everyWayOutKeepsTheEdit_data() {
    QTest::addColumn<PluginsLeaveEdit>("edit");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<Way>("way");
    for (const PluginsLeaveEdit& edit : {PluginsLeaveSetting(), PluginsLeaveMeta(), PluginsLeaveScript(), PluginsLeaveReadme()})
      for (const bool offline : {false, true})
        for (const Way way : {Way::Section, Way::Close, Way::Quit, Way::Save})
          for (const bool refused : {false, true})
            for (const bool applied : {false, true}) {
              // A show on a controller is saved as it is stored.
              if (way == Way::Save && !offline) continue;
              // Every edit is stored by one road: the others are left by Ctrl+W and Ctrl+S after Apply.
              const bool every = edit.name == QLatin1String("instance setting");
              if (!every && (!applied || (way != Way::Close && way != Way::Save))) continue;
              QTest::addRow("%s, %s, %s, %s, %s", qPrintable(edit.name), offline ? "offline" : "controller",
                            refused ? "store refused" : "stored", applied ? "applied, then left" : "left",
                            EditorWayOut::WayName(way))
                  << edit << offline << refused << applied << way;
            }
  }
  // The edit typed key by key; Apply pressed, or not, just before the way out is taken. On a
  // controller every reply is held until the leave has been seen waiting.
  void everyWayOutKeepsTheEdit() {
    QFETCH(PluginsLeaveEdit, edit);
    QFETCH(bool, offline);
    QFETCH(bool, refused);
    QFETCH(bool, applied);
    QFETCH(Way, way);
    EditorWayOut::Show show(offline);
    if (refused && !offline) show.Refuse("PUT", edit.file);
    QVERIFY(show.Start(PluginsLeaveFiles(true)));
    QPointer<PluginsEditorPanel> panel = PluginsLeaveOpen(show.window);
    QVERIFY(panel);
    const std::shared_ptr<PluginResource> clock = panel->DisplayedPlugin();
    const QByteArray before = show.File(edit.file);
    QVERIFY(edit.type(panel));
    QCOMPARE(edit.held(*clock), edit.edited);
    QVERIFY(panel->HasPendingEdits());
    if (refused && offline) QVERIFY(show.FolderInPlaceOf(edit.file));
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
      waited = ReplyHeldAtProxy(show.proxy, edit.file) && EventLoopWait::PostedHandled() && show.window &&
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
      QCOMPARE(edit.stored(PluginsLeaveStored(show, edit.file, way)), edit.edited);
      if (!offline) QVERIFY(show.controller.WaitFor(QStringLiteral("EXE usr=-1 cmd=[_pluginReload('Clock');]")));
      return;
    }

    // Told once, by the window, with what became of the leave; the page still holds the edit.
    QCOMPARE(show.presenter.messages(), QStringList{kPluginsLeaveRefusal});
    const QString explanation = show.presenter.explanations().constFirst();
    QVERIFY2(explanation.contains(QStringLiteral("The plugin was not reloaded.")), qPrintable(explanation));
    QVERIFY2(explanation.endsWith(EditorWayOut::Consequence(way)), qPrintable(explanation));
    QVERIFY(show.window && show.window->isVisible() && !show.window->closing());
    QCOMPARE(show.window->currentPanel(), panel.data());
    QCOMPARE(panel->DisplayedPlugin(), clock);
    QCOMPARE(edit.held(*clock), edit.edited);
    QVERIFY(panel->HasPendingEdits());
    QVERIFY(panel->ApplyButton()->isEnabled());
    if (way == Way::Quit) {
      QCOMPARE(quit, 2);
      QVERIFY(!show.app->quitting());
    }
    if (way == Way::Save) {
      QVERIFY(!show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
      QVERIFY(show.window->isWindowModified());
    }
    if (!offline) {
      QCOMPARE(show.File(edit.file), before);
      QStringList told;
      QVERIFY(EditorTest::WaitIdle(show.window) && ToldSoFar(*show.device, show.controller, told));
      QVERIFY2(told.filter(QStringLiteral("_pluginReload")).isEmpty(), qPrintable(told.join(u'\n')));
      // The leave given up stays given up: another Apply, refused again, is told again and leaves
      // the window where it is.
      show.presenter.shown.clear();
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QTRY_COMPARE_WITH_TIMEOUT(show.presenter.messages(), QStringList{kPluginsLeaveRefusal}, 10000);
      QVERIFY(EditorTest::WaitIdle(show.window));
      QVERIFY(show.window && show.window->isVisible() && !show.window->closing());
      QVERIFY(!show.app->quitting());
      QCOMPARE(show.window->currentPanel(), panel.data());
      return;
    }
    QVERIFY(show.ProjectUnchanged());
    // Once the folder takes the file, the close stores the edit that stayed.
    QVERIFY(show.FolderGoneFrom(edit.file));
    show.presenter.shown.clear();
    QVERIFY(EditorTest::CloseAndWait(show.window));
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QCOMPARE(edit.stored(show.Packed(edit.file).value_or(QByteArray("<no file>"))), edit.edited);
  }

  void openInstanceNameCellIsTaken_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");  // the page's words; empty when the name is taken
    const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("Attic"), QString()},
        {QStringLiteral("Stage"), QStringLiteral("Another instance is named \"Stage\".")},
        {QString(), QStringLiteral("The instance has no name.")}};
    for (const auto& [offline, way] :
         {std::pair{false, Way::Close}, std::pair{true, Way::Close}, std::pair{true, Way::Save}})
      for (const auto& [typed, refusal] : names)
        QTest::addRow("%s, %s, \"%s\"", offline ? "offline" : "controller", EditorWayOut::WayName(way),
                      qPrintable(typed))
            << offline << way << typed << refusal;
  }
  // The instance "Roof" renamed in its cell, typed key by key and not ended with Return, then
  // Ctrl+W or Ctrl+S: the instance file holds it under the new name. A name the list refuses keeps
  // the leave, told once in the page's words, the cell open with it; corrected, the same way out
  // stores the rename.
  void openInstanceNameCellIsTaken() {
    QFETCH(bool, offline);
    QFETCH(Way, way);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(PluginsLeaveFiles(true)));
    QPointer<PluginsEditorPanel> panel = PluginsLeaveOpen(show.window);
    QVERIFY(panel);
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInstances);
    PluginSettingsPanel* settings = panel->SettingsPanel();
    QVERIFY(settings);
    QListWidget* list = settings->InstanceList();
    PluginsLeaveClick(list, list->findItems(QStringLiteral("Roof"), Qt::MatchExactly).value(0), true);
    QLineEdit* cell = PluginsLeaveCell(settings);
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
      QCOMPARE(PluginsLeaveCell(settings), cell);
      QCOMPARE(cell->text(), typed);
      QVERIFY(panel->DisplayedPlugin()->instances.contains("Roof"));
      if (way == Way::Save) QVERIFY(!show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
      // The keyboard is back in the cell, where the user corrects the name.
      QTRY_COMPARE(QApplication::focusWidget(), cell);
      cell->selectAll();
      QTest::keyClick(cell, Qt::Key_Backspace);
      QTest::keyClicks(cell, QStringLiteral("Attic"));
      show.presenter.shown.clear();
    }
    show.Leave(way, true);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    if (way == Way::Close) {
      QTRY_VERIFY_WITH_TIMEOUT(!show.window, 10000);
    } else {
      QVERIFY(show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
      QCOMPARE(list->item(list->currentRow())->text(), QStringLiteral("Attic"));
      QVERIFY(!panel->HasPendingEdits());
    }
    const nlohmann::json instances =
        PluginsLeaveJson(PluginsLeaveStored(show, QStringLiteral("plugins/Clock.conf"), way)).value("instances",
                                                                                                     nlohmann::json());
    QCOMPARE(QByteArray::fromStdString(instances.dump()),
             QByteArray(R"({"Attic":{"city":"Oslo"},"Stage":{"city":"Bergen"}})"));
  }

  // Offline, "Roof" renamed in its cell, typed key by key and not ended, when a listing finds the
  // plugin's folder changed: the cell stays open with what was typed, and Return then Ctrl+S
  // stores the rename.
  void openInstanceNameCellOutlivesAListing() {
    EditorWayOut::Show show(true);
    QVERIFY(show.Start(PluginsLeaveFiles(true)));
    QPointer<PluginsEditorPanel> panel = PluginsLeaveOpen(show.window);
    QVERIFY(panel);
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInstances);
    PluginSettingsPanel* settings = panel->SettingsPanel();
    QVERIFY(settings);
    QListWidget* list = settings->InstanceList();
    PluginsLeaveClick(list, list->findItems(QStringLiteral("Roof"), Qt::MatchExactly).value(0), true);
    QPointer<QLineEdit> cell = PluginsLeaveCell(settings);
    QVERIFY(cell);
    QTRY_COMPARE(QApplication::focusWidget(), cell.data());
    cell->selectAll();
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClicks(cell, QStringLiteral("Attic"));

    // The script changes behind the page, and the folder with a later time.
    const QString folder = show.window->showPath + QStringLiteral("/plugins/Clock");
    QVERIFY(TestFiles::Write(folder + QStringLiteral("/plugin.js"), "// clock 2\n"));
    const qint64 later = QDateTime::currentSecsSinceEpoch() + 120;
    const utimbuf times{later, later};
    QCOMPARE(::utime(QFile::encodeName(folder).constData(), &times), 0);
    PluginResourceManager* plugins = show.window->plugins();
    plugins->Refresh();
    QTRY_VERIFY_WITH_TIMEOUT(plugins->IsValid(), 10000);

    QVERIFY(cell);
    QCOMPARE(PluginsLeaveCell(settings), cell.data());
    QCOMPARE(cell->text(), QStringLiteral("Attic"));
    // The list takes the cell on its next turn.
    QTest::keyClick(cell, Qt::Key_Return);
    QTRY_COMPARE(list->item(list->currentRow())->text(), QStringLiteral("Attic"));
    show.Leave(Way::Save, true);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
    QVERIFY(show.window->StatusLabel()->toolTip().startsWith(QStringLiteral("Saved at ")));
    const nlohmann::json instances =
        PluginsLeaveJson(show.Packed(QStringLiteral("plugins/Clock.conf")).value_or(QByteArray()))
            .value("instances", nlohmann::json());
    QCOMPARE(QByteArray::fromStdString(instances.dump()),
             QByteArray(R"({"Attic":{"city":"Oslo"},"Stage":{"city":"Bergen"}})"));
  }

  void closingWithThePageShown_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("plugins");
    QTest::addColumn<Way>("way");
    for (const bool offline : {false, true})
      for (const bool plugins : {false, true})
        for (const Way way : {Way::Close, Way::Quit})
          QTest::addRow("%s, %s, %s", offline ? "offline" : "controller", plugins ? "a plugin" : "no plugins",
                        EditorWayOut::WayName(way))
              << offline << plugins << way;
  }
  // The window closes with the Plugins page shown, with nothing told, and its pages go before the
  // plugin list they follow.
  void closingWithThePageShown() {
    QFETCH(bool, offline);
    QFETCH(bool, plugins);
    QFETCH(Way, way);
    EditorWayOut::Show show(offline);
    QVERIFY(show.Start(PluginsLeaveFiles(plugins)));
    QPointer<PluginsEditorPanel> panel = PluginsLeaveOpen(show.window, false);
    QVERIFY(panel);
    QCOMPARE(panel->List()->count(), plugins ? 1 : 0);
    const int quit = show.Leave(way, true);
    if (way == Way::Quit) QCOMPARE(quit, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!show.window || show.window->closed(), 10000);
    QVERIFY(!panel);
    QVERIFY2(show.presenter.shown.isEmpty(), qPrintable(show.presenter.messages().join(u'\n')));
  }
};

VS_TEST(PluginsLeaveTest)
#include "PluginsLeave_test.moc"
