#pragma once
// The navigator's tests: an application object whose editor, transfer, password and settings
// windows are doubles that write down what they were asked, a device manager that stays quiet
// (no discovery ticks) unless a test lets it run, the navigator window itself, and devices made
// for the device list.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

#include "../device/ControllerPeer.h"
#include "AppDeviceWindows.h"
#include "AppTestSupport.h"
#include "ApachePeer.h"
#include "EventLoopWait.h"
#include "RecordingPresenter.h"
#include "OptionKey.h"
#include "VSShowConfig.h"
#include "base/SuperPushButton.h"
#include "catalogue/DeviceExtensions.h"
#include "catalogue/Node.h"
#include "catalogue/Touchscreen.h"
#include "controller/Vestro.h"
#include "devicelist/VSDeviceListBox.h"
#include "devicelist/VSProjectListBox.h"
#include "discovery/DeviceManager.h"
#include "navigator/NavigatorWindow.h"
#include "dialogs/PasswordWindow.h"
#include "transport/VSWebDAVSocket.h"

namespace NavigatorTest {

using namespace AppTest;
using Button = DialogPresenter::Button;

// A controller whose file channel is served at another address than its commands: Apache for the
// files, the fake controller for the command lines.
class SplitController : public Vestro {
 public:
  QString fileChannel;
  QString FileChannelAddress() const override { return fileChannel.isEmpty() ? ipAddress() : fileChannel; }
};

// Holds the Option key down (or not) for one scope.
struct ScopedOptionKey {
  explicit ScopedOptionKey(bool held) : previous(OptionKey::SetSource([held] { return held; })) {}
  ~ScopedOptionKey() { OptionKey::SetSource(previous); }
  std::function<bool()> previous;
};

struct CardPeer;

struct Fixture {
  Fixture() : app(Services()) {
    // Discovery pauses while the counter is above 0: the tests run its ticks themselves.
    app.deviceManager = new DeviceManager([this] { return app.timerSemaphore + quiet; }, &app);
    navigator = dynamic_cast<NavigatorWindow*>(app.NavigatorWindow());
    if (!EventLoopWait::WindowExposed(navigator)) qWarning("the navigator was not shown");
  }
  ~Fixture() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (qobject_cast<QDialog*>(top) && top->isVisible()) top->close();
    }
  }
  App::Services Services() {
    App::Services services;
    services.internetTest = [] { return false; };
    services.makeDeviceManager = [](App&) { return nullptr; };
    services.makeEditorWindow = [this](Vestro* vestro, const QString& showPath, VSShowConfig* config) {
      auto* window = new QWidget;
      window->setAttribute(Qt::WA_DeleteOnClose);
      config->setParent(window);
      editors << (vestro ? vestro->serialNumber : QString()) + QLatin1Char('|') + showPath;
      return window;
    };
    services.startFirmwareUpdate = [this](Device* device, QWidget*) { asked << "firmware:" + device->deviceName; };
    services.showNetworkSettings = [this](Device* device) { asked << "network:" + device->deviceName; };
    services.showTimeSettings = [this](Device* device) { asked << "time:" + device->deviceName; };
    services.changePassword = [this](Vestro* vestro, QWidget*) { asked << "password:" + vestro->deviceName; };
    services.uploadBundle = [this](Vestro* vestro, const QString& file, std::function<void()> finished, QWidget*) {
      asked << "uploadBundle:" + vestro->deviceName + "|" + QFileInfo(file).fileName();
      uploadFinished = std::move(finished);
    };
    services.uploadFolder = [this](Vestro* vestro, const QString& folder, std::function<void()> finished, QWidget*) {
      asked << "uploadFolder:" + vestro->deviceName + "|" + QFileInfo(folder).fileName();
      uploadFinished = std::move(finished);
    };
    services.downloadBundle = [this](Vestro* vestro, const QString& showPath, const QString& folder,
                                     std::function<void(const QString&)> finished, QWidget*) {
      asked << "download:" + vestro->deviceName + "|" + showPath + "|" + folder;
      downloadFinished = std::move(finished);
    };
    return services;
  }

  VSDeviceListBox& devices() { return *navigator->DeviceList(); }
  VSProjectListBox& projects() { return *navigator->ProjectList(); }

  // A controller for the list; its address is set while it is no controller yet, so it never
  // opens a live channel.
  template <typename T = Vestro>
  T* Add(const QString& name, const QString& serial, qint64 model = 224, qint64 state = Device::kStateAnswering,
         const QString& address = QStringLiteral("127.0.0.1:9"), bool remote = false) {
    auto* device = new T();
    device->setIPAddress(address);
    device->deviceName = name;
    device->serialNumber = serial;
    device->model = model;
    device->firmware = QStringLiteral("5.2.4");
    device->isRemote = remote;
    device->onlineState = state;
    if (auto* vestro = qobject_cast<Vestro*>(device)) vestro->httpUnlocked = false;
    app.deviceManager->AddDevice(device);
    if (!remote) device->stateUnknown = false;
    device->onlineState = state;
    devices().RefreshRow(devices().RowForDevice(device));
    return device;
  }

  // A controller on the card the peer serves, logged in; opened into its shows when `shows` is
  // not negative (false returned when they did not all come).
  Vestro* AddOnCard(const CardPeer& card, const QString& name = QStringLiteral("Stage"),
                    const QString& serial = QStringLiteral("S1"));
  bool OpenShows(Vestro* vestro, qsizetype shows) {
    devices().SetRowExpanded(devices().RowForDevice(vestro), true);
    return EventLoopWait::Until([&] { return ShowNames(vestro).size() == shows; }, 5000);
  }

  // Selects the row in the device list as the user would (the toolbar follows).
  void SelectDevice(qint64 row) {
    devices().setFocus();
    devices().forceUserChanged = true;
    devices().setSelectedRow(row);
  }
  void SelectProject(qint64 row) {
    projects().setFocus();
    projects().setSelectedRow(row);
  }
  // The row of the named show below the controller; -1 when none.
  qint64 ShowRow(Vestro* vestro, const QString& name) { return devices().FindShowForDevice(vestro, name); }
  // The names of the controller's show rows, in list order.
  QStringList ShowNames(Vestro* vestro) {
    QStringList names;
    const qint64 row = devices().RowForDevice(vestro);
    if (row < 0) return names;
    for (qint64 r = row + 1; r < devices().RowCount() && devices().RowDepth(r) > 0; ++r)
      names << devices().CellText(r, VSDeviceListBox::kName);
    return names;
  }
  // The open dialog of that class, or none.
  template <typename T>
  T* OpenDialog() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<T*>(top); dialog && dialog->isVisible()) return dialog;
    }
    return nullptr;
  }

  ScopedPreferences preferences;
  RecordingPresenter presenter{Button::Cancel};
  DesktopRecorder desktop;
  AppDeviceWindows deviceWindows;
  ScopedInstall<DeviceWindowPresenter> deviceWindowsInstalled{&deviceWindows};
  AppTest::ScriptedChooser chooser;
  qint64 quiet = 1;
  QStringList editors;
  QStringList asked;
  std::function<void()> uploadFinished;
  std::function<void(const QString&)> downloadFinished;
  App app;
  NavigatorWindow* navigator = nullptr;
};

// Apache serving a controller's card with a "shows/" folder, and the credential for it.
struct CardPeer {
  bool Start(const QStringList& shows, const QString& active = QString(),
             const QString& password = QStringLiteral("secret")) {
    if (!apache.Start(QStringLiteral("admin"), password)) return false;
    bool made = apache.MakeFolder(QStringLiteral("shows"));
    for (const QString& show : shows) made = made && apache.WriteFile("shows/" + show + "/show.cfg", "name = \"x\";\n");
    // A controller always has its active-show file; the list reads it before listing.
    made = made && apache.WriteFile(QStringLiteral("shows/.activeshow"), active.toUtf8());
    return made;
  }
  QString Credential() const { return PasswordWindow::Credential(apache.userName(), apache.password()); }
  ApachePeer apache;
};

inline Vestro* Fixture::AddOnCard(const CardPeer& card, const QString& name, const QString& serial) {
  Vestro* vestro = Add(name, serial, 224, Device::kStateAnswering, card.apache.address());
  vestro->httpAuthCache = card.Credential();
  return vestro;
}

}  // namespace NavigatorTest
