// Which operations the navigator offers for a selection: the eighteen rules as one table, and
// the toolbar, menu and context menus that follow them.
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "EventLoopWait.h"
#include "NavigatorTestSupport.h"
#include "TestRegistry.h"
#include "devicelist/DeviceContext.h"
#include "editor/ShowEditorWindow.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "navigator/NavigatorToolbar.h"

using namespace NavigatorTest;

namespace {
// The rules in a fixed order; a row of the table lists the names of those that hold.
const QList<std::pair<const char*, bool (NavigatorWindow::*)()>>& Rules() {
  static const QList<std::pair<const char*, bool (NavigatorWindow::*)()>> rules = {
      {"checkedDisable", &NavigatorWindow::MenuCheckedDisable},
      {"checkedSetActive", &NavigatorWindow::MenuCheckedSetActive},
      {"delete", &NavigatorWindow::MenuEnableDeleteShow},
      {"disable", &NavigatorWindow::MenuEnableDisable},
      {"download", &NavigatorWindow::MenuEnableDownloadShow},
      {"identify", &NavigatorWindow::MenuEnableIdentify},
      {"reboot", &NavigatorWindow::MenuEnableReboot},
      {"network", &NavigatorWindow::MenuEnableNetworkSettings},
      {"newShow", &NavigatorWindow::MenuEnableNewShow},
      {"openWeb", &NavigatorWindow::MenuEnableOpenWeb},
      {"remove", &NavigatorWindow::MenuEnableRemoveShow},
      {"rename", &NavigatorWindow::MenuEnableRenameShow},
      {"sendCommand", &NavigatorWindow::MenuEnableSendCommand},
      {"setActive", &NavigatorWindow::MenuEnableSetActive},
      {"password", &NavigatorWindow::MenuEnableSetPassword},
      {"time", &NavigatorWindow::MenuEnableTimeSettings},
      {"firmware", &NavigatorWindow::MenuEnableUpdateFirmware},
      {"upload", &NavigatorWindow::MenuEnableUploadShow},
  };
  return rules;
}

QStringList Holding(NavigatorWindow& window) {
  QStringList names;
  for (const auto& [name, rule] : Rules()) {
    if ((window.*rule)()) names << QLatin1String(name);
  }
  return names;
}

// A device list with one device of the kind the row names, expanded into two shows ("Active", the
// running one, and "Other") when it is a controller, and a project in the project list.
struct Scene {
  Scene(Fixture& f, const QString& kind, qint64 model, qint64 state, bool remote, bool pingDisabled) : f(f) {
    if (kind == "node") {
      device = f.Add<Node>("Node", "N1", model, state);
    } else if (kind == "station") {
      device = f.Add<Touchscreen>("Station", "T1", model, state);
    } else {
      auto* vestro = f.Add("Stage", "S1", model, state, QStringLiteral("127.0.0.1:9"), remote);
      vestro->setActiveShowPath("shows/Active/");
      device = vestro;
      // The controller's shows, as a listing brings them.
      for (const char* name : {"Active", "Other"})
        f.devices().FILE_ReceiveDirectoryItem(QStringLiteral("shows/%1/").arg(QLatin1String(name)), {}, 0, true,
                                              DeviceContexts::Of(vestro));
      f.devices().FILE_ReceiveDirectoryItem(QString(), {}, 0, false, DeviceContexts::Of(vestro));
    }
    device->pingDisabled = pingDisabled;
    QTemporaryDir* folder = new QTemporaryDir;
    projectFolder.reset(folder);
    QFile file(folder->filePath("Tour.vs2"));
    if (file.open(QIODevice::WriteOnly)) file.write("x");
    file.close();
    f.projects().AddProjectToList(QFileInfo(folder->filePath("Tour.vs2")));
  }
  qint64 Row(const QString& what) {
    if (what == "device") return f.devices().RowForDevice(device);
    if (what == "active") return f.ShowRow(qobject_cast<Vestro*>(device), "Active");
    if (what == "other") return f.ShowRow(qobject_cast<Vestro*>(device), "Other");
    return -1;
  }
  Fixture& f;
  Device* device = nullptr;
  std::unique_ptr<QTemporaryDir> projectFolder;
};
}  // namespace

class AvailabilityTest : public QObject {
  Q_OBJECT

 private slots:
  void rules_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("model");
    QTest::addColumn<qint64>("state");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<bool>("pingDisabled");
    QTest::addColumn<QString>("selected");  // device, active, other, project or none
    QTest::addColumn<QString>("focus");     // devices, projects or none
    QTest::addColumn<QStringList>("holding");
    QTest::newRow("nothing selected") << "vestro" << qint64(224) << qint64(1) << false << false << "none"
                                      << "none" << QStringList{};
    QTest::newRow("nothing selected, project list focused")
        << "vestro" << qint64(224) << qint64(1) << false << false << "none"
        << "projects" << QStringList{"newShow"};
    QTest::newRow("second generation online")
        << "vestro" << qint64(224) << qint64(1) << false << false << "device"
        << "devices" << QStringList{"identify", "reboot", "network", "newShow",  "openWeb", "sendCommand",
                                    "password", "time",    "firmware", "upload"};
    QTest::newRow("second generation, live channel not connected")
        << "vestro" << qint64(224) << qint64(2) << false << false << "device"
        << "devices" << QStringList{"identify", "reboot", "network", "newShow", "openWeb", "sendCommand", "password", "upload"};
    QTest::newRow("second generation, old firmware")
        << "vestro" << qint64(224) << qint64(3) << false << false << "device"
        << "devices"
        << QStringList{"identify", "reboot", "network", "newShow", "openWeb", "sendCommand", "password", "time", "upload"};
    QTest::newRow("third generation online")
        << "vestro" << qint64(8256) << qint64(1) << false << false << "device"
        << "devices" << QStringList{"identify", "reboot", "network", "newShow",  "openWeb", "sendCommand",
                                    "password", "time",    "firmware", "upload"};
    QTest::newRow("model 100 counts as second generation but has no network settings")
        << "vestro" << qint64(100) << qint64(1) << false << false << "device"
        << "devices"
        << QStringList{"identify", "reboot", "newShow", "openWeb", "sendCommand", "password", "time", "firmware", "upload"};
    QTest::newRow("first generation") << "vestro" << qint64(12) << qint64(1) << false << false << "device"
                                      << "devices" << QStringList{"identify", "reboot", "openWeb"};
    QTest::newRow("remote not yet known") << "vestro" << qint64(-1) << qint64(7) << true << false << "device"
                                          << "devices" << QStringList{"disable", "identify", "reboot", "openWeb"};
    QTest::newRow("remote taken offline")
        << "vestro" << qint64(224) << qint64(4) << true << true << "device"
        << "devices" << QStringList{"checkedDisable", "disable",     "identify", "reboot", "network", "newShow",
                                    "openWeb",        "sendCommand", "password", "upload"};
    QTest::newRow("the active show") << "vestro" << qint64(224) << qint64(1) << false << false << "active"
                                     << "devices"
                                     << QStringList{"checkedSetActive", "download", "identify", "reboot",    "newShow",
                                                    "openWeb",          "rename",   "sendCommand", "time",
                                                    "firmware",         "upload"};
    QTest::newRow("another show") << "vestro" << qint64(224) << qint64(1) << false << false << "other"
                                  << "devices"
                                  << QStringList{"delete",      "download",  "identify", "reboot", "newShow",  "rename",
                                                 "sendCommand", "setActive", "time",     "firmware", "upload"};
    QTest::newRow("network node") << "node" << qint64(12300) << qint64(1) << false << false << "device"
                                  << "devices" << QStringList{"network", "firmware"};
    QTest::newRow("touchscreen station") << "station" << qint64(4200) << qint64(2) << false << false << "device"
                                         << "devices" << QStringList{"network"};
    QTest::newRow("a project selected") << "vestro" << qint64(224) << qint64(1) << false << false << "project"
                                        << "projects" << QStringList{"newShow", "remove", "rename"};
  }
  void rules() {
    QFETCH(QString, kind);
    QFETCH(qint64, model);
    QFETCH(qint64, state);
    QFETCH(bool, remote);
    QFETCH(bool, pingDisabled);
    QFETCH(QString, selected);
    QFETCH(QString, focus);
    Fixture f;
    Scene scene(f, kind, model, state, remote, pingDisabled);
    if (focus == "devices") f.devices().setFocus();
    if (focus == "projects") f.projects().setFocus();
    if (focus == "none") f.navigator->OnlineLabel()->setFocus();
    QApplication::processEvents();
    if (selected == "project") {
      f.projects().setSelectedRow(0);
    } else {
      f.devices().setSelectedRow(scene.Row(selected));
    }
    QTEST(Holding(*f.navigator), "holding");

    // The toolbar follows the same rules.
    f.navigator->EnableToolbarItems();
    NavigatorToolbar* toolbar = f.navigator->WindowToolbar();
    // Open Show opens a selected controller's show or a selected project.
    QCOMPARE(toolbar->EditItem->isEnabled(), selected != "none");
    QCOMPARE(toolbar->OpenURLItem->isEnabled(), f.navigator->MenuEnableOpenWeb());
    QCOMPARE(toolbar->NewShowItem->isEnabled(), f.navigator->MenuEnableNewShow());
    QCOMPARE(toolbar->DeleteShowItem->isEnabled(), f.navigator->MenuEnableDeleteShow());
    QCOMPARE(toolbar->SetActiveItem->isEnabled(), f.navigator->MenuEnableSetActive());
    QCOMPARE(toolbar->IdentifyItem->isEnabled(), f.navigator->MenuEnableIdentify());
    QCOMPARE(toolbar->NetworkItem->isEnabled(), f.navigator->MenuEnableNetworkSettings());
    QCOMPARE(toolbar->ClockItem->isEnabled(), f.navigator->MenuEnableTimeSettings());
    QVERIFY(toolbar->AddRemoteItem->isEnabled());

    // So do the Device menu's items, with their check marks, and the File menu's caption.
    f.navigator->Event_MenuBarSelected();
    auto item = [](const char* name) { return MainMenuBar::Item(QLatin1String(name)); };
    QCOMPARE(item("VestroSetActive")->isEnabled(), f.navigator->MenuEnableSetActive());
    QCOMPARE(item("VestroSetActive")->isChecked(), f.navigator->MenuCheckedSetActive());
    QCOMPARE(item("VestroTakeRemoteOffline")->isChecked(), f.navigator->MenuCheckedDisable());
    QCOMPARE(item("VestroUploadShowFolder")->isEnabled(), item("VestroUploadShow")->isEnabled());
    QCOMPARE(item("VestroReboot")->isEnabled(), f.navigator->MenuEnableReboot());
    QCOMPARE(item("FileNew")->text(), f.navigator->MenuEnableNewShow() ? QString("New Show…") : QString("New…"));
    // A new offline project can always be made.
    QVERIFY(item("FileNew")->isEnabled());

    // And the context menus: every item always there, enabled by its rule.
    std::unique_ptr<QMenu> menu(f.navigator->DeviceList_ConstructContextualMenu(nullptr));
    QStringList enabled;
    int items = 0;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      ++items;
      if (action->isEnabled()) enabled << action->text();
    }
    QCOMPARE(items, 14);
    QCOMPARE(enabled.contains("Delete Show…"), f.navigator->MenuEnableDeleteShow());
    QCOMPARE(enabled.contains("Update Firmware…"), f.navigator->MenuEnableUpdateFirmware());
    QCOMPARE(menu->actions().size(), 19);
    std::unique_ptr<QMenu> projectMenu(f.navigator->ProjectList_ConstructContextualMenu(nullptr));
    QCOMPARE(projectMenu->actions().size(), 4);
    QCOMPARE(projectMenu->actions().at(0)->text(), QStringLiteral("Open"));
    QCOMPARE(projectMenu->actions().at(0)->isEnabled(), f.navigator->MenuEnableRemoveShow());
    QCOMPARE(projectMenu->actions().at(3)->isEnabled(), f.navigator->MenuEnableRemoveShow());
  }

  // The Device menu as it opens over each window, for one controller: over the navigator with the
  // controller selected, every item its rules allow; over the controller's own editor window only
  // what that window does itself (Identify, Update Firmware, Reboot).
  void deviceMenuFollowsTheWindowInFront() {
    Fixture f;
    Scene scene(f, "vestro", 8256, Device::kStateAnswering, false, false);
    auto* vestro = qobject_cast<Vestro*>(scene.device);
    const auto enabledItems = [](QMainWindow* window) {
      QStringList enabled;
      for (QMenu* menu : window->menuBar()->findChildren<QMenu*>()) {
        if (menu->title() != QLatin1String("Device")) continue;
        emit menu->aboutToShow();
        for (QAction* item : menu->actions()) {
          if (!item->isSeparator() && item->isEnabled()) enabled << item->objectName();
        }
      }
      return enabled;
    };
    const QStringList navigatorItems = {"VestroAddRemote",     "VestroIdentify",        "VestroSendCommand",
                                        "VestroUploadShow",    "VestroUploadShowFolder", "VestroSetPassword",
                                        "VestroNetworkSettings", "VestroTimeSettings",  "VestroReboot",
                                        "VestroUpdateFirmware"};
    f.SelectDevice(scene.Row("device"));
    QApplication::setActiveWindow(f.navigator);
    QVERIFY(EventLoopWait::WindowActive(f.navigator));
    QCOMPARE(enabledItems(f.navigator), navigatorItems);

    QPointer<ShowEditorWindow> editor = new ShowEditorWindow(
        vestro, QStringLiteral("shows/Active/"), new VSShowConfig(vestro, QStringLiteral("shows/Active/"), QString()));
    editor->show();
    QApplication::setActiveWindow(editor);
    QVERIFY(EventLoopWait::WindowActive(editor));
    QCOMPARE(enabledItems(editor), QStringList({"VestroIdentify", "VestroReboot", "VestroUpdateFirmware"}));

    QApplication::setActiveWindow(f.navigator);
    QVERIFY(EventLoopWait::WindowActive(f.navigator));
    QCOMPARE(enabledItems(f.navigator), navigatorItems);
    editor->CloseWindow();
    QTRY_VERIFY(editor.isNull());
  }

  // "Add Remote Vestro…" and the toolbar's Add Remote are there with nothing selected.
  void addRemoteNeedsNoSelection() {
    Fixture f;
    f.navigator->activateWindow();
    f.devices().setFocus();
    const QList<QAction*> items = {MainMenuBar::Item("VestroAddRemote")};
    MenuDispatcher::UpdateItems(items);
    QVERIFY(items.first()->isEnabled());
    QVERIFY(f.navigator->WindowToolbar()->AddRemoteItem->isEnabled());
  }
};
VS_TEST(AvailabilityTest)

#include "Availability_test.moc"
