// The Plugins page against Apache (the controller's file channel) and the fake controller: a
// package dropped on the list is installed through the ".TEMP_" folder and reloaded only once it
// is in place, updated after the question, refused when hostile, removed after the question; the
// readme shows on the Information tab; edits are stored before the reload.
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <nlohmann/json.hpp>

#include "OptionKey.h"
#include "PluginSettingsPanel.h"
#include "PluginTabPanels.h"
#include "PluginsTestSupport.h"
#include "TestRegistry.h"

using PluginsTest::Meta;
using PluginsTest::Package;
using PluginsTest::Show;

namespace {
const QString kReloadWeather = QStringLiteral("[_pluginReload('Weather');]");
const QByteArray kConf = "{\"instances\":{\"Roof\":{\"city\":\"Oslo\"}}}";
const QList<std::pair<QString, QByteArray>> kClock = {{QStringLiteral("plugins/Clock/meta.json"), Meta("Clock", "2.0")},
                                                      {QStringLiteral("plugins/Clock/plugin.js"), "// clock\n"},
                                                      {QStringLiteral("plugins/Clock.conf"), "{\"instances\":{}}"}};
}  // namespace

class PluginsEditorPanelTest : public QObject {
  Q_OBJECT

 private slots:
  // As a new user would: drop a package, read its Information tab, update it with a newer
  // package (asked), remove it; the controller's folders read back at each step.
  void installUpdateRemove() {
    Show show;
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    QCOMPARE(panel->ListCaption()->text(), QStringLiteral("1 plugin"));

    const QString package = show.local.filePath(QStringLiteral("Weather.v2p"));
    QVERIFY(Package(package, {{QStringLiteral("meta.json"),
                               Meta("Weather", "1.0",
                                    ", \"service\": true, \"settings\": [{\"type\": \"text\", \"key\": \"city\", "
                                    "\"name\": \"City\", \"default\": \"Oslo\"}]")},
                              {QStringLiteral("plugin.js"), "// weather 1.0\n"},
                              {QStringLiteral("readme.md"), "# Weather\n\nShows the *forecast*.\n"},
                              {QStringLiteral("lib/util.js"), "// util\n"},
                              {QStringLiteral("._plugin.js"), "fork"},
                              {QStringLiteral(".DS_Store"), "finder"}}));
    Show::Drop(panel, {package});
    QVERIFY(show.Told(kReloadWeather));
    // The reload reached the controller only after the move: the folder is in place.
    QVERIFY(!show.Exists(QStringLiteral("plugins/.TEMP_Weather/")));
    QCOMPARE(show.File(QStringLiteral("plugins/Weather/plugin.js")), QByteArray("// weather 1.0\n"));
    QCOMPARE(show.File(QStringLiteral("plugins/Weather/lib/util.js")), QByteArray("// util\n"));
    QVERIFY(!show.Exists(QStringLiteral("plugins/Weather/._plugin.js")));
    QVERIFY(!show.Exists(QStringLiteral("plugins/Weather/.DS_Store")));
    QVERIFY(Show::Rows(panel, 2));
    QVERIFY(show.presenter.shown.isEmpty());
    QCOMPARE(panel->ListCaption()->text(), QStringLiteral("2 plugins"));

    // Its Information tab shows the readme.
    panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Weather")));
    QCOMPARE(panel->DisplayedPlugin()->name, QStringLiteral("Weather"));
    QVERIFY(panel->OverviewPanel());
    QCOMPARE(panel->OverviewPanel()->NameLabel()->text(), QStringLiteral("Weather"));
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInformation);
    QVERIFY(panel->InfoPanel());
    QVERIFY(!panel->OverviewPanel());
    QCOMPARE(panel->InfoPanel()->View()->toPlainText().simplified(), QStringLiteral("Weather Shows the forecast."));

    // An instance added and renamed on the Instances tab is stored beside the folder before the
    // reload; the update then leaves it alone.
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInstances);
    QVERIFY(panel->SettingsPanel());
    panel->SettingsPanel()->DoInstanceAdd();
    auto* nameEditor = panel->SettingsPanel()->InstanceList()->findChild<QLineEdit*>();
    QVERIFY(nameEditor);
    nameEditor->selectAll();
    QTest::keyClicks(nameEditor, "Roof-");  // the dash is no name character
    QTest::keyClick(nameEditor, Qt::Key_Return);
    QTRY_COMPARE(panel->SettingsPanel()->currentInstance(), QStringLiteral("Roof"));  // the editor commits queued
    QVERIFY(panel->touched());
    show.Commands();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.Told(kReloadWeather));
    QCOMPARE(QByteArray::fromStdString(
                 nlohmann::json::parse(show.File(QStringLiteral("plugins/Weather.conf")).toStdString()).dump()),
             QByteArray(R"({"instances":{"Roof":{"city":"Oslo"}}})"));
    QVERIFY(show.apache.WriteFile(show.kShow + QStringLiteral("plugins/Weather.conf"), kConf));
    QVERIFY(Package(package, {{QStringLiteral("meta.json"), Meta("weather", "1.1")},
                              {QStringLiteral("plugin.js"), "// weather 1.1\n"}}));
    Show::Drop(panel, {package});
    QCOMPARE(show.presenter.shown.size(), 1);
    QCOMPARE(show.presenter.shown.at(0).actionCaption, QStringLiteral("Update"));
    QCOMPARE(show.presenter.shown.at(0).message,
             QStringLiteral("An older version of \"weather\" already exists. Do you want to update this plugin?"));
    QVERIFY(show.Told(QStringLiteral("[_pluginReload('weather');]")));
    QCOMPARE(show.File(QStringLiteral("plugins/weather/plugin.js")), QByteArray("// weather 1.1\n"));
    QCOMPARE(show.File(QStringLiteral("plugins/Weather.conf")), kConf);
    QCOMPARE(show.File(QStringLiteral("plugins/Clock.conf")), QByteArray("{\"instances\":{}}"));
    QVERIFY(show.Idle());

    // Removal: asked, told to the controller, and the folder and instance file deleted.
    QVERIFY(Show::Rows(panel, 3) || Show::Rows(panel, 2));
    panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Weather")));
    show.presenter.shown.clear();
    show.presenter.answers = {DialogPresenter::Button::Action};
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(),
             QStringList{QStringLiteral("Are you sure you want to remove the plugin \"Weather\"?")});
    QVERIFY(show.Told(QStringLiteral("[_pluginRemoved('Weather');]")));
    QVERIFY(!Show::Row(panel, QStringLiteral("Weather")));
    QVERIFY(!panel->DisplayedPlugin());
    QVERIFY(show.Idle());
    QVERIFY(!show.Exists(QStringLiteral("plugins/Weather/")));
    QVERIFY(!show.Exists(QStringLiteral("plugins/Weather.conf")));
    QVERIFY(show.Exists(QStringLiteral("plugins/Clock/meta.json")));
    QCOMPARE(show.presenter.shown.size(), 1);  // nothing failed
  }

  // Cancelling the question queues nothing and sends nothing.
  void cancelledUpdate() {
    Show show;
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    const QString package = show.local.filePath(QStringLiteral("Clock.v2p"));
    QVERIFY(Package(package, {{QStringLiteral("meta.json"), Meta("Clock", "1.0")},
                              {QStringLiteral("plugin.js"), "// old clock\n"}}));
    show.presenter.answer = DialogPresenter::Button::Cancel;
    panel->UploadPlugin(QFileInfo(package));
    QCOMPARE(show.presenter.shown.size(), 1);
    QCOMPARE(show.presenter.shown.at(0).actionCaption, QStringLiteral("Downgrade"));
    QVERIFY(show.Commands().isEmpty());
    QVERIFY(show.window->Queue().idle());
    QCOMPARE(show.File(QStringLiteral("plugins/Clock/plugin.js")), QByteArray("// clock\n"));
  }

  // A package whose name would end the command's string, or that holds a link, is refused with
  // the failure message before anything reaches the controller.
  void refusedPackages_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("quote in the name") << "quote";
    QTest::newRow("link to a file outside") << "link";
    QTest::newRow("meta.json inside a folder") << "nested";
  }
  void refusedPackages() {
    QFETCH(QString, kind);
    Show show;
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    const QString package = show.local.filePath(QStringLiteral("Bad.v2p"));
    if (kind == u"quote") {
      QVERIFY(Package(package, {{QStringLiteral("meta.json"), Meta("x');[SHUTDOWN];('", "1.0")},
                                {QStringLiteral("plugin.js"), "//\n"}}));
    } else if (kind == u"nested") {
      QVERIFY(Package(
          package, {{QStringLiteral("Bad/meta.json"), Meta("Bad", "1.0")}, {QStringLiteral("Bad/plugin.js"), "//\n"}}));
    } else {
      const QString folder = show.local.filePath(QStringLiteral("Bad"));
      QVERIFY(TestFiles::Write(folder + QStringLiteral("/meta.json"), Meta("Bad", "1.0")));
      QVERIFY(TestFiles::Write(folder + QStringLiteral("/plugin.js"), "//\n"));
      QVERIFY(TestFiles::Write(show.local.filePath(QStringLiteral("secret.txt")), "secret"));
      QVERIFY(QFile::link(show.local.filePath(QStringLiteral("secret.txt")), folder + QStringLiteral("/readme.md")));
      Show::Drop(panel, {folder});
    }
    if (kind != u"link") Show::Drop(panel, {package});
    QCOMPARE(show.presenter.messages(),
             QStringList{kind == u"link" ? QStringLiteral("Could not process the plugin \"Bad\".")
                                         : QStringLiteral("Could not process the plugin \"Bad.v2p\".")});
    QVERIFY(show.window->Queue().idle());
    QVERIFY(show.Commands().isEmpty());
    QVERIFY(!show.Exists(QStringLiteral("plugins/.TEMP_Bad/")));
    QVERIFY(!show.Exists(QStringLiteral("plugins/Bad/")));
  }

  // A move the controller refuses: no reload, the list is not re-read, and the user is told.
  void failedMove() {
    Show show;
    show.refused = {{"MOVE", QStringLiteral("plugins/.TEMP_Weather/")}};
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    const QString package = show.local.filePath(QStringLiteral("Weather.v2p"));
    QVERIFY(Package(package,
                    {{QStringLiteral("meta.json"), Meta("Weather", "1.0")}, {QStringLiteral("plugin.js"), "//\n"}}));
    panel->UploadPlugin(QFileInfo(package));
    QVERIFY(QTest::qWaitFor([&] { return !show.presenter.shown.isEmpty(); }, 15000));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The plugin \"Weather\" could not be installed.")});
    QVERIFY(show.Idle());
    QVERIFY(show.Commands().isEmpty());
    QVERIFY(!show.Exists(QStringLiteral("plugins/Weather/")));
    QCOMPARE(panel->List()->count(), 1);
  }

  // A deletion the controller refuses is reported; the command was sent before it.
  void failedRemoval() {
    Show show;
    show.refused = {{"DELETE", QStringLiteral("plugins/Clock/")}};
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    panel->List()->setCurrentRow(0);
    const auto held = OptionKey::SetSource([] { return true; });  // no question with Alt held
    panel->DeletePlugin(panel->DisplayedPlugin());
    OptionKey::SetSource(held);
    QVERIFY(show.Told(QStringLiteral("[_pluginRemoved('Clock');]")));
    QVERIFY(QTest::qWaitFor([&] { return !show.presenter.shown.isEmpty(); }, 15000));
    QCOMPARE(show.presenter.messages(),
             QStringList{QStringLiteral("The plugin \"Clock\" could not be removed from the controller.")});
    QVERIFY(show.Exists(QStringLiteral("plugins/Clock/meta.json")));
  }

  // A folder whose name is no safe plugin name is listed and can be removed, but its name never
  // goes into a command.
  void unsafeListedName() {
    Show show;
    QVERIFY(show.Start({{QStringLiteral("plugins/x');[RESET];('/meta.json"), Meta("x", "1.0")}}));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    panel->List()->setCurrentRow(0);
    QCOMPARE(panel->DisplayedPlugin()->name, QStringLiteral("x');[RESET];('"));
    show.Commands();
    panel->DeletePlugin(panel->DisplayedPlugin());
    QVERIFY(show.Idle());
    QVERIFY(!show.Exists(QStringLiteral("plugins/x');[RESET];('/")));
    QVERIFY(show.Commands().isEmpty());
  }

  // Another plugin shown while the readme is being edited ends the edit: the text field never
  // writes one plugin's readme into another.
  void readmeEditEndsWithAnotherPlugin() {
    Show show;
    QList<std::pair<QString, QByteArray>> files = kClock;
    files.append({QStringLiteral("plugins/Weather/meta.json"), Meta("Weather", "1.0")});
    files.append({QStringLiteral("plugins/Weather/readme.md"), "# Weather"});
    QVERIFY(show.Start(files));
    PluginsEditorPanel* panel = show.Select(2);
    QVERIFY(panel);
    panel->setDeveloperMode(true);
    panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Weather")));
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInformation);
    PluginInfoPanel* info = panel->InfoPanel();
    info->EditModeEnter();
    QCOMPARE(info->CodeField()->toPlainText(), QStringLiteral("# Weather"));
    panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Clock")));
    QVERIFY(!info->editMode());
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Apply"));
    info->CodeField()->setPlainText(QStringLiteral("stray text"));
    QCOMPARE(panel->DisplayedPlugin()->info, QString());
    QVERIFY(!panel->touched());
  }

  // An edited readme is stored before the reload is sent; a refused write sends no reload,
  // keeps the page touched and is reported.
  void applyReadme_data() {
    QTest::addColumn<bool>("refuseWrite");
    QTest::newRow("stored") << false;
    QTest::newRow("write refused") << true;
  }
  void applyReadme() {
    QFETCH(bool, refuseWrite);
    Show show;
    if (refuseWrite) show.refused = {{"PUT", QStringLiteral("plugins/Clock/readme.md")}};
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    panel->setDeveloperMode(true);
    panel->List()->setCurrentRow(0);
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInformation);
    PluginInfoPanel* info = panel->InfoPanel();
    QVERIFY(info && info->EditButton()->isVisible());
    QTest::mouseClick(info->EditButton(), Qt::LeftButton);
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
    QVERIFY(!panel->ApplyButton()->isEnabled());
    info->CodeField()->setFocus();
    QTest::keyClicks(info->CodeField(), "# Clock");
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    show.Commands();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(!info->editMode());
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Apply"));
    QVERIFY(show.Idle());
    if (!refuseWrite) {
      QVERIFY(show.Told(QStringLiteral("[_pluginReload('Clock');]")));
      QCOMPARE(show.File(QStringLiteral("plugins/Clock/readme.md")), QByteArray("# Clock"));
      QVERIFY(!panel->touched());
      QVERIFY(show.presenter.shown.isEmpty());
    } else {
      QVERIFY(QTest::qWaitFor([&] { return !show.presenter.shown.isEmpty(); }, 5000));
      QCOMPARE(show.presenter.messages(),
               QStringList{QStringLiteral("The changes of the plugin \"Clock\" could not all be stored.")});
      QVERIFY(show.Commands().isEmpty());
      QVERIFY(panel->touched());
    }
  }
};

VS_TEST(PluginsEditorPanelTest)
#include "PluginsEditorPanel_test.moc"
