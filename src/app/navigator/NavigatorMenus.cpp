// The toolbar's buttons and the menu items the navigator answers: what each runs, and their
// enabled states, check marks and captions from the availability rules.
#include <QAction>

#include "App.h"
#include "ColorExtensions.h"
#include "DebugExtensions.h"
#include "base/ListBoxExtensions.h"
#include "devicelist/VSDeviceListBox.h"
#include "devicelist/VSProjectListBox.h"
#include "menus/MainMenuBar.h"
#include "menus/MenuDispatcher.h"
#include "navigator/NavigatorToolbar.h"
#include "navigator/NavigatorWindow.h"

void NavigatorWindow::WindowToolbar_Pressed(const QString& itemName) {
  const QList<std::pair<const char*, void (NavigatorWindow::*)()>> bindings = {
      {"EditItem", &NavigatorWindow::DoOpenSelection},        {"OpenURLItem", &NavigatorWindow::DoOpenURL},
      {"AddRemoteItem", &NavigatorWindow::DoAddRemoteDevice}, {"NewShowItem", &NavigatorWindow::ShowNewShowDialog},
      {"DeleteShowItem", &NavigatorWindow::HandleDeleteShow}, {"SetActiveItem", &NavigatorWindow::HandleSetActiveShow},
      {"IdentifyItem", &NavigatorWindow::HandleIdentify},     {"NetworkItem", &NavigatorWindow::HandleNetworkSettings},
      {"ClockItem", &NavigatorWindow::HandleTimeSettings},
  };
  for (const auto& [name, operation] : bindings) {
    if (itemName == QLatin1String(name)) {
      (this->*operation)();
      return;
    }
  }
  DebugExtensions::Log(QStringLiteral("Unhandled Toolbar Item \"") + itemName + QLatin1Char('"'));
}

void NavigatorWindow::EnableToolbarItems() {
  if (!mToolbar || !mDeviceList) return;
  mToolbar->EditItem->setEnabled(!mDeviceList->SelectedRows().isEmpty() || MenuEnableRemoveShow());
  mToolbar->OpenURLItem->setEnabled(MenuEnableOpenWeb());
  mToolbar->NewShowItem->setEnabled(MenuEnableNewShow());
  mToolbar->DeleteShowItem->setEnabled(MenuEnableDeleteShow());
  mToolbar->SetActiveItem->setEnabled(MenuEnableSetActive());
  mToolbar->IdentifyItem->setEnabled(MenuEnableIdentify());
  mToolbar->NetworkItem->setEnabled(MenuEnableNetworkSettings());
  mToolbar->ClockItem->setEnabled(MenuEnableTimeSettings());
}

void NavigatorWindow::AppearanceChanged() {
  if (mToolbar) mToolbar->SetIcons(ColorExtensions::IsDarkAppearance());
  // The lists draw their pictures for the appearance at every paint.
  if (mDeviceList) mDeviceList->viewport()->update();
  if (mProjectList) mProjectList->viewport()->update();
}

void NavigatorWindow::AddMenuHandlers() {
  auto add = [this](const char* name, std::function<void()> operation) {
    MenuDispatcher::AddHandler(this, QString::fromLatin1(name), [operation] {
      operation();
      return true;
    });
  };
  add("FileNew", [this] { ShowNewShowDialog(); });
  // "Open Web…" opens the selected controller's page, as the toolbar's button does.
  add("FileOpenWeb", [this] { DoOpenURL(); });
  add("VestroAddRemote", [this] { DoAddRemoteDevice(); });
  add("VestroIdentify", [this] { HandleIdentify(); });
  add("VestroSendCommand", [this] { HandleSendCommand(); });
  add("VestroSetActive", [this] { HandleSetActiveShow(); });
  // Renames the show selected in the device list, or else the selected project.
  add("VestroRenameShow", [this] {
    ShowRenameShowDialog(ListBoxExtensions::FirstSelectedRow(*mDeviceList) >= 0
                             ? static_cast<SuperListBox*>(mDeviceList)
                             : mProjectList);
  });
  add("VestroDeleteShow", [this] { HandleDeleteShow(); });
  add("VestroDownloadShow", [this] { HandleDownloadShow(); });
  add("VestroUploadShow", [this] { HandleUploadShow(false); });
  add("VestroUploadShowFolder", [this] { HandleUploadShow(true); });
  add("VestroTakeRemoteOffline", [this] {
    QAction* item = MainMenuBar::Item(QStringLiteral("VestroTakeRemoteOffline"));
    HandleDisable(!(item && item->isChecked()));
  });
  add("VestroSetPassword", [this] { HandleSetPassword(); });
  add("VestroNetworkSettings", [this] { HandleNetworkSettings(); });
  add("VestroTimeSettings", [this] { HandleTimeSettings(); });
  add("VestroUpdateFirmware", [this] { HandleUpdateFirmware(); });
  add("VestroReboot", [this] {
    if (App* app = App::Instance()) app->AskToReboot(SelectedController());
  });
  MenuDispatcher::SetMenuBarSelected(this, [this] { Event_MenuBarSelected(); });
}

void NavigatorWindow::Event_MenuBarSelected() {
  auto item = [](const char* name) { return MainMenuBar::Item(QString::fromLatin1(name)); };
  auto enable = [&](const char* name, bool enabled) {
    if (QAction* action = item(name)) action->setEnabled(enabled);
  };
  auto check = [&](const char* name, bool checked) {
    if (QAction* action = item(name)) {
      action->setCheckable(checked || action->isCheckable());
      action->setChecked(checked);
    }
  };
  // A new show on the selected controller, or else a new offline project, which can always be made.
  const bool newShow = MenuEnableNewShow();
  enable("FileNew", true);
  if (QAction* fileNew = item("FileNew"))
    fileNew->setText(newShow ? QStringLiteral("New Show…") : QStringLiteral("New…"));
  enable("FileOpenWeb", MenuEnableOpenWeb());
  enable("VestroIdentify", MenuEnableIdentify());
  enable("VestroSendCommand", MenuEnableSendCommand());
  enable("VestroSetActive", MenuEnableSetActive());
  check("VestroSetActive", MenuCheckedSetActive());
  enable("VestroRenameShow", MenuEnableRenameShow());
  enable("VestroDeleteShow", MenuEnableDeleteShow());
  enable("VestroDownloadShow", MenuEnableDownloadShow());
  enable("VestroUploadShow", MenuEnableUploadShow());
  enable("VestroUploadShowFolder", MenuEnableUploadShow());
  enable("VestroTakeRemoteOffline", MenuEnableDisable());
  check("VestroTakeRemoteOffline", MenuCheckedDisable());
  enable("VestroSetPassword", MenuEnableSetPassword());
  enable("VestroNetworkSettings", MenuEnableNetworkSettings());
  enable("VestroTimeSettings", MenuEnableTimeSettings());
  enable("VestroUpdateFirmware", MenuEnableUpdateFirmware());
  enable("VestroReboot", MenuEnableReboot());
}
