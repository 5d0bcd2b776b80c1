// A network node as discovery finds it, in the navigator: the simulated controller's discovery
// responder announces replies put together by hand from its own format (so a station and a node
// both carry "Y" where a controller says it has a password), with a reply of an unknown model and
// a node reply too short to key between them. Each kind gets its own row, its own actions, its
// own window (with the program's menus) and its own network settings dialog.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <initializer_list>
#include <utility>

#include "ControllerSimulator.h"
#include "DesktopAppearance.h"
#include "DeviceSettingsDialogs.h"
#include "EventLoopWait.h"
#include "NavigatorTestSupport.h"
#include "NetworkSettingsWindowQuentaNode.h"
#include "NetworkSettingsWindowTouchscreen.h"
#include "TestRegistry.h"
#include "VenueNamespace.h"
#include "WindowFit.h"
#include "devices/NodeWindow.h"
#include "menus/MainMenuBar.h"
#include "navigator/NavigatorToolbar.h"

using namespace NavigatorTest;

namespace {
QStringList HandMadeReply(const QString& serial, const QString& name, const QString& model) {
  ControllerSimulator::Identity identity;
  identity.serialNumber = serial;
  identity.deviceName = name;
  identity.model = model;
  return ControllerSimulator::DiscoveryReply(identity, QStringLiteral("127.0.0.1"));
}

// The texts of the dialog's labels as shown, empty ones left out.
QStringList LabelTexts(const QWidget& dialog) {
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&dialog) && !label->text().isEmpty()) texts << label->text();
  }
  return texts;
}

QList<NodeWindow*> NodeWindows() {
  QList<NodeWindow*> windows;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<NodeWindow*>(top); window && window->isVisible()) windows << window;
  }
  return windows;
}
}  // namespace

class NodeDiscoveryTest : public QObject {
  Q_OBJECT

 private slots:
  void nodeFoundByDiscovery() {
    VenueNamespace::VenueNetwork venue;
    VS_ENTER_VENUE(venue);
    ControllerSimulator simulator;
    QVERIFY2(simulator.Start(ControllerSimulator::Identity()), qPrintable(simulator.errorText()));
    // Sent in this order and read in this order: once the node is listed, every reply before it
    // has been taken or refused.
    const QStringList station = HandMadeReply(QStringLiteral("T1"), QStringLiteral("Lobby"), QStringLiteral("4100"));
    const QStringList unknown =
        HandMadeReply(QStringLiteral("X1"), QStringLiteral("Stranger"), QStringLiteral("16384"));
    const QStringList shortNode =
        HandMadeReply(QStringLiteral("N2"), QStringLiteral("Half"), QStringLiteral("12288")).mid(0, 10);
    const QStringList node = HandMadeReply(QStringLiteral("N1"), QStringLiteral("Truss"), QStringLiteral("12288"));
    QVERIFY(simulator.AnswerDiscoveryWith({station, unknown, shortNode, node}));

    Fixture f;
    f.app.services().showNetworkSettings = [](Device* device) { DeviceSettingsDialogs::ShowNetworkSettings(device); };
    f.quiet = 0;
    DeviceManager& manager = *f.app.deviceManager;
    QTRY_VERIFY_WITH_TIMEOUT(manager.devices.size() == 2 && manager.devices.last()->deviceName == "Truss", 10000);
    QCOMPARE(f.devices().RowCount(), 2);
    auto* listedStation = qobject_cast<Touchscreen*>(manager.devices.first());
    auto* listedNode = qobject_cast<Node*>(manager.devices.last());
    QVERIFY(listedStation);
    QVERIFY(listedNode);
    QCOMPARE(listedStation->deviceName, QStringLiteral("Lobby"));
    QCOMPARE(listedNode->model, qint64(12288));
    const qint64 nodeRow = f.devices().RowForDevice(listedNode);
    QCOMPARE(f.devices().CellText(nodeRow, VSDeviceListBox::kName), QStringLiteral("Truss"));

    // What the node has: network settings and, while it answers, a firmware update; nothing
    // that needs a controller.
    f.SelectDevice(nodeRow);
    QTRY_COMPARE_WITH_TIMEOUT(listedNode->onlineState, qint64(Device::kStateAnswering), 5000);
    QVERIFY(f.navigator->MenuEnableNetworkSettings());
    QVERIFY(f.navigator->MenuEnableUpdateFirmware());
    for (const auto& [name, rule] : std::initializer_list<std::pair<const char*, bool (NavigatorWindow::*)()>>{
             {"identify", &NavigatorWindow::MenuEnableIdentify},
             {"open web", &NavigatorWindow::MenuEnableOpenWeb},
             {"new show", &NavigatorWindow::MenuEnableNewShow},
             {"send command", &NavigatorWindow::MenuEnableSendCommand},
             {"upload", &NavigatorWindow::MenuEnableUploadShow},
             {"password", &NavigatorWindow::MenuEnableSetPassword},
             {"time", &NavigatorWindow::MenuEnableTimeSettings},
             {"reboot", &NavigatorWindow::MenuEnableReboot},
             {"set active", &NavigatorWindow::MenuEnableSetActive},
             {"download", &NavigatorWindow::MenuEnableDownloadShow}})
      QVERIFY2(!(f.navigator->*rule)(), name);
    f.navigator->EnableToolbarItems();
    NavigatorToolbar* toolbar = f.navigator->WindowToolbar();
    const QStringList enabledButtons = [&] {
      QStringList names;
      for (QAction* button : toolbar->Buttons()) {
        if (button->isEnabled()) names << button->objectName();
      }
      return names;
    }();
    QCOMPARE(enabledButtons, (QStringList{"EditItem", "AddRemoteItem", "NetworkItem"}));

    // Open Show and a double click open the node's own window, a new one each time.
    toolbar->EditItem->trigger();
    QCOMPARE(NodeWindows().size(), 1);
    QCOMPARE(NodeWindows().first()->windowTitle(), QStringLiteral("Truss"));
    QCOMPARE(NodeWindows().first()->node(), listedNode);
    const QPoint cell = f.devices().RowRect(nodeRow).center();
    QTest::mouseClick(f.devices().viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(f.devices().viewport(), Qt::LeftButton, {}, cell);
    QTRY_COMPARE_WITH_TIMEOUT(NodeWindows().size(), 2, 10000);
    QVERIFY(f.editors.isEmpty());
    QVERIFY(f.presenter.shown.isEmpty());
    for (NodeWindow* window : NodeWindows()) delete window;

    // Network opens the node's dialog, filled from its reply, with nothing of a station's.
    toolbar->NetworkItem->trigger();
    QPointer<NetworkSettingsWindowQuentaNode> dialog = f.OpenDialog<NetworkSettingsWindowQuentaNode>();
    QVERIFY(dialog);
    QVERIFY(!f.OpenDialog<NetworkSettingsWindowTouchscreen>());
    const QStringList texts = LabelTexts(*dialog);
    QVERIFY2(texts.contains(QStringLiteral("(MAC Unknown)")), qPrintable(texts.join(" / ")));
    for (const QString& text : texts) {
      QVERIFY2(!text.contains(QLatin1String("Touchscreen")) && !text.contains(QLatin1String("Station")) &&
                   !text.contains(QLatin1String("station")) && !text.contains(QLatin1String("Vestro :")) &&
                   text != QLatin1String("Y"),
               qPrintable(text));
    }
    QCOMPARE(dialog->DeviceNameField()->text(), QStringLiteral("Truss"));
    QCOMPARE(dialog->MACAddress()->text(), QStringLiteral("(MAC Unknown)"));
    QCOMPARE(dialog->IPField()->text(), QStringLiteral("127.0.0.1"));
    dialog->close();
    QTRY_VERIFY(!dialog);

    // The station keeps its own dialog. Its reply names no controller to take its page from:
    // Open Show says so rather than doing nothing.
    f.SelectDevice(f.devices().RowForDevice(listedStation));
    toolbar->NetworkItem->trigger();
    QVERIFY(f.OpenDialog<NetworkSettingsWindowTouchscreen>());
    QVERIFY(!f.OpenDialog<NetworkSettingsWindowQuentaNode>());
    f.OpenDialog<NetworkSettingsWindowTouchscreen>()->close();
    toolbar->EditItem->trigger();
    QCOMPARE(f.presenter.messages(), QStringList{"The page of this touchscreen station can not be opened."});
    QCOMPARE(f.presenter.explanations(),
             QStringList{"The station \"Lobby\" has not reported the address of the Vestro it belongs to."});
    QVERIFY(f.desktop.opened.isEmpty());
    QVERIFY(NodeWindows().isEmpty());
  }

  // The node window opened from the navigator carries the program's menu bar: nothing of the
  // Device menu is offered there, and File › Close, by the menu and by its shortcut, closes it.
  void nodeWindowMenus_data() {
    QTest::addColumn<bool>("byShortcut");
    QTest::newRow("menu item") << false;
    QTest::newRow("Ctrl+W") << true;
  }
  void nodeWindowMenus() {
    QFETCH(bool, byShortcut);
    Fixture f;
    f.SelectDevice(f.devices().RowForDevice(f.Add<Node>("Truss", "N1", 12288)));
    f.navigator->WindowToolbar()->EditItem->trigger();
    QCOMPARE(NodeWindows().size(), 1);
    QPointer<NodeWindow> window = NodeWindows().first();
    QApplication::setActiveWindow(window);
    QVERIFY(EventLoopWait::WindowActive(window));
    QStringList deviceItems;
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>()) {
      emit menu->aboutToShow();
      if (menu->title() != QLatin1String("Device")) continue;
      for (QAction* item : menu->actions()) {
        if (!item->isSeparator() && item->isEnabled()) deviceItems << item->objectName();
      }
    }
    QCOMPARE(deviceItems, QStringList{});
    QVERIFY(MainMenuBar::FileClose()->isEnabled());
    if (byShortcut) {
      QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    } else {
      MainMenuBar::FileClose()->trigger();
    }
    QTRY_VERIFY(!window);
    QVERIFY(f.navigator->isVisible());
  }

  // The node window with its menu bar, light and dark, at each size and font, for a person to
  // look at; nothing is clipped and its text stays readable.
  void nodeWindowPictures() {
    Fixture f;
    f.SelectDevice(f.devices().RowForDevice(f.Add<Node>("Truss Left", "N1", 12288)));
    f.navigator->WindowToolbar()->EditItem->trigger();
    QCOMPARE(NodeWindows().size(), 1);
    QPointer<NodeWindow> window = NodeWindows().first();
    for (const bool dark : {false, true}) {
      DesktopAppearance::ScopedAppearance appearance(dark);
      const QStringList problems = WindowFit::Shoot(
          *window, "NodeWindow-menus-" + DesktopAppearance::Name(dark), QSize(),
          [&](const QImage& picture, const QString& shot) {
            const QRect label(window->Label1->mapTo(window, QPoint(0, 0)), window->Label1->size());
            const DesktopAppearance::TextSample text = DesktopAppearance::MeasureText(picture, label);
            QVERIFY2(text.ratio >= DesktopAppearance::kTextContrast, qPrintable(shot + ": " + text.Describe()));
          });
      QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
    window->close();
    QTRY_VERIFY(!window);
  }
};

VS_TEST(NodeDiscoveryTest)

#include "NodeDiscovery_test.moc"
