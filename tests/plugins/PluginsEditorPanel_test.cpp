// The Plugins page against Apache (the controller's file channel) and the fake controller: a
// package dropped on the list is installed through the ".TEMP_" folder and reloaded only once it
// is in place, updated after the question, refused when hostile, removed after the question; the
// readme shows on the Information tab; edits are stored before the reload.
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <nlohmann/json.hpp>
#include <string>

#include "EventLoopWait.h"
#include "FileHelpers.h"
#include "OptionKey.h"
#include "PluginCodePanel.h"
#include "PluginInstances.h"
#include "PluginMetaEditorPanel.h"
#include "PluginSettingsPanel.h"
#include "PluginTabPanels.h"
#include "PluginsTestSupport.h"
#include "ProjectBounds.h"
#include "TestRegistry.h"

using PluginsTest::Meta;
using PluginsTest::Package;
using PluginsTest::PluginSettingsList;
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
  // A compact instance file of 1,000 instances of 999 values (20.9 MB, 35 MB indented) is shown,
  // one value typed into its field and applied: the file is stored, compactly, within the bound,
  // with the value typed and every other as it was; nothing is refused.
  void compactInstanceFileOfTheBoundApplied() {
    // The file as a store writes it compactly, `edited` (if any) holding the host typed.
    const auto compact = [](const std::string& edited) {
      std::string file = "{\"instances\":{";
      for (int i = 0; i < PluginInstances::kMostInstances; ++i) {
        const std::string name = "Site_" + std::to_string(i);
        file += (i ? ",\"" : "\"") + name + "\":{\"host\":\"" + (name == edited ? "10.0.0.7" : "10.0.0.1") + '"';
        for (int v = 0; v < PluginInstances::kMostValues - 2; ++v)
          file += ",\"key" + std::to_string(v) + "\":\"vvvvvvvvv\"";
        file += '}';
      }
      return QByteArray::fromStdString(file + "}}");
    };
    Show show;
    QVERIFY(show.Start({{QStringLiteral("plugins/Weather/meta.json"),
                         Meta("Weather", "1.0",
                              ", \"service\": true, \"settings\": [{\"type\": \"text\", \"key\": \"host\", "
                              "\"name\": \"Host\"}]")},
                        {QStringLiteral("plugins/Weather.conf"), compact(std::string())}}));
    // Listed once the file is read (under the sanitizers, in tens of seconds).
    show.window->SelectItemByName(QStringLiteral("Plugins"), QStringLiteral("SETTINGS"));
    auto* panel = dynamic_cast<PluginsEditorPanel*>(show.window->currentPanel());
    QVERIFY(panel);
    QVERIFY(EventLoopWait::Until([&] { return panel->List()->count() == 1 && panel->LoadingPlacard()->isHidden(); },
                                 240000));
    panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Weather")));
    QTRY_VERIFY_WITH_TIMEOUT(panel->DisplayedPlugin() && panel->DisplayedPlugin()->valid, 120000);
    QVERIFY2(panel->DisplayedPlugin()->instancesError.isEmpty(), qPrintable(panel->DisplayedPlugin()->instancesError));
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kInstances);
    QVERIFY(panel->SettingsPanel());
    panel->SettingsPanel()->InstanceList()->setCurrentRow(0);
    const QString instance = panel->SettingsPanel()->currentInstance();
    QVERIFY(!instance.isEmpty());
    auto* host = qobject_cast<QLineEdit*>(
        panel->SettingsPanel()->PropertyPanel()->Form()->itemAt(0, QFormLayout::FieldRole)->widget());
    QVERIFY(host);
    host->setFocus();
    host->selectAll();
    QTest::keyClicks(host, "10.0.0.7");
    QTest::keyClick(host, Qt::Key_Tab);
    QVERIFY(panel->touched());
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(EventLoopWait::Until([&] { return show.window->Queue().idle(); }, 240000));
    QVERIFY2(show.presenter.shown.isEmpty(),
             qPrintable((show.presenter.messages() + show.presenter.explanations()).join(u'\n')));
    QVERIFY(!panel->touched());
    const QByteArray stored = show.File(QStringLiteral("plugins/Weather.conf"));
    QVERIFY2(stored.size() <= ProjectBounds::kMaxInstanceFileBytes, qPrintable(QString::number(stored.size())));
    QVERIFY(stored == compact(instance.toStdString()));
  }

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
    QTRY_COMPARE(panel->InfoPanel()->View()->toPlainText().simplified(), QStringLiteral("Weather Shows the forecast."));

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
    QTRY_COMPARE(show.presenter.shown.size(), 1);  // asked once the package is unpacked
    QCOMPARE(show.presenter.shown.at(0).actionCaption, QStringLiteral("Update"));
    QCOMPARE(show.presenter.shown.at(0).message,
             QStringLiteral("An older version of \"weather\" already exists. Do you want to update this plugin?"));
    QVERIFY(show.Told(QStringLiteral("[_pluginReload('weather');]")));
    QCOMPARE(show.File(QStringLiteral("plugins/weather/plugin.js")), QByteArray("// weather 1.1\n"));
    QCOMPARE(show.File(QStringLiteral("plugins/Weather.conf")), kConf);
    QCOMPARE(show.File(QStringLiteral("plugins/Clock.conf")), QByteArray("{\"instances\":{}}"));
    QVERIFY(show.Idle());

    // Removal: asked, told to the controller, and the folder and instance file deleted.
    // One wait for either count: two waits in turn would decide by the first one's bound.
    QVERIFY(EventLoopWait::Until([&] {
      const int rows = panel->List()->count();
      return (rows == 2 || rows == 3) && panel->LoadingPlacard()->isHidden();
    }));
    panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Weather")));
    show.presenter.shown.clear();
    show.presenter.answers = {DialogPresenter::Button::Action};
    QTest::mouseClick(panel->DeleteButton(), Qt::LeftButton);
    QCOMPARE(show.presenter.messages(),
             QStringList{QStringLiteral("Are you sure you want to remove the plugin \"Weather\"?")});
    QCOMPARE(show.presenter.shown.at(0).title, QStringLiteral("Confirm Remove"));
    QVERIFY(show.Told(QStringLiteral("[_pluginRemoved('Weather');]")));
    QVERIFY(!Show::Row(panel, QStringLiteral("Weather")));
    QVERIFY(!panel->DisplayedPlugin());
    QVERIFY(show.Idle());
    QVERIFY(!show.Exists(QStringLiteral("plugins/Weather/")));
    QVERIFY(!show.Exists(QStringLiteral("plugins/Weather.conf")));
    QVERIFY(show.Exists(QStringLiteral("plugins/Clock/meta.json")));
    QCOMPARE(show.presenter.shown.size(), 1);  // nothing failed
  }

  // The window closes (and is freed, with its page) while a question of the page is up, as when
  // the controller's memory card fails: the answer, a yes, reaches nothing, and nothing is removed
  // or installed.
  void windowClosedWhileAsked_data() {
    QTest::addColumn<bool>("remove");
    QTest::newRow("remove") << true;
    QTest::newRow("update") << false;
  }
  void windowClosedWhileAsked() {
    QFETCH(bool, remove);
    Show show;
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    panel->List()->setCurrentRow(0);
    QVERIFY(show.Idle());
    show.Commands();
    const QString package = show.local.filePath(QStringLiteral("Clock.v2p"));
    QVERIFY(Package(package, {{QStringLiteral("meta.json"), Meta("Clock", "3.0")},
                              {QStringLiteral("plugin.js"), "// new clock\n"}}));
    QPointer<ShowEditorWindow> window(show.window);
    show.presenter.answer = DialogPresenter::Button::Action;
    show.presenter.during = [&] {
      show.window = nullptr;
      EditorTest::CloseAndWait(window);
    };
    if (remove)
      panel->DeleteButton()->click();
    else
      panel->UploadPlugin(QFileInfo(package));
    // The package is read off the interface thread: its question comes a little later.
    QTRY_COMPARE(show.presenter.shown.size(), 1);
    QVERIFY(window.isNull());
    QVERIFY(show.Commands().isEmpty());
    QCOMPARE(show.File(QStringLiteral("plugins/Clock/plugin.js")), QByteArray("// clock\n"));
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
    QTRY_COMPARE(show.presenter.shown.size(), 1);
    QCOMPARE(show.presenter.shown.at(0).actionCaption, QStringLiteral("Downgrade"));
    QVERIFY(show.Commands().isEmpty());
    QVERIFY(show.window->Queue().idle());
    QCOMPARE(show.File(QStringLiteral("plugins/Clock/plugin.js")), QByteArray("// clock\n"));
  }

  // A package whose name would end the command's string, that holds a link, that holds more
  // files than a plugin may have, or whose meta.json cannot be read is refused with the failure
  // message before anything reaches the controller, and the explanation names the true cause. The
  // package is unpacked off the interface thread: the refusal comes after the drop has returned.
  void refusedPackages_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("explanation");  // what the refusal's explanation says, in part
    QTest::newRow("quote in the name") << "quote"
                                       << "gives the plugin name \"x');[SHUTDOWN];('\", which cannot be used";
    QTest::newRow("link to a file outside") << "link"
                                            << "is a link or special file";
    QTest::newRow("meta.json inside a folder") << "nested"
                                               << "There is no \"meta.json\" file at the top of the plugin.";
    QTest::newRow("more files than a plugin may have")
        << "many"
        << "it holds more than the 1000 files and folders a plugin may have";
    QTest::newRow("meta.json nested too deep")
        << "deep"
        << "Its \"meta.json\" could not be read. It nests deeper than 64 levels of lists and objects.";
    QTest::newRow("meta.json with too many members")
        << "wide"
        << "Its \"meta.json\" could not be read. It holds an object of more than 1000 members.";
    QTest::newRow("meta.json no JSON") << "broken"
                                       << "Its \"meta.json\" could not be read. It is not valid JSON.";
    QTest::newRow("meta.json a list") << "list"
                                      << "Its \"meta.json\" could not be read. It holds no JSON object.";
    QTest::newRow("meta.json without a name") << "nameless"
                                              << "Its \"meta.json\" gives no plugin name.";
    QTest::newRow("meta.json with too many settings")
        << "settings"
        << "Its \"meta.json\" could not be read. It declares 257 settings; a plugin has at most 256.";
  }
  void refusedPackages() {
    QFETCH(QString, kind);
    QFETCH(QString, explanation);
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
    } else if (kind == u"deep" || kind == u"wide" || kind == u"broken" || kind == u"list" || kind == u"nameless" ||
               kind == u"settings") {
      QByteArray members;
      for (int i = 0; i < 1000; ++i) members += ",\"k" + QByteArray::number(i) + "\":1";
      const QByteArray meta =
          kind == u"deep" ? Meta("Bad", "1.0", ",\"x\":" + QByteArray("[").repeated(65) + QByteArray("]").repeated(65))
          : kind == u"wide"     ? Meta("Bad", "1.0", members)
          : kind == u"settings" ? Meta("Bad", "1.0", PluginSettingsList(257))
          : kind == u"broken"   ? Meta("Bad", "1.0").chopped(1)
          : kind == u"list"     ? "[" + Meta("Bad", "1.0") + "]"
                                : QByteArray("{\"version\": \"1.0\"}");
      QVERIFY(Package(package, {{QStringLiteral("meta.json"), meta}, {QStringLiteral("plugin.js"), "//\n"}}));
    } else if (kind == u"many") {
      QList<std::pair<QString, QByteArray>> files{{QStringLiteral("meta.json"), Meta("Bad", "1.0")}};
      for (int i = 0; i < 1000; ++i) files.append({QStringLiteral("empty%1.js").arg(i), QByteArray()});
      QVERIFY(Package(package, files));
    } else {
      const QString folder = show.local.filePath(QStringLiteral("Bad"));
      QVERIFY(TestFiles::Write(folder + QStringLiteral("/meta.json"), Meta("Bad", "1.0")));
      QVERIFY(TestFiles::Write(folder + QStringLiteral("/plugin.js"), "//\n"));
      QVERIFY(TestFiles::Write(show.local.filePath(QStringLiteral("secret.txt")), "secret"));
      QVERIFY(QFile::link(show.local.filePath(QStringLiteral("secret.txt")), folder + QStringLiteral("/readme.md")));
      Show::Drop(panel, {folder});
    }
    if (kind != u"link") Show::Drop(panel, {package});
    QVERIFY(show.presenter.shown.isEmpty());
    QTRY_COMPARE(show.presenter.messages(),
                 QStringList{kind == u"link" ? QStringLiteral("Could not process the plugin \"Bad\".")
                                             : QStringLiteral("Could not process the plugin \"Bad.v2p\".")});
    QVERIFY2(show.presenter.shown.at(0).explanation.contains(explanation),
             qPrintable(show.presenter.shown.at(0).explanation));
    QVERIFY(show.window->Queue().idle());
    QVERIFY(show.Commands().isEmpty());
    QVERIFY(!show.Exists(QStringLiteral("plugins/.TEMP_Bad/")));
    QVERIFY(!show.Exists(QStringLiteral("plugins/Bad/")));
  }

  // A package's preparation shows its progress with a Cancel while it runs. Cancel ends that
  // install at once and quietly: nothing reaches the controller, its working folder goes, and the
  // next package dropped installs as usual.
  void cancelledPreparation() {
    Show show;
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    const QString big = show.local.filePath(QStringLiteral("Big.v2p"));
    QList<std::pair<QString, QByteArray>> files{{QStringLiteral("meta.json"), Meta("Big", "1.0")}};
    for (int i = 0; i < 3; ++i) files.append({QStringLiteral("media/part%1.bin").arg(i), QByteArray(8000000, 'b')});
    QVERIFY(Package(big, files));
    const QDir temporary(FileExtensions::GetTemporaryFolder().absoluteFilePath());
    const QStringList workingBefore = temporary.entryList({QStringLiteral("plugin-*")}, QDir::Dirs);
    Show::Drop(panel, {big});
    auto* progress = show.window->findChild<QProgressDialog*>();
    QVERIFY(progress);
    QCOMPARE(progress->labelText(), QStringLiteral("Preparing Big.v2p\u2026"));
    auto* cancel = progress->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    cancel->click();
    QTRY_VERIFY(!show.window->findChild<QProgressDialog*>());
    QTRY_COMPARE(temporary.entryList({QStringLiteral("plugin-*")}, QDir::Dirs), workingBefore);
    QVERIFY(show.presenter.shown.isEmpty());

    const QString package = show.local.filePath(QStringLiteral("Weather.v2p"));
    QVERIFY(Package(package, {{QStringLiteral("meta.json"), Meta("Weather", "1.0")},
                              {QStringLiteral("plugin.js"), "// weather\n"}}));
    Show::Drop(panel, {package});
    QVERIFY(show.Told(kReloadWeather));
    QCOMPARE(show.Commands(), QStringList());
    QVERIFY(show.Idle());
    QVERIFY(!show.Exists(QStringLiteral("plugins/Big/")));
    QVERIFY(!show.Exists(QStringLiteral("plugins/.TEMP_Big/")));
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // Two packages of one file name from two folders, dropped together: each plugin gets its own
  // files.
  void twinPackageNames() {
    Show show;
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    QStringList packages;
    for (const QByteArray& twin : {QByteArray("TwinA"), QByteArray("TwinB")}) {
      packages << show.local.filePath(QString::fromLatin1(twin.toLower()) + QStringLiteral("/x.v2p"));
      QVERIFY(QDir().mkpath(QFileInfo(packages.last()).path()));
      QVERIFY(Package(packages.last(),
                      {{QStringLiteral("meta.json"), Meta(twin, "1.0")}, {QStringLiteral("plugin.js"), "// " + twin}}));
    }
    Show::Drop(panel, packages);
    QVERIFY(show.Told(QStringLiteral("[_pluginReload('TwinA');]")));
    QVERIFY(show.Told(QStringLiteral("[_pluginReload('TwinB');]")));
    QCOMPARE(show.File(QStringLiteral("plugins/TwinA/plugin.js")), QByteArray("// TwinA"));
    QCOMPARE(show.File(QStringLiteral("plugins/TwinA/meta.json")), Meta("TwinA", "1.0"));
    QCOMPARE(show.File(QStringLiteral("plugins/TwinB/plugin.js")), QByteArray("// TwinB"));
  }

  // A step of the install that fails: no reload, the list is not re-read, and the user is told
  // which step it was. A read-only "plugins/" folder on the controller refuses the ".TEMP_" folder;
  // a refused MOVE leaves the uploaded folder out of place.
  void failedInstall_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("step");
    QTest::newRow("read-only plugins folder")
        << "read-only"
        << "Could not create the folder \"plugins/.TEMP_Weather/\" on the controller.";
    QTest::newRow("move refused")
        << "move"
        << "Could not move \"plugins/.TEMP_Weather/\" to \"plugins/Weather/\" on the controller.";
  }
  void failedInstall() {
    QFETCH(QString, kind);
    QFETCH(QString, step);
    Show show;
    if (kind == u"move") show.refused = {{"MOVE", QStringLiteral("plugins/.TEMP_Weather/")}};
    QVERIFY(show.Start(kClock));
    const QString folder = show.apache.root() + u'/' + show.kShow + QStringLiteral("plugins");
    const QFile::Permissions writable = QFile::permissions(folder);
    if (kind == u"read-only")
      QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    const QString package = show.local.filePath(QStringLiteral("Weather.v2p"));
    QVERIFY(Package(package,
                    {{QStringLiteral("meta.json"), Meta("Weather", "1.0")}, {QStringLiteral("plugin.js"), "//\n"}}));
    show.Commands();
    panel->UploadPlugin(QFileInfo(package));
    QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty(); }, 15000));
    QVERIFY(QFile::setPermissions(folder, writable));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The plugin \"Weather\" could not be installed.")});
    QVERIFY2(show.presenter.shown.at(0).explanation.startsWith(step),
             qPrintable(show.presenter.shown.at(0).explanation));
    QVERIFY(show.Idle());
    QVERIFY(show.Commands().isEmpty());
    QVERIFY(!show.Exists(QStringLiteral("plugins/Weather/")));
    QVERIFY(!show.Exists(QStringLiteral("plugins/.TEMP_Weather/")));
    QCOMPARE(panel->List()->count(), 1);
  }

  // A deletion the controller refuses is told; the controller is not told the plugin went, and the
  // plugin, still in the show, is listed again to be removed again.
  void failedRemoval() {
    Show show;
    show.refused = {{"DELETE", QStringLiteral("plugins/Clock/")}};
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    panel->List()->setCurrentRow(0);
    show.Commands();
    const auto held = OptionKey::SetSource([] { return true; });  // no question with Alt held
    panel->DeletePlugin(panel->DisplayedPlugin());
    OptionKey::SetSource(held);
    QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty(); }, 15000));
    QCOMPARE(show.presenter.messages(), QStringList{QStringLiteral("The plugin \"Clock\" could not be removed.")});
    QVERIFY(show.Exists(QStringLiteral("plugins/Clock/meta.json")));
    QVERIFY(EventLoopWait::Until([&] { return panel->List()->count() == 1; }, 15000));
    QVERIFY(show.Idle());
    QVERIFY(show.Commands().isEmpty());
  }

  // Removing the shown plugin, with edits not applied, among others: its edits go with it (nothing
  // is stored, no reload follows the removal), and the details and the selection are empty, with
  // no neighbour left selected beside empty details.
  void removeShownPlugin_data() {
    QTest::addColumn<int>("removed");
    QTest::newRow("first of three") << 0;
    QTest::newRow("middle") << 1;
    QTest::newRow("last") << 2;
  }
  void removeShownPlugin() {
    QFETCH(int, removed);
    Show show;
    QList<std::pair<QString, QByteArray>> files = kClock;
    for (const QByteArray& name : {QByteArray("Alarm"), QByteArray("Timer")}) {
      files.append({QStringLiteral("plugins/%1/meta.json").arg(QString::fromLatin1(name)), Meta(name, "1.0")});
      files.append({QStringLiteral("plugins/%1/plugin.js").arg(QString::fromLatin1(name)), "// " + name});
    }
    QVERIFY(show.Start(files));
    PluginsEditorPanel* panel = show.Select(3);
    QVERIFY(panel);
    panel->List()->setCurrentRow(removed);
    const QString name = panel->DisplayedPlugin()->name;
    panel->setDeveloperMode(true);
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kCode);
    panel->CodePanel()->CodeField()->setFocus();
    QTest::keyClicks(panel->CodePanel()->CodeField(), "edited();");
    QVERIFY(panel->touched());
    QVERIFY(show.Idle());
    show.Commands();
    const auto held = OptionKey::SetSource([] { return true; });  // no question with Alt held
    panel->DeletePlugin(panel->DisplayedPlugin());
    OptionKey::SetSource(held);
    QVERIFY(show.Idle());
    QCOMPARE(show.Commands(), QStringList{QStringLiteral("EXE usr=-1 cmd=[_pluginRemoved('%1');]").arg(name)});
    QVERIFY(!show.Exists(QStringLiteral("plugins/%1/").arg(name)));
    QCOMPARE(panel->List()->count(), 2);
    QVERIFY(!panel->DisplayedPlugin());
    QVERIFY(panel->List()->selectedItems().isEmpty());
    QVERIFY(!panel->touched());
    QVERIFY(!panel->DeleteButton()->isEnabled());
    QVERIFY(!panel->ApplyButton()->isEnabled());
    // A row chosen then is shown as usual.
    panel->List()->setCurrentRow(0);
    QCOMPARE(panel->DisplayedPlugin()->name, panel->List()->item(0)->text().section(u'\n', 0, 0));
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

  // A "meta.json" of megabytes of words: the plugin chosen shows its card at once, each text cut
  // to its bound and ended with "…", not laid out whole.
  void hugeMetaTextsShowCut() {
    const std::string description = QByteArray("word ").repeated(7 * 1024 * 1024 / 5).toStdString();
    const std::string line = QByteArray("word ").repeated(256 * 1024 / 5).toStdString();
    nlohmann::json meta = {{"name", "Big"},  {"version", "1.0"}, {"brief", line}, {"description", description},
                           {"author", line}, {"email", line},    {"web", line},   {"date", line}};
    Show show;
    QVERIFY(show.Start({{QStringLiteral("plugins/Big/meta.json"), QByteArray::fromStdString(meta.dump())}}));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    panel->List()->setCurrentRow(0);
    QTRY_VERIFY(panel->DisplayedPlugin() && panel->DisplayedPlugin()->valid);
    PluginOverviewPanel* overview = panel->OverviewPanel();
    QVERIFY(overview);
    QTRY_COMPARE(overview->NameLabel()->text(), QStringLiteral("Big"));
    for (const QLabel* label : overview->findChildren<QLabel*>()) {
      QVERIFY2(label->text().size() <= 2 * PluginResource::kLongestMetaDescription,
               qPrintable(QString::number(label->text().size())));
      if (label->text().startsWith(QStringLiteral("word word"))) QVERIFY(label->text().endsWith(u'…'));
    }
    QCOMPARE(panel->DisplayedPlugin()->description.size(), PluginResource::kLongestMetaDescription);
  }

  // An installed plugin whose meta.json cannot be read says why on its card, whatever the cause,
  // and the card lays out only that.
  void unreadableMetaSaysWhy_data() {
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<QString>("reason");
    QByteArray members;
    for (int i = 0; i < 100000; ++i) members += ",\"k" + QByteArray::number(i) + "\":1";
    QTest::newRow("nested too deep") << Meta("Odd", "1.0",
                                             ",\"x\":" + QByteArray("[").repeated(65) + QByteArray("]").repeated(65))
                                     << "It nests deeper than 64 levels of lists and objects.";
    QTest::newRow("100,000 members") << Meta("Odd", "1.0", members) << "It holds an object of more than 1000 members.";
    QTest::newRow("no JSON") << QByteArray("{\"name\": ") << "It is not valid JSON.";
    QTest::newRow("a list") << QByteArray("[1]") << "It holds no JSON object.";
    QTest::newRow("257 settings") << Meta("Odd", "1.0", PluginSettingsList(257))
                                  << "It declares 257 settings; a plugin has at most 256.";
  }
  void unreadableMetaSaysWhy() {
    QFETCH(QByteArray, meta);
    QFETCH(QString, reason);
    Show show;
    QVERIFY(show.Start({{QStringLiteral("plugins/Odd/meta.json"), meta}}));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    panel->List()->setCurrentRow(0);
    QTRY_VERIFY(panel->DisplayedPlugin() && panel->DisplayedPlugin()->valid);
    PluginOverviewPanel* overview = panel->OverviewPanel();
    QVERIFY(overview);
    QTRY_COMPARE(overview->NameLabel()->text(), QStringLiteral("Odd"));
    const QString told = QStringLiteral("The plugin's \"meta.json\" could not be read. ") + reason +
                         QStringLiteral(" Install a corrected version of the plugin.");
    QStringList texts;
    for (const QLabel* label : overview->findChildren<QLabel*>())
      if (label->isVisibleTo(overview)) texts << label->text();
    QVERIFY2(texts.contains(told), qPrintable(texts.join(u'|')));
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

  // In developer mode the Overview's Edit button opens the metadata editor: Save stores
  // "meta.json" before the reload and returns to the Overview; Cancel takes the edits back; another
  // plugin shown closes the editor, so its fields never write into that plugin.
  void metadataEditor_data() {
    QTest::addColumn<QString>("end");
    QTest::newRow("save") << "save";
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("another plugin shown") << "another";
  }
  void metadataEditor() {
    QFETCH(QString, end);
    Show show;
    QList<std::pair<QString, QByteArray>> files = kClock;
    files.append({QStringLiteral("plugins/Weather/meta.json"), Meta("Weather", "1.0")});
    QVERIFY(show.Start(files));
    PluginsEditorPanel* panel = show.Select(2);
    QVERIFY(panel);
    panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Clock")));
    QVERIFY(!panel->OverviewPanel()->EditButton()->isVisible());
    // The settings button's menu, as it is built when it opens, holds "Developer Mode".
    QVERIFY(panel->SettingsButton()->isEnabled());
    QMenu* menu = panel->SettingsButton()->menu();
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Developer Mode"));
    QVERIFY(!menu->actions().at(0)->isChecked());
    menu->actions().at(0)->trigger();
    QVERIFY(panel->developerMode());
    QVERIFY(panel->OverviewPanel()->EditButton()->isVisible());
    QTest::mouseClick(panel->OverviewPanel()->EditButton(), Qt::LeftButton);
    PluginMetaEditorPanel* editor = panel->MetaEditorPanel();
    QVERIFY(editor);
    QVERIFY(!panel->OverviewPanel());
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Save"));
    QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Cancel"));
    QVERIFY(!panel->ApplyButton()->isEnabled());
    QVERIFY(panel->RevertButton()->isEnabled());
    const std::shared_ptr<PluginResource> clock = panel->DisplayedPlugin();
    QLineEdit* version = editor->Form()->VersionField();
    QCOMPARE(version->text(), QStringLiteral("2.0"));
    version->setFocus();
    version->selectAll();
    QTest::keyClicks(version, "2.1 beta");
    QCOMPARE(clock->version, QStringLiteral("2.1 beta"));
    QVERIFY(panel->touched());
    QVERIFY(panel->ApplyButton()->isEnabled());
    show.Commands();
    if (end == u"save") {
      QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
      QVERIFY(show.Told(QStringLiteral("[_pluginReload('Clock');]")));
      QCOMPARE(QString::fromStdString(nlohmann::json::parse(show.File(QStringLiteral("plugins/Clock/meta.json")))
                                          .value("version", std::string())),
               QStringLiteral("2.1 beta"));
      QCOMPARE(Show::Row(panel, QStringLiteral("Clock"))->text().section(u'\n', 2),
               QStringLiteral("by Ada (v2.1 beta)"));
    } else if (end == u"cancel") {
      QTest::mouseClick(panel->RevertButton(), Qt::LeftButton);
      QCOMPARE(clock->version, QStringLiteral("2.0"));
      QVERIFY(!clock->Touched());
    } else {
      // Unsaved edits are stored with their own plugin first, as for every other tab.
      panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Weather")));
      QVERIFY(show.Told(QStringLiteral("[_pluginReload('Clock');]")));
      QCOMPARE(panel->DisplayedPlugin()->name, QStringLiteral("Weather"));
      // Also when nothing was changed: back to Clock, into the editor, then Weather shown.
      panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Clock")));
      QTest::mouseClick(panel->OverviewPanel()->EditButton(), Qt::LeftButton);
      QVERIFY(panel->MetaEditorPanel());
      QCOMPARE(panel->MetaEditorPanel()->plugin(), clock);
      panel->List()->setCurrentItem(Show::Row(panel, QStringLiteral("Weather")));
      QVERIFY(!panel->MetaEditorPanel());
      QCOMPARE(panel->DisplayedPlugin()->version, QStringLiteral("1.0"));
      QVERIFY(!panel->touched());
    }
    QVERIFY(!panel->MetaEditorPanel());
    QVERIFY(panel->OverviewPanel());
    QCOMPARE(panel->TabButtons()->currentIndex(), int(PluginsEditorPanel::kOverview));
    QCOMPARE(panel->ApplyButton()->text(), QStringLiteral("Apply"));
    QCOMPARE(panel->RevertButton()->text(), QStringLiteral("Revert"));
    QVERIFY(!panel->ApplyButton()->isEnabled());
    QVERIFY(!panel->RevertButton()->isEnabled());
    QVERIFY(show.Idle());
    QVERIFY(show.presenter.shown.isEmpty());
  }

  // The Code tab shows only in developer mode; the script typed there is stored as "plugin.js"
  // before the reload; leaving developer mode leaves the tab.
  void codeTab() {
    Show show;
    QVERIFY(show.Start(kClock));
    PluginsEditorPanel* panel = show.Select(1);
    QVERIFY(panel);
    panel->List()->setCurrentRow(0);
    QVERIFY(!panel->TabButtons()->isTabVisible(PluginsEditorPanel::kCode));
    panel->setDeveloperMode(true);
    QVERIFY(panel->TabButtons()->isTabVisible(PluginsEditorPanel::kCode));
    panel->TabButtons()->setCurrentIndex(PluginsEditorPanel::kCode);
    PluginCodePanel* code = panel->CodePanel();
    QVERIFY(code);
    QCOMPARE(code->CodeField()->toPlainText(), QStringLiteral("// clock\n"));
    code->CodeField()->setFocus();
    code->CodeField()->moveCursor(QTextCursor::End);
    QTest::keyClicks(code->CodeField(), "tick();");
    QCOMPARE(panel->DisplayedPlugin()->code, QStringLiteral("// clock\ntick();"));
    QVERIFY(panel->touched());
    show.Commands();
    QTest::mouseClick(panel->ApplyButton(), Qt::LeftButton);
    QVERIFY(show.Told(QStringLiteral("[_pluginReload('Clock');]")));
    QCOMPARE(show.File(QStringLiteral("plugins/Clock/plugin.js")), QByteArray("// clock\ntick();"));
    QVERIFY(!panel->touched());
    panel->setDeveloperMode(false);
    QVERIFY(!panel->CodePanel());
    QVERIFY(panel->OverviewPanel());
    QCOMPARE(panel->TabButtons()->currentIndex(), int(PluginsEditorPanel::kOverview));
    QVERIFY(!panel->TabButtons()->isTabVisible(PluginsEditorPanel::kCode));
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
    // Drawn over the readme, where a click reaches it.
    QCOMPARE(info->childAt(info->EditButton()->geometry().center()), info->EditButton());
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
      QVERIFY(EventLoopWait::Until([&] { return !show.presenter.shown.isEmpty(); }, 5000));
      QCOMPARE(show.presenter.messages(),
               QStringList{QStringLiteral("The changes of the plugin \"Clock\" could not all be stored.")});
      QVERIFY(show.Commands().isEmpty());
      QVERIFY(panel->touched());
    }
  }
};

VS_TEST(PluginsEditorPanelTest)
#include "PluginsEditorPanel_test.moc"
